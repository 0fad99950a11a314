#pragma once

// TfrmUserOptions, "System defaults": the user's default preferences.

#include "gui/dialogscript.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace tavrin {

class TSettings;

// edName, nfThreads, cbRemember, cbAllowSaves, btnOK "&OK" and btnCancel "&Cancel". Shown, it
// loads the stored preferences; OK writes them; Cancel writes nothing.
class TfrmUserOptions : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCaption = "System defaults";

    explicit TfrmUserOptions(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmUserOptions() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TSettings &m_settings;
    QLineEdit *edName = nullptr;
    QSpinBox *nfThreads = nullptr;
    QCheckBox *cbRemember = nullptr;
    QCheckBox *cbAllowSaves = nullptr;
};

} // namespace tavrin
