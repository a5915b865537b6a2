#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "clientcommon/WriteLog.h"

namespace
{

struct RecordCase
{
    int level;
    int subLevel;
    const char* component;
    const char* message;
    const char* sourceFile;
    int line;
    const char* function;
    const char* expected;
};

} // namespace

TEST(WriteLog, RecordTextOfEveryLevelAndPart)
{
    const RecordCase cases[] = {
        {1, 0, "X", "M", "F", 12, "G", "Error (0): X - M [F (line 12), G]"},
        {5, 0, "X", "M", nullptr, 12, "G", "Info: X - M"},
        {0, 0, nullptr, nullptr, nullptr, -1, nullptr, "Fatal error (0): "},
        {2, 0, "C", "M", "F", -1, "G", "Warning: C - M [F, G]"},
        {3, 0, nullptr, nullptr, nullptr, -1, nullptr, "Important: "},
        {3, 2, "C", nullptr, nullptr, -1, nullptr, "Important (2): C - "},
        {4, 0, nullptr, "M", "F", -1, nullptr, "Notice: M [F]"},
        {6, 0, "", "M", "F", 0, "", "Verbose: M [F (line 0)]"},
        {7, 0, "Qt message", "a\nb", nullptr, -1, nullptr, "Debug: Qt message - a\nb"},
        {8, 0, nullptr, "M", nullptr, -1, nullptr, "Unknown: M"},
        {-1, 0, nullptr, "M", nullptr, -1, nullptr, "Unknown (0): M"},
        {1, 3, "C", "\xc3\xbc", "F", 5, nullptr, "Error (3): C - \xc3\xbc [F (line 5)]"},
    };
    for (const RecordCase& c : cases)
    {
        std::ostringstream stream;
        std::ostream& answered = VyxCore::WriteLog(stream, c.level, c.subLevel, c.component, c.message,
                                                   c.sourceFile, c.line, c.function);
        EXPECT_EQ(&stream, &answered);
        EXPECT_EQ(c.expected, stream.str()) << "level " << c.level << " sub level " << c.subLevel;
    }
}
