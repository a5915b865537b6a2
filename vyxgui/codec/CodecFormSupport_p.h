#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

#include "vyxcore/codec/CodecConfig.h"
#include "vyxgui/WheelGuard_p.h"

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

// Makes every slider, combo box and spin box of a form behave as the toolkit's own boxes: the wheel
// changes one only while it has the focus (otherwise the page scrolls), and the wheel gives no
// focus. Escape in a spin box that is being typed into ends the typing and gives the form back
// its set as it was when the typing began, also what the keys changed on their way (with keyboard
// tracking every key is written). Made once the form's controls are built; a child of the form.
template <typename Config> class ControlGuard : public QObject
{
public:
    ControlGuard(QWidget* pForm, Config& rConfig, std::function<void()> updateGui)
        : QObject(pForm), mConfig(rConfig), mUpdateGui(std::move(updateGui))
    {
        for (QWidget* pControl : pForm->findChildren<QWidget*>())
        {
            QAbstractSpinBox* pSpin = qobject_cast<QAbstractSpinBox*>(pControl);
            if (pSpin == nullptr && qobject_cast<QSlider*>(pControl) == nullptr &&
                qobject_cast<QComboBox*>(pControl) == nullptr)
            {
                continue;
            }
            if (pControl->focusPolicy() == Qt::WheelFocus)
            {
                pControl->setFocusPolicy(Qt::StrongFocus);
            }
            pControl->installEventFilter(this);
            QLineEdit* pEdit = pSpin != nullptr ? pSpin->findChild<QLineEdit*>() : nullptr;
            if (pEdit != nullptr)
            {
                // Qt reports the edit before the box takes the new text, so the set is still the
                // one before the first key (or paste), even with keyboard tracking.
                connect(pEdit, &QLineEdit::textEdited, this,
                        [this, pSpin]
                        {
                            if (mTyping != pSpin)
                            {
                                mTyping = pSpin;
                                mBefore = mConfig;
                            }
                        });
                connect(pSpin, &QAbstractSpinBox::editingFinished, this, [this] { mTyping = nullptr; });
            }
        }
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        QWidget* pControl = static_cast<QWidget*>(pWatched);
        if (pEvent->type() == QEvent::Wheel)
        {
            // refused, the event goes on to the parents
            return !Detail::TakesWheel(*pControl, static_cast<QWheelEvent*>(pEvent));
        }
        if (pEvent->type() != QEvent::KeyPress || qobject_cast<QAbstractSpinBox*>(pControl) == nullptr)
        {
            return false;
        }
        if (static_cast<QKeyEvent*>(pEvent)->key() != Qt::Key_Escape || mTyping == nullptr ||
            mTyping != pControl)
        {
            return false;
        }
        mTyping = nullptr;
        mConfig = mBefore;
        mUpdateGui();
        return true;
    }

private:
    Config& mConfig;
    std::function<void()> mUpdateGui;
    // The spin box being typed into: from its first edited key to Return, leaving it or Escape,
    // and the set as it was before.
    QPointer<QAbstractSpinBox> mTyping;
    Config mBefore;
};

} // namespace CodecForm
} // namespace VyxGui
