#pragma once

// TfrmMitchellMenu, "Mitchell movement generator": the director chooses the Mitchell type and
// its options for a new movement; Save fills the movement through the Mitchell engine.

#include "generators/mitchell.h"
#include "gui/dialogscript.h"

#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kMitchellDialogCaption = "Mitchell movement generator";

class TfrmMitchellMenu : public TScriptableDialog
{
    Q_OBJECT

public:
    // Restores the dialog's placement from `settings`, which must outlive it.
    explicit TfrmMitchellMenu(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmMitchellMenu() override;

    // Shows the dialog for `file`, a new movement whose header and table headers the caller has
    // made. On Save (Accepted) the file holds the Mitchell; on Cancel the caller discards it.
    int Run(TMovementFile &file, const std::string &appPath);

    // The options as the controls hold them.
    TMitchellOptions Options() const;

    void FormShow();
    void nfTablesExit();
    void rgHalfTableClick();
    void cbMovementTypeChange();
    void cbScrambleClick();
    void cbSwitchesChange();
    void Button1Click();

private:
    void BuildControls();
    void ShowOptions(const TMitchellOptions &options);
    int SelectedType() const;

    TSettings &m_settings;
    TMovementFile *m_file = nullptr;
    std::string m_appPath;
    bool m_roundsEdited = false;
    bool m_setsEdited = false;
    bool m_settingFields = false;

    QSpinBox *nfTables = nullptr;
    QGroupBox *rgHalfTable = nullptr;
    QButtonGroup *m_halfTable = nullptr;
    QSpinBox *nfHalfTable = nullptr;
    QComboBox *cbMovementType = nullptr;
    QSpinBox *nfRounds = nullptr;
    QSpinBox *nfSets = nullptr;
    QLineEdit *edName = nullptr;
    QComboBox *cbReference = nullptr;
    QLineEdit *edPage = nullptr;
    QSpinBox *nfSetNo = nullptr;
    QCheckBox *cbBarometer = nullptr;
    QCheckBox *cbScramble = nullptr;
    QGroupBox *m_scrambleGroup = nullptr;
    QComboBox *cbSwitches = nullptr;
    QLineEdit *edSwitches = nullptr;
    QCheckBox *cbNSStay = nullptr;
    QGroupBox *m_skipGroup = nullptr;
    QSpinBox *nfSkipRound = nullptr;
    QGroupBox *m_roverGroup = nullptr;
    QSpinBox *nfNSRStart = nullptr;
    QGroupBox *rgNSEStart = nullptr;
    QButtonGroup *m_roverReplaces = nullptr;
    QGroupBox *m_relayGroup = nullptr;
    QSpinBox *nfLowByeStand = nullptr;
};

} // namespace tavrin
