#pragma once

// TfrmDefMenus, "Default reports": names a default report to save, or picks one to delete. The
// first K entries are protected: they can be neither chosen, renamed nor overwritten.

#include "gui/dialogscript.h"

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrin {

class TfrmDefMenus : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmDefMenus(std::vector<std::string> names, int selected, bool editable, int protectedCount,
                 QWidget *parent = nullptr);

    void setButtonCaption(const QString &caption);
    int selectedIndex() const { return m_selected; }
    // The names as edited.
    const std::vector<std::string> &names() const { return m_names; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void entryClicked(int row);
    void nameEdited(const QString &text);

    std::vector<std::string> m_names;
    int m_selected;
    bool m_editable;
    int m_protected;
    QListWidget *lbDefaults = nullptr;
    QLineEdit *edName = nullptr;
    QPushButton *Button1 = nullptr;
};

} // namespace tavrin
