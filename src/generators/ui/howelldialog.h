#pragma once

// TfrmHowellMenu, "Howell movements": the director types round 1 of a new Howell into a grid;
// Save rotates it into every later round.

#include "generators/howell.h"
#include "gui/dialogscript.h"

#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kHowellDialogCaption = "Howell movements";

class TfrmHowellMenu : public TScriptableDialog
{
    Q_OBJECT

public:
    // Restores the dialog's placement from `settings`, which must outlive it.
    explicit TfrmHowellMenu(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmHowellMenu() override;

    // Shows the dialog for `file`, a new movement with its table headers and round 1, with the
    // rounds the director asked for. On Save (Accepted) the file holds the Howell; on Cancel
    // the caller discards it.
    int Run(TMovementFile &file, int rounds, const std::string &appPath);

    THowellOptions Options() const;

    void FormShow();
    void nfLowStayChange();
    void nfRoundsChange();
    void Button1Click();
    void acModifyHowellExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void ShowChoices(const THowellOptions &options);
    void FillGrid();
    void MovementTableEdited(QTableWidgetItem *item);
    bool Individuals() const;

    TSettings &m_settings;
    TMovementFile *m_file = nullptr;
    std::string m_appPath;
    bool m_filling = false;

    QGroupBox *gbDetails = nullptr;
    QTableWidget *MovementTable = nullptr;
    QSpinBox *nfTables = nullptr;
    QSpinBox *nfRounds = nullptr;
    QLineEdit *edName = nullptr;
    QComboBox *cbReference = nullptr;
    QLineEdit *edPage = nullptr;
    QCheckBox *cb3qtr = nullptr;
    QCheckBox *cbInterwoven = nullptr;
    QSpinBox *nfLowStay = nullptr;
    QLabel *m_lowStayLabel = nullptr;
    QAction *acModifyHowell = nullptr;
};

} // namespace tavrin
