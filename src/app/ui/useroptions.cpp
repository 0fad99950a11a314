/*
 * Edits the user's preferences: the name on reports, the thread limit for balancing, and two
 * checkboxes. Each showing reads the stored preferences into the controls; an accepted done builds
 * a new preferences value from the controls and writes it, and a rejected one writes nothing.
 */
#include "app/ui/useroptions.h"

#include "app/preferences.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/widgets.h"
#include "store/settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

TfrmUserOptions::TfrmUserOptions(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmUserOptions"));
    setWindowTitle(QLatin1String(kCaption));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMinimumWidth(260);
    // CountField is given 99999 for this field, and the field holds the thread limit read in
    // showEvent.
    nfThreads = CountField(this, "nfThreads", 99999);
    cbRemember = new QCheckBox(QStringLiteral("Remember movement type in open dialogue"), this);
    cbRemember->setObjectName(QStringLiteral("cbRemember"));
    cbAllowSaves = new QCheckBox(QStringLiteral("Allow saves to reference libraries"), this);
    cbAllowSaves->setObjectName(QStringLiteral("cbAllowSaves"));
    auto *ok = PlainButton(this, QStringLiteral("&OK"), "btnOK");
    ok->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "btnCancel");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Name shown on reports"), edName);
    form->addRow(QStringLiteral("Maximum number of threads during balancing"), nfThreads);
    form->addRow(cbRemember);
    form->addRow(cbAllowSaves);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({ok, cancel}));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    RestoreDialogPlacement(*this, m_settings);
}

TfrmUserOptions::~TfrmUserOptions()
{
    // Errors from saving the placement go to ReportErrors with no parent widget, so none escapes
    // the destructor.
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmUserOptions::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    // Reading again on each showing drops values left from a cancelled earlier showing.
    const TUserPreferences preferences = ReadPreferences(m_settings);
    edName->setText(QString::fromStdString(preferences.userName));
    nfThreads->setValue(preferences.threads);
    cbRemember->setChecked(preferences.rememberMovement);
    cbAllowSaves->setChecked(preferences.allowSaves);
}

void TfrmUserOptions::done(int result)
{
    if (result == QDialog::Accepted) {
        // The value is built fresh, so any member not set from a control below keeps its
        // default-initialised value when written.
        TUserPreferences preferences;
        preferences.userName = edName->text().toStdString();
        preferences.threads = nfThreads->value();
        preferences.rememberMovement = cbRemember->isChecked();
        preferences.allowSaves = cbAllowSaves->isChecked();
        // When writing fails the dialog returns here without closing, keeping the user's entries.
        if (!ReportErrors(this, [&] { WritePreferences(m_settings, preferences); }))
            return;
    }
    TScriptableDialog::done(result);
}

} // namespace tavrin
