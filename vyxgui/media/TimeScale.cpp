/*
 * Keeps a visible time window as a start time and a zoom level, and paints ticks worked out afresh
 * from those two at each repaint. Wheel, drag, key and date input end up in SetInterval, MoveStart
 * or a direct change of mStart, which emit the change signals and ask for a repaint. Pixels become
 * seconds through span divided by width, so the methods that convert them do nothing while the
 * width is 0. Ticks is const and holds the layout; paintEvent only draws its result.
 */
#include "vyxgui/media/TimeScale.h"

#include <cstdlib>

#include <QKeyEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "vyxgui/media/MediaPainting.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
// Index into the three parallel lists filled in the constructor: 5 gives a span of 86400 s, long
// ticks every 7200 s and short ticks every 900 s.
const int kDefaultIndex = 5;
// A drag moves the view only once the pointer has gone this far.
const int kDragThreshold = 6;
const int kWideLabels = 800;
} // namespace

TimeScale::TimeScale(QWidget* parent) : QWidget(parent)
{
    // The lists are read with one shared index, so they must keep the same length and order. The
    // spans must also differ from each other, because ScopeUp and ScopeDown find the current index
    // by looking up mSpan.
    mSpans = {900, 3600, 10800, 21600, 43200, 86400, 259200, 604800, 1209600};
    mMajors = {60, 300, 900, 1800, 3600, 7200, 21600, 43200, 86400};
    mMinors = {5, 60, 300, 300, 600, 900, 1800, 3600, 7200};
    // The zoom of the default index even where the width is still 0 and SetInterval refuses.
    mSpan = mSpans.at(kDefaultIndex);
    mMajor = mMajors.at(kDefaultIndex);
    mMinor = mMinors.at(kDefaultIndex);
    mStart = QDate::currentDate().startOfDay();
    setMinimumHeight(15);
    setFocusPolicy(Qt::StrongFocus);
    DefaultScale();
}

// SetInterval already emits the start it has, so listeners hear SignalStartChanged twice when the
// width is positive; the last one carries the start of today.
void TimeScale::DefaultScale()
{
    SetInterval(kDefaultIndex, 0);
    // startOfDay, because a clock change may skip local midnight.
    mStart = QDate::currentDate().startOfDay();
    emit SignalStartChanged(mStart);
    update();
}

void TimeScale::SetInterval(int index, int x)
{
    const int w = width();
    if (w <= 0 || index < 0 || index >= mSpans.size())
    {
        return;
    }
    // The time under x stays in place: it is worked out with the old span, then the new start is
    // set back from it by the new span's share. At width 800 and x 400, going from 86400 to 43200
    // s puts the anchor 12 h after the old start and the new start 6 h after it.
    const QDateTime anchor = mStart.addSecs(qint64(double(mSpan) / w * x));
    mSpan = mSpans.at(index);
    mMajor = mMajors.at(index);
    mMinor = mMinors.at(index);
    mStart = anchor.addSecs(qint64(-mSpan * (double(x) / w)));
    emit SignalScopeChanged(mSpan);
    emit SignalStartChanged(mStart);
    update();
}

// Goes to the next longer span, so it zooms out; at the longest span nothing changes and no signal
// is sent.
void TimeScale::ScopeUp(int x)
{
    const int index = int(mSpans.indexOf(mSpan));
    if (index >= 0 && index < mSpans.size() - 1)
    {
        SetInterval(index + 1, x);
    }
}

void TimeScale::ScopeDown(int x)
{
    const int index = int(mSpans.indexOf(mSpan));
    if (index > 0)
    {
        SetInterval(index - 1, x);
    }
}

void TimeScale::MoveStart(qint64 seconds)
{
    mStart = mStart.addSecs(seconds);
    emit SignalStartChanged(mStart);
    update();
}

void TimeScale::ScopeLeft()
{
    MoveStart(-mMajor);
}

void TimeScale::ScopeRight()
{
    MoveStart(mMajor);
}

void TimeScale::Pan(int dx)
{
    const int w = width();
    if (w <= 0)
    {
        return;
    }
    // A positive dx moves to later times. At width 800 and a span of 86400 s a pixel is 108 s, so
    // a dx of 10 moves the start by 1080 s.
    MoveStart(qint64(dx * (double(mSpan) / w)));
}

void TimeScale::SlotSetDate(QDate date)
{
    // A start anywhere within the wanted date is left alone, zoom included; another date brings
    // back the default zoom.
    if (mStart.date() == date)
    {
        return;
    }
    SetInterval(kDefaultIndex, 0);
    mStart = date.startOfDay();
    emit SignalStartChanged(mStart);
    update();
}

QList<TimeScale::Tick> TimeScale::Ticks() const
{
    QList<Tick> ticks;
    const int w = width();
    if (mMajor <= 0 || mMinor <= 0 || !mStart.isValid())
    {
        return ticks;
    }
    const QString timeFormat = w < kWideLabels ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss");
    // Counting begins at the start of the date, at or before the window, so long ticks fall on
    // round times and not on the window's edge. With a start of 05:30 and a 7200 s step, t runs
    // -19800, -12600, -5400, 1800.
    for (qint64 t = mStart.secsTo(mStart.date().startOfDay()); t < mSpan; t += mMajor)
    {
        // The last long tick before the left edge is kept because its short ticks can reach into
        // the view: above, 04:00 at -5400 stays and the earlier ones are skipped.
        if (t <= -mMajor)
        {
            continue;
        }
        Tick tick;
        tick.mTime = mStart.addSecs(t);
        // A tick that would just miss a date's start because of a clock change moves onto it.
        const QDateTime nextDate = tick.mTime.date().addDays(1).startOfDay();
        const qint64 toNextDate = tick.mTime.secsTo(nextDate);
        if (toNextDate > 0 && toNextDate < mMajor)
        {
            // Moving t together with the tick makes the following ticks count from the new date's
            // start.
            t += toNextDate;
            tick.mTime = nextDate;
        }
        tick.mX = int(double(w) * t / mSpan);
        for (int m = 0; m < mMajor; m += mMinor)
        {
            tick.mMinorX.append(tick.mX + int(w * (double(m) / mSpan)));
        }
        tick.mDateStart = tick.mTime == tick.mTime.date().startOfDay();
        // The C locale keeps month names in English whatever the user's locale.
        tick.mLabel = tick.mDateStart ? QLocale::c().toString(tick.mTime.date(), QStringLiteral("MMM.dd"))
                                      : QLocale::c().toString(tick.mTime.time(), timeFormat);
        ticks.append(tick);
    }
    return ticks;
}

void TimeScale::mousePressEvent(QMouseEvent* event)
{
    mDragAnchor = event->position().toPoint().x();
    mDragging = true;
}

void TimeScale::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    mDragging = false;
    update();
}

void TimeScale::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        DefaultScale();
    }
    event->accept();
}

void TimeScale::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragging || width() <= 0)
    {
        return;
    }
    const int x = event->position().toPoint().x();
    const int dx = mDragAnchor - x;
    // The anchor stays put below the threshold, so slow small moves add up until they count.
    if (std::abs(dx) < kDragThreshold)
    {
        return;
    }
    Pan(dx);
    mDragAnchor = x;
}

void TimeScale::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // The dominant axis: horizontal scrolling and Alt (which X11 turns sideways) count too.
    const int delta = MediaPainting::WheelDelta(*event);
    // An event without movement must stop here, as the else branch below would take it for zooming
    // out.
    if (event->angleDelta().isNull())
    {
        return;
    }
    const int x = event->position().toPoint().x();
    // Each event changes the zoom by one level, however large its delta.
    if (delta > 0)
    {
        ScopeDown(x);
    }
    else
    {
        ScopeUp(x);
    }
}

void TimeScale::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Right:
        ScopeRight();
        break;
    case Qt::Key_Left:
        ScopeLeft();
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void TimeScale::enterEvent(QEnterEvent* /*event*/)
{
    // Repaints because paintEvent picks brighter colours while the pointer is over the widget.
    update();
}

void TimeScale::leaveEvent(QEvent* /*event*/)
{
    update();
}

void TimeScale::paintEvent(QPaintEvent* /*event*/)
{
    const int w = width();
    const int h = height();
    const bool hover = underMouse();
    QPainter painter(this);

    const QColor base = VYXColors::StyleHighlight;
    QLinearGradient gradient(0, 0, 0, h - 1);
    gradient.setColorAt(0.0, hover ? base.lighter(150) : base);
    gradient.setColorAt(0.5, hover ? base.lighter(200) : base.lighter(150));
    gradient.setColorAt(1.0, hover ? base.lighter(150) : base);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, w, h), gradient);

    const QColor tickColor = hover ? VYXColors::StyleText : VYXColors::StyleText.darker(150);
    const QColor labelColor = hover ? VYXColors::StyleText.lighter(150) : VYXColors::StyleText;
    for (const Tick& tick : Ticks())
    {
        // Set anew for each tick, since the label of the previous one left another pen behind.
        painter.setPen(tickColor);
        painter.drawLine(tick.mX, 0, tick.mX, 3);
        painter.drawLine(tick.mX, h - 4, tick.mX, h - 1);
        for (const int x : tick.mMinorX)
        {
            painter.drawLine(x, 0, x, 1);
            painter.drawLine(x, h - 2, x, h - 1);
        }
        painter.setPen(labelColor);
        if (tick.mDateStart)
        {
            painter.drawLine(tick.mX, 0, tick.mX, 15);
            painter.setPen(Qt::white);
        }
        painter.drawText(QPoint(tick.mX + 2, 11), tick.mLabel);
    }
}

void TimeScale::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

} // namespace VyxGui
