#pragma once

#include "vyxraw/ParameterInterface.h"

namespace VyxRaw
{

// A numeric parameter with bounds, step, default and the number of decimals of its text form.
class ParameterValueRange : public ParameterInterface
{
public:
    ParameterValueRange(Pid pid, const QString& rName, const QVariant& rValue);
    ParameterValueRange(const ParameterValueRange& rOther) = default;

    using ParameterInterface::operator=;
    using ParameterInterface::operator==;
    virtual ParameterValueRange& operator=(const ParameterValueRange& rOther);
    virtual bool operator==(const ParameterValueRange& rOther) const;

    ParameterInterface* Clone() const override;
    // The text read as a decimal number; 0.0 when it is none.
    void FromString(const QString& rText) override;
    // Fixed-point text with mDecimals digits after the point.
    QString ValueToString(const QVariant& rValue) const override;
    QString ValueToDisplayString(const QVariant& rValue) const override;

    double mMinimum;
    double mMaximum;
    double mStep;
    double mDefaultValue;
    qint32 mDecimals;
};

} // namespace VyxRaw
