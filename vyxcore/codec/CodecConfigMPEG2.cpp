/*
 * Holds MPEG-2 video and audio settings as integer options and offers ready-made presets on top of
 * them. The presets are complete sets built once at static initialisation and found by UUID;
 * choosing one copies it over the current set, and a set counts as a preset only while it still
 * equals that copy. Lists and ranges depend on stored values: the profile decides levels, chroma
 * formats and DC precisions, and profile and level decide the bit rate limit. Callers therefore
 * set the profile first, then the level and bit rate mode, and the bit rates last. Bit rates are
 * in bit/s.
 */
#include "vyxcore/codec/CodecConfigMPEG2.h"

#include <QCoreApplication>

namespace VyxCore
{

namespace
{

const char* const kContext = "CodecConfigMPEG2";

const QByteArray kVideoType("mpegvc_type");
const QByteArray kAudioType("mpegac_type");
const QByteArray kProfile("mpegvc_profile");
const QByteArray kLevel("mpegvc_level");
const QByteArray kChromaFormat("mpegvc_chromaformat");
const QByteArray kBitrateMode("mpegvc_bitratemode");
const QByteArray kAverageBitrate("mpegvc_averagebitrate");
const QByteArray kMaxBitrate("mpegvc_maxbitrate");
const QByteArray kMinBitrate("mpegvc_minbitrate");
const QByteArray kGopN("mpegvc_gopn");
const QByteArray kGopM("mpegvc_gopm");
const QByteArray kClosedGopInterval("mpegvc_closedgopinterval");
const QByteArray kDcPrecision("mpegvc_dcprecision");
const QByteArray kMsPrecision("mpegvc_msprecision");
const QByteArray kAudioBitrate("mpegac_bitratetype");
const QByteArray kFrequency("frequency");
const QByteArray kPresetUuid("vyx_preset_uuid");

// Must match the number of "Constant bitrate" in GetBitrateModeList; SetBitrates compares the
// stored mode with it.
const int kConstantBitrate = 1;
const int kMinimumBitrate = 192000;
// A GOP text lists at most this many frames after its I-frame, so a stored length far beyond
// the range cannot build a huge text.
const int kMaxGopTextFrames = 1000;

CodecConfig::ValueItemTemplate<int> Item(int value, const char* pText)
{
    return CodecConfig::ValueItemTemplate<int>(value,
                                               QCoreApplication::translate("QObject", pText, kContext));
}

// One selectable preset: the number shown to the user interface, the UUID stored in the set, the
// list text and the settings that differ between presets. Numbers start at 1 because 0 is the
// "None" entry.
struct PresetRow
{
    int number;
    const char* uuid;
    const char* text;
    int bitrate;
    int gopN;
    int gopM;
};

const PresetRow kPresets[] = {
    {1, "5a714323-02fa-4b3e-90aa-a2a16a115ecd", "Long-GOP, 10+MBit/s MPEG2-TS", 10000000, 15, 3},
    {2, "b84f8aaf-6803-4221-a477-22db4ec20405", "Long-GOP, 25+MBit/s MPEG2-TS", 25000000, 15, 3},
    {3, "4f2dfcd8-1bad-40b8-9565-e13d6097e689", "I-Frame only, 50+MBit/s MPEG2-TS", 50000000, 1, 1},
};

} // namespace

const int CodecConfigMPEG2::NO_PRESET = 0;

// Built in this order at static initialisation: the names and the mapping are filled while the
// instances are prepared.
QList<CodecConfig::ValueItemTemplate<int>> CodecConfigMPEG2::msPresetUINames;
QMap<int, QUuid> CodecConfigMPEG2::msPresetUIMapping;
// PreparePresets builds whole sets, so it also needs the option keys above to be constructed
// already. Within one source file, initialisation follows the order of definition; moving this
// above the keys, the names or the mapping would use objects that do not exist yet.
QMap<QUuid, CodecConfigMPEG2> CodecConfigMPEG2::msPresetInstances =
    CodecConfigMPEG2::PreparePresets(CodecConfigMPEG2::msPresetUINames, CodecConfigMPEG2::msPresetUIMapping);

CodecConfigMPEG2::CodecConfigMPEG2()
{
    DefaultData(nullptr);
}

void CodecConfigMPEG2::DefaultData(const CodecConfig* pDefault)
{
    if (const CodecConfigMPEG2* other = dynamic_cast<const CodecConfigMPEG2*>(pDefault))
    {
        CodecConfig::operator=(*other);
        return;
    }
    Clear();
    SetIntOption(kVideoType, 2);
    SetIntOption(kAudioType, 2);
    SetIntOption(kProfile, 1);
    SetIntOption(kLevel, 4);
    SetIntOption(kChromaFormat, 1);
    SetIntOption(kBitrateMode, 0);
    SetIntOption(kAverageBitrate, 15000000);
    SetIntOption(kMaxBitrate, 18000000);
    SetIntOption(kMinBitrate, 4000000);
    SetIntOption(kGopN, 15);
    SetIntOption(kGopM, 3);
    SetIntOption(kClosedGopInterval, 0);
    SetIntOption(kDcPrecision, 1);
    SetIntOption(kMsPrecision, 17);
    SetIntOption(kAudioBitrate, 14);
    // The null UUID marks a set that was not made from a preset; SetPreset tests for it.
    SetPresetUuid(QUuid());
}

QMap<QUuid, CodecConfigMPEG2> CodecConfigMPEG2::PreparePresets(QList<ValueItemTemplate<int>>& rNames,
                                                               QMap<int, QUuid>& rMapping)
{
    QMap<QUuid, CodecConfigMPEG2> instances;
    // "None" gets a name but no entry in the mapping, so SetPreset(0) finds nothing to copy.
    rNames.append(Item(0, "None"));
    for (const PresetRow& row : kPresets)
    {
        // Starts from the defaults, so whatever is not set below keeps its default value, for
        // example the minimum bit rate of 4000000 and the closed GOP interval of 0.
        CodecConfigMPEG2 preset;
        preset.SetIntOption(kVideoType, 50);
        preset.SetIntOption(kAudioType, 2);
        preset.SetIntOption(kProfile, 1);
        preset.SetIntOption(kLevel, 4);
        preset.SetIntOption(kChromaFormat, 1);
        preset.SetIntOption(kBitrateMode, 0);
        preset.SetIntOption(kAverageBitrate, row.bitrate);
        // Average and maximum are the same number although the mode is the variable one.
        preset.SetIntOption(kMaxBitrate, row.bitrate);
        preset.SetIntOption(kGopN, row.gopN);
        preset.SetIntOption(kGopM, row.gopM);
        preset.SetIntOption(kAudioBitrate, 14);
        // DefaultData does not write this key, so it reaches a set by copying a preset.
        preset.SetIntOption(kFrequency, 44100);
        const QUuid uuid(QLatin1String(row.uuid));
        // The UUID is stored inside the instance itself, so copying the instance in SetPreset also
        // marks the target as this preset.
        preset.SetPresetUuid(uuid);
        instances.insert(uuid, preset);
        rMapping.insert(row.number, uuid);
        rNames.append(Item(row.number, row.text));
    }
    return instances;
}

QList<CodecConfig::ValueItemTemplate<int>> CodecConfigMPEG2::GetPresetList() const
{
    return msPresetUINames;
}

void CodecConfigMPEG2::SetPreset(int preset)
{
    // A set that came from a preset goes back to the defaults first, so choosing "None" drops the
    // preset's settings. A set without a preset UUID keeps its own settings when the number is 0
    // or unknown.
    if (!GetPresetUuid().isNull())
    {
        DefaultData(nullptr);
    }
    const auto mapped = msPresetUIMapping.constFind(preset);
    if (mapped == msPresetUIMapping.constEnd())
    {
        return;
    }
    const auto instance = msPresetInstances.constFind(mapped.value());
    if (instance != msPresetInstances.constEnd())
    {
        CodecConfig::operator=(instance.value());
    }
}

int CodecConfigMPEG2::GetPreset() const
{
    const QUuid uuid = GetPresetUuid();
    const auto instance = msPresetInstances.constFind(uuid);
    if (instance == msPresetInstances.constEnd())
    {
        return 0;
    }
    // The UUID stays stored when a setting is edited, so it is not enough on its own. After
    // SetPreset(2) and SetGopN(12) the answer is 0; setting N back to 15 makes it 2 again.
    if (*this != instance.value())
    {
        return 0;
    }
    // The mapping runs from number to UUID, so the reverse lookup walks through it.
    for (auto it = msPresetUIMapping.constBegin(); it != msPresetUIMapping.constEnd(); ++it)
    {
        if (it.value() == uuid)
        {
            return it.key();
        }
    }
    return NO_PRESET;
}

QUuid CodecConfigMPEG2::GetPresetUuid() const
{
    // Text that is no valid UUID gives the null UUID, which then counts as no preset.
    return QUuid::fromString(GetValue(kPresetUuid));
}

void CodecConfigMPEG2::SetPresetUuid(const QUuid& rUuid)
{
    SetValue(kPresetUuid, rUuid.toString());
}

int CodecConfigMPEG2::GetProfile() const
{
    return GetIntOption(kProfile);
}
void CodecConfigMPEG2::SetProfile(int profile)
{
    SetListOption(kProfile, GetProfileList(), profile);
}
int CodecConfigMPEG2::GetLevel() const
{
    return GetIntOption(kLevel);
}
void CodecConfigMPEG2::SetLevel(int level)
{
    SetListOption(kLevel, GetLevelList(), level);
}
int CodecConfigMPEG2::GetChromaFormat() const
{
    return GetIntOption(kChromaFormat);
}
void CodecConfigMPEG2::SetChromaFormat(int format)
{
    SetListOption(kChromaFormat, GetChromaFormatList(), format);
}
int CodecConfigMPEG2::GetBitrateMode() const
{
    return GetIntOption(kBitrateMode);
}
void CodecConfigMPEG2::SetBitrateMode(int mode)
{
    SetListOption(kBitrateMode, GetBitrateModeList(), mode);
}
int CodecConfigMPEG2::GetAverageBitrate() const
{
    return GetIntOption(kAverageBitrate);
}
int CodecConfigMPEG2::GetMaxBitrate() const
{
    return GetIntOption(kMaxBitrate);
}
int CodecConfigMPEG2::GetMinBitrate() const
{
    return GetIntOption(kMinBitrate);
}
int CodecConfigMPEG2::GetGopN() const
{
    return GetIntOption(kGopN);
}
void CodecConfigMPEG2::SetGopN(int n)
{
    SetRangeOption(kGopN, GetGopNRange(), n);
}
int CodecConfigMPEG2::GetGopM() const
{
    return GetIntOption(kGopM);
}
void CodecConfigMPEG2::SetGopM(int m)
{
    SetRangeOption(kGopM, GetGopMRange(), m);
}
int CodecConfigMPEG2::GetClosedGopInterval() const
{
    return GetIntOption(kClosedGopInterval);
}
void CodecConfigMPEG2::SetClosedGopInterval(int interval)
{
    // Uses a fixed range instead of GetClosedGopIntervalRange, whose lower end becomes 1 once a
    // nonzero interval is stored; with that one, 0 could not be within range again.
    SetRangeOption(kClosedGopInterval, Range(0, 10), interval);
}
int CodecConfigMPEG2::GetDcPrecision() const
{
    return GetIntOption(kDcPrecision);
}
void CodecConfigMPEG2::SetDcPrecision(int precision)
{
    SetListOption(kDcPrecision, GetDcPrecisionList(), precision);
}
int CodecConfigMPEG2::GetMsPrecision() const
{
    return GetIntOption(kMsPrecision);
}
void CodecConfigMPEG2::SetMsPrecision(int precision)
{
    SetListOption(kMsPrecision, GetMsPrecisionList(), precision);
}
int CodecConfigMPEG2::GetAudioBitrate() const
{
    return GetIntOption(kAudioBitrate);
}
void CodecConfigMPEG2::SetAudioBitrate(int bitrateType)
{
    SetListOption(kAudioBitrate, GetAudioBitrateList(), bitrateType);
}

void CodecConfigMPEG2::SetBitrates(int first, int second, int average)
{
    // The two limits may come in either order; the smaller one becomes the minimum.
    const int lower = first < second ? first : second;
    const int upper = first < second ? second : first;
    SetIntOption(kMinBitrate, ClampToRange(GetMinBitrateRange(), lower));
    SetIntOption(kMaxBitrate, ClampToRange(GetMaxBitrateRange(), upper));
    // Reads the stored mode, so SetBitrateMode has to come first. In variable mode, limits of
    // 20000000 and 5000000 with an average of 30000000 store 20000000 as the average. In constant
    // mode the limits do not bind the average, and just the range applies.
    if (GetBitrateMode() != kConstantBitrate)
    {
        // between the two rates as the caller passed them, before their clamping
        average = average < lower ? lower : (average > upper ? upper : average);
    }
    SetIntOption(kAverageBitrate, ClampToRange(GetAverageBitrateRange(), average));
}

CodecConfig::ValueList CodecConfigMPEG2::GetProfileList() const
{
    return {Item(1, "High Profile"), Item(4, "Main Profile"), Item(5, "Simple Profile"),
            Item(7, "4:2:2 Profile")};
}

CodecConfig::ValueList CodecConfigMPEG2::GetLevelList() const
{
    // Smaller numbers stand for higher levels, and the offer depends on the stored profile. The
    // numbers 4, 6, 8 and 10 are the ones BitrateMaximum compares with.
    switch (GetProfile())
    {
    case 1:
        return {Item(4, "High Level"), Item(6, "High Level 1440"), Item(8, "Main Level")};
    case 4:
        return {Item(4, "High Level"), Item(6, "High Level 1440"), Item(8, "Main Level"),
                Item(10, "Low Level")};
    case 5:
        return {Item(8, "Main Level")};
    case 7:
        return {Item(4, "High Level"), Item(8, "Main Level")};
    default:
        return {Item(15, "UNSPECIFIED")};
    }
}

CodecConfig::ValueList CodecConfigMPEG2::GetChromaFormatList() const
{
    // The default branch covers the 4:2:2 profile (7) as well as profile numbers not in
    // GetProfileList.
    switch (GetProfile())
    {
    case 4:
    case 5:
        return {Item(1, "4:2:0")};
    case 1:
        return {Item(2, "4:2:2"), Item(1, "4:2:0")};
    default:
        return {Item(2, "4:2:2")};
    }
}

CodecConfig::ValueList CodecConfigMPEG2::GetBitrateModeList() const
{
    return {Item(1, "Constant bitrate"), Item(0, "Variable bitrate (1 Pass)")};
}

CodecConfig::ValueList CodecConfigMPEG2::GetDcPrecisionList() const
{
    // The stored number is the bit count minus 8, so the default of 1 means 9 bits; 11 bits is
    // added for the High Profile alone.
    ValueList list = {Item(0, "8 Bit"), Item(1, "9 Bit"), Item(2, "10 Bit")};
    if (GetProfile() == 1)
    {
        list.append(Item(3, "11 Bit"));
    }
    return list;
}

CodecConfig::ValueList CodecConfigMPEG2::GetMsPrecisionList() const
{
    return {Item(0, "No motion search (very fast)"), Item(11, "Low quality (fast)"),
            Item(17, "Medium quality (slow)"), Item(23, "High quality (very slow)")};
}

CodecConfig::ValueList CodecConfigMPEG2::GetAudioBitrateList() const
{
    // The stored number is a code and not the rate: 14 stands for 384 Kbit/s. The codes have gaps,
    // 5 for example is not offered, so they cannot be computed from the list position.
    return {Item(4, "64 Kbit/s"),   Item(6, "96 Kbit/s"),   Item(7, "112 Kbit/s"),  Item(8, "128 Kbit/s"),
            Item(9, "160 Kbit/s"),  Item(10, "192 Kbit/s"), Item(11, "224 Kbit/s"), Item(12, "256 Kbit/s"),
            Item(13, "320 Kbit/s"), Item(14, "384 Kbit/s")};
}

CodecConfig::ValueList CodecConfigMPEG2::GetGopModeList() const
{
    return {Item(0, "Closed GOPs"), Item(1, "Open GOPs")};
}

int CodecConfigMPEG2::BitrateMaximum() const
{
    const int level = GetLevel();
    // The last value of each chain also catches levels the profile does not list: in the Main
    // Profile, level 10 and unknown numbers give 4000000. The Simple Profile ignores the level.
    // The default set, profile 1 with level 4, has a limit of 100000000.
    switch (GetProfile())
    {
    case 5:
        return 15000000;
    case 4:
        return level == 4 ? 80000000 : level == 6 ? 60000000 : level == 8 ? 15000000 : 4000000;
    case 1:
        return level == 4 ? 100000000 : level == 6 ? 80000000 : 20000000;
    default:
        return level == 4 ? 300000000 : 50000000;
    }
}

CodecConfig::Range CodecConfigMPEG2::GetAverageBitrateRange() const
{
    return Range(kMinimumBitrate, BitrateMaximum());
}
CodecConfig::Range CodecConfigMPEG2::GetMaxBitrateRange() const
{
    return Range(kMinimumBitrate, BitrateMaximum());
}
CodecConfig::Range CodecConfigMPEG2::GetMinBitrateRange() const
{
    return Range(kMinimumBitrate, BitrateMaximum());
}
CodecConfig::Range CodecConfigMPEG2::GetGopNRange() const
{
    return Range(1, 27);
}
CodecConfig::Range CodecConfigMPEG2::GetGopMRange() const
{
    return Range(1, 3);
}
CodecConfig::Range CodecConfigMPEG2::GetPFramesRange() const
{
    // A GOP of length 1 is a lone I-frame, so zero P-frames is allowed just there. The upper end
    // fits the longest GOP at M 3: with N 27 the P-frames sit at positions 3, 6 and so on to 24,
    // which makes 8.
    return Range(GetGopN() == 1 ? 0 : 1, 8);
}
CodecConfig::Range CodecConfigMPEG2::GetBFramesRange() const
{
    // M is the distance between anchor frames, so M from 1 to 3 leaves 0 to 2 B-frames between
    // them.
    return Range(0, 2);
}

CodecConfig::Range CodecConfigMPEG2::GetClosedGopIntervalRange() const
{
    // The lower end follows the stored interval: 0 stays in the range while 0 is stored, otherwise
    // the range starts at 1.
    return Range(GetClosedGopInterval() == 0 ? 0 : 1, 10);
}

QString CodecConfigMPEG2::GetGopStructure() const
{
    const int n = GetGopN();
    const int m = GetGopM();
    if (n == 1)
    {
        return QStringLiteral("I I I I I I I I I I I I I I I I ...");
    }

    // Position 0 is this I-frame, and the loop adds positions 1 to N - 1. N 15 with M 3 puts P at
    // 3, 6, 9 and 12 and gives "I BB P BB P BB P BB P BB I".
    QString text = QStringLiteral("I");
    bool afterB = false;
    for (int position = 1; position < n; ++position)
    {
        // N 1001 is the longest GOP written in full; beyond that the text breaks off after 1000
        // frames and has no closing I.
        if (position > kMaxGopTextFrames)
        {
            return text + QStringLiteral(" ...");
        }
        // an anchor distance below 2 means P-frames only and is never a divisor
        if (m < 2 || position % m == 0)
        {
            text += QStringLiteral(" P");
            afterB = false;
        }
        else
        {
            // Neighbouring B-frames are joined without a space, so each run reads as one group.
            text += afterB ? QStringLiteral("B") : QStringLiteral(" B");
            afterB = true;
        }
    }
    return text + QStringLiteral(" I");
}

} // namespace VyxCore
