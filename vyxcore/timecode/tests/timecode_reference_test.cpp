// Every frame of a day at the common rates, converted to text and back, against libavutil's
// time codes. The loops compare plainly and count mismatches (showing the first few). Under
// AddressSanitizer, whose allocator and printf/scanf interceptors take most of the time here,
// every 17th frame is taken: 17 shares no factor with the rates or the drop-frame periods, so
// the sample still meets every label and field position.

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C"
{
#include <libavutil/log.h>
#include <libavutil/timecode.h>
}

#include "vyxcore/timecode/Timecode.h"

using VyxCore::Timecode;

#if defined(__SANITIZE_ADDRESS__)
#define VYX_TIMECODE_SAMPLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYX_TIMECODE_SAMPLED 1
#endif
#endif

namespace
{

#ifdef VYX_TIMECODE_SAMPLED
constexpr int FrameStep = 17;
#else
constexpr int FrameStep = 1;
#endif

// Counts comparisons and mismatches; keeps the first few mismatches for the report.
class Mismatches
{
public:
    explicit Mismatches(std::string what) : mWhat(std::move(what)) {}

    bool Same(bool same)
    {
        ++mCompared;
        mCount += same ? 0 : 1;
        return same;
    }

    template <typename... Parts> void Note(const Parts&... parts)
    {
        if (mCount <= 5)
        {
            std::ostringstream line;
            (line << ... << parts);
            mFirst += "\n  " + line.str();
        }
    }

    void Expect() const
    {
        EXPECT_GT(mCompared, 0) << mWhat;
        EXPECT_EQ(0, mCount) << mWhat << ": " << mCount << " of " << mCompared << " differ, first:" << mFirst;
    }

private:
    std::string mWhat;
    qint64 mCompared = 0;
    qint64 mCount = 0;
    std::string mFirst;
};

AVTimecode MakeReference(AVRational rate, bool drop)
{
    AVTimecode tc;
    const int flags = AV_TIMECODE_FLAG_24HOURSMAX | (drop ? AV_TIMECODE_FLAG_DROPFRAME : 0);
    const int result = av_timecode_init(&tc, rate, flags, 0, nullptr);
    EXPECT_EQ(0, result) << rate.num << "/" << rate.den;
    return tc;
}

// libavutil's text of every frame of its day (every FrameStep-th), handed to check(frame, text);
// the day's length in frames.
template <typename Check> qint64 ForEachReferenceFrame(AVRational rate, bool drop, Check check)
{
    const AVTimecode tc = MakeReference(rate, drop);
    const qint64 frames = Timecode::FrameMax(static_cast<int>(1000LL * rate.num / rate.den), drop);
    char text[AV_TIMECODE_STR_SIZE];
    for (int frame = 0; frame < frames; frame += FrameStep)
    {
        av_timecode_make_string(&tc, text, frame);
        check(frame, text);
    }
    return frames;
}

// Our text of a frame and its way back, in the plain form (no offset, no cut).
struct Ours
{
    int rate;
    bool drop;
    bool compatibility;

    QString Text(qint64 frame) const
    {
        return Timecode::FrameToTime(frame, rate, drop, false, 0, 0, 0, 0, compatibility);
    }
    qint64 Frame(const QString& text) const
    {
        return Timecode::TimeToFrame(text, rate, drop, 0, 0, 0, 0, compatibility, false);
    }
};

void CheckSame(const Ours& ours, qint64 frame, const char* expected, Mismatches& text, Mismatches& back)
{
    const QString mine = ours.Text(frame);
    if (!text.Same(mine == QLatin1String(expected)))
    {
        text.Note(frame, ": ", mine.toStdString(), " != ", expected);
    }
    const qint64 read = ours.Frame(mine);
    if (!back.Same(read == frame))
    {
        back.Note(mine.toStdString(), " -> ", read, " != ", frame);
    }
}

// The reference's drop-frame separator ';' is our '.'.
void DropSeparator(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
    {
        if (*p == ';')
        {
            *p = '.';
        }
    }
}

} // namespace

class TimecodeReference : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { av_log_set_level(AV_LOG_QUIET); }
};

TEST_F(TimecodeReference, DropFrame2997EveryFrameBothWays)
{
    const Ours ours{29970, true, true};
    const AVRational rate{30000, 1001};
    Mismatches text("29.97 DF text");
    Mismatches back("29.97 DF round trip");
    Mismatches parsed("29.97 DF, libavutil's text read");
    const auto check = [&](int frame, char* reference)
    {
        // both read libavutil's own text (';' before the frames) back to the frame
        AVTimecode read;
        const bool readBack = av_timecode_init_from_string(&read, rate, reference, nullptr) == 0;
        const qint64 mine = ours.Frame(QString::fromLatin1(reference));
        if (!parsed.Same(readBack && read.start == frame && mine == frame))
        {
            parsed.Note(reference, " -> ", read.start, " and ", mine, " != ", frame);
        }
        DropSeparator(reference);
        CheckSame(ours, frame, reference, text, back);
    };
    EXPECT_EQ(2589408, ForEachReferenceFrame(rate, true, check));
    text.Expect();
    back.Expect();
    parsed.Expect();
}

TEST_F(TimecodeReference, DropFrame2997SkippedLabelsReadAsLabelTwo)
{
    const Ours ours{29970, true, true};
    const AVRational rate{30000, 1001};
    Mismatches skipped("29.97 DF skipped labels");
    for (int minute = 0; minute < 24 * 60; ++minute)
    {
        if (minute % 10 == 0)
        {
            continue;
        }
        char labelTwo[16];
        std::snprintf(labelTwo, sizeof labelTwo, "%02d:%02d:00;02", minute / 60, minute % 60);
        AVTimecode reference;
        av_timecode_init_from_string(&reference, rate, labelTwo, nullptr);
        for (int label = 0; label <= 2; ++label)
        {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d:00;%02d", minute / 60, minute % 60, label);
            AVTimecode skippedLabel;
            av_timecode_init_from_string(&skippedLabel, rate, text, nullptr);
            const qint64 mine = ours.Frame(QString::fromLatin1(text));
            // libavutil counts the skipped labels back into the previous minute
            if (!skipped.Same(mine == reference.start && skippedLabel.start == reference.start - 2 + label))
            {
                skipped.Note(text, ": ", mine, " / ", skippedLabel.start, " for label 02 at ",
                             reference.start);
            }
        }
    }
    skipped.Expect();
    EXPECT_EQ(1800, ours.Frame(QStringLiteral("00:01:00;00")));
    EXPECT_EQ(1800, ours.Frame(QStringLiteral("00:01:00;01")));
}

TEST_F(TimecodeReference, DropFrame5994HalvesTheReferencesFrames)
{
    const Ours ours{59940, true, true};
    Mismatches text("59.94 DF text");
    Mismatches back("59.94 DF round trip");
    const auto check = [&](int frame, char* reference)
    {
        // "hh:mm:ss;FF" -> "hh:mm:ss.ff" with ff = FF / 2, '*' on odd frames
        const int field = (reference[9] - '0') * 10 + (reference[10] - '0');
        if (!text.Same(field % 2 == frame % 2))
        {
            text.Note(frame, ": field ", field, " has the other parity");
        }
        reference[8] = '.';
        reference[9] = static_cast<char>('0' + field / 2 / 10);
        reference[10] = static_cast<char>('0' + field / 2 % 10);
        reference[11] = frame % 2 != 0 ? '*' : '\0';
        reference[12] = '\0';
        CheckSame(ours, frame, reference, text, back);
    };
    EXPECT_EQ(5178816, ForEachReferenceFrame({60000, 1001}, true, check));
    text.Expect();
    back.Expect();
}

// One pass over libavutil's texts of a whole rate serves our rates that it rounds to the same
// whole rate (compatibility off: the same texts) and the double rates (compatibility on: frame
// div 2, '*' on odd frames). One case per whole rate, so that the suite's runs can share them out.
struct NonDropGroup
{
    const char* name;
    AVRational reference;
    std::vector<int> rates;
    std::vector<int> doubleRates;
};

class NonDropRates : public TimecodeReference, public ::testing::WithParamInterface<NonDropGroup>
{
};

TEST_P(NonDropRates, EveryFrameBothWaysWithAndWithoutCompatibility)
{
    const NonDropGroup& group = GetParam();
    const unsigned wholeRate = MakeReference(group.reference, false).fps;
    std::vector<Ours> ours;
    std::vector<Ours> doubled;
    std::vector<Mismatches> text;
    std::vector<Mismatches> back;
    for (int rate : group.rates)
    {
        // the shared texts really are libavutil's for each of these rates
        EXPECT_EQ(wholeRate, MakeReference({rate, 1000}, false).fps) << rate;
        ours.push_back({rate, false, false});
        text.emplace_back("text at " + std::to_string(rate));
        back.emplace_back("round trip at " + std::to_string(rate));
    }
    for (int rate : group.doubleRates)
    {
        doubled.push_back({rate, false, true});
        text.emplace_back("compatibility text at " + std::to_string(rate));
        back.emplace_back("compatibility round trip at " + std::to_string(rate));
    }
    const size_t plain = ours.size();
    const qint64 frames = ForEachReferenceFrame(
        group.reference, false,
        [&](int frame, char* reference)
        {
            for (size_t i = 0; i < plain; ++i)
            {
                CheckSame(ours[i], frame, reference, text[i], back[i]);
            }
            if (doubled.empty())
            {
                return;
            }
            for (size_t i = 0; i < doubled.size(); ++i)
            {
                CheckSame(doubled[i], 2 * qint64(frame), reference, text[plain + i], back[plain + i]);
            }
            const size_t length = std::strlen(reference);
            reference[length] = '*';
            reference[length + 1] = '\0';
            for (size_t i = 0; i < doubled.size(); ++i)
            {
                CheckSame(doubled[i], 2 * qint64(frame) + 1, reference, text[plain + i], back[plain + i]);
            }
        });
    for (size_t i = 0; i < plain; ++i)
    {
        EXPECT_EQ(Timecode::FrameMax(group.rates[i], false), frames);
        text[i].Expect();
        back[i].Expect();
    }
    for (size_t i = 0; i < doubled.size(); ++i)
    {
        EXPECT_EQ(Timecode::FrameMax(group.doubleRates[i], false), 2 * frames);
        text[plain + i].Expect();
        back[plain + i].Expect();
    }
}

INSTANTIATE_TEST_SUITE_P(
    WholeRates, NonDropRates,
    ::testing::Values(NonDropGroup{"Fps24", {24000, 1001}, {23976, 24000}, {}},
                      NonDropGroup{"Fps25", {25, 1}, {25000}, {50000}},
                      NonDropGroup{"Fps30", {30000, 1001}, {29970, 30000}, {59940, 60000}},
                      NonDropGroup{"Fps48", {48, 1}, {48000}, {}},
                      NonDropGroup{"Fps50", {50, 1}, {50000}, {}},
                      NonDropGroup{"Fps60", {60000, 1001}, {59940, 60000}, {}}),
    [](const ::testing::TestParamInfo<NonDropGroup>& info) { return std::string(info.param.name); });

TEST_F(TimecodeReference, BcdWordsAreTheReferencesSmpteWordsByteSwapped)
{
    struct Case
    {
        AVRational reference;
        Ours ours;
    } cases[] = {
        {{25, 1}, {25000, false, true}},
        {{30000, 1001}, {29970, true, true}},
        {{50, 1}, {50000, false, true}},
    };
    for (const Case& c : cases)
    {
        const AVTimecode tc = MakeReference(c.reference, c.ours.drop);
        Mismatches bcd("BCD at " + std::to_string(c.ours.rate));
        const qint64 frames = Timecode::FrameMax(c.ours.rate, c.ours.drop);
        // every frame of the first minutes, then a spread over the day
        for (qint64 frame = 0; frame < frames; frame += frame < 4000 ? 1 : 997)
        {
            const quint32 word =
                __builtin_bswap32(av_timecode_get_smpte_from_framenum(&tc, static_cast<int>(frame)));
            QString text;
            bool drop = !c.ours.drop;
            const bool ok = Timecode::BcdToTime(word, text, drop);
            if (!bcd.Same(ok && drop == c.ours.drop && text == c.ours.Text(frame) &&
                          Timecode::BcdToFrame(word, c.ours.rate) == frame))
            {
                bcd.Note(frame, ": ", text.toStdString(), " != ", c.ours.Text(frame).toStdString());
            }
        }
        bcd.Expect();
    }
}
