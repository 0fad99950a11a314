#pragma once

// TfrmItemEditor: the movement-type editor (names of the types of one class; renaming keeps a
// type's number) and the reference editor (the list of references), one window in two modes.

#include "app/referenceeditors.h"
#include "gui/dialogscript.h"

#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrin {

class TWorkbench;

enum class TItemMode { MovementTypes, References };

// lbItems, edItem in "Edit options" with btnAdd "&Add", btnModify "&Modify", btnDelete
// "&Delete"; rgClass "Mo&vements" (type mode only); btnOK "&OK", btnCancel "&Cancel"; menu
// "&File" with FileSave1 "&Save" and FileCancel1 "&Cancel".
class TfrmItemEditor : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmItemEditor(TWorkbench &workbench, TItemMode mode, QWidget *parent = nullptr);
    ~TfrmItemEditor() override;

    void done(int result) override;
    bool Changed() const { return m_changed; }

    void AddClick();
    void ModifyClick();
    void DeleteClick();
    // File, Save: writes the list and clears the changed flag. False when it could not be written.
    bool SaveClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowItems(const std::vector<std::string> &items, const std::string &select);
    std::string Selected() const;
    std::uint8_t ShownClass() const;
    void ClassClick();

    TWorkbench &m_workbench;
    TItemMode m_mode;
    bool m_changed = false;
    std::optional<TTypeListEditor> m_types;
    std::vector<std::string> m_references;
    QListWidget *lbItems = nullptr;
    QLineEdit *edItem = nullptr;
    QGroupBox *rgClass = nullptr;
    QButtonGroup *m_classButtons = nullptr;
};

} // namespace tavrin
