#include "vyxgui/parameters/ParameterWidgetSpin.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>
#include <limits>

#include "vyxgui/parameters/SelectionSnapping_p.h"
#include "vyxraw/ParameterValueSelection.h"

namespace VyxGui
{

ParameterWidgetSpin::ParameterWidgetSpin(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                         QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mSpinBox(nullptr), mPreviousValue(0.0), mTyping(false),
      mTypedValue(std::numeric_limits<double>::quiet_NaN()),
      mTypedResult(std::numeric_limits<double>::quiet_NaN()), mReportedValue(0.0)
{
    ParameterWidgetSpin::Init();
}

void ParameterWidgetSpin::Init()
{
    mSpinBox = new QDoubleSpinBox;
    mSpinBox->setFixedSize(90, 15);
    mSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    mSpinBox->setCorrectionMode(mFacade.As<VyxRaw::ParameterValueSelection>()
                                    ? QAbstractSpinBox::CorrectToPreviousValue
                                    : QAbstractSpinBox::CorrectToNearestValue);
    QHBoxLayout* pRow = NewRow();
    pRow->addWidget(mNameLabel, 0);
    pRow->addWidget(mSpinBox, 0);
    pRow->addWidget(mButtonM, 0);
    pRow->addWidget(mButtonD, 0);
    setLayout(pRow);
    connect(mSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ParameterWidgetSpin::ValueChangedBySpin);
    connect(Detail::SpinLineEdit(*mSpinBox), &QLineEdit::textEdited, this, &ParameterWidgetSpin::TypingStarted);
    connect(mSpinBox, &QAbstractSpinBox::editingFinished, this, &ParameterWidgetSpin::TypingFinished);
    mSpinBox->installEventFilter(this);
    Reset(mFacade);
}

bool ParameterWidgetSpin::eventFilter(QObject* pWatched, QEvent* pEvent)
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
        mTyping = false;
        {
            const QSignalBlocker blocker(mSpinBox);
            mSpinBox->setValue(mPreviousValue);
        }
        if (mReportedValue != mPreviousValue)
        {
            emit ValueChanged(mPid, QVariant(mPreviousValue));
        }
        return true;
    }
    return ParameterWidget::eventFilter(pWatched, pEvent);
}

void ParameterWidgetSpin::SetValue(const QVariant& rValue)
{
    const QSignalBlocker blocker(mSpinBox);
    mTyping = false;
    mSpinBox->setValue(rValue.toDouble());
    mPreviousValue = mSpinBox->value();
}

QVariant ParameterWidgetSpin::GetValue() const
{
    // while the box still shows the keys, the value kept is the one reported
    if (mTyping && !std::isnan(mTypedResult))
    {
        return QVariant(mTypedResult);
    }
    return QVariant(mSpinBox->value());
}

void ParameterWidgetSpin::Reset(VyxRaw::ParameterFacade facade)
{
    {
        const QSignalBlocker blocker(mSpinBox);
        Detail::SetSpinRange(*mSpinBox, facade);
    }
    TakeOver(facade);
    mSelectionValues = Detail::AllowedValues(mFacade);
    mSelectionLookup = Detail::SelectionLookup(mSelectionValues);
    SetValue(mFacade.IsEmpty() ? QVariant() : mFacade->mValue);
    ApplyEditableRule();
}

void ParameterWidgetSpin::ValueChangedBySpin(double boxValue)
{
    // a step of the box adds its single step without rounding: 0.05 + 0.01 is not 0.06
    const double value = Detail::RoundedForBox(*mSpinBox, boxValue);
    // Return hands the typed value over once more; it has been snapped already
    if (mTyping && value == mTypedValue)
    {
        return;
    }
    double result = value;
    const auto* pSelection = mFacade.As<VyxRaw::ParameterValueSelection>();
    // an empty list has nothing to snap to: the value passes
    if (pSelection && !pSelection->mAllowedValues.isEmpty())
    {
        const QList<QVariant>& rAllowed = pSelection->mAllowedValues;
        const qsizetype k =
            Detail::SnapPosition(mSelectionValues, mSelectionLookup, value, mPreviousValue);
        result = rAllowed.at(qBound<qsizetype>(0, k, rAllowed.size() - 1)).toDouble();
    }
    if (mTyping)
    {
        // The direction stays judged from the value shown before the first key; writing the box
        // would cut into the keys ("0" becomes "0.00" and the next keys are refused), so the
        // result is shown when the edit ends.
        mTypedValue = value;
        mTypedResult = result;
        if (result == mReportedValue)
        {
            return;
        }
        mReportedValue = result;
    }
    else
    {
        mPreviousValue = result;
        if (mSpinBox->value() != result)
        {
            const QSignalBlocker blocker(mSpinBox);
            mSpinBox->setValue(result);
        }
    }
    emit ValueChanged(mPid, QVariant(result));
}

void ParameterWidgetSpin::TypingStarted()
{
    if (!mTyping)
    {
        mTyping = true;
        mTypedValue = std::numeric_limits<double>::quiet_NaN();
        mTypedResult = std::numeric_limits<double>::quiet_NaN();
        mReportedValue = mPreviousValue;
    }
}

void ParameterWidgetSpin::TypingFinished()
{
    if (!mTyping)
    {
        return;
    }
    mTyping = false;
    // nothing handed over: the typed text meant the value kept before
    const double kept = std::isnan(mTypedResult) ? mPreviousValue : mTypedResult;
    mPreviousValue = kept;
    const QSignalBlocker blocker(mSpinBox);
    mSpinBox->setValue(kept);
}

} // namespace VyxGui
