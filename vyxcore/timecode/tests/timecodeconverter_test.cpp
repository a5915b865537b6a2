/*
 * Checks how frame counts and texts are turned into each other, as time code or as plain numbers,
 * by two converters and by the static functions of TimecodeConverter. Those functions take a
 * converter, a mode, a value and options: without a converter or in frames mode they work with
 * plain numbers, otherwise the converter supplies the result. Time code needs a rate, set by
 * constructor, SetFrameRateAndDropFrame or Reset, before anything converts. The tests build their
 * own converters and share just constants, so they can run in any order.
 */
#include <limits>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "vyxcore/timecode/BaseTimecodeConverter.h"
#include "vyxcore/timecode/SimpleTimecodeConverter.h"

using VyxCore::BaseTimecodeConverter;
using VyxCore::SimpleTimecodeConverter;
using VyxCore::TimecodeConverter;

namespace
{

const TimecodeConverter::Mode Frames = TimecodeConverter::ModeFrames;
const TimecodeConverter::Mode Tc = TimecodeConverter::ModeTimecode;
// What the static functions show when a converter in time code mode has no time code to give;
// frames mode shows three dashes instead.
const QString NoTimecode = QStringLiteral("--:--:--:--");

// Marks every time code it makes, as a field-based subclass would.
class MarkingConverter : public BaseTimecodeConverter
{
public:
    using BaseTimecodeConverter::BaseTimecodeConverter;
    QString FieldIndicator(VyxCore::TimecodeConverterOptions options) const override
    {
        // The options are compared as a whole, so just the value 2 adds a mark. With 0 the text
        // stays bare, which lets one converter show both cases.
        return options == 2 ? QStringLiteral("/2") : QString();
    }
};

} // namespace

TEST(TimecodeConverter, DispatchersWithoutConverterOrInFramesModeUseNumbers)
{
    SimpleTimecodeConverter converter;
    converter.SetFrameRateAndDropFrame(25000, false);
    // Both entries are cast to one pointer type, since a braced list of mixed types gives the loop
    // nothing to deduce.
    for (const TimecodeConverter* c :
         {static_cast<const TimecodeConverter*>(nullptr), static_cast<const TimecodeConverter*>(&converter)})
    {
        // The missing converter is asked for time code and the real one for frames, so each pass
        // has a single reason to fall back to numbers.
        const TimecodeConverter::Mode mode = c == nullptr ? Tc : Frames;
        EXPECT_EQ(QStringLiteral("---"), TimecodeConverter::FromPosition(c, mode, -5, 0));
        EXPECT_EQ(QStringLiteral("42"), TimecodeConverter::FromPosition(c, mode, 42, 0));
        EXPECT_EQ(QStringLiteral("---"), TimecodeConverter::FromOffset(c, mode, -1, 0));
        // A difference may be negative and keeps its sign, whereas a position or offset below zero
        // shows as dashes.
        EXPECT_EQ(QStringLiteral("-5"), TimecodeConverter::FromDelta(c, mode, -5, 0));
        EXPECT_EQ(42, TimecodeConverter::ToPosition(c, mode, QStringLiteral("42"), 0));
        EXPECT_EQ(-1, TimecodeConverter::ToPosition(c, mode, QStringLiteral("abc"), 0));
        EXPECT_EQ(-1, TimecodeConverter::ToOffset(c, mode, QStringLiteral("00:00:01:00"), 0));
        EXPECT_EQ(0, TimecodeConverter::ToDelta(c, mode, QStringLiteral("abc"), 0));
        EXPECT_EQ(-7, TimecodeConverter::ToDelta(c, mode, QStringLiteral("-7"), 0));
    }
}

// A typed number too long for 64 bits holds at the end it passes instead of reading as none.
TEST(TimecodeConverter, NumbersBeyond64BitsHoldAtTheirEnd)
{
    const VORN_QUAD most = std::numeric_limits<VORN_QUAD>::max();
    const VORN_QUAD least = std::numeric_limits<VORN_QUAD>::min();
    // The rows sit on both sides of each limit: 9223372036854775807 is the largest value itself,
    // and the next row is one past it. 18446744073709551616 is 2 to the 64th, which wrapping
    // arithmetic would turn into 0. The 42 behind many zeros shows that length alone doesn't
    // decide overflow, and the rows with an x, a fraction or two signs show that bad characters
    // outweigh it.
    const struct
    {
        const char* text;
        VORN_QUAD position; // also the offset
        // Differs from the position just for unreadable text, which is 0 as a difference and -1 as
        // a position or offset.
        VORN_QUAD delta;
    } cases[] = {
        {"9223372036854775807", most, most},        {"9223372036854775808", most, most},
        {"99999999999999999999999999", most, most}, {" +18446744073709551616 ", most, most},
        {"-9223372036854775808", least, least},     {"-9223372036854775809", least, least},
        {"-99999999999999999999", least, least},    {"000000000000000000000000042", 42, 42},
        {"99999999999999999999x", -1, 0},           {"9999999999999999999.5", -1, 0},
        {"--99999999999999999999", -1, 0},          {"-", -1, 0},
    };
    SimpleTimecodeConverter converter;
    converter.SetFrameRateAndDropFrame(25000, false);
    for (const TimecodeConverter* c :
         {static_cast<const TimecodeConverter*>(nullptr), static_cast<const TimecodeConverter*>(&converter)})
    {
        for (const auto& k : cases)
        {
            const QString text = QString::fromLatin1(k.text);
            EXPECT_EQ(k.position, TimecodeConverter::ToPosition(c, Frames, text, 0)) << k.text;
            EXPECT_EQ(k.position, TimecodeConverter::ToOffset(c, Frames, text, 0)) << k.text;
            EXPECT_EQ(k.delta, TimecodeConverter::ToDelta(c, Frames, text, 0)) << k.text;
        }
    }
}

TEST(TimecodeConverter, SimpleConverterCountsFromZero)
{
    SimpleTimecodeConverter converter;
    // A day at this rate holds 25 * 86400 = 2160000 frames. The smallest 64-bit number has no
    // positive counterpart, so its expected text below is built from the remainder of the largest
    // one plus 1, added after the division because adding it before would overflow.
    converter.SetFrameRateAndDropFrame(25000, false);
    EXPECT_EQ(QStringLiteral("-00:00:02:00"), TimecodeConverter::FromDelta(&converter, Tc, -50, 0));
    EXPECT_EQ(-50, TimecodeConverter::ToDelta(&converter, Tc, QStringLiteral("-00:00:02:00"), 0));
    EXPECT_EQ(50, TimecodeConverter::ToDelta(&converter, Tc, QStringLiteral("00:00:02:00"), 0));
    EXPECT_EQ(NoTimecode, converter.FromPosition(-1, 0));
    EXPECT_EQ(QStringLiteral("00:00:01:00"), TimecodeConverter::FromPosition(&converter, Tc, 25, 0));
    EXPECT_EQ(25, TimecodeConverter::ToPosition(&converter, Tc, QStringLiteral("00:00:01:00"), 0));
    // an unreadable difference is 0, with or without its sign; an unreadable time code -1
    EXPECT_EQ(0, TimecodeConverter::ToDelta(&converter, Tc, QStringLiteral("-abc"), 0));
    EXPECT_EQ(0, TimecodeConverter::ToDelta(&converter, Tc, QStringLiteral("-"), 0));
    EXPECT_EQ(-1, TimecodeConverter::ToDelta(&converter, Tc, QStringLiteral("abc"), 0));
    // the largest differences stay within the day instead of overflowing
    EXPECT_EQ(QStringLiteral("-") + converter.FromDelta(std::numeric_limits<qint64>::max() % 2160000 + 1, 0),
              converter.FromDelta(std::numeric_limits<qint64>::min(), 0));

    converter.SetFrameRateAndDropFrame(29970, true);
    // Frames 0 to 1799 fill the first minute, and drop-frame counting skips the labels 00 and 01
    // of the next one, so frame 1800 is labelled 02. Reading the skipped label 00 gives 1800 too,
    // the first frame of that minute.
    EXPECT_EQ(QStringLiteral("00:01:00.02"), converter.FromOffset(1800, 0));
    EXPECT_EQ(1800, converter.ToOffset(QStringLiteral("00:01:00.00"), 0));
}

TEST(TimecodeConverter, BaseConverterShowsPositionsFromItsStartOffset)
{
    // 90000 frames are one hour at 25 per second, so position 0 shows as 01:00:00:00. Offsets and
    // differences leave the start out: offset 25 is just one second.
    BaseTimecodeConverter converter(25.0, false, 90000);
    EXPECT_EQ(QStringLiteral("01:00:00:00"), TimecodeConverter::FromPosition(&converter, Tc, 0, 0));
    EXPECT_EQ(10, TimecodeConverter::ToPosition(&converter, Tc, QStringLiteral("01:00:00:10"), 0));
    EXPECT_EQ(QStringLiteral("00:00:01:00"), TimecodeConverter::FromOffset(&converter, Tc, 25, 0));
    EXPECT_EQ(25, TimecodeConverter::ToOffset(&converter, Tc, QStringLiteral("00:00:01:00"), 0));
    // Called directly, the converter returns a null string; the static function shows the
    // placeholder in its place.
    EXPECT_TRUE(converter.FromOffset(-1, 0).isNull());
    EXPECT_EQ(NoTimecode, TimecodeConverter::FromOffset(&converter, Tc, -1, 0));
    EXPECT_EQ(NoTimecode, TimecodeConverter::FromPosition(&converter, Tc, -1, 0));
    EXPECT_EQ(QStringLiteral("-00:00:02:00"), TimecodeConverter::FromDelta(&converter, Tc, -50, 0));
    // before the start offset: the previous day's part, read back to the same frame
    EXPECT_EQ(2115000, converter.ToPosition(QStringLiteral("00:30:00:00"), 0));
    // Half an hour is 45000 frames; less 90000 that is -45000, and adding a day of 2160000 gives
    // 2115000. Going back, 2115000 + 90000 = 2205000 passes the day by 45000.
    EXPECT_EQ(QStringLiteral("00:30:00:00"), converter.FromPosition(2115000, 0));

    // The integer rate is in thousandths, so this is 50 frames per second. Two frames then share a
    // number and the star marks the second: 49 = 24 * 2 + 1.
    converter.Reset(50000, false, 0);
    EXPECT_EQ(QStringLiteral("00:00:00:24*"), TimecodeConverter::FromOffset(&converter, Tc, 49, 0));
    EXPECT_EQ(49, converter.ToPosition(QStringLiteral("00:00:00:24*"), 0));

    // A drop-frame hour has 108000 labels less 2 in each of 54 minutes, so a start of 107892
    // frames is 01:00:00.00.
    converter.Reset(29.97, true, 107892);
    EXPECT_EQ(QStringLiteral("01:01:00.02"), converter.FromPosition(1800, 0));
    EXPECT_EQ(1800, converter.ToPosition(QStringLiteral("01:01:00.00"), 0));
}

TEST(TimecodeConverter, FieldIndicatorFollowsEveryTimecode)
{
    MarkingConverter converter(25.0, false, 90000);
    EXPECT_EQ(QStringLiteral("01:00:00:00/2"), converter.FromPosition(0, 2));
    EXPECT_EQ(QStringLiteral("00:00:01:00/2"), converter.FromOffset(25, 2));
    EXPECT_EQ(QStringLiteral("-00:00:01:00/2"), converter.FromDelta(-25, 2));
    EXPECT_EQ(QStringLiteral("00:00:01:00"), converter.FromOffset(25, 0));
    // the start offset is read without the options
    EXPECT_EQ(10, converter.ToPosition(QStringLiteral("01:00:00:10"), 2));
}

TEST(TimecodeConverter, RateZeroConvertsNothing)
{
    SimpleTimecodeConverter simple;
    BaseTimecodeConverter base;
    for (const TimecodeConverter* c :
         {static_cast<const TimecodeConverter*>(&simple), static_cast<const TimecodeConverter*>(&base)})
    {
        EXPECT_EQ(NoTimecode, TimecodeConverter::FromPosition(c, Tc, 10, 0));
        EXPECT_EQ(NoTimecode, TimecodeConverter::FromOffset(c, Tc, 10, 0));
        EXPECT_EQ(NoTimecode, TimecodeConverter::FromDelta(c, Tc, 5, 0));
        // With nothing to convert, a negative difference still yields its minus alone, and that
        // passes through without the placeholder a positive one gets.
        EXPECT_EQ(QStringLiteral("-"), TimecodeConverter::FromDelta(c, Tc, -5, 0));
        EXPECT_EQ(-1, TimecodeConverter::ToPosition(c, Tc, QStringLiteral("00:00:01:00"), 0));
        EXPECT_EQ(-1, TimecodeConverter::ToOffset(c, Tc, QStringLiteral("00:00:01:00"), 0));
    }
    // no double makes an undefined rate
    BaseTimecodeConverter huge(1e300, false, 0);
    // 1e300 is beyond every built-in integer type, and converting such a double to one is
    // undefined in C++.
    EXPECT_EQ(NoTimecode, TimecodeConverter::FromOffset(&huge, Tc, 10, 0));
}

TEST(TimecodeConverter, SignalsAndModes)
{
    SimpleTimecodeConverter simple;
    BaseTimecodeConverter base;
    for (TimecodeConverter* c :
         {static_cast<TimecodeConverter*>(&simple), static_cast<TimecodeConverter*>(&base)})
    {
        // A spy counts from its creation, so each converter starts at 0. Setting the current mode
        // again must stay silent.
        QSignalSpy modeChanged(c, &TimecodeConverter::ModeChanged);
        EXPECT_EQ(Tc, c->GetMode());
        c->SetMode(Tc);
        EXPECT_EQ(0, modeChanged.count());
        c->SetMode(Frames);
        EXPECT_EQ(1, modeChanged.count());
        EXPECT_EQ(Frames, c->GetMode());
    }

    QSignalSpy simpleUpdate(&simple, &SimpleTimecodeConverter::UpdateTimecode);
    simple.SetFrameRateAndDropFrame(25000, false);
    EXPECT_EQ(1, simpleUpdate.count());

    QSignalSpy baseUpdate(&base, &BaseTimecodeConverter::UpdateTimecode);
    base.Reset(25000, false, 0);
    EXPECT_EQ(1, baseUpdate.count());
    // 25.0 is the rate already set as 25000, yet the count rises: Reset signals even when nothing
    // changes, unlike SetMode.
    base.Reset(25.0, false, 0);
    EXPECT_EQ(2, baseUpdate.count());
}

TEST(TimecodeConverter, ModeTexts)
{
    EXPECT_EQ("frames", TimecodeConverter::ModeXmlText::mInstance.Text(Frames));
    EXPECT_EQ("timecode", TimecodeConverter::ModeXmlText::mInstance.Text(Tc));
    EXPECT_EQ("Frames", TimecodeConverter::ModeDisplayText::mInstance.Text(Frames));
    EXPECT_EQ("Timecode", TimecodeConverter::ModeDisplayText::mInstance.Text(Tc));
    // The fallback is Frames while Tc is expected, so a lookup that found nothing would fail here.
    EXPECT_EQ(Tc, TimecodeConverter::ModeXmlText::mInstance.TextToEnum("timecode", Frames));
}
