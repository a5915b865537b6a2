#include "vyxgui/SpinBox.h"

#include <QWheelEvent>

namespace VyxGui
{

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent)
{
    // Not Qt's WheelFocus: the wheel must not give it the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

void SpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
    {
        QSpinBox::wheelEvent(event);
    }
    else
    {
        event->ignore();
    }
}

} // namespace VyxGui
