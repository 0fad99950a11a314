#pragma once

// TfrmGenMitchells, "Generate all Mitchells": one Mitchell-family movement per table count of
// a range, filed in the current library; for Web Mitchells also the rover run.

#include "generators/allmitchells.h"
#include "gui/dialogscript.h"

#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace tavrin {

class TIndexFile;
class TSettings;

inline constexpr const char *kGenMitchellsCaption = "Generate all Mitchells";

class TfrmGenMitchells : public TScriptableDialog
{
    Q_OBJECT

public:
    // `settings` must outlive the dialog. The dialog keeps its choices between openings.
    explicit TfrmGenMitchells(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmGenMitchells() override;

    // Shows the dialog for the library `library` of `appPath` with its open index; Accepted
    // when a run completed.
    int Run(const std::string &appPath, const std::string &library, TIndexFile &index);
    // The movement numbers the last run made.
    const std::vector<int> &Made() const { return m_made; }

    TAllMitchellsOptions Options() const;

    void FormShow();
    void rgLimitClick();
    void rgHalfTableClick();
    void cbMovementTypeChange();
    void rbNoTabsClick();
    void nfSetsAfterExit();
    void cbBalanceClick();
    void Button1Click();

private:
    void BuildControls();
    void FillTypes(const std::vector<int> &types);
    void ShowCountRules(const TAllMitchellsOptions &options);
    bool Generate(const TAllMitchellsOptions &options);

    TSettings &m_settings;
    std::string m_appPath;
    std::string m_library;
    TIndexFile *m_index = nullptr;
    std::vector<int> m_made;

    QSpinBox *nfTables = nullptr;
    QSpinBox *nfToTables = nullptr;
    QGroupBox *rgLimit = nullptr;
    QButtonGroup *m_limit = nullptr;
    QGroupBox *rgHalfTable = nullptr;
    QButtonGroup *m_halfTable = nullptr;
    QRadioButton *rbHighest = nullptr;
    QRadioButton *rbAt = nullptr;
    QSpinBox *nfHalfTable = nullptr;
    QComboBox *cbMovementType = nullptr;
    QCheckBox *cbScramble = nullptr;
    QCheckBox *cbBarometer = nullptr;
    QRadioButton *rbNoTabsM1 = nullptr;
    QSpinBox *nfLess = nullptr;
    QRadioButton *rbUseRnds = nullptr;
    QSpinBox *nfRounds = nullptr;
    QRadioButton *rbSetsM1 = nullptr;
    QSpinBox *nfSLess = nullptr;
    QRadioButton *rbUseSets = nullptr;
    QSpinBox *nfSets = nullptr;
    QGroupBox *m_roverGroup = nullptr;
    QSpinBox *nfNSRStart = nullptr;
    QButtonGroup *m_roverReplaces = nullptr;
    QLabel *m_note = nullptr;
    QLineEdit *edPrefix = nullptr;
    QCheckBox *cbTables = nullptr;
    QCheckBox *cbRounds = nullptr;
    QCheckBox *cbWinners = nullptr;
    QCheckBox *cbSets = nullptr;
    QCheckBox *cbBalance = nullptr;
    QGroupBox *rgInclude = nullptr;
    QButtonGroup *m_include = nullptr;
};

} // namespace tavrin
