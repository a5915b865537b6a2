#include "vyxgui/parameters/ParameterWidgetSliderSpin.h"

#include "vyxcore/base/SaturatedInt.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>

#include "vyxgui/media/SliderWidget.h"
#include "vyxgui/parameters/SelectionSnapping_p.h"
#include "vyxraw/ParameterValueSelection.h"

namespace VyxGui
{

namespace
{

// Scaled positions and slider properties are 32-bit; anything beyond is clamped, since
// converting an out-of-range double to int is undefined.
double ClampToInt(double value)
{
    if (std::isnan(value))
    {
        return 0.0;
    }
    return qBound<double>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max());
}

// The slider position of a value from the model: truncated towards zero, since such a value need
// not lie on the spin box's steps. A product within rounding error of a whole position counts as
// that position; 0.29 x 100 is 28.999999999999996 in binary floating point.
int ModelPosition(double scaled)
{
    const double nearest = std::round(scaled);
    const double slack = qMax(1e-6, 8 * std::numeric_limits<double>::epsilon() * std::fabs(nearest));
    return VyxCore::SaturatedInt(std::fabs(scaled - nearest) <= slack ? nearest : scaled);
}

// The slider position of the spin box's value: that value is a whole number of steps, so the
// nearest position is its own, where truncating would lose a step to rounding error.
int SpinPosition(double scaled)
{
    return VyxCore::SaturatedInt(std::round(scaled));
}

} // namespace

ParameterWidgetSliderSpin::ParameterWidgetSliderSpin(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                                     QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mSpinBox(nullptr), mSlider(nullptr), mPreviousValue(0.0),
      mTyping(false), mTypedValue(std::numeric_limits<double>::quiet_NaN()), mSpinTyping(false),
      mFromBox(false), mBoxValue(0.0), mSliderReported(false), mReportedValue(0.0)
{
    ParameterWidgetSliderSpin::Init();
}

void ParameterWidgetSliderSpin::Init()
{
    QHBoxLayout* pRow = NewRow();

    mSlider = new SliderWidget(nullptr);
    mSlider->setFixedSize(199, 15);
    mSlider->setProperty("sliderViewType", QVariant(int(0)));
    mSlider->setProperty("sliderMode", QVariant(int(0)));
    mSlider->setProperty("sliderBackgroundMoveable", QVariant(false));
    mSlider->insetColorBar = true;

    mSpinBox = new QDoubleSpinBox;
    mSpinBox->setFixedSize(48, 15);
    mSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    mSpinBox->setCorrectionMode(mFacade.As<VyxRaw::ParameterValueSelection>()
                                    ? QAbstractSpinBox::CorrectToPreviousValue
                                    : QAbstractSpinBox::CorrectToNearestValue);

    pRow->addWidget(mNameLabel, 0);
    pRow->addWidget(mSlider, 0);
    pRow->addWidget(mSpinBox, 0);
    pRow->addWidget(mButtonM, 0);
    pRow->addWidget(mButtonD, 0);
    setLayout(pRow);
    setFixedHeight(15);

    connect(mSlider, qOverload<VORN_QUAD>(&SliderWidget::ValueChanged), this,
            &ParameterWidgetSliderSpin::ValueChangedBySlider);
    connect(mSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ParameterWidgetSliderSpin::ValueChangedBySpin);
    connect(Detail::SpinLineEdit(*mSpinBox), &QLineEdit::textEdited, this,
            &ParameterWidgetSliderSpin::TypingStarted);
    connect(mSpinBox, &QAbstractSpinBox::editingFinished, this, &ParameterWidgetSliderSpin::TypingFinished);
    mSpinBox->installEventFilter(this);
    Reset(mFacade);
}

bool ParameterWidgetSliderSpin::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // the step goes from the value the typed text keeps, as after Return
    if (pWatched == mSpinBox && mTyping && Detail::StepsSpin(pEvent))
    {
        mSpinBox->interpretText();
        TypingFinished();
    }
    // Escape ends the typing with the value shown before the first key, reported again when the
    // keys reported another
    if (pWatched == mSpinBox && mTyping && Detail::GivesUpTyping(pEvent))
    {
        const double before = mPreviousValue;
        ParameterWidgetSliderSpin::SetValue(QVariant(before));
        mPreviousValue = before;
        if (mReportedValue != before)
        {
            Report(before);
        }
        return true;
    }
    return ParameterWidget::eventFilter(pWatched, pEvent);
}

int ParameterWidgetSliderSpin::Scale() const
{
    // 10^9 is the largest power of ten that an int holds
    return static_cast<int>(std::pow(10.0, qBound(0, mSpinBox->decimals(), 9)));
}

bool ParameterWidgetSliderSpin::AtSlidersEnd(double value) const
{
    const double scaled = std::round(Scale() * value);
    return scaled >= std::numeric_limits<int>::max() || scaled <= std::numeric_limits<int>::min();
}

int ParameterWidgetSliderSpin::SelectionPosition(double value) const
{
    const auto* pSelection = mFacade.As<VyxRaw::ParameterValueSelection>();
    return pSelection ? static_cast<int>(Detail::SelectionPosition(pSelection->mAllowedValues, value)) : -1;
}

void ParameterWidgetSliderSpin::SetValue(const QVariant& rValue)
{
    const QSignalBlocker spinBlocker(mSpinBox);
    const QSignalBlocker sliderBlocker(mSlider);
    const double value = rValue.toDouble();
    mTyping = false;
    mSpinBox->setValue(value);
    mPreviousValue = mSpinBox->value();
    if (mFacade.As<VyxRaw::ParameterValueSelection>())
    {
        mSlider->SetValue(SelectionPosition(value));
    }
    else
    {
        // The box holds a value beyond the range at its end; the slider stays at its end too, so
        // that its keys step from the value shown.
        const int position = ModelPosition(Scale() * value);
        mSlider->SetValue(std::max(mSlider->GetMinValue(), std::min(mSlider->GetMaxValue(), position)));
    }
}

QVariant ParameterWidgetSliderSpin::GetValue() const
{
    // while the box still shows the keys, the value kept is where the slider went
    const double kept = mTyping ? SliderValue() : std::numeric_limits<double>::quiet_NaN();
    return QVariant(std::isnan(kept) ? mSpinBox->value() : kept);
}

void ParameterWidgetSliderSpin::Reset(VyxRaw::ParameterFacade facade)
{
    {
        const QSignalBlocker spinBlocker(mSpinBox);
        const QSignalBlocker sliderBlocker(mSlider);
        Detail::SetSpinRange(*mSpinBox, facade);
        const auto* pRange = facade.As<VyxRaw::ParameterValueRange>();
        const double step = pRange ? pRange->mStep : 0.0;

        double scale = 1.0;
        double low = 0.0;
        double high = 0.0;
        double defaultPosition = 0.0;
        if (const auto* pSelection = facade.As<VyxRaw::ParameterValueSelection>())
        {
            high = double(pSelection->mAllowedValues.size() - 1);
            defaultPosition = double(qMax<qsizetype>(
                0, Detail::SelectionPosition(pSelection->mAllowedValues, pSelection->mValue.toDouble())));
        }
        else if (pRange)
        {
            scale = Scale();
            low = pRange->mMinimum;
            high = pRange->mMaximum;
            defaultPosition = pRange->mDefaultValue * scale;
        }
        mSlider->setProperty("sliderMinValue", QVariant(ClampToInt(low * scale)));
        mSlider->setProperty("sliderMaxValue", QVariant(ClampToInt(high * scale)));
        const QVariant steps(ClampToInt(step * scale));
        mSlider->setProperty("sliderStepSlow", steps);
        mSlider->setProperty("sliderStepNormal", steps);
        mSlider->setProperty("sliderStepFast", steps);
        mSlider->setProperty("sliderDefaultValue", QVariant(ClampToInt(defaultPosition)));
    }
    TakeOver(facade);
    mSelectionValues = Detail::AllowedValues(mFacade);
    mSelectionLookup = Detail::SelectionLookup(mSelectionValues);
    SetValue(mFacade.IsEmpty() ? QVariant() : mFacade->mValue);
    ApplyEditableRule();
}

void ParameterWidgetSliderSpin::ValueChangedBySlider(VORN_QUAD position)
{
    double value = 0.0;
    if (const auto* pSelection = mFacade.As<VyxRaw::ParameterValueSelection>())
    {
        const qint32 index = static_cast<qint32>(position);
        if (index < 0 || index >= pSelection->mAllowedValues.size())
        {
            return;
        }
        value = pSelection->mAllowedValues.at(index).toDouble();
    }
    else if (mFromBox)
    {
        // The box's value, not the position's: beyond 32 bits positions hold at the slider's end.
        value = mBoxValue;
    }
    else
    {
        value = double(position) / Scale();
    }
    mSliderReported = true;
    if (!mSpinTyping)
    {
        // the slider itself moved, or the box stepped: that ends any typing
        mTyping = false;
        mPreviousValue = value;
        ShowInBox(value);
    }
    // While typing the box keeps the keys (writing it would turn "0" into "0.00" and refuse the
    // next ones) and the direction stays judged from the value shown before the first key; the
    // value is shown when the edit ends.
    Report(value);
}

void ParameterWidgetSliderSpin::MoveSlider(qsizetype selectionPosition, double value)
{
    if (!mFacade.IsEmpty() && selectionPosition < 0)
    {
        selectionPosition = 0;
    }
    // the slider reports a changed position back through ValueChangedBySlider
    if (mFacade.As<VyxRaw::ParameterValueSelection>())
    {
        mSlider->SetValue(static_cast<int>(selectionPosition));
    }
    else
    {
        mSlider->SetValue(SpinPosition(Scale() * value));
    }
}

void ParameterWidgetSliderSpin::MoveSliderFromBox(qsizetype selectionPosition, double value)
{
    mFromBox = true;
    // a step of the box adds its single step without rounding: 0.05 + 0.01 is not 0.06
    mBoxValue = Detail::RoundedForBox(*mSpinBox, value);
    mSliderReported = false;
    MoveSlider(selectionPosition, value);
    mFromBox = false;
    // A value past the slider's reach leaves it at its end: the box reports it on its own.
    if (!mSliderReported && !mFacade.As<VyxRaw::ParameterValueSelection>() && AtSlidersEnd(mBoxValue))
    {
        if (!mSpinTyping)
        {
            mTyping = false;
            mPreviousValue = mBoxValue;
        }
        Report(mBoxValue);
    }
}

void ParameterWidgetSliderSpin::Report(double value)
{
    mReportedValue = value;
    emit ValueChanged(mPid, QVariant(value));
}

void ParameterWidgetSliderSpin::ValueChangedBySpin(double value)
{
    // Return hands the typed value over once more; it has been through the slider already
    if (mTyping && value == mTypedValue)
    {
        return;
    }
    if (mTyping)
    {
        mTypedValue = value;
    }
    mSpinTyping = mTyping;
    MoveSliderFromBox(Detail::SnapPosition(mSelectionValues, mSelectionLookup, value, mPreviousValue), value);
    mSpinTyping = false;
    // a step of the box that left the slider where it was keeps the value there
    const double kept = SliderValue();
    if (!mTyping && !std::isnan(kept))
    {
        mPreviousValue = kept;
        ShowInBox(kept);
    }
}

void ParameterWidgetSliderSpin::TypingStarted()
{
    if (!mTyping)
    {
        mTyping = true;
        mTypedValue = std::numeric_limits<double>::quiet_NaN();
        mReportedValue = mPreviousValue;
    }
}

double ParameterWidgetSliderSpin::SliderValue() const
{
    const auto* pSelection = mFacade.As<VyxRaw::ParameterValueSelection>();
    if (!pSelection)
    {
        return mSpinBox->value();
    }
    const int position = mSlider->GetSliderValue();
    return position >= 0 && position < pSelection->mAllowedValues.size()
               ? pSelection->mAllowedValues.at(position).toDouble()
               : std::numeric_limits<double>::quiet_NaN();
}

void ParameterWidgetSliderSpin::ShowInBox(double value)
{
    if (mSpinBox->value() != value)
    {
        const QSignalBlocker blocker(mSpinBox);
        mSpinBox->setValue(value);
    }
}

void ParameterWidgetSliderSpin::TypingFinished()
{
    if (!mTyping)
    {
        return;
    }
    mTyping = false;
    mTypedValue = std::numeric_limits<double>::quiet_NaN();
    // the slider moved as the typed value said (or stayed); the box shows where it is
    const double kept = SliderValue();
    if (!std::isnan(kept))
    {
        mPreviousValue = kept;
        ShowInBox(kept);
    }
}

void ParameterWidgetSliderSpin::SpinEditingFinished()
{
    const double value = mSpinBox->value();
    MoveSliderFromBox(Detail::SelectionLowerBound(mSelectionValues, mSelectionLookup, value), value);
}

} // namespace VyxGui
