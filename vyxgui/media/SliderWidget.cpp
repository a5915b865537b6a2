/*
 * Shows a value as a handle in a groove or, in Softness mode, four points joined by lines, and
 * edits them with mouse, wheel and keys. Each paint first computes the groove and handle
 * rectangles, then draws groove and control into a pixmap that is copied to the widget. The mouse
 * handlers test against those same rectangles, so they work with the layout of the last paint. A
 * left press or the first move after it grabs a marker, a line, all points or the background, and
 * the grab lasts until the left button is released. Value changes run through ChangeValue, which
 * repaints and emits the signals.
 */
#include "vyxgui/media/SliderWidget.h"

#include "vyxcore/base/SaturatedInt.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "vyxgui/media/MediaPainting.h"
#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

using MediaPainting::FillSpan;

namespace
{
// The order is a contract with ComputeHandleState, whose result indexes this table: 0 normal, 1
// hovered, 2 disabled, 3 pressed, 4 pressed and hovered, 5 disabled and pressed.
const char* const kTileSetNames[6] = {"normal",         "highlight", "disabled",
                                      "normal_pressed", "hlPressed", "disabledPressed"};
// The handle is taken as this thick when the layout places it.
constexpr int kLayoutThickness = 21;
// The image-tile handle of the VTR modes spans the layout's handle; its icon is the image's size.
constexpr int kVtrThickness = 21;
const QSize kVtrIconSize(4, 7);

// Takes 64-bit arguments so that a sum such as value plus step can pass the int range before it is
// cut back. If the limits are reversed the low one wins, a case that std::clamp leaves undefined.
int Bound(qint64 low, qint64 value, qint64 high)
{
    return static_cast<int>(std::max(low, std::min(value, high)));
}
} // namespace

SliderWidget::SliderWidget(QWidget* parent) : QAbstractSlider(parent)
{
    // differs from the first centre, so the rainbow takes its hue from it
    mCenterPosition = 0;
    Init();
}

SliderWidget::~SliderWidget() = default;

// The order matters here: the rainbow colour must exist before SetCenterPosition, which keeps its
// saturation and brightness, and the range must be set before the centre is wrapped into it.
void SliderWidget::Init()
{
    mColorGroove = QColor(41, 41, 41);
    mColorRainbow = QColor(Qt::blue);
    mColorPointPen = QColor(150, 150, 150);
    mColorLinePen = QColor(250, 245, 150);
    mColorNormalMarker = QColor(118, 137, 154);
    mColorOutline = QColor(68, 76, 91);
    mViewType = UniChrome;
    mColorTop = Grey;
    mColorBottom = Green;
    mGradientStartColor = Black;
    mGradientEndColor = White;
    mHandleThickness = 1;
    mLeftDown = mRightDown = mMiddleDown = mHover = false;
    mGrabPoint1 = mGrabPoint2 = mGrabPoint3 = mGrabPoint4 = mGrabLine12 = mGrabLine34 = false;
    mMovingBackground = mMovingAllPoints = false;
    mShiftHeld = mControlHeld = mAltHeld = false;
    mHandleState = 0;
    mMarkerWidth = 7;
    mMarkerHeight = 7;
    mTolerance = 3;
    SetMinimum(0);
    SetMaximum(10000);
    mStepSlow = 1;
    mStepNormal = 10;
    mStepFast = 100;
    mStepFastest = 1000;
    // With the centre still at 0 this counts as a change, so the blue set above gives way to hue
    // 5000 * 360 / 10000 = 180.
    SetCenterPosition(5000);
    ChangeValue(5000);
    // QAbstractSlider starts out vertical, so the constructor takes this branch. Entries 0 and 2
    // are the left ends and 1 and 3 the right ends of the two Softness lines.
    if (orientation() != Qt::Horizontal)
    {
        mPointX = {{0, 22, 0, 22}};
        mPointY = {{4500, 2500, 5500, 7500}};
    }
    setAttribute(Qt::WA_MouseTracking);
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    mSliderIcon =
        MorvantoStyle::CreateIcon(QGuiApplication::palette(), QStringLiteral("slider.png"), false, false);
    for (int set = 0; set < 6; ++set)
    {
        for (int tile = 0; tile < 9; ++tile)
        {
            // File numbers start at 1 and array indices at 0: set 1 with tile 0 loads
            // pushbutton_highlight_1.png.
            const QString path = QStringLiteral(":/data/style/pushbutton_%1_%2.png")
                                     .arg(QLatin1String(kTileSetNames[set]))
                                     .arg(tile + 1);
            // Every slider draws the same tiles: decoded once, shared by all.
            QPixmap& pixmap = mTiles[set][tile];
            // The member holds its own shared reference to the pixmap, so a later eviction from
            // the cache does not take the tile away from this slider.
            if (!QPixmapCache::find(path, &pixmap))
            {
                pixmap = QPixmap::fromImage(QImage(path));
                QPixmapCache::insert(path, pixmap);
            }
        }
    }
}

// Maps the colour numbers used by the view types to real colours. Highlight follows the style, the
// others are fixed, and an unknown number gives black.
QColor SliderWidget::ConvertColor(int color) const
{
    switch (color)
    {
    case Red:
        return QColor(218, 37, 28);
    case Green:
        return QColor(0, 146, 65);
    case Blue:
        return QColor(0, 153, 255);
    case Grey:
        return QColor(57, 57, 57);
    case Black:
        return QColor(0, 0, 0);
    case White:
        return QColor(255, 255, 255);
    case Base:
        return QColor(41, 41, 41);
    case Highlight:
        return VYXColors::StyleHighlight;
    case Magenta:
        return QColor(255, 0, 255);
    case RealRed:
        return QColor(150, 0, 0);
    case RealGreen:
        return QColor(0, 150, 0);
    case RealBlue:
        return QColor(0, 0, 150);
    default:
        return QColor(0, 0, 0);
    }
}

// ---- value and range -----------------------------------------------------------------------

void SliderWidget::ChangeValue(int value)
{
    // Leaving on an unchanged value ends the echo between sliders that are connected to each
    // other. The value is stored as it comes: the keys, the wheel, the mouse, Increment and
    // Decrement bound it first, SetValue does not.
    if (double(value) == mValue)
    {
        return;
    }
    mValue = value;
    update();
    // With tracking off the value still changes and is repainted, but no signal goes out. The two
    // ValueChanged overloads carry different scales: 5000 is sent as 5000 and as 50.0.
    if (hasTracking())
    {
        emit ValueChanged(VORN_QUAD(value));
        emit ValueChanged(value / 100.0);
        emit PositionChanged(value);
    }
}

void SliderWidget::SetValue(int value)
{
    ChangeValue(value);
}

void SliderWidget::Increment()
{
    // The sum is formed in 64 bits, so a value close to INT_MAX is bounded to the maximum instead
    // of overflowing.
    ChangeValue(Bound(mMinimum, qint64(GetSliderValue()) + mStepSlow, mMaximum));
}

void SliderWidget::Decrement()
{
    ChangeValue(Bound(mMinimum, qint64(GetSliderValue()) - mStepSlow, mMaximum));
}

// A minimum at or above the maximum pushes the maximum up to one more than itself. The slider's
// value is not adjusted to the new range.
void SliderWidget::SetMinimum(int minimum)
{
    mMinimum = minimum;
    CheckRange(true);
}

// A maximum at or below the minimum is replaced: with a minimum of 0, a maximum of -5 becomes 1.
// When both limits move, set the minimum first so that the new maximum is compared with the new
// minimum.
void SliderWidget::SetMaximum(int maximum)
{
    mMaximum = maximum;
    CheckRange(true);
}

void SliderWidget::CheckRange(bool repaintNow)
{
    if (mMaximum <= mMinimum)
    {
        // the range keeps at least one step
        if (mMinimum == INT_MAX)
        {
            // One above INT_MAX does not fit an int, so here the minimum gives way by one.
            mMinimum = INT_MAX - 1;
        }
        mMaximum = mMinimum + 1;
    }
    // X stops one short of the maximum while Y may reach it: in a range of 0 to 10000, X ends at
    // 9999 and Y at 10000.
    mPositionX = std::max<VORN_QUAD>(mMinimum, std::min<VORN_QUAD>(mPositionX, mMaximum - 1));
    mPositionY = std::max<VORN_QUAD>(mMinimum, std::min<VORN_QUAD>(mPositionY, mMaximum));
    if (repaintNow)
    {
        repaint();
    }
}

// The comparison comes after CheckRange has bounded the position, so a request that is cut back to
// the old place emits nothing. With X at 9999 and a maximum of 10000, asking for 10000 stays
// silent.
void SliderWidget::SetPositionX(VORN_QUAD position)
{
    const VORN_QUAD old = mPositionX;
    mPositionX = position;
    CheckRange(true);
    if (mPositionX != old)
    {
        emit PositionChangedX(mPositionX);
    }
}

void SliderWidget::SetPositionY(VORN_QUAD position)
{
    const VORN_QUAD old = mPositionY;
    mPositionY = position;
    CheckRange(true);
    if (mPositionY != old)
    {
        emit PositionChangedY(mPositionY);
    }
}

// Moves both positions and leaves the value behind ChangeValue alone; PositionChangedX and
// PositionChangedY are emitted only for a coordinate that really moved.
void SliderWidget::UpdateSlider(int value)
{
    SetPositionX(value);
    SetPositionY(value);
    repaint();
}

void SliderWidget::UpdateSlider(double value)
{
    // Cuts towards zero, so 12.9 becomes 12 and -12.9 becomes -12; numbers beyond the int range
    // end at its limits.
    UpdateSlider(VyxCore::SaturatedInt(std::trunc(value)));
}

// With wrap, the maximum is the length of one turn. In a range of 0 to 10000, 12000 becomes 2000
// and -3000 becomes 7000, while 0 comes back as 10000, the same point of the circle.
int SliderWidget::CheckCenterPosition(int position, bool wrap) const
{
    // Wrapping by a maximum of 0 or less would never end.
    if (!wrap || mMaximum <= 0)
    {
        return Bound(mMinimum, position, mMaximum);
    }
    const qint64 maximum = mMaximum;
    qint64 p = position;
    // As adding the maximum while below the minimum, adding it once more and then subtracting
    // it while above the maximum.
    if (p < mMinimum)
    {
        // Adding maximum - 1 before the division rounds the number of turns up: for -3000 it is
        // (3000 + 9999) / 10000 = 1 turn, giving 7000. The work is done in 64 bits, as these sums
        // can exceed an int.
        p += ((mMinimum - p + maximum - 1) / maximum) * maximum;
    }
    p += maximum;
    if (p > maximum)
    {
        // Takes off as many whole turns as are needed to get down to the maximum or below: 22000
        // loses (12000 + 9999) / 10000 = 2 turns and ends at 2000.
        p -= ((p - maximum + maximum - 1) / maximum) * maximum;
    }
    return static_cast<int>(p);
}

// Turns the centre into the hue of the rainbow groove: 7500 of 10000 gives 270, with saturation
// and brightness kept. It neither repaints nor emits; for a drag, MoveSoftness asks for the update
// and mouseMoveEvent sends the signal.
void SliderWidget::SetCenterPosition(int position)
{
    const int oldCenter = Bound(mMinimum, mCenterPosition, mMaximum);
    mCenterPosition = CheckCenterPosition(position, true);
    // 360 degrees is hue 0
    const QColor color = QColor::fromHsv(ValueToDegree(mCenterPosition) % 360, mColorRainbow.hsvSaturation(),
                                         mColorRainbow.value(), 255);
    if (oldCenter != mCenterPosition)
    {
        mColorRainbow = color;
    }
}

// The index must be 0 to 3, as the array access is unchecked. The points are bounded to the range
// but not ordered against each other here; CurvePixels orders them for drawing and
// CheckPointRelationship on the next Softness move.
void SliderWidget::SetPointY(int index, int y)
{
    const int bounded = Bound(mMinimum, y, mMaximum);
    if (mPointY[index] != bounded)
    {
        mPointY[index] = bounded;
        repaint();
    }
}

void SliderWidget::SetPointX(int index, int x)
{
    const int bounded = Bound(mMinimum, x, mMaximum);
    if (mPointX[index] != bounded)
    {
        mPointX[index] = bounded;
        repaint();
    }
}

// The points are numbered from 1 in the method names and from 0 in the arrays.
void SliderWidget::SetPoint1Y(int y)
{
    SetPointY(0, y);
}

void SliderWidget::SetPoint2Y(int y)
{
    SetPointY(1, y);
}

void SliderWidget::SetPoint3Y(int y)
{
    SetPointY(2, y);
}

void SliderWidget::SetPoint4Y(int y)
{
    SetPointY(3, y);
}

void SliderWidget::SetPoint1X(int x)
{
    SetPointX(0, x);
}

void SliderWidget::SetPoint2X(int x)
{
    SetPointX(1, x);
}

void SliderWidget::SetPoint3X(int x)
{
    SetPointX(2, x);
}

void SliderWidget::SetPoint4X(int x)
{
    SetPointX(3, x);
}

// Stores the four points together with a single repaint, where four SetPointY calls could repaint
// after each one.
void SliderWidget::SetYPoints(int y1, int y2, int y3, int y4)
{
    mPointY = {{Bound(mMinimum, y1, mMaximum), Bound(mMinimum, y2, mMaximum), Bound(mMinimum, y3, mMaximum),
                Bound(mMinimum, y4, mMaximum)}};
    repaint();
}

// ---- conversions ---------------------------------------------------------------------------

namespace
{
// The span of a range; properties may leave it empty or reversed, which callers treat as none.
double Span(int minimum, int maximum)
{
    // Computed in double because the distance from INT_MIN to INT_MAX does not fit an int.
    return double(maximum) - double(minimum);
}
} // namespace

// Maps the range onto columns 0 to width - 1. In a widget 101 wide with a range of 0 to 10000,
// 2500 lands on column 25; values outside the range land on the first or last column.
int SliderWidget::Value2PosX(VORN_QUAD value) const
{
    const double span = Span(mMinimum, mMaximum);
    if (span <= 0)
    {
        return 0;
    }
    const double bounded = double(std::max<VORN_QUAD>(mMinimum, std::min<VORN_QUAD>(value, mMaximum)));
    return VyxCore::SaturatedInt((width() - 1) * (bounded - mMinimum) / span + 0.5);
}

int SliderWidget::Value2PosY(VORN_QUAD value) const
{
    const double span = Span(mMinimum, mMaximum);
    if (span <= 0)
    {
        return 0;
    }
    // Rows count downwards while values count upwards, so the value is mirrored first: 7500 of
    // 10000 becomes 2500 and lands on row 25 of a height of 101. Limiting it to the int range
    // beforehand keeps the subtraction from overflowing.
    const VORN_QUAD inverted = VORN_QUAD(mMaximum) - std::clamp<VORN_QUAD>(value, INT_MIN, INT_MAX);
    const double bounded = double(std::max<VORN_QUAD>(mMinimum, std::min<VORN_QUAD>(inverted, mMaximum)));
    return VyxCore::SaturatedInt((height() - 1) * (bounded - mMinimum) / span + 0.5);
}

int SliderWidget::Pos2ValueX(int x) const
{
    // a widget one pixel wide has no scale: the value stays
    if (width() - 1 <= 0)
    {
        return GetSliderValue();
    }
    const double value = Span(mMinimum, mMaximum) * x / (width() - 1) + mMinimum + 0.5;
    // The inner clamp keeps the double inside what a qint64 can hold, since converting a larger
    // one is undefined. A pointer dragged outside the widget gives the nearest end of the range.
    return Bound(mMinimum, qint64(std::clamp(value, -9e18, 9e18)), mMaximum);
}

int SliderWidget::Pos2ValueY(int y) const
{
    if (height() - 1 <= 0)
    {
        return GetSliderValue();
    }
    // Counts from the bottom, so that moving up raises the value: with a height of 101 and a range
    // of 0 to 10000, row 51 gives 10000 * 50 / 100 = 5000.
    const double value = Span(mMinimum, mMaximum) * (height() - y) / (height() - 1) + mMinimum + 0.5;
    return Bound(mMinimum, qint64(std::clamp(value, -9e18, 9e18)), mMaximum);
}

// Gives a pixel relative to the start of the groove, growing with the value in both orientations;
// unlike Value2PosY, a vertical slider is not mirrored here. Without clamp, a value outside the
// range gives a pixel outside the groove, which CurvePixels relies on before it applies its own
// limits.
int SliderWidget::ValueToPixel(int value, bool clamp) const
{
    const double span = Span(mMinimum, mMaximum);
    if (span <= 0)
    {
        return 0;
    }
    const int v = clamp ? Bound(mMinimum, value, mMaximum) : value;
    const int length =
        orientation() == Qt::Horizontal ? mGroove.width() - 1 - mHandleThickness : mGroove.height() - 1;
    return VyxCore::SaturatedInt((double(v) - mMinimum) * length / span + 0.5);
}

// Takes a pixel relative to the groove. The maximum always limits the result, the minimum only
// with clamp: on a vertical groove 101 high with a range of 0 to 10000, pixel -10 gives -999
// without clamp and 0 with it. A groove without travel gives the minimum.
int SliderWidget::PixelToValue(int pixel, bool clamp) const
{
    const double span = Span(mMinimum, mMaximum);
    double value = mMinimum;
    if (orientation() == Qt::Horizontal)
    {
        // The handle takes up part of the groove, so only the rest of the width is travel.
        const int divisor = (mGroove.width() - 1) - (mHandle.width() - 1);
        if (divisor > 0)
        {
            value = mMinimum + std::trunc(span * pixel / divisor);
        }
    }
    else
    {
        // the vertical scale counts from the minimum, as its pixels do
        const int divisor = mGroove.height() - 1;
        if (divisor > 0)
        {
            value = mMinimum + std::trunc(span * pixel / divisor + 0.5);
        }
    }
    value = std::min(value, double(mMaximum));
    if (clamp)
    {
        value = std::max(value, double(mMinimum));
    }
    return VyxCore::SaturatedInt(value);
}

// One turn is the maximum, counted from 0 and not from the minimum. Full turns end at 360 rather
// than 0: with a maximum of 10000, both 10000 and 20000 give 360, and -2500 gives -90 and then
// 270.
int SliderWidget::ValueToDegree(int value) const
{
    if (mMaximum == 0)
    {
        return 0;
    }
    double degree = double(value) * 360 / mMaximum;
    // into [0, 360] as adding or subtracting whole turns does
    if (degree > 360)
    {
        degree = std::fmod(degree, 360);
        if (degree == 0)
        {
            degree = 360;
        }
    }
    else if (degree < 0)
    {
        degree = std::fmod(degree, 360);
        if (degree < 0)
        {
            degree += 360;
        }
    }
    return static_cast<int>(degree + 0.5);
}

// The groove's length makes one full turn. The result is not wrapped, so a pixel beyond the groove
// gives more than 360.
int SliderWidget::PixelToDegree(int pixel) const
{
    const int length = orientation() == Qt::Horizontal ? mGroove.width() : mGroove.height();
    if (length <= 0)
    {
        return 0;
    }
    return VyxCore::SaturatedInt(pixel * 360.0 / length + 0.5);
}

// Note the argument order, high before low. With clamp both limits hold; without it only the lower
// one does, so 150 against a high of 100 and a low of 0 stays 150. Reversed limits without clamp
// return high.
int SliderWidget::CheckValue(int value, int high, int low, bool clamp)
{
    if (clamp)
    {
        return std::max(low, std::min(value, high));
    }
    return low > high ? high : std::max(value, low);
}

double SliderWidget::CheckValue(double value, double high, double low, bool clamp)
{
    if (clamp)
    {
        return std::max(low, std::min(value, high));
    }
    return low > high ? high : std::max(value, low);
}

bool SliderWidget::IsPointHitX(int x, int y, int px, int py) const
{
    // The hit area is a square of twice the tolerance plus one, 7 by 7 pixels at a tolerance of 3.
    // The differences are taken in 64 bits, so distant coordinates cannot overflow.
    return std::abs(qint64(x) - px) <= mTolerance && std::abs(qint64(y) - py) <= mTolerance;
}

// Measures the vertical distance to the line at the pointer's column. On a line from (0, 0) to
// (100, 50), the point (40, 18) is two rows off row 20 and hits at a tolerance of 3. The line has
// to run from left to right, and a stretch of one tolerance at each end does not count.
bool SliderWidget::IsLineHitX(double x, double y, double x1, double y1, double x2, double y2) const
{
    // the first test keeps x2 - x1 above twice the tolerance
    if (!(x > x1 + mTolerance && x < x2 - mTolerance))
    {
        return false;
    }
    const int distance = VyxCore::SaturatedInt((x - x1) * ((y2 - y1) / (x2 - x1)) - (y - y1) + 0.5);
    return distance >= -mTolerance && distance <= mTolerance;
}

// Tests the line that DrawPCCControl stored while painting, so the answer refers to the last time
// that control was drawn.
bool SliderWidget::IsSliderHandleHit(int x, int y) const
{
    return IsLineHitX(x, y, mControlLine.x1(), mControlLine.y1(), mControlLine.x2(), mControlLine.y2());
}

// ---- input ---------------------------------------------------------------------------------

int SliderWidget::ModeStep(Qt::KeyboardModifiers modifiers) const
{
    return MediaPainting::ModifierStep(modifiers, mStepNormal, mStepSlow, mStepFast, mStepFastest);
}

void SliderWidget::keyPressEvent(QKeyEvent* event)
{
    // The 64-bit type carries into the sums below, so they are bounded before they could overflow.
    const qint64 step = ModeStep(event->modifiers());
    switch (event->key())
    {
    case Qt::Key_Up:
    case Qt::Key_Right:
        ChangeValue(Bound(mMinimum, GetSliderValue() + step, mMaximum));
        // Sent for each of these key presses, also when the value already stands at the end of the
        // range.
        emit KeyPressed();
        event->accept();
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        ChangeValue(Bound(mMinimum, GetSliderValue() - step, mMaximum));
        emit KeyPressed();
        event->accept();
        break;
    case Qt::Key_Shift:
        // These flags only record the key; ModeStep reads the modifiers from the event itself.
        mShiftHeld = true;
        break;
    case Qt::Key_Control:
        mControlHeld = true;
        break;
    case Qt::Key_Alt:
        mAltHeld = true;
        break;
    default:
        // for the parent
        event->ignore();
        break;
    }
}

void SliderWidget::keyReleaseEvent(QKeyEvent* event)
{
    mShiftHeld = mControlHeld = mAltHeld = false;
    event->ignore();
}

void SliderWidget::wheelEvent(QWheelEvent* event)
{
    // Qt 4 never delivered a wheel event without a delta; scroll phases do.
    if (event->angleDelta().isNull())
    {
        return;
    }
    const qint64 step = ModeStep(event->modifiers());
    // Multiplying before dividing keeps parts of a notch: a delta of 60 with a step of 10 moves by
    // 600 / 120 = 5, where dividing first would give 0. What remains below one unit is dropped, so
    // a delta of 15 with a step of 1 moves nothing.
    ChangeValue(
        Bound(mMinimum, GetSliderValue() + (MediaPainting::WheelDelta(*event) * step) / 120, mMaximum));
    emit WheelChanged();
    event->accept();
}

// PointOrLineHit looks for a new target only while this holds, so a running drag does not jump to
// another marker it passes over.
bool SliderWidget::NothingGrabbed() const
{
    return !(mGrabPoint1 || mGrabPoint2 || mGrabPoint3 || mGrabPoint4 || mGrabLine12 || mGrabLine34 ||
             mMovingBackground || mMovingAllPoints);
}

// Gives the middle row of a point's marker, with larger values lower down. Seven rows are kept for
// the marker itself: at a height of 107 and a maximum of 10000, 5000 lies 50 rows down plus the
// tolerance of 3, on row 53. The maximum must not be 0; the callers test that first.
int SliderWidget::MarkerRow(int y) const
{
    const int bounded = Bound(mMinimum, y, mMaximum);
    return VyxCore::SaturatedInt(double(bounded) / mMaximum * (height() - 7) + mTolerance + 0.5);
}

// Picks the target of a drag on the first call and moves it on this and later ones. The grab flags
// carry the choice from call to call until mouseReleaseEvent clears them. hit is set when a point
// or a line was moved, and left as it was otherwise.
void SliderWidget::PointOrLineHit(int x, int y, int, int previousY, bool& hit)
{
    const int t = mTolerance;
    const int m = height() - 7;
    // The bands at both sides are as wide as a marker, 7 columns at a tolerance of 3: columns 0 to
    // 6 and, in a widget 60 wide, 53 to 59.
    const bool leftBand = x >= 0 && x <= 2 * t;
    const bool rightBand = x >= width() - 1 - 2 * t && x <= width() - 1;
    const bool free = NothingGrabbed();
    // rows of the markers; a maximum of 0 leaves no scale to find them on
    const bool rows = mMaximum != 0;
    const auto nearPoint = [&](int index, bool band)
    { return free && rows && band && std::abs(y - MarkerRow(mPointY[index])) <= t; };
    const auto nearLine = [&](int left, int right)
    {
        return free && rows &&
               IsLineHitX(x, y, t, MarkerRow(mPointY[left]), width() - 1 - t, MarkerRow(mPointY[right]));
    };
    const auto movePoint = [&](int index, bool& grabbed)
    {
        grabbed = true;
        hit = true;
        const int divisor = orientation() == Qt::Horizontal ? (mGroove.width() - 1) - (mHandle.width() - 1)
                                                            : mGroove.height() - 1;
        if (divisor > 0)
        {
            // Undoes MarkerRow: in Softness mode at a height of 107 the groove spans 101 rows, so
            // row 53 less the tolerance is pixel 50 and gives 5000 in a range of 0 to 10000.
            mPointY[index] = PixelToValue(y - t, true);
        }
    };
    const auto moveLine = [&](int first, int second, bool& grabbed)
    {
        grabbed = true;
        hit = true;
        if (m > 0)
        {
            // Converts the rows moved since the last event into value units: 2 rows at a height of
            // 107 and a maximum of 10000 are 2 / 100 * 10000 = 200. Each end is bounded on its
            // own, so a line pushed against a limit changes its slope.
            const qint64 delta = VyxCore::SaturatedInt(double(y - previousY) / m * mMaximum + 0.5);
            mPointY[first] = Bound(mMinimum, mPointY[first] + delta, mMaximum);
            mPointY[second] = Bound(mMinimum, mPointY[second] + delta, mMaximum);
        }
    };

    // The order settles overlaps: where markers lie on top of each other, point 3 is taken before
    // point 1 and point 4 before point 2, and markers come before lines.
    if (mGrabPoint3 || nearPoint(2, leftBand))
    {
        movePoint(2, mGrabPoint3);
    }
    else if (mGrabPoint4 || nearPoint(3, rightBand))
    {
        movePoint(3, mGrabPoint4);
    }
    else if (mGrabPoint1 || nearPoint(0, leftBand))
    {
        movePoint(0, mGrabPoint1);
    }
    else if (mGrabPoint2 || nearPoint(1, rightBand))
    {
        movePoint(1, mGrabPoint2);
    }
    else if (mGrabLine34 || nearLine(2, 3))
    {
        moveLine(2, 3, mGrabLine34);
    }
    else if (mGrabLine12 || nearLine(0, 1))
    {
        moveLine(0, 1, mGrabLine12);
    }
    else if (!mBackgroundMoveable || mMovingAllPoints)
    {
        // Nothing was hit. With a fixed background the drag shifts the four points together; the
        // movement itself happens in MoveSoftness. Later calls of the same drag end up here again,
        // because the flag stops the search for markers.
        mMovingAllPoints = true;
    }
    else
    {
        mMovingBackground = true;
    }
}

// Moves the points towards the order p2, p1, p3, p4 from top to bottom, in a single pass whose
// steps build on each other. With p1 at 6000 and p3 at 5500, p1 is set back to 5500; with p3
// dragged up to 4000 and p1 at 4500, p1 follows to 4000. Point 3 therefore stops point 1 on the
// way down and pushes it on the way up.
void SliderWidget::CheckPointRelationship()
{
    int& p1 = mPointY[0];
    int& p2 = mPointY[1];
    int& p3 = mPointY[2];
    int& p4 = mPointY[3];
    p2 = p1 < p2 ? p1 : std::max(p2, 0);
    p1 = p3 < p1 ? p3 : std::max(p1, p2);
    p4 = mMaximum < p4 ? mMaximum : std::max(p4, p3);
    p3 = p4 < p3 ? p4 : std::max(p3, p1);
}

void SliderWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    switch (event->button())
    {
    case Qt::LeftButton:
        mLeftDown = true;
        setCursor(Qt::BlankCursor);
        // The first move of a drag measures its distance from here.
        mLastX = position.x();
        mLastY = position.y();
        if (mMode == Softness)
        {
            bool hit = false;
            // Grabs the target already at the press. Passing the current row as the previous one
            // means that the press itself carries no movement.
            PointOrLineHit(position.x(), position.y(), 0, position.y(), hit);
        }
        break;
    case Qt::RightButton:
        mRightDown = true;
        break;
    case Qt::MiddleButton:
        mMiddleDown = true;
        break;
    default:
        break;
    }
    update();
}

// Reads mHover and the points, so mouseMoveEvent calls it after both are up to date. The VTR modes
// are tested before the button and keep the arrow even during a drag.
void SliderWidget::UpdatePointerShape(const QPoint& position)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    if (mMode == VtrControl || mMode == VtrControlOstrel)
    {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (mLeftDown)
    {
        setCursor(Qt::BlankCursor);
        return;
    }
    const int x = position.x();
    const int y = position.y();
    const int t = mTolerance;
    switch (mMode)
    {
    case Style:
    case Normal:
        setCursor(mHover ? (horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor) : Qt::ArrowCursor);
        break;
    case Softness:
    {
        const bool leftBand = x >= 0 && x <= 2 * t;
        const bool rightBand = x >= width() - 1 - 2 * t && x <= width() - 1;
        const bool rows = mMaximum != 0;
        // These tests repeat the hit tests of PointOrLineHit without its grab check. Change both
        // together, or the cursor will promise a grab that a press does not make.
        const auto near = [&](int index) { return rows && std::abs(y - MarkerRow(mPointY[index])) <= t; };
        const auto onLine = [&](int left, int right) {
            return rows &&
                   IsLineHitX(x, y, t, MarkerRow(mPointY[left]), width() - 1 - t, MarkerRow(mPointY[right]));
        };
        if ((leftBand && (near(0) || near(2))) || (rightBand && (near(1) || near(3))))
        {
            setCursor(Qt::CrossCursor);
        }
        else if (onLine(0, 1) || onLine(2, 3))
        {
            setCursor(Qt::SizeVerCursor);
        }
        else
        {
            setCursor(Qt::PointingHandCursor);
        }
        break;
    }
    case PCC:
        setCursor(IsSliderHandleHit(x, y) ? (horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor)
                                          : Qt::ArrowCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

// Carries out the two drags that PointOrLineHit only marks: shifting the centre and shifting all
// four points. It runs on each move in Softness mode, so the points are also put in order after a
// single marker was dragged.
void SliderWidget::MoveSoftness(int y, int previousY)
{
    bool moved = false;
    if (mMovingBackground)
    {
        const int divisor =
            orientation() == Qt::Horizontal ? mGroove.width() - mHandle.width() : mGroove.height() - 1;
        if (divisor > 0)
        {
            // Dragging down raises the centre: 10 rows down with a divisor of 100 and a range of 0
            // to 10000 make the drag -1000, so 5000 becomes 6000. From 9500 the sum is 10500,
            // which SetCenterPosition wraps to 500.
            const qint64 drag = qint64(mMinimum) +
                                VyxCore::SaturatedInt(Span(mMinimum, mMaximum) * (previousY - y) / divisor);
            const qint64 center = Bound(mMinimum, mCenterPosition, mMaximum);
            // The difference may leave the int range, so it is cut to it before the wrapping.
            SetCenterPosition(Bound(INT_MIN, center - drag, INT_MAX));
            moved = true;
        }
    }
    if (mMovingAllPoints && height() - 7 > 0)
    {
        const qint64 delta = VyxCore::SaturatedInt(double(mMaximum) * (y - previousY) / (height() - 7) + 0.5);
        for (int& point : mPointY)
        {
            // Each point is bounded by itself, so points that reach a limit close up and do not
            // regain their distance when dragged back.
            point = Bound(mMinimum, point + delta, mMaximum);
        }
        moved = true;
    }
    CheckPointRelationship();
    if (moved)
    {
        update();
    }
}

void SliderWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Must be read before the new row is stored, because the line and background drags work with
    // the distance between two events.
    const int previousY = mLastY;
    mLastX = position.x();
    mLastY = position.y();
    // Copies from before the move, compared at the end so that ValuesChanged is sent at most once
    // per move and only if a point or the centre changed.
    const std::array<int, 4> startPoints = mPointY;
    const int startCenter = Bound(mMinimum, mCenterPosition, mMaximum);

    mHover = mHandle.contains(position);
    update();
    if (mLeftDown)
    {
        setCursor(Qt::BlankCursor);
        if (!mMovingBackground)
        {
            bool hit = false;
            PointOrLineHit(position.x(), position.y(), 0, previousY, hit);
            if (hit)
            {
                repaint();
            }
        }
        if (!mBackgroundMoveable)
        {
            // With a fixed background the value jumps to the pointer, wherever in the widget the
            // drag began.
            ChangeValue(orientation() == Qt::Horizontal ? Pos2ValueX(position.x())
                                                        : Pos2ValueY(position.y()));
        }
    }
    UpdatePointerShape(position);
    if (mMode == Softness)
    {
        MoveSoftness(position.y(), previousY);
        if (mPointY != startPoints || Bound(mMinimum, mCenterPosition, mMaximum) != startCenter)
        {
            emit ValuesChanged(mPointY[0], mPointY[1], mPointY[2], mPointY[3], mCenterPosition);
        }
    }
    emit MouseMoved();
}

void SliderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    switch (event->button())
    {
    case Qt::LeftButton:
        mLeftDown = false;
        // Every grab ends with the left button, so the next press searches for its target afresh.
        mMovingBackground = mMovingAllPoints = false;
        mGrabPoint1 = mGrabPoint2 = mGrabPoint3 = mGrabPoint4 = mGrabLine12 = mGrabLine34 = false;
        break;
    case Qt::RightButton:
        mRightDown = false;
        break;
    case Qt::MiddleButton:
        mMiddleDown = false;
        break;
    default:
        break;
    }
    update();
    setCursor(Qt::ArrowCursor);
    // Both signals follow the release of any button, not just the left one.
    emit MouseReleased();
    emit SliderReleased();
}

void SliderWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        return;
    }
    // Silences ChangeValue, which would emit only on a change and only with tracking on; the
    // signals below go out in any case. Restoring the earlier state, instead of plainly
    // unblocking, respects a caller that has blocked the slider.
    const bool wasBlocked = blockSignals(true);
    ChangeValue(Bound(mMinimum, mDefaultValue, mMaximum));
    blockSignals(wasBlocked);
    // the listeners hear the default as set, before any clamping
    emit ValueChanged(VORN_QUAD(mDefaultValue));
    emit DoubleClick(mDefaultValue);
    emit PositionChanged(mDefaultValue);
}

void SliderWidget::leaveEvent(QEvent*)
{
    mHandleState = 0;
    mHover = false;
    update();
}

void SliderWidget::resizeEvent(QResizeEvent* event)
{
    mPixmap = QPixmap();
    QAbstractSlider::resizeEvent(event);
}

// ---- painting ------------------------------------------------------------------------------

void SliderWidget::paintEvent(QPaintEvent*)
{
    // Comes first because the drawing code and the mouse handlers read the rectangles it sets.
    ComputeLayout();
    // A pixmap without any area is null and cannot be painted on.
    if (width() <= 0 || height() <= 0)
    {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: at a ratio of 2 a widget of 100 by 50 gets 200 by 100. With the
    // ratio set on the pixmap, the drawing code still works in widget coordinates.
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().color(QPalette::Active, QPalette::Base));
    {
        // The inner block ends this painter before the pixmap is copied and drawn.
        QPainter painter(&pixmap);
        DrawAll(&painter, rect());
    }
    mPixmap = pixmap;
    QPainter widgetPainter(this);
    widgetPainter.drawPixmap(QRect(QPoint(0, 0), size()), mPixmap);
}

// Gives the handle's offset from the start of the groove, leaving room for its thickness at the
// far end. On a vertical groove with 121 between top and bottom, a thickness of 21 leaves 100;
// 2500 in a range of 0 to 10000 then sits at 75, as the maximum is at the top.
int SliderWidget::ControlPixel(int thickness) const
{
    const double span = Span(mMinimum, mMaximum);
    if (span <= 0)
    {
        return 0;
    }
    // a vertical slider has its maximum at the top
    if (orientation() == Qt::Horizontal)
    {
        const int length = mGroove.right() - mGroove.left() - thickness;
        return VyxCore::SaturatedInt((double(GetSliderValue()) - mMinimum) * length / span + 0.5);
    }
    const int length = mGroove.bottom() - mGroove.top() - thickness;
    return VyxCore::SaturatedInt((double(mMaximum) - GetSliderValue()) * length / span + 0.5);
}

// Sets the rectangles for the current size, mode and value. In Softness mode the groove is inset
// so that markers fit around its edge; in the other modes it starts at the widget's corner, so
// offsets from ControlPixel also serve as widget coordinates.
void SliderWidget::ComputeLayout()
{
    const int w1 = width() - 1;
    const int h1 = height() - 1;
    if (mMode != Softness)
    {
        mLeftBand = QRect(QPoint(0, 0), QPoint(1, h1));
        mRightBand = QRect(QPoint(w1 - 2, 0), QPoint(w1 - 1, h1));
        mTopBand = QRect(QPoint(2, 0), QPoint(w1 - 3, 1));
        mBottomBand = QRect(QPoint(2, h1 - 1), QPoint(w1 - 3, h1));
        // the outline drawn around the groove covers the last column and row
        mGroove = QRect(QPoint(0, 0), QPoint(w1 - 1, h1 - 1));
        mHandleThickness = kLayoutThickness;
        const int p = ControlPixel(mHandleThickness);
        // Back to 1, the thickness that DrawNormalControl paints. The hover test uses the 21 pixel
        // rectangle below, so the thin marker is easy to catch.
        mHandleThickness = 1;
        // the value is not clamped: the handle may leave the groove
        mHandle = orientation() == Qt::Horizontal ? QRect(QPoint(p, 2), QPoint(p + 20, h1 - 2))
                                                  : QRect(QPoint(2, p), QPoint(w1 - 2, p + 20));
        return;
    }
    const int t = mTolerance;
    const int m = mMarkerWidth;
    mLeftBand = QRect(QPoint(0, 0), QPoint(t - 1, h1));
    mRightBand = QRect(QPoint(w1 + 1 - t, 0), QPoint(w1, h1));
    mTopBand = QRect(QPoint(t, 0), QPoint(w1 + t + 1 - m, t - 1));
    mBottomBand = QRect(QPoint(t, h1 + 1 - t), QPoint(w1 + t + 1 - m, h1));
    // At a height of 107 this covers rows 3 to 103. Its height less one is 100, the same scale as
    // the height - 7 in MarkerRow, and the two have to stay in step.
    mGroove = QRect(QPoint(t, t), QPoint(w1 + t + 1 - m, h1 + t + 1 - m));
    // Not drawn in this mode, but its width still enters the horizontal divisors of the drags and
    // it still decides mHover.
    mHandle = QRect(QPoint(3, 2), QPoint(23, h1 - 2));
}

// The result selects a tile set as well as a set of style colours. The disabled states 2 and 5 are
// given in the VTR modes; otherwise the button and the hover flag decide alone.
void SliderWidget::ComputeHandleState()
{
    if ((mMode == VtrControl || mMode == VtrControlOstrel) && !isEnabled())
    {
        mHandleState = mLeftDown ? 5 : 2;
        return;
    }
    if (mLeftDown)
    {
        mHandleState = mHover ? 4 : 3;
    }
    else
    {
        mHandleState = mHover ? 1 : 0;
    }
}

// The groove goes first since the controls lie over it. The handle state is computed for the modes
// whose control is drawn from it; the default branch serves controls with fixed colours.
void SliderWidget::DrawAll(QPainter* painter, const QRect&)
{
    switch (mMode)
    {
    case Style:
    case VtrControl:
    case VtrControlOstrel:
        ComputeHandleState();
        DrawSliderGroove(painter);
        DrawSliderControl(painter);
        break;
    case Softness:
        DrawSliderGroove(painter);
        DrawLines(painter);
        // After the lines, so that the markers cover their ends.
        DrawPoints(painter);
        break;
    default:
        DrawSliderGroove(painter);
        DrawSliderControl(painter);
        break;
    }
}

void SliderWidget::DrawSliderGroove(QPainter* painter)
{
    switch (mViewType)
    {
    case BiChrome:
        DrawBiChrome(painter, mGroove, mColorTop, mColorBottom);
        break;
    case Gradient:
        DrawGradientColor(painter, mGradientStartColor, mGradientEndColor);
        break;
    case GradientRainbow:
        DrawGradientRainbow(painter, mColorRainbow);
        break;
    case GradientBW:
        DrawGradientBW(painter, mGradientStartColor, mGradientEndColor);
        break;
    case GradientTint:
        DrawGradientTint(painter);
        break;
    case GradientKelvin:
        DrawGradientKelvin(painter);
        break;
    default:
        DrawUniChrome(painter);
        break;
    }
}

void SliderWidget::DrawSliderControl(QPainter* painter)
{
    switch (mMode)
    {
    case Style:
        DrawStyleControl(painter);
        break;
    case Normal:
        DrawNormalControl(painter);
        break;
    case VtrControl:
        DrawVtrControl(painter, false);
        break;
    case PCC:
        DrawPCCControl(painter);
        break;
    case VtrControlOstrel:
        DrawVtrControl(painter, true);
        break;
    default:
        break;
    }
}

// Takes its colour from the painter's pen, which the caller has to set. A rectangle over columns 0
// to 9 is outlined at columns 0 and 10, so callers pass one that is a pixel short at the right and
// bottom.
void SliderWidget::DrawOutline(QPainter* painter, const QRect& rect)
{
    // as a one-pixel pen strokes a rectangle: one column and row beyond its right and bottom
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right() + 1;
    const int y2 = rect.bottom() + 1;
    const QColor color = painter->pen().color();
    FillSpan(*painter, x1, y1, x2, y1, color);
    FillSpan(*painter, x1, y2, x2, y2, color);
    FillSpan(*painter, x1, y1, x1, y2, color);
    FillSpan(*painter, x2, y1, x2, y2, color);
}

void SliderWidget::DrawGrooveFrame(QPainter* painter, bool innerLines)
{
    const QRect outline = mMode == VtrControl || mMode == VtrControlOstrel
                              ? QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2))
                              : mGroove;
    painter->save();
    painter->setPen(mColorOutline);
    DrawOutline(painter, outline);
    painter->restore();
    // A second line along the top and left, just inside the outline; fills drawn afterwards start
    // two pixels in to spare it.
    if (innerLines)
    {
        const int x1 = mGroove.left() + 1;
        const int y1 = mGroove.top() + 1;
        FillSpan(*painter, x1, y1, mGroove.right(), y1, VYXColors::VYXGrey23);
        FillSpan(*painter, x1, y1, x1, mGroove.bottom(), VYXColors::VYXGrey23);
    }
}

void SliderWidget::DrawSliderPanel(QPainter* painter)
{
    DrawGrooveFrame(painter, false);
}

void SliderWidget::DrawUniChrome(QPainter* painter)
{
    FillSpan(*painter, mGroove.left(), mGroove.top(), mGroove.right(), mGroove.bottom(), mColorGroove);
    DrawGrooveFrame(painter, true);
}

// Paints the bar in the top colour and then the part from the split to the end in the bottom
// colour. With a range of 0 to 10000 and a value of 2500, a slider 101 wide changes colour at
// column 25, and one 101 high at row 75.
void SliderWidget::DrawBiChrome(QPainter* painter, const QRect& groove, int topColor, int bottomColor)
{
    const double span = Span(mMinimum, mMaximum);
    const int value = Bound(mMinimum, GetSliderValue(), mMaximum);
    const bool horizontal = orientation() == Qt::Horizontal;
    QRect bar = groove;
    // The last pixel of the widget, one beyond the groove. The frame is drawn at the end and
    // covers what the bar paints there.
    int barEnd = horizontal ? width() - 1 : height() - 1;
    if (insetColorBar)
    {
        if (horizontal)
        {
            bar.setLeft(groove.left() + 4);
            bar.setRight(groove.right() - 3);
            barEnd = std::min(barEnd, bar.right());
        }
        else
        {
            bar.setTop(groove.top() + 4);
            bar.setBottom(groove.bottom() - 3);
            barEnd = std::min(barEnd, bar.bottom());
        }
    }
    // The inset takes four pixels at the start and three at the end, so a groove of seven pixels
    // or less has no bar left.
    if (bar.isEmpty())
    {
        DrawGrooveFrame(painter, false);
        return;
    }
    FillSpan(*painter, bar.left(), bar.top(), bar.right(), bar.bottom(), ConvertColor(topColor));
    if (span > 0)
    {
        if (horizontal)
        {
            const int split = VyxCore::SaturatedInt((width() - 1) * (double(value) - mMinimum) / span + 0.5);
            const int from = std::max(groove.left() + split, bar.left());
            if (from <= barEnd)
            {
                FillSpan(*painter, from, bar.top(), barEnd, bar.bottom(), ConvertColor(bottomColor));
            }
        }
        else
        {
            // the maximum at the top: the bottom colour rises with the value
            const int split = VyxCore::SaturatedInt((height() - 1) * (double(mMaximum) - value) / span + 0.5);
            const int from = std::max(groove.top() + split, bar.top());
            if (from <= barEnd)
            {
                FillSpan(*painter, bar.left(), from, bar.right(), barEnd, ConvertColor(bottomColor));
            }
        }
    }
    DrawGrooveFrame(painter, false);
}

void SliderWidget::DrawGradientColor(QPainter* painter, int startColor, int endColor)
{
    DrawGrooveFrame(painter, true);
    const QColor start = ConvertColor(startColor);
    const QColor end = ConvertColor(endColor);
    const QRect inside(QPoint(mGroove.left() + 2, mGroove.top() + 2),
                       QPoint(mGroove.right() - 1, mGroove.bottom() - 1));
    if (orientation() == Qt::Horizontal)
    {
        DrawGradientColor(painter, inside, start, end);
        return;
    }
    // columns, the start colour's value at the left
    MediaPainting::FillGradient(*painter, inside, start, end, Qt::Horizontal);
}

void SliderWidget::DrawGradientColor(QPainter* painter, const QRect& rect, const QColor& first,
                                     const QColor& second)
{
    MediaPainting::FillGradient(*painter, rect, first, second);
}

// Runs once around the colour circle, one column at a time, starting from the given colour's hue.
// The last column is a full 360 degrees on and has the hue of the first.
void SliderWidget::DrawGradientRainbow(QPainter* painter, const QColor& color)
{
    const int n = mGroove.width();
    // Qt reports a hue of -1 for greys, which would throw off the sum below.
    const int hue = std::max(color.hsvHue(), 0);
    // Paler than the colour itself: a saturation of 255 becomes 155, and anything up to 100
    // becomes grey.
    const int saturation = std::max(color.hsvSaturation() - 100, 0);
    const int value = color.value();
    for (int i = 0; i < n; ++i)
    {
        // a groove one column wide has only the start colour
        const int step = n > 1 ? (i * 360) / (n - 1) : 0;
        const int x = mGroove.left() + i;
        FillSpan(*painter, x, mGroove.top(), x, mGroove.bottom(),
                 QColor::fromHsv((hue + step) % 360, saturation, value));
    }
}

// Keeps the start colour's hue and saturation and lowers the brightness from 255 at the left to 0
// at the right, so the right end is black whatever end colour is passed. A grey start has a hue of
// -1, which fromHsv accepts.
void SliderWidget::DrawGradientBW(QPainter* painter, int startColor, int)
{
    const QColor start = ConvertColor(startColor);
    const int n = mGroove.width();
    for (int i = 0; i < n; ++i)
    {
        const int value = 255 - (n > 1 ? (i * 255) / (n - 1) : 0);
        const int x = mGroove.left() + i;
        FillSpan(*painter, x, mGroove.top(), x, mGroove.bottom(),
                 QColor::fromHsv(start.hsvHue(), start.hsvSaturation(), value));
    }
}

void SliderWidget::DrawGradientTint(QPainter* painter)
{
    DrawGrooveFrame(painter, false);
    const int n = mGroove.right() - mGroove.left() - (insetColorBar ? 3 : 0);
    if (n <= 0)
    {
        return;
    }
    // magenta darkening to black, then green brightening
    int hue = 300;
    double value = 150;
    // Twice the brightness of 150, because it falls in the first half and rises in the second.
    // With 100 columns the step is 3: black is reached after 50 columns and the last one is at
    // 147.
    const double step = 300.0 / n;
    for (int i = 0; i < n; ++i)
    {
        const int x = mGroove.left() + 1 + i;
        FillSpan(*painter, x, mGroove.top() + 1, x, mGroove.bottom(),
                 QColor::fromHsv(hue, 255, static_cast<int>(value)));
        if (hue == 300)
        {
            value -= step;
            if (value <= 0)
            {
                hue = 120;
                value = 0;
            }
        }
        else
        {
            value = std::min(value + step, 150.0);
        }
    }
}

void SliderWidget::DrawGradientKelvin(QPainter* painter)
{
    DrawGrooveFrame(painter, false);
    const int n = mGroove.right() - mGroove.left() - (insetColorBar ? 3 : 0);
    if (n <= 0)
    {
        return;
    }
    // red to yellow, yellow darkening to black, then black brightening to blue
    double hue = 0;
    double value = 150;
    // Sized for a hue of 60 to take half of the columns and each brightness ramp a quarter. With
    // 100 columns the steps are 1.2 and 6, so about 50 columns go from red to yellow, 25 to black
    // and 25 to blue.
    const double hueStep = 120.0 / n;
    const double valueStep = 600.0 / n;
    for (int i = 0; i < n; ++i)
    {
        const int x = mGroove.left() + 1 + i;
        FillSpan(*painter, x, mGroove.top() + 1, x, mGroove.bottom(),
                 QColor::fromHsv(static_cast<int>(hue), 255, static_cast<int>(value)));
        if (hue < 60)
        {
            hue += hueStep;
        }
        else if (hue < 240)
        {
            value -= valueStep;
            if (value <= 0)
            {
                hue = 240;
                value = 0;
            }
        }
        else
        {
            value = std::min(value + valueStep, 150.0);
        }
    }
}

// Draws just the bevel and the middle mark, so the groove shows through the handle. The colours
// run clockwise from the top edge, with two for each side gradient and entry 8 for the mark.
void SliderWidget::DrawStyleControl(QPainter* painter)
{
    const auto& colors = MorvantoStyle::SliderHandleColors(mHandleState);
    const int x1 = mHandle.left();
    const int y1 = mHandle.top();
    const int x2 = mHandle.right() + 1;
    const int y2 = mHandle.bottom() + 1;
    // Each edge gradient covers exactly its own column, so the bevel is one pixel wider and
    // taller than the handle rectangle.
    FillSpan(*painter, x1, y1, x2, y1, colors[0]);
    // After the top row, which also covers this corner pixel.
    FillSpan(*painter, x2, y1, x2, y1, colors[1]);
    DrawGradientColor(painter, QRect(QPoint(x2, y1 + 1), QPoint(x2, y2)), colors[2], colors[3]);
    FillSpan(*painter, x1 + 1, y2, x2, y2, colors[4]);
    FillSpan(*painter, x1, y2, x1, y2, colors[5]);
    DrawGradientColor(painter, QRect(QPoint(x1, y1), QPoint(x1, y2 - 1)), colors[6], colors[7]);
    if (orientation() == Qt::Horizontal)
    {
        const int x = x1 + (x2 - x1) / 2;
        FillSpan(*painter, x, y1, x, y2, colors[8]);
    }
    else
    {
        const int y = y1 + (y2 - y1) / 2;
        FillSpan(*painter, x1, y, x2, y, colors[8]);
    }
}

void SliderWidget::DrawNormalControl(QPainter* painter)
{
    const int t = mHandleThickness;
    const int p = ControlPixel(t);
    // the marker as a pen-stroked, filled rectangle covers it, with a black shadow line beside
    if (orientation() == Qt::Horizontal)
    {
        // With a thickness of 1 the marker is the single column p + 2 and its shadow p + 3.
        FillSpan(*painter, p + 2, mGroove.top() + 2, p + 1 + t, mGroove.bottom() - 1, mColorNormalMarker);
        FillSpan(*painter, p + 2 + t, mGroove.top() + 3, p + 2 + t, mGroove.bottom(), VYXColors::Black);
    }
    else
    {
        FillSpan(*painter, mGroove.left() + 2, p + 2, mGroove.right() - 1, p + 1 + t, mColorNormalMarker);
        FillSpan(*painter, mGroove.left() + 3, p + 2 + t, mGroove.right(), p + 2 + t, VYXColors::Black);
    }
}

// Tiles 0 to 7 go clockwise from the upper left corner, corners and edges in turn, and tile 8 is
// the middle. The middle is stretched over the whole button first, so the border has to be drawn
// after it.
void SliderWidget::DrawTileButton(QPainter* painter, const QRect& button, int set)
{
    // Keeps a state outside the six sets from reading beyond the array.
    const auto& tiles = mTiles[std::clamp(set, 0, 5)];
    const int x1 = button.left();
    const int y1 = button.top();
    const int x2 = button.right();
    const int y2 = button.bottom();
    const int w = button.width();
    const int h = button.height();
    painter->drawPixmap(QRect(x1, y1, w, h), tiles[8]);
    painter->drawPixmap(QPoint(x1, y1), tiles[0]);
    painter->drawPixmap(QRect(x1 + 1, y1, w - 2, 1), tiles[1]);
    painter->drawPixmap(QPoint(x2, y1), tiles[2]);
    painter->drawPixmap(QRect(x2, y1 + 1, 1, h - 2), tiles[3]);
    painter->drawPixmap(QPoint(x2, y2), tiles[4]);
    painter->drawPixmap(QRect(x1 + 1, y2, w - 2, 1), tiles[5]);
    painter->drawPixmap(QPoint(x1, y2), tiles[6]);
    painter->drawPixmap(QRect(x1, y1 + 1, 1, h - 2), tiles[7]);
}

void SliderWidget::DrawVtrControl(QPainter* painter, bool ostrel)
{
    const int t = kVtrThickness;
    // The same thickness as in ComputeLayout, so the button is drawn where the hover test expects
    // the handle.
    const int p = ControlPixel(t);
    const QPixmap icon = mSliderIcon.pixmap(kVtrIconSize, devicePixelRatioF(), QIcon::Normal, QIcon::Off);
    if (orientation() == Qt::Horizontal)
    {
        DrawTileButton(painter, QRect(QPoint(p + 2, mGroove.top() + 2), QPoint(p + t, mGroove.top() + 12)),
                       mHandleState);
        painter->drawPixmap(QPoint(p + (t - 2) / 2, mHandle.top() + 2), icon);
    }
    else
    {
        DrawTileButton(painter, QRect(QPoint(mGroove.left() + 2, p + 2), QPoint(mGroove.left() + 12, p + t)),
                       mHandleState);
        painter->drawPixmap(QPoint(mHandle.left() + 2, p + (t - 2) / 2), icon);
    }
    if (ostrel)
    {
        // Adds the value line across the slider, over the button.
        DrawPCCControl(painter);
    }
}

// Draws a one-pixel line at the value's height on a vertical slider; a horizontal one gets none.
void SliderWidget::DrawPCCControl(QPainter* painter)
{
    const double span = Span(mMinimum, mMaximum);
    if (orientation() == Qt::Horizontal || span <= 0)
    {
        return;
    }
    const int w1 = width() - 1;
    const int h1 = height() - 1;
    const qint64 inverted = Bound(mMinimum, qint64(mMaximum) - GetSliderValue(), mMaximum);
    // With a height of 101 and a range of 0 to 10000, 7500 is mirrored to 2500 and drawn at row 25
    // + 2 = 27.
    const int y = VyxCore::SaturatedInt(h1 * (double(inverted) - mMinimum) / span + 0.5) + 2;
    FillSpan(*painter, 1, y, w1 - 1, y, Qt::black);
    // Kept for IsSliderHandleHit, which chooses the cursor in PCC mode.
    mControlLine = QLine(1, y, w1 - 1, y);
}

// Gives the rows of the four points relative to the groove, put in order for drawing. It works on
// copies, so points set in a wrong order are drawn sensibly without being changed.
std::array<int, 4> SliderWidget::CurvePixels() const
{
    std::array<int, 4> p;
    for (int i = 0; i < 4; ++i)
    {
        p[i] = ValueToPixel(mPointY[i], false);
    }
    const int grooveHeight = mGroove.height();
    std::array<int, 4> q;
    if (mLineSymmetry)
    {
        // The upper line keeps to the upper half and the lower line to the lower half: in a groove
        // 101 high, pixel 60 of point 1 is drawn at 50. The max calls keep the limits in order,
        // which std::clamp requires.
        const int middle = std::max(grooveHeight / 2, 0);
        const int bottom = std::max(middle, grooveHeight);
        q[0] = std::clamp(p[0], 0, middle);
        q[1] = std::clamp(p[1], 0, middle);
        q[2] = std::clamp(p[2], middle, bottom);
        q[3] = std::clamp(p[3], middle, bottom);
        return q;
    }
    // The same order as in CheckPointRelationship, in pixels: 60, 25, 55, 75 become 55, 25, 55,
    // 75, as point 1 may not pass point 3.
    q[0] = p[2] < p[0] ? p[2] : std::max(p[0], p[1]);
    q[1] = q[0] < p[1] ? q[0] : std::max(p[1], 0);
    q[2] = p[3] < p[2] ? p[3] : std::max(p[2], q[0]);
    q[3] = p[3] > grooveHeight ? grooveHeight : std::max(p[3], q[2]);
    return q;
}

void SliderWidget::DrawLines(QPainter* painter)
{
    const int t = mTolerance;
    const std::array<int, 4> q = CurvePixels();
    const int x1 = mGroove.left();
    const int x2 = mGroove.right();
    painter->save();
    painter->setPen(QPen(mColorLinePen, 1));
    painter->setBrush(Qt::NoBrush);
    // The tolerance turns rows of the groove into rows of the widget, since the Softness groove
    // starts that far down. The two further lines close the sides, so the curve forms a four-sided
    // outline.
    painter->drawLine(x1, q[0] + t, x2, q[1] + t);
    painter->drawLine(x1, q[2] + t, x2, q[3] + t);
    painter->drawLine(x2, q[3] + t, x2, q[1] + t);
    painter->drawLine(x1, q[2] + t, x1, q[0] + t);
    painter->restore();
}

void SliderWidget::DrawPoints(QPainter* painter)
{
    const int t = mTolerance;
    const std::array<int, 4> q = CurvePixels();
    // A marker begins one tolerance before its centre. Across, that is subtracted here; down, it
    // cancels the groove's offset, so the rows are used as they are.
    const int left = mGroove.left() - t;
    const int right = mGroove.right() - 1 - t;
    const std::array<QPoint, 4> corners{
        {QPoint(left, q[0]), QPoint(right, q[1]), QPoint(left, q[2] - 1), QPoint(right, q[3] - 1)}};
    painter->save();
    painter->setPen(mColorPointPen);
    for (int i = 0; i < 4; ++i)
    {
        const QRect marker(corners[i], QSize(mMarkerWidth, mMarkerHeight));
        painter->fillRect(marker, QColor(60, 60, 60));
        // Shrunk by one because DrawOutline reaches a pixel beyond the rectangle, which keeps the
        // frame inside the marker.
        DrawOutline(painter, marker.adjusted(0, 0, -1, -1));
        mMarkerRects[i] = marker;
    }
    painter->restore();
}

// This and the following methods draw one kind of slider whatever the mode is. They rely on the
// rectangles of an earlier ComputeLayout and, for the style and VTR handles, on the handle state
// last computed.
void SliderWidget::DrawNormalSlider(QPainter* painter)
{
    DrawSliderGroove(painter);
    DrawNormalControl(painter);
}

void SliderWidget::DrawStyleSlider(QPainter* painter)
{
    DrawSliderGroove(painter);
    DrawStyleControl(painter);
}

void SliderWidget::DrawVtrSlider(QPainter* painter)
{
    DrawSliderGroove(painter);
    DrawVtrControl(painter, false);
}

void SliderWidget::DrawPCCSlider(QPainter* painter)
{
    DrawSliderGroove(painter);
    DrawPCCControl(painter);
}

// Keeps the order of DrawAll, with the markers over the lines.
void SliderWidget::DrawSoftnessSlider(QPainter* painter)
{
    DrawSliderGroove(painter);
    DrawLines(painter);
    DrawPoints(painter);
}

} // namespace VyxGui
