/*
 * Stores the encoder settings as text in three places: plain options, named effect groups and free
 * values. The bit rate, frame rate and no-limit flag are values, and the code stream size in the
 * rate control group is derived from them. Changing a rate or lifting the no-limit flag recomputes
 * that size through StoreStreamSize, which leaves the held size alone when the inputs give none.
 */
#include "vyxcore/codec/CodecConfigJPEG2000.h"

#include <cmath>
#include <limits>

namespace VyxCore
{

namespace
{

const QByteArray kFlowDisplayLag("flowdisplaylag");
const QByteArray kRateControl("jp2kratecontrol");
const QByteArray kComponentSize("componentsize");
const QByteArray kComponentQuality("componentquality");
const QByteArray kCodeStreamSize("codestreamsize");
const QByteArray kLossless("lossless");
const QByteArray kCodeStreamQuality("codestreamquality");
const QByteArray kColorTransform("jp2kmctransform");
const QByteArray kTransform("transform");
const QByteArray kEditLagEffect("vtreditlag");
const QByteArray kEditLag("editlag");
const QByteArray kFrameRate("frame_rate");
const QByteArray kNoLimit("constant_no_limit");
const QByteArray kBitRate("constant_bit_rate");

// The size in bytes per frame, or false when the input gives no size an unsigned int can hold.
bool StreamSize(int bitRate, double frameRate, unsigned int& rSize)
{
    if (!std::isfinite(frameRate) || frameRate <= 0.0)
    {
        return false;
    }
    // Adding 0.5 before floor rounds to the nearest byte. For 250 Mbit/s at 24 frames, 250 / 192 *
    // 1000000 is 1302083.33, so 1302083 bytes, the same number DefaultData writes.
    const double size = std::floor(bitRate / (8.0 * frameRate) * 1000000.0 + 0.5);
    // A tiny frame rate can push the quotient to infinity, and a negative bit rate gives a
    // negative size. Both must be caught before the cast, since converting a double outside the
    // target's range is undefined.
    if (!std::isfinite(size) || size < 0.0 || size > double(std::numeric_limits<unsigned int>::max()))
    {
        return false;
    }
    rSize = static_cast<unsigned int>(size);
    return true;
}

} // namespace

CodecConfigJPEG2000::CodecConfigJPEG2000()
{
    DefaultData(nullptr);
}

void CodecConfigJPEG2000::DefaultData(const CodecConfig* pDefault)
{
    if (const CodecConfigJPEG2000* other = dynamic_cast<const CodecConfigJPEG2000*>(pDefault))
    {
        CodecConfig::operator=(*other);
        return;
    }
    Clear();
    SetOptionValue(kFlowDisplayLag, QStringLiteral("7"));
    SetEffectValue(kRateControl, kComponentSize, QStringLiteral("-1"));
    SetEffectValue(kRateControl, kComponentQuality, QStringLiteral("1.0"));
    SetEffectValue(kRateControl, kCodeStreamSize, QStringLiteral("1302083"));
    SetEffectValue(kRateControl, kLossless, QStringLiteral("0"));
    SetEffectValue(kRateControl, kCodeStreamQuality, QStringLiteral("1.0"));
    SetEffectValue(kColorTransform, kTransform, QStringLiteral("1"));
    SetEffectValue(kEditLagEffect, kEditLag, QStringLiteral("7"));
    SetValue(kFrameRate, QStringLiteral("24.0"));
    SetValue(kNoLimit, QStringLiteral("0"));
    SetValue(kBitRate, QStringLiteral("250"));
}

bool CodecConfigJPEG2000::GetIrreversibleColorTransform() const
{
    // Text that is no number reads as 0 and therefore as off.
    return GetEffectValue(kColorTransform, kTransform).toInt() != 0;
}

void CodecConfigJPEG2000::SetIrreversibleColorTransform(bool on)
{
    SetEffectValue(kColorTransform, kTransform, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void CodecConfigJPEG2000::SetSlaveModeEditLag(int lag)
{
    SetEffectValue(kEditLagEffect, kEditLag, QString::number(lag));
    SetOptionValue(kFlowDisplayLag, QString::number(lag));
}

void CodecConfigJPEG2000::SetConstantQualityVBRNoLimit(bool noLimit)
{
    SetValue(kNoLimit, noLimit ? QStringLiteral("1") : QStringLiteral("0"));
    if (noLimit)
    {
        // The bit rate and frame rate values stay untouched, so turning the limit back on can
        // derive the size from them again.
        SetEffectValue(kRateControl, kCodeStreamSize, QStringLiteral("-1"));
        return;
    }
    StoreStreamSize(GetValue(kBitRate).toInt(), GetValue(kFrameRate).toDouble());
}

void CodecConfigJPEG2000::SetConstantBitRate(int bitRate)
{
    SetValue(kBitRate, QString::number(bitRate));
    StoreStreamSize(bitRate, GetValue(kFrameRate).toDouble());
}

void CodecConfigJPEG2000::SetFrameRate(double frameRate)
{
    if (!std::isfinite(frameRate) || frameRate <= 0.0)
    {
        return;
    }
    // The text keeps six significant digits, so 24000/1001 is stored as "23.976", while the size
    // below comes from the full argument.
    SetValue(kFrameRate, QString::number(frameRate, 'g', 6));
    StoreStreamSize(GetValue(kBitRate).toInt(), frameRate);
}

unsigned int CodecConfigJPEG2000::ConvertBitRateToStreamSize(int bitRate, double frameRate)
{
    unsigned int size = 0;
    // An answer of 0 can also mean a bit rate of 0, which is why StoreStreamSize asks the helper
    // for its bool instead of calling this method.
    return StreamSize(bitRate, frameRate, size) ? size : 0;
}

void CodecConfigJPEG2000::StoreStreamSize(int bitRate, double frameRate)
{
    // a frame rate from outside (XML, a cleared set) may give no size: keep the one held
    unsigned int size = 0;
    if (StreamSize(bitRate, frameRate, size))
    {
        SetEffectValue(kRateControl, kCodeStreamSize, QString::number(size));
    }
}

} // namespace VyxCore
