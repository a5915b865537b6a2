/*
 * Builds mouse, wheel and key events by hand and delivers them synchronously with sendEvent, so a
 * test can check the widget as soon as a helper returns. The mouse helpers go through SendMouse
 * and differ in the button and the held buttons they report. A drag is made by calling Press, Move
 * and Release in that order, since no helper sends more than one event.
 */
#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <ostream>

// Input events sent straight to a widget, and grabbed pixels, for the slider tests.
namespace VyxSliderTest
{

// Returns whether the widget accepted the event.
inline bool SendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(position), widget->mapToGlobal(QPointF(position)), button, buttons,
                      modifiers);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

inline void Press(QWidget* widget, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, position, button, button);
}

inline void Move(QWidget* widget, QPoint position, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // Qt reports no causing button for a move; the held ones stand in the buttons mask.
    SendMouse(widget, QEvent::MouseMove, position, Qt::NoButton, buttons);
}

inline void Release(QWidget* widget, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    // The mask describes the state after the event, so the released button is no longer in it.
    SendMouse(widget, QEvent::MouseButtonRelease, position, button, Qt::NoButton);
}

inline void DoubleClick(QWidget* widget, QPoint position)
{
    SendMouse(widget, QEvent::MouseButtonDblClick, position, Qt::LeftButton, Qt::LeftButton);
}

inline bool Wheel(QWidget* widget, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF position(widget->width() / 2, widget->height() / 2);
    // The pixel delta stays null, leaving the angle delta as the distance; 120 is one notch of a
    // common wheel.
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

inline bool Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace VyxSliderTest

// GoogleTest finds PrintTo by argument-dependent lookup, so it must live in QColor's namespace,
// which Qt can be configured to change.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << "(" << color.red() << ", " << color.green() << ", " << color.blue() << ", " << color.alpha()
         << ")";
}
QT_END_NAMESPACE
