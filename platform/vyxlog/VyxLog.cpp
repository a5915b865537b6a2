/*
 * Keeps the process's log handler in one atomic pointer, which SetLogHandler swaps and Log reads
 * for each record. OrloLog feeds the same path.
 */
#include "platform/vyxlog/VyxLog.h"

#include <atomic>

namespace
{
// Function-local so that static initialisers of any library may log safely.
std::atomic<VyxCore::LogHandlerFunction>& Registry()
{
    static std::atomic<VyxCore::LogHandlerFunction> handler{nullptr};
    return handler;
}
} // namespace

namespace VyxCore
{

void Log(int level, int subLevel, const char* component, const char* message, const char* sourceFile,
         int line, const char* function, TimeStamp* timeStamp)
{
    // Loaded once into a local, so a handler removed by another thread after the check cannot turn
    // the call into one through null.
    LogHandlerFunction handler = Registry().load(std::memory_order_acquire);
    if (handler)
    {
        handler(level, subLevel, component, message, sourceFile, line, function, timeStamp);
    }
}

SetLogHandler::SetLogHandler(LogHandlerFunction handler)
    : mPrevious(Registry().exchange(handler, std::memory_order_acq_rel))
{
}

SetLogHandler::~SetLogHandler()
{
    // Nested registrations must end in reverse order, or an older handler is put back too early.
    Registry().store(mPrevious, std::memory_order_release);
}

} // namespace VyxCore

OrloLogConnection::OrloLogConnection(const char*, int, bool, bool, const char*)
{
}

void OrloLog::Log(int type, int line, const char* sourceFile, const char* function, const char* message,
                  double*)
{
    VyxCore::Log(2, type, "OrloLog", message, sourceFile, line, function, nullptr);
}

OrloLog GlobalOrloLog;
