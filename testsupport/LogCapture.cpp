/*
 * Collects log records in a list shared by the process, since a plain function pointer as handler
 * cannot carry an object. Constructing a LogCapture first claims and empties the list through
 * Activate, then registers Capture. The mutex guards both the list and the active flag.
 */
#include "testsupport/LogCapture.h"

#include <sstream>
#include <stdexcept>

namespace VyxTest
{
namespace
{
std::mutex gMutex;
std::vector<LogRecord> gRecords;
bool gActive = false;

void Capture(int level, int subLevel, const char* component, const char* message, const char* sourceFile,
             int line, const char* function, VyxCore::TimeStamp* timeStamp)
{
    // The texts are copied because they are valid only during the call, and before the lock is
    // taken, so that threads wait just for the push.
    LogRecord record;
    record.level = level;
    record.subLevel = subLevel;
    record.hasComponent = component != nullptr;
    record.component = component ? component : "";
    record.hasMessage = message != nullptr;
    record.message = message ? message : "";
    record.hasSourceFile = sourceFile != nullptr;
    record.sourceFile = sourceFile ? sourceFile : "";
    record.line = line;
    record.hasFunction = function != nullptr;
    record.function = function ? function : "";
    record.timeStamp = timeStamp;
    std::lock_guard<std::mutex> lock(gMutex);
    gRecords.push_back(std::move(record));
}

VyxCore::LogHandlerFunction Activate()
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gActive)
    {
        // Thrown while mHandler's argument is evaluated, so the handler of the existing capture
        // stays registered.
        throw std::logic_error("only one LogCapture may exist at a time");
    }
    gActive = true;
    // Capture is still registered while the destructor body runs, so a late record may have been
    // left behind after its clear.
    gRecords.clear();
    return &Capture;
}
} // namespace

LogCapture::LogCapture() : mHandler(Activate())
{
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(gMutex);
    gActive = false;
    gRecords.clear();
}

std::vector<LogRecord> LogCapture::Records() const
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gRecords;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(gMutex);
    gRecords.clear();
}

std::vector<LogRecord> LogCapture::Find(int level, const std::string& componentPart,
                                        const std::string& messagePart) const
{
    std::vector<LogRecord> found;
    // Walks a copy made under the lock, so threads may go on logging meanwhile.
    for (const LogRecord& record : Records())
    {
        if (record.level == level && record.component.find(componentPart) != std::string::npos &&
            record.message.find(messagePart) != std::string::npos)
        {
            found.push_back(record);
        }
    }
    return found;
}

bool LogCapture::Contains(int level, const std::string& componentPart, const std::string& messagePart) const
{
    return !Find(level, componentPart, messagePart).empty();
}

std::string LogCapture::Dump() const
{
    std::ostringstream out;
    for (const LogRecord& record : Records())
    {
        out << "[" << record.level << "/" << record.subLevel << "] " << record.component << " | "
            << record.message << " (" << record.sourceFile << ":" << record.line << " " << record.function
            << ")\n";
    }
    return out.str();
}

} // namespace VyxTest
