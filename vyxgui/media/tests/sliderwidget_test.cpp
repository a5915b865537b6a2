/*
 * Drives a slider without comparing its pictures: it writes properties, calls setters and sends
 * key, wheel and mouse events, then reads the state back through getters and recorded signals. Two
 * ways of writing matter throughout: a property write just stores, while the setters also signal
 * changes or keep the positions inside the range. Mouse tests need a size first, since rows and
 * columns are turned into values by the widget's geometry. The softness tests use a vertical
 * editor whose four points can be dragged singly or together.
 */
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include "vyxgui/media/SliderWidget.h"
#include "vyxgui/media/tests/SliderTestSupport.h"

using namespace VyxSliderTest;
using VyxGui::SliderWidget;

namespace
{

QStringList Keys(const QMetaEnum& metaEnum)
{
    QStringList keys;
    for (int i = 0; i < metaEnum.keyCount(); ++i)
    {
        // The values must run from 0 without gaps, because other tests use plain numbers as modes,
        // views and colours, for instance 2 for Softness.
        EXPECT_EQ(i, metaEnum.value(i));
        keys.append(QString::fromLatin1(metaEnum.key(i)));
    }
    return keys;
}

// Every value signal in the order of emission, as "name:value".
class SignalLog
{
public:
    // The lambdas hold this log, so the slider must not emit these signals once the log is gone.
    // The tests declare the log after the slider and log nothing later. The slider is also the
    // context object, so the calls are direct and the entries keep the order of emission.
    explicit SignalLog(SliderWidget& slider)
    {
        QObject::connect(&slider, qOverload<VORN_QUAD>(&SliderWidget::ValueChanged), &slider,
                         [this](VORN_QUAD v) { mEntries.append(QStringLiteral("quad:%1").arg(v)); });
        QObject::connect(&slider, qOverload<double>(&SliderWidget::ValueChanged), &slider,
                         [this](double v) { mEntries.append(QStringLiteral("double:%1").arg(v)); });
        QObject::connect(&slider, qOverload<int>(&SliderWidget::ValueChanged), &slider,
                         [this](int v) { mEntries.append(QStringLiteral("int:%1").arg(v)); });
        QObject::connect(&slider, &SliderWidget::PositionChanged, &slider,
                         [this](int v) { mEntries.append(QStringLiteral("position:%1").arg(v)); });
        QObject::connect(&slider, qOverload<int>(&SliderWidget::DoubleClick), &slider,
                         [this](int v) { mEntries.append(QStringLiteral("doubleclick:%1").arg(v)); });
    }

    // Hands over the entries and empties the log, so that each check sees just what was emitted
    // since the one before.
    QStringList Take()
    {
        QStringList entries = mEntries;
        mEntries.clear();
        return entries;
    }

private:
    QStringList mEntries;
};

TEST(SliderWidgetModel, EnumerationsCarryTheirKeyTexts)
{
    EXPECT_EQ(QStringList({"Style", "Normal", "Softness", "VtrControl", "PCC", "VtrControlOstrel"}),
              Keys(QMetaEnum::fromType<SliderWidget::SliderMode>()));
    EXPECT_EQ(QStringList({"UniChrome", "BiChrome", "Gradient", "GradientRainbow", "GradientBW",
                           "GradientTint", "GradientKelvin"}),
              Keys(QMetaEnum::fromType<SliderWidget::SliderViewType>()));
    EXPECT_EQ(QStringList({"Red", "Green", "Blue", "Grey", "Black", "White", "Base", "Highlight", "Magenta",
                           "RealRed", "RealGreen", "RealBlue"}),
              Keys(QMetaEnum::fromType<SliderWidget::SliderColor>()));
}

TEST(SliderWidgetModel, PropertiesStartAndResetToTheirValues)
{
    SliderWidget slider;
    const struct
    {
        const char* name;
        int start;
        // Start and reset agree in each row but sliderColorBottom, which starts as 1, Green, and
        // resets to 3, Grey. That is why the table has two columns.
        int reset;
    } cases[] = {{"sliderViewType", 0, 0},           {"sliderMode", 1, 1},
                 {"sliderBackgroundMoveable", 0, 0}, {"sliderLineSymmetry", 0, 0},
                 {"sliderMinValue", 0, 0},           {"sliderMaxValue", 10000, 10000},
                 {"sliderValue", 5000, 5000},        {"sliderDefaultValue", 5000, 5000},
                 {"sliderStepSlow", 1, 1},           {"sliderStepNormal", 10, 10},
                 {"sliderStepFast", 100, 100},       {"sliderColorTop", 3, 3},
                 {"sliderColorBottom", 1, 3},        {"sliderGradientStartColor", 4, 4},
                 {"sliderGradientEndColor", 5, 5}};
    const QMetaObject* meta = slider.metaObject();
    for (const auto& c : cases)
    {
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.name));
        // An unknown name gives index -1 and an invalid property, on which the checks below would
        // say nothing useful.
        ASSERT_TRUE(property.isValid()) << c.name;
        EXPECT_TRUE(property.isResettable()) << c.name;
        EXPECT_EQ(c.start, slider.property(c.name).toInt()) << c.name;
        // 7 is neither the start nor the reset value of a row, so a reset that did nothing would
        // show.
        ASSERT_TRUE(slider.setProperty(c.name, 7)) << c.name;
        ASSERT_TRUE(property.reset(&slider)) << c.name;
        EXPECT_EQ(c.reset, slider.property(c.name).toInt()) << c.name;
    }
    EXPECT_EQ(0, slider.GetPositionX());
    EXPECT_EQ(5000, slider.GetPositionY());
    EXPECT_EQ(5000, slider.GetCenterPosition());
    for (int i = 0; i < 4; ++i)
    {
        // The points lie in pairs around the centre 5000: indexes 0 and 2 at a distance of 500,
        // indexes 1 and 3 at 2500. The extra parentheses keep the commas of the array from
        // splitting the macro's arguments.
        EXPECT_EQ((std::array<int, 4>{{4500, 2500, 5500, 7500}}[i]), slider.GetPointY(i));
        EXPECT_EQ((std::array<int, 4>{{0, 22, 0, 22}}[i]), slider.GetPointX(i));
    }
}

TEST(SliderWidgetModel, PropertyWritesTakeKeyTextsAndStoreOnly)
{
    SliderWidget slider;
    SignalLog log(slider);
    EXPECT_TRUE(slider.setProperty("sliderMode", QStringLiteral("Softness")));
    EXPECT_EQ(2, slider.property("sliderMode").toInt());
    EXPECT_TRUE(slider.setProperty("sliderViewType", QStringLiteral("GradientKelvin")));
    EXPECT_EQ(SliderWidget::GradientKelvin, slider.GetViewType());
    EXPECT_TRUE(slider.setProperty("sliderColorTop", QStringLiteral("RealBlue")));
    EXPECT_EQ(SliderWidget::RealBlue, slider.GetColorTop());
    // A text that is no key is refused, and the colour set before stays.
    EXPECT_FALSE(slider.setProperty("sliderColorTop", QStringLiteral("Purple")));
    EXPECT_EQ(SliderWidget::RealBlue, slider.GetColorTop());

    // no clamping and no signal
    EXPECT_TRUE(slider.setProperty("sliderValue", 20000));
    // The maximum is now below the minimum 0 and the value above both. Code that reads these
    // members has to cope with such a state, since property writes do not prevent it.
    EXPECT_TRUE(slider.setProperty("sliderMaxValue", -5));
    EXPECT_EQ(20000, slider.GetValue());
    EXPECT_EQ(-5, slider.GetMaximum());
    EXPECT_TRUE(log.Take().isEmpty());
}

TEST(SliderWidgetModel, ConvertColorTable)
{
    SliderWidget slider;
    const QColor expected[] = {QColor(218, 37, 28), QColor(0, 146, 65), QColor(0, 153, 255),
                               QColor(57, 57, 57),  QColor(0, 0, 0),    QColor(255, 255, 255),
                               QColor(41, 41, 41),  QColor(71, 79, 95), QColor(255, 0, 255),
                               QColor(150, 0, 0),   QColor(0, 150, 0),  QColor(0, 0, 150)};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(expected[i], slider.ConvertColor(i)) << i;
    }
    // Numbers on either side of the table give black, the same colour as index 4.
    EXPECT_EQ(QColor(0, 0, 0), slider.ConvertColor(12));
    EXPECT_EQ(QColor(0, 0, 0), slider.ConvertColor(-1));
}

TEST(SliderWidgetModel, SetValueSignalsChangesInOrderWhileTracking)
{
    SliderWidget slider;
    SignalLog log(slider);
    // 5000 is the value the slider starts with, and setting the same value again emits nothing.
    slider.SetValue(5000);
    EXPECT_TRUE(log.Take().isEmpty());
    // 12345 is above the maximum 10000 and is kept, so SetValue() does not clamp. The double
    // signal carries a hundredth of the value, and the int overload of ValueChanged stays silent.
    slider.SetValue(12345);
    EXPECT_EQ(12345, slider.GetValue());
    EXPECT_EQ(QStringList({"quad:12345", "double:123.45", "position:12345"}), log.Take());

    // Without tracking the value is still stored, but none of the logged signals is emitted.
    slider.setTracking(false);
    slider.SetValue(-7);
    EXPECT_EQ(-7, slider.GetValue());
    EXPECT_TRUE(log.Take().isEmpty());
}

TEST(SliderWidgetModel, KeysStepByModifiersAndStayInTheRange)
{
    SliderWidget slider;
    QSignalSpy keys(&slider, &SliderWidget::KeyPressed);
    slider.SetValue(9950);
    // Ctrl takes the fast step of 100; 9950 + 100 would pass the maximum and stops at 10000.
    // Further down Alt with Ctrl steps by 1000, Shift by 1 and no modifier by 10.
    EXPECT_TRUE(Key(&slider, Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(10000, slider.GetValue());
    // accepted at the end of the range too
    EXPECT_TRUE(Key(&slider, Qt::Key_Right));
    EXPECT_EQ(10000, slider.GetValue());
    EXPECT_TRUE(Key(&slider, Qt::Key_Down, Qt::AltModifier | Qt::ControlModifier));
    EXPECT_EQ(9000, slider.GetValue());
    EXPECT_TRUE(Key(&slider, Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(8999, slider.GetValue());
    EXPECT_TRUE(Key(&slider, Qt::Key_Left));
    EXPECT_EQ(8989, slider.GetValue());
    // All five arrow keys are counted, also the one at the end of the range that left the value as
    // it was.
    EXPECT_EQ(5, keys.count());

    EXPECT_FALSE(Key(&slider, Qt::Key_A));
    // A modifier key alone is accepted but is no step: it emits no KeyPressed and leaves the
    // value.
    EXPECT_TRUE(Key(&slider, Qt::Key_Shift, Qt::ShiftModifier));
    EXPECT_EQ(5, keys.count());
    EXPECT_EQ(8989, slider.GetValue());

    // Increment() and Decrement() move by the slow step 1, and Decrement() stops at the minimum.
    slider.Increment();
    EXPECT_EQ(8990, slider.GetValue());
    slider.SetValue(0);
    slider.Decrement();
    EXPECT_EQ(0, slider.GetValue());
}

TEST(SliderWidgetModel, WheelStepsAndAlwaysReportsTheWheel)
{
    SliderWidget slider;
    QSignalSpy wheel(&slider, &SliderWidget::WheelChanged);
    // A wheel notch is 120, so 60 is half a notch: half of the normal step 10 gives 5.
    EXPECT_TRUE(Wheel(&slider, QPoint(0, 60)));
    EXPECT_EQ(5005, slider.GetValue());
    SignalLog log(slider);
    // A quarter notch of the slow step 1 is less than one whole value. Nothing changes and no
    // value signal comes, but the wheel is still reported.
    Wheel(&slider, QPoint(0, -30), Qt::ShiftModifier);
    EXPECT_EQ(5005, slider.GetValue());
    EXPECT_TRUE(log.Take().isEmpty());
    EXPECT_EQ(2, wheel.count());
    // Alt moves the delta to x on X11
    Wheel(&slider, QPoint(-120, 0), Qt::AltModifier);
    // Alt steps by 1000 a notch, and the delta is read from x because y is 0: 5005 - 1000.
    EXPECT_EQ(4005, slider.GetValue());
    Wheel(&slider, QPoint(0, 0));
    // An event without any delta is not reported, so the count stays at 3.
    EXPECT_EQ(3, wheel.count());
}

TEST(SliderWidgetModel, DoubleClickSetsTheClampedDefaultAndReportsItUnclamped)
{
    SliderWidget slider;
    slider.resize(199, 15);
    // The property write lets the default lie above the maximum 10000. The value is clamped to the
    // range, while the three signals carry 12000, so a receiver can get a number that GetValue()
    // does not return.
    slider.setProperty("sliderDefaultValue", 12000);
    SignalLog log(slider);
    QSignalSpy doubles(&slider, qOverload<double>(&SliderWidget::ValueChanged));
    DoubleClick(&slider, QPoint(50, 7));
    EXPECT_EQ(10000, slider.GetValue());
    EXPECT_EQ(QStringList({"quad:12000", "doubleclick:12000", "position:12000"}), log.Take());
    EXPECT_EQ(0, doubles.count());

    // The right button does not reset the value.
    SendMouse(&slider, QEvent::MouseButtonDblClick, QPoint(50, 7), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(log.Take().isEmpty());
}

TEST(SliderWidgetModel, RangeKeepsOneStepAndThePositionsInside)
{
    SliderWidget slider;
    QSignalSpy positionsX(&slider, &SliderWidget::PositionChangedX);
    QSignalSpy positionsY(&slider, &SliderWidget::PositionChangedY);
    slider.SetMaximum(0);
    // The maximum is kept at least one above the minimum: with minimum 0 it becomes 1, and raising
    // the minimum to 5 below pushes it to 6.
    EXPECT_EQ(1, slider.GetMaximum());
    EXPECT_EQ(0, slider.GetPositionX());
    EXPECT_EQ(1, slider.GetPositionY());

    slider.SetMinimum(5);
    EXPECT_EQ(6, slider.GetMaximum());
    slider.SetMaximum(100);
    slider.SetPositionX(500);
    // The x position stops one below the maximum, at 99, while the y position may reach it, as the
    // 1 above shows.
    EXPECT_EQ(99, slider.GetPositionX());
    slider.SetPositionX(99);
    // Setting 99 again is no change, so there is one signal for the two calls.
    EXPECT_EQ(1, positionsX.count());
    slider.UpdateSlider(42.9);
    // The fraction is cut off, not rounded, and both positions take the result.
    EXPECT_EQ(42, slider.GetPositionX());
    EXPECT_EQ(42, slider.GetPositionY());
    EXPECT_EQ(2, positionsX.count());
    EXPECT_EQ(1, positionsY.count());
    // the value is not the range's business
    slider.SetValue(1000);
    slider.SetMaximum(50);
    EXPECT_EQ(1000, slider.GetValue());

    slider.SetYPoints(-100, 20, 60, 1000);
    // Points outside 5 to 50 are moved to the nearer end.
    EXPECT_EQ(5, slider.GetPointY(0));
    EXPECT_EQ(50, slider.GetPointY(3));
}

TEST(SliderWidgetModel, CenterPositionWrapsAndTurnsTheRainbow)
{
    SliderWidget slider;
    EXPECT_EQ(180, slider.GetRainbowColor().hsvHue());
    const struct
    {
        int position;
        int center;
        // The hue is the centre's share of the full circle, in whole degrees: 9900 * 360 / 10000
        // is 356.4 and gives 356. Positions outside the range wrap by 10000, so -100 becomes 9900
        // and -25000 becomes 5000. 0 wraps as well, to 10000, and both ends have hue 0.
        int hue;
    } cases[] = {{-100, 9900, 356}, {12000, 2000, 72}, {10000, 10000, 0}, {0, 10000, 0}, {-25000, 5000, 180}};
    for (const auto& c : cases)
    {
        slider.SetCenterPosition(c.position);
        EXPECT_EQ(c.center, slider.GetCenterPosition()) << c.position;
        EXPECT_EQ(c.hue, slider.GetRainbowColor().hsvHue()) << c.position;
        EXPECT_EQ(255, slider.GetRainbowColor().hsvSaturation());
    }
}

TEST(SliderWidgetModel, RangeUpToZeroNeitherHangsNorDivides)
{
    SliderWidget slider;
    slider.setOrientation(Qt::Vertical);
    slider.resize(199, 100);
    // The minimum is lowered first. With the minimum still 0, SetMaximum(0) would give 1 and the
    // test would miss the case it is for.
    slider.SetMinimum(-10);
    slider.SetMaximum(0);
    // With a maximum of 0, wrapping by adding the maximum would make no progress and a share of
    // the maximum would divide by zero. The centre is therefore clamped here: -100 gives -10 and
    // 50 gives 0.
    slider.SetCenterPosition(-100);
    EXPECT_EQ(-10, slider.GetCenterPosition());
    slider.SetCenterPosition(50);
    EXPECT_EQ(0, slider.GetCenterPosition());
    EXPECT_EQ(0, slider.ValueToDegree(-5));

    slider.setProperty("sliderMode", QStringLiteral("Softness"));
    for (const bool moveable : {false, true})
    {
        slider.setProperty("sliderBackgroundMoveable", moveable);
        slider.grab();
        // The first drag starts at column 2, where the point markers are, and the second at column
        // 100 on the background, so both kinds of dragging run with this range.
        Press(&slider, QPoint(2, 40));
        Move(&slider, QPoint(2, 60));
        Move(&slider, QPoint(100, 10));
        Release(&slider, QPoint(100, 10));
        Press(&slider, QPoint(100, 50));
        Move(&slider, QPoint(100, 20));
        Release(&slider, QPoint(100, 20));
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_GE(slider.GetPointY(i), -10);
        EXPECT_LE(slider.GetPointY(i), 0);
    }
}

TEST(SliderWidgetModel, TinySliderSurvivesEveryModeAndView)
{
    for (const QSize size : {QSize(1, 1), QSize(2, 2), QSize(7, 7), QSize(22, 3)})
    {
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
        {
            // There are six modes and seven views, so 6 is the last view and at the same time a
            // mode beyond the enumeration.
            for (int mode = 0; mode <= 6; ++mode)
            {
                SliderWidget slider;
                slider.setOrientation(orientation);
                slider.resize(size);
                slider.setProperty("sliderMode", mode);
                slider.setProperty("sliderViewType", mode);
                slider.setProperty("sliderBackgroundMoveable", mode % 2 == 0);
                slider.grab();
                Press(&slider, QPoint(0, 0));
                Move(&slider, QPoint(0, 1));
                // This point lies above the widget, as when a drag leaves it with the button held.
                Move(&slider, QPoint(5, -3));
                Wheel(&slider, QPoint(0, 120));
                Release(&slider, QPoint(5, -3));
                // The second picture paints the state the events left behind, which may differ
                // from the starting one.
                slider.grab();
                EXPECT_GE(slider.GetValue(), 0);
                EXPECT_LE(slider.GetValue(), 10000);
            }
        }
    }
}

// A vertical softness editor: rows of the curve points follow their values downwards.
class SoftnessSlider : public testing::Test
{
protected:
    SoftnessSlider()
    {
        mSlider.setOrientation(Qt::Vertical);
        mSlider.resize(199, 100);
        mSlider.setProperty("sliderMode", QStringLiteral("Softness"));
        // The widget is not shown and gets no paint event by itself. Grabbing it paints it once at
        // its final size before a test presses on it.
        mSlider.grab();
    }

    // The row of a point's marker for the hit test.
    int Row(int value) const { return int(value / 10000.0 * 93 + 3 + 0.5); }

    SliderWidget mSlider;
};

TEST_F(SoftnessSlider, GrabbedPointStaysGrabbedPastAnotherMarker)
{
    QSignalSpy values(&mSlider, &SliderWidget::ValuesChanged);
    const int row1 = Row(4500);
    // Row(4500) is 45 and Row(5500) is 54, nine rows apart. The test depends on the press meeting
    // one marker alone, so it stops if the geometry brings them closer.
    ASSERT_GT(Row(5500) - row1, 6);
    Press(&mSlider, QPoint(2, row1));
    // The pointer now stands on the other marker. A hit test made anew at each move would switch
    // to that point here.
    Move(&mSlider, QPoint(2, Row(5500)));
    Move(&mSlider, QPoint(3, 80));
    Move(&mSlider, QPoint(2, 30));
    // point 1 followed the pointer; point 3 never moved
    EXPECT_EQ(mSlider.PixelToValue(30 - 3, true), mSlider.GetPointY(0));
    // Points are counted from 1 in the note above but from 0 in the getter: point 1 is index 0 and
    // point 3 is index 2.
    EXPECT_EQ(5500, mSlider.GetPointY(2));
    EXPECT_EQ(2500, mSlider.GetPointY(1));
    EXPECT_EQ(7500, mSlider.GetPointY(3));
    // last() must not be called on an empty list, so the test ends here if nothing was emitted.
    ASSERT_LT(0, values.count());
    EXPECT_EQ(mSlider.GetPointY(0), values.last().at(0).toInt());
    Release(&mSlider, QPoint(2, 30));

    // after the release the next press grabs what lies under it
    Press(&mSlider, QPoint(2, Row(5500)));
    Move(&mSlider, QPoint(2, Row(5500) + 10));
    // The groove starts 3 rows down, as in Row(), so the pointer's row 64 is row 61 of the groove.
    EXPECT_EQ(mSlider.PixelToValue(Row(5500) + 10 - 3, true), mSlider.GetPointY(2));
    Release(&mSlider, QPoint(2, Row(5500) + 10));
}

TEST_F(SoftnessSlider, DraggingTheBackgroundTurnsTheCentre)
{
    mSlider.setProperty("sliderBackgroundMoveable", true);
    QSignalSpy values(&mSlider, &SliderWidget::ValuesChanged);
    Press(&mSlider, QPoint(100, 50));
    Move(&mSlider, QPoint(100, 40));
    // ten rows up over a 94-row groove
    EXPECT_EQ(5000 - int(10000.0 * 10 / 93), mSlider.GetCenterPosition());
    EXPECT_EQ(5000, mSlider.GetValue());
    ASSERT_EQ(1, values.count());
    // The fifth argument of ValuesChanged is the centre; the first is the point with index 0.
    EXPECT_EQ(mSlider.GetCenterPosition(), values.at(0).at(4).toInt());
    Release(&mSlider, QPoint(100, 40));

    // without a moveable background the points move together and the value follows
    mSlider.setProperty("sliderBackgroundMoveable", false);
    Press(&mSlider, QPoint(100, 50));
    Move(&mSlider, QPoint(100, 57));
    // Seven rows down are 752.7, rounded 753, so the point goes from 4500 to 5253.
    EXPECT_EQ(4500 + int(10000.0 * 7 / 93 + 0.5), mSlider.GetPointY(0));
    EXPECT_EQ(mSlider.Pos2ValueY(57), mSlider.GetValue());
    Release(&mSlider, QPoint(100, 57));
}

} // namespace
