#pragma once

// Small pieces every window builds from: controls with their object names set, the wait
// cursor, and stored lines shown as text.

#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QCheckBox;
class QWidget;

namespace tavrin {

// The wait cursor while long work runs, restored however the work ends.
class TWaitCursor
{
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// A tickable menu item.
QAction *CheckableAction(QMenu *menu, const QString &caption, const char *objectName);
// A read-only memo that passes the focus on with Tab.
QPlainTextEdit *ReadOnlyMemo(const char *objectName, QWidget *parent);
// A group box of radio buttons, one per item, whose ids in `buttons` are their positions from 0.
QGroupBox *RadioGroup(QWidget *parent, const QString &caption, const char *objectName,
                      std::initializer_list<const char *> items, QButtonGroup *&buttons);
// A right-aligned number field from 0 to `maximum`.
QSpinBox *CountField(QWidget *parent, const char *objectName, int maximum);
// A right-aligned number field from `low` to `high`.
QSpinBox *NumberField(QWidget *parent, const char *objectName, int low, int high);
// A one-line text field.
QLineEdit *TextField(QWidget *parent, const char *objectName);
// A check box with its caption.
QCheckBox *CheckBox(QWidget *parent, const QString &caption, const char *objectName);

// A push button that Enter does not press unless it is made the default.
QPushButton *PlainButton(QWidget *parent, const QString &caption, const char *objectName);
// The buttons at the bottom right of a window, in the order given.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons);
// Closing a window with unsaved changes: asks `question` with Yes, No and Cancel; Yes runs `save`.
// True when the window may close (No, or Yes and the save succeeded).
bool MayCloseAfterAsking(QWidget *parent, const QString &question, const std::function<bool()> &save);

// UTF-8 text (file and library names) for a window.
QString FromUtf8(const std::string &text);

// Stored lines (Windows-1252 bytes) as one text, a line each.
QString TextLines(const std::vector<std::string> &lines);

} // namespace tavrin
