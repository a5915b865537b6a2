#pragma once

#include "vyxcore/codec/CodecConfig.h"

// Numbers of the media encoder's own enumerations, as its back end knows them.
namespace mediacodecs
{

enum MediaFormat : int
{
    eMediaFormatMP4 = 0,
    eMediaFormatMTS = 1,
    eMediaFormatMPG = 2,
    eMediaFormatGXF = 3,
    eMediaFormatFLV = 4,
    eMediaFormatUnknown = 6
};

enum VideoCodec : int
{
    eVideoCodecMPEG4Part10 = 0,
    eVideoCodecMPEG4Part2 = 1,
    eVideoCodecMPEG2 = 2,
    eVideoCodecUnknown = 4
};

enum VideoProfile : int
{
    eVideoProfileBaseline = 0,
    eVideoProfileMain = 1,
    eVideoProfileExtended = 2,
    eVideoProfileHigh = 3,
    eVideoProfileHigh10 = 4,
    eVideoProfileHigh10Intra = 5,
    eVideoProfileHigh422 = 6,
    eVideoProfileHigh422Intra = 7,
    eVideoProfileHigh444 = 8,
    eVideoProfileHigh444Intra = 9,
    eVideoProfileUnknown = 10
};

enum RCMode : int
{
    eRCModeABR = 0,
    eRCModeCRF18 = 1,
    eRCModeCRF19 = 2,
    eRCModeCRF20 = 3,
    eRCModeCRF21 = 4,
    eRCModeCRF22 = 5,
    eRCModeCRF23 = 6,
    eRCModeCRF24 = 7,
    eRCModeCRF25 = 8,
    eRCModeCQP = 11,
    eRCModeVBR = 12
};

enum X264Preset : int
{
    eX264PresetUltraFast = 0,
    eX264PresetSuperFast = 1,
    eX264PresetVeryFast = 2,
    eX264PresetFaster = 3,
    eX264PresetFast = 4,
    eX264PresetNormal = 5,
    eX264PresetSlow = 6,
    eX264PresetSlower = 7,
    eX264PresetVerySlow = 8,
    eX264PresetPlacebo = 9
};

enum VideoPreset : int
{
    eVideoPresetBluray = 10,
    eVideoPresetUnknown = 12
};

enum AudioCodec : int
{
    eAudioCodecAAC = 0,
    eAudioCodecAC3 = 1,
    eAudioCodecMPEG2 = 2,
    eAudioCodecUnknown = 4
};

} // namespace mediacodecs

namespace VyxCore
{

// What a media encoder set is made for; 66 stands for no known format type.
enum FormatType : int
{
    eFormatTypeMPEG4 = 50,
    eFormatTypeH264Stream = 51,
    eFormatTypeUnknown = 66
};

// A media encoder writing H.264 with AAC or AC-3 into an MPEG-4 file or an MPEG-2 transport
// stream. A set is made for one format type and for video, audio or both; a user preset writes a
// whole group of settings at once. Bit rates are stored in kbit/s, while the bit rate ranges are
// kept in bit/s as the editor form reads them.
class CodecConfigFFMedia : public CodecConfig
{
public:
    enum UserPreset : int
    {
        eUserPresetUnknown = 0,
        eUserPresetCustomized = 1,
        eUserPresetProxy = 2,
        eUserPresetBluray = 3,
        eUserPresetDailiesWeb = 4,
        eUserPresetDailiesSD = 5,
        eUserPresetDailies720p = 6
    };

    // Holds only the preset name, the unknown format type and both flags off.
    CodecConfigFFMedia();
    // Sets the format type and the flags, then applies the Proxy preset.
    CodecConfigFFMedia(FormatType formatType, bool video, bool audio);

    void DefaultData(const CodecConfig* pDefault) override;

    UserPreset GetUserPreset() const;
    // Takes a preset the format type does not offer as Proxy, then applies its settings.
    void SetUserPreset(UserPreset preset);
    FormatType GetFormatType() const;
    void SetFormatType(FormatType formatType);
    bool IsVideo() const;
    void SetIsVideo(bool video);
    bool IsAudio() const;
    void SetIsAudio(bool audio);

    int GetMediaFormat() const;
    void SetMediaFormat(mediacodecs::MediaFormat format);
    void SetVideoCodec(mediacodecs::VideoCodec codec);
    int GetVideoProfile() const;
    void SetVideoProfile(mediacodecs::VideoProfile profile);
    void SetVideoRCMode(mediacodecs::RCMode mode);
    void SetX264Preset(mediacodecs::X264Preset preset);
    void SetVideoPreset(mediacodecs::VideoPreset preset);
    int GetVideoAverageBitrate() const;
    int GetVideoMaximumBitrate() const;
    // The average never above the maximum as passed, unless that is "Automatic" (at the range
    // minimum, no maximum); both clamped into their ranges.
    void SetVideoBitrates(int average, int maximum);
    // -1 stands for automatic.
    int GetGopSize() const;
    void SetVideoGopSize(int frames);
    int GetAudioCodec() const;
    void SetAudioCodec(mediacodecs::AudioCodec codec);
    int GetAudioBitrate() const;
    void SetAudioBitrate(int bitrate);

    ValueList GetUserPresetList() const;
    ValueList GetMediaFormatList() const;
    ValueList GetVideoCodecList() const;
    ValueList GetVideoProfileList() const;
    ValueList GetAudioCodecList() const;
    ValueList GetAudioBitrateList() const;
    Range GetVideoAverageBitrateRange() const;
    Range GetVideoMaximumBitrateRange() const;
    Range GetGopSizeRange() const;

    // Text names of the enumerations in both directions; texts compare exactly.
    const char* UserPresetToString(UserPreset preset) const;
    UserPreset StringToUserPreset(const QByteArray& rText) const;
    const char* FormatTypeToString(FormatType formatType) const;
    FormatType StringToFormatType(const QByteArray& rText) const;
    const char* MediaFormatToString(mediacodecs::MediaFormat format) const;
    mediacodecs::MediaFormat StringToMediaFormat(const QByteArray& rText) const;
    const char* VideoCodecToString(mediacodecs::VideoCodec codec) const;
    mediacodecs::VideoCodec StringToVideoCodec(const QByteArray& rText) const;
    const char* VideoProfileToString(mediacodecs::VideoProfile profile) const;
    mediacodecs::VideoProfile StringToVideoProfile(const QByteArray& rText) const;
    const char* RCModeToString(mediacodecs::RCMode mode) const;
    mediacodecs::RCMode StringToRCMode(const QByteArray& rText) const;
    const char* X264PresetToString(mediacodecs::X264Preset preset) const;
    mediacodecs::X264Preset StringToX264Preset(const QByteArray& rText) const;
    const char* VideoPresetToString(mediacodecs::VideoPreset preset) const;
    mediacodecs::VideoPreset StringToVideoPreset(const QByteArray& rText) const;
    const char* AudioCodecToString(mediacodecs::AudioCodec codec) const;
    mediacodecs::AudioCodec StringToAudioCodec(const QByteArray& rText) const;

private:
    Range VideoBitrateRange() const;
    void ApplyPreset(UserPreset preset);
};

} // namespace VyxCore
