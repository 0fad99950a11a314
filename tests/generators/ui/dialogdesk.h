#pragma once

// What the generator dialog tests share: one application on the offscreen platform, and
// pictures of the windows kept to look at by eye.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace tavrin::test {

inline QApplication &Application()
{
    static int argc = 1;
    static char name[] = "test_generators_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *application;
}

// Saves the window's picture under $TAVRIN_SCREENSHOTS when that is set.
inline void Keep(QWidget &window, const char *name)
{
    if (const char *folder = std::getenv("TAVRIN_SCREENSHOTS"))
        window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

} // namespace tavrin::test
