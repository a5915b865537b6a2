#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/vyxlog/VyxLog.h"

namespace VyxTest
{

// One record as the back end handed it over; null texts are kept apart from empty ones.
struct LogRecord
{
    int level = 0;
    int subLevel = 0;
    bool hasComponent = false;
    std::string component;
    bool hasMessage = false;
    std::string message;
    bool hasSourceFile = false;
    std::string sourceFile;
    int line = 0;
    bool hasFunction = false;
    std::string function;
    const void* timeStamp = nullptr;
};

// Registers a handler that keeps every record for the lifetime of the object. Only one
// capture may exist at a time; records from any thread are kept.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    void Clear();

    // Records whose component and message contain the given texts (empty matches all).
    std::vector<LogRecord> Find(int level, const std::string& componentPart,
                                const std::string& messagePart) const;
    bool Contains(int level, const std::string& componentPart, const std::string& messagePart) const;

    // Readable dump for assertion messages.
    std::string Dump() const;

private:
    VyxCore::SetLogHandler mHandler;
};

} // namespace VyxTest
