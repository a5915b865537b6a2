#include "vyxgui/parameters/ParameterWidgetSpin.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "vyxgui/parameters/SelectionSnapping_p.h"
#include "vyxraw/ParameterValueSelection.h"

namespace VyxGui
{

ParameterWidgetSpin::ParameterWidgetSpin(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                                         QWidget* parent, Qt::WindowFlags flags)
    : ParameterWidget(pid, rFacade, parent, flags), mSpinBox(nullptr), mPreviousValue(0.0),
      mSnappedValueWaiting(false)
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
    connect(mSpinBox, &QAbstractSpinBox::editingFinished, this, &ParameterWidgetSpin::ShowSnappedValue);
    Reset(mFacade);
}

void ParameterWidgetSpin::SetValue(const QVariant& rValue)
{
    const QSignalBlocker blocker(mSpinBox);
    mSnappedValueWaiting = false;
    mSpinBox->setValue(rValue.toDouble());
}

QVariant ParameterWidgetSpin::GetValue() const
{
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

void ParameterWidgetSpin::ValueChangedBySpin(double value)
{
    double result = value;
    const auto* pSelection = mFacade.As<VyxRaw::ParameterValueSelection>();
    // an empty list has nothing to snap to: the value passes
    if (pSelection && !pSelection->mAllowedValues.isEmpty())
    {
        qsizetype k = Detail::SelectionLowerBound(mSelectionValues, mSelectionLookup, value);
        if (mPreviousValue > value)
        {
            --k;
        }
        const QList<QVariant>& rAllowed = pSelection->mAllowedValues;
        k = qBound<qsizetype>(0, k, rAllowed.size() - 1);
        result = rAllowed.at(k).toDouble();
    }
    mPreviousValue = result;
    // Writing the box rewrites its text even for the value it holds, which would cut into a value
    // being typed ("0" becomes "0.00" and the next keys are refused); a snapped value waits until
    // the user has finished typing.
    mSnappedValueWaiting = false;
    if (mSpinBox->value() != result)
    {
        if (Detail::SpinBeingTyped(*mSpinBox))
        {
            mSnappedValueWaiting = true;
        }
        else
        {
            const QSignalBlocker blocker(mSpinBox);
            mSpinBox->setValue(result);
        }
    }
    emit ValueChanged(mPid, QVariant(result));
}

void ParameterWidgetSpin::ShowSnappedValue()
{
    if (mSnappedValueWaiting)
    {
        mSnappedValueWaiting = false;
        const QSignalBlocker blocker(mSpinBox);
        mSpinBox->setValue(mPreviousValue);
    }
}

} // namespace VyxGui
