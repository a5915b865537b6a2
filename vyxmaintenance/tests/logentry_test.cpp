// Log sources and the comparison of source lists.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vyxmaintenance/LogEntryList.h"

using namespace vyxmaintenance;

namespace
{
// Durations count up from 60, so two entries of one type still differ in another field.
LogEntryList List(const std::vector<std::string>& types, const std::string& startTime = "2024-01-01T00:00:00")
{
    LogEntryList list;
    int duration = 60;
    for (const std::string& type : types)
    {
        list.append(LogEntry(type, startTime, duration++));
    }
    return list;
}
} // namespace

TEST(LogEntry, EmptyLogTypeIsRefused)
{
    try
    {
        LogEntry entry("", "2024-01-01T00:00:00", 10);
        // Reached only if the constructor accepted the empty type.
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ("empty logtype is not allowed for log entries.", error.what());
    }
    // The type is the only argument that is checked: an empty start time and a negative duration
    // are stored as given.
    const LogEntry entry("systemlogs", "", -5);
    EXPECT_EQ("systemlogs", entry.GetLogType());
    EXPECT_EQ("", entry.GetStartTime());
    EXPECT_EQ(-5, entry.GetDurationSeconds());
}

TEST(LogEntryList, KeepsOrderAndCountsTypes)
{
    const LogEntryList list = List({"b", "a", "b"});
    ASSERT_EQ(3, list.size());
    EXPECT_EQ("b", list[0].GetLogType());
    EXPECT_EQ("a", list[1].GetLogType());
    EXPECT_EQ(2, list.CountTypeEntries("b"));
    // Types are compared with their case, so "B" does not count the two "b" entries.
    EXPECT_EQ(0, list.CountTypeEntries("B"));
    EXPECT_EQ(0, List({}).CountTypeEntries("a"));
}

TEST(LogEntryList, CoversSameLogTypes)
{
    struct Case
    {
        std::vector<std::string> left;
        std::vector<std::string> right;
        bool same;
    };
    // Each type has to occur equally often on both sides, whatever the order. The systemlogs pair
    // stands in both directions because a check from one side alone could miss the difference.
    const std::vector<Case> cases = {
        {{}, {}, true},
        {{"systemlogs", "systemlogs"}, {"systemlogs", "systemconfigurations"}, false},
        {{"systemlogs", "systemconfigurations"}, {"systemlogs", "systemlogs"}, false},
        {{"a", "b"}, {"b", "a"}, true},
        {{"a", "a", "b"}, {"a", "b", "a"}, true},
        {{"a"}, {"a", "a"}, false},
        {{"a"}, {"A"}, false},
    };
    for (const Case& c : cases)
    {
        // The right list gets another start time, and in {"a", "b"} against {"b", "a"} the
        // durations of a are 60 and 61; neither may matter.
        EXPECT_EQ(c.same, List(c.left).CoversSameLogTypes(List(c.right, "2030-05-05T10:00:00Z")))
            << ::testing::PrintToString(c.left) << " vs " << ::testing::PrintToString(c.right);
    }
}
