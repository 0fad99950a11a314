#pragma once

// TfrmIMitchell, "Individuals Mitchell type movement": the director chooses how far each player
// line and the boards move and how partners change within a round; Save fills the new
// individuals movement.

#include "generators/imitchell.h"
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

class TfrmIMitchell : public TScriptableDialog
{
    Q_OBJECT

public:
    // Restores the dialog's placement from `settings`, which must outlive it.
    explicit TfrmIMitchell(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmIMitchell() override;

    // Shows the dialog for `file`, a new individuals movement with its table headers, with the
    // rounds the director asked for. On Save (Accepted) the file holds the movement; on Cancel
    // the caller discards it. The moves are stored when the dialog closes either way.
    int Run(TMovementFile &file, int rounds, const std::string &appPath);

    TIMitchellOptions Options() const;

    void FormShow();
    void rgPartnersClick();
    void cbUniqueClick();
    void Button1Click();
    void done(int result) override;

private:
    void BuildControls();

    TSettings &m_settings;
    TMovementFile *m_file = nullptr;
    std::string m_appPath;

    QSpinBox *nfNorth = nullptr;
    QSpinBox *nfSouth = nullptr;
    QSpinBox *nfEast = nullptr;
    QSpinBox *nfWest = nullptr;
    QSpinBox *nfBoard = nullptr;
    QSpinBox *nfSetNo = nullptr;
    QCheckBox *cbBarometer = nullptr;
    QSpinBox *nfTables = nullptr;
    QSpinBox *nfRounds = nullptr;
    QLineEdit *edName = nullptr;
    QComboBox *cbReference = nullptr;
    QLineEdit *edPage = nullptr;
    QGroupBox *rgPartners = nullptr;
    QButtonGroup *m_partners = nullptr;
    QGroupBox *rg2Partner = nullptr;
    QButtonGroup *m_swap = nullptr;
    QGroupBox *m_threeGroup = nullptr;
    QGroupBox *rgStay = nullptr;
    QButtonGroup *m_stay = nullptr;
    QGroupBox *rgRotate = nullptr;
    QButtonGroup *m_rotate = nullptr;
    QCheckBox *cbUnique = nullptr;
    QGroupBox *m_addGroup = nullptr;
    QSpinBox *nfAddToN = nullptr;
    QSpinBox *nfAddToE = nullptr;
    QSpinBox *nfAddToS = nullptr;
    QSpinBox *nfAddToW = nullptr;
};

} // namespace tavrin
