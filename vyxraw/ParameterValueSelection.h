/*
 * Declares a numeric parameter that carries its choices as a list of variants, beside the bounds,
 * step, default and decimals it inherits.
 */
#pragma once

#include <QList>
#include <QVariant>

#include "vyxraw/ParameterValueRange.h"

namespace VyxRaw
{

// A value range whose selectable values are listed in mAllowedValues.
class ParameterValueSelection : public ParameterValueRange
{
public:
    ParameterValueSelection(Pid pid, const QString& rName, const QVariant& rValue);
    ParameterValueSelection(const ParameterValueSelection& rOther) = default;

    using ParameterValueRange::operator=;
    using ParameterValueRange::operator==;
    virtual ParameterValueSelection& operator=(const ParameterValueSelection& rOther);
    virtual bool operator==(const ParameterValueSelection& rOther) const;

    ParameterInterface* Clone() const override;

    // This class does not check mValue against the list; keeping the two in step is up to the
    // caller.
    QList<QVariant> mAllowedValues;
};

} // namespace VyxRaw
