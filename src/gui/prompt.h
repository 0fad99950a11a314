#pragma once

// Every message box, question, input box and file or folder dialog of the program goes
// through TPrompt, so tests can answer them without a person (they install their own prompt).

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tavrin {

enum class TAnswer { Ok, Yes, No, Cancel };

enum class TQuestion {
    YesNo,       // a confirmation with Yes and No
    YesNoCancel, // Yes, No and Cancel
    OkCancel,
};

enum class TMessageKind { Information, Warning, Error };

enum class TFolderKind {
    Existing,      // only a folder that is there
    NewOrExisting, // also the name of one the program will create
};

struct TFileDialogOptions {
    QString caption;
    QString folder;           // where the dialog starts
    QString fileName;         // the proposed name
    QString filter;           // "Text files(*.txt)|*.txt|All files(*.*)|*.*" or Qt's own form
    QString defaultExtension; // without the dot
    int filterIndex = 1;      // counted from 1
    bool multiple = false;    // open dialogs only
};

class TPrompt
{
public:
    virtual ~TPrompt() = default;

    virtual void ShowMessage(QWidget *parent, const QString &text, TMessageKind kind = TMessageKind::Information) = 0;
    virtual TAnswer Ask(QWidget *parent, const QString &text, TQuestion question = TQuestion::YesNo) = 0;
    // The entered text, or nothing when the user cancels.
    virtual std::optional<QString> Input(QWidget *parent, const QString &caption, const QString &label,
                                         const QString &value) = 0;
    // The chosen files (empty when cancelled).
    virtual QStringList OpenFiles(QWidget *parent, const TFileDialogOptions &options) = 0;
    // The chosen file, or empty when cancelled.
    virtual QString SaveFile(QWidget *parent, const TFileDialogOptions &options) = 0;
    // The chosen folder, or empty when cancelled.
    virtual QString Folder(QWidget *parent, const QString &caption, const QString &start,
                           TFolderKind kind = TFolderKind::Existing) = 0;
};

// The prompt every window uses: the real dialogs unless a test has installed its own.
TPrompt &Prompt();
// Installs `prompt` (not owned); nullptr returns to the real dialogs.
void SetPrompt(TPrompt *prompt);

// Turns "Text files(*.txt)|*.txt|All files(*.*)|*.*" into Qt's "Text files(*.txt);;All files(*.*)".
QString QtFilter(const QString &pipeFilter);

} // namespace tavrin
