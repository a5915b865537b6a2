#pragma once

#include "vyxcore/codec/CodecConfig.h"

#include <QUuid>

namespace VyxCore
{

// MPEG-2 video with MPEG-1 Layer II audio. Profile, level, chroma format, DC precision and the
// bit rate limits follow ISO/IEC 13818-2; bit rates are in bit/s. Ready-made presets, each
// known by a UUID, replace the whole set; the set remembers the preset it came from.
class CodecConfigMPEG2 : public CodecConfig
{
public:
    // The preset number that stands for no preset.
    static const int NO_PRESET;

    CodecConfigMPEG2();

    void DefaultData(const CodecConfig* pDefault) override;

    QList<ValueItemTemplate<int>> GetPresetList() const;
    // Returns to the defaults when a preset was in force, then copies the numbered preset.
    void SetPreset(int preset);
    // The number of the preset this set still equals, else 0.
    int GetPreset() const;
    QUuid GetPresetUuid() const;
    void SetPresetUuid(const QUuid& rUuid);

    int GetProfile() const;
    void SetProfile(int profile);
    int GetLevel() const;
    void SetLevel(int level);
    int GetChromaFormat() const;
    void SetChromaFormat(int format);
    int GetBitrateMode() const;
    void SetBitrateMode(int mode);
    int GetAverageBitrate() const;
    int GetMaxBitrate() const;
    int GetMinBitrate() const;
    // Stores minimum, maximum and average together; the first two may come in either order.
    void SetBitrates(int first, int second, int average);
    int GetGopN() const;
    void SetGopN(int n);
    int GetGopM() const;
    void SetGopM(int m);
    int GetClosedGopInterval() const;
    void SetClosedGopInterval(int interval);
    int GetDcPrecision() const;
    void SetDcPrecision(int precision);
    int GetMsPrecision() const;
    void SetMsPrecision(int precision);
    int GetAudioBitrate() const;
    void SetAudioBitrate(int bitrateType);

    ValueList GetProfileList() const;
    ValueList GetLevelList() const;
    ValueList GetChromaFormatList() const;
    ValueList GetBitrateModeList() const;
    ValueList GetDcPrecisionList() const;
    ValueList GetMsPrecisionList() const;
    ValueList GetAudioBitrateList() const;
    ValueList GetGopModeList() const;

    Range GetAverageBitrateRange() const;
    Range GetMaxBitrateRange() const;
    Range GetMinBitrateRange() const;
    Range GetGopNRange() const;
    Range GetGopMRange() const;
    Range GetPFramesRange() const;
    Range GetBFramesRange() const;
    Range GetClosedGopIntervalRange() const;

    // The frame pattern of one GOP, e.g. "I BB P BB P BB P BB P BB I".
    QString GetGopStructure() const;

private:
    static QMap<QUuid, CodecConfigMPEG2> PreparePresets(QList<ValueItemTemplate<int>>& rNames,
                                                        QMap<int, QUuid>& rMapping);
    int BitrateMaximum() const;

    static QList<ValueItemTemplate<int>> msPresetUINames;
    static QMap<int, QUuid> msPresetUIMapping;
    static QMap<QUuid, CodecConfigMPEG2> msPresetInstances;
};

} // namespace VyxCore
