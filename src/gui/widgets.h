#pragma once

// Small pieces every window builds from: controls with their object names set, the wait
// cursor, and stored lines shown as text.

#include <QString>

#include <initializer_list>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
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

// Stored lines (Windows-1252 bytes) as one text, a line each.
QString TextLines(const std::vector<std::string> &lines);

} // namespace tavrin
