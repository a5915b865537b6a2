/*
 * Saves configurations to XML, loads them into a configuration of other sizes and expects the
 * result to equal the source. The cases go from single names, through sizes around each bound, to
 * random sequences of edits, all by way of one helper that can pass the document on as encoded
 * bytes or as text. Equality is the main check, so a property that the comparison ignored could be
 * lost in the file unnoticed.
 */
#include <climits>
#include <random>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDomDocument>

#include <gtest/gtest.h>

#include "vyxcore/audio/AudioRoutingConfig.h"

using VyxCore::AudioRoutingConfig;

namespace
{

// Saved as the file is, indented bytes or text, and read into a configuration of other sizes.
AudioRoutingConfig SavedAndLoaded(const AudioRoutingConfig& config, bool asBytes)
{
    // The root must be appended to the document, or the output would lack it.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("audiorouting"));
    document.appendChild(root);
    config.ToXml(root);
    QDomDocument parsed;
    // The two forms take different ways: bytes are encoded and decoded again, while text goes to
    // the parser as characters. A name could survive one and not the other.
    const bool ok = asBytes ? bool(parsed.setContent(document.toByteArray(1)))
                            : bool(parsed.setContent(document.toString()));
    // A fatal assertion is not possible here, since it needs a function that returns nothing.
    EXPECT_TRUE(ok) << document.toString().toStdString();
    // Starts at 7 by 3 so that a size which is not loaded shows up as a difference.
    AudioRoutingConfig read(7, 3);
    read.FromXml(parsed.documentElement());
    return read;
}

// Names with controls or broken UTF-8 would garble the failure output, so traces show their bytes
// as hex digits.
std::string Hex(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// Names of every class that a channel name can hold: controls, noncharacters, blanks, byte order
// marks, NUL and bytes that are not UTF-8.
const std::vector<std::string>& RoutingNames()
{
    // Names containing a NUL are given a length or a count, as a plain literal would end there.
    // One name is split into two literals because the C and e of the second part are hex digits
    // and would extend the escape before them.
    static const std::vector<std::string> names = {
        "Left",
        "x\x01y",
        "\x1b[31mred\x1b[0m",
        std::string("a\0b", 3),
        std::string(1, '\0'),
        "\x7f\xc2\x80\xc2\x9f",
        "\xef\xbf\xbe",
        "a\xef\xbf\xbf",
        " ",
        "  ",
        "\t",
        "\n",
        "\r",
        "\r\n",
        " a\tb\r\n",
        "a\rb",
        "\xc2\xa0",
        "\xe3\x80\x80",
        "\xe2\x80\xa8",
        "\xc2\x85",
        "\xe1\x9a\x80\xe2\x80\x80\xe2\x80\xaf",
        "\xef\xbb\xbf"
        "Centre",
        "\xef\xbb\xbf",
        "Centre\xef\xbb\xbf",
        "\xff",
        "\xc0\x80",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xe2\x82",
        "\\u0041\\",
        "<&>\"']]>",
        "Kanal \xc3\xa4 \xf0\x9f\x8e\xb5",
    };
    return names;
}
} // namespace

TEST(AudioRoutingFile, EveryChannelNameLoadsBack)
{
    for (const std::string& name : RoutingNames())
    {
        for (bool asBytes : {false, true})
        {
            SCOPED_TRACE(Hex(name) + (asBytes ? " bytes" : " text"));
            AudioRoutingConfig config(3, 2);
            config.AddRouting(2, 1, -3);
            config.GetInputChannel(1)->SetName(name);
            // The doubled name puts the end of a name directly before its start, which adds
            // sequences that the list does not hold.
            config.GetOutputChannel(1)->SetName(name + name);
            const AudioRoutingConfig read = SavedAndLoaded(config, asBytes);
            EXPECT_EQ(config, read);
            // Also covered by the comparison above, but this one shows the name that differs.
            EXPECT_EQ(name, read.GetInputChannel(1)->GetName());
            // A difficult name must not cost the rest of the configuration.
            EXPECT_TRUE(read.RoutingExists(2, 1));
        }
    }
}

// Every size a configuration can be given either is refused, changing nothing, or loads back.
TEST(AudioRoutingFile, SizesAtAndBeyondEachBoundLoadBackOrAreRefused)
{
    // Each bound has its neighbours: 31, 32 and 33 for outputs, 255, 256 and 257 for inputs, 0 and
    // 1 for the lower ends. All 196 pairs are tried.
    const int sizes[] = {INT_MIN, -1, 0, 1, 2, 16, 31, 32, 33, 255, 256, 257, 300, INT_MAX};
    for (int inputs : sizes)
    {
        for (int outputs : sizes)
        {
            SCOPED_TRACE(std::to_string(inputs) + "/" + std::to_string(outputs));
            // The constructor limits sizes where the setters refuse them: 300/33 becomes 256/32
            // and 0/0 becomes 0/1.
            const AudioRoutingConfig made(inputs, outputs);
            EXPECT_GE(made.GetInputSize(), 0);
            EXPECT_LE(made.GetInputSize(), AudioRoutingConfig::mMaxInputSize);
            EXPECT_GE(made.GetOutputSize(), 1);
            EXPECT_LE(made.GetOutputSize(), AudioRoutingConfig::mMaxOutputSize);
            EXPECT_EQ(made, SavedAndLoaded(made, false));
        }
    }
    for (int size : sizes)
    {
        SCOPED_TRACE(size);
        AudioRoutingConfig config(2, 2);
        config.AddRouting(1, 1, -6);
        config.GetInputChannel(1)->SetName("kept");
        const AudioRoutingConfig before(config);
        const bool inputTaken = config.SetInputSize(size);
        // Zero inputs can be constructed but not set. The current size 2 counts as accepted
        // although nothing changes.
        EXPECT_EQ(size >= 1 && size <= 256, inputTaken);
        if (!inputTaken)
        {
            EXPECT_EQ(before, config);
        }
        // Runs for refused sizes too. At size 1 the routing 1 -> 1 and the name are gone, and the
        // smaller configuration must still load back.
        EXPECT_EQ(config, SavedAndLoaded(config, true));

        // Starts from the copy so that the input resize above has no influence.
        AudioRoutingConfig outputs(before);
        const bool outputTaken = outputs.SetOutputSize(size);
        EXPECT_EQ(size >= 1 && size <= 32, outputTaken);
        if (!outputTaken)
        {
            EXPECT_EQ(before, outputs);
        }
        EXPECT_EQ(outputs, SavedAndLoaded(outputs, true));
    }
}

// Whole configurations built at random through every setter load back equal.
TEST(AudioRoutingFile, RandomConfigurationsLoadBackEqual)
{
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may give other numbers in another one.
    std::mt19937 random(6020);
    // Both ends are included, so an index must stop at the size minus one.
    const auto pick = [&random](int lowest, int highest)
    { return std::uniform_int_distribution<int>(lowest, highest)(random); };
    const auto randomSize = [&]()
    {
        // Three draws in ten lie around a limit: zero and below, the 256 inputs or the 32 outputs.
        // The others stay small to keep most rounds quick.
        switch (pick(0, 9))
        {
        case 0:
            return pick(-3, 0);
        case 1:
            return pick(250, 300);
        case 2:
            return pick(30, 40);
        default:
            return pick(1, 6);
        }
    };
    const auto randomName = [&]()
    {
        const int kind = pick(0, 3);
        if (kind == 0)
        {
            // Written as a string object because all returns of the lambda must have the same
            // type.
            return std::string();
        }
        if (kind == 1)
        {
            return RoutingNames()[static_cast<std::size_t>(pick(0, int(RoutingNames().size()) - 1))];
        }
        std::string name;
        for (int i = pick(0, 6); i > 0; --i)
        {
            // Kind 2 takes any byte value. Kind 3 takes one of 12 characters: the 11 written ones,
            // with blanks and pieces of an escape sequence, and at index 11 the NUL that ends the
            // literal.
            name += static_cast<char>(kind == 2 ? pick(0, 255) : " \t\r\n\\u0Aa\xc2\xa0"[pick(0, 11)]);
        }
        return name;
    };
    const auto randomGain = [&]()
    {
        // One third has no finite decimal form, so it comes back equal only if enough digits are
        // written.
        const double gains[] = {0.0, -0.0, 1e-11, -145.0, 6.0, 1.0 / 3, -99.5};
        // The random range goes past both gain limits, -145 and 6.
        return pick(0, 1) ? gains[pick(0, 6)] : std::uniform_real_distribution<double>(-200, 20)(random);
    };

    for (int round = 0; round < 1000; ++round)
    {
        AudioRoutingConfig config(randomSize(), randomSize());
        for (int step = pick(0, 12); step > 0; --step)
        {
            // Read again in each step, since an earlier one may have resized the configuration.
            const int inputs = config.GetInputSize();
            const int outputs = config.GetOutputSize();
            switch (pick(0, 9))
            {
            case 0:
                config.SetInputSize(randomSize());
                break;
            case 1:
                config.SetOutputSize(randomSize());
                break;
            case 2:
            case 3:
                // Ids run from one below the valid range to one above it, so refused routings are
                // mixed in.
                config.AddRouting(pick(-1, inputs), pick(-1, outputs), randomGain());
                break;
            case 4:
                config.SetInputMute(pick(0, inputs), pick(0, 1) == 1);
                config.SetOutputMute(pick(0, outputs), pick(0, 1) == 1);
                break;
            case 5:
                // Both -1 and an id equal to the size leave the side without a solo.
                config.SetInputSolo(pick(-1, inputs));
                config.SetOutputSolo(pick(-1, outputs));
                break;
            case 6:
                // The highest id has no channel, and the empty pointer skips the edit.
                if (const auto channel = config.GetInputChannel(pick(0, inputs)))
                {
                    channel->SetName(randomName());
                    channel->SetDecibel(randomGain());
                }
                break;
            case 7:
                if (const auto channel = config.GetOutputChannel(pick(0, outputs)))
                {
                    channel->SetName(randomName());
                    channel->SetDecibel(randomGain());
                }
                break;
            case 8:
                config.ResetConfig();
                break;
            default:
                // Uses the generator directly because the mask needs all 32 bits, which the int
                // range of pick cannot give.
                config.SetOutputChannelMask(static_cast<std::uint32_t>(random()));
                break;
            }
        }
        const AudioRoutingConfig read = SavedAndLoaded(config, round % 2 == 0);
        // Stops at the first failing round, whose number tells how far to replay the sequence.
        ASSERT_EQ(config, read) << "round " << round;
    }
}
