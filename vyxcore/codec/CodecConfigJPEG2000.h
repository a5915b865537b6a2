#pragma once

#include "vyxcore/codec/CodecConfig.h"

namespace VyxCore
{

// A JPEG 2000 encoder: rate control, colour transform and edit lag are effect groups of the
// encoder; the bit rate (Mbit/s), frame rate and no-limit flag are values from which the code
// stream size per frame is derived.
class CodecConfigJPEG2000 : public CodecConfig
{
public:
    CodecConfigJPEG2000();

    void DefaultData(const CodecConfig* pDefault) override;

    bool GetIrreversibleColorTransform() const;
    void SetIrreversibleColorTransform(bool on);
    // Writes the edit lag of the slave mode and the display lag together.
    void SetSlaveModeEditLag(int lag);
    // Unlimited: code stream size "-1"; limited: the size for the stored bit and frame rate.
    void SetConstantQualityVBRNoLimit(bool noLimit);
    void SetConstantBitRate(int bitRate);
    // A frame rate that is not a positive finite number is refused and stores nothing.
    void SetFrameRate(double frameRate);

    // Bytes per frame for a bit rate in Mbit/s, rounded to the nearest byte. Answers 0 for a frame
    // rate that is not a positive finite number and for a result outside the range of unsigned
    // int; the setters then keep the code stream size they hold.
    static unsigned int ConvertBitRateToStreamSize(int bitRate, double frameRate);

private:
    void StoreStreamSize(int bitRate, double frameRate);
};

} // namespace VyxCore
