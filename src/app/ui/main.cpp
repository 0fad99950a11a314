// Vazorarer, the desktop program. It takes no arguments.

#include "app/ui/movementswindow.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

// A green card table with a white spade: the program's icon for every window.
QIcon ProgramIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1b, 0x6b, 0x3a));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    QFont font = painter.font();
    font.setPixelSize(46);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 64, 60), Qt::AlignCenter, QString(QChar(0x2660)));
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin for movements"));
    QApplication::setWindowIcon(ProgramIcon());

    tavrin::TfrmMovements frmMovements;
    frmMovements.show();
    return QApplication::exec();
}
