/*
 * These tests check a volume fader and the label column beside it, which share one decibel scale.
 * The fader stores a linear volume, while its knob, wheel, keys and markers work in decibels, so
 * the expectations convert between the two. On a 200 pixel fader the scale runs over 172 rows,
 * from 186 at the bottom up to 14, and a row is 186 minus the scale fraction times 172. Painting
 * is exercised through grab(), which renders a widget into a pixmap.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontMetrics>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "vyxgui/media/MediaPainting.h"
#include "vyxgui/media/VolumeLabel.h"
#include "vyxgui/media/VolumeSlider.h"
#include "vyxgui/media/tests/SliderTestSupport.h"

using namespace VyxSliderTest;
using VyxCore::VolumeConverter;
using VyxGui::VolumeSlider;

namespace
{

// A +6 dB fader 200 pixels high: -99 dB at row 186, +6 at row 14.
class Fader : public testing::Test
{
protected:
    Fader() : mFader(6) { mFader.resize(40, 200); }

    // Converts the stored linear volume back to decibels with the fader's own converter; a volume
    // of 1.0 is 0 dB.
    double Decibel() const { return mFader.VolumeToDecibel(mFader.GetVolume()); }
    // The knob's centre at the moment of the call, so ask again after the level has changed.
    QPoint Knob() const { return QPoint(20, mFader.SliderPixel()); }

    VolumeSlider mFader;
};

TEST(FaderScale, MarkersStepBySixThenByTenAndEndWithTheMinimum)
{
    // The list opens with the maximum, goes on with multiples of 6 down to -30 and of 10 below
    // that, and closes with the minimum. A maximum that is itself a multiple of 6 therefore
    // appears twice, and the count runs one step past the minimum: -100 stands before -99. Readers
    // of the list can't rely on strictly falling values.
    EXPECT_EQ(QList<double>({6, 6, 0, -6, -12, -18, -24, -30, -40, -50, -60, -70, -80, -90, -100, -99}),
              VolumeSlider::GetDecibelMarker(-99, 6));
    EXPECT_EQ(QList<double>({10, 6, 0, -6, -12, -18, -24, -30, -40, -50, -45}),
              VolumeSlider::GetDecibelMarker(-45, 10));
    EXPECT_EQ(QList<double>({0, 0, -6, -12, -8}), VolumeSlider::GetDecibelMarker(-8, 0));
}

// A huge or infinite maximum leaves every value far below it without a pixel of the scale: the
// markers end there instead of counting down to -140 in 6 dB steps (endlessly where subtracting
// 6 changes nothing), and the fader and its label paint.
TEST(FaderScale, MarkersOfHugeMaximaStayFewAndPaint)
{
    const double inf = std::numeric_limits<double>::infinity();
    // At 1e17 neighbouring doubles are 16 apart, so subtracting 6 rounds back to the same number.
    // At 1e9 the steps do work, but there would be over 160 million of them.
    for (const double maxDecibel : {1e9, 1e300, inf, 2000.0, 600.0, std::nan(""), 1e17})
    {
        SCOPED_TRACE(maxDecibel);
        const QList<double> markers = VolumeSlider::GetDecibelMarker(-99, maxDecibel);
        // A fatal check, so that an overlong list ends the test before the widgets try to paint
        // it.
        ASSERT_LE(markers.size(), 100);
        // NaN equals nothing, itself included, and needs its own clause.
        EXPECT_TRUE(markers.front() == maxDecibel || std::isnan(maxDecibel));
        EXPECT_EQ(-99.0, markers.back());

        VolumeSlider fader(maxDecibel);
        fader.resize(40, 200);
        fader.grab();
        VyxGui::VolumeLabel label(maxDecibel);
        label.resize(30, 200);
        label.grab();
    }
    // a finite maximum still lists its steps down to the depth no scale can show
    const QList<double> markers = VolumeSlider::GetDecibelMarker(-99, 600);
    EXPECT_EQ(600.0, markers.at(1));
    EXPECT_EQ(594.0, markers.at(2));
    // The steps stop 480 dB below the maximum. From 600 to 120 that makes 81 values, and with the
    // leading maximum and the closing minimum 83, within the limit of 100 above.
    EXPECT_EQ(120.0, markers.at(markers.size() - 2));
}

TEST_F(Fader, SetVolumeStoresAnyFiniteValueOnceAndIgnoresTheRest)
{
    QSignalSpy changed(&mFader, &VolumeSlider::VolumeChanged);
    EXPECT_EQ(1.0, mFader.GetVolume());

    mFader.SetDecibel(-200);
    // SetDecibel raises -200 to the scale's minimum: 10^(-99/20) is about 1.122e-5.
    EXPECT_NEAR(1.122018e-5, mFader.GetVolume(), 1e-11);
    // A volume of 4.0 is about +12 dB, above this fader's +6, and is stored unchanged.
    mFader.SetVolume(4.0);
    EXPECT_EQ(4.0, mFader.GetVolume());
    // above the maximum the knob stays at the top
    EXPECT_EQ(14, mFader.SliderPixel());
    mFader.SetVolume(4.0);
    for (const double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    {
        mFader.SetVolume(bad);
    }
    mFader.SetDecibel(std::nan(""));
    EXPECT_EQ(4.0, mFader.GetVolume());
    // One signal belongs to -200 dB and one to the first 4.0. The repeated 4.0 and the values that
    // are not finite add none.
    ASSERT_EQ(2, changed.count());
    EXPECT_EQ(4.0, changed.at(1).at(0).toDouble());
}

TEST_F(Fader, ResetSignalsOnlyAwayFromZeroDecibel)
{
    QSignalSpy changed(&mFader, &VolumeSlider::VolumeChanged);
    mFader.Reset();
    // The fader starts at 0 dB, so the reset has nothing to change and stays silent.
    EXPECT_EQ(0, changed.count());
    mFader.SetDecibel(-20);
    DoubleClick(&mFader, Knob());
    EXPECT_EQ(1.0, mFader.GetVolume());
    EXPECT_EQ(2, changed.count());
}

TEST_F(Fader, WheelStepsInDecibelsUpToTheMaximum)
{
    QSignalSpy changed(&mFader, &VolumeSlider::VolumeChanged);
    Wheel(&mFader, QPoint(0, 120));
    // One notch of 120 is 1 dB, and 10^(1/20) is 1.122018.
    EXPECT_NEAR(1.122018, mFader.GetVolume(), 1e-6);
    for (int notch = 0; notch < 8; ++notch)
    {
        Wheel(&mFader, QPoint(0, 120));
    }
    EXPECT_NEAR(6.0, Decibel(), 1e-9);
    // Nine notches were sent, but from 0 dB six reach the maximum; the last three change nothing
    // and signal nothing.
    EXPECT_EQ(6, changed.count());

    // Shift makes a key step 10 dB, from 6 to -4, and Control makes it 0.1 dB.
    Key(&mFader, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(-4.0, Decibel(), 1e-9);
    Key(&mFader, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_NEAR(-4.1, Decibel(), 1e-9);
}

TEST_F(Fader, ScaleRowsOfA200PixelFader)
{
    const struct
    {
        double decibel;
        int row;
    } cases[] = {{6, 14}, {0, 55}, {-6, 87}, {-99, 186}, {-150, 186}};
    // A level below the minimum, such as -150, shares the bottom row with -99.
    for (const auto& c : cases)
    {
        mFader.SetDecibel(c.decibel);
        EXPECT_EQ(c.row, mFader.SliderPixel()) << c.decibel;
        // QRect includes both corners, so the knob is 34 pixels wide and 25 high. At row 14 it
        // covers rows 2 to 26 and at row 186 rows 174 to 198, which keeps it inside the 200 pixels
        // at both ends.
        EXPECT_EQ(QRect(QPoint(3, c.row - 12), QPoint(36, c.row + 12)), mFader.SliderRect());
    }
}

TEST_F(Fader, DragsBeyondTheEndsStopAtTheScale)
{
    mFader.SetDecibel(0);
    // Pressing 5 pixels below the knob's centre sets the grab offset that later moves have to
    // keep.
    Press(&mFader, Knob() + QPoint(0, 5));
    Move(&mFader, QPoint(20, 400));
    EXPECT_NEAR(-99, Decibel(), 1e-9);
    Move(&mFader, QPoint(20, -300));
    EXPECT_NEAR(6, Decibel(), 1e-9);
    // the grab offset holds: back at the press point the knob is at 0 dB's row again
    Move(&mFader, QPoint(20, 55 + 5));
    // A drag yields whole rows and 0 dB falls between two of them, hence the wide tolerance.
    EXPECT_NEAR(0, Decibel(), 0.2);
    Release(&mFader, QPoint(20, 60));
}

TEST(FaderTooShort, DragChangesNothing)
{
    VolumeSlider fader(6);
    // The scale keeps 14 pixels free at each end. That is 28 in all, more than this height of 20,
    // so there is no travel for a drag to map to a level.
    fader.resize(40, 20);
    QSignalSpy changed(&fader, &VolumeSlider::VolumeChanged);
    const QPoint knob(20, fader.SliderPixel());
    Press(&fader, knob);
    Move(&fader, knob + QPoint(0, 3));
    Move(&fader, knob - QPoint(0, 30));
    Release(&fader, knob);
    EXPECT_EQ(0, changed.count());
    EXPECT_EQ(1.0, fader.GetVolume());
    fader.grab();
}

TEST_F(Fader, BackgroundDrawsScaleLinesAtLeastTwoPixelsApart)
{
    const QImage image = mFader.grab().toImage();
    const QColor outline(68, 76, 91);
    const VolumeConverter scale(6, -99);
    // Truncates like the expected rows above: the fraction is 0 at -99 dB and 1 at +6 dB.
    const auto row = [&](double decibel) { return int(186 - scale.DecibelToSliderPosition(decibel) * 172); };
    for (const double decibel : {6.0, 0.0, -6.0, -12.0, -18.0, -24.0, -30.0, -40.0, -99.0})
    {
        // Columns 2 and 37 lie just outside the knob, which covers 3 to 36, so it can't hide the
        // lines.
        EXPECT_EQ(outline, image.pixelColor(2, row(decibel))) << decibel;
        EXPECT_EQ(outline, image.pixelColor(37, row(decibel))) << decibel;
    }
    EXPECT_NE(outline, image.pixelColor(2, row(-3)));
    // -80 and -90 lie within two rows of each other near the bottom: only the first is drawn
    ASSERT_LE(row(-90) - row(-80), 1);
    // The row under the -80 line is where a line for -90 could show up.
    EXPECT_NE(outline, image.pixelColor(2, row(-80) + 1));
}

// The label layout, read from a subclass.
class ReadableLabel : public VyxGui::VolumeLabel
{
public:
    explicit ReadableLabel(double maxDecibel = 6) : VolumeLabel(maxDecibel) { resize(30, 200); }

    // Each pair holds the top row of a text and the text itself.
    std::vector<std::pair<int, QString>> Labels() const { return ComputeLabels(); }
};

TEST(FaderLabel, NumbersFollowTheScaleWithoutTouching)
{
    ReadableLabel label;
    // Measured with the font the scale labels use, since the expected rows depend on its height.
    const int textHeight = QFontMetrics(VyxGui::MediaPainting::ScaleLabelFont(label.font()))
                               .boundingRect(QStringLiteral("0"))
                               .height();
    const auto labels = label.Labels();
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(QStringLiteral("+6"), labels.front().second);
    EXPECT_EQ(QStringLiteral("-\u221E"), labels.back().second);
    // The lowest label is not centred on its line: its bottom edge rests on row 186.
    EXPECT_EQ(186 - textHeight, labels.back().first);

    QStringList texts;
    for (const auto& entry : labels)
    {
        texts.append(entry.second);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("-6")));
    EXPECT_FALSE(texts.contains(QStringLiteral("+0")));
    // The marker list holds 6 twice, but the label may appear once.
    EXPECT_EQ(1, texts.count(QStringLiteral("+6")));
    // The first and last labels are left out as subjects. Each one between them starts at least
    // two rows below the end of the one before and ends no lower than the top of the last.
    for (size_t i = 1; i + 1 < labels.size(); ++i)
    {
        EXPECT_GE(labels[i].first, labels[i - 1].first + textHeight + 2) << labels[i].second.toStdString();
        EXPECT_LT(labels[i].first + textHeight, labels.back().first + 1) << labels[i].second.toStdString();
    }
    // 0 dB's label is centred on its line, lifted by three rows
    const auto zero =
        std::find_if(labels.begin(), labels.end(), [](const auto& e) { return e.second == "0"; });
    const VolumeConverter scale(6, -99);
    EXPECT_EQ(int(186 - scale.DecibelToSliderPosition(0) * 172 - 3) - textHeight / 2, zero->first);
    label.grab();
}

// A maximum of -99 dB or lower leaves the fader no scale: the knob rests at the bottom of the
// travel and the label column stays inside the widget.
TEST(FaderWithoutScale, KnobAndLabelsRestAtTheBottom)
{
    // The range from -99 up to the maximum is 0 dB in the first case and -21 dB in the second.
    for (const double maxDecibel : {-99.0, -120.0})
    {
        VolumeSlider fader(maxDecibel);
        fader.resize(40, 200);
        EXPECT_EQ(186, fader.SliderPixel()) << maxDecibel;
        fader.SetDecibel(-99);
        EXPECT_EQ(186, fader.SliderPixel()) << maxDecibel;
        fader.grab();

        ReadableLabel label(maxDecibel);
        for (const auto& entry : label.Labels())
        {
            EXPECT_GE(entry.first, 0) << maxDecibel << " " << entry.second.toStdString();
            EXPECT_LT(entry.first, 200) << maxDecibel << " " << entry.second.toStdString();
        }
        // The top label shows the maximum as a plain number, here -99 or -120, and not the
        // infinity sign.
        EXPECT_EQ(QString::number(int(maxDecibel)), label.Labels().front().second);
        label.grab();
    }
}

} // namespace
