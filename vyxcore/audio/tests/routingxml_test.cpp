/*
 * Checks that an AudioRoutingConfig survives being written as XML and read back, and that input
 * with missing, malformed or out-of-range values still gives a usable configuration. The
 * round-trip tests let ToXml fill a root element, turn the document into text, parse that text and
 * pass the new root to FromXml on a second object. The other tests give handwritten XML to FromXml
 * and look at sizes, routings and gains, often with a LogCapture alive to match replaced values
 * with their log records. A QDomElement only refers into its QDomDocument, so the document has to
 * stay in scope while its elements are used.
 */
#include <cmath>
#include <limits>
#include <ostream>

#include <QDomDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/audio/AudioRoutingConfig.h"
#include "vyxcore/audio/tests/RoutingTestSupport.h"

using VyxCore::AudioRoutingConfig;

namespace
{

// Writes the configuration and parses the text again, as a reader of the file would.
QDomElement WrittenAndParsed(const AudioRoutingConfig& config, QDomDocument& parsed)
{
    // The document written to ends with this function, while the returned element belongs to the
    // caller's document, which must outlive it. Going through text brings escaping and number
    // formatting into the test; handing the DOM tree over directly would bypass both.
    QDomDocument document;
    // FromXml does not depend on this tag name: other tests read the same content under a root
    // called r.
    QDomElement root = document.createElement(QStringLiteral("audiorouting"));
    document.appendChild(root);
    config.ToXml(root);
    // An ASSERT macro needs a function returning void, so a failed parse is only recorded here and
    // the return still runs.
    EXPECT_TRUE(parsed.setContent(document.toString()));
    return parsed.documentElement();
}

// The returned element lives in the caller's document. Parsing into the same document again
// replaces its content, so elements from an earlier call must not be used after that.
QDomElement Parsed(const QString& text, QDomDocument& document)
{
    EXPECT_TRUE(document.setContent(text)) << text.toStdString();
    return document.documentElement();
}

// Gives the tags of the direct children in document order, keeping duplicates and passing over
// text nodes. Comparing the list therefore checks order and completeness at once. A null element
// gives an empty list.
QStringList ChildTags(const QDomElement& element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        tags << child.tagName();
    }
    return tags;
}

TEST(AudioRoutingXml, FreshConfigurationWritesSizesAndEmptyContainers)
{
    QDomDocument parsed;
    const QDomElement root = WrittenAndParsed(AudioRoutingConfig(2, 2), parsed);
    // The exact count makes an additional attribute fail, which the two lookups below would not
    // notice.
    EXPECT_EQ(2, root.attributes().count());
    EXPECT_EQ(QStringLiteral("2"), root.attribute(QStringLiteral("inputsize")));
    EXPECT_EQ(QStringLiteral("2"), root.attribute(QStringLiteral("outputsize")));
    // The three containers are written even when they hold nothing, and in this order.
    EXPECT_EQ(QStringList({"routings", "inputchannels", "outputchannels"}), ChildTags(root));
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    {
        EXPECT_FALSE(child.hasChildNodes()) << child.tagName().toStdString();
    }

    // The target starts at 5 by 5, so it can equal a 2 by 2 configuration only if FromXml replaces
    // the sizes and channels it had before.
    AudioRoutingConfig read(5, 5);
    read.FromXml(root);
    EXPECT_EQ(AudioRoutingConfig(2, 2), read);
}

TEST(AudioRoutingXml, EditedConfigurationRoundTrips)
{
    // Three inputs and four outputs: unequal sizes make a mix-up of the two sides show. AddRouting
    // takes input, output and gain, so 1, 3, 4 routes input 1 to the last output at 4 dB.
    AudioRoutingConfig config(3, 4);
    config.ResetConfig();
    // In doubles this sum lies just below 0.2. Text shortened to 0.2 would read back as another
    // number and break the comparison at the end.
    config.AddRouting(0, 0, -0.1 + 0.3);
    config.AddRouting(2, 0, -12.5);
    config.AddRouting(1, 3, 4);
    // The two escaped bytes are the UTF-8 form of a single letter (a with two dots), so the name
    // survives only if both directions treat it as UTF-8.
    config.GetInputChannel(0)->SetName("Kanal \xC3\xA4");
    config.GetOutputChannel(2)->SetName("Centre");
    config.GetInputChannel(1)->SetDecibel(-7.25);
    config.SetInputSolo(2);
    config.SetOutputSolo(3);
    config.SetOutputMute(1, true);

    QDomDocument parsed;
    const QDomElement root = WrittenAndParsed(config, parsed);
    // the first routing's gain (not quite 0.2) is written with the digits that read back as it
    const QDomElement first = root.firstChildElement("routings").firstChildElement("routing");
    // This takes 17 significant digits; rounded to 16 the value would become 0.2.
    EXPECT_EQ(QStringLiteral("0.19999999999999998"), first.firstChildElement("decibel").text());
    EXPECT_EQ(QStringList({"input", "output", "decibel"}), ChildTags(first));
    // only channels that differ from their default are written, fields in order
    const QDomElement inputs = root.firstChildElement("inputchannels");
    // Each of the three inputs was changed in one way: channel 0 has a name, channel 1 a gain and
    // channel 2 the solo. An input left at its defaults would lower the count.
    EXPECT_EQ(3, inputs.elementsByTagName("channel").count());
    // The name element appears only for a channel that has a name: channel 0 writes it, while
    // channel 1, changed only in its gain, goes from id straight to decibel.
    EXPECT_EQ(QStringList({"id", "name", "decibel", "mute", "solo"}), ChildTags(inputs.firstChildElement()));
    EXPECT_EQ(QStringList({"id", "decibel", "mute", "solo"}),
              ChildTags(inputs.firstChildElement().nextSiblingElement()));

    // Starting at 1 by 1, the read has to enlarge both sides before channels such as output 3 can
    // be filled.
    AudioRoutingConfig read(1, 1);
    read.FromXml(root);
    EXPECT_EQ(config, read);
    EXPECT_EQ("Kanal \xC3\xA4", read.GetInputChannel(0)->GetName());
    EXPECT_EQ(2, read.GetInputSolo());
    EXPECT_EQ(3, read.GetOutputSolo());
}

TEST(AudioRoutingXml, MissingValuesTakeTheirDefaults)
{
    QDomDocument document;
    AudioRoutingConfig read(2, 2);
    read.FromXml(Parsed(QStringLiteral("<r/>"), document));
    // The sizes have different defaults: without inputsize there are 0 inputs, without outputsize
    // there are 16 outputs.
    EXPECT_EQ(0, read.GetInputSize());
    EXPECT_EQ(16, read.GetOutputSize());
    // Stops the test on a wrong count, since the loop below asks for ids up to 15.
    ASSERT_EQ(16u, read.GetOutputChannels()->GetAudioChannels().size());
    for (int id = 0; id < 16; ++id)
    {
        // A channel that the XML does not list stays muted. This differs from a listed channel
        // without a mute element, tested next.
        EXPECT_TRUE(read.GetOutputMute(id));
    }

    // a channel without "mute" reads as unmuted; one without "id" is channel 0
    read.FromXml(
        Parsed(QStringLiteral("<r inputsize='2' outputsize='2'><routings><routing><decibel>-3</decibel>"
                              "</routing></routings><inputchannels><channel><solo>true</solo>"
                              "</channel></inputchannels><outputchannels><channel><id>1</id>"
                              "<mute>TRUE</mute></channel></outputchannels></r>"),
               document));
    EXPECT_FALSE(read.GetInputMute(0));
    EXPECT_EQ(0, read.GetInputSolo());
    // Input 1 is not listed, so it keeps the muted default even though its neighbour became
    // unmuted.
    EXPECT_TRUE(read.GetInputMute(1));
    // The comparison is case-sensitive: TRUE does not count as true and leaves output 1 unmuted,
    // while the lower-case true of the solo element above is accepted.
    EXPECT_FALSE(read.GetOutputMute(1));
    // The routing names neither input nor output, and both ids default to 0. Stopping here when it
    // is absent protects the index into the routing list on the next line.
    ASSERT_TRUE(read.RoutingExists(0, 0));
    EXPECT_EQ(-3.0, read.GetOutputChannel(0)->GetRoutingInfos()[0].gainDecibel);

    // a null element changes nothing and writes nothing
    const AudioRoutingConfig before(read);
    // A null element is not the same as an empty one: the empty root at the start of this test did
    // reset the sizes to 0 and 16.
    read.FromXml(QDomElement());
    EXPECT_EQ(before, read);
    QDomElement null;
    read.ToXml(null);
    EXPECT_TRUE(null.isNull());
}

// One input for the parameterised test below, with the sizes expected after reading. These can
// differ from the sizes in the XML: a file asking for 33 outputs is expected to give 16.
struct HostileFile
{
    // Becomes the last part of the test's name, so it must be unique in the list and consist of
    // letters and digits.
    const char* name;
    const char* xml;
    int inputSize;
    int outputSize;
};

// GoogleTest finds this function through the namespace of HostileFile and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const HostileFile& file, std::ostream* out)
{
    *out << file.name;
}

class HostileFiles : public testing::TestWithParam<HostileFile>
{
};

// Holds each row to the same rules rather than to exact content: the expected sizes, finite gains,
// routings that refer to existing inputs, and at least one log record about what was replaced or
// skipped.
TEST_P(HostileFiles, GiveDefaultsOrSkippedEntriesAndLog)
{
    const HostileFile& file = GetParam();
    QDomDocument document;
    const QDomElement root = Parsed(QString::fromUtf8(file.xml), document);
    AudioRoutingConfig read(1, 1);
    // Has to exist before FromXml runs, because the records checked at the end are written during
    // the read.
    VyxTest::LogCapture log;
    read.FromXml(root);

    EXPECT_EQ(file.inputSize, read.GetInputSize());
    EXPECT_EQ(file.outputSize, read.GetOutputSize());
    // The reported size and the number of channel objects must agree, so that code looping up to
    // the size finds a channel for each id.
    EXPECT_EQ(static_cast<std::size_t>(file.inputSize), read.GetInputChannels()->GetAudioChannels().size());
    EXPECT_EQ(static_cast<std::size_t>(file.outputSize), read.GetOutputChannels()->GetAudioChannels().size());
    for (const auto* group : {read.GetInputChannels().get(), read.GetOutputChannels().get()})
    {
        for (const auto& channel : group->GetAudioChannels())
        {
            EXPECT_TRUE(std::isfinite(channel->GetDecibel()));
            for (const auto& info : channel->GetRoutingInfos())
            {
                EXPECT_TRUE(std::isfinite(info.gainDecibel));
                // A stored routing must name an input below the input size. In the row unknownIds,
                // input 7 of 2 would break this if the routing were kept.
                EXPECT_GE(info.inputChannelId, 0);
                EXPECT_LT(info.inputChannelId, read.GetInputSize());
            }
        }
    }
    EXPECT_FALSE(log.Find(2, "Modify", "").empty()) << log.Dump();
    // Equal counts mean that the read logged nothing beyond the records this query matches, such
    // as a message at another level.
    EXPECT_EQ(log.Records().size(), log.Find(2, "", "").size()) << log.Dump();
}

// In the first six rows one size is unusable, and only that one falls back: outputs to 16, inputs
// to 0, while the other side keeps its 2. The later rows have valid sizes and bad entries, so they
// stay 2 by 2. The lambda at the end uses the row's name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    AudioRoutingXml, HostileFiles,
    testing::Values(
        HostileFile{"outputs33", "<r inputsize='2' outputsize='33'/>", 2, 16},
        HostileFile{"outputsHuge", "<r inputsize='2' outputsize='2147483647'/>", 2, 16},
        HostileFile{"outputsZero", "<r inputsize='2' outputsize='0'/>", 2, 16},
        HostileFile{"outputsText", "<r inputsize='2' outputsize='many'/>", 2, 16},
        HostileFile{"inputsNegative", "<r inputsize='-5' outputsize='2'/>", 0, 2},
        HostileFile{"inputsHuge", "<r inputsize='1000000000' outputsize='2'/>", 0, 2},
        HostileFile{"routingNan",
                    "<r inputsize='2' outputsize='2'><routings><routing><input>1</input><output>1</output>"
                    "<decibel>nan</decibel></routing></routings></r>",
                    2, 2},
        HostileFile{"channelInf",
                    "<r inputsize='2' outputsize='2'><outputchannels><channel><id>1</id>"
                    "<decibel>-inf</decibel></channel></outputchannels><inputchannels><channel>"
                    "<id>0</id><decibel>inf</decibel></channel></inputchannels></r>",
                    2, 2},
        HostileFile{"unknownIds",
                    "<r inputsize='2' outputsize='2'><routings><routing><input>7</input><output>0</output>"
                    "</routing><routing><input>0</input><output>-1</output></routing></routings>"
                    "<inputchannels><channel><id>9</id><mute>false</mute></channel></inputchannels></r>",
                    2, 2},
        HostileFile{"duplicateRouting",
                    "<r inputsize='2' outputsize='2'><routings><routing><input>1</input><output>0</output>"
                    "<decibel>-3</decibel></routing><routing><input>1</input><output>0</output>"
                    "<decibel>2</decibel></routing></routings></r>",
                    2, 2}),
    [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

TEST(AudioRoutingXml, NonFiniteGainsClampOrReadAsZeroAndDuplicatesKeepTheFirst)
{
    QDomDocument document;
    AudioRoutingConfig read(1, 1);
    read.FromXml(
        Parsed(QStringLiteral("<r inputsize='2' outputsize='2'><routings>"
                              "<routing><input>1</input><output>0</output><decibel>inf</decibel></routing>"
                              "<routing><input>1</input><output>0</output><decibel>-9</decibel></routing>"
                              "</routings><outputchannels><channel><id>1</id><decibel>nan</decibel>"
                              "<mute>false</mute></channel></outputchannels></r>"),
               document));
    // Both routings go from input 1 to output 0. Only the first is kept, so its clamped gain is
    // expected below and the later -9 has no effect.
    ASSERT_EQ(1u, read.GetOutputChannel(0)->GetRoutingInfos().size());
    // an infinity clamps toward its sign, "nan" has none and counts as missing
    EXPECT_EQ(AudioRoutingConfig::CheckDecibel(HUGE_VAL),
              read.GetOutputChannel(0)->GetRoutingInfos()[0].gainDecibel);
    // Not-a-number has no sign to clamp toward, so the gain becomes 0. The rest of the channel
    // entry is still used, as the mute check shows.
    EXPECT_EQ(0.0, read.GetOutputChannel(1)->GetDecibel());
    EXPECT_FALSE(read.GetOutputMute(1));
    // finite channel gains stay as read, outside the routing range too
    read.FromXml(Parsed(QStringLiteral("<r inputsize='1' outputsize='1'><inputchannels><channel><id>0</id>"
                                       "<decibel>-300.5</decibel></channel></inputchannels></r>"),
                        document));
    // A routing gain would stop at -145 here; the channel gain keeps its -300.5.
    EXPECT_EQ(-300.5, read.GetInputChannel(0)->GetDecibel());
}

// Values that cannot be read as written: a gain beyond a double's range clamps toward its sign
// (an infinitely quiet gain is the quietest, never 0 dB), an id beyond int's range names no
// channel, other texts count as missing. Each replacement is logged once with what it replaced.
TEST(AudioRoutingXml, UnreadableValuesAreReplacedTowardTheirSignAndLogged)
{
    // Expected results for one faulty text. Expectations that a row does not concern stay at 0,
    // the gain of an untouched output channel.
    struct Case
    {
        const char* body; // inside <r inputsize='2' outputsize='2'>
        // The complete set of input and output pairs after the read; an empty list means that the
        // routing was dropped.
        VyxAudioTest::Routes routes;
        double routingGain;   // of the routing 1 -> 1, when stored
        double outputGain;    // of output channel 1
        const char* replaced; // the text the log names
    } cases[] = {
        {"<routings><routing><input>1</input><output>1</output><decibel>-1e400</decibel></routing></"
         "routings>",
         {{1, 1}},
         -145,
         0,
         "-1e400"},
        {"<routings><routing><input>1</input><output>1</output><decibel>1e400</decibel></routing></routings>",
         {{1, 1}},
         6,
         0,
         "1e400"},
        {"<outputchannels><channel><id>1</id><decibel>-1e400</decibel></channel></outputchannels>",
         {},
         0,
         -145,
         "-1e400"},
        {"<outputchannels><channel><id>1</id><decibel>+1E+999</decibel></channel></outputchannels>",
         {},
         0,
         6,
         "+1E+999"},
        {"<outputchannels><channel><id>1</id><decibel>-inf</decibel></channel></outputchannels>",
         {},
         0,
         -145,
         "-inf"},
        {"<outputchannels><channel><id>1</id><decibel>loud</decibel></channel></outputchannels>",
         {},
         0,
         0,
         "loud"},
        // beyond int: no channel has that id, so nothing is routed and no channel changes
        {"<routings><routing><input>4294967297</input><output>1</output></routing></routings>",
         {},
         0,
         0,
         "4294967297"},
        {"<routings><routing><input>1</input><output>-99999999999</output></routing></routings>",
         {},
         0,
         0,
         "-99999999999"},
        {"<outputchannels><channel><id>4294967297</id><decibel>-3</decibel></channel></outputchannels>",
         {},
         0,
         0,
         "4294967297"},
        // not a number: channel 0, as a missing id
        {"<routings><routing><input>one</input><output>1</output></routing></routings>",
         {{0, 1}},
         0,
         0,
         "one"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        QDomDocument document;
        AudioRoutingConfig read(1, 1);
        // A new capture for each row, so that the count of one below is not raised by earlier
        // rows.
        VyxTest::LogCapture log;
        read.FromXml(Parsed(
            QStringLiteral("<r inputsize='2' outputsize='2'>%1</r>").arg(QLatin1String(c.body)), document));
        // Compares the whole set, so a routing stored under a wrong id fails too. For example
        // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, giving the valid routing
        // 1 to 1.
        EXPECT_EQ(c.routes, VyxAudioTest::Stored(read));
        // Only some rows store this routing; the one with the text "one" stores 0 to 1 instead,
        // and its routingGain is not used.
        if (read.RoutingExists(1, 1))
        {
            EXPECT_EQ(c.routingGain, VyxAudioTest::Gain(read, 1, 1));
        }
        EXPECT_EQ(c.outputGain, read.GetOutputChannel(1)->GetDecibel());
        // The quotes belong to the searched text: a record naming "-1e400" cannot be taken for one
        // naming "1e400".
        EXPECT_EQ(1u, log.Find(2, "Modify", std::string("\"") + c.replaced + "\"").size()) << log.Dump();
    }

    // the same replacement, however often it occurs, is logged once per file
    QDomDocument document;
    AudioRoutingConfig read(1, 1);
    VyxTest::LogCapture log;
    const QString quiet = QStringLiteral("<decibel>-1e400</decibel>");
    // QString::arg replaces each occurrence of %1, so the same text lands in two routings and one
    // input channel.
    read.FromXml(Parsed(QStringLiteral("<r inputsize='2' outputsize='2'><routings>"
                                       "<routing><input>0</input><output>0</output>%1</routing>"
                                       "<routing><input>1</input><output>1</output>%1</routing></routings>"
                                       "<inputchannels><channel><id>0</id>%1</channel></inputchannels></r>")
                            .arg(quiet),
                        document));
    EXPECT_EQ(-145.0, VyxAudioTest::Gain(read, 0, 0));
    EXPECT_EQ(-145.0, VyxAudioTest::Gain(read, 1, 1));
    EXPECT_EQ(-145.0, read.GetInputChannel(0)->GetDecibel());
    // Three replacements of the same text, for routings and a channel alike, leave a single
    // record.
    EXPECT_EQ(1u, log.Find(2, "Modify", "\"-1e400\"").size()) << log.Dump();
    // The capture still holds the record of the first read. A total of two shows that suppressing
    // repeats ends with each FromXml call and does not last for the object's life.
    read.FromXml(document.documentElement());
    EXPECT_EQ(2u, log.Find(2, "Modify", "\"-1e400\"").size()) << "once per file read";
}

// Every spelling of an infinity or an overflowing numeral that a reader may meet clamps toward
// its sign, for a routing's gain and a channel's gain alike; a NaN in any spelling stays missing.
TEST(AudioRoutingXml, EverySpellingOfAnInfinityClampsTowardItsSign)
{
    // Each text is used for a routing and a channel. Besides the infinities there are three rows
    // expecting 0: two spellings of NaN, and "-infinite", which starts like an infinity but is no
    // such spelling.
    const struct
    {
        const char* text;
        double routingGain; // as stored for the routing 0 -> 0
        double channelGain; // as stored for output channel 0
    } cases[] = {
        {"-Infinity", -145, -145},
        {"-infinity", -145, -145},
        {"-INFINITY", -145, -145},
        {"Infinity", 6, 6},
        {"+Infinity", 6, 6},
        {"infinity", 6, 6},
        {"-INF", -145, -145},
        {"-Inf", -145, -145},
        {"+inf", 6, 6},
        {"INF", 6, 6},
        {" -infinity ", -145, -145},
        {"-1e400", -145, -145},
        {"-1.5E+309", -145, -145},
        {"1e99999", 6, 6},
        {"NaN", 0, 0},
        {"-nan", 0, 0},
        {"-infinite", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        QDomDocument document;
        AudioRoutingConfig read(1, 1);
        VyxTest::LogCapture log;
        read.FromXml(
            Parsed(QStringLiteral("<r inputsize='1' outputsize='1'><routings><routing><input>0</input>"
                                  "<output>0</output><decibel>%1</decibel></routing></routings>"
                                  "<outputchannels><channel><id>0</id><decibel>%1</decibel>"
                                  "</channel></outputchannels></r>")
                       .arg(QLatin1String(c.text)),
                   document));
        // An unusable gain does not discard the routing: even for NaN it is stored, with 0 dB. The
        // gain is looked up only once the routing is known to exist.
        ASSERT_TRUE(read.RoutingExists(0, 0));
        EXPECT_EQ(c.routingGain, VyxAudioTest::Gain(read, 0, 0));
        EXPECT_EQ(c.channelGain, read.GetOutputChannel(0)->GetDecibel());
        // The text occurs twice in the XML but is logged once. It is searched for exactly as
        // given, so the row with surrounding spaces expects them in the record too.
        EXPECT_EQ(1u, log.Find(2, "Modify", std::string("\"") + c.text + "\"").size()) << log.Dump();
    }
}

// Whatever gain a configuration holds is written so that reading the file gives the same double;
// values that 16 digits already give keep their old text.
TEST(AudioRoutingXml, GainsReadBackExactly)
{
    // Channel gains are not limited to the routing range, so the list reaches from the smallest
    // positive double, about 4.94e-324, to the largest of either sign.
    const double channelGains[] = {-27651404217685211.19,
                                   0.1 + 0.2,
                                   1.0 / 3,
                                   -1e-300,
                                   4.9406564584124654e-324,
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::max(),
                                   123456789.12345679,
                                   -7.25};
    // Routing gains have to lie within -145 to 6, or clamping would change them before they are
    // written. The first is the double next to -145; rounded to 16 digits it would be written as
    // -145.
    const double routingGains[] = {-144.99999999999997, 0.1 + 0.2, -1.0 / 3,
                                   5.9999999999999991,  -1e-300,   -12.5};
    for (const double gain : channelGains)
    {
        SCOPED_TRACE(gain);
        AudioRoutingConfig config(1, 1);
        config.GetOutputChannel(0)->SetDecibel(gain);
        config.SetOutputMute(0, false); // written also when the gain is within 1e-10 of 0
        // Declared outside the call below, because the element that WrittenAndParsed returns
        // refers into it while FromXml reads.
        QDomDocument parsed;
        AudioRoutingConfig read(1, 1);
        read.FromXml(WrittenAndParsed(config, parsed));
        // Exact comparison on purpose: a tolerance would hide the loss of the last digit, which is
        // what this test looks for.
        EXPECT_EQ(gain, read.GetOutputChannel(0)->GetDecibel());
    }
    for (const double gain : routingGains)
    {
        SCOPED_TRACE(gain);
        AudioRoutingConfig config(1, 1);
        ASSERT_TRUE(config.AddRouting(0, 0, gain));
        QDomDocument parsed;
        AudioRoutingConfig read(1, 1);
        read.FromXml(WrittenAndParsed(config, parsed));
        EXPECT_EQ(gain, VyxAudioTest::Gain(read, 0, 0));
    }

    AudioRoutingConfig config(1, 1);
    config.GetOutputChannel(0)->SetDecibel(-7.25);
    config.AddRouting(0, 0, 0.1 + 0.2);
    QDomDocument parsed;
    const QDomElement root = WrittenAndParsed(config, parsed);
    // Sixteen digits are enough for -7.25, so the text stays short and is not padded.
    EXPECT_EQ(QStringLiteral("-7.25"), root.firstChildElement("outputchannels")
                                           .firstChildElement("channel")
                                           .firstChildElement("decibel")
                                           .text());
    // With 16 digits this gain would be written as 0.3, which is a different double from 0.1 +
    // 0.2, so the 17th digit is needed.
    EXPECT_EQ(
        QStringLiteral("0.30000000000000004"),
        root.firstChildElement("routings").firstChildElement("routing").firstChildElement("decibel").text());
}

} // namespace
