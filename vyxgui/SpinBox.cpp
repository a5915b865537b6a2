#include "vyxgui/SpinBox.h"

#include "vyxgui/WheelGuard_p.h"

namespace VyxGui
{

SpinBox::SpinBox(QWidget* parent) : QSpinBox(parent)
{
    // Not Qt's WheelFocus: the wheel must not give it the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

void SpinBox::wheelEvent(QWheelEvent* event)
{
    if (Detail::TakesWheel(*this, event))
    {
        QSpinBox::wheelEvent(event);
    }
}

} // namespace VyxGui
