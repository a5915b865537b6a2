#pragma once

#include <ostream>

namespace VyxCore
{

// "Fatal error", "Error", "Warning", "Important", "Notice", "Info", "Verbose", "Debug" for 0 to 7;
// "Unknown" for anything else (a negative level arrives here as a large unsigned value).
const char* LogLevelName(unsigned level);

// Appends the text of one back-end record:
//   Level[ (sub)]: [component - ][message][ [file[ (line n)][, function]]]
// The sub level is shown when it is above 0 or the level is below 2. Null or empty texts
// count as not given.
std::ostream& WriteLog(std::ostream& stream, int level, int subLevel, const char* component,
                       const char* message, const char* sourceFile, int line, const char* function);

} // namespace VyxCore
