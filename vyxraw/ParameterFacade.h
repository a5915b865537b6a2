#pragma once

#include <QList>
#include <QMetaType>

#include "vyxraw/ParameterTypes.h"

namespace VyxRaw
{

class ParameterInterface;

// Owns one parameter (or none) and copies it deeply. Assigning from an empty facade, or a
// facade to itself, leaves the target as it was.
class ParameterFacade
{
public:
    // Takes the parameter over; null gives an empty facade.
    ParameterFacade(ParameterInterface* pParameter = nullptr);
    ParameterFacade(const ParameterFacade& rOther);
    ParameterFacade& operator=(const ParameterFacade& rOther);
    ~ParameterFacade();

    bool IsEmpty() const { return mpParameter == nullptr; }
    ParameterInterface* Get() { return mpParameter; }
    const ParameterInterface* Get() const { return mpParameter; }
    ParameterInterface* operator->() { return mpParameter; }
    const ParameterInterface* operator->() const { return mpParameter; }
    // The parameter as the given class, null when empty or of another class.
    template <class T> T* As() { return dynamic_cast<T*>(mpParameter); }
    template <class T> const T* As() const { return dynamic_cast<const T*>(mpParameter); }
    // The parameter's Pid, -1 when empty.
    Pid GetPid() const;

    // A group's contents; for anything else a list holding a copy of this facade.
    QList<ParameterFacade> GetContents(bool recursive) const;

private:
    ParameterInterface* mpParameter;
};

} // namespace VyxRaw

Q_DECLARE_METATYPE(VyxRaw::ParameterFacade)
