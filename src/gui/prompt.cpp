/*
 * Provides the default prompt, built on Qt's standard message boxes, input dialog and file
 * dialogs, and holds an optional replacement. Prompt returns the installed replacement when one is
 * set, else a static instance of the real dialogs. The open and save dialogs share Prepare, which
 * applies the proposed name, the default extension and the chosen filter. QtFilter turns
 * pipe-separated filter text into Qt's double-semicolon form.
 */
#include "gui/prompt.h"

#include "gui/folderdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tavrin {

namespace {

class TDialogPrompt : public TPrompt
{
public:
    void ShowMessage(QWidget *parent, const QString &text, TMessageKind kind) override
    {
        const QString title = QApplication::applicationDisplayName();
        switch (kind) {
        case TMessageKind::Information:
            QMessageBox::information(parent, title, text);
            break;
        case TMessageKind::Warning:
            QMessageBox::warning(parent, title, text);
            break;
        case TMessageKind::Error:
            QMessageBox::critical(parent, title, text);
            break;
        }
    }

    TAnswer Ask(QWidget *parent, const QString &text, TQuestion question) override
    {
        // YesNo keeps Yes and No, YesNoCancel adds Cancel, and OkCancel replaces both with Ok and
        // Cancel.
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (question == TQuestion::YesNoCancel)
            buttons |= QMessageBox::Cancel;
        if (question == TQuestion::OkCancel)
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
        const auto button = QMessageBox::question(parent, QApplication::applicationDisplayName(), text, buttons);
        switch (button) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        case QMessageBox::Ok:
            return TAnswer::Ok;
        // Cancel, and any other button the box returns, counts as Cancel.
        default:
            return TAnswer::Cancel;
        }
    }

    std::optional<QString> Input(QWidget *parent, const QString &caption, const QString &label,
                                 const QString &value) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, value, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }

    QStringList OpenFiles(QWidget *parent, const TFileDialogOptions &options) override
    {
        QFileDialog dialog(parent, options.caption, options.folder, QtFilter(options.filter));
        Prepare(dialog, options);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }

    QString SaveFile(QWidget *parent, const TFileDialogOptions &options) override
    {
        QFileDialog dialog(parent, options.caption, options.folder, QtFilter(options.filter));
        Prepare(dialog, options);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }

    QString Folder(QWidget *parent, const QString &caption, const QString &start, TFolderKind kind) override
    {
        // Only existing folders go to the standard directory picker. NewOrExisting uses
        // TFolderDialog, which also accepts a name not yet on disk and returns empty when
        // cancelled.
        if (kind == TFolderKind::Existing)
            return QFileDialog::getExistingDirectory(parent, caption, start);
        TFolderDialog dialog(parent, caption, start);
        dialog.exec();
        return dialog.Folder();
    }

private:
    static void Prepare(QFileDialog &dialog, const TFileDialogOptions &options)
    {
        if (!options.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(options.defaultExtension);
        if (!options.fileName.isEmpty())
            dialog.selectFile(options.fileName);
        const QStringList filters = dialog.nameFilters();
        // filterIndex counts from 1. A value out of range, including 0, leaves the dialog's own
        // filter choice unchanged.
        if (options.filterIndex >= 1 && options.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(options.filterIndex - 1));
    }
};

// The prompt a test installed, which is not owned here; nullptr means the real dialogs.
TPrompt *g_installed = nullptr;

} // namespace

TPrompt &Prompt()
{
    static TDialogPrompt dialogs;
    // This function-local static is built on the first call, so the real dialogs are always
    // available when nothing is installed.
    return g_installed ? *g_installed : dialogs;
}

void SetPrompt(TPrompt *prompt)
{
    g_installed = prompt;
}

QString QtFilter(const QString &pipeFilter)
{
    // Text without a bar is taken to be in Qt's form already and is returned unchanged.
    if (!pipeFilter.contains(QLatin1Char('|')))
        return pipeFilter;
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Reads the parts as label and pattern pairs, and drops an odd trailing label that has no
    // patterns. For example, "Text|*.txt;*.log" gives "Text (*.txt *.log)". A label that already
    // holds a parenthesis, such as "All files(*.*)", is kept as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (label.contains(QLatin1Char('(')) ? label : label + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace tavrin
