#pragma once

#include <string>

#include <QList>

#include "vyxmaintenance/LogEntry.h"

namespace vyxmaintenance
{

// Log sources in insertion order; duplicates are allowed.
class LogEntryList : public QList<LogEntry>
{
public:
    // Entries whose log type equals the given one exactly.
    int CountTypeEntries(const std::string& logType) const;
    // Same log types with the same multiplicities, whatever the order, times and durations.
    bool CoversSameLogTypes(const LogEntryList& other) const;
};

} // namespace vyxmaintenance
