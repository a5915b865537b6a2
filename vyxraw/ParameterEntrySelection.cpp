/*
 * Converts between a selected value and its texts by searching an ordered entry list. FromString
 * looks up a key and stores that entry's value, while both text conversions go the other way
 * through FindByValue. The two lookups run in opposite directions, so the order of mEntries
 * decides the result when keys or values repeat.
 */
#include "vyxraw/ParameterEntrySelection.h"

#include "vyxcore/base/VariantEqual.h"

namespace VyxRaw
{

ParameterEntrySelection::ParameterEntrySelection(Pid pid, const QString& rName, const QVariant& rValue)
    : ParameterValueRange(pid, rName, rValue)
{
}

ParameterEntrySelection& ParameterEntrySelection::operator=(const ParameterEntrySelection& rOther)
{
    ParameterValueRange::operator=(rOther);
    mEntries = rOther.mEntries;
    return *this;
}

bool ParameterEntrySelection::operator==(const ParameterEntrySelection& rOther) const
{
    if (!ParameterValueRange::operator==(rOther) || mEntries.size() != rOther.mEntries.size())
    {
        return false;
    }
    for (qsizetype i = 0; i < mEntries.size(); ++i)
    {
        if (!VyxCore::VariantEqual(mEntries.at(i).value, rOther.mEntries.at(i).value))
        {
            return false;
        }
    }
    return true;
}

ParameterInterface* ParameterEntrySelection::Clone() const
{
    // operator= fills the copy, so a new member reaches clones only if operator= copies it. The
    // caller owns the result.
    auto* pCopy = new ParameterEntrySelection(-1, QString(), QVariant());
    *pCopy = *this;
    return pCopy;
}

void ParameterEntrySelection::FromString(const QString& rText)
{
    // Searching backwards lets the last duplicate win: with entries (1, "a") and (2, "a"), the
    // text "a" stores 2.
    for (auto it = mEntries.crbegin(); it != mEntries.crend(); ++it)
    {
        if (it->key == rText)
        {
            mValue = it->value;
            return;
        }
    }
}

QString ParameterEntrySelection::ValueToString(const QVariant& rValue) const
{
    const Entry* pEntry = FindByValue(rValue);
    return pEntry ? pEntry->key : QStringLiteral("unknown");
}

QString ParameterEntrySelection::ValueToDisplayString(const QVariant& rValue) const
{
    const Entry* pEntry = FindByValue(rValue);
    return pEntry ? pEntry->displayText : QStringLiteral("Unknown");
}

const Entry* ParameterEntrySelection::FindByValue(const QVariant& rValue) const
{
    for (const Entry& rEntry : mEntries)
    {
        if (VyxCore::VariantEqual(rEntry.value, rValue))
        {
            // The pointer leads into mEntries and holds only until that list changes.
            return &rEntry;
        }
    }
    return nullptr;
}

} // namespace VyxRaw
