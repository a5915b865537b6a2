/*
 * Turns mouse, wheel and key events into calls of virtual hooks and paints a bevelled knob where
 * the derived class places it. The event handlers keep the pressed and hover flags and ask for a
 * repaint; the next paint picks the knob's colours from those flags. SliderRect decides what
 * counts as a hit, and SliderPixel gives the position that a drag starts from. Drags reach the
 * derived class as pixels, while the wheel and the arrow keys reach it as signed steps.
 */
#include "vyxgui/media/SliderBase.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

#include "vyxgui/media/MediaPainting.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

using MediaPainting::FillGradient;
using MediaPainting::FillSpan;

namespace
{
// Copies one state's colours out of the style. DrawSlider reads entries 0 to 8, so a set needs
// nine colours.
QVector<QColor> KnobSet(int state)
{
    const auto& colors = MorvantoStyle::SliderHandleColors(state);
    return QVector<QColor>(colors.begin(), colors.end());
}
} // namespace

SliderBase::SliderBase(QWidget* parent)
    : QWidget(parent), mColorsDisabled(KnobSet(2)), mColorsPressed(KnobSet(4)), mColorsHover(KnobSet(1)),
      mColorsNormal(KnobSet(0))
{
    // Without tracking, Qt sends moves only while a button is down and the hover colours would not
    // follow the pointer.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::WheelFocus);
}

SliderBase::~SliderBase() = default;

// The steps are stored unchecked; a negative one reverses the wheel and the arrow keys.
void SliderBase::SetStepValues(double plain, double shift, double control, double alt)
{
    mStep = plain;
    mStepShift = shift;
    mStepControl = control;
    mStepAlt = alt;
}

void SliderBase::SetOrientation(Qt::Orientation orientation)
{
    mOrientation = orientation;
    update();
}

const QVector<QColor>& SliderBase::SliderColors() const
{
    if (!isEnabled())
    {
        return mColorsDisabled;
    }
    if (mPressed)
    {
        return mColorsPressed;
    }
    return mHover ? mColorsHover : mColorsNormal;
}

double SliderBase::GetStepValue(QInputEvent* event) const
{
    if (event == nullptr)
    {
        return mStep;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Compared as a whole, not bit by bit: Shift together with Control, or with the keypad flag,
    // matches none of the three and yields the plain step.
    if (modifiers == Qt::ShiftModifier)
    {
        return mStepShift;
    }
    if (modifiers == Qt::ControlModifier)
    {
        return mStepControl;
    }
    return modifiers == Qt::AltModifier ? mStepAlt : mStep;
}

void SliderBase::Reset() {}

void SliderBase::DrawBackground(QPainter& painter)
{
    MorvantoStyle::DrawMorvantoPanel(&painter, contentsRect());
}

void SliderBase::DrawSlider(QPainter& painter)
{
    const QRect r = SliderRect();
    const int x1 = r.left();
    const int x2 = r.right();
    const int y1 = r.top();
    const int y2 = r.bottom();
    const QVector<QColor>& s = SliderColors();

    painter.fillRect(r, VYXColors::BrushStyleBase);
    FillSpan(painter, x1 + 1, y1, x2, y1, s[0]);
    // Each edge gradient covers its own column only; a knob too flat for one draws nothing.
    FillGradient(painter, QRect(QPoint(x1, y1), QPoint(x1, y2 - 1)), s[6], s[7]);
    FillGradient(painter, QRect(QPoint(x2, y1 + 1), QPoint(x2, y2 - 1)), s[2], s[3]);
    // The corners come after the top row because that row also paints the upper right pixel, which
    // s[1] then replaces.
    FillSpan(painter, x1, y2, x1, y2, s[5]);
    FillSpan(painter, x2, y1, x2, y1, s[1]);
    FillSpan(painter, x1 + 1, y2, x2, y2, s[4]);
    // The line across the knob marks its pixel: a row on a vertical slider, a column otherwise.
    const int pixel = SliderPixel();
    if (mOrientation == Qt::Vertical)
    {
        FillSpan(painter, x1, pixel, x2, pixel, s[8]);
    }
    else
    {
        FillSpan(painter, pixel, y1, pixel, y2, s[8]);
    }

    if (hasFocus())
    {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // initFrom sets the rectangle to the whole widget, so the knob's rectangle has to be
        // assigned after it.
        option.rect = r;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void SliderBase::SliderPressed() {}

void SliderBase::SliderMoved(int) {}

void SliderBase::SliderReleased() {}

void SliderBase::SliderStep(double) {}

int SliderBase::AxisCoordinate(const QPoint& point) const
{
    return mOrientation == Qt::Vertical ? point.y() : point.x();
}

void SliderBase::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr || event->button() != Qt::LeftButton)
    {
        return;
    }
    const QPoint position = event->position().toPoint();
    if (SliderRect().contains(position))
    {
        // Keeps the grabbed spot under the pointer: with the knob at 50 and a press at 47 the
        // offset is 3, so a move to 60 reports 63.
        mPressOffset = SliderPixel() - AxisCoordinate(position);
        mPressed = true;
        SliderPressed();
    }
    update();
}

void SliderBase::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    const QPoint position = event->position().toPoint();
    // A drag keeps the hover state even when the pointer runs off the knob.
    mHover = mPressed || SliderRect().contains(position);
    if (mPressed)
    {
        // The pixel is not limited to the widget; the override has to bound it.
        SliderMoved(mPressOffset + AxisCoordinate(position));
    }
    update();
}

void SliderBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    if (event->button() == Qt::LeftButton)
    {
        mPressed = false;
        // Runs for each left release, even if the press missed the knob, so an override cannot
        // count on an earlier SliderPressed.
        SliderReleased();
    }
    mHover = SliderRect().contains(event->position().toPoint()) || mPressed;
    update();
}

void SliderBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    Reset();
}

void SliderBase::wheelEvent(QWheelEvent* event)
{
    // Qt 4 never delivered a wheel event without a delta; scroll phases do.
    if (event == nullptr || event->angleDelta().isNull())
    {
        return;
    }
    // The division is done in floating point, so a delta of 60 with a step of 10 gives 5 instead
    // of being lost.
    SliderStep(MediaPainting::WheelDelta(*event) / 120.0 * GetStepValue(event));
}

void SliderBase::keyPressEvent(QKeyEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    switch (event->key())
    {
    case Qt::Key_Up:
        SliderStep(GetStepValue(event));
        break;
    case Qt::Key_Down:
        SliderStep(-GetStepValue(event));
        break;
    default:
        // The base class ignores the key, which lets the parent widget have it.
        QWidget::keyPressEvent(event);
        break;
    }
}

void SliderBase::leaveEvent(QEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    // The pressed flag stays, so a drag that leaves the widget goes on.
    mHover = false;
    update();
}

void SliderBase::paintEvent(QPaintEvent* event)
{
    if (event == nullptr)
    {
        return;
    }
    QPainter painter(this);
    if (BaseStyle::IsQtCssStyle())
    {
        // lets the style sheet paint the background
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    else
    {
        DrawBackground(painter);
    }
    DrawSlider(painter);
}

} // namespace VyxGui
