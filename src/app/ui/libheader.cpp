/*
 * Edits the library's description text in a single text pane. showEvent loads the lines from the
 * workbench with change signals blocked and clears m_changed, which any later edit sets again. The
 * Save button accepts the dialog, and done writes through SaveDescription, staying open if writing
 * fails. Any other close asks about saving only when there are changes.
 */
#include "app/ui/libheader.h"

#include "app/workbench.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/widgets.h"
#include "store/encoding.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrin {

TfrmLibHeader::TfrmLibHeader(TWorkbench &workbench, QWidget *parent)
    : TScriptableDialog(parent)
    , m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmLibHeader"));
    setWindowTitle(QLatin1String(kCaption));
    moHead = new QPlainTextEdit(this);
    moHead->setObjectName(QStringLiteral("moHead"));
    moHead->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Save only accepts the dialog; the writing happens in done.
    auto *save = PlainButton(this, QStringLiteral("Save"), "Button1");
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "Button2");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(moHead, 1);
    layout->addLayout(ButtonRow({save, cancel}));
    resize(520, 300);

    connect(moHead, &QPlainTextEdit::textChanged, this, [this] { m_changed = true; });
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    RestoreDialogPlacement(*this, m_workbench.Settings());
}

TfrmLibHeader::~TfrmLibHeader()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_workbench.Settings()); });
}

void TfrmLibHeader::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    {
        const QSignalBlocker blocker(moHead);
        // Blocking signals keeps the loaded text from counting as an edit.
        moHead->setPlainText(TextLines(m_workbench.LibraryDescription()));
    }
    m_changed = false;
    moHead->setFocus();
}

bool TfrmLibHeader::SaveDescription()
{
    std::vector<std::string> lines;
    // The text is split only on '\n', and each line is converted to Windows-1252 on its own.
    for (const QString &line : moHead->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(ToWindows1252(line));
    // An empty memo is an empty file, not one blank line.
    if (lines.size() == 1 && lines.front().empty())
        lines.clear();
    // On failure m_changed stays set, so a later close still asks about saving.
    if (!m_workbench.WriteLibraryDescription(lines))
        return false;
    m_changed = false;
    return true;
}

void TfrmLibHeader::done(int result)
{
    // An accepted close always tries to write, even when nothing changed, and closes only if the
    // write succeeds.
    if (result == QDialog::Accepted) {
        if (SaveDescription())
            TScriptableDialog::done(result);
        return;
    }
    if (m_changed && !MayCloseAfterAsking(this, QLatin1String(kSaveChangesQuestion), [this] { return SaveDescription(); }))
        return;
    TScriptableDialog::done(result);
}

} // namespace tavrin
