/*
 * Forwards its arguments to VyxCore::Log with a null time stamp, exported so that code in another
 * module can call it.
 */
#include "platform/vyxlog/VyxLog.h"

__attribute__((visibility("default"))) void LogFromProbeLibrary(int level, int subLevel, const char* component,
                                                                const char* message, const char* file,
                                                                int line, const char* function)
{
    VyxCore::Log(level, subLevel, component, message, file, line, function, nullptr);
}
