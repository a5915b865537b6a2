#pragma once

#include <cstdint>
#include <functional>

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QWidget>

#include "vyxcore/audio/VolumeConverter.h"

namespace VyxGui
{

// Vertical segmented level meter with a peak marker that jumps up with the level and falls
// back slowly. It has no timer: the peak falls only while new levels arrive.
class PeakmeterWidget : public QWidget, public VyxCore::VolumeConverter
{
    Q_OBJECT
public:
    // Microseconds on a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    explicit PeakmeterWidget(QWidget* parent = nullptr);

    static QColor LevelToColor(VyxCore::VolumeConverter::Level level, bool enabled);

    double GetVolume() const { return mVolume; }
    double GetPeakVolume() const { return mPeakVolume; }
    bool GetPeakValueHoldState() const { return mPeakHold; }

    // Replaces the clock that times the peak's fall; an empty clock restores the steady clock.
    void SetClock(Clock clock);

signals:
    void VolumeChanged(double volume);
    void PeakVolumeChanged(double volume);

public slots:
    // Level and peak to zero and the hold released, without signals.
    void Reset();
    void SetDecibel(double decibel);
    void SetVolume(double volume);
    void SetPeakDecibel(double decibel);
    void SetPeakVolume(double volume);
    void SetPeakValueHoldState(bool state);
    void ResetPeakValue();

protected:
    void PeakFall();
    // Repaints the rows between two levels, widened to whole bars.
    void MinimumUpdate(double oldVolume, double newVolume);
    void UpdateCache();
    void UpdateCache(QPixmap& pixmap, bool filled, bool enabled);

    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t Now() const;
    int Row(double volume) const;
    void StorePeak(double peak);
    double LimitDecibel(double decibel) const;

    double mVolume = 0.0;
    double mPeakVolume = 0.0;
    int mSegmentHeight = 2;
    int mSegmentSpacing = 1;
    bool mPeakHold = false;
    double mPeakFall = 0.0;
    double mPeakFallIncrement = 0.005;
    std::int64_t mPeakTime = 0;
    QColor mUnfilledColor;
    QSize mCacheSize{-1, -1};
    QPixmap mUnfilledPixmap;
    QPixmap mFilledPixmap;
    QPixmap mUnfilledDisabledPixmap;
    QPixmap mFilledDisabledPixmap;
    Clock mClock;
};

} // namespace VyxGui
