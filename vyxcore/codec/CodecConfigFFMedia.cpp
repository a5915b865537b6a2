/*
 * Holds the settings of the FFMedia encoder and fills them from named presets. The format type,
 * the video and audio flags and the preset name are kept as further values, while the "ffmedia_"
 * settings are options and so reach the encoder's option string as decimal numbers. The value
 * lists depend on the format type, and the bit rate ranges on the stored profile, so the order of
 * calls matters: format type and flags first, then the preset, and the profile before the bit
 * rates. The text tables convert between enumerators and names.
 */
#include "vyxcore/codec/CodecConfigFFMedia.h"

#include <QCoreApplication>

using namespace mediacodecs;

namespace VyxCore
{

namespace
{

const char* const kContext = "CodecConfigFFMedia";

// These four keys are stored with SetValue, so they are saved in the XML form but do not appear in
// BuildOrloOption.
const QByteArray kUserPreset("userpreset");
const QByteArray kFormatType("formattype");
const QByteArray kVideo("video");
const QByteArray kAudio("audio");

// These keys name the options both in the encoder's option string and in saved XML, so renaming
// one would leave settings saved earlier under the old name unread by the accessors here.
const QByteArray kMediaFormat("ffmedia_format");
const QByteArray kVideoCodec("ffmedia_vcodec");
const QByteArray kVideoProfile("ffmedia_profile");
const QByteArray kRCMode("ffmedia_rcmode");
const QByteArray kX264Preset("ffmedia_spreset");
const QByteArray kVideoPreset("ffmedia_vpreset");
const QByteArray kVideoBitrate("ffmedia_vbitrate");
const QByteArray kVideoMaxBitrate("ffmedia_vmaxrate");
const QByteArray kGopSize("ffmedia_gopsize");
const QByteArray kAudioCodec("ffmedia_acodec");
const QByteArray kAudioBitrate("ffmedia_abitrate");

// Stands for a number that has no row in a table. It is not a row itself, so FromText answers it
// with the caller's fallback.
const char* const kUnknownText = "unknown";

struct TextEntry
{
    int value;
    const char* text;
};

// The numbers in these tables must equal the enumerators' values, since ToText and FromText
// compare plain integers and the compiler does not check the match. The numbering may have gaps,
// as between 8 and 11 in the rate control table.
const TextEntry kUserPresetTexts[] = {{1, "custom"},     {2, "proxy"},     {3, "bluray"},
                                      {4, "dailiesweb"}, {5, "dailiessd"}, {6, "dailies720p"}};
const TextEntry kFormatTypeTexts[] = {{50, "mpeg4"}, {51, "h264stream"}};
const TextEntry kMediaFormatTexts[] = {{0, "mp4"}, {1, "mts"}, {2, "mpg"}, {3, "gxf"}, {4, "flv"}};
const TextEntry kVideoCodecTexts[] = {{0, "mpeg4pt10"}, {1, "mpeg4pt2"}, {2, "mpeg2"}};
const TextEntry kVideoProfileTexts[] = {{0, "baseline"}, {1, "main"},    {2, "extended"}, {3, "high"},
                                        {4, "high10"},   {5, "high10i"}, {6, "high422"},  {7, "high422i"},
                                        {8, "high444"},  {9, "high444i"}};
const TextEntry kRCModeTexts[] = {{0, "abr"},   {1, "crf18"}, {2, "crf19"}, {3, "crf20"},
                                  {4, "crf21"}, {5, "crf22"}, {6, "crf23"}, {7, "crf24"},
                                  {8, "crf25"}, {11, "cqp"},  {12, "vbr"}};
const TextEntry kX264PresetTexts[] = {{0, "ultrafast"}, {1, "superfast"}, {2, "veryfast"}, {3, "faster"},
                                      {4, "fast"},      {5, "normal"},    {6, "slow"},     {7, "slower"},
                                      {8, "veryslow"},  {9, "placebo"}};
const TextEntry kVideoPresetTexts[] = {{10, "bluray"}};
const TextEntry kAudioCodecTexts[] = {{0, "aac"}, {1, "ac3"}, {2, "mpeg2"}};

// The table is taken by reference, so its length is deduced and a new row needs no change here.
// The first row with the value wins.
template <size_t N> const char* ToText(const TextEntry (&rTable)[N], int value)
{
    for (const TextEntry& entry : rTable)
    {
        if (entry.value == value)
        {
            return entry.text;
        }
    }
    return kUnknownText;
}

// The match is exact, including case: "Proxy" does not find "proxy" and gives otherText.
template <size_t N> int FromText(const TextEntry (&rTable)[N], const QByteArray& rText, int otherText)
{
    for (const TextEntry& entry : rTable)
    {
        if (rText == entry.text)
        {
            return entry.value;
        }
    }
    return otherText;
}

// The lookup context is "QObject", and kContext is passed as the disambiguating text. Items are
// built anew on each call, so their texts follow the translator installed at that time.
CodecConfig::ValueItemTemplate<int> Item(int value, const char* pText)
{
    return CodecConfig::ValueItemTemplate<int>(value,
                                               QCoreApplication::translate("QObject", pText, kContext));
}

const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

} // namespace

CodecConfigFFMedia::CodecConfigFFMedia()
{
    // The flags are not set yet, so the preset writes nothing but its name.
    SetUserPreset(eUserPresetUnknown);
    SetFormatType(eFormatTypeUnknown);
    SetIsVideo(false);
    SetIsAudio(false);
}

// The preset comes last because it reads the other three: the format type decides which presets
// are allowed, and the flags decide which options get written. With MPEG-4, video and audio, Proxy
// stores MP4, H.264 Main at 1900 and AAC at 128.
CodecConfigFFMedia::CodecConfigFFMedia(FormatType formatType, bool video, bool audio)
{
    SetFormatType(formatType);
    SetIsVideo(video);
    SetIsAudio(audio);
    SetUserPreset(eUserPresetProxy);
}

// The cast gives null both for a null pointer and for another codec's settings, so either leads to
// the defaults below.
void CodecConfigFFMedia::DefaultData(const CodecConfig* pDefault)
{
    if (const CodecConfigFFMedia* other = dynamic_cast<const CodecConfigFFMedia*>(pDefault))
    {
        CodecConfig::operator=(*other);
        return;
    }
    // This also removes the format type and the flags, so the preset that follows stores its name
    // and no options. FromXml then lays the values it reads over that state.
    Clear();
    SetUserPreset(eUserPresetProxy);
}

CodecConfigFFMedia::UserPreset CodecConfigFFMedia::GetUserPreset() const
{
    return StringToUserPreset(GetValue(kUserPreset).toLatin1());
}

// A preset that the current format type does not offer is replaced by the first in the list, so
// asking for Blu-ray under MPEG-4 stores and applies Proxy. The name is saved as chosen, not as
// asked for.
void CodecConfigFFMedia::SetUserPreset(UserPreset preset)
{
    const UserPreset chosen = static_cast<UserPreset>(ValidateList(GetUserPresetList(), preset));
    SetValue(kUserPreset, QString::fromLatin1(UserPresetToString(chosen)));
    ApplyPreset(chosen);
}

// Writes the options of one preset, separately for video and audio. Options that a preset neither
// sets nor removes keep their earlier values, so the outcome can depend on what was stored before.
void CodecConfigFFMedia::ApplyPreset(UserPreset preset)
{
    const MediaFormat own = GetFormatType() == eFormatTypeMPEG4 ? eMediaFormatMP4 : eMediaFormatMTS;
    if (IsVideo())
    {
        switch (preset)
        {
        // Customized resets the container, codec, encoder preset and rate control mode but leaves
        // the profile, bit rates and GOP size as the user had them.
        case eUserPresetCustomized:
            SetMediaFormat(own);
            SetVideoCodec(eVideoCodecMPEG4Part10);
            SetX264Preset(eX264PresetNormal);
            SetVideoRCMode(eRCModeABR);
            break;
        case eUserPresetProxy:
            SetMediaFormat(own);
            SetVideoCodec(eVideoCodecMPEG4Part10);
            // The profile must be stored before the bit rates, because SetVideoBitrates clamps to
            // the range of the stored profile. With High 10 still in place the range would be 0 to
            // 0, and 1900 would become 0.
            SetVideoProfile(eVideoProfileMain);
            SetVideoRCMode(eRCModeABR);
            SetX264Preset(eX264PresetNormal);
            SetVideoBitrates(1900, 1900);
            // SetVideoBitrates has just written both keys, so the maximum can be removed only
            // after it. The getter then reports the minimum of the range, which means no maximum.
            RemoveOptionValue(kVideoMaxBitrate);
            RemoveOptionValue(kGopSize);
            break;
        case eUserPresetBluray:
            SetMediaFormat(eMediaFormatMTS);
            SetVideoCodec(eVideoCodecMPEG4Part10);
            SetVideoProfile(eVideoProfileHigh);
            SetVideoRCMode(eRCModeCRF20);
            SetX264Preset(eX264PresetSlow);
            SetVideoPreset(eVideoPresetBluray);
            // This preset uses a CRF mode, so bit rates left by an earlier preset are taken out of
            // the option string.
            RemoveOptionValue(kVideoBitrate);
            RemoveOptionValue(kVideoMaxBitrate);
            RemoveOptionValue(kGopSize);
            break;
        case eUserPresetDailiesWeb:
        case eUserPresetDailiesSD:
        case eUserPresetDailies720p:
            SetMediaFormat(eMediaFormatMP4);
            SetVideoCodec(eVideoCodecMPEG4Part10);
            SetVideoProfile(eVideoProfileHigh);
            SetVideoRCMode(eRCModeABR);
            SetX264Preset(eX264PresetNormal);
            // The three dailies presets differ only in bit rate, each with a maximum ten percent
            // above the average: 300 and 330, 1000 and 1100, 3500 and 3850.
            if (preset == eUserPresetDailiesWeb)
            {
                SetVideoBitrates(300, 330);
            }
            else if (preset == eUserPresetDailiesSD)
            {
                SetVideoBitrates(1000, 1100);
            }
            else
            {
                SetVideoBitrates(3500, 3850);
            }
            SetVideoGopSize(120);
            break;
        default:
            break;
        }
    }
    // The container is set here again because a set without video skips the block above. Both
    // blocks choose the same container for a given preset, and must keep doing so, since the later
    // write wins.
    if (IsAudio())
    {
        switch (preset)
        {
        case eUserPresetCustomized:
            SetMediaFormat(own);
            break;
        case eUserPresetProxy:
            SetMediaFormat(own);
            SetAudioCodec(eAudioCodecAAC);
            SetAudioBitrate(128);
            break;
        case eUserPresetBluray:
            SetMediaFormat(eMediaFormatMTS);
            SetAudioCodec(eAudioCodecAC3);
            SetAudioBitrate(256);
            break;
        case eUserPresetDailiesWeb:
        case eUserPresetDailiesSD:
        case eUserPresetDailies720p:
            SetMediaFormat(eMediaFormatMP4);
            SetAudioCodec(eAudioCodecAAC);
            SetAudioBitrate(128);
            break;
        default:
            break;
        }
    }
}

// Compares with the texts directly instead of searching kFormatTypeTexts, so a format type added
// to that table needs a branch here too. A missing or unfamiliar text gives the unknown type.
FormatType CodecConfigFFMedia::GetFormatType() const
{
    const QString text = GetValue(kFormatType);
    if (text == QLatin1String("h264stream"))
    {
        return eFormatTypeH264Stream;
    }
    if (text == QLatin1String("mpeg4"))
    {
        return eFormatTypeMPEG4;
    }
    return eFormatTypeUnknown;
}

// Changes the stored type alone. The preset and container chosen under the old type stay until
// SetUserPreset is called again.
void CodecConfigFFMedia::SetFormatType(FormatType formatType)
{
    SetValue(kFormatType, QString::fromLatin1(FormatTypeToString(formatType)));
}

// Only the exact text "true" counts; a missing value, "1" or "True" reads as false.
bool CodecConfigFFMedia::IsVideo() const
{
    return GetValue(kVideo) == kTrue;
}
void CodecConfigFFMedia::SetIsVideo(bool video)
{
    SetValue(kVideo, video ? kTrue : kFalse);
}
bool CodecConfigFFMedia::IsAudio() const
{
    return GetValue(kAudio) == kTrue;
}
void CodecConfigFFMedia::SetIsAudio(bool audio)
{
    SetValue(kAudio, audio ? kTrue : kFalse);
}

// The result is a plain int because the stored number need not be an enumerator: SetMediaFormat
// stores -1 while the format type is unknown, as its list is then empty.
int CodecConfigFFMedia::GetMediaFormat() const
{
    return GetIntOption(kMediaFormat);
}
void CodecConfigFFMedia::SetMediaFormat(MediaFormat format)
{
    SetListOption(kMediaFormat, GetMediaFormatList(), format);
}
void CodecConfigFFMedia::SetVideoCodec(VideoCodec codec)
{
    SetListOption(kVideoCodec, GetVideoCodecList(), codec);
}
int CodecConfigFFMedia::GetVideoProfile() const
{
    return GetIntOption(kVideoProfile);
}

// A profile missing from the list, such as Extended, is stored as Baseline, the first item. Bit
// rates already stored are not clamped again to the new profile's range.
void CodecConfigFFMedia::SetVideoProfile(VideoProfile profile)
{
    SetListOption(kVideoProfile, GetVideoProfileList(), profile);
}

// Stored as given, without a list check, as are the two presets below; the caller must pass a
// valid enumerator.
void CodecConfigFFMedia::SetVideoRCMode(RCMode mode)
{
    SetIntOption(kRCMode, mode);
}
void CodecConfigFFMedia::SetX264Preset(X264Preset preset)
{
    SetIntOption(kX264Preset, preset);
}
void CodecConfigFFMedia::SetVideoPreset(VideoPreset preset)
{
    SetIntOption(kVideoPreset, preset);
}

int CodecConfigFFMedia::GetVideoAverageBitrate() const
{
    return GetOptionValue(kVideoBitrate).isNull() ? GetVideoAverageBitrateRange().first
                                                  : GetIntOption(kVideoBitrate);
}

int CodecConfigFFMedia::GetVideoMaximumBitrate() const
{
    return GetOptionValue(kVideoMaxBitrate).isNull() ? GetVideoMaximumBitrateRange().first
                                                     : GetIntOption(kVideoMaxBitrate);
}

// Keeps the average within the maximum by lowering the average. Under the Main profile, 5000 with
// 3000 stores 3000 for both, while 5000 with 0 keeps 5000 because 0 means no maximum.
void CodecConfigFFMedia::SetVideoBitrates(int average, int maximum)
{
    const Range averageRange = GetVideoAverageBitrateRange();
    const Range maximumRange = GetVideoMaximumBitrateRange();
    if (average < averageRange.first)
    {
        average = averageRange.first;
    }
    // A maximum at its minimum is "Automatic", no maximum (as Proxy leaves it): it caps nothing.
    else if (maximum > maximumRange.first && maximum < average)
    {
        average = maximum;
    }
    // Both numbers are clamped whichever branch ran, as the checks above look only at the lower
    // ends of the ranges.
    SetIntOption(kVideoMaxBitrate, ClampToRange(maximumRange, maximum));
    SetIntOption(kVideoBitrate, ClampToRange(averageRange, average));
}

// The null test matters here: a missing option must read as -1, the minimum, whereas GetIntOption
// alone would give 0, which is itself within the range.
int CodecConfigFFMedia::GetGopSize() const
{
    return GetOptionValue(kGopSize).isNull() ? GetGopSizeRange().first : GetIntOption(kGopSize);
}

void CodecConfigFFMedia::SetVideoGopSize(int frames)
{
    SetRangeOption(kGopSize, GetGopSizeRange(), frames);
}
int CodecConfigFFMedia::GetAudioCodec() const
{
    return GetIntOption(kAudioCodec);
}
void CodecConfigFFMedia::SetAudioCodec(AudioCodec codec)
{
    SetListOption(kAudioCodec, GetAudioCodecList(), codec);
}
int CodecConfigFFMedia::GetAudioBitrate() const
{
    return GetIntOption(kAudioBitrate);
}
// Rates are matched against a list, not rounded to the nearest entry: 200 is not listed, so it
// becomes 64, the first item.
void CodecConfigFFMedia::SetAudioBitrate(int bitrate)
{
    SetListOption(kAudioBitrate, GetAudioBitrateList(), bitrate);
}

// Proxy leads each list and is therefore what SetUserPreset falls back to. Offering the dailies
// only for MPEG-4 and Blu-ray only for the H.264 stream keeps the containers those presets ask for
// within GetMediaFormatList.
CodecConfig::ValueList CodecConfigFFMedia::GetUserPresetList() const
{
    switch (GetFormatType())
    {
    case eFormatTypeMPEG4:
        return {Item(eUserPresetProxy, "Proxy"), Item(eUserPresetDailiesWeb, "Dailies Web"),
                Item(eUserPresetDailiesSD, "Dailies SD"), Item(eUserPresetDailies720p, "Dailies 720p"),
                Item(eUserPresetCustomized, "Customized")};
    case eFormatTypeH264Stream:
        return {Item(eUserPresetProxy, "Proxy"), Item(eUserPresetBluray, "Blu-ray"),
                Item(eUserPresetCustomized, "Customized")};
    default:
        return {Item(eUserPresetProxy, "Proxy"), Item(eUserPresetCustomized, "Customized")};
    }
}

// Each known format type has one container, so SetMediaFormat stores that one whatever it is
// given.
CodecConfig::ValueList CodecConfigFFMedia::GetMediaFormatList() const
{
    switch (GetFormatType())
    {
    case eFormatTypeMPEG4:
        return {Item(eMediaFormatMP4, "MPEG-4")};
    case eFormatTypeH264Stream:
        return {Item(eMediaFormatMTS, "MPEG-2 transport stream")};
    default:
        return {};
    }
}

// With a single entry, SetVideoCodec stores H.264 for any argument, although the text table knows
// more codecs.
CodecConfig::ValueList CodecConfigFFMedia::GetVideoCodecList() const
{
    return {Item(eVideoCodecMPEG4Part10, "MPEG-4/Part 10(H.264/AVC)")};
}

CodecConfig::ValueList CodecConfigFFMedia::GetVideoProfileList() const
{
    return {Item(eVideoProfileBaseline, "Baseline profile"), Item(eVideoProfileMain, "Main profile"),
            Item(eVideoProfileHigh, "High profile"), Item(eVideoProfileHigh10, "High 10 profile"),
            Item(eVideoProfileHigh422, "High 4:2:2 profile")};
}

// MPEG-2 audio has a name in the text table but is not offered here, so SetAudioCodec turns it
// into AAC.
CodecConfig::ValueList CodecConfigFFMedia::GetAudioCodecList() const
{
    return {Item(eAudioCodecAAC, "MPEG-4 AAC"), Item(eAudioCodecAC3, "AC-3")};
}

CodecConfig::ValueList CodecConfigFFMedia::GetAudioBitrateList() const
{
    return {Item(64, "64"),   Item(96, "96"),   Item(112, "112"), Item(128, "128"), Item(160, "160"),
            Item(192, "192"), Item(224, "224"), Item(256, "256"), Item(320, "320"), Item(384, "384")};
}

CodecConfig::Range CodecConfigFFMedia::VideoBitrateRange() const
{
    // The level 4.1 limits in bit/s, compared as they stand with bit rates in kbit/s.
    switch (GetVideoProfile())
    {
    // Extended is not offered by GetVideoProfileList, but it can still arrive through FromXml,
    // which stores the text as read.
    case eVideoProfileBaseline:
    case eVideoProfileMain:
    case eVideoProfileExtended:
        return Range(0, 50000000);
    case eVideoProfileHigh:
        return Range(0, 62500000);
    default:
        return Range(0, 0);
    }
}

CodecConfig::Range CodecConfigFFMedia::GetVideoAverageBitrateRange() const
{
    return VideoBitrateRange();
}
CodecConfig::Range CodecConfigFFMedia::GetVideoMaximumBitrateRange() const
{
    return VideoBitrateRange();
}
// The lower end is also what GetGopSize reports when no size is stored, so moving it changes that
// default as well.
CodecConfig::Range CodecConfigFFMedia::GetGopSizeRange() const
{
    return Range(-1, 120);
}

const char* CodecConfigFFMedia::UserPresetToString(UserPreset preset) const
{
    return ToText(kUserPresetTexts, preset);
}

// An empty or unfamiliar text gives the unknown preset, so a set without a stored preset name can
// be told from one that has it.
CodecConfigFFMedia::UserPreset CodecConfigFFMedia::StringToUserPreset(const QByteArray& rText) const
{
    return static_cast<UserPreset>(FromText(kUserPresetTexts, rText, eUserPresetUnknown));
}

const char* CodecConfigFFMedia::FormatTypeToString(FormatType formatType) const
{
    return ToText(kFormatTypeTexts, formatType);
}

FormatType CodecConfigFFMedia::StringToFormatType(const QByteArray& rText) const
{
    return static_cast<FormatType>(FromText(kFormatTypeTexts, rText, eFormatTypeUnknown));
}

const char* CodecConfigFFMedia::MediaFormatToString(MediaFormat format) const
{
    return ToText(kMediaFormatTexts, format);
}

MediaFormat CodecConfigFFMedia::StringToMediaFormat(const QByteArray& rText) const
{
    return static_cast<MediaFormat>(FromText(kMediaFormatTexts, rText, eMediaFormatUnknown));
}

const char* CodecConfigFFMedia::VideoCodecToString(VideoCodec codec) const
{
    return ToText(kVideoCodecTexts, codec);
}

VideoCodec CodecConfigFFMedia::StringToVideoCodec(const QByteArray& rText) const
{
    return static_cast<VideoCodec>(FromText(kVideoCodecTexts, rText, eVideoCodecUnknown));
}

const char* CodecConfigFFMedia::VideoProfileToString(VideoProfile profile) const
{
    return ToText(kVideoProfileTexts, profile);
}

VideoProfile CodecConfigFFMedia::StringToVideoProfile(const QByteArray& rText) const
{
    return static_cast<VideoProfile>(FromText(kVideoProfileTexts, rText, eVideoProfileUnknown));
}

const char* CodecConfigFFMedia::RCModeToString(RCMode mode) const
{
    return ToText(kRCModeTexts, mode);
}

// An unfamiliar text gives ABR here, not an unknown mode, so callers cannot tell a bad name from
// "abr". The option itself holds the number: "crf20" stands for 3.
RCMode CodecConfigFFMedia::StringToRCMode(const QByteArray& rText) const
{
    return static_cast<RCMode>(FromText(kRCModeTexts, rText, eRCModeABR));
}

const char* CodecConfigFFMedia::X264PresetToString(X264Preset preset) const
{
    return ToText(kX264PresetTexts, preset);
}

// As with the rate control mode, the fallback is a usable setting, Normal, which the presets for
// Proxy and the dailies also choose.
X264Preset CodecConfigFFMedia::StringToX264Preset(const QByteArray& rText) const
{
    return static_cast<X264Preset>(FromText(kX264PresetTexts, rText, eX264PresetNormal));
}

const char* CodecConfigFFMedia::VideoPresetToString(VideoPreset preset) const
{
    return ToText(kVideoPresetTexts, preset);
}

// The table has one row, so any text other than "bluray" gives the unknown preset.
VideoPreset CodecConfigFFMedia::StringToVideoPreset(const QByteArray& rText) const
{
    return static_cast<VideoPreset>(FromText(kVideoPresetTexts, rText, eVideoPresetUnknown));
}

const char* CodecConfigFFMedia::AudioCodecToString(AudioCodec codec) const
{
    return ToText(kAudioCodecTexts, codec);
}

AudioCodec CodecConfigFFMedia::StringToAudioCodec(const QByteArray& rText) const
{
    return static_cast<AudioCodec>(FromText(kAudioCodecTexts, rText, eAudioCodecUnknown));
}

} // namespace VyxCore
