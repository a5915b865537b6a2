#include "vyxgui/DoubleSpinBox.h"

#include <QWheelEvent>

namespace VyxGui
{

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    // Not Qt's WheelFocus: the wheel must not give it the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

void DoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
    {
        QDoubleSpinBox::wheelEvent(event);
    }
    else
    {
        event->ignore();
    }
}

} // namespace VyxGui
