/*
 * Checks two slider classes: a base class that turns mouse, wheel and key input into calls of
 * virtual methods, and a slider built on Qt's own that changes its value directly. For the base, a
 * subclass records the calls and reports a knob that stays in place, so results depend on the
 * input alone. Its painting is checked by counting paint events and by reading single pixels of a
 * grabbed image. The mouse tests of the other slider ask the style for the handle's rectangle, so
 * they know whether a press hits the handle or the groove.
 */
#include <vector>

#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/media/SliderBase.h"
#include "vyxgui/media/StylableSlider.h"
#include "vyxgui/media/tests/SliderTestSupport.h"

using namespace VyxSliderTest;

namespace
{

// A vertical slider base whose knob sits at a fixed row and which records every call.
class RecordingSlider : public VyxGui::SliderBase
{
public:
    RecordingSlider() { resize(40, 120); }

    int SliderPixel() const override { return mKnobPixel; }
    QRect SliderRect() const override
    {
        // Both corners are included, so with the knob at row 60 it covers columns 3 to 36 and rows
        // 48 to 72. The mouse and pixel tests below rely on these edges.
        return QRect(QPoint(3, mKnobPixel - 12), QPoint(36, mKnobPixel + 12));
    }

    bool IsPressed() const { return mPressed; }
    bool IsHover() const { return mHover; }

    // SliderMoved only records and never writes this, so the knob does not follow a drag.
    int mKnobPixel = 60;
    int mPressedCalls = 0;
    int mReleasedCalls = 0;
    int mResets = 0;
    int mPaints = 0;
    std::vector<int> mMoves;
    std::vector<double> mSteps;

protected:
    void Reset() override { ++mResets; }
    void SliderPressed() override { ++mPressedCalls; }
    void SliderReleased() override { ++mReleasedCalls; }
    void SliderMoved(int pixel) override { mMoves.push_back(pixel); }
    void SliderStep(double step) override { mSteps.push_back(step); }
    void paintEvent(QPaintEvent* event) override
    {
        ++mPaints;
        SliderBase::paintEvent(event);
    }
};

// Paints that the actions caused, once the event queue is empty.
template <typename Action> int PaintsAfter(RecordingSlider& slider, Action action)
{
    // Delivers repaints that are already waiting, so they are not counted for the action. The
    // second call delivers those the action asked for; Qt may merge several into one, so only zero
    // or more than zero is meaningful.
    QApplication::processEvents();
    slider.mPaints = 0;
    action();
    QApplication::processEvents();
    return slider.mPaints;
}

struct StepCase
{
    Qt::KeyboardModifiers modifiers;
    double step;
};

TEST(SliderBase, StepDependsOnExactlyOneModifier)
{
    RecordingSlider slider;
    const StepCase cases[] = {{Qt::NoModifier, 1.0},
                              {Qt::ShiftModifier, 10.0},
                              {Qt::ControlModifier, 0.1},
                              {Qt::AltModifier, 0.01},
                              {Qt::ShiftModifier | Qt::ControlModifier, 1.0},
                              {Qt::AltModifier | Qt::ShiftModifier, 1.0},
                              {Qt::MetaModifier, 1.0}};
    // Up, down and one wheel notch of 120 must give the same step size. Two modifiers together, or
    // one without a step of its own, count as none.
    for (const auto& c : cases)
    {
        slider.mSteps.clear();
        Key(&slider, Qt::Key_Up, c.modifiers);
        Key(&slider, Qt::Key_Down, c.modifiers);
        Wheel(&slider, QPoint(0, 120), c.modifiers);
        EXPECT_EQ(std::vector<double>({c.step, -c.step, c.step}), slider.mSteps) << int(c.modifiers);
    }
    // Without an event there are no modifiers to read, and the plain step is returned.
    EXPECT_EQ(1.0, slider.GetStepValue(nullptr));

    slider.SetStepValues(2, 3, 4, 5);
    slider.mSteps.clear();
    Key(&slider, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(std::vector<double>({4.0}), slider.mSteps);
}

TEST(SliderBase, WheelTakesTheDominantAxisAndIgnoresEmptyEvents)
{
    RecordingSlider slider;
    // Two notches of 120 at the Alt step of 0.01 make -0.02.
    Wheel(&slider, QPoint(0, -240), Qt::AltModifier);
    // X11 moves the delta to x while Alt is held
    Wheel(&slider, QPoint(-240, 0), Qt::AltModifier);
    // The larger delta is the vertical one, half a notch, so the step is -0.5. The event after it
    // has no delta and adds no step, which leaves three.
    Wheel(&slider, QPoint(30, -60));
    Wheel(&slider, QPoint(0, 0));
    ASSERT_EQ(3u, slider.mSteps.size());
    EXPECT_DOUBLE_EQ(-0.02, slider.mSteps[0]);
    EXPECT_DOUBLE_EQ(-0.02, slider.mSteps[1]);
    EXPECT_DOUBLE_EQ(-0.5, slider.mSteps[2]);

    // other keys go on to the parent
    EXPECT_FALSE(Key(&slider, Qt::Key_A));
    EXPECT_EQ(3u, slider.mSteps.size());
}

TEST(SliderBase, DragKeepsTheGrabPoint)
{
    RecordingSlider slider;
    // The press is 3 rows below the knob's row 60, and this offset is taken off each move: 73
    // gives 70 and -50 gives -53. The result is not limited to the widget.
    Press(&slider, QPoint(20, 63));
    EXPECT_TRUE(slider.IsPressed());
    EXPECT_EQ(1, slider.mPressedCalls);
    Move(&slider, QPoint(20, 73));
    // far outside the knob and the widget: still dragging
    Move(&slider, QPoint(200, -50));
    EXPECT_EQ(std::vector<int>({70, -53}), slider.mMoves);
    // The hover state lasts through the drag although the pointer is outside. It is worked out
    // anew at the release, which is why it is false below.
    EXPECT_TRUE(slider.IsHover());

    Release(&slider, QPoint(200, -50));
    EXPECT_FALSE(slider.IsPressed());
    EXPECT_FALSE(slider.IsHover());
    EXPECT_EQ(1, slider.mReleasedCalls);
    Move(&slider, QPoint(20, 90));
    EXPECT_EQ(2u, slider.mMoves.size());

    // edges of the knob count
    Press(&slider, QPoint(3, 48));
    EXPECT_TRUE(slider.IsPressed());
}

TEST(SliderBase, PressOutsideTheKnobOrWithAnotherButtonSetsNothing)
{
    RecordingSlider slider;
    // The paint counts need an exposed window, since a hidden widget receives no paint events.
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));

    // A left press beside the knob still asks for a repaint, although it starts no drag.
    EXPECT_LT(0, PaintsAfter(slider, [&]() { Press(&slider, QPoint(20, 100)); }));
    EXPECT_FALSE(slider.IsPressed());
    EXPECT_EQ(0, slider.mPressedCalls);
    Move(&slider, QPoint(20, 110));
    EXPECT_TRUE(slider.mMoves.empty());
    // any left release ends a drag, pressed or not
    Release(&slider, QPoint(20, 110));
    EXPECT_EQ(1, slider.mReleasedCalls);

    EXPECT_EQ(0, PaintsAfter(slider, [&]() { Press(&slider, QPoint(20, 60), Qt::RightButton); }));
    EXPECT_FALSE(slider.IsPressed());
    EXPECT_EQ(0, slider.mPressedCalls);

    // a right release still looks at the hover and repaints, but releases nothing
    EXPECT_LT(0, PaintsAfter(slider, [&]() { Release(&slider, QPoint(20, 60), Qt::RightButton); }));
    EXPECT_TRUE(slider.IsHover());
    EXPECT_EQ(1, slider.mReleasedCalls);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&slider, &leave);
    EXPECT_FALSE(slider.IsHover());

    DoubleClick(&slider, QPoint(20, 60));
    EXPECT_EQ(1, slider.mResets);
}

TEST(SliderBase, CentreLineColourFollowsTheState)
{
    RecordingSlider slider;
    // grab() renders the widget into an image on demand, so the slider need not be shown.
    const auto centre = [&]() { return slider.grab().toImage().pixelColor(20, 60); };
    EXPECT_EQ(QColor(167, 175, 190), centre());

    Press(&slider, QPoint(20, 60));
    EXPECT_EQ(QColor(255, 255, 255), centre());
    Release(&slider, QPoint(20, 60));

    slider.setEnabled(false);
    EXPECT_EQ(QColor(127, 133, 143), centre());
}

TEST(SliderBase, KnobEdgesCoverOnlyTheirOwnColumns)
{
    RecordingSlider slider;
    const QImage image = slider.grab().toImage();
    // The fill must begin at columns 4 and 35, right beside the edge columns 3 and 36. The other
    // samples lie on the knob's top row 48 and bottom row 72, two of them at corners, whose
    // colours differ from the rest of their row.
    const QColor inside(41, 41, 41);
    // columns next to the edge gradients keep the knob's fill
    EXPECT_EQ(inside, image.pixelColor(4, 55));
    EXPECT_EQ(inside, image.pixelColor(35, 55));
    EXPECT_EQ(QColor(101, 111, 129), image.pixelColor(10, 48));
    EXPECT_EQ(QColor(61, 65, 75), image.pixelColor(10, 72));
    EXPECT_EQ(QColor(71, 77, 88), image.pixelColor(3, 72));
    EXPECT_EQ(QColor(89, 98, 113), image.pixelColor(36, 48));
}

// ---- stylable slider ---------------------------------------------------------------------

TEST(StylableSlider, StepByModifiersFirstMatchWins)
{
    VyxGui::StylableSlider slider;
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int step;
    } cases[] = {{Qt::NoModifier, 10},
                 {Qt::ShiftModifier, 1},
                 {Qt::ControlModifier, 100},
                 {Qt::AltModifier, 1000},
                 {Qt::AltModifier | Qt::ShiftModifier, 1000},
                 {Qt::ShiftModifier | Qt::ControlModifier, 100}};
    // When several modifiers are held, Alt wins over Control and Control over Shift. The slider
    // base differs: there a combination gives the plain step.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.step, slider.ComputeStep(c.modifiers)) << int(c.modifiers);
    }
}

TEST(StylableSlider, KeysAndWheelStepWithinTheRange)
{
    VyxGui::StylableSlider slider;
    slider.setRange(0, 99);
    slider.setValue(95);
    // Steps are cut at the ends of the range: 95 + 10 stops at 99, and further down 98 - 100 stops
    // at 0.
    EXPECT_TRUE(Key(&slider, Qt::Key_Up));
    EXPECT_EQ(99, slider.value());
    EXPECT_TRUE(Key(&slider, Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(98, slider.value());
    EXPECT_TRUE(Key(&slider, Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(0, slider.value());
    // paging keys do nothing here and go on
    EXPECT_FALSE(Key(&slider, Qt::Key_PageUp));
    EXPECT_EQ(0, slider.value());

    slider.setValue(50);
    // Half a notch at the plain step of 10 adds 5.
    EXPECT_TRUE(Wheel(&slider, QPoint(0, 60)));
    EXPECT_EQ(55, slider.value());
    // A quarter notch at step 1 is less than one unit, so the value stays.
    Wheel(&slider, QPoint(0, -30), Qt::ShiftModifier);
    EXPECT_EQ(55, slider.value());
    Wheel(&slider, QPoint(-120, 0), Qt::ControlModifier);
    EXPECT_EQ(0, slider.value());

    slider.setValue(50);
    // Increment and Decrement move by 1, not by the plain step of 10.
    slider.Increment();
    EXPECT_EQ(51, slider.value());
    slider.Decrement();
    slider.Decrement();
    EXPECT_EQ(49, slider.value());
}

TEST(StylableSlider, DoubleClickSetsZeroClampedToTheRange)
{
    VyxGui::StylableSlider slider;
    slider.setRange(10, 99);
    slider.setValue(50);
    // Zero lies below this range, so the result is its minimum, 10.
    DoubleClick(&slider, QPoint(5, 5));
    EXPECT_EQ(10, slider.value());
}

class StylableSliderMouse : public testing::Test
{
protected:
    StylableSliderMouse()
    {
        mSlider.setOrientation(Qt::Horizontal);
        mSlider.setRange(0, 1000);
        // A low value in a wide range keeps the handle near the left end, so the groove at x = 250
        // is free to be clicked.
        mSlider.setValue(10);
        mSlider.resize(300, 24);
        mSlider.show();
    }

    QRect Handle()
    {
        // The option is filled by hand because QSlider's own initStyleOption is protected. The
        // rectangle holds for the current value only, so it has to be asked for again after a
        // change.
        QStyleOptionSlider option;
        option.initFrom(&mSlider);
        option.orientation = mSlider.orientation();
        option.minimum = mSlider.minimum();
        option.maximum = mSlider.maximum();
        option.sliderPosition = mSlider.sliderPosition();
        option.sliderValue = mSlider.value();
        option.upsideDown = false;
        return mSlider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &mSlider);
    }

    VyxGui::StylableSlider mSlider;
};

TEST_F(StylableSliderMouse, ReleaseAfterAGrooveClickStopsThePaging)
{
    QSignalSpy released(&mSlider, &VyxGui::StylableSlider::SignalSliderReleased);
    const QPoint groove(250, Handle().center().y());
    ASSERT_FALSE(Handle().contains(groove));
    Press(&mSlider, groove);
    Release(&mSlider, groove);
    EXPECT_EQ(1, released.count());
    // Read after the release, since the click itself may already have paged the value.
    const int value = mSlider.value();
    // the page repeat would have moved it within this time
    QTest::qWait(1000);
    EXPECT_EQ(value, mSlider.value());
}

TEST_F(StylableSliderMouse, HandleDragEndsWithOneReleaseOfEachKind)
{
    QSignalSpy released(&mSlider, &VyxGui::StylableSlider::SignalSliderReleased);
    QSignalSpy qtReleased(&mSlider, &QSlider::sliderReleased);
    const QPoint handle = Handle().center();
    Press(&mSlider, handle);
    // Makes sure that the press took hold of the handle; a press on the groove would page instead
    // of drag.
    ASSERT_TRUE(mSlider.isSliderDown());
    Move(&mSlider, handle + QPoint(60, 0));
    Release(&mSlider, handle + QPoint(60, 0));
    EXPECT_FALSE(mSlider.isSliderDown());
    EXPECT_GT(mSlider.value(), 10);
    // Both the slider's own signal and Qt's sliderReleased must arrive exactly once, so listeners
    // to either see one end of the drag.
    EXPECT_EQ(1, released.count());
    EXPECT_EQ(1, qtReleased.count());
}

} // namespace
