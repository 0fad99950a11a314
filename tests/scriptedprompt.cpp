/*
 * Implements the test prompt's overrides. Each dialog call first records what it was shown, then
 * takes the front of its own queue, so a test fills the queues in the order the code under test
 * will ask. Parents, labels, start values and question kinds are ignored. An exhausted queue gives
 * Cancel, nullopt or an empty result rather than failing, so an unplanned dialog reads as the user
 * backing out.
 */
#include "scriptedprompt.h"

namespace tavrin {

void TScriptedPrompt::ShowMessage(QWidget *, const QString &text, TMessageKind kind)
{
    messages.push_back({text, kind});
}

TAnswer TScriptedPrompt::Ask(QWidget *, const QString &text, TQuestion)
{
    // Recorded before the queue is checked, so questions asked after the answers run out still
    // show up in the record.
    questions.push_back(text);
    if (answers.empty())
        return TAnswer::Cancel;
    const TAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> TScriptedPrompt::Input(QWidget *, const QString &caption, const QString &, const QString &)
{
    dialogs.push_back(caption);
    if (inputs.empty())
        return std::nullopt;
    auto input = inputs.front();
    inputs.pop_front();
    return input;
}

QStringList TScriptedPrompt::OpenFiles(QWidget *, const TFileDialogOptions &options)
{
    dialogs.push_back(options.caption);
    if (openFiles.empty())
        return {};
    QStringList files = openFiles.front();
    openFiles.pop_front();
    return files;
}

QString TScriptedPrompt::SaveFile(QWidget *, const TFileDialogOptions &options)
{
    dialogs.push_back(options.caption);
    // A save records its caption in dialogs and its full options in saveDialogs, so a single save
    // adds to both lists.
    saveDialogs.push_back(options);
    if (saveFiles.empty())
        return {};
    QString file = saveFiles.front();
    saveFiles.pop_front();
    return file;
}

QString TScriptedPrompt::Folder(QWidget *, const QString &caption, const QString &, TFolderKind)
{
    dialogs.push_back(caption);
    if (folders.empty())
        return {};
    QString folder = folders.front();
    folders.pop_front();
    return folder;
}

QStringList TScriptedPrompt::MessageTexts() const
{
    QStringList texts;
    for (const Shown &shown : messages)
        texts << shown.text;
    return texts;
}

} // namespace tavrin
