/*
 * Checks time code conversion against tables of expected results: frames to text, text to frames,
 * packed BCD words, rates, display forms and audio positions. Most tests call static functions
 * that take rate, drop flag, offset and compatibility flag each time; the later ones use an object
 * that holds these settings and applies them itself. The tables also pin down how each function
 * fails, which differs: a null string, -1, false, or an old value left in place. The object tests
 * run as a sequence, where each expectation relies on the setters called before it.
 */
#include <limits>

#include <gtest/gtest.h>

#include "vyxcore/timecode/Timecode.h"
#include "vyxcore/timecode/Timecode_p.h"

using VyxCore::Timecode;

namespace
{

// Four fields in the order of the text. It serves as the start offset of a conversion and also as
// the place for fields read from a text.
struct Offset
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

// The member initialisers make this zero and also allow a const object to be declared without a
// value.
const Offset NoOffset;
const Offset OneHour{1, 0, 0, 0};

} // namespace

// In drop frame, ten minutes hold 10 * 60 * 30 - 9 * 2 = 17982 frames and an hour six times that,
// 107892. Frame 1800 would be label 00:01:00.00, which is skipped, so it becomes .02. A frame
// number equal to the day's length wraps to zero.
TEST(Timecode, FrameToTimeCountsEveryRateAndForm)
{
    // With compatibility, frame 49 at 50 fps is 49 / 2 = 24 with one left over, shown as 24*. At
    // 72 fps three frames share a label, so frames 1 and 2 give the same text and cannot be told
    // apart from it. Cutting removes leading zero fields but keeps seconds and frames.
    struct Case
    {
        qint64 frame;
        int rate;
        bool drop;
        bool cutted;
        Offset offset;
        bool compatibility;
        const char* expected;
    } cases[] = {
        // 29.97 drop frame: labels 00 and 01 skipped in nine minutes of ten
        {1799, 29970, true, false, NoOffset, true, "00:00:59.29"},
        {1800, 29970, true, false, NoOffset, true, "00:01:00.02"},
        {17982, 29970, true, false, NoOffset, true, "00:10:00.00"},
        {107892, 29970, true, false, NoOffset, true, "01:00:00.00"},
        {24 * 107892 - 1, 29970, true, false, NoOffset, true, "23:59:59.29"},
        {24 * 107892, 29970, true, false, NoOffset, true, "00:00:00.00"},
        // 59.94 drop frame: two fields per label, the second marked only in compatibility mode
        {1, 59940, true, false, NoOffset, true, "00:00:00.00*"},
        {3600, 59940, true, false, NoOffset, true, "00:01:00.02"},
        {1, 59940, true, false, NoOffset, false, "00:00:00.00"},
        // compatibility mode halves the frames field above 30 fps
        {49, 50000, false, false, NoOffset, true, "00:00:00:24*"},
        {50, 50000, false, false, NoOffset, true, "00:00:01:00"},
        {49, 50000, false, false, NoOffset, false, "00:00:00:49"},
        {1, 72000, false, false, NoOffset, true, "00:00:00:00*"},
        {2, 72000, false, false, NoOffset, true, "00:00:00:00*"},
        {8, 240000, false, false, NoOffset, true, "00:00:00:02"},
        // separators: ',' and three digits at 1000 fps, '.' whenever drop is set
        {12345, 1000000, false, false, NoOffset, true, "00:00:12,345"},
        {12345, 1000000, true, false, NoOffset, true, "00:00:12,345"},
        {26, 25000, true, false, NoOffset, true, "00:00:01.01"},
        // cut flag
        {90000, 25000, false, true, NoOffset, true, "01:00:00:00"},
        {1500, 25000, false, true, NoOffset, true, "01:00:00"},
        {0, 25000, false, true, NoOffset, true, "00:00"},
        // a negative frame counts back from the end of the day; the offset is added in the day
        {-1, 25000, false, false, NoOffset, true, "23:59:59:24"},
        {10, 25000, false, false, OneHour, true, "01:00:00:10"},
        {2115000, 25000, false, false, OneHour, true, "00:30:00:00"},
        {2159999, 25000, false, false, Offset{0, 0, 0, 1}, true, "00:00:00:00"},
        // 23.976 counts time code at 24
        {24, 23976, false, false, NoOffset, true, "00:00:01:00"},
    };
    for (const Case& c : cases)
    {
        // The offset is added after the frame is placed in the day: 2115000 at 25 fps is 23:30,
        // and one hour more gives 00:30, not 24:30.
        EXPECT_EQ(QString::fromLatin1(c.expected),
                  Timecode::FrameToTime(c.frame, c.rate, c.drop, c.cutted, c.offset.hours, c.offset.minutes,
                                        c.offset.seconds, c.offset.frames, c.compatibility))
            << c.frame << " at " << c.rate << (c.drop ? " drop" : "");
    }
}

// Null marks a conversion that cannot be made; a frame outside the day is not such a case, since
// it is wrapped.
TEST(Timecode, FrameToTimeGivesNullForImpossibleRatesAndOffsets)
{
    // Rates are in thousandths of a frame per second and end at 1000000, so the last value is the
    // first one too high.
    for (int rate : {0, -25000, 1000001})
    {
        EXPECT_TRUE(Timecode::FrameToTime(0, rate, false, false, 0, 0, 0, 0, true).isNull()) << rate;
    }
    // an offset field out of range makes no text
    EXPECT_TRUE(Timecode::FrameToTime(0, 25000, false, false, 24, 0, 0, 0, true).isNull());
    // The lowest 64-bit number has no positive counterpart, so it must be wrapped without negating
    // it. Its remainder in a day of 2160000 frames is -55808, which becomes frame 2104192, or
    // 23:22:47:17.
    EXPECT_TRUE(
        Timecode::FrameToTime(std::numeric_limits<qint64>::min(), 25000, false, false, 0, 0, 0, 0, true)
            .startsWith(QLatin1String("23:22:")));
}

// A text with separators is a time code and has the offset subtracted; digits alone are a frame
// number, unless right-aligned reading is asked for, which splits them into fields. Every failure
// gives -1, which no readable text yields.
TEST(Timecode, TimeToFrameReadsTextsAndPlainNumbers)
{
    // At 50 fps with compatibility, 00:00:01:00* is 50 + 1 = 51 and the plain number 10 is 20.
    // With an offset of one hour, 00:30 is 45000 - 90000 = -45000, and a day of 2160000 added
    // gives 2115000.
    struct Case
    {
        const char* text;
        int rate;
        bool drop;
        Offset offset;
        bool compatibility;
        bool rightAligned;
        qint64 expected;
    } cases[] = {
        // skipped drop-frame labels read as label 02 of their minute
        {"00:01:00.00", 29970, true, NoOffset, true, false, 1800},
        {"00:01:00.01", 29970, true, NoOffset, true, false, 1800},
        {"00:01:00;02", 29970, true, NoOffset, true, false, 1800},
        {"00:10:00.00", 29970, true, NoOffset, true, false, 17982},
        {"23:59:59.29", 29970, true, NoOffset, true, false, 24 * 107892 - 1},
        // the field mark counts at 59.94 drop frame with and without compatibility
        {"00:00:00.00*", 59940, true, NoOffset, true, false, 1},
        {"00:00:00.00*", 59940, true, NoOffset, false, false, 1},
        // compatibility: frames field and plain numbers scaled, the mark ignored up to 30 fps
        {"00:00:01:00*", 50000, false, NoOffset, true, false, 51},
        {"10", 50000, false, NoOffset, true, false, 20},
        {"10", 25000, false, NoOffset, true, false, 10},
        {"00:00:00:00*", 25000, false, NoOffset, true, false, 0},
        {"00:00:00:00*", 25000, false, NoOffset, false, false, 1},
        {"00:00:00:49", 50000, false, NoOffset, false, false, 49},
        {"00:00:00:00*", 72000, false, NoOffset, true, false, 1},
        // above 120 fps the text multiplier outgrows the divisor of the other direction
        {"00:00:00:02", 240000, false, NoOffset, true, false, 16},
        // start offset: subtracted from time codes, modulo the day when earlier, never from numbers
        {"01:00:00:10", 25000, false, OneHour, true, false, 10},
        {"00:30:00:00", 25000, false, OneHour, true, false, 2115000},
        {"10", 25000, false, OneHour, true, false, 10},
        // missing fields read as 0, fields above their maximum are clamped
        {"12:34", 25000, false, NoOffset, true, false, 12 * 25 + 34},
        {"00:00:75:00", 25000, false, NoOffset, true, false, 59 * 25},
        {"00:00:00:0123", 1000000, false, NoOffset, true, false, 123},
        {"00:00:12,345", 1000000, false, NoOffset, true, false, 12345},
        // right-aligned typing fills the fields from the right
        {"1234", 25000, false, NoOffset, true, true, 12 * 25 + 34},
        {"123456", 25000, false, NoOffset, true, true, (12 * 60 + 34) * 25 + 56},
        {"12:3456", 25000, false, NoOffset, true, true, (12 * 60 + 34) * 25 + 56},
        {"12345", 1000000, false, NoOffset, true, true, 12345},
        {"00:00:00:12*", 50000, false, NoOffset, true, true, 25},
        // unreadable texts, rates and days
        {"01:02:03:04:05", 25000, false, NoOffset, true, false, -1},
        {"abc", 25000, false, NoOffset, true, false, -1},
        {"ab:cd", 25000, false, NoOffset, true, false, -1},
        {"", 25000, false, NoOffset, true, false, -1},
        {"", 25000, false, NoOffset, true, true, -1},
        {"-5", 25000, false, NoOffset, true, false, -1},
        {"2160001", 25000, false, NoOffset, true, false, -1},
        {"9223372036854775807", 50000, false, NoOffset, true, false, -1},
        {"23:59:59:999", 25000, false, NoOffset, true, false, -1},
        {"00:00:01:00", 0, false, NoOffset, true, false, -1},
        {"00:00:01:00", 1000001, false, NoOffset, true, false, -1},
    };
    for (const Case& c : cases)
    {
        // Frames above the rate are carried, not clamped: 12:34 at 25 fps is 12 * 25 + 34 = 334.
        // The result must still lie in the day, so 23:59:59:999 fails although each of its fields
        // is acceptable.
        EXPECT_EQ(c.expected, Timecode::TimeToFrame(QString::fromLatin1(c.text), c.rate, c.drop,
                                                    c.offset.hours, c.offset.minutes, c.offset.seconds,
                                                    c.offset.frames, c.compatibility, c.rightAligned))
            << '"' << c.text << "\" at " << c.rate << (c.rightAligned ? " right-aligned" : "");
    }
}

// Ten thousand digits fit no integer type, so the value has to be limited while the digits are
// read, not after a conversion.
TEST(Timecode, HugeTextsAreReadInOnePass)
{
    const QString digits(10000, QLatin1Char('7'));
    // As a plain number the text lies far beyond the day and is refused, whereas the same digits
    // inside a field are clamped further down.
    EXPECT_EQ(-1, Timecode::TimeToFrame(digits, 25000, false, 0, 0, 0, 0, true, false));
    EXPECT_EQ(-1, Timecode::TimeToFrame(digits, 25000, false, 0, 0, 0, 0, true, true)); // many fields
    // a long field is clamped to its maximum
    EXPECT_EQ(59 * 25,
              Timecode::TimeToFrame(digits + QStringLiteral(":00"), 25000, false, 0, 0, 0, 0, true, false));
    // At 1000 fps the frames field has three digits, which makes 999 its maximum.
    EXPECT_EQ(999,
              Timecode::TimeToFrame(QStringLiteral("00:") + digits, 1000000, false, 0, 0, 0, 0, true, false));
}

// The two directions treat bad input differently: writing refuses a field out of range, reading
// clamps it.
TEST(Timecode, FieldsAreFormattedAndReadWithTheDigitRules)
{
    QString text = QStringLiteral("unchanged");
    // Each entry has one field just outside its range, so together they fix the limits: hours 0 to
    // 23, minutes and seconds 0 to 59, frames 0 to 999.
    for (const Offset& bad : {Offset{24, 0, 0, 0}, Offset{0, 60, 0, 0}, Offset{0, 0, 60, 0},
                              Offset{0, 0, 0, 1000}, Offset{-1, 0, 0, 0}, Offset{0, 0, 0, -1}})
    {
        EXPECT_FALSE(
            Timecode::ValuesToTime(bad.hours, bad.minutes, bad.seconds, bad.frames, ':', text, false));
    }
    // Checked after all six refusals: none of them touched the text.
    EXPECT_EQ(QStringLiteral("unchanged"), text);
    // The ',' separator asks for three digits, so 4 is written as 004. With ':' below, 999 takes
    // three digits because it needs them, and the last argument drops the zero hours.
    ASSERT_TRUE(Timecode::ValuesToTime(1, 2, 3, 4, ',', text, false));
    EXPECT_EQ(QStringLiteral("01:02:03,004"), text);
    ASSERT_TRUE(Timecode::ValuesToTime(0, 2, 3, 999, ':', text, true));
    EXPECT_EQ(QStringLiteral("02:03:999"), text);

    struct Case
    {
        const char* text;
        bool ok;
        Offset fields;
    } cases[] = {
        {"01:02:03:04", true, {1, 2, 3, 4}},
        {"1 2 3 4*", true, {1, 2, 3, 4}},
        {"00:00:00:1234", true, {0, 0, 0, 999}}, // a non-zero digit beyond the hundreds: the maximum
        {"00:00:00:0234", true, {0, 0, 0, 234}},
        {"99:99:99:99", true, {23, 59, 59, 99}},
        {"34", true, {0, 0, 0, 34}},
        {"1:2:3:4:5", false, {0, 0, 0, 0}},
        {"::", false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Sevens are stale values that must vanish: a failed read sets all four fields to 0, so a
        // caller cannot rely on keeping its old ones.
        Offset read{7, 7, 7, 7};
        EXPECT_EQ(c.ok, Timecode::TimeToValues(QString::fromLatin1(c.text), read.hours, read.minutes,
                                               read.seconds, read.frames))
            << c.text;
        // Fields are filled from the right, so 34 alone is the frames field, and separators may be
        // blanks. Leading zeros do not count towards the limit: 0234 is 234, while 1234 becomes
        // 999.
        EXPECT_EQ(c.fields.hours, read.hours) << c.text;
        EXPECT_EQ(c.fields.minutes, read.minutes) << c.text;
        EXPECT_EQ(c.fields.seconds, read.seconds) << c.text;
        EXPECT_EQ(c.fields.frames, read.frames) << c.text;
    }
}

// The day length follows from the counting rate, which depends on the drop flag as well as the
// rate.
TEST(Timecode, RatesAndDayLengths)
{
    // Without drop, the rate is rounded to whole frames, so 24500 counts at 25. With drop it stays
    // 24.5, and 24.5 * 86400 = 2116800. The flag alone does not bring skipped labels: 25000 with
    // drop still has 25 * 86400 frames.
    struct Case
    {
        int rate;
        bool drop;
        double real;
        qint64 frameMax;
    } cases[] = {
        {23976, false, 24, 24 * 86400},    {29970, true, 29.97, 24 * 107892}, {29970, false, 30, 30 * 86400},
        {59940, true, 59.94, 48 * 107892}, {59940, false, 60, 60 * 86400},    {14985, true, 15, 15 * 86400},
        {25000, true, 25, 25 * 86400},     {24500, false, 25, 25 * 86400},    {24500, true, 24.5, 2116800},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(c.real, Timecode::RealFrameRate(c.rate, c.drop)) << c.rate;
        EXPECT_EQ(c.frameMax, Timecode::FrameMax(c.rate, c.drop)) << c.rate;
    }
    EXPECT_EQ(30, Timecode::ConvertFramerateToFullFps(29970));
    EXPECT_EQ(24, Timecode::ConvertFramerateToFullFps(23500));
    // The divisor is the rate over 30, rounded up: 30 gives 1, 31 gives 2, 91 gives 4. The last
    // two rows sit at the top of int, where adding 29 before the division would overflow.
    for (auto [fullFps, divisor] : {std::pair{25, 1},
                                    {30, 1},
                                    {31, 2},
                                    {72, 3},
                                    {91, 4},
                                    {120, 4},
                                    {240, 8},
                                    {std::numeric_limits<int>::max(), 71582789},
                                    {std::numeric_limits<int>::max() - 7, 71582788}})
    {
        EXPECT_EQ(divisor, Timecode::TcDiv(fullFps)) << fullFps;
    }
    EXPECT_TRUE(Timecode::IsDropFramePossible(29970));
    EXPECT_TRUE(Timecode::IsDropFramePossible(59940));
    EXPECT_FALSE(Timecode::IsDropFramePossible(25000));

    // The rate is changed in place. 59940, 89910 and 119880 divided by 2, 3 and 4 all end at
    // 29970; the two rates near 15 fps end at 24000 instead.
    for (auto [rate, expected] : {std::pair{59940, 29970},
                                  {119880, 29970},
                                  {89910, 29970},
                                  {29970, 29970},
                                  {50000, 25000},
                                  {15000, 24000},
                                  {14985, 24000},
                                  {60000, 30000}})
    {
        int value = rate;
        Timecode::GetRS422Framerate(value);
        EXPECT_EQ(expected, value) << rate;
    }
}

// A word holds hours, minutes, seconds and frames from the highest byte down, with one decimal
// digit in each half byte.
TEST(Timecode, BcdWords)
{
    // A recognisable pattern, to show that a null text is refused without writing the word.
    quint32 word = 0xDEADBEEF;
    EXPECT_FALSE(Timecode::TimeToBcd(QString(), word));
    EXPECT_EQ(0xDEADBEEFu, word);

    // Text with separators is packed by field from the right, so 2:3+4 becomes 00020304. Digits
    // alone are packed as one number and keep their last eight: 123456789012 gives 56789012.
    struct Case
    {
        const char* text;
        quint32 word;
    } cases[] = {
        {"01:02:03:04", 0x01020304},
        {"01:02:03.04*", 0x01020304}, // flags are not packed
        {"A1:02:03:04", 0xA1020304},
        {"1A:02:03:04", 0x00020304}, // a letter is only a tens digit
        {"01:02::04", 0x01020004},
        {"2:3+4", 0x00020304},
        {"1234", 0x1234},
        {"-1234xyz", 0x1234},
        {"123456789012", 0x56789012},
        {"-9223372036854775808", 0x54775808},
        {"123456789012345678901234567890", 0x34567890},
        {"abc", 0},
    };
    for (const Case& c : cases)
    {
        // Success says little about the text: every row is accepted, and abc simply gives 0.
        // Callers that need a real time code must check it by other means.
        ASSERT_TRUE(Timecode::TimeToBcd(QString::fromLatin1(c.text), word)) << c.text;
        EXPECT_EQ(c.word, word) << c.text;
    }

    QString text;
    bool drop = false;
    // The frames byte 0x44 is the drop flag 0x40 plus frame 04, so the flag has to be masked off
    // before the digits are read; it also turns the last separator into '.'.
    ASSERT_TRUE(Timecode::BcdToTime(0x01020344, text, drop));
    EXPECT_EQ(QStringLiteral("01:02:03.04"), text);
    EXPECT_TRUE(drop);
    // Either of these two bits, the top one of the hours byte or of the seconds byte, produces the
    // '*' mark.
    for (quint32 marked : {0x80000000u, 0x00008000u})
    {
        ASSERT_TRUE(Timecode::BcdToTime(0x23595929u | marked, text, drop));
        EXPECT_EQ(QStringLiteral("23:59:59:29*"), text);
        // The call before this loop left drop true, so this also shows that the flag is cleared
        // when the word does not carry it.
        EXPECT_FALSE(drop);
    }
    // Digits above 9 make the word invalid. The text is overwritten with dashes even so, unlike
    // the word in a refused TimeToBcd.
    EXPECT_FALSE(Timecode::BcdToTime(0xFFFFFFFF, text, drop));
    EXPECT_EQ(QStringLiteral("--:--:--:--"), text);

    EXPECT_EQ(35, Timecode::BcdToFrame(0x00000110, 25000));
    // The drop flag comes from the word itself: 0x40 makes this label 00 of minute 1, a skipped
    // one, which reads as label 02 and so frame 1800.
    EXPECT_EQ(1800, Timecode::BcdToFrame(0x00010040, 29970));
    EXPECT_EQ(-1, Timecode::BcdToFrame(0xFFFFFFFF, 25000));
}

// Covers functions that take a text and return another text or shift an audio position; none of
// them needs an offset.
TEST(Timecode, OtherTextForms)
{
    EXPECT_EQ(QStringLiteral("01:02:03:04"), Timecode::AdjustTimecodeString(QStringLiteral("1:2:3:4")));
    // Unreadable text becomes a zero time code here, so the result does not show whether the input
    // could be read.
    EXPECT_EQ(QStringLiteral("00:00:00:00"), Timecode::AdjustTimecodeString(QStringLiteral("abc")));

    const QString text = QStringLiteral("01:02:03:04");
    using T = Timecode;
    EXPECT_EQ(QStringLiteral("01:02"), T::ShowTimecodeAs(text, T::UpToMinutes, T::DisplayColons));
    EXPECT_EQ(QStringLiteral("01h 02m"), T::ShowTimecodeAs(text, T::UpToMinutes, T::DisplayUnits));
    EXPECT_EQ(QStringLiteral("01:02:03"), T::ShowTimecodeAs(text, T::UpToSeconds, T::DisplayColons));
    EXPECT_EQ(QStringLiteral("01h 02m 03s"), T::ShowTimecodeAs(text, T::UpToSeconds, T::DisplayUnits));
    EXPECT_EQ(QStringLiteral("01:02"),
              T::ShowTimecodeAs(text, static_cast<T::DisplayTypeUpTo>(3), T::DisplayColons)); // bit 0 wins
    const QString none = T::ShowTimecodeAs(text, static_cast<T::DisplayTypeUpTo>(0), T::DisplayUnits);
    // Asking for no fields gives an empty string, unreadable text a null one. The two are kept
    // apart, so test with isNull() to detect a failure.
    EXPECT_TRUE(none.isEmpty() && !none.isNull());
    EXPECT_TRUE(T::ShowTimecodeAs(QStringLiteral("abc"), T::UpToMinutes, T::DisplayColons).isNull());

    // The frames field is multiplied by the last argument and divided by the one before it: 24 * 4
    // / 5 = 19.2, cut to 19. The other fields stay as they are.
    EXPECT_EQ(QStringLiteral("01:00:00:19"),
              T::ConvertTimecodePulldownBased(QStringLiteral("01:00:00:24"), 5, 4));
    EXPECT_EQ(QStringLiteral("00:00:00:30"),
              T::ConvertTimecodePulldownBased(QStringLiteral("00:00:00:24"), 4, 5));
    EXPECT_TRUE(T::ConvertTimecodePulldownBased(QStringLiteral("01:00:00:24"), 5, 0).isNull());
    EXPECT_TRUE(T::ConvertTimecodePulldownBased(QStringLiteral("01:00:00:24"), -5, 4).isNull());
    EXPECT_TRUE(T::ConvertTimecodePulldownBased(QStringLiteral("abc"), 5, 4).isNull());
    // 24 * 1000000 is far above 999, the largest value a frames field can hold, so there is no
    // text for it.
    EXPECT_TRUE(T::ConvertTimecodePulldownBased(QStringLiteral("00:00:00:24"), 1, 1000000).isNull());

    // At 29.97 without drop the position is stretched by 1001 / 1000; with drop, or at 25 fps, it
    // is returned unchanged. Negative positions are scaled in the same way.
    EXPECT_EQ(1001, T::AdjustAudioPositionToVideo(1000, 29970, false));
    EXPECT_EQ(1000, T::AdjustAudioPositionToVideo(1000, 29970, true));
    EXPECT_EQ(1000, T::AdjustAudioPositionToVideo(1000, 25000, false));
    EXPECT_EQ(-1001, T::AdjustAudioPositionToVideo(-1000, 23976, false));
    EXPECT_EQ(1000, T::AdjustAudioPositionDisplayToVideo(1001, 29970, false));
    // The scaled value would not fit in 64 bits, so it stops at the maximum instead of wrapping to
    // a negative position.
    EXPECT_EQ(std::numeric_limits<qint64>::max(),
              T::AdjustAudioPositionToVideo(std::numeric_limits<qint64>::max(), 29970, false));
    // The opposite direction shrinks the value, but multiplying by 1000 first would overflow. The
    // expected value therefore scales quotient and remainder by 1001 separately and adds them.
    EXPECT_EQ(std::numeric_limits<qint64>::max() / 1001 * 1000 +
                  (std::numeric_limits<qint64>::max() % 1001) * 1000 / 1001,
              T::AdjustAudioPositionDisplayToVideo(std::numeric_limits<qint64>::max(), 29970, false));
}

// The object brings bad settings into range where the static functions refuse them, and its
// setters ignore texts they cannot read.
TEST(Timecode, ValueClampsAndConvertsWithItsFields)
{
    const Timecode defaults;
    EXPECT_EQ(25000, defaults.GetFrameRate());
    EXPECT_FALSE(defaults.GetDrop());
    EXPECT_EQ(0, defaults.GetFrame());
    EXPECT_TRUE(defaults.GetCompatibility());
    EXPECT_TRUE(defaults.GetCutted());
    EXPECT_EQ(QStringLiteral("00:00"), defaults.GetTime());

    // Nearly every number here is out of range; each is moved to the nearest limit on its own, so
    // a bad field does not spoil the others.
    Timecode value(5000000, true, -10, 30, 70, -1, 1200, false, false);
    EXPECT_EQ(1000000, value.GetFrameRate());
    EXPECT_EQ(0, value.GetFrame());
    Offset offset;
    value.GetOffset(offset.hours, offset.minutes, offset.seconds, offset.frames);
    EXPECT_EQ(23, offset.hours);
    EXPECT_EQ(59, offset.minutes);
    EXPECT_EQ(0, offset.seconds);
    EXPECT_EQ(999, offset.frames);

    value.SetFrameRate(0);
    // The lowest rate an object takes is 1000, one frame per second, so a stored rate is not zero
    // when it is used as a divisor.
    EXPECT_EQ(1000, value.GetFrameRate());
    value.SetFrameRate(25000);
    // The constructor above set drop; without this call the offset texts below would have '.'
    // before the frames.
    value.SetDrop(false);
    // At 25 fps the last frame of a second is 24, so 40 is reduced to that. The limit depends on
    // the rate, which has to be set first.
    value.SetOffset(1, 0, 0, 40); // frames within the rate
    EXPECT_EQ(QStringLiteral("01:00:00:24"), value.GetOffset(false));
    value.SetOffset(QStringLiteral("nonsense"));
    EXPECT_EQ(QStringLiteral("01:00:00:24"), value.GetOffset(false));
    value.SetOffset(QStringLiteral("00:30:00:00"));
    // The argument asks for the cut form: zero hours disappear here, while the hour in the next
    // offset is kept.
    EXPECT_EQ(QStringLiteral("30:00:00"), value.GetOffset(true));
    value.SetOffset(QStringLiteral("01:00:00:00"));
    EXPECT_EQ(QStringLiteral("01:00:00:00"), value.GetOffset(true));

    value.SetTime(QStringLiteral("01:00:01:00"));
    // The offset of one hour is subtracted, which leaves one second, 25 frames. GetTime adds it
    // again, so the text set is the text returned.
    EXPECT_EQ(25, value.GetFrame());
    value.SetTime(QStringLiteral("abc"));
    EXPECT_EQ(25, value.GetFrame());
    EXPECT_EQ(QStringLiteral("01:00:01:00"), value.GetTime());
    // Right-aligned, 10002:00 is 1:00:02:00; less the offset of one hour that is two seconds, 50
    // frames.
    EXPECT_EQ(50, value.TimeToFrame(QStringLiteral("10002:00"), true));
    // The conversion accepts a negative frame and counts back from the offset, whereas SetFrame
    // below stores 0 for one.
    EXPECT_EQ(QStringLiteral("00:59:59:24"), value.FrameToTime(-1));
    value.SetFrame(-3);
    EXPECT_EQ(0, value.GetFrame());
}

TEST(Timecode, CopiesAreIndependentAndOrderedByOffset)
{
    Timecode original(29970, true, 1800, 1, 0, 0, 0, true, false);
    Timecode copy(original);
    copy.SetFrame(17982);
    EXPECT_EQ(1800, original.GetFrame());
    // Frame 1800 is 00:01:00.02 in drop frame, and the offset adds the hour. Had the copy shared
    // its data, this would show the time of frame 17982.
    EXPECT_EQ(QStringLiteral("01:01:00.02"), original.GetTime());

    Timecode assigned;
    assigned = original;
    // Self-assignment must keep the value; an assignment that released its own data before copying
    // would lose it here.
    assigned = assigned;
    EXPECT_EQ(original.GetTime(), assigned.GetTime());
    // Changing the source afterwards shows that assignment, like the copy constructor, shares no
    // state.
    original.SetDrop(false);
    EXPECT_TRUE(assigned.GetDrop());

    // These work on the data class directly, since the order looks at the offset alone and the
    // fields can be set one by one here.
    VyxCore::TimecodePrivate a;
    VyxCore::TimecodePrivate b;
    EXPECT_EQ(0, a.Compare(b));
    b.mFrame = 99; // frames and rates take no part
    b.mOffsetFrames = 1;
    EXPECT_EQ(-1, a.Compare(b));
    // One second outweighs the single frame in b, so fields are compared from the larger unit down
    // and not one against another in isolation.
    a.mOffsetSeconds = 1;
    EXPECT_EQ(1, a.Compare(b));
    b.Copy(a);
    EXPECT_EQ(0, a.Compare(b));
    // Compare ignores the frame, so its 0 above does not prove a full copy; the 99 set earlier
    // being replaced does.
    EXPECT_EQ(0, b.mFrame);
}
