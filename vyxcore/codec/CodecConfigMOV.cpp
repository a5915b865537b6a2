/*
 * Maps the settings of the movie writer to integer options, one key per setting. Packing and
 * caption type go through SetListOption with their value lists, while flags and sidecar numbers
 * are written directly. The lists are fixed and no setter reads another setting, so the setters
 * can be called in any order. DefaultData uses these same setters, which keeps the defaults on the
 * same path as later changes.
 */
#include "vyxcore/codec/CodecConfigMOV.h"

#include <QCoreApplication>

namespace VyxCore
{

namespace
{

const char* const kContext = "CodecConfigMOV";

const QByteArray kTrackPacking("qtac_packingpreset");
const QByteArray kCaptionType("qtvc_closed_caption_track_type");
const QByteArray kForceCaption("qtvc_force_cc");
const QByteArray kWriteSidecar("qtwc_enable_write_sidecar");
const QByteArray kSidecarFinalUpdate("qtwc_sidecar_final_update");
const QByteArray kSidecarChunkSize("qtwc_sidecar_chunk_size");
const QByteArray kSidecarDataRate("qtwc_sidecar_data_rate");
const QByteArray kSidecarFallback("qtwc_sidecar_duration_fallback");

CodecConfig::ValueItemTemplate<int> Item(int value, const char* pText)
{
    // The second argument is the text to look up and the third, kContext, is its disambiguation
    // within the "QObject" context.
    return CodecConfig::ValueItemTemplate<int>(value,
                                               QCoreApplication::translate("QObject", pText, kContext));
}

} // namespace

CodecConfigMOV::CodecConfigMOV()
{
    DefaultData(nullptr);
}

void CodecConfigMOV::DefaultData(const CodecConfig* pDefault)
{
    // A null pointer or a set of another class fails the cast and leads to the defaults; a set of
    // this class is copied through the base assignment, which is enough because this class adds no
    // data members.
    if (const CodecConfigMOV* other = dynamic_cast<const CodecConfigMOV*>(pDefault))
    {
        CodecConfig::operator=(*other);
        return;
    }
    Clear();
    SetTrackPacking(VyxQuickTime::eAudioPackingSingleTrack);
    SetClosedCaptionTrackType(VyxQuickTime::eClosedCaptionCEA708);
    SetForceCCTrack(false);
    SetEnableWriteSidecar(false);
    SetSidecarFinalUpdate(true);
    // 256 * 1024 bytes.
    SetSidecarChunkSize(262144);
    SetSidecarDataRate(0);
    SetSidecarFallbackDuration(2);
}

int CodecConfigMOV::GetTrackPacking() const
{
    return GetIntOption(kTrackPacking);
}

void CodecConfigMOV::SetTrackPacking(VyxQuickTime::AudioPacking packing)
{
    SetListOption(kTrackPacking, GetTrackPackingList(), packing);
}

int CodecConfigMOV::GetClosedCaptionTrackType() const
{
    return GetIntOption(kCaptionType);
}

void CodecConfigMOV::SetClosedCaptionTrackType(VyxQuickTime::eClosedCaptionTrackType type)
{
    SetListOption(kCaptionType, GetClosedCaptionTrackTypeList(), type);
}

bool CodecConfigMOV::IsForceCCTrack() const
{
    // Flags are written as 1 or 0, but a stored number other than 0 also reads as true, as in the
    // other flag getters here.
    return GetIntOption(kForceCaption) != 0;
}
void CodecConfigMOV::SetForceCCTrack(bool force)
{
    SetIntOption(kForceCaption, force ? 1 : 0);
}
bool CodecConfigMOV::IsEnableWriteSidecar() const
{
    return GetIntOption(kWriteSidecar) != 0;
}
void CodecConfigMOV::SetEnableWriteSidecar(bool enable)
{
    SetIntOption(kWriteSidecar, enable ? 1 : 0);
}
bool CodecConfigMOV::DoFinalSidecarUpdate() const
{
    return GetIntOption(kSidecarFinalUpdate) != 0;
}
void CodecConfigMOV::SetSidecarFinalUpdate(bool update)
{
    SetIntOption(kSidecarFinalUpdate, update ? 1 : 0);
}
int CodecConfigMOV::GetSidecarChunkSize() const
{
    return GetIntOption(kSidecarChunkSize);
}
void CodecConfigMOV::SetSidecarChunkSize(int bytes)
{
    // No list or range is applied here: the number goes to the option as passed, and the same
    // holds for the data rate and the fallback duration.
    SetIntOption(kSidecarChunkSize, bytes);
}
int CodecConfigMOV::GetSidecarDataRate() const
{
    return GetIntOption(kSidecarDataRate);
}
void CodecConfigMOV::SetSidecarDataRate(int bytesPerSecond)
{
    SetIntOption(kSidecarDataRate, bytesPerSecond);
}
int CodecConfigMOV::GetSidecarFallbackDuration() const
{
    return GetIntOption(kSidecarFallback);
}
void CodecConfigMOV::SetSidecarFallbackDuration(int hours)
{
    SetIntOption(kSidecarFallback, hours);
}

CodecConfig::ValueList CodecConfigMOV::GetTrackPackingList() const
{
    return {Item(VyxQuickTime::eAudioPackingMonoTracks, "Mono tracks"),
            Item(VyxQuickTime::eAudioPackingSingleTrack, "Single track")};
}

CodecConfig::ValueList CodecConfigMOV::GetClosedCaptionTrackTypeList() const
{
    // The stored number is the standard's own number, 708 or 608, and not a position in this list.
    return {Item(VyxQuickTime::eClosedCaptionCEA708, "CEA-708"),
            Item(VyxQuickTime::eClosedCaptionCEA608, "CEA-608 (single stream only)"),
            Item(VyxQuickTime::eClosedCaptionNone, "None")};
}

} // namespace VyxCore
