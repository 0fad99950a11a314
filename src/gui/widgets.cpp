/*
 * Provides factories for the controls that windows build, each giving its widget an object name so
 * dialog scripts and tests can find it. Also holds the override wait cursor and the Yes/No/Cancel
 * close check, which goes through the prompt layer. The rest converts stored byte strings to
 * QString.
 */
#include "gui/widgets.h"

#include "gui/prompt.h"
#include "store/encoding.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

TWaitCursor::TWaitCursor()
{
    // Qt stacks override cursors, so each instance pairs one set here with one restore in its
    // destructor, and nested instances unwind in order.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QAction *CheckableAction(QMenu *menu, const QString &caption, const char *objectName)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    action->setCheckable(true);
    return action;
}

QPlainTextEdit *ReadOnlyMemo(const char *objectName, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(objectName));
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    return memo;
}

QGroupBox *RadioGroup(QWidget *parent, const QString &caption, const char *objectName,
                      std::initializer_list<const char *> items, QButtonGroup *&buttons)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(objectName));
    buttons = new QButtonGroup(group);
    auto *layout = new QVBoxLayout(group);
    // Ids follow the order of the items from 0, so a button's id equals the position that dialog
    // steps use to choose a radio item.
    int id = 0;
    for (const char *item : items) {
        auto *button = new QRadioButton(QLatin1String(item), group);
        buttons->addButton(button, id++);
        layout->addWidget(button);
    }
    return group;
}

QSpinBox *CountField(QWidget *parent, const char *objectName, int maximum)
{
    auto *field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(objectName));
    field->setRange(0, maximum);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QSpinBox *NumberField(QWidget *parent, const char *objectName, int low, int high)
{
    // The field is built as a count field up to high, then its minimum is changed to low. If low
    // is above high, QSpinBox raises the maximum to match.
    QSpinBox *field = CountField(parent, objectName, high);
    field->setMinimum(low);
    return field;
}

QLineEdit *TextField(QWidget *parent, const char *objectName)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(objectName));
    return field;
}

QCheckBox *CheckBox(QWidget *parent, const QString &caption, const char *objectName)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

QString TextLines(const std::vector<std::string> &lines)
{
    QStringList text;
    // Decodes each line from Windows-1252 and joins the lines with newlines, with no trailing
    // newline; an empty vector gives empty text.
    for (const std::string &line : lines)
        text << FromWindows1252(line);
    return text.join(QLatin1Char('\n'));
}

QPushButton *PlainButton(QWidget *parent, const QString &caption, const char *objectName)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    // Push buttons in a dialog are auto-default by default, so Enter would press whichever one has
    // focus; turning this off leaves Enter to the explicit default button.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The leading stretch pushes all the buttons to the right edge.
    row->addStretch(1);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

bool MayCloseAfterAsking(QWidget *parent, const QString &question, const std::function<bool()> &save)
{
    switch (Prompt().Ask(parent, question, TQuestion::YesNoCancel)) {
    case TAnswer::Yes:
        return save();
    case TAnswer::No:
        return true;
    // Cancel, or any other answer, keeps the window open; save is not called.
    default:
        return false;
    }
}

QString FromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavrin
