#pragma once

// TfrmSaveNeeded, the warning a report generator shows before its report designer opens: changes
// made in the designer are lost when the report is generated again, unless saved.

#include "gui/dialogscript.h"

class QCheckBox;

namespace tavrin {

class TSettings;

// Caption "Warning": the text, Button1 "OK" and cbReshow "Do not show this warning again",
// whose every click is written to "Reshow" at once.
class TfrmSaveNeeded : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kText =
        "Note that any changes you have made to the report will be lost when the report is \"regenerated\".\r\n"
        "Therefore you must save the report (see FILE/SAVE) to save any changes for later use.";

    explicit TfrmSaveNeeded(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmSaveNeeded() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TSettings &m_settings;
    QCheckBox *cbReshow = nullptr;
};

// Shows the warning modally unless the user asked not to see it again.
void ShowSaveWarning(QWidget *parent, TSettings &settings);

} // namespace tavrin
