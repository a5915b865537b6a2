#pragma once

#include <QEvent>
#include <QWidget>

namespace VyxGui
{
namespace Detail
{

// The toolkit's buttons never take the mouse wheel, nor presses and releases while disabled
// (a disabled QAbstractButton swallows them): such an event is marked ignored, and the caller
// returns false from event() so that Qt hands it on to the parent. True when that applies.
inline bool PassToParent(const QWidget& button, QEvent* event)
{
    if (!event)
    {
        return false;
    }
    switch (event->type())
    {
    case QEvent::Wheel:
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (button.isEnabled())
        {
            return false;
        }
        break;
    default:
        return false;
    }
    event->ignore();
    return true;
}

} // namespace Detail
} // namespace VyxGui
