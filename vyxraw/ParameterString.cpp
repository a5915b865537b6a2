/*
 * Keeps a parameter whose value is plain text: reading stores the text unchanged, and both text
 * forms come from the variant's own string conversion. Assignment, comparison and cloning add no
 * members to those of the base.
 */
#include "vyxraw/ParameterString.h"

namespace VyxRaw
{

ParameterString::ParameterString(Pid pid, const QString& rName, const QVariant& rValue)
    : ParameterInterface(pid, rName, rValue)
{
}

ParameterString& ParameterString::operator=(const ParameterString& rOther)
{
    ParameterInterface::operator=(rOther);
    return *this;
}

bool ParameterString::operator==(const ParameterString& rOther) const
{
    return ParameterInterface::operator==(rOther);
}

ParameterInterface* ParameterString::Clone() const
{
    auto* pCopy = new ParameterString(-1, QString(), QVariant());
    *pCopy = *this;
    return pCopy;
}

void ParameterString::FromString(const QString& rText)
{
    mValue = QVariant(rText);
}

QString ParameterString::ValueToString(const QVariant& rValue) const
{
    // A variant with no conversion to text gives an empty string.
    return rValue.toString();
}

QString ParameterString::ValueToDisplayString(const QVariant& rValue) const
{
    return ValueToString(rValue);
}

} // namespace VyxRaw
