#pragma once

// TfrmDescription, "Movement description editor": the description template of each movement
// type of the class chosen in the main window.

#include "gui/dialogscript.h"

#include <string>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QSplitter;

namespace tavrin {

class TWorkbench;

// GroupBox1 (cbMovementType "Movement type", moDescription "Description"; its width is kept as
// "WDescription") and the buttons btnSave "Save", btnRestore "Restore" and btnClose "Close".
class TfrmDescription : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCaption = "Movement description editor";

    explicit TfrmDescription(TWorkbench &workbench, QWidget *parent = nullptr);
    ~TfrmDescription() override;

    void done(int result) override;
    bool Changed() const { return m_changed; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadTemplate();
    bool SaveTemplate();
    void TypeChosen();
    // Asks once whether to save the edits; Yes saves them. False when saving failed.
    bool AskToSave();

    TWorkbench &m_workbench;
    bool m_changed = false;
    bool m_declined = false; // the user chose not to save these edits when asked
    std::string m_loaded; // the type whose template is shown
    QSplitter *m_splitter = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QComboBox *cbMovementType = nullptr;
    QPlainTextEdit *moDescription = nullptr;
};

} // namespace tavrin
