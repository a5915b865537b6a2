#pragma once

#include <cstddef>
#include <ostream>

namespace VyxCore
{

// "Fatal error", "Error", "Warning", "Important", "Notice", "Info", "Verbose", "Debug" for 0 to 7;
// "Unknown" for anything else (a negative level arrives here as a large unsigned value).
const char* LogLevelName(unsigned level);

// A message longer than this many bytes is cut (at a UTF-8 character boundary) and followed by
// " [... N bytes cut]": messages carry outside input, such as a peer's announcement, and one peer
// must not be able to fill the log folder and push older files out of it.
constexpr std::size_t MaximumLogMessageBytes = 4096;

// Appends the text of one back-end record:
//   Level[ (sub)]: [component - ][message][ [file[ (line n)][, function]]]
// The sub level is shown when it is above 0 or the level is below 2. Null or empty texts
// count as not given.
std::ostream& WriteLog(std::ostream& stream, int level, int subLevel, const char* component,
                       const char* message, const char* sourceFile, int line, const char* function);

} // namespace VyxCore
