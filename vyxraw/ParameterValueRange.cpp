/*
 * Holds a number with its bounds, step, default and decimals, and converts it to and from
 * fixed-point text. The bounds are only stored: neither reading nor writing text clamps to them.
 * Assignment, comparison and cloning extend the base versions by the five numeric members.
 */
#include "vyxraw/ParameterValueRange.h"

namespace VyxRaw
{

ParameterValueRange::ParameterValueRange(Pid pid, const QString& rName, const QVariant& rValue)
    : ParameterInterface(pid, rName, rValue), mMinimum(0.0), mMaximum(0.0), mStep(1.0), mDefaultValue(0.0),
      mDecimals(0)
{
}

ParameterValueRange& ParameterValueRange::operator=(const ParameterValueRange& rOther)
{
    ParameterInterface::operator=(rOther);
    mMinimum = rOther.mMinimum;
    mMaximum = rOther.mMaximum;
    mStep = rOther.mStep;
    mDefaultValue = rOther.mDefaultValue;
    mDecimals = rOther.mDecimals;
    return *this;
}

bool ParameterValueRange::operator==(const ParameterValueRange& rOther) const
{
    // The doubles are compared exactly, so a NaN in one of them makes a parameter unequal even to
    // itself.
    return ParameterInterface::operator==(rOther) && mMinimum == rOther.mMinimum &&
           mMaximum == rOther.mMaximum && mStep == rOther.mStep && mDefaultValue == rOther.mDefaultValue &&
           mDecimals == rOther.mDecimals;
}

ParameterInterface* ParameterValueRange::Clone() const
{
    auto* pCopy = new ParameterValueRange(-1, QString(), QVariant());
    *pCopy = *this;
    return pCopy;
}

void ParameterValueRange::FromString(const QString& rText)
{
    bool ok = false;
    const double number = rText.toDouble(&ok);
    mValue = QVariant(ok ? number : 0.0);
}

QString ParameterValueRange::ValueToString(const QVariant& rValue) const
{
    // Rounding to mDecimals can lose digits: with 2 decimals 3.14159 becomes 3.14, and reading
    // that back stores 3.14.
    return QString::number(rValue.toDouble(), 'f', mDecimals);
}

QString ParameterValueRange::ValueToDisplayString(const QVariant& rValue) const
{
    return ValueToString(rValue);
}

} // namespace VyxRaw
