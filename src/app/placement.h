#pragma once

// Where each window stood: "Profile"/<window name> + "wd", "ht", "lf", "tp", restored when the
// window is created and saved when it is destroyed. A value of 0 means "not stored".

#include <QRect>
#include <QSize>

#include <string>

namespace tavrin {

class TSettings;

// The designed geometry with the stored values applied: a stored width or height, but no larger
// than the screen; a stored left or top brought back onto the screen, and 20 when negative; then
// moved left or up as far as it takes to end on the screen.
QRect RestoredPlacement(const TSettings &settings, const std::string &windowName, const QRect &designed,
                        const QSize &screen);

// Stores each of width, height, left and top that is above 0, only for a window in its normal
// state. Throws EInOutError when the settings cannot be written.
void SavePlacement(TSettings &settings, const std::string &windowName, const QRect &geometry, bool normalState);

// The main window's own geometry ("Top", "Left", "Width", "Height"), kept on the screen as above.
QRect MainWindowPlacement(const TSettings &settings, const QSize &screen);
void SaveMainWindowPlacement(TSettings &settings, const QRect &geometry);

} // namespace tavrin
