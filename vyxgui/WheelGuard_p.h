#pragma once

#include <QWheelEvent>
#include <QWidget>

namespace VyxGui
{
namespace Detail
{

// A spin box takes the wheel only while it has the keyboard focus: true then. Otherwise the event
// is marked ignored, so that Qt hands it on to the parent (a scroll area scrolls instead).
inline bool TakesWheel(const QWidget& box, QWheelEvent* event)
{
    if (box.hasFocus())
    {
        return true;
    }
    event->ignore();
    return false;
}

} // namespace Detail
} // namespace VyxGui
