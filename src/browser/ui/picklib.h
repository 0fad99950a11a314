#pragma once

// The library picker: the user chooses one library and sees its description.

#include "browser/librarylist.h"
#include "gui/dialogscript.h"
#include "store/settings.h"

#include <string>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

// Caption "Open library" unless the caller sets another, with ListBox1 (the libraries; double
// click presses the button), moHead (the chosen library's description), btnOpen (caption set by
// the caller; default) and Button2 "Cancel".
class TfrmPickLib : public TScriptableDialog
{
    Q_OBJECT

public:
    explicit TfrmPickLib(QWidget *parent = nullptr);
    ~TfrmPickLib() override;

    // Leaves out the reference libraries.
    void SetRestricted(bool restricted) { m_restricted = restricted; }
    // Leaves out the library of exactly this name (letter case included).
    void SetExcludeLibrary(const std::string &library) { m_excludeLibrary = library; }
    void SetButtonCaption(const QString &caption);
    // The chosen library; empty when none is chosen.
    std::string SelectedLibrary() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void ShowDescription();
    void OpenClick();

    TSettings m_settings;
    bool m_restricted = false;
    std::string m_excludeLibrary;
    QListWidget *ListBox1 = nullptr;
    QPlainTextEdit *moHead = nullptr;
    QPushButton *btnOpen = nullptr;
};

} // namespace tavrin
