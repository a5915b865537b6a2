/*
 * Holds the state shared by parameters and the default behaviour that subclasses override.
 * Assignment and comparison cover the same five fields, and subclasses call them explicitly for
 * their base part before handling their own members.
 */
#include "vyxraw/ParameterInterface.h"

#include "vyxcore/base/VariantEqual.h"

namespace VyxRaw
{

ParameterInterface::ParameterInterface(Pid pid, const QString& rName, const QVariant& rValue)
    : mPid(pid), mName(rName), mValue(rValue), mReadOnly(false), mEnabled(true)
{
}

ParameterInterface::~ParameterInterface() = default;

ParameterInterface& ParameterInterface::operator=(const ParameterInterface& rOther)
{
    // A field added to the class must be copied here too, since clones are filled through
    // assignment.
    mPid = rOther.mPid;
    mName = rOther.mName;
    mValue = rOther.mValue;
    mReadOnly = rOther.mReadOnly;
    mEnabled = rOther.mEnabled;
    return *this;
}

bool ParameterInterface::operator==(const ParameterInterface& rOther) const
{
    // The dynamic type is not compared, so parameters of different classes with equal fields count
    // as equal.
    return mPid == rOther.mPid && mName == rOther.mName && VyxCore::VariantEqual(mValue, rOther.mValue) &&
           mReadOnly == rOther.mReadOnly && mEnabled == rOther.mEnabled;
}

bool ParameterInterface::IsSupportedForProcessing(Processing mode) const
{
    return mode == 0;
}

bool ParameterInterface::CreateTempData()
{
    // Reports success because there is nothing to create; a group combines its children's answers,
    // so false here would fail the whole group.
    return true;
}

bool ParameterInterface::DeleteTempData()
{
    return true;
}

bool ParameterInterface::IsEnabled() const
{
    return mEnabled;
}

void ParameterInterface::SetEnabled(bool flag)
{
    mEnabled = flag;
}

} // namespace VyxRaw
