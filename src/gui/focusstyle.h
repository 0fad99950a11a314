#pragma once

// The look of the program's windows: Fusion, with the keyboard focus drawn on every control that
// takes it. Fusion draws a default button and a focused one alike and marks no focus on a text
// box that only shows or on a grid, so a director moving with Tab could lose the place.

#include <QProxyStyle>

namespace tavrin {

class TFocusStyle : public QProxyStyle
{
    Q_OBJECT

public:
    TFocusStyle();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};

// Gives the application this look; for the program and the libraries' own application only,
// never a host program's.
void UseFocusStyle();

} // namespace tavrin
