// Vazorarer, the desktop program. It takes no arguments.

#include "app/ui/about.h"
#include "app/ui/movementswindow.h"
#include "gui/focusstyle.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    tavrin::UseFocusStyle();
    QApplication::setApplicationName(QStringLiteral("Tavrin for movements"));
    QApplication::setWindowIcon(tavrin::ProgramIcon());

    auto splash = std::make_unique<tavrin::TAboutBox>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    tavrin::TfrmMovements frmMovements;
    frmMovements.show();
    // The splash goes once the main window has been shown, whatever its show decided.
    QTimer::singleShot(0, &frmMovements, [&splash] { splash.reset(); });
    return QApplication::exec();
}
