#pragma once

#include <QString>
#include <QVariant>

#include "vyxraw/ParameterTypes.h"

namespace VyxRaw
{

// A typed parameter identified by number. Derived classes add their own assignment and
// comparison for their own type beside these, so assigning or comparing through this type covers
// the five members below only.
class ParameterInterface
{
public:
    ParameterInterface(Pid pid, const QString& rName, const QVariant& rValue);
    virtual ~ParameterInterface();

    virtual ParameterInterface& operator=(const ParameterInterface& rOther);
    virtual bool operator==(const ParameterInterface& rOther) const;
    bool operator!=(const ParameterInterface& rOther) const
    {
        return !ParameterInterface::operator==(rOther);
    }

    // A new object of the same class, owned by the caller.
    virtual ParameterInterface* Clone() const = 0;
    virtual bool IsSupportedForProcessing(Processing mode) const;
    virtual bool CreateTempData();
    virtual bool DeleteTempData();
    virtual void FromString(const QString& rText) = 0;
    virtual QString ValueToString(const QVariant& rValue) const = 0;
    virtual QString ValueToDisplayString(const QVariant& rValue) const = 0;
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool flag);

    Pid mPid;
    QString mName;
    QVariant mValue;
    bool mReadOnly;
    bool mEnabled;

protected:
    ParameterInterface(const ParameterInterface& rOther) = default;
};

} // namespace VyxRaw
