/*
 * Checks VolumeConverter, which maps decibels to positions from 0 to 1 on a slider or a peak meter
 * scale, to linear volume and to level classes. A converter is built from a maximum and then a
 * minimum, and its results are clamped to that range. Most tests run tables of values through the
 * conversions, and the scale tests also go back again, which returns the clamped decibel value.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "vyxcore/audio/VolumeConverter.h"

using VyxCore::VolumeConverter;

namespace
{

TEST(VolumeConverter, ConstantsMatchTheirDefinitions)
{
    EXPECT_EQ(2.5, VolumeConverter::mSliderScaling);
    EXPECT_NEAR(1.0 / std::log10(2.5), VolumeConverter::mSliderScalingFactor, 1e-14);
    EXPECT_NEAR(std::pow(2.0, 10.0 / 9.0), VolumeConverter::mPeakScaling, 1e-14);
    EXPECT_NEAR(1.0 / std::log10(VolumeConverter::mPeakScaling), VolumeConverter::mPeakScalingFactor, 1e-14);
    EXPECT_EQ(1e-9, VolumeConverter::mEpsilon);

    // The maximum comes first in the constructor; the getters confirm the order.
    const VolumeConverter meter(0, -1000);
    EXPECT_EQ(0.0, meter.GetMaxDecibel());
    EXPECT_EQ(-1000.0, meter.GetMinDecibel());
}

// One decibel value and its expected position; meterScale selects the peak functions instead of
// the slider functions.
struct Conversion
{
    double maxDecibel;
    double minDecibel;
    bool meterScale;
    double decibel;
    double position;
};

class ScalePositions : public testing::TestWithParam<Conversion>
{
};

TEST_P(ScalePositions, MapDecibelBothWays)
{
    const Conversion c = GetParam();
    const VolumeConverter converter(c.maxDecibel, c.minDecibel);
    const double position = c.meterScale ? converter.DecibelToPeakPosition(c.decibel)
                                         : converter.DecibelToSliderPosition(c.decibel);
    EXPECT_NEAR(c.position, position, 1e-6);
    const double back = c.meterScale ? converter.PeakPositionToDecibel(position)
                                     : converter.SliderPositionToDecibel(position);
    // The way back gives the clamped input: 12 dB on a meter ending at 0 returns 0, and -200 on a
    // fader returns -99.
    EXPECT_NEAR(std::min(std::max(c.decibel, c.minDecibel), c.maxDecibel), back, 1e-6);
}

// The meter rows halve the position every 18 dB: -18 gives 0.5 and -9 gives 0.7071068. For the
// fader at 0 dB, 2.5^(-6/20) is about 0.75966; stretching the scale so that -99 lands on 0 makes
// it 0.7576845.
INSTANTIATE_TEST_SUITE_P(
    VolumeConverter, ScalePositions,
    testing::Values(Conversion{0, -1000, true, -18, 0.5}, Conversion{0, -1000, true, -9, 0.7071068},
                    Conversion{0, -1000, true, -30, 0.3149803}, Conversion{0, -1000, true, 0, 1.0},
                    Conversion{0, -1000, true, 12, 1.0}, Conversion{6, -99, false, 0, 0.7576845},
                    Conversion{6, -99, false, -6, 0.5736076}, Conversion{6, -99, false, 6, 1.0},
                    Conversion{6, -99, false, -99, 0.0}, Conversion{6, -99, false, -200, 0.0}));

// A maximum at or below the minimum leaves a scale of one point: every value sits at its bottom
// and every position reads as that point, never as not-a-number.
TEST(VolumeConverter, ScalesWithoutExtentPlaceEveryValueAtTheBottom)
{
    struct Case
    {
        double maxDecibel;
        double minDecibel;
        double decibel;
    } cases[] = {
        {-99, -99, -99},  {-99, -99, 0},  {-99, -99, -200},      {-120, -99, -120},
        {-120, -99, -99}, {-120, -99, 6}, {-1000, -1000, -1000}, {-2000, -1000, -10},
    };
    for (const Case& c : cases)
    {
        const VolumeConverter converter(c.maxDecibel, c.minDecibel);
        EXPECT_EQ(0.0, converter.DecibelToSliderPosition(c.decibel)) << c.maxDecibel << " " << c.decibel;
        EXPECT_EQ(0.0, converter.DecibelToPeakPosition(c.decibel)) << c.maxDecibel << " " << c.decibel;
        for (const double position : {0.0, 0.5, 1.0})
        {
            // Where the two ends differ, the maximum is the point that is read: -120 over -99
            // gives -120.
            EXPECT_EQ(c.maxDecibel, converter.SliderPositionToDecibel(position)) << c.maxDecibel;
            EXPECT_EQ(c.maxDecibel, converter.PeakPositionToDecibel(position)) << c.maxDecibel;
        }
    }
}

TEST(VolumeConverter, FaderPositionToDecibelAndLinearGain)
{
    const VolumeConverter fader(6, -99);
    // Half the travel is not half the decibel range, which would be -46.5, because the scale is
    // exponential.
    EXPECT_NEAR(-8.952385, fader.SliderPositionToDecibel(0.5), 1e-6);
    // positions beyond the scale clamp to its ends
    EXPECT_EQ(6.0, fader.SliderPositionToDecibel(2.0));
    EXPECT_EQ(-99.0, fader.SliderPositionToDecibel(-1.0));

    // Volume is 10^(dB/20), so -6 dB gives about 0.501 and not exactly one half.
    EXPECT_NEAR(0.5011872, VolumeConverter::DecibelToVolume(-6), 1e-7);
    EXPECT_NEAR(2.0, VolumeConverter::DecibelToVolume(20 * std::log10(2.0)), 1e-12);
    EXPECT_NEAR(-6.0, fader.VolumeToDecibel(0.5011872336), 1e-8);
    // Zero has no finite logarithm; the result stops at the fader's minimum.
    EXPECT_EQ(-99.0, fader.VolumeToDecibel(0.0));
    // A volume of 10 is +20 dB, above the maximum of 6.
    EXPECT_EQ(6.0, fader.VolumeToDecibel(10.0));
    // silence stops at the epsilon (-180 dB), inside a meter's range
    EXPECT_NEAR(-180.0, VolumeConverter(0, -1000).VolumeToDecibel(-1.0), 1e-9);
}

// Each bound belongs to the louder class: -9 is High and -18 is Mid. A value 1e-10 below -9 still
// counts as High, so rounding errors do not change the class, while -9.001 does.
TEST(VolumeConverter, LevelBoundsAtMinusNineAndMinusEighteen)
{
    const struct
    {
        double decibel;
        VolumeConverter::Level level;
    } cases[] = {{0, VolumeConverter::High},          {-9, VolumeConverter::High},
                 {-9 - 1e-10, VolumeConverter::High}, {-9.001, VolumeConverter::Mid},
                 {-18, VolumeConverter::Mid},         {-18.001, VolumeConverter::Low},
                 {-1000, VolumeConverter::Low}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.level, VolumeConverter::DecibelToLevel(c.decibel)) << c.decibel;
    }
}

} // namespace
