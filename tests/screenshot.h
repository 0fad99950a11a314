#pragma once

#include <QString>
#include <QWidget>

#include <cstdlib>

namespace tavrin::test {

// Saves the window's picture under $TAVRIN_SCREENSHOTS when that is set, to look at by eye.
inline void Keep(QWidget &window, const QString &name)
{
    const char *folder = std::getenv("TAVRIN_SCREENSHOTS");
    if (folder && *folder)
        window.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name);
}

inline void Keep(QWidget &window, const char *name)
{
    Keep(window, QString::fromUtf8(name));
}

} // namespace tavrin::test
