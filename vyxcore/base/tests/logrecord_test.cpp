/*
 * Checks that VYX_LOG accepts literals, std::string and QString alike and hands the caller's
 * position on with the record. The capture collects what the macro emits, and the test then reads
 * the records in call order.
 */
#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/base/LogRecord.h"

TEST(LogRecordMacro, PassesEveryTextFormWithTheCallersPosition)
{
    VyxTest::LogCapture capture;
    VYX_LOG(3, 7, "Comp", "plain");
    VYX_LOG(2, 0, std::string("Comp"), std::string("std ") + "string");
    VYX_LOG(1, 0, QStringLiteral("Comp"), QStringLiteral("gr\u00fcn"));
    VYX_LOG(5, 0, "Comp", QString("mixed"));

    const auto records = capture.Records();
    // Stops the test here on a wrong count, since the lines below index the records.
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ(7, records[0].subLevel);
    EXPECT_EQ("plain", records[0].message);
    EXPECT_EQ("std string", records[1].message);
    // The u-umlaut U+00FC arrives as its two UTF-8 bytes C3 BC.
    EXPECT_EQ("gr\xC3\xBCn", records[2].message);
    EXPECT_EQ("mixed", records[3].message);
    // Source files are named relative to the tree, functions by their own name.
    EXPECT_EQ("vyxcore/base/tests/logrecord_test.cpp", records[0].sourceFile);
    EXPECT_GT(records[0].line, 0);
    // GoogleTest compiles the test into a method of this name.
    EXPECT_EQ("TestBody", records[0].function);
    EXPECT_EQ(nullptr, records[0].timeStamp);
}
