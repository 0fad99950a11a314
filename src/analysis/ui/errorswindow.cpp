/*
 * Shows a list of text lines in a dialog that has only a Close button. SetLines replaces the whole
 * list, and Lines reads back the texts as shown. Placement is restored at construction and saved
 * at destruction only when a TSettings pointer was given.
 */
#include "analysis/ui/errorswindow.h"

#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "store/encoding.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

TfrmErrors::TfrmErrors(QWidget *parent, TSettings *settings)
    : TScriptableDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmErrors"));
    setWindowTitle(QLatin1String(kErrorsCaption));
    auto *layout = new QVBoxLayout(this);
    lbErrors = new QListWidget(this);
    lbErrors->setObjectName(QStringLiteral("lbErrors"));
    layout->addWidget(lbErrors, 1);
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(460, 360);
    // Without settings, the dialog keeps the 460 by 360 size.
    if (m_settings)
        RestoreDialogPlacement(*this, *m_settings);
}

TfrmErrors::~TfrmErrors()
{
    if (m_settings)
        ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, *m_settings); });
}

void TfrmErrors::SetLines(const std::vector<std::string> &lines)
{
    lbErrors->clear();
    for (const std::string &line : lines)
        lbErrors->addItem(FromWindows1252(line));
}

QStringList TfrmErrors::Lines() const
{
    QStringList lines;
    for (int row = 0; row < lbErrors->count(); ++row)
        lines << lbErrors->item(row)->text();
    return lines;
}

} // namespace tavrin
