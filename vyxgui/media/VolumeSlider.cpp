#include "vyxgui/media/VolumeSlider.h"

#include <QPainter>

#include <cmath>

#include "vyxcore/base/SaturatedInt.h"
#include "vyxgui/media/MediaPainting.h"
#include "vyxstyle/VYXColors.h"

namespace VyxGui
{

namespace
{
// Fader positions follow 2.5^(dB/20): below the top, a scale of 2^31 pixels has less than one
// pixel left for values more than 20 * log(2^31) / log(2.5) = 469 dB down.
const double kMarkerDepth = 480;
} // namespace

VolumeSlider::VolumeSlider(double maxDecibel, QWidget* parent)
    : SliderBase(parent), VolumeConverter(maxDecibel, -99)
{
}

int VolumeSlider::ScaleBottom(const QRect& contents)
{
    return contents.bottom() - 13;
}

int VolumeSlider::ScaleTravel(const QRect& contents)
{
    return contents.bottom() - contents.top() - 27;
}

int VolumeSlider::SliderPixel() const
{
    const QRect contents = contentsRect();
    return VyxCore::SaturatedInt(ScaleBottom(contents) -
                                 DecibelToSliderPosition(VolumeToDecibel(mVolume)) * ScaleTravel(contents));
}

QRect VolumeSlider::SliderRect() const
{
    const QRect contents = contentsRect();
    const int pixel = SliderPixel();
    return QRect(QPoint(contents.left() + 3, pixel - 12), QPoint(contents.right() - 3, pixel + 12));
}

QList<double> VolumeSlider::GetDecibelMarker(double min, double max)
{
    QList<double> markers{max};
    const double start = std::trunc(max / 6) * 6;
    for (double value = start; value >= -140;)
    {
        markers.append(value);
        // Further than kMarkerDepth below the top a scale of any int height has less than a
        // pixel left: the painters end at the first such value. This also ends a maximum that
        // subtracting cannot lower (1e300, +inf).
        if (min > value || value <= start - kMarkerDepth)
        {
            break;
        }
        // Beyond 2^56 a step of 6 rounds away while 480 still does not (1e17): end there too.
        const double next = value - (value >= -29 ? 6 : 10);
        if (!(next < value))
        {
            break;
        }
        value = next;
    }
    markers.append(min);
    return markers;
}

void VolumeSlider::ChangeVolume(double volume)
{
    if (volume == mVolume)
    {
        return;
    }
    mVolume = volume;
    emit VolumeChanged(volume);
    repaint();
}

void VolumeSlider::Reset()
{
    ChangeVolume(1.0);
}

void VolumeSlider::SetDecibel(double decibel)
{
    SetVolume(DecibelToVolume(Clamp(decibel)));
}

void VolumeSlider::SetVolume(double volume)
{
    // A NaN would be stored on every call and reach the knob's pixel as an int conversion.
    if (!std::isfinite(volume))
    {
        return;
    }
    ChangeVolume(volume);
}

void VolumeSlider::SliderMoved(int pixel)
{
    const QRect contents = contentsRect();
    const int travel = ScaleTravel(contents);
    // too short to have a travel
    if (travel <= 0)
    {
        return;
    }
    const double position = double(ScaleBottom(contents) - pixel) / travel;
    ChangeVolume(DecibelToVolume(SliderPositionToDecibel(position)));
}

void VolumeSlider::SliderStep(double step)
{
    // From the level rounded to a billionth of a decibel: repeated steps land on whole steps
    // instead of gathering rounding errors, so the last step to the maximum is the last change.
    const double decibel = std::round(VolumeToDecibel(mVolume) * 1e9) / 1e9;
    ChangeVolume(DecibelToVolume(Clamp(decibel + step)));
}

void VolumeSlider::DrawBackground(QPainter& painter)
{
    SliderBase::DrawBackground(painter);
    const QRect contents = contentsRect();
    const int bottom = ScaleBottom(contents);
    const int travel = ScaleTravel(contents);
    int lastLine = 0;
    for (const double decibel : GetDecibelMarker(mMinDecibel, mMaxDecibel))
    {
        const int row = VyxCore::SaturatedInt(bottom - DecibelToSliderPosition(Clamp(decibel)) * travel);
        // lines closer than two pixels to the previous one are left out
        if (row > lastLine + 1)
        {
            MediaPainting::FillSpan(painter, contents.left(), row, contents.right(), row,
                                    VYXColors::VYXOutline);
            lastLine = row;
        }
        if (lastLine >= bottom - 1)
        {
            break;
        }
    }
    MediaPainting::FillSpan(painter, contents.left(), bottom, contents.right(), bottom,
                            VYXColors::VYXOutline);
}

} // namespace VyxGui
