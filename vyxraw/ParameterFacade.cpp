/*
 * Gives a polymorphic parameter value semantics by cloning it on copy and deleting it together
 * with its facade. GetContents asks a held group for its contents and wraps anything else in a
 * list, so a tree walk can treat both alike.
 */
#include "vyxraw/ParameterFacade.h"

#include "vyxraw/ParameterGroup.h"
#include "vyxraw/ParameterInterface.h"

namespace VyxRaw
{

void RegisterMetaTypes()
{
    static const bool registered = []
    {
        qRegisterMetaType<VyxRaw::Pid>("VyxRaw::Pid");
        qRegisterMetaType<VyxRaw::ParameterFacade>("VyxRaw::ParameterFacade");
        return true;
    }();
    Q_UNUSED(registered);
}

ParameterFacade::ParameterFacade(ParameterInterface* pParameter) : mpParameter(pParameter) {}

ParameterFacade::ParameterFacade(const ParameterFacade& rOther)
    : mpParameter(rOther.mpParameter ? rOther.mpParameter->Clone() : nullptr)
{
}

ParameterFacade& ParameterFacade::operator=(const ParameterFacade& rOther)
{
    if (this != &rOther && rOther.mpParameter)
    {
        // Cloned before the delete because rOther may sit inside the tree that mpParameter owns,
        // for instance as a child of the held group.
        ParameterInterface* pCopy = rOther.mpParameter->Clone();
        delete mpParameter;
        mpParameter = pCopy;
    }
    return *this;
}

ParameterFacade::~ParameterFacade()
{
    delete mpParameter;
}

Pid ParameterFacade::GetPid() const
{
    return mpParameter ? mpParameter->mPid : -1;
}

QList<ParameterFacade> ParameterFacade::GetContents(bool recursive) const
{
    if (const ParameterGroup* pGroup = As<ParameterGroup>())
    {
        return pGroup->GetContents(recursive);
    }
    // An empty facade yields a list of one empty facade, not an empty list.
    return {*this};
}

} // namespace VyxRaw
