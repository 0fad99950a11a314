/*
 * Sends error text, or an exception's what() text, to the installed prompt as an error message.
 */
#include "gui/errorbox.h"

#include "gui/prompt.h"

namespace tavrin {

void ShowError(QWidget *parent, const QString &text)
{
    Prompt().ShowMessage(parent, text, TMessageKind::Error);
}

void ShowError(QWidget *parent, const std::exception &error)
{
    ShowError(parent, QString::fromStdString(error.what()));
}

} // namespace tavrin
