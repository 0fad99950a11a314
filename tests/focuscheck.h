#pragma once

#include <QApplication>
#include <QImage>
#include <QList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrin::test {

// Every control the Tab key reaches in `window` looks different while it holds the focus, so a
// director working from the keyboard always sees where it is. Walks the Tab order once round.
inline void ExpectVisibleFocus(QWidget &window)
{
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    window.activateWindow();
    settle();
    QList<QWidget *> reached;
    QList<QImage> focused;
    for (int press = 0; press < 200; ++press) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window, Qt::Key_Tab);
        settle();
        QWidget *stop = QApplication::focusWidget();
        if (!stop || reached.contains(stop))
            break;
        reached << stop;
        focused << stop->grab().toImage();
    }
    EXPECT_FALSE(reached.isEmpty()) << window.objectName().toStdString() << ": Tab reaches nothing";
    if (QWidget *last = QApplication::focusWidget())
        last->clearFocus();
    settle();
    for (qsizetype i = 0; i < reached.size(); ++i) {
        QWidget *stop = reached[i];
        EXPECT_NE(focused[i], stop->grab().toImage())
            << window.objectName().toStdString() << ": " << stop->metaObject()->className() << " "
            << stop->objectName().toStdString();
    }
}

} // namespace tavrin::test
