/*
 * Compares the text that WriteLog puts into a stream with literal expected strings. One table
 * varies which parts of a record are present, the other the message length around
 * MaximumLogMessageBytes. Each row gets a fresh string stream, so no output carries over between
 * rows.
 */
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
    // Sub level 0 is printed for levels 1, 0 and -1 ("Error (0)") but left out from level 2 up,
    // where 2 still shows as "Important (2)". Without a source file the whole bracket goes, even
    // if a line and function are given.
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

TEST(WriteLog, LongMessagesAreCutAtACharacterBoundaryWithTheCountOfBytesCut)
{
    const std::size_t limit = VyxCore::MaximumLogMessageBytes;
    const std::string full(limit, 'a');
    const std::string umlaut = "\xc3\xbc";
    struct Case
    {
        std::string message;
        std::string expected;
    };
    // With a limit of L bytes, the fourth row has L - 1 + 2 + 1 = L + 2 bytes; L - 1 are kept and
    // 3 cut. In the last row the two-byte character ends exactly at L and stays.
    const Case cases[] = {
        {full, full},
        {full + "b", full + " [... 1 bytes cut]"},
        {full + std::string(60000, 'b'), full + " [... 60000 bytes cut]"},
        // the limit falls inside a two-byte character, which goes whole
        {full.substr(1) + umlaut + "b", full.substr(1) + " [... 3 bytes cut]"},
        {full.substr(2) + umlaut + "b", full.substr(2) + umlaut + " [... 1 bytes cut]"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream stream;
        VyxCore::WriteLog(stream, 3, 0, "C", c.message.c_str(), "F", 7, "G");
        EXPECT_EQ("Important: C - " + c.expected + " [F (line 7), G]", stream.str())
            << "message of " << c.message.size() << " bytes";
    }
}
