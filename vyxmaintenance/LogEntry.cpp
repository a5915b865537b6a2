/*
 * Builds a log entry, storing start time and duration unchecked; an empty log type throws, so no
 * entry comes into being.
 */
#include "vyxmaintenance/LogEntry.h"

#include <stdexcept>

namespace vyxmaintenance
{

LogEntry::LogEntry(const std::string& logType, const std::string& startTime, int durationSeconds)
    : mLogType(logType), mStartTime(startTime), mDurationSeconds(durationSeconds)
{
    if (mLogType.empty())
    {
        throw std::invalid_argument("empty logtype is not allowed for log entries.");
    }
}

} // namespace vyxmaintenance
