/*
 * Paints an extra focus mark on top of Fusion's own drawing, so focus is visible where Fusion
 * shows none. A push button focused from the keyboard gets a dotted highlight rectangle inside its
 * outline. Any focused scroll area gets a solid rectangle around its frame. UseFocusStyle installs
 * the style for the whole application, built over a Fusion base style created by name.
 */
#include "gui/focusstyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace tavrin {

namespace {

bool KeyboardFocus(const QStyleOption &option)
{
    // Both flags must be set, so a button focused by a mouse click gets no mark; only focus the
    // option reports as a keyboard change does.
    return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

void DrawMark(QPainter &painter, const QStyleOption &option, const QRect &rect, Qt::PenStyle style)
{
    painter.save();
    painter.setPen(QPen(option.palette.color(QPalette::Highlight), 1, style));
    painter.setBrush(Qt::NoBrush);
    // QRect's right and bottom edges are inclusive, so shrinking by one pixel keeps the one-pixel
    // pen inside the rectangle.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace

TFocusStyle::TFocusStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void TFocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && KeyboardFocus(*option)) {
        // Inside the outline, which on a default button already looks like Fusion's focus.
        DrawMark(*painter, *option, subElementRect(SE_PushButtonFocusRect, option, widget), Qt::DotLine);
    } else if (element == CE_ShapedFrame && (option->state & State_HasFocus)
               && qobject_cast<const QAbstractScrollArea *>(widget)) {
        DrawMark(*painter, *option, option->rect, Qt::SolidLine);
    }
}

void UseFocusStyle()
{
    QApplication::setStyle(new TFocusStyle);
}

} // namespace tavrin
