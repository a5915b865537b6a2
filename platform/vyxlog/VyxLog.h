#pragma once

// Logging back end. Every record of the process goes through VyxCore::Log to the one handler
// registered with VyxCore::SetLogHandler; records logged while none is registered are dropped.

#define VYXLOG_EXPORT __attribute__((visibility("default")))

namespace VyxCore
{

// Callers always pass a null time stamp; the type only has to exist.
struct TimeStamp;

typedef void (*LogHandlerFunction)(int level, int subLevel, const char* component, const char* message,
                                   const char* sourceFile, int line, const char* function,
                                   TimeStamp* timeStamp);

// Hands one record to the registered handler, synchronously on the caller's thread.
// Texts may be null and are only valid during the call.
VYXLOG_EXPORT void Log(int level, int subLevel, const char* component, const char* message,
                       const char* sourceFile, int line, const char* function, TimeStamp* timeStamp);

// Registers a handler for the whole process. Destroying the object restores the handler that
// was registered before it (tests register a capturing handler for their own duration).
class VYXLOG_EXPORT SetLogHandler
{
public:
    explicit SetLogHandler(LogHandlerFunction handler);
    ~SetLogHandler();

    SetLogHandler(const SetLogHandler&) = delete;
    SetLogHandler& operator=(const SetLogHandler&) = delete;

private:
    LogHandlerFunction mPrevious;
};

} // namespace VyxCore

// Connection to the back end's log service; the stand-in keeps only what it is given.
class VYXLOG_EXPORT OrloLogConnection
{
public:
    OrloLogConnection(const char* name, int bufferSize, bool flag1, bool flag2, const char* text);

    OrloLogConnection(const OrloLogConnection&) = delete;
    OrloLogConnection& operator=(const OrloLogConnection&) = delete;
};

class VYXLOG_EXPORT OrloLog
{
public:
    // The stand-in has no back-end store of its own: it forwards the record to VyxCore::Log
    // as a warning (level 2, the log type as sub level) so that nothing reported this way is lost.
    void Log(int type, int line, const char* sourceFile, const char* function, const char* message,
             double* value);
};

extern VYXLOG_EXPORT OrloLog GlobalOrloLog;
