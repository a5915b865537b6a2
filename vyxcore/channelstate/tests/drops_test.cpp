/*
 * Checks how drop counts are written as option items, read back and added up for a destination. A
 * record has a base count and a list per destination for both video and audio, and one further
 * count. The lists travel as quoted texts with escaped commas. Reading replaces the whole record,
 * so the tests read into a filled one to catch values that were left over. The last test makes the
 * escape buffer unobtainable and follows the failure from the log up to the writer of the complete
 * channel state.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/channelstate/ChannelState.h"
#include "vyxcore/channelstate/ChannelStateClient.h"
#include "vyxcore/channelstate/Drops.h"
#include "vyxcore/channelstate/tests/ChannelStateExpect.h"

using VyxCore::Drops;

using VyxTest::ExpectSameDrops;

namespace
{
const qint64 Max = std::numeric_limits<qint64>::max();
const qint64 Min = std::numeric_limits<qint64>::min();

// No field is zero or empty, so one that a read forgets to reset is noticed. The arguments are the
// video base and list, the audio base and list, and the ancillary count.
Drops Filled()
{
    return Drops(10, {1, 2}, 20, {3}, 30);
}

// Makes the writer's escape buffer unobtainable for the life of the object.
class UnobtainableEscapeBuffer
{
public:
    // The switch is static, so it affects all records and not just one.
    UnobtainableEscapeBuffer() { Drops::SetEscapeBufferUnobtainable(true); }
    // Runs even if a failed assertion leaves the test early; otherwise later tests would write
    // empty lists. It switches off without restoring an earlier setting, so two of these objects
    // must not overlap.
    ~UnobtainableEscapeBuffer() { Drops::SetEscapeBufferUnobtainable(false); }
};
} // namespace

TEST(Drops, NewRecordWritesEmptyListsAndZeroCountsAndReadsBackEqual)
{
    std::string text = "keep";
    EXPECT_TRUE(Drops().ToOrloOption(text));
    // Here the first item does get a comma in front, unlike in the text of a whole channel state.
    EXPECT_EQ("keep,multidestvideodrops=\"\",multidestaudiodrops=\"\",ancdrops=0,audiodrops=0,videodrops=0",
              text);

    Drops read = Filled();
    EXPECT_TRUE(read.FromOrloOption(text.c_str() + 4));
    ExpectSameDrops(Drops(), read);
}

TEST(Drops, ListsTravelAsEscapedTextsAndReadBack)
{
    // The limits of 64 bits and a negative count show that no value is narrowed. In the text,
    // \0544 is the comma \054 followed by the number 4.
    const Drops drops(-7, {3, 4, 5}, Max, {Min, 0}, 1);
    std::string text;
    EXPECT_TRUE(drops.ToOrloOption(text));
    EXPECT_EQ(",multidestvideodrops=\"3\\0544\\0545\",multidestaudiodrops=\"-9223372036854775808\\0540\","
              "ancdrops=1,audiodrops=9223372036854775807,videodrops=-7",
              text);
    Drops read;
    EXPECT_TRUE(read.FromOrloOption(text.c_str()));
    ExpectSameDrops(drops, read);
}

TEST(Drops, PerDestinationCountsAddToTheBase)
{
    const Drops drops(10, {1, 2}, 5, {}, 0);
    EXPECT_EQ(11, drops.GetVideoDrops(0));
    EXPECT_EQ(12, drops.GetVideoDrops(1));
    // Once there is a list, a destination beyond its end has no drops at all, not even the base.
    // Only an empty list, as for audio below, gives the base of 5 to any destination.
    EXPECT_EQ(0, drops.GetVideoDrops(2));
    EXPECT_EQ(0, drops.GetVideoDrops(4294967295u));
    for (quint32 destination : {0u, 1u, 7u})
    {
        EXPECT_EQ(5, drops.GetAudioDrops(destination)) << destination;
    }
    const Drops audio(10, {}, 1, {Max, Min}, 0);
    EXPECT_EQ(10, audio.GetVideoDrops(3));
    // 1 + Max would overflow, so the sum stops at Max, and in the same way Min - 1 stays at Min.
    EXPECT_EQ(Max, audio.GetAudioDrops(0)) << "the sum saturates";
    EXPECT_EQ(Min + 1, audio.GetAudioDrops(1));
    EXPECT_EQ(Min, Drops(Min, {-1}, 0, {}, 0).GetVideoDrops(0));
}

TEST(Drops, ReaderReplacesTheWholeRecord)
{
    struct Case
    {
        const char* text;
        Drops expected;
    };
    // An empty or unreadable list entry counts as 0 and keeps its place, since the position is the
    // destination. So " 5, ,x,-6," gives 5, 0, 0, -6 and a last 0 for the empty end.
    const Case cases[] = {
        {"videodrops=7", Drops(7, {}, 0, {}, 0)},
        {"videodrops=x", Drops()},
        {"videodrops=", Drops()},
        {"ancdrops= -3,audiodrops=+4", Drops(0, {}, 4, {}, -3)},
        {"videodrops=99999999999999999999", Drops(Max, {}, 0, {}, 0)},
        {"multidestvideodrops=\"1\\054\\0542\"", Drops(0, {1, 0, 2}, 0, {}, 0)},
        {"multidestvideodrops=\"1,,2\"", Drops(0, {1, 0, 2}, 0, {}, 0)},
        {"multidestaudiodrops=\" 5\\054 \\054x\\054-6\\054\"", Drops(0, {}, 0, {5, 0, 0, -6, 0}, 0)},
        {"multidestaudiodrops=\"\"", Drops()},
        {"multidestaudiodrops=3", Drops(0, {}, 0, {3}, 0)},
        {"xvideodrops=7,multidestvideodrops=\"\"", Drops()},
        {"videodrops=7,videodrops=8", Drops(7, {}, 0, {}, 0)},
        {"", Drops()},
        {nullptr, Drops()},
    };
    for (const Case& c : cases)
    {
        Drops drops = Filled();
        EXPECT_TRUE(drops.FromOrloOption(c.text));
        SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
        ExpectSameDrops(c.expected, drops);
    }
}

TEST(Drops, ListTextsBeyondTheReadBufferAreIgnored)
{
    // The longest accepted text, read as one huge number that saturates. With one more digit the
    // list is ignored and the old one is cleared, but the item after it is still read.
    std::string fits(16383, '1');
    fits[0] = '2';
    Drops drops;
    drops.FromOrloOption(("multidestvideodrops=\"" + fits + "\"").c_str());
    EXPECT_EQ(Drops::List{Max}, drops.mMultiDestVideoDrops);
    drops.FromOrloOption(("multidestvideodrops=\"" + fits + "1\",videodrops=3").c_str());
    EXPECT_TRUE(drops.mMultiDestVideoDrops.empty());
    EXPECT_EQ(3, drops.mVideoDrops);
}

TEST(Drops, EveryPrefixOfTheTextReads)
{
    std::string text;
    ASSERT_TRUE(Drops(-1, {100, 200, 300}, 2, {4}, 3).ToOrloOption(text));
    for (std::size_t size = 0; size <= text.size(); ++size)
    {
        const std::string prefix = text.substr(0, size);
        Drops drops = Filled();
        EXPECT_TRUE(drops.FromOrloOption(prefix.c_str())) << prefix;
    }
}

TEST(Drops, UnobtainableEscapeBufferLeavesTheListsEmptyAndIsLogged)
{
    VyxTest::LogCapture capture;
    // Has to live to the end of the test, as the writes further down must fail too.
    const UnobtainableEscapeBuffer seam;
    const Drops drops(1, {2, 3}, 4, {5}, 6);

    std::string text;
    // The failure does not stop the writer: the lists stay empty, and the three counts still
    // follow.
    EXPECT_FALSE(drops.ToOrloOption(text));
    EXPECT_EQ(",multidestvideodrops=\"\",multidestaudiodrops=\"\",ancdrops=6,audiodrops=4,videodrops=1",
              text);

    // Taken before the writes below, so the two records belong to the two lists of this one call.
    const std::vector<VyxTest::LogRecord> records = capture.Records();
    ASSERT_EQ(2u, records.size()) << capture.Dump();
    for (const VyxTest::LogRecord& record : records)
    {
        EXPECT_EQ(64, record.subLevel) << "the log type";
        EXPECT_EQ("ToOrloOption", record.function);
        // The message is the text of the failed condition, so rewording that condition in the
        // writer also changes what is expected here.
        EXPECT_EQ(
            "!VyxCore::ToTrigraph( option + n, option_size - n - 1, GetData( rValue ), GetSize( rValue ) )",
            record.message);
        EXPECT_EQ(0u, record.sourceFile.rfind("vyxcore/", 0)) << record.sourceFile;
        EXPECT_NE(std::string::npos, record.sourceFile.find("/Drops.")) << record.sourceFile;
        EXPECT_GT(record.line, 0);
    }

    std::string option;
    EXPECT_FALSE(VyxCore::ChannelStateClient::BuildOrloOptionDrops(option, drops, false));
    VyxCore::ChannelState state;
    state.mOperationState.mDrops = drops;
    std::string whole;
    EXPECT_FALSE(state.ToOrloOption(whole));
    // The item was built without a leading comma, so finding it at exactly this distance from the
    // end proves that the full text closes with it.
    EXPECT_EQ(whole.size() - option.size(), whole.rfind(option)) << "the drops item comes last";

    // what the item carries is the writer's text with the empty lists
    VyxCore::ChannelState read;
    read.FromOrloOption(whole.c_str());
    ExpectSameDrops(Drops(1, {}, 4, {}, 6), read.mOperationState.mDrops);
}
