/*
 * Turns the window geometry stored in the "Profile" settings into a rectangle that fits the given
 * screen, and writes geometry back. Dialogs start from their designed rectangle and take only the
 * stored values that are not 0. The main window reads its four keys with built-in defaults. Both
 * paths use the same clamps: the size is capped at the screen, the position is folded back by
 * whole screens, then the rectangle is shifted to end on the screen.
 */
#include "app/placement.h"

#include "store/settingkeys.h"
#include "store/settings.h"

#include <algorithm>
#include <utility>

namespace tavrin {

namespace {

// Used for a left or top that is negative.
constexpr int kOffScreenFallback = 20;

// A position beyond the screen comes back by whole screens, so a window saved on a larger
// display still opens where it can be seen.
int OnScreen(int position, int screenExtent)
{
    // Without this guard, a screen extent of 0 would loop forever. Example: 3000 on a 1280 screen
    // folds to 1720, then 440. A position exactly equal to the extent stays.
    if (screenExtent > 0) {
        while (position > screenExtent)
            position -= screenExtent;
    }
    // Negative positions are not folded: -5 becomes 20.
    return position < 0 ? kOffScreenFallback : position;
}

int NoLarger(int extent, int screenExtent)
{
    // An extent of 0 or below means the screen size is unknown, so nothing is capped.
    return screenExtent > 0 ? std::min(extent, screenExtent) : extent;
}

// A window that would reach past the screen's right or bottom edge moves back until it ends
// there, so its buttons are never cut off.
QRect WhollyOnScreen(QRect placed, const QSize &screen)
{
    // right() is left + width - 1. Example: screen 1280, left 900, width 500 gives right 1399, so
    // left becomes 780. A window wider than the screen goes to 0.
    if (screen.width() > 0 && placed.right() >= screen.width())
        placed.moveLeft(std::max(0, screen.width() - placed.width()));
    if (screen.height() > 0 && placed.bottom() >= screen.height())
        placed.moveTop(std::max(0, screen.height() - placed.height()));
    return placed;
}

} // namespace

QRect RestoredPlacement(const TSettings &settings, const std::string &windowName, const QRect &designed,
                        const QSize &screen)
{
    QRect placed = designed;
    // The size is set before the position so that WhollyOnScreen works with the final width and
    // height.
    if (const int width = settings.ReadInteger(kProfileSection, windowName + keys::kDialogWidthSuffix, 0); width != 0)
        placed.setWidth(NoLarger(width, screen.width()));
    if (const int height = settings.ReadInteger(kProfileSection, windowName + keys::kDialogHeightSuffix, 0); height != 0)
        placed.setHeight(NoLarger(height, screen.height()));
    if (const int left = settings.ReadInteger(kProfileSection, windowName + keys::kDialogLeftSuffix, 0); left != 0)
        placed.moveLeft(OnScreen(left, screen.width()));
    if (const int top = settings.ReadInteger(kProfileSection, windowName + keys::kDialogTopSuffix, 0); top != 0)
        placed.moveTop(OnScreen(top, screen.height()));
    return WhollyOnScreen(placed, screen);
}

void SavePlacement(TSettings &settings, const std::string &windowName, const QRect &geometry, bool normalState)
{
    // A maximized or minimized geometry is not stored, so the next restore still finds the normal
    // size.
    if (!normalState)
        return;
    const std::pair<const char *, int> values[] = {
        {keys::kDialogWidthSuffix, geometry.width()}, {keys::kDialogHeightSuffix, geometry.height()}, {keys::kDialogLeftSuffix, geometry.left()}, {keys::kDialogTopSuffix, geometry.top()}};
    for (const auto &[suffix, value] : values) {
        // A left or top of 0 or below is skipped, so the value stored earlier for it stays.
        if (value > 0)
            settings.WriteInteger(kProfileSection, windowName + suffix, value);
    }
}

QRect MainWindowPlacement(const TSettings &settings, const QSize &screen)
{
    // Without stored values the window is 626 x 615 at 285, 45.
    const int width = NoLarger(settings.ReadInteger(kProfileSection, keys::kWidth, 626), screen.width());
    const int height = NoLarger(settings.ReadInteger(kProfileSection, keys::kHeight, 615), screen.height());
    const int left = OnScreen(settings.ReadInteger(kProfileSection, keys::kLeft, 285), screen.width());
    const int top = OnScreen(settings.ReadInteger(kProfileSection, keys::kTop, 45), screen.height());
    return WhollyOnScreen(QRect(left, top, width, height), screen);
}

void SaveMainWindowPlacement(TSettings &settings, const QRect &geometry)
{
    // All four values are written, even 0 or negative ones; a negative left or top reads back as
    // 20.
    settings.WriteInteger(kProfileSection, keys::kTop, geometry.top());
    settings.WriteInteger(kProfileSection, keys::kLeft, geometry.left());
    settings.WriteInteger(kProfileSection, keys::kHeight, geometry.height());
    settings.WriteInteger(kProfileSection, keys::kWidth, geometry.width());
}

} // namespace tavrin
