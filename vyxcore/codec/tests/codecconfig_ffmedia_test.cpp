/*
 * Exercises the FFMedia settings set and reads it back in three ways: typed getters, the raw
 * option text, and the full key map that Settings rebuilds from the XML form. The format type
 * constructor and SetUserPreset fill in groups of options, and later setters work on what is then
 * stored, so the order of calls inside a test matters. The enum text conversions and the XML round
 * trip come last. The tests share no state, since each builds its own sets.
 */
#include "vyxcore/codec/CodecConfigFFMedia.h"
#include "vyxcore/codec/tests/CodecTestSupport.h"

#include <gtest/gtest.h>

using VyxCore::CodecConfigFFMedia;
using namespace mediacodecs;

namespace
{

// Same type as the result of Settings, so a comparison covers the whole set: an extra key fails it
// just as a missing or changed one does.
typedef QMap<QString, QString> Map;

// toInt gives 0 for an absent key as well as for a stored "0". Checks that an option was removed
// therefore test the text with isNull instead of using this helper.
int Option(const CodecConfigFFMedia& rConfig, const char* pKey)
{
    return rConfig.GetOptionValue(pKey).toInt();
}

} // namespace

TEST(CodecConfigFFMedia, ConstructedForAFormatTypeAppliesProxy)
{
    const CodecConfigFFMedia config(VyxCore::eFormatTypeMPEG4, true, true);
    // The map has no maximum bit rate and no GOP size. The 0 and -1 expected from the getters
    // below are thus their answers for a setting that is not stored.
    const Map expected = {{"additionals/userpreset", "proxy"}, {"additionals/formattype", "mpeg4"},
                          {"additionals/video", "true"},       {"additionals/audio", "true"},
                          {"options/ffmedia_format", "0"},     {"options/ffmedia_vcodec", "0"},
                          {"options/ffmedia_profile", "1"},    {"options/ffmedia_rcmode", "0"},
                          {"options/ffmedia_spreset", "5"},    {"options/ffmedia_vbitrate", "1900"},
                          {"options/ffmedia_acodec", "0"},     {"options/ffmedia_abitrate", "128"}};
    EXPECT_EQ(VyxTest::Settings(config), expected);
    EXPECT_EQ(config.GetVideoMaximumBitrate(), 0);
    EXPECT_EQ(config.GetGopSize(), -1);
    EXPECT_EQ(config.GetUserPreset(), CodecConfigFFMedia::eUserPresetProxy);

    // no media format for an unknown type
    const CodecConfigFFMedia unknown(VyxCore::eFormatTypeUnknown, true, false);
    // The format key is still written for an unknown type, as "-1", while turning audio off leaves
    // the audio codec key out altogether. isNull tells that absence from an empty text.
    EXPECT_EQ(unknown.GetOptionValue("ffmedia_format"), "-1");
    EXPECT_TRUE(unknown.GetOptionValue("ffmedia_acodec").isNull());
}

TEST(CodecConfigFFMedia, DefaultsHoldOnlyThePreset)
{
    const CodecConfigFFMedia plain;
    // Without a format type the set holds no options at all, but it does write the type and both
    // stream flags.
    const Map four = {{"additionals/userpreset", "proxy"},
                      {"additionals/formattype", "unknown"},
                      {"additionals/video", "false"},
                      {"additionals/audio", "false"}};
    EXPECT_EQ(VyxTest::Settings(plain), four);

    // Starting from a filled set shows that DefaultData removes what was there. It goes further
    // than the default constructor: the format type and the flags vanish too, and their getters
    // fall back to unknown and false.
    CodecConfigFFMedia config(VyxCore::eFormatTypeH264Stream, true, true);
    config.DefaultData(nullptr);
    EXPECT_EQ(VyxTest::Settings(config), Map({{"additionals/userpreset", "proxy"}}));
    EXPECT_EQ(config.GetFormatType(), VyxCore::eFormatTypeUnknown);
    EXPECT_FALSE(config.IsVideo());
}

TEST(CodecConfigFFMedia, UserPresets)
{
    CodecConfigFFMedia stream(VyxCore::eFormatTypeH264Stream, true, false);
    // Gives the preset a GOP size to remove; without this call the gopsize check in the loop below
    // could pass on a set that never had one.
    stream.SetVideoGopSize(60);
    stream.SetUserPreset(CodecConfigFFMedia::eUserPresetBluray);
    EXPECT_EQ(stream.GetValue("userpreset"), "bluray");
    EXPECT_EQ(Option(stream, "ffmedia_format"), 1);
    EXPECT_EQ(Option(stream, "ffmedia_profile"), 3);
    EXPECT_EQ(Option(stream, "ffmedia_rcmode"), 3);
    EXPECT_EQ(Option(stream, "ffmedia_spreset"), 6);
    EXPECT_EQ(Option(stream, "ffmedia_vpreset"), 10);
    for (const char* removed : {"ffmedia_vbitrate", "ffmedia_vmaxrate", "ffmedia_gopsize"})
    {
        EXPECT_TRUE(stream.GetOptionValue(removed).isNull()) << removed;
    }
    // This set was built without audio, and the preset must not bring an audio bit rate in.
    EXPECT_TRUE(stream.GetOptionValue("ffmedia_abitrate").isNull());

    // a preset the format type does not offer becomes Proxy
    CodecConfigFFMedia file(VyxCore::eFormatTypeMPEG4, true, true);
    // Moves the set away from Proxy first. Otherwise the rejected Bluray request could simply be
    // ignored and the comparison with a fresh Proxy set would still hold.
    file.SetUserPreset(CodecConfigFFMedia::eUserPresetDailiesSD);
    file.SetUserPreset(CodecConfigFFMedia::eUserPresetBluray);
    EXPECT_EQ(file.GetValue("userpreset"), "proxy");
    EXPECT_EQ(VyxTest::Settings(file),
              VyxTest::Settings(CodecConfigFFMedia(VyxCore::eFormatTypeMPEG4, true, true)));

    file.SetUserPreset(CodecConfigFFMedia::eUserPresetDailiesSD);
    EXPECT_EQ(Option(file, "ffmedia_format"), 0);
    EXPECT_EQ(file.GetVideoAverageBitrate(), 1000);
    EXPECT_EQ(file.GetVideoMaximumBitrate(), 1100);
    EXPECT_EQ(file.GetGopSize(), 120);

    // Falling back to Proxy must also drop the 1100 maximum and the GOP size of 120 that the
    // dailies preset stored, so the getters return to 0 and -1.
    file.SetUserPreset(CodecConfigFFMedia::eUserPresetBluray);
    EXPECT_EQ(file.GetVideoMaximumBitrate(), 0);
    EXPECT_EQ(file.GetGopSize(), -1);

    // Customized keeps what it does not set
    file.SetUserPreset(CodecConfigFFMedia::eUserPresetDailies720p);
    file.SetUserPreset(CodecConfigFFMedia::eUserPresetCustomized);
    EXPECT_EQ(file.GetUserPreset(), CodecConfigFFMedia::eUserPresetCustomized);
    EXPECT_EQ(file.GetVideoAverageBitrate(), 3500);
    EXPECT_EQ(file.GetVideoProfile(), 3);

    // The number of presets on offer depends on the format type: five for MPEG4, three for the
    // H.264 stream and two when the type is unknown.
    EXPECT_EQ(file.GetUserPresetList().size(), 5);
    EXPECT_EQ(stream.GetUserPresetList().size(), 3);
    EXPECT_EQ(CodecConfigFFMedia().GetUserPresetList().size(), 2);
}

TEST(CodecConfigFFMedia, BitratesAndGopSize)
{
    CodecConfigFFMedia config(VyxCore::eFormatTypeMPEG4, true, false);
    // The arguments are average, then maximum. An average above the maximum is lowered to it, so
    // 5000 and 3000 give 3000 for both, and a negative average becomes 0.
    config.SetVideoBitrates(5000, 3000);
    EXPECT_EQ(config.GetVideoAverageBitrate(), 3000);
    EXPECT_EQ(config.GetVideoMaximumBitrate(), 3000);
    config.SetVideoBitrates(-10, 100);
    EXPECT_EQ(config.GetVideoAverageBitrate(), 0);
    EXPECT_EQ(config.GetVideoMaximumBitrate(), 100);

    // a maximum of 0 is "Automatic", no maximum: it leaves the average as asked
    for (const int automatic : {0, -1})
    {
        config.SetVideoBitrates(1900, automatic);
        EXPECT_EQ(config.GetVideoAverageBitrate(), 1900);
        EXPECT_EQ(config.GetVideoMaximumBitrate(), 0);
    }

    // The profile has to be set before the rates because it decides what they may be. Under High10
    // the request for 5000 and 6000 ends as 0 and 0, while High reports a range up to 62500000.
    config.SetVideoProfile(eVideoProfileHigh10);
    config.SetVideoBitrates(5000, 6000);
    EXPECT_EQ(config.GetVideoAverageBitrate(), 0);
    EXPECT_EQ(config.GetVideoMaximumBitrate(), 0);
    config.SetVideoProfile(eVideoProfileHigh);
    EXPECT_EQ(config.GetVideoMaximumBitrateRange(), VyxCore::CodecConfig::Range(0, 62500000));

    // A negative size reads back as -1, the same answer as when no GOP size is stored, whereas 200
    // is cut to the upper limit of 120.
    config.SetVideoGopSize(-5);
    EXPECT_EQ(config.GetGopSize(), -1);
    config.SetVideoGopSize(200);
    EXPECT_EQ(config.GetGopSize(), 120);
}

TEST(CodecConfigFFMedia, TextTables)
{
    const CodecConfigFFMedia config;
    // Holds values as plain int and hides the enum casts in the two functions, so that one loop
    // can check enums of different types. The lambdas capture config by reference, so it must
    // outlive the table.
    struct Table
    {
        const char* name;
        QList<int> values;
        std::function<QByteArray(int)> toText;
        std::function<int(const QByteArray&)> fromText;
    };
    // Lists just the values that survive the trip to text and back. Gaps are deliberate input:
    // RCMode skips 9 and 10, and 9 is checked below to give "unknown". A new enum value needs its
    // number added here to be covered.
    const Table tables[] = {
        {"UserPreset",
         {1, 2, 3, 4, 5, 6},
         [&](int v) { return QByteArray(config.UserPresetToString(CodecConfigFFMedia::UserPreset(v))); },
         [&](const QByteArray& t) { return int(config.StringToUserPreset(t)); }},
        {"FormatType",
         {50, 51},
         [&](int v) { return QByteArray(config.FormatTypeToString(VyxCore::FormatType(v))); },
         [&](const QByteArray& t) { return int(config.StringToFormatType(t)); }},
        {"MediaFormat",
         {0, 1, 2, 3, 4},
         [&](int v) { return QByteArray(config.MediaFormatToString(MediaFormat(v))); },
         [&](const QByteArray& t) { return int(config.StringToMediaFormat(t)); }},
        {"VideoCodec",
         {0, 1, 2},
         [&](int v) { return QByteArray(config.VideoCodecToString(VideoCodec(v))); },
         [&](const QByteArray& t) { return int(config.StringToVideoCodec(t)); }},
        {"VideoProfile",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         [&](int v) { return QByteArray(config.VideoProfileToString(VideoProfile(v))); },
         [&](const QByteArray& t) { return int(config.StringToVideoProfile(t)); }},
        {"RCMode",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12},
         [&](int v) { return QByteArray(config.RCModeToString(RCMode(v))); },
         [&](const QByteArray& t) { return int(config.StringToRCMode(t)); }},
        {"X264Preset",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         [&](int v) { return QByteArray(config.X264PresetToString(X264Preset(v))); },
         [&](const QByteArray& t) { return int(config.StringToX264Preset(t)); }},
        {"VideoPreset",
         {10},
         [&](int v) { return QByteArray(config.VideoPresetToString(VideoPreset(v))); },
         [&](const QByteArray& t) { return int(config.StringToVideoPreset(t)); }},
        {"AudioCodec",
         {0, 1, 2},
         [&](int v) { return QByteArray(config.AudioCodecToString(AudioCodec(v))); },
         [&](const QByteArray& t) { return int(config.StringToAudioCodec(t)); }},
    };
    for (const Table& table : tables)
    {
        for (int value : table.values)
        {
            const QByteArray text = table.toText(value);
            // Checked apart from the round trip so that a value without a text of its own is
            // reported as such, with the table name and number.
            EXPECT_NE(text, "unknown") << table.name << " " << value;
            EXPECT_EQ(table.fromText(text), value) << table.name << " " << text.toStdString();
        }
        EXPECT_EQ(table.toText(99), "unknown") << table.name;
    }

    // "High" reads as 10, which lies outside the 0 to 9 that the table takes to text and back.
    EXPECT_EQ(config.StringToVideoProfile("High"), 10);
    EXPECT_STREQ(config.VideoProfileToString(eVideoProfileUnknown), "unknown");
    EXPECT_STREQ(config.RCModeToString(RCMode(9)), "unknown");
    // Unrecognised text does not end the same way everywhere: the rate control mode falls back to
    // ABR and the x264 preset to Normal, while the other conversions checked here return their
    // unknown value.
    EXPECT_EQ(config.StringToRCMode("unknown"), eRCModeABR);
    EXPECT_EQ(config.StringToX264Preset("x"), eX264PresetNormal);
    EXPECT_STREQ(config.X264PresetToString(eX264PresetNormal), "normal");
    EXPECT_EQ(config.StringToFormatType("x"), VyxCore::eFormatTypeUnknown);
    EXPECT_EQ(config.StringToVideoPreset("x"), eVideoPresetUnknown);
    EXPECT_EQ(config.StringToMediaFormat("x"), eMediaFormatUnknown);
    EXPECT_EQ(config.StringToVideoCodec("x"), eVideoCodecUnknown);
    EXPECT_EQ(config.StringToAudioCodec("x"), eAudioCodecUnknown);
    // Matching is case sensitive: the stored text is "proxy", so the capitalised form is not
    // recognised.
    EXPECT_EQ(config.StringToUserPreset("Proxy"), CodecConfigFFMedia::eUserPresetUnknown);
}

TEST(CodecConfigFFMedia, XmlRoundTrip)
{
    CodecConfigFFMedia config(VyxCore::eFormatTypeH264Stream, true, true);
    // Bluray moves the set away from what a new one holds. The copy starts from the default
    // constructor, so a setting lost on the way through XML would show up as a difference.
    config.SetUserPreset(CodecConfigFFMedia::eUserPresetBluray);
    EXPECT_TRUE(VyxTest::RoundTrip(config) == config);
}
