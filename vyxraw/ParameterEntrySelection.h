#pragma once

#include <QList>

#include "vyxraw/Entry.h"
#include "vyxraw/ParameterValueRange.h"

namespace VyxRaw
{

// A value chosen from a list of entries, each with a key and a display text.
class ParameterEntrySelection : public ParameterValueRange
{
public:
    ParameterEntrySelection(Pid pid, const QString& rName, const QVariant& rValue);
    ParameterEntrySelection(const ParameterEntrySelection& rOther) = default;

    using ParameterValueRange::operator=;
    using ParameterValueRange::operator==;
    virtual ParameterEntrySelection& operator=(const ParameterEntrySelection& rOther);
    // Entries compare by value only, not by their texts.
    virtual bool operator==(const ParameterEntrySelection& rOther) const;

    ParameterInterface* Clone() const override;
    // The value of the last entry keyed by the text; unchanged when none is.
    void FromString(const QString& rText) override;
    // The key of the first entry with the value; "unknown" when none has it.
    QString ValueToString(const QVariant& rValue) const override;
    // The display text of the first entry with the value; "Unknown" when none has it.
    QString ValueToDisplayString(const QVariant& rValue) const override;

    QList<Entry> mEntries;

private:
    const Entry* FindByValue(const QVariant& rValue) const;
};

} // namespace VyxRaw
