#pragma once

#include "gui/prompt.h"

#include <deque>
#include <optional>
#include <vector>

namespace tavrin {

// A prompt for tests: answers from queues given beforehand, and keeps everything it was shown.
// An empty queue answers Cancel, no input, no file and no folder.
class TScriptedPrompt : public TPrompt
{
public:
    TScriptedPrompt() { SetPrompt(this); }
    ~TScriptedPrompt() override { SetPrompt(nullptr); }

    std::deque<TAnswer> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<QStringList> openFiles;
    std::deque<QString> saveFiles;
    std::deque<QString> folders;

    struct Shown {
        QString text;
        TMessageKind kind;
    };
    std::vector<Shown> messages;       // every ShowMessage
    std::vector<QString> questions;    // every Ask
    std::vector<QString> dialogs;      // the caption of every input, file and folder dialog
    std::vector<TFileDialogOptions> saveDialogs; // what every save dialog was opened with

    void ShowMessage(QWidget *parent, const QString &text, TMessageKind kind) override;
    TAnswer Ask(QWidget *parent, const QString &text, TQuestion question) override;
    std::optional<QString> Input(QWidget *parent, const QString &caption, const QString &label,
                                 const QString &value) override;
    QStringList OpenFiles(QWidget *parent, const TFileDialogOptions &options) override;
    QString SaveFile(QWidget *parent, const TFileDialogOptions &options) override;
    QString Folder(QWidget *parent, const QString &caption, const QString &start, TFolderKind kind) override;

    // The texts of every message shown, in order.
    QStringList MessageTexts() const;
};

} // namespace tavrin
