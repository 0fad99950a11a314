#include "mainwindowfixture.h"

#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Every button and label shows its whole text, and the menu bar its every menu.
void ExpectNothingClipped(const QMainWindow &window)
{
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->wordWrap())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    EXPECT_LE(window.menuBar()->sizeHint().width(), window.width());
    const QComboBox *libraries = window.findChild<QComboBox *>(QStringLiteral("cbLibrary"));
    EXPECT_GE(libraries->width(), libraries->minimumSizeHint().width());
}

// Saves the window's picture under $TAVRIN_SCREENSHOTS when that is set, to look at by eye.
void Keep(QWidget &window, const char *name)
{
    if (const char *folder = std::getenv("TAVRIN_SCREENSHOTS"))
        window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TEST(Screens, TheMainWindowShowsEverythingAtItsDesignedAndAtFullSize)
{
    MainWindowDesk desk;
    desk.Set("MnuStandard1", "M00003.mvt");
    TfrmMovements &window = desk.Show();
    const QPlainTextEdit *name = desk.Find<QPlainTextEdit>("moName");
    for (const QSize size : {QSize(626, 615), QSize(1280, 800)}) {
        window.resize(size);
        desk.Settle();
        ExpectNothingClipped(window);
        EXPECT_EQ(name->verticalScrollBar()->maximum(), 0) << "the four lines of the movement fit";
        EXPECT_GE(desk.Find<QPlainTextEdit>("moDesc")->height(), 120);
        Keep(window, size.width() == 1280 ? "main-window-1280x800.png" : "main-window.png");
    }
}
