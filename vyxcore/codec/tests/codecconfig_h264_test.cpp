/*
 * Checks how the H.264 settings set keeps its options consistent with one another. Level and
 * profile together give the top of the bit rate range, and the bit rate setters clamp to that
 * range and keep the average at or below the stored maximum. The profile also governs the speed
 * preset and whether 4:2:2 chroma is accepted. These rules act when a setter is called, against
 * what is stored at that moment, so several tests depend on the order of their calls.
 */
#include "vyxcore/codec/CodecConfigH264.h"

#include <gtest/gtest.h>

#include <QDomDocument>

using VyxCore::CodecConfigH264;

namespace
{

// An absent key also reads as 0 here, so a check for 0 does not prove that the option is stored.
int Option(const CodecConfigH264& rConfig, const char* pKey)
{
    return rConfig.GetOptionValue(pKey).toInt();
}

// Casting from a plain number lets tests loop over levels and pass values that the setters do not
// accept.
CodecConfigH264::VideoLevel Level(int value)
{
    return static_cast<CodecConfigH264::VideoLevel>(value);
}

CodecConfigH264::VideoProfile Profile(int value)
{
    return static_cast<CodecConfigH264::VideoProfile>(value);
}

} // namespace

TEST(CodecConfigH264, NewSetHoldsTheDefaults)
{
    const CodecConfigH264 config;
    const QList<QPair<const char*, int>> expected = {
        {"ffmedia_format", 0},       {"ffmedia_vcodec", 0},       {"ffmedia_schannels", 2},
        {"ffmedia_profile", 3},      {"ffmedia_rcmode", 0},       {"ffmedia_spreset", 2},
        {"ffmedia_vbitrate", 12500}, {"ffmedia_vmaxrate", 25000}, {"ffmedia_acodec", 0},
        {"ffmedia_abitrate", 128},   {"ffmedia_chroma", 0},       {"ffmedia_level", 11},
        {"ffmedia_gopsize", 30}};
    for (const auto& entry : expected)
    {
        // Compares text and not numbers, so an absent key fails even where the expected value is
        // 0.
        EXPECT_EQ(config.GetOptionValue(entry.first), QString::number(entry.second)) << entry.first;
    }
    // The upper end follows from the default level 11 and profile 3: 20000 from the table in the
    // next test, times 1.25, gives 25000.
    EXPECT_EQ(config.GetBitrateRange(), VyxCore::CodecConfig::Range(1000, 25000));
    EXPECT_EQ(config.GetGopSizeRange(), VyxCore::CodecConfig::Range(1, 120));
}

TEST(CodecConfigH264, BitrateMaximumByLevelAndProfile)
{
    const CodecConfigH264 config;
    // Indexed by level number, for profiles 0 and 1, which leave the level's rate unscaled.
    const int factorOne[] = {64,    128,   192,   384,   768,   2000,  4000,  4000,
                             10000, 14000, 20000, 20000, 50000, 50000, 135000};
    for (int level = 0; level < 15; ++level)
    {
        EXPECT_EQ(config.CalculateBitrateRangeMax(Level(level), Profile(0)), factorOne[level]) << level;
        EXPECT_EQ(config.CalculateBitrateRangeMax(Level(level), Profile(1)), factorOne[level]) << level;
    }
    struct Case
    {
        int level;
        int profile;
        int maximum;
    };
    // The other profiles scale the level's rate: 3 by 1.25, 4 by 3, and 2 and 6 by 4. For example
    // level 9 with profile 2 gives 14000 * 4 = 56000. The levels outside 0 to 14 used here start
    // from 240000, so -1 with profile 3 gives 300000.
    const Case cases[] = {{8, 0, 10000},   {11, 4, 60000},  {20, 1, 240000}, {14, 3, 168750}, {-1, 3, 300000},
                          {15, 4, 720000}, {15, 6, 960000}, {9, 2, 56000},   {9, 1, 14000}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(config.CalculateBitrateRangeMax(Level(c.level), Profile(c.profile)), c.maximum)
            << c.level << "/" << c.profile;
    }

    CodecConfigH264 main;
    main.SetVideoProfile(CodecConfigH264::eProfileMain);
    main.SetVideoLevel(CodecConfigH264::eLevel3_1);
    EXPECT_EQ(main.GetBitrateRange(), VyxCore::CodecConfig::Range(1000, 14000));
}

TEST(CodecConfigH264, ProfileKeepsTheSpeedPresetListed)
{
    for (CodecConfigH264::VideoProfile profile :
         {CodecConfigH264::eProfileHigh10, CodecConfigH264::eProfileHigh422})
    {
        CodecConfigH264 config;
        config.SetVideoProfile(profile);
        // A new set stores speed 2, so the 1 comes from the profile change. The slow speed, 0, can
        // still be chosen afterwards.
        EXPECT_EQ(Option(config, "ffmedia_spreset"), 1);
        EXPECT_EQ(Option(config, "ffmedia_profile"), profile);
        config.SetVideoSpeedPreset(CodecConfigH264::eSpeedSlow);
        EXPECT_EQ(Option(config, "ffmedia_spreset"), 0);
    }

    CodecConfigH264 config;
    // Profile 2 has a bit rate factor of its own, yet the setter does not take it and stores 0.
    config.SetVideoProfile(Profile(2));
    EXPECT_EQ(Option(config, "ffmedia_profile"), 0);
}

TEST(CodecConfigH264, ChromaFollowsTheStoredProfile)
{
    CodecConfigH264 config;
    // Refused because the profile is still the default; the same call succeeds once High 4:2:2 is
    // stored, so the profile must be set first.
    config.SetChromaMode(CodecConfigH264::eChroma422);
    EXPECT_EQ(Option(config, "ffmedia_chroma"), 0);
    config.SetVideoProfile(CodecConfigH264::eProfileHigh422);
    config.SetChromaMode(CodecConfigH264::eChroma422);
    EXPECT_EQ(Option(config, "ffmedia_chroma"), 1);
    // leaving 4:2:2 keeps the stored mode
    config.SetVideoProfile(CodecConfigH264::eProfileHigh);
    EXPECT_EQ(Option(config, "ffmedia_chroma"), 1);
}

TEST(CodecConfigH264, BitratesStayInRangeAndOrder)
{
    CodecConfigH264 config;
    config.SetVideoBitrate(30000);
    EXPECT_EQ(Option(config, "ffmedia_vbitrate"), 25000);
    config.SetVideoBitrate(500);
    EXPECT_EQ(Option(config, "ffmedia_vbitrate"), 1000);

    CodecConfigH264 lowered;
    // The default average of 12500 would exceed the new maximum, so it is pulled down to 10000 as
    // well. Raising the maximum later does not bring the old average back.
    lowered.SetVideoMaxBitrate(10000);
    EXPECT_EQ(Option(lowered, "ffmedia_vmaxrate"), 10000);
    EXPECT_EQ(Option(lowered, "ffmedia_vbitrate"), 10000);
    lowered.SetVideoMaxBitrate(90000);
    EXPECT_EQ(Option(lowered, "ffmedia_vmaxrate"), 25000);
    EXPECT_EQ(Option(lowered, "ffmedia_vbitrate"), 10000);

    // without a stored maximum the average has nothing to stay under
    CodecConfigH264 cleared;
    cleared.Clear();
    // Level and profile are put back so that the bit rate range can be worked out again. What the
    // average still lacks is a stored maximum, which counts as 0 and brings 5000 down to 0.
    cleared.SetVideoLevel(CodecConfigH264::eLevel4);
    cleared.SetVideoProfile(CodecConfigH264::eProfileHigh);
    cleared.SetVideoBitrate(5000);
    EXPECT_EQ(cleared.GetOptionValue("ffmedia_vbitrate"), "0");

    // a new level does not clamp what is stored
    CodecConfigH264 level;
    level.SetVideoLevel(CodecConfigH264::eLevel3);
    EXPECT_EQ(Option(level, "ffmedia_vmaxrate"), 25000);
}

TEST(CodecConfigH264, RangeAndListSetters)
{
    CodecConfigH264 config;
    config.SetGopSize(0);
    EXPECT_EQ(Option(config, "ffmedia_gopsize"), 1);
    config.SetGopSize(500);
    EXPECT_EQ(Option(config, "ffmedia_gopsize"), 120);
    // Settings chosen from a list do not go to the nearest entry or keep the old one: 100 becomes
    // 64 although 128 was stored, and level 3 becomes 8 although 11 was stored. Range settings
    // such as the GOP size are clamped to the nearer end.
    config.SetAudioBitrate(static_cast<CodecConfigH264::AudioBitrate>(100));
    EXPECT_EQ(Option(config, "ffmedia_abitrate"), 64);
    config.SetVideoLevel(Level(3));
    EXPECT_EQ(Option(config, "ffmedia_level"), 8);
    config.SetVideoRateControlMode(CodecConfigH264::eRateCrf25);
    EXPECT_EQ(Option(config, "ffmedia_rcmode"), 8);
    EXPECT_EQ(config.GetVideoRateControlModeList().size(), 9);
    EXPECT_EQ(config.GetVideoLevelList().last().text, "4.0");
}

TEST(CodecConfigH264, XmlRoundTrip)
{
    CodecConfigH264 config;
    config.SetVideoProfile(CodecConfigH264::eProfileHigh10);
    // 40000 is above the 25000 that a new set allows, so the profile has to be changed first.
    // Values that differ from the defaults matter here, because the copy below starts out with the
    // defaults.
    config.SetVideoMaxBitrate(40000);
    QDomDocument document;
    QDomElement root = document.createElement("h264");
    document.appendChild(root);
    config.ToXml(root);

    CodecConfigH264 copy;
    copy.FromXml(root, CodecConfigH264());
    EXPECT_TRUE(copy == config);
}
