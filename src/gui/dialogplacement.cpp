/*
 * Restores and saves a dialog's geometry under its object name, passing the available screen size
 * so a restored window fits the screen.
 */
#include "gui/dialogplacement.h"

#include "app/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tavrin {

namespace {

QSize ScreenSize(const QWidget &window)
{
    // Falls back to the primary screen, then to an empty size when there is no screen.
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

} // namespace

void RestoreDialogPlacement(QWidget &window, const TSettings &settings)
{
    const QRect designed(window.pos(), window.size());
    const QRect placed = RestoredPlacement(settings, window.objectName().toStdString(), designed, ScreenSize(window));
    window.resize(placed.size());
    // Moves only when the stored place differs from the designed one.
    if (placed.topLeft() != designed.topLeft())
        window.move(placed.topLeft());
}

void SaveDialogPlacement(const QWidget &window, TSettings &settings)
{
    const bool normal = !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    SavePlacement(settings, window.objectName().toStdString(), QRect(window.pos(), window.size()), normal);
}

} // namespace tavrin
