/*
 * Shows a level as a column of bars with a separate peak mark that sinks faster the longer it
 * falls. SetVolume stores the level, lets the peak fall and then lifts it to the level if needed;
 * there is no timer, so the peak sinks only as long as volumes keep coming in. Each change
 * repaints just the rows between the old and the new value. paintEvent joins two cached pictures
 * at the level's row, unfilled above and filled below, and draws the peak bar on top.
 */
#include "vyxgui/media/PeakmeterWidget.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>

#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
const std::int64_t kPeakFallInterval = 100000; // microseconds between two fall steps

std::int64_t SteadyMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Rows are lowered to the start of their bar (period 3).
int BarStart(int row)
{
    // Row 7 gives 6. The period is fixed here, while UpdateCache adds mSegmentHeight and
    // mSegmentSpacing, so the two have to agree.
    return row - row % 3;
}
} // namespace

PeakmeterWidget::PeakmeterWidget(QWidget* parent)
    : QWidget(parent), VolumeConverter(0, -1000), mUnfilledColor(VYXColors::Peakmeter::Unfilled)
{
    update();
}

// Static so that PeakmeterLabel can colour its numbers like the bars; a level other than Mid or
// High gets the low colour.
QColor PeakmeterWidget::LevelToColor(VyxCore::VolumeConverter::Level level, bool enabled)
{
    switch (level)
    {
    case Mid:
        return enabled ? VYXColors::Peakmeter::MidNormal : VYXColors::Peakmeter::MidDisabled;
    case High:
        return enabled ? VYXColors::Peakmeter::HighNormal : VYXColors::Peakmeter::HighDisabled;
    default:
        return enabled ? VYXColors::Peakmeter::LowNormal : VYXColors::Peakmeter::LowDisabled;
    }
}

// The clock has to count in microseconds; an empty one brings back the steady clock.
void PeakmeterWidget::SetClock(Clock clock)
{
    mClock = std::move(clock);
}

std::int64_t PeakmeterWidget::Now() const
{
    return mClock ? mClock() : SteadyMicroseconds();
}

double PeakmeterWidget::LimitDecibel(double decibel) const
{
    return std::min(std::max(decibel, mMinDecibel), mMaxDecibel);
}

// Also ends the peak hold, and emits no change signal, unlike the setters.
void PeakmeterWidget::Reset()
{
    mPeakHold = false;
    mPeakVolume = 0.0;
    mVolume = 0.0;
    update();
}

void PeakmeterWidget::SetDecibel(double decibel)
{
    // Infinite values are ignored and not clamped, so minus infinity leaves the level as it was.
    if (std::isfinite(decibel))
    {
        SetVolume(DecibelToVolume(LimitDecibel(decibel)));
    }
}

void PeakmeterWidget::SetVolume(double volume)
{
    // A NaN would differ on every call and reach the row arithmetic.
    if (!std::isfinite(volume))
    {
        return;
    }
    if (volume != mVolume)
    {
        const double oldVolume = mVolume;
        mVolume = volume;
        emit VolumeChanged(volume);
        MinimumUpdate(oldVolume, volume);
    }
    // Runs even when the level has not changed, so the peak sinks under a steady volume. It comes
    // before the comparison so that a peak that fell below the level is lifted back at once.
    PeakFall();
    if (mVolume >= mPeakVolume)
    {
        StorePeak(std::max(mVolume, 0.0));
    }
}

void PeakmeterWidget::SetPeakDecibel(double decibel)
{
    if (std::isfinite(decibel))
    {
        SetPeakVolume(DecibelToVolume(LimitDecibel(decibel)));
    }
}

void PeakmeterWidget::SetPeakVolume(double volume)
{
    if (std::isfinite(volume))
    {
        StorePeak(std::max(volume, 0.0));
    }
}

void PeakmeterWidget::StorePeak(double peak)
{
    if (peak == mPeakVolume)
    {
        return;
    }
    if (peak > mPeakVolume)
    {
        // A higher peak starts its fall slowly again; a lowered one keeps the speed reached so
        // far.
        mPeakFall = 0.0;
    }
    const double oldPeak = mPeakVolume;
    mPeakVolume = peak;
    emit PeakVolumeChanged(peak);
    // Restarts the interval, so a new peak stands for at least 100000 microseconds before PeakFall
    // touches it.
    mPeakTime = Now();
    MinimumUpdate(oldPeak, peak);
}

void PeakmeterWidget::SetPeakValueHoldState(bool state)
{
    // Hold stops the fall alone; a louder volume still raises the peak.
    mPeakHold = state;
}

void PeakmeterWidget::ResetPeakValue()
{
    SetPeakVolume(mVolume);
}

void PeakmeterWidget::PeakFall()
{
    const std::int64_t now = Now();
    if (now - mPeakTime < kPeakFallInterval || mPeakVolume <= 0.0 || mPeakHold)
    {
        return;
    }
    // The step grows with each fall. With an increment of 0.01, a peak of 1.0 goes to 1.0, 0.99
    // and 0.97. The first step is zero and does not renew mPeakTime, so the next call may lower
    // the peak right away.
    const double peak = std::max(mPeakVolume - mPeakFall, 0.0);
    mPeakFall += mPeakFallIncrement;
    if (peak != mPeakVolume)
    {
        const double oldPeak = mPeakVolume;
        mPeakVolume = peak;
        emit PeakVolumeChanged(peak);
        mPeakTime = now;
        MinimumUpdate(oldPeak, peak);
    }
}

int PeakmeterWidget::Row(double volume) const
{
    const QRect contents = contentsRect();
    // Louder means a smaller row, and the 0.5 rounds to the nearest one. With bottom 99, height
    // 100 and position 0.25 the row is 100 - 25 + 0.5, cut to 75.
    return static_cast<int>(contents.bottom() + 1 -
                            contents.height() * DecibelToPeakPosition(VolumeToDecibel(volume)) + 0.5);
}

void PeakmeterWidget::MinimumUpdate(double oldVolume, double newVolume)
{
    const int rowA = Row(oldVolume);
    const int rowB = Row(newVolume);
    // Both ends are widened to cover the bars they touch, the peak bar included. Rows 10 and 20
    // give a top of 9 and a bottom of 20 + 3 - 0 + 1 = 24.
    const int top = BarStart(std::min(rowA, rowB) - 1);
    const int lower = std::max(rowA, rowB);
    const int bottom = lower + 3 - (lower + 1) % 3 + 1;
    update(QRect(0, top, width(), bottom - top + 1));
}

void PeakmeterWidget::UpdateCache()
{
    const QSize size = contentsRect().size();
    if (size == mCacheSize)
    {
        return;
    }
    // Has to be stored before the calls below, which take the pixmap size from it.
    mCacheSize = size;
    UpdateCache(mUnfilledPixmap, false, true);
    UpdateCache(mFilledPixmap, true, true);
    UpdateCache(mUnfilledDisabledPixmap, false, false);
    UpdateCache(mFilledDisabledPixmap, true, false);
}

void PeakmeterWidget::UpdateCache(QPixmap& pixmap, bool filled, bool enabled)
{
    const QRect contents = contentsRect();
    const int height = contents.height();
    // Drawn at device resolution so the bars stay sharp on scaled screens.
    const qreal ratio = devicePixelRatioF();
    pixmap = QPixmap((QSizeF(mCacheSize) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(palette().brush(enabled ? QPalette::Active : QPalette::Disabled, backgroundRole()).color());
    if (mCacheSize.isEmpty())
    {
        return;
    }
    QPainter painter(&pixmap);
    const int period = mSegmentHeight + mSegmentSpacing;
    // Rounds up so that a cut-off bar at the bottom is still drawn: segments of 2 with gaps of 1
    // in a height of 100 give 102 / 3 = 34 bars, the last at row 99.
    const int bars = (mSegmentHeight + height) / period;
    for (int bar = 0; bar < bars; ++bar)
    {
        QColor colour = mUnfilledColor;
        if (filled)
        {
            // The height of the bar's top edge as a fraction of the meter, the reverse of the
            // formula in Row.
            const double position = static_cast<double>(contents.bottom() + 1 - period * bar) / height;
            const double decibel = VolumeToDecibel(DecibelToVolume(PeakPositionToDecibel(position)));
            colour = LevelToColor(DecibelToLevel(decibel), enabled);
        }
        painter.fillRect(QRect(0, period * bar, mCacheSize.width(), mSegmentHeight), colour);
    }
}

void PeakmeterWidget::paintEvent(QPaintEvent* event)
{
    if (!event)
    {
        return;
    }
    // Has to come first, because the ratio read below belongs to the rebuilt pixmaps.
    UpdateCache();
    const QRect contents = contentsRect();
    const int width = contents.width();
    const int height = contents.height();
    const bool enabled = isEnabled();
    const qreal ratio = mUnfilledPixmap.devicePixelRatio();
    QPainter painter(this);

    // Silence puts the split at the full height, so no filled part is drawn. Otherwise it moves up
    // to the start of a bar, so that no bar is half filled.
    const int split = mVolume <= mEpsilon ? height : BarStart(Row(mVolume));
    if (split > 0)
    {
        // Target rectangles count in widget units, source rectangles in the pixmap's own pixels:
        // at ratio 2 a split of 30 reads 60 pixel rows.
        painter.drawPixmap(QRectF(contents.left(), contents.top(), width, split),
                           enabled ? mUnfilledPixmap : mUnfilledDisabledPixmap,
                           QRectF(0, 0, width * ratio, split * ratio));
    }
    if (height - split > 0)
    {
        painter.drawPixmap(QRectF(contents.left(), contents.top() + split, width, height - split),
                           enabled ? mFilledPixmap : mFilledDisabledPixmap,
                           QRectF(0, split * ratio, width * ratio, (height - split) * ratio));
    }

    const QColor peakColour = LevelToColor(DecibelToLevel(VolumeToDecibel(mPeakVolume)), enabled);
    // A silent peak gets the row just below the contents, so its bar does not cover the lowest
    // one.
    const int peakRow = mPeakVolume <= mEpsilon ? height : BarStart(Row(mPeakVolume));
    painter.fillRect(QRect(contents.left(), contents.top() + peakRow, width, mSegmentHeight), peakColour);
}

} // namespace VyxGui
