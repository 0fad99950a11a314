#pragma once

// TfrmClone, TfrmAppend and TfrmChangeMvmts: the dialogs that derive a movement from the open
// one or change library movements as a whole. Each gathers its choice and hands it to the main
// window, which owns the movement and the library.

#include "app/changemovements.h"
#include "generators/appendmovement.h"
#include "generators/clonemovement.h"
#include "gui/dialogscript.h"

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QSpinBox;

namespace tavrin {

class TfrmClone : public TScriptableDialog
{
    Q_OBJECT

public:
    // Clones the open movement; the dialog stays open after OK.
    std::function<void(TCloneKeep keep)> onClone;

    explicit TfrmClone(QWidget *parent = nullptr);
    TCloneKeep Keep() const;
    void Button1Click();

private:
    QButtonGroup *m_keep = nullptr;
};

class TfrmAppend : public TScriptableDialog
{
    Q_OBJECT

public:
    // Appends the chosen file to the open movement; true when it was appended.
    std::function<bool(const std::string &path, const TAppendOptions &options)> onAppend;

    TfrmAppend(std::string &textFilesFolder, QWidget *parent = nullptr);
    // The file filter follows the class of the open movement.
    void FormShow(bool individuals);
    TAppendOptions Options() const;
    void Button1Click();

private:
    std::string &m_folder;
    bool m_individuals = false;
    QButtonGroup *m_direction = nullptr;
    QCheckBox *cbAddTables = nullptr;
    QCheckBox *cbRounds = nullptr;
    QCheckBox *cbResequence = nullptr;
};

class TfrmChangeMvmts : public TScriptableDialog
{
    Q_OBJECT

public:
    // Chooses the movements and changes them, reporting progress; the dialog stays open.
    std::function<void(const TChangeRequest &request, const std::function<void(int done, int count)> &progress)>
        onChange;

    explicit TfrmChangeMvmts(QWidget *parent = nullptr);
    // Loads the references and selects `current` (the open movement's), else the first.
    void FormShow(const std::vector<std::string> &references, const std::string &current);
    TChangeRequest Request() const;
    void rgChangeClick();
    void btnOKClick();

private:
    QButtonGroup *m_change = nullptr;
    QSpinBox *nfBperSet = nullptr;
    QSpinBox *nfMaxBoard = nullptr;
    QComboBox *cbReference = nullptr;
    QLineEdit *edPage = nullptr;
    QProgressBar *pbChange = nullptr;
};

} // namespace tavrin
