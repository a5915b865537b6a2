/*
 * Maps a frame range onto a horizontal strip, lets the mouse and arrow keys move points in it, and
 * paints the result. Public setters emit a begin signal, call the matching Change method and emit
 * an end signal; a mouse drag spreads the same sequence over press, DragTo and release. The Change
 * methods store the new value, clamp it and signal the difference, while mMoveMode records the
 * grabbed point and makes setters for it return early. Painting and hit testing share
 * ValueToPixel, so what is drawn is also what can be grabbed.
 */
#include "vyxgui/media/ScrubBar.h"

#include <cmath>
#include <cstdlib>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
// Pixels either side of a marker or the play-head that still grab it.
const int kGrabReach = 10;
const int kPlainHeight = 23;
// Values stay well inside 64 bits so the range arithmetic cannot overflow.
const VORN_QUAD kLimit = VORN_QUAD(1) << 61;

// Applied to incoming values before any sum or difference. Two bounded values add up to at most
// 2^62 in size, so a sum such as in + mGrabLength in DragTo still fits.
VORN_QUAD Bounded(VORN_QUAD value)
{
    return qBound(-kLimit, value, kLimit);
}

VORN_QUAD ToQuad(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    return VORN_QUAD(qBound(-double(kLimit), value, double(kLimit)));
}

// The enum can carry any int, so a number such as 3 or -1 is turned into AreaOff here, and later
// comparisons meet just the three named modes.
ScrubBar::AreaMode KnownArea(ScrubBar::AreaMode mode)
{
    return mode == ScrubBar::AreaShown || mode == ScrubBar::AreaEditable ? mode : ScrubBar::AreaOff;
}

QPixmap Tinted(const QColor& color, const char* name, bool mirrored)
{
    return QPixmap::fromImage(MorvantoStyle::CreateImage(color, QLatin1String(name), mirrored, false));
}
} // namespace

ScrubBar::ScrubBar(VyxCore::TimecodeConverter* converter, QWidget* parent)
    : QFrame(parent), mConverter(converter)
{
    // Corner points are inclusive: the bar takes rows 4 to 18 and the full contents width.
    // resizeEvent and paintEvent compute the same rectangle, so the three must change together.
    mBarRect = QRect(QPoint(0, 4), QPoint(contentsRect().width() - 1, 18));
    // One image serves both ends of the range; the out marker asks for it mirrored. The tinted
    // pixmaps are made once here, so painting just picks the enabled or disabled set.
    mInMarker = Tinted(VYXColors::VYX, "io_marker.png", false);
    mOutMarker = Tinted(VYXColors::VYX, "io_marker.png", true);
    mPlayhead = Tinted(VYXColors::Cursor, "scrubbar_playhead.png", false);
    mInMarkerDisabled = Tinted(VYXColors::VYXDisabled, "io_marker.png", false);
    mOutMarkerDisabled = Tinted(VYXColors::VYXDisabled, "io_marker.png", true);
    mPlayheadDisabled = Tinted(VYXColors::CursorDisabled, "scrubbar_playhead.png", false);
    Normalise();
    UpdateMinSize();
    // Without tracking, Qt sends move events only while a button is down, and mouseMoveEvent could
    // not show the hover cursor.
    setAttribute(Qt::WA_MouseTracking);
    setAutoFillBackground(true);
}

ScrubBar::~ScrubBar()
{
    // A bar that goes mid-drag must not leave its cursor behind.
    RestoreCursor();
}

// The old converter's signal is dropped before the new one is connected, so a replaced converter
// no longer triggers repaints and setting the same one twice does not double them. Null is
// accepted and makes paintEvent fall back to frames. The bar does not own the converter but reads
// it on each paint of the duration, so it must stay alive until it is replaced here.
void ScrubBar::SetConverter(VyxCore::TimecodeConverter* converter)
{
    if (mConverter)
    {
        disconnect(mConverter, &VyxCore::TimecodeConverter::ModeChanged, this, nullptr);
    }
    mConverter = converter;
    if (mConverter)
    {
        connect(mConverter, &VyxCore::TimecodeConverter::ModeChanged, this, qOverload<>(&QWidget::update));
    }
    update();
}

void ScrubBar::UpdateMinSize()
{
    // The extra height holds the duration text below the bar, under the same condition as in
    // paintEvent. Equal minimum and maximum heights fix the bar's height, so a change to either
    // input has to come through here.
    const int height = mTrimMode == AreaEditable && !mTextHidden ? fontMetrics().height() + 15 : kPlainHeight;
    setMinimumWidth(16);
    setMinimumHeight(height);
    setMaximumHeight(height);
}

void ScrubBar::CheckRange(bool repaint)
{
    Normalise();
    if (repaint)
    {
        update();
    }
}

// Restores the order of all points after a change: 0 <= minimum < maximum, position within both
// ends, and each in point at least one frame below its out point. The steps build on each other:
// the range is settled first, then the in points, then the out points against them. With range 0
// to 10, an in point of 12 and an out point of 5 become 9 and 10. No signal is sent; callers
// compare old and new values themselves.
void ScrubBar::Normalise()
{
    mMinimum = qBound(VORN_QUAD(0), mMinimum, kLimit);
    // The upper bound is one above kLimit so that a minimum of kLimit still leaves room for a
    // range of one frame.
    mMaximum = qBound(mMinimum + 1, mMaximum, kLimit + 1);
    mPosition = qBound(mMinimum, mPosition, mMaximum);
    mInpoint = qBound(mMinimum, mInpoint, mMaximum - 1);
    mOutpoint = qMin(mOutpoint, mMaximum);
    // The in point wins a conflict: the out point moves to one past it. This cannot pass the
    // maximum, because the in point was held to mMaximum - 1.
    if (mOutpoint <= mInpoint)
    {
        mOutpoint = mInpoint + 1;
    }
    mSpecialIn = qBound(mMinimum, mSpecialIn, mMaximum - 1);
    mSpecialOut = qMin(mSpecialOut, mMaximum);
    if (mSpecialOut <= mSpecialIn)
    {
        mSpecialOut = mSpecialIn + 1;
    }
}

// The minimum lands on pixel 1 and the maximum on width - 2. With a width of 103 and a range of 0
// to 10, value 5 gives 100 * 5 / 10 + 1 = 51. The product is taken in double because a large span
// times the width would not fit 64 bits. Normalise keeps the divisor at 1 or more.
double ScrubBar::ValueToPixelF(VORN_QUAD value) const
{
    return (contentsRect().width() - 3) * double(value - mMinimum) / double(mMaximum - mMinimum) + 1.0;
}

int ScrubBar::ValueToPixel(VORN_QUAD value) const
{
    return int(ValueToPixelF(value) + 0.5);
}

VORN_QUAD ScrubBar::PixelToValue(double x) const
{
    // A bar squeezed below its minimum width still maps every pixel somewhere.
    const int span = qMax(contentsRect().width() - 3, 1);
    // Inverse of ValueToPixelF, rounded to the nearest frame: width 103, range 0 to 10 and x = 51
    // give 5.5, cut to 5. An x outside the bar yields a value outside the range, which the drag
    // code clamps afterwards.
    return ToQuad(double(mMaximum - mMinimum) * (x - 1) / span + double(mMinimum) + 0.5);
}

void ScrubBar::SetCursor(MoveMode mode)
{
    switch (mode)
    {
    case MovePosition:
        setCursor(Qt::SplitHCursor);
        break;
    case MoveInpoint:
    case MoveOutpoint:
        setCursor(Qt::SizeHorCursor);
        break;
    case MoveInOut:
    case MoveSpecialInOut:
        setCursor(Qt::SizeAllCursor);
        break;
    case MoveNone:
        unsetCursor();
        break;
    }
}

ScrubBar::MoveMode ScrubBar::Point2Mode(const QPoint& pos) const
{
    // Later tests override earlier ones, so their order is the priority: whole range, in marker,
    // out marker, then the play-head over everything. The special range is tried only when no part
    // of the trim range was hit.
    MoveMode mode = MoveNone;
    const bool inside = mBarRect.contains(pos);
    const int x = pos.x();
    const bool control = QApplication::keyboardModifiers() & Qt::ControlModifier;
    if (mTrimMode == AreaEditable && control)
    {
        const int in = ValueToPixel(mInpoint);
        const int out = ValueToPixel(mOutpoint);
        int inLast = in + kGrabReach;
        int outFirst = out - kGrabReach;
        // When the markers are close, their grab zones are split at the midpoint so both stay
        // reachable. For pixels 50 and 60 the zones would end at 60 and start at 50; both become
        // 55, giving 40 to 55 for the in marker and 55 to 70 for the out marker. Pixel 55 itself
        // goes to the out marker, which is tested last.
        if (outFirst < inLast)
        {
            inLast = outFirst = (in + out) / 2;
        }
        if (!mInpointFixed)
        {
            // Dragging the whole range moves both ends, so neither may be fixed. The marker zones
            // below take precedence, so with both markers free a gap of 21 pixels or less leaves
            // no spot for this mode.
            if (inside && !mOutpointFixed && in < x && x < out)
            {
                mode = MoveInOut;
            }
            if (inside && x >= in - kGrabReach && x <= inLast)
            {
                mode = MoveInpoint;
            }
        }
        if (!mOutpointFixed && inside && x >= outFirst && x <= out + kGrabReach)
        {
            mode = MoveOutpoint;
        }
    }
    if (mSpecialMode == AreaEditable && control && mode == MoveNone && inside &&
        ValueToPixel(mSpecialIn) < x && x < ValueToPixel(mSpecialOut))
    {
        mode = MoveSpecialInOut;
    }
    // This test ignores Ctrl and the bar's rows, so the play-head can be grabbed at any height of
    // the widget, even where it covers a marker.
    if (!mPositionHidden && std::abs(x - ValueToPixel(mPosition)) <= kGrabReach)
    {
        mode = MovePosition;
    }
    return mode;
}

void ScrubBar::SetTrimMode(AreaMode mode)
{
    mTrimMode = KnownArea(mode);
    UpdateMinSize();
    update();
}

void ScrubBar::SetSpecialMode(AreaMode mode)
{
    mSpecialMode = KnownArea(mode);
    UpdateMinSize();
    update();
}

void ScrubBar::SetMinimum(VORN_QUAD minimum)
{
    // A minimum at or above the maximum pushes the maximum up in Normalise: 20 on a range of 0 to
    // 10 gives 20 to 21.
    mMinimum = qMax(Bounded(minimum), VORN_QUAD(0));
    CheckRange(true);
}

void ScrubBar::SetMaximum(VORN_QUAD maximum)
{
    mMaximum = qMax(Bounded(maximum), mMinimum + 1);
    CheckRange(true);
}

void ScrubBar::SetRange(VORN_QUAD minimum, VORN_QUAD maximum)
{
    mMinimum = qMax(Bounded(minimum), VORN_QUAD(0));
    // Compared with the new minimum, so a reversed pair such as 20 and 5 gives 20 to 21. Both ends
    // are in place before the points are clamped once.
    mMaximum = qMax(Bounded(maximum), mMinimum + 1);
    CheckRange(true);
}

void ScrubBar::SetPosition(VORN_QUAD position)
{
    if (mMoveMode == MovePosition)
    {
        return;
    }
    emit BeginPositionMoving();
    ChangePosition(position);
    emit EndPositionMoving();
}

void ScrubBar::ChangePosition(VORN_QUAD position)
{
    const VORN_QUAD old = mPosition;
    mPosition = Bounded(position);
    Normalise();
    // Only the strip that the play-head left and entered.
    const int reach = mPlayhead.width();
    const int first = ValueToPixel(qMin(old, mPosition)) - reach;
    const int last = ValueToPixel(qMax(old, mPosition)) + reach - 1;
    update(QRect(QPoint(first, 0), QPoint(last, height() - 1)));
    // Compared after clamping, so a request beyond the range with the play-head already at that
    // end sends no PositionChanged. The setter's begin and end signals are still sent.
    if (mPosition != old)
    {
        emit PositionChanged(mPosition);
    }
}

void ScrubBar::SetInpoint(VORN_QUAD inpoint, bool forced)
{
    if (mMoveMode == MoveInpoint || mMoveMode == MoveInOut)
    {
        return;
    }
    emit BeginInpointMoving();
    ChangeInpoint(inpoint, forced);
    emit EndInpointMoving();
}

void ScrubBar::SetInpoint(VORN_QUAD inpoint)
{
    SetInpoint(inpoint, false);
}

// Called once both points are final, so a slot for the first signal already reads the matching
// other end. Moving one point can push the other, which is why both are checked.
void ScrubBar::ReportInOut(VORN_QUAD oldIn, VORN_QUAD oldOut)
{
    update();
    if (mInpoint != oldIn)
    {
        emit InpointChanged(mInpoint);
    }
    if (mOutpoint != oldOut)
    {
        emit OutpointChanged(mOutpoint);
    }
}

void ScrubBar::ChangeInpoint(VORN_QUAD inpoint, bool forced)
{
    const VORN_QUAD oldIn = mInpoint;
    const VORN_QUAD oldOut = mOutpoint;
    inpoint = Bounded(inpoint);
    // With range 0 to 10, in 2 and out 5, a new in point of 7 gives out 10 when forced. Unforced,
    // Normalise places the out point at 8.
    if (forced && inpoint >= mOutpoint)
    {
        mOutpoint = mMaximum;
    }
    mInpoint = inpoint;
    Normalise();
    ReportInOut(oldIn, oldOut);
}

void ScrubBar::SetOutpoint(VORN_QUAD outpoint, bool forced)
{
    if (mMoveMode == MoveOutpoint || mMoveMode == MoveInOut)
    {
        return;
    }
    emit BeginOutpointMoving();
    ChangeOutpoint(outpoint, forced);
    emit EndOutpointMoving();
}

void ScrubBar::SetOutpoint(VORN_QUAD outpoint)
{
    SetOutpoint(outpoint, false);
}

void ScrubBar::ChangeOutpoint(VORN_QUAD outpoint, bool forced)
{
    const VORN_QUAD oldIn = mInpoint;
    const VORN_QUAD oldOut = mOutpoint;
    outpoint = Bounded(outpoint);
    // Forced, an out point at or below the in point sends the in point to the minimum. Otherwise
    // the in point stays and Normalise lifts the out point to one past it: in 4 and a requested
    // out of 2 end as 4 and 5.
    if (forced && mInpoint >= outpoint)
    {
        mInpoint = mMinimum;
    }
    mOutpoint = outpoint;
    Normalise();
    ReportInOut(oldIn, oldOut);
}

void ScrubBar::SetInOut(VORN_QUAD inpoint, VORN_QUAD outpoint)
{
    if (mMoveMode == MoveInpoint || mMoveMode == MoveOutpoint || mMoveMode == MoveInOut)
    {
        return;
    }
    emit BeginInOutMoving();
    ChangeInOut(inpoint, outpoint);
    emit EndInOutMoving();
}

// Reports the pair through the single InOutChanged signal; InpointChanged and OutpointChanged are
// not sent on this path. A reversed pair keeps its in point and gets an out point one frame later.
void ScrubBar::ChangeInOut(VORN_QUAD inpoint, VORN_QUAD outpoint)
{
    const VORN_QUAD oldIn = mInpoint;
    const VORN_QUAD oldOut = mOutpoint;
    mInpoint = Bounded(inpoint);
    mOutpoint = Bounded(outpoint);
    Normalise();
    update();
    if (mInpoint != oldIn || mOutpoint != oldOut)
    {
        emit InOutChanged(mInpoint, mOutpoint);
    }
}

void ScrubBar::SetSpecialIn(VORN_QUAD inpoint)
{
    if (mMoveMode == MoveSpecialInOut)
    {
        return;
    }
    emit BeginSpecialInMoving();
    ChangeSpecialIn(inpoint);
    emit EndSpecialInMoving();
}

void ScrubBar::SetSpecialOut(VORN_QUAD outpoint)
{
    if (mMoveMode == MoveSpecialInOut)
    {
        return;
    }
    emit BeginSpecialOutMoving();
    ChangeSpecialOut(outpoint);
    emit EndSpecialOutMoving();
}

void ScrubBar::SetSpecialInOut(VORN_QUAD inpoint, VORN_QUAD outpoint)
{
    if (mMoveMode == MoveSpecialInOut)
    {
        return;
    }
    emit BeginSpecialInOutMoving();
    ChangeSpecialInOut(inpoint, outpoint);
    emit EndSpecialInOutMoving();
}

void ScrubBar::ChangeSpecialIn(VORN_QUAD inpoint)
{
    const VORN_QUAD old = mSpecialIn;
    // Unlike the trim in point, this one stops one frame before its out point instead of pushing
    // it along.
    mSpecialIn = qMin(Bounded(inpoint), mSpecialOut - 1);
    Normalise();
    update();
    if (mSpecialIn != old)
    {
        emit SpecialInChanged(mSpecialIn);
    }
}

void ScrubBar::ChangeSpecialOut(VORN_QUAD outpoint)
{
    const VORN_QUAD old = mSpecialOut;
    mSpecialOut = qMin(Bounded(outpoint), mMaximum);
    // The special in point is never above mMaximum - 1, so one past it still lies in the range and
    // no Normalise call is needed.
    if (mSpecialOut <= mSpecialIn)
    {
        mSpecialOut = mSpecialIn + 1;
    }
    update();
    if (mSpecialOut != old)
    {
        emit SpecialOutChanged(mSpecialOut);
    }
}

void ScrubBar::ChangeSpecialInOut(VORN_QUAD inpoint, VORN_QUAD outpoint)
{
    const VORN_QUAD oldIn = mSpecialIn;
    const VORN_QUAD oldOut = mSpecialOut;
    mSpecialIn = Bounded(inpoint);
    mSpecialOut = Bounded(outpoint);
    Normalise();
    update();
    if (mSpecialIn != oldIn || mSpecialOut != oldOut)
    {
        emit SpecialInOutChanged(mSpecialIn, mSpecialOut);
    }
}

void ScrubBar::StepBack()
{
    if (mMoveMode == MovePosition)
    {
        return;
    }
    // Picks the nearest stop strictly below the play-head; the out point is tested first because
    // it is above the in point. With in 3, out 7 and minimum 0, a play-head at 9 steps to 7, 3 and
    // 0.
    const VORN_QUAD target = mOutpoint < mPosition ? mOutpoint : mInpoint < mPosition ? mInpoint : mMinimum;
    emit BeginPositionMoving();
    ChangePosition(target);
    emit EndPositionMoving();
}

void ScrubBar::StepForward()
{
    if (mMoveMode == MovePosition)
    {
        return;
    }
    // Mirror of StepBack: with in 3, out 7 and maximum 10, a play-head at 0 steps to 3, 7 and 10,
    // then stays there.
    const VORN_QUAD target = mPosition < mInpoint ? mInpoint : mPosition < mOutpoint ? mOutpoint : mMaximum;
    emit BeginPositionMoving();
    ChangePosition(target);
    emit EndPositionMoving();
}

// Fixing a point hides its marker and stops it from being grabbed; the setters can still move it.
void ScrubBar::SetInpointFixed(bool fixed)
{
    mInpointFixed = fixed;
    UpdateMinSize();
    update();
}

void ScrubBar::SetOutpointFixed(bool fixed)
{
    mOutpointFixed = fixed;
    UpdateMinSize();
    update();
}

// A hidden play-head is neither painted nor grabbed, but the setters, step methods and arrow keys
// still move it.
void ScrubBar::SetPositionHidden(bool hidden)
{
    mPositionHidden = hidden;
    UpdateMinSize();
    update();
}

void ScrubBar::SetTextHidden(bool hidden)
{
    mTextHidden = hidden;
    UpdateMinSize();
    update();
}

void ScrubBar::RestoreCursor()
{
    // Qt keeps override cursors on one application-wide stack. The flag makes sure this bar pops
    // just the entry it pushed, however often this is called.
    if (mCursorPushed)
    {
        mCursorPushed = false;
        QApplication::restoreOverrideCursor();
    }
}

void ScrubBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        return;
    }
    const QPoint pos = event->position().toPoint();
    mMoveMode = Point2Mode(pos);
    // A press that hits nothing grabs the play-head, which then jumps to the pointer in DragTo.
    // With the play-head hidden such a press does nothing.
    if (mMoveMode == MoveNone && !mPositionHidden)
    {
        mMoveMode = MovePosition;
    }
    const double x = pos.x();
    switch (mMoveMode)
    {
    case MovePosition:
        emit BeginPositionMoving();
        break;
    case MoveInpoint:
        emit BeginInpointMoving();
        // The distance from pointer to point is kept unrounded and added back during the drag, so
        // the point does not jump on the press. A marker at pixel 51 pressed at 48 gives 3, and
        // DragTo looks up pixel 51 again.
        mGrabOffset = ValueToPixelF(mInpoint) - x;
        mPressMinimum = mMinimum;
        break;
    case MoveOutpoint:
        emit BeginOutpointMoving();
        mGrabOffset = ValueToPixelF(mOutpoint) - x;
        mPressMaximum = mMaximum;
        break;
    case MoveInOut:
        emit BeginInOutMoving();
        mGrabOffset = ValueToPixelF(mInpoint) - x;
        mPressMinimum = mMinimum;
        // The length is taken once at the press. A range pushed against an end is shortened by
        // clamping, and gets its full length back when dragged away again.
        mGrabLength = mOutpoint - mInpoint;
        break;
    case MoveSpecialInOut:
        emit BeginSpecialInOutMoving();
        mGrabOffset = ValueToPixelF(mSpecialIn) - x;
        mPressMinimum = mMinimum;
        mGrabLength = mSpecialOut - mSpecialIn;
        break;
    case MoveNone:
        return;
    }
    SetCursor(mMoveMode);
    // The override keeps the drag cursor while the pointer is outside the widget. The check
    // prevents a second push that a single release would not undo.
    if (!mCursorPushed)
    {
        mCursorPushed = true;
        QApplication::setOverrideCursor(cursor());
    }
    DragTo(pos.x());
}

void ScrubBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        return;
    }
    const MoveMode mode = mMoveMode;
    // Cleared before the end signal is sent, because slots that call a setter for the same point
    // would otherwise be refused.
    mMoveMode = MoveNone;
    RestoreCursor();
    switch (mode)
    {
    case MovePosition:
        emit EndPositionMoving();
        break;
    case MoveInpoint:
        emit EndInpointMoving();
        break;
    case MoveOutpoint:
        emit EndOutpointMoving();
        break;
    case MoveInOut:
        emit EndInOutMoving();
        break;
    case MoveSpecialInOut:
        emit EndSpecialInOutMoving();
        break;
    case MoveNone:
        break;
    }
}

void ScrubBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton))
    {
        SetCursor(Point2Mode(pos));
        return;
    }
    SetCursor(mMoveMode);
    DragTo(pos.x());
}

// Shared by press and move events. The fixed flags and modes are tested again here because they
// can change while the button is held.
void ScrubBar::DragTo(int x)
{
    const VORN_QUAD grabbed = PixelToValue(x + mGrabOffset);
    switch (mMoveMode)
    {
    case MovePosition:
        if (!mPositionHidden)
        {
            ChangePosition(PixelToValue(x));
        }
        break;
    case MoveInpoint:
        if (!mInpointFixed)
        {
            const VORN_QUAD oldIn = mInpoint;
            const VORN_QUAD oldOut = mOutpoint;
            // The correction cancels a shift of the range since the press. If 0 to 10 became 5 to
            // 15, the pixel that meant 7 now maps to 12, and 12 + (0 - 5) is 7 again. Normalise
            // then clamps to the current range.
            mInpoint = Bounded(grabbed + (mPressMinimum - mMinimum));
            Normalise();
            ReportInOut(oldIn, oldOut);
        }
        break;
    case MoveOutpoint:
        if (!mOutpointFixed)
        {
            const VORN_QUAD oldIn = mInpoint;
            const VORN_QUAD oldOut = mOutpoint;
            // Same correction as for the in point, but measured from the maximum, the end this
            // point is nearest in order.
            mOutpoint = Bounded(grabbed + (mPressMaximum - mMaximum));
            Normalise();
            ReportInOut(oldIn, oldOut);
        }
        break;
    case MoveInOut:
        if (!mInpointFixed && !mOutpointFixed)
        {
            const VORN_QUAD in = Bounded(grabbed + (mPressMinimum - mMinimum));
            ChangeInOut(in, in + mGrabLength);
        }
        break;
    case MoveSpecialInOut:
        if (mSpecialMode == AreaEditable)
        {
            const VORN_QUAD in = Bounded(grabbed + (mPressMinimum - mMinimum));
            ChangeSpecialInOut(in, in + mGrabLength);
        }
        break;
    case MoveNone:
        break;
    }
}

void ScrubBar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
    {
        QFrame::keyPressEvent(event);
        return;
    }
    // A held key forms one move: a single begin signal, one frame per repeat, and the end signal
    // on the final release.
    if (!event->isAutoRepeat())
    {
        emit BeginPositionMoving();
    }
    ChangePosition(mPosition + (key == Qt::Key_Left ? -1 : 1));
    event->accept();
}

void ScrubBar::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
    {
        QFrame::keyReleaseEvent(event);
        return;
    }
    // X11 repeats a held key as release and press pairs; only the last release ends the move.
    if (!event->isAutoRepeat())
    {
        emit EndPositionMoving();
    }
    event->accept();
}

void ScrubBar::resizeEvent(QResizeEvent* event)
{
    // Hit tests use the bar before it is first painted at the new size.
    mBarRect = QRect(QPoint(0, 4), QPoint(contentsRect().width() - 1, 18));
    QFrame::resizeEvent(event);
}

void ScrubBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
    {
        return;
    }
    // A disabled bar shows no drag cursor. On enabling, the cursor follows mMoveMode, which is
    // MoveNone unless a drag is still in progress.
    if (!isEnabled())
    {
        unsetCursor();
    }
    else
    {
        SetCursor(mMoveMode);
    }
}

void ScrubBar::paintEvent(QPaintEvent* /*event*/)
{
    const bool enabled = isEnabled();
    const QRect contents = contentsRect();
    const int cw = contents.width();
    mBarRect = QRect(QPoint(0, 4), QPoint(cw - 1, 18));
    QPainter painter(this);

    if (!BaseStyle::IsQtCssStyle())
    {
        painter.setPen(VYXColors::PenVYXOutline);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen covers the rectangle's size plus one column and one row.
        painter.drawRect(QRect(0, 4, cw - 2, 13));
        MorvantoStyle::DrawColorGradient(&painter, QRect(QPoint(1, 5), QPoint(cw - 3, 17)),
                                         VYXColors::VYXGrey42, VYXColors::VYXGrey70);
        const bool special = mSpecialMode != AreaOff;
        if (special || mTrimMode != AreaOff)
        {
            // One range at most is shaded; the special range takes the place of the trim range
            // when both are on.
            const int first = ValueToPixel(special ? mSpecialIn : mInpoint);
            const int last = ValueToPixel(special ? mSpecialOut : mOutpoint);
            MorvantoStyle::DrawColorGradient(&painter, QRect(QPoint(first, 6), QPoint(last - 1, 16)),
                                             VYXColors::VYXGrey119, VYXColors::VYXGrey66);
        }
    }

    const int pin = ValueToPixel(mInpoint);
    const int pout = ValueToPixel(mOutpoint);
    const QColor accent = enabled ? VYXColors::VYX : VYXColors::VYXDisabled;
    if (mTrimMode == AreaEditable)
    {
        const QPixmap& in = enabled ? mInMarker : mInMarkerDisabled;
        const QPixmap& out = enabled ? mOutMarker : mOutMarkerDisabled;
        if (!mInpointFixed)
        {
            // The in marker starts at its pixel and the out marker ends on its pixel, so both lie
            // inside the range. Their bottom row is 14, directly above the accent strip in rows 15
            // and 16.
            painter.drawPixmap(pin, 15 - in.height(), in);
        }
        if (!mOutpointFixed)
        {
            painter.drawPixmap(pout + 1 - out.width(), 15 - out.height(), out);
        }
        painter.fillRect(QRect(QPoint(pin, 15), QPoint(pout, 16)), accent);
    }

    painter.setClipRect(contents);

    if (mTrimMode == AreaEditable && !mTextHidden)
    {
        const VyxCore::TimecodeConverter::Mode mode =
            mConverter ? mConverter->GetMode() : VyxCore::TimecodeConverter::ModeFrames;
        const QString text = VyxCore::TimecodeConverter::FromDelta(mConverter, mode, mOutpoint - mInpoint, 0);
        const QRect bounds = painter.fontMetrics().boundingRect(text);
        const int w = bounds.width();
        const int h = bounds.height();
        // Centred between the markers, but held so that the box ends in the last column. With cw
        // 103, w 40 and the markers near 100, centring gives 80 and the limit 60, so the box ends
        // at 60 + 42 = 102. The lower limit of 4 is applied last and wins in a narrow bar, putting
        // the box's left edge at 0.
        int tx = qMin(pin + (pout - pin) / 2 - w / 2, (cw - 1) - 2 - w);
        if (tx < 4)
        {
            tx = 4;
        }
        painter.fillRect(QRect(QPoint(tx - 4, 20), QPoint(tx + w + 2, h + 15)), accent);
        // One column narrower on each side than the fill before it, which leaves the accent colour
        // as side borders.
        painter.fillRect(QRect(QPoint(tx - 3, 20), QPoint(tx + w + 1, h + 15)),
                         palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(QPoint(tx, 18), QPoint(tx + w - 1, 18 + h - 1)), Qt::AlignCenter, text);
    }

    if (!mPositionHidden)
    {
        const QPixmap& head = enabled ? mPlayhead : mPlayheadDisabled;
        const int px = ValueToPixel(mPosition);
        painter.drawPixmap(px - head.width() / 2, 3, head);
        painter.setPen(enabled ? VYXColors::Cursor : VYXColors::CursorDisabled);
        // The line continues the head upwards from row 3, at 7 pixels from the image's left edge.
        // For a head 14 or 15 pixels wide that is px itself; another image width would move it off
        // the position.
        const int lineX = px + 7 - head.width() / 2;
        painter.drawLine(lineX, 0, lineX, 3);
    }
}

} // namespace VyxGui
