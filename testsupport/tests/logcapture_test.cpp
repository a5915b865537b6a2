/*
 * Checks that captured log records tell null texts from empty ones and that capturing ends with
 * the object.
 */
#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"

TEST(LogCapture, KeepsNullTextsApartFromEmptyOnesAndRestoresOnExit)
{
    {
        VyxTest::LogCapture capture;
        VyxCore::Log(3, 7, nullptr, "", "file.cpp", -1, nullptr, nullptr);
        auto records = capture.Records();
        ASSERT_EQ(1u, records.size());
        EXPECT_FALSE(records[0].hasComponent);
        EXPECT_TRUE(records[0].hasMessage);
        EXPECT_EQ("", records[0].message);
        EXPECT_EQ(-1, records[0].line);
        EXPECT_FALSE(records[0].hasFunction);
    }
    // Without a handler a record is dropped quietly.
    VyxCore::Log(1, 0, "c", "m", nullptr, 0, nullptr, nullptr);
    // A new capture must start empty: neither the first capture's record nor the one logged
    // between them may show up.
    VyxTest::LogCapture again;
    EXPECT_TRUE(again.Records().empty());
}
