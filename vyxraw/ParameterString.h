/*
 * Declares the text parameter, whose own assignment and comparison sit beside the inherited ones
 * and are chosen by the static types of the operands.
 */
#pragma once

#include "vyxraw/ParameterInterface.h"

namespace VyxRaw
{

// A text parameter: its text form is the value's own text.
class ParameterString : public ParameterInterface
{
public:
    ParameterString(Pid pid, const QString& rName, const QVariant& rValue);
    ParameterString(const ParameterString& rOther) = default;

    using ParameterInterface::operator=;
    using ParameterInterface::operator==;
    // An overload, not an override, as the argument type differs from the base's: a call through
    // ParameterInterface does not land here.
    virtual ParameterString& operator=(const ParameterString& rOther);
    virtual bool operator==(const ParameterString& rOther) const;

    ParameterInterface* Clone() const override;
    void FromString(const QString& rText) override;
    QString ValueToString(const QVariant& rValue) const override;
    QString ValueToDisplayString(const QVariant& rValue) const override;
};

} // namespace VyxRaw
