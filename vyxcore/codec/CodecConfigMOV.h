#pragma once

#include "vyxcore/codec/CodecConfig.h"

namespace VyxQuickTime
{

// How audio channels are packed into tracks.
enum AudioPacking : int
{
    eAudioPackingMonoTracks = 1,
    eAudioPackingSingleTrack = 2
};

// The CEA standard of the closed caption track, 0 for none.
enum eClosedCaptionTrackType : int
{
    eClosedCaptionNone = 0,
    eClosedCaptionCEA608 = 608,
    eClosedCaptionCEA708 = 708
};

} // namespace VyxQuickTime

namespace VyxCore
{

// The QuickTime movie writer: audio track packing, the closed caption track and the reference
// file written while recording.
class CodecConfigMOV : public CodecConfig
{
public:
    CodecConfigMOV();

    void DefaultData(const CodecConfig* pDefault) override;

    int GetTrackPacking() const;
    void SetTrackPacking(VyxQuickTime::AudioPacking packing);
    int GetClosedCaptionTrackType() const;
    void SetClosedCaptionTrackType(VyxQuickTime::eClosedCaptionTrackType type);
    bool IsForceCCTrack() const;
    void SetForceCCTrack(bool force);
    bool IsEnableWriteSidecar() const;
    void SetEnableWriteSidecar(bool enable);
    bool DoFinalSidecarUpdate() const;
    void SetSidecarFinalUpdate(bool update);
    // Bytes, 0 for no limit.
    int GetSidecarChunkSize() const;
    void SetSidecarChunkSize(int bytes);
    // Bytes per second, 0 for no rate control.
    int GetSidecarDataRate() const;
    void SetSidecarDataRate(int bytesPerSecond);
    // Hours.
    int GetSidecarFallbackDuration() const;
    void SetSidecarFallbackDuration(int hours);

    ValueList GetTrackPackingList() const;
    ValueList GetClosedCaptionTrackTypeList() const;
};

} // namespace VyxCore
