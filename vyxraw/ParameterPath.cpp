/*
 * Assigns, compares and clones a path parameter by handing the text part to ParameterString and
 * adding the filters and the dialog title.
 */
#include "vyxraw/ParameterPath.h"

namespace VyxRaw
{

ParameterPath::ParameterPath(Pid pid, const QString& rName, const QVariant& rValue)
    : ParameterString(pid, rName, rValue)
{
}

ParameterPath& ParameterPath::operator=(const ParameterPath& rOther)
{
    ParameterString::operator=(rOther);
    mFilters = rOther.mFilters;
    mDialogTitle = rOther.mDialogTitle;
    return *this;
}

bool ParameterPath::operator==(const ParameterPath& rOther) const
{
    return ParameterString::operator==(rOther) && mFilters == rOther.mFilters &&
           mDialogTitle == rOther.mDialogTitle;
}

ParameterInterface* ParameterPath::Clone() const
{
    // The placeholder arguments are overwritten by the assignment below; both sides have the
    // static type ParameterPath, which picks the overload that carries the filters and title.
    auto* pCopy = new ParameterPath(-1, QString(), QVariant());
    *pCopy = *this;
    return pCopy;
}

} // namespace VyxRaw
