#pragma once

#include <QList>

#include "vyxcore/audio/VolumeConverter.h"
#include "vyxgui/media/SliderBase.h"

namespace VyxGui
{

// Vertical gain fader over a decibel scale from -99 dB to its maximum. One wheel notch or arrow
// key moves it by 1 dB (Shift 10, Control 0.1, Alt 0.01); a double click returns it to 0 dB.
class VolumeSlider : public SliderBase, public VyxCore::VolumeConverter
{
    Q_OBJECT
public:
    explicit VolumeSlider(double maxDecibel, QWidget* parent = nullptr);

    double GetVolume() const { return mVolume; }

    int SliderPixel() const override;
    QRect SliderRect() const override;

    // The values of the scale lines and labels, top to bottom: the maximum, multiples of 6 dB
    // down to -30, then of 10 dB to one beyond the minimum, then the minimum.
    static QList<double> GetDecibelMarker(double min, double max);

    // Row of the minimum and length of the travel up to the maximum in a contents rectangle:
    // the knob needs 14 pixels above the maximum and 13 below the minimum.
    static int ScaleBottom(const QRect& contents);
    static int ScaleTravel(const QRect& contents);

signals:
    void VolumeChanged(double volume);

public slots:
    void Reset() override;
    void SetDecibel(double decibel);
    void SetVolume(double volume);

protected:
    void SliderMoved(int pixel) override;
    void SliderStep(double step) override;
    void DrawBackground(QPainter& painter) override;

private:
    void ChangeVolume(double volume);

    double mVolume = 1.0;
};

} // namespace VyxGui
