/*
 * Adds a list of allowed values to the value range and includes it in assignment, comparison and
 * cloning. FromString is the inherited one, so a number that is not in the list is accepted.
 */
#include "vyxraw/ParameterValueSelection.h"

#include "vyxcore/base/VariantEqual.h"

namespace VyxRaw
{

ParameterValueSelection::ParameterValueSelection(Pid pid, const QString& rName, const QVariant& rValue)
    : ParameterValueRange(pid, rName, rValue)
{
}

ParameterValueSelection& ParameterValueSelection::operator=(const ParameterValueSelection& rOther)
{
    ParameterValueRange::operator=(rOther);
    mAllowedValues = rOther.mAllowedValues;
    return *this;
}

bool ParameterValueSelection::operator==(const ParameterValueSelection& rOther) const
{
    // Equal sizes are required before the loop, which uses one index for both lists; values are
    // then compared position by position, so order counts.
    if (!ParameterValueRange::operator==(rOther) || mAllowedValues.size() != rOther.mAllowedValues.size())
    {
        return false;
    }
    for (qsizetype i = 0; i < mAllowedValues.size(); ++i)
    {
        if (!VyxCore::VariantEqual(mAllowedValues.at(i), rOther.mAllowedValues.at(i)))
        {
            return false;
        }
    }
    return true;
}

ParameterInterface* ParameterValueSelection::Clone() const
{
    auto* pCopy = new ParameterValueSelection(-1, QString(), QVariant());
    *pCopy = *this;
    return pCopy;
}

} // namespace VyxRaw
