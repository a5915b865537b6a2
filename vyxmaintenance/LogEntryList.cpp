/*
 * Compares lists of log sources by how often each log type occurs, using a linear count per entry.
 */
#include "vyxmaintenance/LogEntryList.h"

namespace vyxmaintenance
{

int LogEntryList::CountTypeEntries(const std::string& logType) const
{
    int count = 0;
    for (const LogEntry& entry : *this)
    {
        if (entry.GetLogType() == logType)
        {
            ++count;
        }
    }
    return count;
}

bool LogEntryList::CoversSameLogTypes(const LogEntryList& other) const
{
    if (size() != other.size())
    {
        return false;
    }
    // Sizes are equal, so once the counts of the other list's types match, this list has no room
    // for a further type.
    for (const LogEntry& entry : other)
    {
        if (CountTypeEntries(entry.GetLogType()) != other.CountTypeEntries(entry.GetLogType()))
        {
            return false;
        }
    }
    return true;
}

} // namespace vyxmaintenance
