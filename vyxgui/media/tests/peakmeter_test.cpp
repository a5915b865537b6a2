/*
 * Checks a peak meter widget and its number label by value, by signal and by painted pixel. The
 * value tests give the meter a clock that reads a counter they advance by hand, so the timed fall
 * of the peak is exact and needs no waiting. Most paint tests fix the widget's size, grab it into
 * an image and compare rows or bands of pixels. The repaint test instead needs a shown window and
 * a running event loop, because it looks at the paint events themselves.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <QImage>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/media/PeakmeterLabel.h"
#include "vyxgui/media/PeakmeterWidget.h"
#include "vyxstyle/VYXColors.h"

using VyxCore::VolumeConverter;
using VyxGui::PeakmeterWidget;

namespace
{

// A meter on a clock that the test moves.
class ClockedMeter : public testing::Test
{
protected:
    ClockedMeter()
    {
        // The lambda reads mNow at the time of each call, so adding to mNow is enough to move the
        // meter's time.
        mMeter.SetClock([this]() { return mNow; });
    }

    std::vector<double> Values(const QSignalSpy& spy)
    {
        std::vector<double> values;
        for (const auto& arguments : spy)
        {
            values.push_back(arguments.at(0).toDouble());
        }
        return values;
    }

    // In microseconds: a step of 150000 is 150 ms. Declared before mMeter, so it is initialised
    // before the meter and outlives it.
    std::int64_t mNow = 1000000;
    PeakmeterWidget mMeter;
};

TEST_F(ClockedMeter, PeakFollowsTheLevelUpAtOnceAndFallsInGrowingSteps)
{
    QSignalSpy volumes(&mMeter, &PeakmeterWidget::VolumeChanged);
    QSignalSpy peaks(&mMeter, &PeakmeterWidget::PeakVolumeChanged);
    mMeter.SetVolume(1.0);
    EXPECT_EQ(std::vector<double>({1.0}), Values(volumes));
    EXPECT_EQ(std::vector<double>({1.0}), Values(peaks));

    std::vector<double> seen;
    // Each call comes 150 ms after the last, past the 100 ms limit. The first arms the fall, then
    // the drops grow by 0.005: 0.005, 0.010, 0.015 and 0.020, which takes the peak from 1.0 to
    // 0.950.
    for (int call = 0; call < 5; ++call)
    {
        mNow += 150000;
        mMeter.SetVolume(0.5);
        seen.push_back(mMeter.GetPeakVolume());
    }
    const double expected[] = {1.0, 0.995, 0.985, 0.970, 0.950};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(expected[i], seen[i], 1e-12) << i;
    }
    // the arming step changes nothing, so it is not signalled
    EXPECT_EQ(5, peaks.count());
    // One signal for 1.0 and one for 0.5; setting the same 0.5 again signals nothing.
    EXPECT_EQ(2, volumes.count());

    // no step within 100 ms of the last change
    mNow += 99999;
    mMeter.SetVolume(0.5);
    EXPECT_NEAR(0.950, mMeter.GetPeakVolume(), 1e-12);

    // While held, the peak stays put even after half a second, five times the interval that
    // otherwise allows a step.
    mMeter.SetPeakValueHoldState(true);
    mNow += 500000;
    mMeter.SetVolume(0.5);
    EXPECT_NEAR(0.950, mMeter.GetPeakVolume(), 1e-12);
    mMeter.SetPeakValueHoldState(false);

    // a falling peak never passes below the level
    for (int call = 0; call < 20; ++call)
    {
        mNow += 150000;
        // The peak starts only 0.010 above this level, so another drop of 0.020 would land at
        // 0.930, below 0.94, if the level did not stop it.
        mMeter.SetVolume(0.94);
        EXPECT_GE(mMeter.GetPeakVolume(), mMeter.GetVolume());
    }
}

TEST_F(ClockedMeter, ResetIsSilentAndNonFiniteValuesChangeNothing)
{
    mMeter.SetVolume(0.7);
    mMeter.SetPeakValueHoldState(true);
    // The spies start after the level is set, so the counts of 0 below concern the non-finite
    // values and Reset alone.
    QSignalSpy volumes(&mMeter, &PeakmeterWidget::VolumeChanged);
    QSignalSpy peaks(&mMeter, &PeakmeterWidget::PeakVolumeChanged);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double value : {nan, inf, -inf})
    {
        mNow += 150000;
        mMeter.SetVolume(value);
        mMeter.SetDecibel(value);
        mMeter.SetPeakVolume(value);
        mMeter.SetPeakDecibel(value);
    }
    EXPECT_EQ(0.7, mMeter.GetVolume());
    EXPECT_EQ(0.7, mMeter.GetPeakVolume());
    EXPECT_EQ(0, volumes.count());
    EXPECT_EQ(0, peaks.count());

    // Reset clears the level, the peak and the hold flag without a signal, so code that follows
    // the meter through its signals does not hear of it.
    mMeter.Reset();
    EXPECT_EQ(0.0, mMeter.GetVolume());
    EXPECT_EQ(0.0, mMeter.GetPeakVolume());
    EXPECT_FALSE(mMeter.GetPeakValueHoldState());
    EXPECT_EQ(0, volumes.count());
    EXPECT_EQ(0, peaks.count());
}

TEST_F(ClockedMeter, DecibelFormsLimitToTheScale)
{
    mMeter.SetDecibel(10);
    EXPECT_EQ(1.0, mMeter.GetVolume());
    // As a linear value this is 10^(-18/20), about 0.1259. The peak stays at 1.0 because the level
    // only dropped and the clock has not moved.
    mMeter.SetDecibel(-18);
    EXPECT_NEAR(0.1258925, mMeter.GetVolume(), 1e-7);
    EXPECT_EQ(1.0, mMeter.GetPeakVolume());

    // Resetting the peak brings it down to the current level, not to zero.
    mMeter.ResetPeakValue();
    EXPECT_NEAR(0.1258925, mMeter.GetPeakVolume(), 1e-7);
    // The scale ends at -1000 dB, which is 10^(-1000/20) = 1e-50. The tolerance of 1e-60 is small
    // enough that a plain zero would fail.
    mMeter.SetPeakDecibel(-2000);
    EXPECT_NEAR(1e-50, mMeter.GetPeakVolume(), 1e-60);
    // A peak set directly may lie below the level, which is still about 0.126 here.
    mMeter.SetPeakVolume(-3);
    EXPECT_EQ(0.0, mMeter.GetPeakVolume());
}

TEST(PeakmeterWidget, LevelColours)
{
    const struct
    {
        VolumeConverter::Level level;
        bool enabled;
        QColor colour;
    } cases[] = {{VolumeConverter::Low, true, QColor(12, 152, 222)},
                 {VolumeConverter::Mid, true, QColor(236, 117, 0)},
                 {VolumeConverter::High, true, QColor(255, 0, 0)},
                 {VolumeConverter::Low, false, QColor(119, 119, 119)},
                 {VolumeConverter::Mid, false, QColor(97, 97, 97)},
                 {VolumeConverter::High, false, QColor(76, 76, 76)}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.colour, PeakmeterWidget::LevelToColor(c.level, c.enabled)) << c.level << c.enabled;
    }
}

// Every pixel of the rows has the colour.
::testing::AssertionResult RowsIn(const QImage& image, int first, int last, const QColor& colour)
{
    for (int y = first; y <= last; ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            // Comparing rgb() values leaves alpha out and works at 8 bits a channel, so a colour
            // stored in another form still matches.
            if (image.pixelColor(x, y).rgb() != colour.rgb())
            {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                     << image.pixelColor(x, y).name().toStdString()
                                                     << ", not " << colour.name().toStdString();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PeakmeterWidget, PaintsBarsByLevelFromTheBottom)
{
    PeakmeterWidget meter;
    // Bars repeat every 3 rows, two painted and one gap: bar n covers rows 3n and 3n + 1. In 100
    // rows that gives 33 bars, and at -18 dB the topmost filled one is bar 16, rows 48 and 49.
    meter.resize(10, 100);
    meter.SetDecibel(-18);
    QImage image = meter.grab().toImage();
    ASSERT_EQ(QSize(10, 100), image.size());
    EXPECT_TRUE(RowsIn(image, 48, 49, VYXColors::Peakmeter::MidNormal));
    EXPECT_TRUE(RowsIn(image, 45, 46, VYXColors::Peakmeter::Unfilled));
    EXPECT_TRUE(RowsIn(image, 96, 97, VYXColors::Peakmeter::LowNormal));
    const QColor background = meter.palette().color(QPalette::Active, meter.backgroundRole());
    EXPECT_TRUE(RowsIn(image, 47, 47, background));

    // A bar's colour depends on its place on the scale, so the middle bar stays in the Mid colour
    // when the level reaches the top.
    meter.SetVolume(1.0);
    image = meter.grab().toImage();
    EXPECT_TRUE(RowsIn(image, 0, 1, VYXColors::Peakmeter::HighNormal));
    EXPECT_TRUE(RowsIn(image, 48, 49, VYXColors::Peakmeter::MidNormal));

    meter.setEnabled(false);
    image = meter.grab().toImage();
    EXPECT_TRUE(RowsIn(image, 0, 1, VYXColors::Peakmeter::HighDisabled));
    EXPECT_TRUE(RowsIn(image, 48, 49, VYXColors::Peakmeter::MidDisabled));
    EXPECT_TRUE(RowsIn(image, 96, 97, VYXColors::Peakmeter::LowDisabled));

    // an empty meter shows only unfilled bars and no marker
    meter.setEnabled(true);
    meter.Reset();
    image = meter.grab().toImage();
    for (int bar = 0; bar < 33; ++bar)
    {
        EXPECT_TRUE(RowsIn(image, 3 * bar, 3 * bar + 1, VYXColors::Peakmeter::Unfilled)) << bar;
    }
}

// Records the areas that reach the paint handler.
class PaintRecordingMeter : public PeakmeterWidget
{
public:
    std::vector<QRect> mPainted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        mPainted.push_back(event->rect());
        PeakmeterWidget::paintEvent(event);
    }
};

TEST(PeakmeterWidget, RepaintsOnlyTheBandBetweenTwoLevels)
{
    PaintRecordingMeter meter;
    meter.resize(10, 100);
    meter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meter));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !meter.mPainted.empty(); }));
    meter.SetDecibel(-18);
    // Waits for the partial repaint of the first level, known by a top edge below row 0. Without
    // this, a late full repaint could arrive after the clear and be taken for the band.
    ASSERT_TRUE(
        QTest::qWaitFor([&]() { return meter.mPainted.size() > 1 && meter.mPainted.back().top() > 0; }));
    meter.mPainted.clear();

    meter.SetDecibel(-17);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !meter.mPainted.empty(); }));
    const QRect painted = meter.mPainted.back();
    // rows 48 and 50 of the two levels, widened to whole bars
    EXPECT_EQ(QRect(0, 45, 10, 10), painted);
}

TEST(PeakmeterLabel, DrawsNumbersInTheirLevelColours)
{
    VyxGui::PeakmeterLabel label;
    label.resize(30, 300);
    const QImage image = label.grab().toImage();
    // the strongest pixel of each band is near the level's colour
    const auto closest = [&](int first, int last, const QColor& colour)
    {
        // Larger than the greatest possible distance, 3 * 255 = 765, so the first pixel replaces
        // it.
        int best = 1 << 30;
        for (int y = first; y <= last; ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                const int distance = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                                     std::abs(c.blue() - colour.blue());
                best = std::min(best, distance);
            }
        }
        return best;
    };
    // Smoothed text need not contain the exact colour, so a summed channel difference below 60
    // counts as a match.
    EXPECT_LT(closest(0, 14, VYXColors::Peakmeter::HighNormal), 60);
    EXPECT_LT(closest(140, 175, VYXColors::Peakmeter::MidNormal), 60);
    EXPECT_LT(closest(280, 299, VYXColors::Peakmeter::LowNormal), 60);
    EXPECT_GT(closest(0, 14, VYXColors::Peakmeter::LowNormal), 60);
}

} // namespace
