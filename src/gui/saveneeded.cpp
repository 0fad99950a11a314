/*
 * Builds the save warning dialog, keeps its Reshow setting and its placement in the settings
 * store, and shows it modally unless the stored preference says not to. The check box writes the
 * setting on every click. showEvent reloads the setting with the box's signals blocked, so loading
 * it never writes it back. The placement is restored on construction and saved on destruction.
 */
#include "gui/saveneeded.h"

#include "app/preferences.h"
#include "store/settingkeys.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/widgets.h"
#include "store/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrin {

TfrmSaveNeeded::TfrmSaveNeeded(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmSaveNeeded"));
    setWindowTitle(QStringLiteral("Warning"));
    // The stored text uses Windows line breaks; removing the carriage returns leaves plain
    // newlines for the label.
    auto *text = new QLabel(QString::fromLatin1(kText).remove(QLatin1Char('\r')), this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    cbReshow = new QCheckBox(QStringLiteral("Do not show this warning again"), this);
    cbReshow->setObjectName(QStringLiteral("cbReshow"));
    auto *ok = PlainButton(this, QStringLiteral("OK"), "Button1");
    ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbReshow);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbReshow, &QCheckBox::clicked, this, [this](bool checked) {
        // clicked fires only on user action, not on setChecked. A failing write is shown in the
        // error box instead of leaving the slot as an exception.
        ReportErrors(this, [&] { m_settings.WriteBool(kProfileSection, keys::kReshow, checked); });
    });
    RestoreDialogPlacement(*this, m_settings);
}

TfrmSaveNeeded::~TfrmSaveNeeded()
{
    // A destructor must not throw, so a failed placement save is reported in an error box with no
    // parent window.
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmSaveNeeded::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    const QSignalBlocker blocker(cbReshow);
    cbReshow->setChecked(m_settings.ReadBool(kProfileSection, keys::kReshow, false));
}

void ShowSaveWarning(QWidget *parent, TSettings &settings)
{
    if (!SaveWarningWanted(settings))
        return;
    TfrmSaveNeeded warning(settings, parent);
    warning.exec();
}

} // namespace tavrin
