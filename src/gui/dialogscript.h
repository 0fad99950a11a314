#pragma once

// Running a dialog without a person. Every dialog that may run modally derives from
// TScriptableDialog; while a script is set for its class, exec() shows the dialog and hands it
// to the script in place of the modal loop. Tests (and the tools library's automated check) set
// the scripts; the program itself never does.

#include <QDialog>

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace tavrin {

using TDialogScript = std::function<void(QDialog &dialog)>;

class TScriptableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TScriptableDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // With a script set for this dialog's class, runs it in place of the modal loop and returns
    // the result it left; a dialog still open afterwards is rejected (counts as cancelled).
    int exec() override;
};

// Sets the script for every dialog whose most derived class is `dialogClass`; an empty function
// removes it.
void SetDialogScript(const std::type_info &dialogClass, TDialogScript script);
// Removes every script.
void ClearDialogScripts();

// The script for dialogs of class Dialog: ScriptDialog<TfrmOpenMvt>([](TfrmOpenMvt &finder) {...}),
// or ScriptDialog<TfrmOpenMvt>(DialogSteps("row=1;click=Button3")). nullptr removes it.
template <typename Dialog>
void ScriptDialog(std::function<void(Dialog &dialog)> script)
{
    if (!script) {
        SetDialogScript(typeid(Dialog), nullptr);
        return;
    }
    SetDialogScript(typeid(Dialog), [script = std::move(script)](QDialog &dialog) {
        script(static_cast<Dialog &>(dialog));
    });
}

// A script from text: steps separated by ";", run in order, each one of
//   <objectName>=<value>  a check box "1"/"0"; a number field a number; a drop-down list an
//                         item's text, or "#" and its position from 0; a radio group (a group
//                         box of radio buttons) the position of its item from 0
//   row=<n>               makes data row n (1 = the first under the headings) the chosen row
//   click=<objectName>    presses a button
//   action=<objectName>   runs a menu item
// A step naming no such control, or a value the control cannot take, ends the script there, so
// the dialog stays open and counts as cancelled.
TDialogScript DialogSteps(const std::string &steps);

// Runs the steps in order on the dialog's controls; false at the first one that cannot be done
// (the rest are not run).
bool RunDialogSteps(QDialog &dialog, const std::string &steps);

} // namespace tavrin
