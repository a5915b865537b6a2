#include "vyxgui/media/StylableSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "vyxgui/media/MediaPainting.h"

namespace VyxGui
{

StylableSlider::StylableSlider(QWidget* parent) : QSlider(parent) {}

int StylableSlider::ComputeStep(Qt::KeyboardModifiers modifiers) const
{
    return MediaPainting::ModifierStep(modifiers, mStepNormal, mStepSlow, mStepFast, mStepFaster);
}

void StylableSlider::SetClamped(qint64 value)
{
    setValue(static_cast<int>(qBound(qint64(minimum()), value, qint64(maximum()))));
}

void StylableSlider::Increment()
{
    SetClamped(qint64(value()) + mStepSlow);
}

void StylableSlider::Decrement()
{
    SetClamped(qint64(value()) - mStepSlow);
}

void StylableSlider::mouseReleaseEvent(QMouseEvent* event)
{
    emit SignalSliderReleased();
    // QSlider's own handling stops the page repeat and ends a handle drag.
    QSlider::mouseReleaseEvent(event);
}

void StylableSlider::mouseDoubleClickEvent(QMouseEvent*)
{
    setValue(mDefaultValue);
}

void StylableSlider::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Qt 4 never delivered a wheel event without a delta; scroll phases do.
    if (event->angleDelta().isNull())
    {
        return;
    }
    const qint64 step = ComputeStep(event->modifiers());
    SetClamped(value() + (step * MediaPainting::WheelDelta(*event)) / 120);
}

void StylableSlider::keyPressEvent(QKeyEvent* event)
{
    const qint64 step = ComputeStep(event->modifiers());
    switch (event->key())
    {
    case Qt::Key_Up:
    case Qt::Key_Right:
        SetClamped(value() + step);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        SetClamped(value() - step);
        break;
    default:
        // Page, Home and End keys do nothing here; the parent may take the key.
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace VyxGui
