#include "clientcommon/WriteLog.h"

namespace VyxCore
{

namespace
{

bool given(const char* text)
{
    return text != nullptr && *text != '\0';
}

} // namespace

const char* LogLevelName(unsigned level)
{
    static const char* const names[] = {"Fatal error", "Error", "Warning", "Important",
                                        "Notice",      "Info",  "Verbose", "Debug"};
    return level < sizeof(names) / sizeof(names[0]) ? names[level] : "Unknown";
}

std::ostream& WriteLog(std::ostream& stream, int level, int subLevel, const char* component,
                       const char* message, const char* sourceFile, int line, const char* function)
{
    stream << LogLevelName(static_cast<unsigned>(level));
    if (subLevel > 0 || level < 2)
    {
        stream << " (" << subLevel << ")";
    }
    stream << ": ";
    if (given(component))
    {
        stream << component << " - ";
    }
    if (given(message))
    {
        stream << message;
    }
    if (given(sourceFile))
    {
        stream << " [" << sourceFile;
        if (line != -1)
        {
            stream << " (line " << line << ")";
        }
        if (given(function))
        {
            stream << ", " << function;
        }
        stream << "]";
    }
    return stream;
}

} // namespace VyxCore
