#pragma once

namespace VyxCore
{

// Conversions between linear gain, decibel and positions on a fader or level-meter scale over
// a decibel range. Volumes are linear amplitude factors (1.0 = 0 dB); positions run from 0 at
// the minimum to 1 at the maximum.
class VolumeConverter
{
public:
    enum Level
    {
        Low = 0,
        Mid = 1,
        High = 2
    };

    // The maximum comes first.
    VolumeConverter(double maxDecibel, double minDecibel);

    double VolumeToDecibel(double volume) const;
    static double DecibelToVolume(double decibel);

    // Fader scale. A scale whose maximum is not above its minimum places every value at 0.
    double DecibelToSliderPosition(double decibel) const;
    double SliderPositionToDecibel(double position) const;
    // Level-meter scale.
    double DecibelToPeakPosition(double decibel) const;
    double PeakPositionToDecibel(double position) const;

    static Level DecibelToLevel(double decibel);

    double GetMinDecibel() const { return mMinDecibel; }
    double GetMaxDecibel() const { return mMaxDecibel; }

    static constexpr double mSliderScaling = 2.5;
    static constexpr double mSliderScalingFactor = 2.51294159473206; // 1 / log10(2.5)
    // 2^(10/9): puts -18 dB at half of a meter scale that ends at 0 dB.
    static constexpr double mPeakScaling = 2.160119477784612;
    static constexpr double mPeakScalingFactor = 2.989735285398626; // 1 / log10(mPeakScaling)
    static constexpr double mEpsilon = 1e-9;

protected:
    double Clamp(double decibel) const;

    double mMinDecibel;
    double mMaxDecibel;

private:
    double ToPosition(double decibel, double scaling) const;
    double FromPosition(double position, double scaling, double factor) const;
};

} // namespace VyxCore
