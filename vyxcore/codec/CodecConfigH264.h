#pragma once

#include "vyxcore/codec/CodecConfig.h"

namespace VyxCore
{

// H.264 video with AAC audio. The bit rate limit follows the maximum bit rates of the H.264
// standard for the stored level and profile; bit rates are in kbit/s. Readers take the options by
// key: the set has setters only.
class CodecConfigH264 : public CodecConfig
{
public:
    enum VideoProfile : int
    {
        eProfileBaseline = 0,
        eProfileMain = 1,
        eProfileHigh = 3,
        eProfileHigh10 = 4,
        eProfileHigh422 = 6
    };

    // Positions in the level order of the standard's level table.
    enum VideoLevel : int
    {
        eLevel1 = 0,
        eLevel1b = 1,
        eLevel1_1 = 2,
        eLevel1_2 = 3,
        eLevel1_3 = 4,
        eLevel2 = 5,
        eLevel2_1 = 6,
        eLevel2_2 = 7,
        eLevel3 = 8,
        eLevel3_1 = 9,
        eLevel3_2 = 10,
        eLevel4 = 11,
        eLevel4_1 = 12,
        eLevel4_2 = 13,
        eLevel5 = 14
    };

    enum ChromaMode : int
    {
        eChroma420 = 0,
        eChroma422 = 1
    };

    enum VideoRateControlMode : int
    {
        eRateAverageBitrate = 0,
        eRateCrf18 = 1,
        eRateCrf19 = 2,
        eRateCrf20 = 3,
        eRateCrf21 = 4,
        eRateCrf22 = 5,
        eRateCrf23 = 6,
        eRateCrf24 = 7,
        eRateCrf25 = 8
    };

    enum VideoSpeedPreset : int
    {
        eSpeedFast = 0,
        eSpeedMedium = 1,
        eSpeedSlow = 2
    };

    enum AudioCodec : int
    {
        eAudioAac = 0
    };

    // Audio bit rates in kbit/s.
    enum AudioBitrate : int
    {
        eAudio64 = 64,
        eAudio96 = 96,
        eAudio112 = 112,
        eAudio128 = 128,
        eAudio160 = 160,
        eAudio192 = 192,
        eAudio224 = 224,
        eAudio256 = 256,
        eAudio320 = 320,
        eAudio384 = 384
    };

    CodecConfigH264();

    void DefaultData(const CodecConfig* pDefault) override;

    // Keeps the speed preset within the shorter list of High10 and High422.
    void SetVideoProfile(VideoProfile profile);
    void SetVideoLevel(VideoLevel level);
    void SetChromaMode(ChromaMode mode);
    void SetVideoRateControlMode(VideoRateControlMode mode);
    void SetVideoSpeedPreset(VideoSpeedPreset preset);
    // Clamped into the bit rate range and never above the stored maximum.
    void SetVideoBitrate(int bitrate);
    // Clamped into the bit rate range; lowers a higher stored average with it.
    void SetVideoMaxBitrate(int bitrate);
    void SetAudioCodec(AudioCodec codec);
    void SetAudioBitrate(AudioBitrate bitrate);
    void SetGopSize(int frames);

    ValueList GetVideoProfileList() const;
    ValueList GetVideoLevelList() const;
    ValueList GetChromaModeList() const;
    ValueList GetVideoRateControlModeList() const;
    ValueList GetVideoSpeedPresetList() const;
    ValueList GetAudioCodecList() const;
    ValueList GetAudioBitrateList() const;

    Range GetGopSizeRange() const;
    // (1000, the maximum for the stored level and profile).
    Range GetBitrateRange() const;
    // The standard's maximum video bit rate for a level, scaled for the profile.
    int CalculateBitrateRangeMax(VideoLevel level, VideoProfile profile) const;
};

} // namespace VyxCore
