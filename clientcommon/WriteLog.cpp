/*
 * Turns the parts of a back-end record into one line of text. WriteLog appends the parts that are
 * given and leaves the message to WriteMessage, which limits its length.
 */
#include "clientcommon/WriteLog.h"

#include <cstring>

namespace VyxCore
{

namespace
{

bool given(const char* text)
{
    return text != nullptr && *text != '\0';
}

// The message must not be null, since its length is measured first; WriteLog checks that before
// calling.
void WriteMessage(std::ostream& stream, const char* message)
{
    const std::size_t length = std::strlen(message);
    if (length <= MaximumLogMessageBytes)
    {
        stream << message;
        return;
    }
    std::size_t kept = MaximumLogMessageBytes;
    // never split a character: back off over the continuation bytes (10xxxxxx) of at most one
    while (kept > MaximumLogMessageBytes - 3 && (static_cast<unsigned char>(message[kept]) & 0xC0) == 0x80)
    {
        --kept;
    }
    stream.write(message, static_cast<std::streamsize>(kept));
    stream << " [... " << length - kept << " bytes cut]";
}

} // namespace

const char* LogLevelName(unsigned level)
{
    static const char* const names[] = {"Fatal error", "Error", "Warning", "Important",
                                        "Notice",      "Info",  "Verbose", "Debug"};
    // The bound follows the table, so a name added there is found without a change here.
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
        WriteMessage(stream, message);
    }
    if (given(sourceFile))
    {
        stream << " [" << sourceFile;
        // A line of -1 means that none is known.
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
