#pragma once

// TfrmTeamMates, "Team Mates": the team-mates list of a teams movement, one row of two pairs
// per table; "Calculate" fills it from the number of groups, "Save" stores it in the header.

#include "analysis/teammatelist.h"
#include "gui/dialogscript.h"

class QCheckBox;
class QSpinBox;
class QTableWidget;

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kTeamMatesCaption = "Team Mates";

class TfrmTeamMates : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmTeamMates(TMovementFile &file, TSettings &settings, QWidget *parent = nullptr);
    ~TfrmTeamMates() override;

    const TMateRows &Rows() const { return m_rows; }
    void CalculateClick();
    void SaveClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowRows();
    void CellChanged(int row, int column);

    TMovementFile &m_file;
    TSettings &m_settings;
    TMateRows m_rows;
    bool m_filling = false;
    QTableWidget *grMates = nullptr;
    QSpinBox *nfGroups = nullptr;
    QCheckBox *cbStationary = nullptr;
};

} // namespace tavrin
