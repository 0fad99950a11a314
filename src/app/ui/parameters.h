#pragma once

// TfrmParameters, "Movement parameters": how far each moving unit moves at each change, per
// family of movements, as the generators read them.

#include "app/referenceeditors.h"
#include "gui/dialogscript.h"

#include <map>

class QComboBox;
class QLineEdit;

namespace tavrin {

class TSettings;

// Per cell a sign field (EditW2024EwSign01 ...) and a digit field (MaskEditW2024Ew01 ...); "In
// base" EditP2024BsMove01, 02, 04 and cbBase in column 03. Buttons btnOK "&OK", btnReset
// "&Reset defaults" and btnCancel "&Cancel". Nothing is written before OK.
class TfrmParameters : public TScriptableDialog
{
    Q_OBJECT

public:
    static constexpr const char *kCaption = "Movement parameters";

    explicit TfrmParameters(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmParameters() override;

    void done(int result) override;
    // Reset defaults: every field from the section "default", else the built-in values.
    void ResetDefaultsClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load(const TMovementParameters &parameters);
    TMovementParameters Fields() const;
    // The first sign field holding neither "+" nor "-", after telling the user; nullptr when all are sound.
    QLineEdit *RefuseBadSign(QLineEdit *only = nullptr);

    TSettings &m_settings;
    std::map<std::string, QLineEdit *> m_fields; // by setting name, the "In base" of column 03 aside
    QComboBox *cbBase = nullptr;
    QLineEdit *m_firstSign = nullptr;
};

} // namespace tavrin
