#pragma once

#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <limits>

// The forms' setter family: each sets a range or a value with the control's signals blocked and
// switches blocking off afterwards. A null control (a section that was not built) is skipped.
namespace VyxGui
{
namespace CodecForm
{

template <typename Control, typename Value>
void SetRangeBlocked(Control* pControl, Value minimum, Value maximum)
{
    if (pControl == nullptr)
    {
        return;
    }
    pControl->blockSignals(true);
    pControl->setRange(minimum, maximum);
    pControl->blockSignals(false);
}

template <typename Control, typename Value> void SetValueBlocked(Control* pControl, Value value)
{
    if (pControl == nullptr)
    {
        return;
    }
    pControl->blockSignals(true);
    pControl->setValue(value);
    pControl->blockSignals(false);
}

// Values computed in 64 bits from stored settings, brought into a control's int.
inline int ClampToInt(qint64 value)
{
    const qint64 lowest = std::numeric_limits<int>::min();
    const qint64 highest = std::numeric_limits<int>::max();
    return int(value < lowest ? lowest : (value > highest ? highest : value));
}

// A fixed size of at least the given one, grown to what the widget's font and style need for its
// text (a label's text, a spin box's widest value, suffix or special text) to show whole: the
// width of the size hint, the height of a line.
inline void SetFixedSizeToFit(QWidget* pWidget, int width, int height)
{
    if (pWidget != nullptr)
    {
        pWidget->setFixedSize(std::max(width, pWidget->sizeHint().width()),
                              std::max(height, pWidget->fontMetrics().height()));
    }
}

} // namespace CodecForm
} // namespace VyxGui
