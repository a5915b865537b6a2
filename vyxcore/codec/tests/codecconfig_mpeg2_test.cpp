/*
 * Checks how a set of MPEG-2 settings starts out, changes and is read back. Values enter through
 * typed setters, which bring them into the list or range allowed at that moment, through
 * SetOptionValue, which stores the text without that adjustment, or in bulk through SetPreset,
 * DefaultData and FromXml. The getters are then compared with fixed numbers. The order of calls
 * inside a test matters, because the profile and level in force decide what the next setter
 * accepts, and one set is often carried through several steps. The tests share nothing but the
 * constant UUIDs.
 */
#include "vyxcore/codec/CodecConfigMPEG2.h"

#include <gtest/gtest.h>

#include <QDomDocument>

using VyxCore::CodecConfigMPEG2;

namespace
{

const QUuid kPreset1("{5a714323-02fa-4b3e-90aa-a2a16a115ecd}");
const QUuid kPreset2("{b84f8aaf-6803-4221-a477-22db4ec20405}");
const QUuid kPreset3("{4f2dfcd8-1bad-40b8-9565-e13d6097e689}");

// Reduces a list to its numbers, so a comparison covers the values and their order but not the
// display texts.
QList<int> Values(const VyxCore::CodecConfig::ValueList& rList)
{
    QList<int> values;
    for (const auto& item : rList)
    {
        values << item.value;
    }
    return values;
}

} // namespace

TEST(CodecConfigMPEG2, NewSetHoldsTheDefaults)
{
    CodecConfigMPEG2 config;
    EXPECT_EQ(config.GetProfile(), 1);
    EXPECT_EQ(config.GetLevel(), 4);
    EXPECT_EQ(config.GetChromaFormat(), 1);
    EXPECT_EQ(config.GetBitrateMode(), 0);
    EXPECT_EQ(config.GetAverageBitrate(), 15000000);
    EXPECT_EQ(config.GetMaxBitrate(), 18000000);
    EXPECT_EQ(config.GetMinBitrate(), 4000000);
    EXPECT_EQ(config.GetGopN(), 15);
    EXPECT_EQ(config.GetGopM(), 3);
    EXPECT_EQ(config.GetClosedGopInterval(), 0);
    EXPECT_EQ(config.GetDcPrecision(), 1);
    EXPECT_EQ(config.GetMsPrecision(), 17);
    EXPECT_EQ(config.GetAudioBitrate(), 14);
    EXPECT_EQ(config.GetOptionValue("mpegvc_type"), "2");
    EXPECT_EQ(config.GetOptionValue("mpegac_type"), "2");
    // isNull is stricter than an empty check: the option must be absent from a new set, while a
    // preset stores "44100" there.
    EXPECT_TRUE(config.GetOptionValue("frequency").isNull());
    // The stored value is the text of the null UUID, not a missing entry, and it still has to read
    // back as a null UUID and as preset 0.
    EXPECT_EQ(config.GetValue("vyx_preset_uuid"), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(config.GetPresetUuid().isNull());
    EXPECT_EQ(config.GetPreset(), 0);
    EXPECT_EQ(config.GetGopStructure(), "I BB P BB P BB P BB P BB I");
}

TEST(CodecConfigMPEG2, PresetTables)
{
    const CodecConfigMPEG2 config;
    const auto names = config.GetPresetList();
    // ASSERT ends the test on a wrong size, so names[3] below is not reached with an index outside
    // the list.
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(Values(names), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(names[0].text, "None");
    EXPECT_EQ(names[3].text, "I-Frame only, 50+MBit/s MPEG2-TS");

    struct Row
    {
        int number;
        QUuid uuid;
        int bitrate;
        int n;
        int m;
    };
    const Row rows[] = {
        {1, kPreset1, 10000000, 15, 3}, {2, kPreset2, 25000000, 15, 3}, {3, kPreset3, 50000000, 1, 1}};
    for (const Row& row : rows)
    {
        CodecConfigMPEG2 preset;
        preset.SetPreset(row.number);
        EXPECT_EQ(preset.GetPreset(), row.number);
        EXPECT_EQ(preset.GetPresetUuid(), row.uuid);
        EXPECT_EQ(preset.GetAverageBitrate(), row.bitrate);
        // A preset sets the maximum equal to the average but leaves the minimum at the default of
        // 4000000.
        EXPECT_EQ(preset.GetMaxBitrate(), row.bitrate);
        EXPECT_EQ(preset.GetMinBitrate(), 4000000);
        EXPECT_EQ(preset.GetGopN(), row.n);
        EXPECT_EQ(preset.GetGopM(), row.m);
        EXPECT_EQ(preset.GetOptionValue("mpegvc_type"), "50");
        EXPECT_EQ(preset.GetOptionValue("frequency"), "44100");
        EXPECT_EQ(preset.GetAudioBitrate(), 14);
        EXPECT_EQ(preset.GetMsPrecision(), 17);
    }
}

TEST(CodecConfigMPEG2, PresetTiesAndUnties)
{
    CodecConfigMPEG2 config;
    config.SetPreset(2);
    EXPECT_EQ(config.GetPreset(), 2);
    EXPECT_EQ(config.GetAverageBitrate(), 25000000);

    config.SetProfile(4);
    // Changing one setting is enough to untie the set: GetPreset falls to 0 although the UUID of
    // preset 2 stays stored. The UUID alone therefore does not tell whether a preset is in force.
    EXPECT_EQ(config.GetPreset(), 0);
    EXPECT_EQ(config.GetPresetUuid(), kPreset2);

    // an untied set starts again from the defaults
    config.SetPreset(1);
    EXPECT_EQ(config.GetPreset(), 1);
    EXPECT_EQ(config.GetProfile(), 1);

    // The set is tied to preset 1 here, so choosing 0 returns it to the defaults.
    config.SetPreset(0);
    EXPECT_TRUE(config == CodecConfigMPEG2());

    CodecConfigMPEG2 plain;
    // This set was never tied, so choosing 0 must keep its own N of 12 and not reset it. The
    // unknown number 9 must change nothing either.
    plain.SetGopN(12);
    CodecConfigMPEG2 before(plain);
    plain.SetPreset(0);
    EXPECT_TRUE(plain == before);
    plain.SetPreset(9);
    EXPECT_TRUE(plain == before);
}

TEST(CodecConfigMPEG2, DefaultDataCopiesOnlyTheSameCodec)
{
    CodecConfigMPEG2 source;
    source.SetPreset(3);
    CodecConfigMPEG2 config;
    config.DefaultData(&source);
    EXPECT_EQ(config.GetPreset(), 3);
    // A null pointer gives the defaults, so nothing of the preset 3 copied just before may remain.
    config.DefaultData(nullptr);
    EXPECT_TRUE(config == CodecConfigMPEG2());
}

TEST(CodecConfigMPEG2, ListBoundSettersFollowTheProfile)
{
    CodecConfigMPEG2 config;
    config.SetProfile(5);
    // Level 4 is not offered for profile 5, so the setter ends at 8.
    config.SetLevel(4);
    EXPECT_EQ(config.GetLevel(), 8);

    config.SetProfile(2); // not listed: the first profile
    EXPECT_EQ(config.GetProfile(), 1);
    // Storing the option directly gets past the list check that turned 2 into 1 above. The level
    // list then follows the stored profile and offers only 15.
    config.SetOptionValue("mpegvc_profile", "2");
    EXPECT_EQ(Values(config.GetLevelList()), QList<int>({15}));
    config.SetLevel(4);
    EXPECT_EQ(config.GetLevel(), 15);

    // a profile change keeps what is stored
    CodecConfigMPEG2 kept;
    kept.SetLevel(6);
    kept.SetChromaFormat(2);
    kept.SetProfile(4);
    EXPECT_EQ(kept.GetLevel(), 6);
    EXPECT_EQ(kept.GetChromaFormat(), 2);

    // The same value gives two results: 3 is turned into 0 under profile 4 and accepted under
    // profile 1. A caller has to set the profile before the settings that depend on it.
    kept.SetDcPrecision(3);
    EXPECT_EQ(kept.GetDcPrecision(), 0);
    kept.SetProfile(1);
    kept.SetDcPrecision(3);
    EXPECT_EQ(kept.GetDcPrecision(), 3);

    EXPECT_EQ(Values(kept.GetChromaFormatList()), QList<int>({2, 1}));
    kept.SetAudioBitrate(5);
    EXPECT_EQ(kept.GetAudioBitrate(), 4);
    kept.SetMsPrecision(12);
    EXPECT_EQ(kept.GetMsPrecision(), 0);
}

TEST(CodecConfigMPEG2, BitratesAndRanges)
{
    CodecConfigMPEG2 config;
    config.SetProfile(4);
    config.SetLevel(8);
    EXPECT_EQ(config.GetMaxBitrateRange(), VyxCore::CodecConfig::Range(192000, 15000000));
    // The arguments are average, minimum and maximum. Profile 4 with level 8 allows at most
    // 15000000, so the maximum of 30000000 is cut to that, and the average of 20000000 with it.
    config.SetBitrates(20000000, 5000000, 30000000);
    EXPECT_EQ(config.GetMinBitrate(), 5000000);
    EXPECT_EQ(config.GetMaxBitrate(), 15000000);
    EXPECT_EQ(config.GetAverageBitrate(), 15000000);

    // variable rate: the average is first brought between the rates as passed
    config.SetLevel(4);
    config.SetBitrates(20000000, 5000000, 30000000);
    EXPECT_EQ(config.GetAverageBitrate(), 20000000);
    // In mode 1 the average takes the maximum that was passed, 30000000, and the 20000000 given
    // for it has no effect.
    config.SetBitrateMode(1);
    config.SetBitrates(20000000, 5000000, 30000000);
    EXPECT_EQ(config.GetAverageBitrate(), 30000000);

    // All three rates lie under the lower limit and are raised to 192000.
    config.SetBitrates(100000, 100000, 100000);
    EXPECT_EQ(config.GetMinBitrate(), 192000);
    EXPECT_EQ(config.GetMaxBitrate(), 192000);
    EXPECT_EQ(config.GetAverageBitrate(), 192000);

    struct Case
    {
        int profile;
        int level;
        int maximum;
    };
    const Case maxima[] = {{5, 4, 15000000}, {4, 4, 80000000},  {4, 6, 60000000},
                           {4, 10, 4000000}, {1, 4, 100000000}, {1, 6, 80000000},
                           {1, 8, 20000000}, {7, 4, 300000000}, {7, 8, 50000000}};
    for (const Case& c : maxima)
    {
        // Both options are overwritten in every round, so no earlier pair leaks in. SetLevel could
        // not be used for the first row, since it does not accept level 4 under profile 5.
        config.SetOptionValue("mpegvc_profile", QString::number(c.profile));
        config.SetOptionValue("mpegvc_level", QString::number(c.level));
        EXPECT_EQ(config.GetAverageBitrateRange().second, c.maximum) << c.profile << "/" << c.level;
    }
}

TEST(CodecConfigMPEG2, GopSettingsAndRanges)
{
    CodecConfigMPEG2 config;
    config.SetGopN(40);
    EXPECT_EQ(config.GetGopN(), 27);
    config.SetGopM(0);
    EXPECT_EQ(config.GetGopM(), 1);
    config.SetClosedGopInterval(-3);
    EXPECT_EQ(config.GetClosedGopInterval(), 0);
    // The lower bound depends on the current value: it is 0 while the interval is 0, and 1 once an
    // interval is set.
    EXPECT_EQ(config.GetClosedGopIntervalRange(), VyxCore::CodecConfig::Range(0, 10));
    config.SetClosedGopInterval(12);
    EXPECT_EQ(config.GetClosedGopInterval(), 10);
    EXPECT_EQ(config.GetClosedGopIntervalRange(), VyxCore::CodecConfig::Range(1, 10));

    EXPECT_EQ(config.GetPFramesRange(), VyxCore::CodecConfig::Range(1, 8));
    config.SetGopN(1);
    EXPECT_EQ(config.GetPFramesRange(), VyxCore::CodecConfig::Range(0, 8));
    EXPECT_EQ(config.GetBFramesRange(), VyxCore::CodecConfig::Range(0, 2));
    EXPECT_EQ(Values(config.GetGopModeList()), QList<int>({0, 1}));
}

TEST(CodecConfigMPEG2, GopStructureTexts)
{
    struct Case
    {
        const char* n;
        const char* m;
        QString text;
    };
    const Case cases[] = {
        {"15", "3", "I BB P BB P BB P BB P BB I"},
        {"12", "1", "I P P P P P P P P P P P I"},
        {"2", "3", "I B I"},
        {"7", "2", "I B P B P B P I"},
        {"1", "3", "I I I I I I I I I I I I I I I I ..."},
        {"0", "3", "I I"},
        {"-4", "0", "I I"},
        {"4", "-2", "I P P P I"},
    };
    for (const Case& c : cases)
    {
        CodecConfigMPEG2 config;
        config.SetOptionValue("mpegvc_gopn", c.n);
        config.SetOptionValue("mpegvc_gopm", c.m);
        EXPECT_EQ(config.GetGopStructure(), c.text) << c.n << "/" << c.m;
    }
}

TEST(CodecConfigMPEG2, HugeGopFromXmlGivesABoundedText)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QStringLiteral("<codec><options><mpegvc_gopn>2147483647</mpegvc_gopn><mpegvc_gopm>0</mpegvc_gopm>"
                       "</options></codec>")));
    CodecConfigMPEG2 config;
    config.FromXml(document.documentElement(), CodecConfigMPEG2());
    // Loading does not clamp as SetGopN does, so the text builder must cope with the largest int
    // by itself.
    EXPECT_EQ(config.GetGopN(), 2147483647);

    const QString text = config.GetGopStructure();
    // One "I", a thousand times " P" and the closing " ..." give 1 + 2000 + 4 = 2005 characters,
    // however large N is.
    EXPECT_EQ(text.size(), 1 + 2 * 1000 + 4);
    EXPECT_TRUE(text.startsWith("I P P"));
    EXPECT_TRUE(text.endsWith(" P ..."));

    config.SetOptionValue("mpegvc_gopm", "3");
    EXPECT_TRUE(config.GetGopStructure().endsWith(" ..."));
    EXPECT_LT(config.GetGopStructure().size(), 2100);
}

TEST(CodecConfigMPEG2, XmlRoundTrip)
{
    CodecConfigMPEG2 config;
    config.SetPreset(1);
    // This unties the preset but keeps its UUID, and the reloaded set has to show that same mixed
    // state.
    config.SetGopN(9);
    QDomDocument document;
    QDomElement root = document.createElement("mpeg2");
    document.appendChild(root);
    config.ToXml(root);

    CodecConfigMPEG2 copy;
    copy.FromXml(root, CodecConfigMPEG2());
    EXPECT_TRUE(copy == config);
    EXPECT_EQ(copy.GetPresetUuid(), kPreset1);
    EXPECT_EQ(copy.GetPreset(), 0);
}
