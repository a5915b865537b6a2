/*
 * Maps decibels to scale positions along an exponential curve and back through its logarithm.
 * Fader and meter share the formulas and differ only in the base and its factor, 1 / log10(base),
 * so those two constants must change together.
 */
#include "vyxcore/audio/VolumeConverter.h"

#include <algorithm>
#include <cmath>

namespace VyxCore
{

VolumeConverter::VolumeConverter(double maxDecibel, double minDecibel)
    : mMinDecibel(minDecibel), mMaxDecibel(maxDecibel)
{
}

double VolumeConverter::Clamp(double decibel) const
{
    // The maximum is applied last, so it wins when the minimum lies above it.
    return std::min(std::max(decibel, mMinDecibel), mMaxDecibel);
}

double VolumeConverter::VolumeToDecibel(double volume) const
{
    // Zero has no logarithm: it is raised to 1e-9, which is -180 dB, before the range limits it.
    return Clamp(20.0 * std::log10(std::max(volume, mEpsilon)));
}

double VolumeConverter::DecibelToVolume(double decibel)
{
    return std::pow(10.0, decibel / 20.0);
}

double VolumeConverter::ToPosition(double decibel, double scaling) const
{
    const double low = std::pow(scaling, std::min(mMinDecibel, mMaxDecibel) / 20.0);
    const double high = std::pow(scaling, mMaxDecibel / 20.0);
    // A maximum at or below the minimum leaves one point: dividing by its zero extent gives NaN.
    if (!(high > low))
    {
        return 0.0;
    }
    // For -145 to 6 dB and scaling 2.5, 0 dB gives (1 - 0.0013) / (1.3164 - 0.0013), about 0.76.
    return (std::pow(scaling, Clamp(decibel) / 20.0) - low) / (high - low);
}

double VolumeConverter::FromPosition(double position, double scaling, double factor) const
{
    const double low = std::pow(scaling, std::min(mMinDecibel, mMaxDecibel) / 20.0);
    const double high = std::pow(scaling, mMaxDecibel / 20.0);
    // The floor keeps the logarithm defined when a position below 0 makes its argument zero or
    // negative.
    return Clamp(20.0 * factor * std::log10(std::max(low + position * (high - low), mEpsilon)));
}

double VolumeConverter::DecibelToSliderPosition(double decibel) const
{
    return ToPosition(decibel, mSliderScaling);
}

double VolumeConverter::SliderPositionToDecibel(double position) const
{
    return FromPosition(position, mSliderScaling, mSliderScalingFactor);
}

double VolumeConverter::DecibelToPeakPosition(double decibel) const
{
    return ToPosition(decibel, mPeakScaling);
}

double VolumeConverter::PeakPositionToDecibel(double position) const
{
    return FromPosition(position, mPeakScaling, mPeakScalingFactor);
}

VolumeConverter::Level VolumeConverter::DecibelToLevel(double decibel)
{
    // The epsilon lets a value that rounding left just under -9 still count as High.
    if (decibel + mEpsilon >= -9.0)
    {
        return High;
    }
    if (decibel + mEpsilon >= -18.0)
    {
        return Mid;
    }
    return Low;
}

} // namespace VyxCore
