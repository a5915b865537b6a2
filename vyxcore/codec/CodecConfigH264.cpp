/*
 * Keeps the encoder settings as integer options under text keys, with no data members of its own.
 * The setters for choices pass SetListOption the matching value list, and the chroma and speed
 * lists depend on the stored profile. The bit rate range is worked out on each request from the
 * stored level and profile, so those two have to be set before the bit rates. The setters of the
 * average and maximum bit rate each look at the other's stored value to keep the average from
 * ending above the maximum.
 */
#include "vyxcore/codec/CodecConfigH264.h"

#include <QCoreApplication>

namespace VyxCore
{

namespace
{

const char* const kContext = "CodecConfigH264";

const QByteArray kFormat("ffmedia_format");
const QByteArray kVideoCodec("ffmedia_vcodec");
const QByteArray kChannels("ffmedia_schannels");
const QByteArray kProfile("ffmedia_profile");
const QByteArray kRateControl("ffmedia_rcmode");
const QByteArray kSpeedPreset("ffmedia_spreset");
const QByteArray kVideoBitrate("ffmedia_vbitrate");
const QByteArray kVideoMaxBitrate("ffmedia_vmaxrate");
const QByteArray kAudioCodec("ffmedia_acodec");
const QByteArray kAudioBitrate("ffmedia_abitrate");
const QByteArray kChroma("ffmedia_chroma");
const QByteArray kLevel("ffmedia_level");
const QByteArray kGopSize("ffmedia_gopsize");

const int kMinimumBitrate = 1000;

// Maximum video bit rates (kbit/s) of levels 1 to 5 for the Baseline and Main profiles.
const int kLevelMaxBitrate[] = {64,    128,   192,   384,   768,   2000,  4000,  4000,
                                10000, 14000, 20000, 20000, 50000, 50000, 135000};
const int kLevelCount = int(sizeof(kLevelMaxBitrate) / sizeof(kLevelMaxBitrate[0]));
// Level 5.1, for any level number outside the table.
const int kFallbackMaxBitrate = 240000;

CodecConfig::ValueItemTemplate<int> Item(int value, const char* pText)
{
    // The translation context is "QObject"; kContext goes in as the disambiguation, which lets
    // equal texts of different codec classes have separate translations.
    return CodecConfig::ValueItemTemplate<int>(value,
                                               QCoreApplication::translate("QObject", pText, kContext));
}

bool HasShortSpeedList(int profile)
{
    return profile == CodecConfigH264::eProfileHigh10 || profile == CodecConfigH264::eProfileHigh422;
}

} // namespace

CodecConfigH264::CodecConfigH264()
{
    DefaultData(nullptr);
}

void CodecConfigH264::DefaultData(const CodecConfig* pDefault)
{
    // The cast gives null both for a null argument and for a set of another class, and either case
    // falls through to the defaults below. The constructor relies on this by passing nullptr.
    if (const CodecConfigH264* other = dynamic_cast<const CodecConfigH264*>(pDefault))
    {
        CodecConfig::operator=(*other);
        return;
    }
    Clear();
    SetIntOption(kFormat, 0);
    SetIntOption(kVideoCodec, 0);
    SetIntOption(kChannels, 2);
    SetIntOption(kProfile, eProfileHigh);
    SetIntOption(kRateControl, eRateAverageBitrate);
    SetIntOption(kSpeedPreset, eSpeedSlow);
    SetIntOption(kVideoBitrate, 12500);
    // This is exactly the limit for the default level and profile: 20000 for level 4.0, times 5/4
    // for High, gives 25000.
    SetIntOption(kVideoMaxBitrate, 25000);
    SetIntOption(kAudioCodec, eAudioAac);
    SetIntOption(kAudioBitrate, eAudio128);
    SetIntOption(kChroma, eChroma420);
    SetIntOption(kLevel, eLevel4);
    SetIntOption(kGopSize, 30);
}

void CodecConfigH264::SetVideoProfile(VideoProfile profile)
{
    // Tests the argument, because the stored profile is still the old one here. A stored Slow (2)
    // becomes Medium (1), while Fast and Medium stay; without this step the set could hold a speed
    // that GetVideoSpeedPresetList does not offer for the new profile.
    if (HasShortSpeedList(profile) && GetIntOption(kSpeedPreset) > eSpeedMedium)
    {
        SetIntOption(kSpeedPreset, eSpeedMedium);
    }
    SetListOption(kProfile, GetVideoProfileList(), profile);
}

void CodecConfigH264::SetVideoLevel(VideoLevel level)
{
    SetListOption(kLevel, GetVideoLevelList(), level);
}
void CodecConfigH264::SetChromaMode(ChromaMode mode)
{
    SetListOption(kChroma, GetChromaModeList(), mode);
}

void CodecConfigH264::SetVideoRateControlMode(VideoRateControlMode mode)
{
    SetListOption(kRateControl, GetVideoRateControlModeList(), mode);
}

void CodecConfigH264::SetVideoSpeedPreset(VideoSpeedPreset preset)
{
    SetListOption(kSpeedPreset, GetVideoSpeedPresetList(), preset);
}

void CodecConfigH264::SetVideoBitrate(int bitrate)
{
    int result = ClampToRange(GetBitrateRange(), bitrate);
    const int maximum = GetIntOption(kVideoMaxBitrate);
    // With a stored maximum of 8000, a request for 12500 ends as 8000. To raise both rates, call
    // SetVideoMaxBitrate first.
    if (maximum < result)
    {
        result = maximum;
    }
    SetIntOption(kVideoBitrate, result);
}

void CodecConfigH264::SetVideoMaxBitrate(int bitrate)
{
    const int result = ClampToRange(GetBitrateRange(), bitrate);
    // The average is pulled down before the new maximum is stored. From the defaults, a maximum of
    // 10000 also turns the average of 12500 into 10000; raising the maximum leaves the average
    // alone.
    if (GetIntOption(kVideoBitrate) > result)
    {
        SetIntOption(kVideoBitrate, result);
    }
    SetIntOption(kVideoMaxBitrate, result);
}

void CodecConfigH264::SetAudioCodec(AudioCodec codec)
{
    SetListOption(kAudioCodec, GetAudioCodecList(), codec);
}

void CodecConfigH264::SetAudioBitrate(AudioBitrate bitrate)
{
    SetListOption(kAudioBitrate, GetAudioBitrateList(), bitrate);
}

void CodecConfigH264::SetGopSize(int frames)
{
    SetRangeOption(kGopSize, GetGopSizeRange(), frames);
}

CodecConfig::ValueList CodecConfigH264::GetVideoProfileList() const
{
    return {Item(eProfileBaseline, "Baseline"), Item(eProfileMain, "Main"), Item(eProfileHigh, "High"),
            Item(eProfileHigh10, "High10"), Item(eProfileHigh422, "High422")};
}

CodecConfig::ValueList CodecConfigH264::GetVideoLevelList() const
{
    // The values are indexes into kLevelMaxBitrate, here 8 to 11, with base rates of 10000, 14000,
    // 20000 and 20000.
    return {Item(eLevel3, "3.0"), Item(eLevel3_1, "3.1"), Item(eLevel3_2, "3.2"), Item(eLevel4, "4.0")};
}

CodecConfig::ValueList CodecConfigH264::GetChromaModeList() const
{
    // Reads the stored profile, so High422 has to be set before 4:2:2 is on offer.
    if (GetIntOption(kProfile) == eProfileHigh422)
    {
        return {Item(eChroma422, "4:2:2"), Item(eChroma420, "4:2:0")};
    }
    return {Item(eChroma420, "4:2:0")};
}

CodecConfig::ValueList CodecConfigH264::GetVideoRateControlModeList() const
{
    return {Item(eRateAverageBitrate, "Average bitrate"),
            Item(eRateCrf18, "CRF18"),
            Item(eRateCrf19, "CRF19"),
            Item(eRateCrf20, "CRF20"),
            Item(eRateCrf21, "CRF21"),
            Item(eRateCrf22, "CRF22"),
            Item(eRateCrf23, "CRF23"),
            Item(eRateCrf24, "CRF24"),
            Item(eRateCrf25, "CRF25")};
}

CodecConfig::ValueList CodecConfigH264::GetVideoSpeedPresetList() const
{
    ValueList list = {Item(eSpeedFast, "Fast"), Item(eSpeedMedium, "Medium")};
    if (!HasShortSpeedList(GetIntOption(kProfile)))
    {
        list.append(Item(eSpeedSlow, "Slow"));
    }
    return list;
}

CodecConfig::ValueList CodecConfigH264::GetAudioCodecList() const
{
    return {Item(eAudioAac, "AAC")};
}

CodecConfig::ValueList CodecConfigH264::GetAudioBitrateList() const
{
    return {Item(eAudio64, "64 Kbit/s"),   Item(eAudio96, "96 Kbit/s"),   Item(eAudio112, "112 Kbit/s"),
            Item(eAudio128, "128 Kbit/s"), Item(eAudio160, "160 Kbit/s"), Item(eAudio192, "192 Kbit/s"),
            Item(eAudio224, "224 Kbit/s"), Item(eAudio256, "256 Kbit/s"), Item(eAudio320, "320 Kbit/s"),
            Item(eAudio384, "384 Kbit/s")};
}

CodecConfig::Range CodecConfigH264::GetGopSizeRange() const
{
    return Range(1, 120);
}

CodecConfig::Range CodecConfigH264::GetBitrateRange() const
{
    return Range(kMinimumBitrate,
                 CalculateBitrateRangeMax(static_cast<VideoLevel>(GetIntOption(kLevel)),
                                          static_cast<VideoProfile>(GetIntOption(kProfile))));
}

int CodecConfigH264::CalculateBitrateRangeMax(VideoLevel level, VideoProfile profile) const
{
    // The profile's share of the coded picture buffer relative to Baseline, as a fraction so
    // that the results stay exact integers (1.25 x 135000 = 168750).
    int numerator = 4;
    int denominator = 1;
    // High422 has no case of its own and keeps the starting factor of 4, as does a profile number
    // outside the enumeration.
    switch (profile)
    {
    case eProfileBaseline:
    case eProfileMain:
        numerator = 1;
        break;
    case eProfileHigh:
        numerator = 5;
        denominator = 4;
        break;
    case eProfileHigh10:
        numerator = 3;
        break;
    default:
        break;
    }
    const int base = (level >= 0 && level < kLevelCount) ? kLevelMaxBitrate[level] : kFallbackMaxBitrate;
    // Multiplying first matters: 5 / 4 alone would truncate to 1. For level 3.1 with High it gives
    // 14000 * 5 / 4 = 17500, and the largest product, 240000 * 4, fits an int easily.
    return base * numerator / denominator;
}

} // namespace VyxCore
