#pragma once

// The odd teams round robin window: builds the schedule of the chosen count from the pattern
// file, shows it in a grid and exports it as text, HTML or a Word document.

#include "generators/oddteams.h"
#include "gui/dialogscript.h"
#include "store/settings.h"

#include <string>
#include <vector>

class QButtonGroup;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tavrin {

inline constexpr const char *kOddTeamsCaption = "Odd teams round robin";

// nfTeams (the team count; 7 when shown), RRTable (the grid), rgType "Export format",
// Button3 "&Export" and Button2 "&Close". `appPath` is the data folder holding
// data/bicyclicteams.txt, read on every show.
class TfrmOddTeams : public TScriptableDialog
{
    Q_OBJECT

public:
    explicit TfrmOddTeams(const std::string &appPath, QWidget *parent = nullptr);

    const TOddTeamsSchedule &Schedule() const { return m_schedule; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void nfTeamsChange();
    void Button3Click();
    void ShowGrid();

    std::string m_appPath;
    TSettings m_settings;
    std::vector<std::string> m_patternLines;
    TOddTeamsSchedule m_schedule;
    QSpinBox *m_teams = nullptr;
    QTableWidget *m_grid = nullptr;
    QButtonGroup *m_formats = nullptr;
    QPushButton *m_export = nullptr;
};

} // namespace tavrin
