/*
 * Checks that records logged through the probe function, directly, through OrloLog and from
 * several threads arrive at a LogCapture. Each test creates its own capture first, because a
 * record logged without a handler is dropped.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"

void LogFromProbeLibrary(int level, int subLevel, const char* component, const char* message, const char* file,
                         int line, const char* function);

TEST(VyxLog, RecordsFromEveryModuleReachTheOneHandlerUnchanged)
{
    VyxTest::LogCapture capture;
    LogFromProbeLibrary(1, 98, "WSDDBaseThread : BindMulticast", "bind failed", "lib.cpp", 42, "Bind");
    VyxCore::Log(5, 0, "Maintenance", "gather started", "app.cpp", -1, "Start", nullptr);
    VyxCore::Log(7, 3, nullptr, nullptr, nullptr, 0, nullptr, nullptr);

    const auto records = capture.Records();
    // An ASSERT, since the indexing below would run past the end if a record were missing.
    ASSERT_EQ(3u, records.size()) << capture.Dump();
    EXPECT_EQ(1, records[0].level);
    EXPECT_EQ(98, records[0].subLevel);
    EXPECT_EQ("WSDDBaseThread : BindMulticast", records[0].component);
    EXPECT_EQ("bind failed", records[0].message);
    EXPECT_EQ("lib.cpp", records[0].sourceFile);
    EXPECT_EQ(42, records[0].line);
    EXPECT_EQ("Bind", records[0].function);
    EXPECT_EQ(nullptr, records[0].timeStamp);

    EXPECT_EQ(5, records[1].level);
    EXPECT_EQ(-1, records[1].line);
    EXPECT_EQ("gather started", records[1].message);

    // The capture stores a null text as an empty string, so just these flags show that null
    // arrived as null.
    EXPECT_FALSE(records[2].hasComponent);
    EXPECT_FALSE(records[2].hasMessage);
    EXPECT_FALSE(records[2].hasSourceFile);
    EXPECT_FALSE(records[2].hasFunction);
}

TEST(VyxLog, OrloLogReachesTheHandlerToo)
{
    VyxTest::LogCapture capture;
    OrloLogConnection connection("maint", 4194304, false, false, "not used");
    GlobalOrloLog.Log(64, 12, "drops.cpp", "Write", "escape failed", nullptr);
    EXPECT_TRUE(capture.Contains(2, "OrloLog", "escape failed")) << capture.Dump();
}

TEST(VyxLog, AnyThreadMayLogAtTheSameTime)
{
    VyxTest::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        // Takes t by value, because the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                VyxCore::Log(5, t, "thread", "record", __FILE__, __LINE__, __func__, nullptr);
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 8 threads with 500 records each give 4000; a lost record would lower the count.
    EXPECT_EQ(4000u, capture.Records().size());
}
