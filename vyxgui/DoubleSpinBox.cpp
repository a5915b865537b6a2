#include "vyxgui/DoubleSpinBox.h"

#include "vyxgui/WheelGuard_p.h"

namespace VyxGui
{

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    // Not Qt's WheelFocus: the wheel must not give it the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

void DoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    if (Detail::TakesWheel(*this, event))
    {
        QDoubleSpinBox::wheelEvent(event);
    }
}

} // namespace VyxGui
