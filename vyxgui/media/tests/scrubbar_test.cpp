/*
 * Drives a scrub bar with mouse events, key events and setters, and compares the exact sequence of
 * signals that comes out. A recorder turns each signal into a short string, and taking the record
 * also empties it, so an expectation covers just the actions since the last take. Tests therefore
 * take and drop the record after their setup. The bar is shown at a fixed width of 300 pixels,
 * because the expected values follow from its mapping between frames and pixels. A drag is a
 * press, any number of moves and a release, in that order.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/media/ScrubBar.h"
#include "vyxstyle/VYXColors.h"

using VyxGui::ScrubBar;

namespace
{

// Every signal of a bar, in order, as "Name" or "Name(a,b)".
class Recorder
{
public:
    // The lambdas keep a pointer to this recorder and have no receiver object, so the connections
    // last as long as the bar. The recorder must therefore stay at one address and see no signal
    // after its own end.
    explicit Recorder(ScrubBar& bar)
    {
        // Only the pointer to the name is captured, so it has to be a string literal or something
        // else that outlives the connection.
        const auto plain = [this, &bar](void (ScrubBar::*signal)(), const char* name)
        { QObject::connect(&bar, signal, [this, name]() { mSeen << QLatin1String(name); }); };
        const auto one = [this, &bar](void (ScrubBar::*signal)(VORN_QUAD), const char* name)
        {
            QObject::connect(&bar, signal,
                             [this, name](VORN_QUAD v)
                             { mSeen << QStringLiteral("%1(%2)").arg(name).arg(v); });
        };
        const auto two = [this, &bar](void (ScrubBar::*signal)(VORN_QUAD, VORN_QUAD), const char* name)
        {
            QObject::connect(&bar, signal,
                             [this, name](VORN_QUAD a, VORN_QUAD b)
                             { mSeen << QStringLiteral("%1(%2,%3)").arg(name).arg(a).arg(b); });
        };
        one(&ScrubBar::PositionChanged, "Position");
        one(&ScrubBar::InpointChanged, "In");
        one(&ScrubBar::OutpointChanged, "Out");
        two(&ScrubBar::InOutChanged, "InOut");
        one(&ScrubBar::SpecialInChanged, "SpecialIn");
        one(&ScrubBar::SpecialOutChanged, "SpecialOut");
        two(&ScrubBar::SpecialInOutChanged, "SpecialInOut");
        plain(&ScrubBar::BeginPositionMoving, "BeginPosition");
        plain(&ScrubBar::BeginInpointMoving, "BeginIn");
        plain(&ScrubBar::BeginOutpointMoving, "BeginOut");
        plain(&ScrubBar::BeginInOutMoving, "BeginInOut");
        plain(&ScrubBar::BeginSpecialInMoving, "BeginSpecialIn");
        plain(&ScrubBar::BeginSpecialOutMoving, "BeginSpecialOut");
        plain(&ScrubBar::BeginSpecialInOutMoving, "BeginSpecialInOut");
        plain(&ScrubBar::EndPositionMoving, "EndPosition");
        plain(&ScrubBar::EndInpointMoving, "EndIn");
        plain(&ScrubBar::EndOutpointMoving, "EndOut");
        plain(&ScrubBar::EndInOutMoving, "EndInOut");
        plain(&ScrubBar::EndSpecialInMoving, "EndSpecialIn");
        plain(&ScrubBar::EndSpecialOutMoving, "EndSpecialOut");
        plain(&ScrubBar::EndSpecialInOutMoving, "EndSpecialInOut");
    }

    // What was seen since the last call.
    QStringList Take()
    {
        // Copied before the clear, so the caller gets the old entries and the next call starts
        // empty.
        const QStringList seen = mSeen;
        mSeen.clear();
        return seen;
    }

private:
    QStringList mSeen;
};

class ScrubBarTest : public testing::Test
{
protected:
    ScrubBarTest() : mRecorder(mBar)
    {
        mBar.resize(300, mBar.minimumHeight());
        mBar.show();
        // EXPECT rather than ASSERT, since the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mBar));
    }

    void Press(int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(&mBar, Qt::LeftButton, modifiers, QPoint(x, 10));
    }
    void Move(int x)
    {
        // As in a real drag, the move names no button of its own but reports the left one as held.
        // sendEvent delivers it before returning, so the signals are recorded by then.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), mBar.mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&mBar, &move);
    }
    void Release(int x)
    {
        QTest::mouseRelease(&mBar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 10));
        // The override cursor belongs to the whole application. Checking it here makes each test
        // that releases the mouse also prove that the drag put it back.
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
    }
    void Key(QEvent::Type type, Qt::Key key, bool repeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&mBar, &event);
    }
    // With 297 frames on a 300-pixel bar every frame has its own pixel: px(v) = v + 1.
    void OneFramePerPixel()
    {
        mBar.SetRange(0, 297);
        mBar.SetOutpoint(297);
        mRecorder.Take();
    }

    // Must be declared before mRecorder, whose constructor connects to it.
    ScrubBar mBar{nullptr};
    Recorder mRecorder;
};

TEST_F(ScrubBarTest, PressJumpsThePlayHeadAndReleaseEndsTheMove)
{
    // The range starts as 0 to 10, so ten frames span 297 pixels, 29.7 each. Pixel 150 gives 149 /
    // 29.7 = 5.02, frame 5, and pixel 270 gives 9.06, frame 9.
    EXPECT_EQ(1, mBar.ValueToPixel(0));
    EXPECT_EQ(298, mBar.ValueToPixel(10));
    Press(150);
    EXPECT_EQ(QStringList({"BeginPosition", "Position(5)"}), mRecorder.Take());
    EXPECT_EQ(ScrubBar::MovePosition, mBar.GetMoveMode());
    EXPECT_NE(nullptr, QApplication::overrideCursor());
    // The setter does not fight the drag.
    mBar.SetPosition(9);
    Move(270);
    EXPECT_EQ(QStringList({"Position(9)"}), mRecorder.Take());
    Release(270);
    EXPECT_EQ(QStringList({"EndPosition"}), mRecorder.Take());
    EXPECT_EQ(ScrubBar::MoveNone, mBar.GetMoveMode());
    // Outside a drag the setter wraps its change in a begin and an end signal of its own.
    mBar.SetPosition(2);
    EXPECT_EQ(QStringList({"BeginPosition", "Position(2)", "EndPosition"}), mRecorder.Take());
}

TEST_F(ScrubBarTest, ControlGrabsMarkersRangeAndPlayHead)
{
    OneFramePerPixel();
    mBar.SetInOut(100, 115);
    mBar.SetPosition(250);
    mRecorder.Take();
    // Markers 15 pixels apart (101 and 116) share the gap at its midpoint 108.
    const struct
    {
        int x;
        Qt::KeyboardModifiers modifiers;
        ScrubBar::MoveMode mode;
    } cases[] = {
        {104, Qt::ControlModifier, ScrubBar::MoveInpoint},
        {107, Qt::ControlModifier, ScrubBar::MoveInpoint},
        {108, Qt::ControlModifier, ScrubBar::MoveOutpoint},
        {112, Qt::ControlModifier, ScrubBar::MoveOutpoint},
        {92, Qt::ControlModifier, ScrubBar::MoveInpoint},
        {126, Qt::ControlModifier, ScrubBar::MoveOutpoint},
        {245, Qt::ControlModifier, ScrubBar::MovePosition},
        {104, Qt::NoModifier, ScrubBar::MovePosition},
    };
    // Pixel 92 is 9 pixels left of the in marker, 126 is 10 right of the out marker, and 245 is 6
    // from the play-head at 251. In the last row, without Control, the press takes the play-head
    // although it lies between the markers.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        Press(c.x, c.modifiers);
        EXPECT_EQ(c.mode, mBar.GetMoveMode());
        Release(c.x);
        // A press can move a point, as the last row does with the play-head, so the points are put
        // back to keep the rows independent.
        mBar.SetInOut(100, 115);
        mBar.SetPosition(250);
    }

    // Within 10 pixels the play-head wins over a marker.
    mBar.SetPosition(103);
    Press(101, Qt::ControlModifier);
    EXPECT_EQ(ScrubBar::MovePosition, mBar.GetMoveMode());
    Release(101);

    // The markers are now at pixels 51 and 201, both far from 120, so Control grabs the whole
    // range.
    mBar.SetInOut(50, 200);
    mBar.SetPosition(0);
    Press(120, Qt::ControlModifier);
    EXPECT_EQ(ScrubBar::MoveInOut, mBar.GetMoveMode());
    Release(120);
    // With the in point fixed the range cannot be dragged, and the same press falls back to the
    // play-head.
    mBar.SetInpointFixed(true);
    Press(120, Qt::ControlModifier);
    EXPECT_EQ(ScrubBar::MovePosition, mBar.GetMoveMode());
    Release(120);
}

TEST_F(ScrubBarTest, DraggingTheInMarkerKeepsTheGrabOffset)
{
    OneFramePerPixel();
    mBar.SetInOut(100, 200);
    mBar.SetPosition(0);
    mRecorder.Take();
    // The marker is at pixel 101, so the grab is 4 pixels off. Moving to 125 puts the marker at
    // 121, which is frame 120.
    Press(105, Qt::ControlModifier);
    EXPECT_EQ(QStringList({"BeginIn"}), mRecorder.Take());
    Move(125);
    EXPECT_EQ(QStringList({"In(120)"}), mRecorder.Take());
    // Past the out point it pushes the out point along.
    Move(305);
    EXPECT_EQ(QStringList({"In(296)", "Out(297)"}), mRecorder.Take());
    Release(305);
    EXPECT_EQ(QStringList({"EndIn"}), mRecorder.Take());
}

TEST_F(ScrubBarTest, DraggedRangeShrinksAtTheEnd)
{
    mBar.SetInOut(2, 6);
    mRecorder.Take();
    const int grab = 120;
    Press(grab, Qt::ControlModifier);
    EXPECT_EQ(QStringList({"BeginInOut"}), mRecorder.Take());
    // Moves the mouse by the pixel distance between frames 2 and 8. The out point would go from 6
    // to 12 but stops at 10, so the range shrinks from four frames to two.
    Move(mBar.ValueToPixel(8) + grab - mBar.ValueToPixel(2));
    EXPECT_EQ(QStringList({"InOut(8,10)"}), mRecorder.Take());
    // The release is at a different pixel from the last move, yet it only ends the drag and sets
    // no new value.
    Release(200);
    EXPECT_EQ(QStringList({"EndInOut"}), mRecorder.Take());
}

TEST_F(ScrubBarTest, ForcedAndPlainInAndOutPoints)
{
    mBar.SetMaximum(20);
    mBar.SetOutpoint(10);
    mRecorder.Take();
    // Forced past the out point at 10, the in point sends it to the maximum, 20. The plain call
    // below places it just one frame behind, at 13.
    mBar.SetInpoint(12, true);
    EXPECT_EQ(QStringList({"BeginIn", "In(12)", "Out(20)", "EndIn"}), mRecorder.Take());

    mBar.SetInOut(0, 10);
    mRecorder.Take();
    mBar.SetInpoint(12);
    EXPECT_EQ(QStringList({"BeginIn", "In(12)", "Out(13)", "EndIn"}), mRecorder.Take());

    mBar.SetInOut(10, 15);
    mRecorder.Take();
    // The mirror case: an out point forced below the in point at 10 sends that one to the minimum,
    // 0.
    mBar.SetOutpoint(4, true);
    EXPECT_EQ(QStringList({"BeginOut", "In(0)", "Out(4)", "EndOut"}), mRecorder.Take());

    // Range changes move points silently.
    mBar.SetMaximum(3);
    EXPECT_TRUE(mRecorder.Take().isEmpty());
    EXPECT_EQ(3, mBar.GetOutpoint());
    EXPECT_EQ(0, mBar.GetInpoint());
    // A negative, reversed range ends up as 0 to 1, so at least one frame is left.
    mBar.SetRange(-5, -9);
    EXPECT_EQ(0, mBar.GetMinimum());
    EXPECT_EQ(1, mBar.GetMaximum());
    EXPECT_TRUE(mRecorder.Take().isEmpty());
}

TEST_F(ScrubBarTest, SpecialRangeSetters)
{
    mBar.SetSpecialInOut(3, 7);
    EXPECT_EQ(QStringList({"BeginSpecialInOut", "SpecialInOut(3,7)", "EndSpecialInOut"}), mRecorder.Take());
    // Special points do not push each other: 9 is cut to 6, one frame before the special out point
    // at 7. The ordinary in point would have moved its partner instead.
    mBar.SetSpecialIn(9);
    EXPECT_EQ(QStringList({"BeginSpecialIn", "SpecialIn(6)", "EndSpecialIn"}), mRecorder.Take());
    // Not above the special in point: raised back to just behind it, where it already was.
    mBar.SetSpecialOut(2);
    EXPECT_EQ(QStringList({"BeginSpecialOut", "EndSpecialOut"}), mRecorder.Take());
    mBar.SetSpecialOut(12);
    EXPECT_EQ(QStringList({"BeginSpecialOut", "SpecialOut(10)", "EndSpecialOut"}), mRecorder.Take());
}

TEST_F(ScrubBarTest, ModesAndHeight)
{
    EXPECT_EQ(ScrubBar::AreaEditable, mBar.GetTrimMode());
    EXPECT_EQ(mBar.fontMetrics().height() + 15, mBar.minimumHeight());
    // A value outside the enumeration is taken as AreaOff, where the bar has a fixed height of 23.
    mBar.SetTrimMode(static_cast<ScrubBar::AreaMode>(7));
    EXPECT_EQ(ScrubBar::AreaOff, mBar.GetTrimMode());
    EXPECT_EQ(23, mBar.minimumHeight());
    EXPECT_EQ(23, mBar.maximumHeight());
    mBar.SetTrimMode(ScrubBar::AreaEditable);
    // Without text the bar is 23 high even while the area is editable.
    mBar.SetTextHidden(true);
    EXPECT_EQ(23, mBar.height());
}

TEST_F(ScrubBarTest, StepsJumpBetweenPoints)
{
    // The stops are the start 0, the points 3 and 8, and the end 10. A step that starts on a stop
    // goes on to the next one.
    mBar.SetInOut(3, 8);
    mBar.SetPosition(8);
    mBar.StepBack();
    EXPECT_EQ(3, mBar.GetPosition());
    mBar.StepBack();
    EXPECT_EQ(0, mBar.GetPosition());
    mBar.StepForward();
    EXPECT_EQ(3, mBar.GetPosition());
    mBar.StepForward();
    EXPECT_EQ(8, mBar.GetPosition());
    mBar.StepForward();
    EXPECT_EQ(10, mBar.GetPosition());
}

TEST_F(ScrubBarTest, HeldArrowKeyIsOneMove)
{
    mBar.SetPosition(5);
    mRecorder.Take();
    Key(QEvent::KeyPress, Qt::Key_Right, false);
    // Holding a key produces pairs of release and press marked as repeats. Those releases must not
    // end the move: one real press and three repeats give four positions, 6 to 9, between a single
    // begin and end.
    for (int i = 0; i < 3; ++i)
    {
        Key(QEvent::KeyRelease, Qt::Key_Right, true);
        Key(QEvent::KeyPress, Qt::Key_Right, true);
    }
    Key(QEvent::KeyRelease, Qt::Key_Right, false);
    EXPECT_EQ(QStringList({"BeginPosition", "Position(6)", "Position(7)", "Position(8)", "Position(9)",
                           "EndPosition"}),
              mRecorder.Take());
    Key(QEvent::KeyPress, Qt::Key_Left, false);
    Key(QEvent::KeyRelease, Qt::Key_Left, false);
    EXPECT_EQ(QStringList({"BeginPosition", "Position(8)", "EndPosition"}), mRecorder.Take());
}

TEST_F(ScrubBarTest, HiddenPlayHeadGrabsNothing)
{
    mBar.SetPositionHidden(true);
    // With a visible play-head this press would jump to frame 5.
    Press(150);
    EXPECT_EQ(ScrubBar::MoveNone, mBar.GetMoveMode());
    Release(150);
    EXPECT_TRUE(mRecorder.Take().isEmpty());
    EXPECT_EQ(0, mBar.GetPosition());
}

TEST_F(ScrubBarTest, PlayHeadLineFallsOnThePositionPixel)
{
    mBar.SetTrimMode(ScrubBar::AreaOff);
    for (const VORN_QUAD position : {VORN_QUAD(0), VORN_QUAD(4), VORN_QUAD(10)})
    {
        mBar.SetPosition(position);
        const QImage image = mBar.grab().toImage();
        // Gives pixel 1 for the first frame and 298 for the last, so the neighbours checked below
        // stay inside the 300-pixel image.
        const int x = mBar.ValueToPixel(position);
        EXPECT_EQ(VYXColors::Cursor, image.pixelColor(x, 1)) << position;
        EXPECT_NE(VYXColors::Cursor, image.pixelColor(x + 1, 1)) << position;
        EXPECT_NE(VYXColors::Cursor, image.pixelColor(x - 1, 1)) << position;
        // The play-head's stem continues the line down through the bar.
        EXPECT_EQ(VYXColors::Cursor, image.pixelColor(x, 20)) << position;
    }
    // An image that failed to load would have size 0 by 0, so this also proves that the resources
    // are built in.
    EXPECT_EQ(QSize(15, 20), QImage(QStringLiteral(":/data/scrubbar_playhead.png")).size());
    EXPECT_EQ(QSize(5, 5), QImage(QStringLiteral(":/data/io_marker.png")).size());
}

TEST_F(ScrubBarTest, DisablingUnsetsTheCursor)
{
    mBar.SetCursor(ScrubBar::MovePosition);
    EXPECT_EQ(Qt::SplitHCursor, mBar.cursor().shape());
    mBar.setEnabled(false);
    EXPECT_EQ(Qt::ArrowCursor, mBar.cursor().shape());
    Press(150);
    EXPECT_EQ(ScrubBar::MoveNone, mBar.GetMoveMode());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    // Enabling the bar again does not bring back the cursor that disabling removed.
    mBar.setEnabled(true);
    EXPECT_EQ(Qt::ArrowCursor, mBar.cursor().shape());
}

} // namespace
