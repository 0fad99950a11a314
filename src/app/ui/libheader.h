#pragma once

// TfrmLibHeader: the selected library's description ("head.txt"), edited and saved.

#include "gui/dialogscript.h"

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class TWorkbench;

// Caption "Library header and description": moHead (the description), Button1 "Save" and
// Button2 "Cancel". Closing otherwise than with Save after an edit asks whether to save.
class TfrmLibHeader : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCaption = "Library header and description";
    static constexpr const char *kSaveChangesQuestion = "Do you wish to save the changes?";

    explicit TfrmLibHeader(TWorkbench &workbench, QWidget *parent = nullptr);
    ~TfrmLibHeader() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool SaveDescription();

    TWorkbench &m_workbench;
    bool m_changed = false;
    QPlainTextEdit *moHead = nullptr;
};

} // namespace tavrin
