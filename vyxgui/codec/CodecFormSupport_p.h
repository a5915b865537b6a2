#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "vyxcore/codec/CodecConfig.h"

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

// What a control shows: the item, the position, the value or the check; nothing for other widgets.
inline QVariant ShownState(const QWidget* pControl)
{
    if (const QComboBox* box = qobject_cast<const QComboBox*>(pControl))
    {
        return box->currentIndex();
    }
    if (const QAbstractSlider* slider = qobject_cast<const QAbstractSlider*>(pControl))
    {
        return slider->value();
    }
    if (const QSpinBox* spin = qobject_cast<const QSpinBox*>(pControl))
    {
        return spin->value();
    }
    if (const QDoubleSpinBox* spin = qobject_cast<const QDoubleSpinBox*>(pControl))
    {
        return spin->value();
    }
    if (const QAbstractButton* button = qobject_cast<const QAbstractButton*>(pControl))
    {
        return button->isChecked();
    }
    return QVariant();
}

// What UpdateGui showed in the controls. A control still in that state was not changed by the
// user, and the form leaves its setting as stored: the control may not be able to show it (off
// its steps, beyond its range, missing from its list, unreadable as a number, absent). Combo boxes
// count by item, so an unlisted value shown as the first item is not taken for that item's value.
class ShownControls
{
public:
    // Records the present state of each control; null ones (sections not built) are skipped.
    void Record(std::initializer_list<const QWidget*> controls)
    {
        mShown.clear();
        for (const QWidget* control : controls)
        {
            if (control != nullptr)
            {
                mShown.insert(control, ShownState(control));
            }
        }
    }

    bool Changed(const QWidget* pControl) const
    {
        const auto shown = mShown.constFind(pControl);
        return shown != mShown.constEnd() && shown.value() != ShownState(pControl);
    }

    bool AnyChanged(std::initializer_list<const QWidget*> controls) const
    {
        return std::any_of(controls.begin(), controls.end(),
                           [this](const QWidget* pControl) { return Changed(pControl); });
    }

private:
    QHash<const QWidget*, QVariant> mShown;
};

// A list-bound setting whose list follows a setting the user changed: it goes through its setter
// again only when the new list no longer holds it, so a value still offered keeps its stored text.
template <typename Setter>
void KeepWithinList(const VyxCore::CodecConfig::ValueList& rList, int stored, Setter set)
{
    if (VyxCore::CodecConfig::ValidateList(rList, stored) != stored)
    {
        set(stored);
    }
}

// Takes one option over from a set that a setter writing several options at once has settled:
// always when the user changed it, else only when its value follows from what the user changed
// and differs, so an untouched option keeps its stored text (or stays absent).
inline void TakeOption(VyxCore::CodecConfig& rConfig, const VyxCore::CodecConfig& rSettled, const char* pKey,
                       bool changedByUser, bool follows)
{
    const QString settled = rSettled.GetOptionValue(pKey);
    if (changedByUser || (follows && settled.toInt() != rConfig.GetOptionValue(pKey).toInt()))
    {
        rConfig.SetOptionValue(pKey, settled);
    }
}

} // namespace CodecForm
} // namespace VyxGui
