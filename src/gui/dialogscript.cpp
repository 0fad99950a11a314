/*
 * Runs a script registered for a dialog's class in place of its modal loop. Scripts live in a
 * static map keyed by dynamic type. TScriptableDialog::exec shows the dialog non-modally, runs the
 * script, and rejects the dialog if the script left it open. DialogSteps turns a string of
 * "name=value" steps separated by ';' into such a script. Each step selects a row, presses a
 * button, triggers an action or sets a control found by object name.
 */
#include "gui/dialogscript.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>

#include <map>
#include <optional>

namespace tavrin {

namespace {

// Surrounding spaces are allowed and any other non-integer text gives nullopt; e.g. " 3 " gives 3
// and "3a" gives nothing.
std::optional<int> Number(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// The dialog's own list or grid, not the pop-up list of a drop-down box.
QAbstractItemView *ItemView(QDialog &dialog)
{
    // Views are tried in findChildren order, so a dialog with two lists is driven through the
    // first one found.
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>()) {
        if (view->window() == &dialog)
            return view;
    }
    return nullptr;
}

bool ChooseRow(QDialog &dialog, const QString &value)
{
    QAbstractItemView *view = ItemView(dialog);
    const std::optional<int> row = Number(value);
    // Script rows are 1-based: "row=1" selects model row 0, and 0, a row past rowCount or a
    // non-number fails the step.
    if (!view || !view->model() || !row || *row < 1 || *row > view->model()->rowCount())
        return false;
    view->setCurrentIndex(view->model()->index(*row - 1, 0));
    return true;
}

bool Press(QDialog &dialog, const QString &name)
{
    auto *button = dialog.findChild<QAbstractButton *>(name);
    // A disabled or hidden button fails the step, as a user could not press it either.
    if (!button || !button->isEnabled() || button->isHidden())
        return false;
    button->click();
    return true;
}

bool Run(QDialog &dialog, const QString &name)
{
    auto *action = dialog.findChild<QAction *>(name);
    if (!action || !action->isEnabled() || !action->isVisible())
        return false;
    action->trigger();
    return true;
}

bool SetCheck(QAbstractButton &button, const QString &value)
{
    // Only "0" or "1" are taken. click() is used instead of setChecked so that the button's
    // clicked handlers run, and only when the state would change.
    if (value != QLatin1String("0") && value != QLatin1String("1"))
        return false;
    if (!button.isCheckable() || !button.isEnabled())
        return false;
    if (button.isChecked() != (value == QLatin1String("1")))
        button.click();
    return true;
}

bool SetCombo(QComboBox &combo, const QString &value)
{
    int position = -1;
    // "#n" picks by 0-based index and anything else by exact text; e.g. "#2" picks the third item.
    if (value.startsWith(QLatin1Char('#'))) {
        position = Number(value.mid(1)).value_or(-1);
    } else {
        position = combo.findText(value, Qt::MatchExactly);
    }
    if (position < 0 || position >= combo.count() || !combo.isEnabled())
        return false;
    combo.setCurrentIndex(position);
    return true;
}

bool SetSpin(QSpinBox &spin, const QString &value)
{
    const std::optional<int> number = Number(value);
    // Out-of-range values fail the step instead of being clamped.
    if (!number || *number < spin.minimum() || *number > spin.maximum() || !spin.isEnabled())
        return false;
    spin.setValue(*number);
    return true;
}

bool SetRadioGroup(QGroupBox &group, const QString &value)
{
    const QList<QRadioButton *> items = group.findChildren<QRadioButton *>();
    const std::optional<int> position = Number(value);
    // The value is a 0-based index among the group's radio buttons in findChildren order; click()
    // emits the signals a user's click would.
    if (!position || *position < 0 || *position >= items.size() || !group.isEnabled())
        return false;
    items.at(*position)->click();
    return true;
}

bool SetControl(QDialog &dialog, const QString &name, const QString &value)
{
    // A name that matches no control, or a control of any other type, fails the step.
    QObject *control = dialog.findChild<QObject *>(name);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return SetCombo(*combo, value);
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        return SetSpin(*spin, value);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return SetCheck(*button, value);
    if (auto *group = qobject_cast<QGroupBox *>(control))
        return SetRadioGroup(*group, value);
    return false;
}

bool RunStep(QDialog &dialog, const QString &step)
{
    const qsizetype equals = step.indexOf(QLatin1Char('='));
    // A step needs a name before '='; "=x" or a step with no '=' fails.
    if (equals <= 0)
        return false;
    const QString name = step.left(equals).trimmed();
    const QString value = step.mid(equals + 1).trimmed();
    // "row", "click" and "action" are taken first, so a control with one of those names cannot be
    // set.
    if (name == QLatin1String("row"))
        return ChooseRow(dialog, value);
    if (name == QLatin1String("click"))
        return Press(dialog, value);
    if (name == QLatin1String("action"))
        return Run(dialog, value);
    return SetControl(dialog, name, value);
}

std::map<std::type_index, TDialogScript> &Scripts()
{
    static std::map<std::type_index, TDialogScript> scripts;
    return scripts;
}

} // namespace

TScriptableDialog::TScriptableDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

int TScriptableDialog::exec()
{
    // Keyed by typeid(*this), the dynamic type, so a script registered for TfrmRoundgen does not
    // run for TfrmIRoundgen.
    const auto found = Scripts().find(std::type_index(typeid(*this)));
    if (found == Scripts().end())
        return QDialog::exec();
    // A copy, so a script that removes itself does not pull the function from under its own feet.
    const TDialogScript script = found->second;
    // The result is Rejected unless the script accepts the dialog, e.g. by clicking a button
    // connected to accept.
    setResult(QDialog::Rejected);
    show();
    script(*this);
    // A script that leaves the dialog open has it rejected, so exec never returns while the dialog
    // is still showing.
    if (isVisible())
        reject();
    return result();
}

void SetDialogScript(const std::type_info &dialogClass, TDialogScript script)
{
    // An empty function removes the class's entry, e.g. SetDialogScript(typeid(X), {}).
    if (script)
        Scripts()[std::type_index(dialogClass)] = std::move(script);
    else
        Scripts().erase(std::type_index(dialogClass));
}

void ClearDialogScripts()
{
    Scripts().clear();
}

TDialogScript DialogSteps(const std::string &steps)
{
    // Captures the steps by value, so the caller's string may go away; the steps' result is
    // dropped.
    return [steps](QDialog &dialog) { RunDialogSteps(dialog, steps); };
}

bool RunDialogSteps(QDialog &dialog, const std::string &steps)
{
    // ';' always splits, so a value cannot contain one; empty and blank parts are skipped, e.g.
    // "a=1;; ;click=OK" runs two steps.
    const QStringList parts = QString::fromUtf8(steps).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        // Stops at the first step that fails; later steps do not run.
        if (!RunStep(dialog, part.trimmed()))
            return false;
    }
    return true;
}

} // namespace tavrin
