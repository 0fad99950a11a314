#pragma once

// The error box: what went wrong, with the error icon and OK, shown through the prompt layer.
// No exception escapes an event handler; the handler runs under ReportErrors instead.

#include <QString>

#include <exception>

class QWidget;

namespace tavrin {

void ShowError(QWidget *parent, const QString &text);
void ShowError(QWidget *parent, const std::exception &error);

// Runs the handler; an exception it throws is shown in the error box. False when one was thrown.
template <typename Handler>
bool ReportErrors(QWidget *parent, Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        ShowError(parent, error);
        return false;
    }
}

} // namespace tavrin
