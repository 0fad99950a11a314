#pragma once

// What the generator dialog tests share: one application on the offscreen platform, and
// pictures of the windows kept to look at by eye.

#include "screenshot.h"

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

} // namespace tavrin::test
