/*
 * Checks the text helpers at the points where their results change: unit borders, suffix matches
 * and texts that are no numbers. Byte counts and extensions run from value tables, one fixture
 * class per table; the other tests list their cases directly.
 */
#include <limits>

#include <QByteArray>
#include <QLocale>
#include <QVariant>

#include <gtest/gtest.h>

#include "vyxcore/runtime/TextUtilities.h"

using namespace VyxCore;

namespace
{
struct BytesCase
{
    quint64 bytes;
    const char* text;
};

class BytesToStringTable : public testing::TestWithParam<BytesCase>
{
};
} // namespace

TEST_P(BytesToStringTable, TakesTheNextUnitOnlyAbove1024)
{
    EXPECT_EQ(QString::fromLatin1(GetParam().text), BytesToString(GetParam().bytes));
}

// 1024 is not above the limit and stays in bytes, while 1025 / 1024 = 1.00098 prints as 1.00.
// 1048576 stops after one division at 1024.00 KiB; one byte more forces a second. The largest
// count rounds to 2^64 as a double, which is 16 after six divisions.
INSTANTIATE_TEST_SUITE_P(Counts, BytesToStringTable,
                         testing::Values(BytesCase{0, "0 bytes"}, BytesCase{1024, "1024 bytes"},
                                         BytesCase{1025, "1.00 KiB"}, BytesCase{1536, "1.50 KiB"},
                                         BytesCase{1048576, "1024.00 KiB"}, BytesCase{1048577, "1.00 MiB"},
                                         BytesCase{quint64(3) << 30, "3.00 GiB"},
                                         BytesCase{std::numeric_limits<quint64>::max(), "16.00 EiB"}));

TEST(BytesToString, IgnoresTheLocalesDecimalSeparator)
{
    // Holds the default locale as it was before the change.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = BytesToString(1536);
    // Restored before the check, so a failure cannot leave the German locale to later tests. The
    // text was made under it, where a localized number would show a comma.
    QLocale::setDefault(previous);
    EXPECT_EQ(QStringLiteral("1.50 KiB"), text);
}

TEST(ByteArrayToString, PadsEveryByteToThreeDigits)
{
    // Byte 0xff covers the values that a signed char would make negative.
    EXPECT_EQ(QStringLiteral("001-010-255"), ByteArrayToString(QByteArray("\x01\x0a\xff", 3)));
    EXPECT_EQ(QStringLiteral("000"), ByteArrayToString(QByteArray(1, '\0')));
    EXPECT_EQ(QString(), ByteArrayToString(QByteArray()));
}

namespace
{
struct ExtensionCase
{
    const char* name;
    const char* extension;
    Qt::CaseSensitivity sensitivity;
    bool replace;
    const char* result;
};

class ForceExtensionTable : public testing::TestWithParam<ExtensionCase>
{
};
} // namespace

TEST_P(ForceExtensionTable, AddsOrReplacesTheSuffix)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(QString::fromLatin1(c.result),
              ForceExtension(QString::fromLatin1(c.name), QString::fromLatin1(c.extension), c.sensitivity,
                             c.replace));
}

// The REPORT.XML rows differ in case sensitivity: one keeps the name, the other takes ".XML" for a
// foreign suffix and appends. The directory is lost only when replacing, and a name without a
// suffix gives the same result either way.
INSTANTIATE_TEST_SUITE_P(
    Names, ForceExtensionTable,
    testing::Values(ExtensionCase{"report.txt", ".xml", Qt::CaseSensitive, true, "report.xml"},
                    ExtensionCase{"report.txt", ".xml", Qt::CaseSensitive, false, "report.txt.xml"},
                    ExtensionCase{"REPORT.XML", ".xml", Qt::CaseInsensitive, true, "REPORT.XML"},
                    ExtensionCase{"REPORT.XML", ".xml", Qt::CaseSensitive, false, "REPORT.XML.xml"},
                    ExtensionCase{"dir/report.txt", ".xml", Qt::CaseSensitive, true, "report.xml"},
                    ExtensionCase{"dir/report.txt", ".xml", Qt::CaseSensitive, false, "dir/report.txt.xml"},
                    ExtensionCase{"report", ".xml", Qt::CaseSensitive, true, "report.xml"},
                    ExtensionCase{"report", ".xml", Qt::CaseSensitive, false, "report.xml"},
                    ExtensionCase{"archive.tar.gz", ".zip", Qt::CaseSensitive, true, "archive.tar.zip"}));

TEST(CompareAsNumber, ComparesNumbersAsNumbersAndElseAsTexts)
{
    // As texts "10" would sort before "9", so 1 proves the numeric comparison.
    EXPECT_EQ(1, CompareAsNumber(QStringLiteral("10"), QStringLiteral("9")));
    EXPECT_EQ(-1, CompareAsNumber(9, QStringLiteral("10")));
    EXPECT_EQ(0, CompareAsNumber(QStringLiteral("42"), 42));
    // Only the sign is checked, because a text comparison need not return exactly -1 or 1.
    EXPECT_LT(CompareAsNumber(QStringLiteral("abc"), QStringLiteral("abd")), 0);
    EXPECT_GT(CompareAsNumber(QStringLiteral("b"), QStringLiteral("a")), 0);
    // one side is no number: both are compared as texts
    EXPECT_LT(CompareAsNumber(QStringLiteral("10"), QStringLiteral("9x")), 0);
    // One invalid side is enough for 0, whichever side it is.
    EXPECT_EQ(0, CompareAsNumber(QVariant(), QStringLiteral("abc")));
    EXPECT_EQ(0, CompareAsNumber(5, QVariant()));
}
