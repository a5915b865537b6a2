#pragma once

#include <string>

namespace vyxmaintenance
{

// One log source of a server and the time span wanted from it.
class LogEntry
{
public:
    // Throws std::invalid_argument for an empty log type; the start time is kept as given.
    LogEntry(const std::string& logType, const std::string& startTime, int durationSeconds);

    const std::string& GetLogType() const { return mLogType; }
    const std::string& GetStartTime() const { return mStartTime; }
    int GetDurationSeconds() const { return mDurationSeconds; }

private:
    std::string mLogType;
    std::string mStartTime;
    int mDurationSeconds;
};

} // namespace vyxmaintenance
