#pragma once

// The multiple teams draw window: reads its controls into the draw's options, computes the
// schedule in the core, shows the output list and offers to save it.

#include "generators/teamdraw.h"
#include "gui/dialogscript.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QSpinBox;

namespace tavrin {

inline constexpr const char *kEvenTeamsCaption = "Generate mutiple teams draw";

// nfTeams "Number of teams" (5-99), rgMvtType "Movement type" (even counts), rgAdder "E-W
// Direction", cbStatBoards, cb3way (with stationary boards), cbMitchell (odd counts),
// cbAppend "Append to the previous runs", moOutput (the output list), Button1 "Generate",
// Button3 "Close".
class TFrmEvenTeams : public TScriptableDialog
{
    Q_OBJECT

public:
    explicit TFrmEvenTeams(QWidget *parent = nullptr);

    TTeamDrawOptions Options() const;
    const TTeamDrawList &Output() const { return m_output; }

private:
    void nfTeamsChange();
    void cbStatBoardsClick();
    void Button1Click();
    void ShowInputs();

    TTeamDrawList m_output;
    QSpinBox *m_teams = nullptr;
    QGroupBox *m_movementType = nullptr;
    QButtonGroup *m_movementTypes = nullptr;
    QButtonGroup *m_directions = nullptr;
    QCheckBox *m_stationaryBoards = nullptr;
    QCheckBox *m_threeWay = nullptr;
    QCheckBox *m_mitchell = nullptr;
    QCheckBox *m_append = nullptr;
    QPlainTextEdit *m_lines = nullptr;
};

} // namespace tavrin
