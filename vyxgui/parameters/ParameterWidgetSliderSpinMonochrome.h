#pragma once

#include "vyxgui/parameters/ParameterWidgetSliderSpin.h"

namespace VyxGui
{

// Slider-spin editor whose slider shows a two-colour bar with the chosen top colour.
class ParameterWidgetSliderSpinMonochrome : public ParameterWidgetSliderSpin
{
    Q_OBJECT

public:
    // The slider's colours.
    enum Color : int
    {
        Red = 0,
        Green = 1,
        Blue = 2,
        Grey = 3,
        Black = 4,
        White = 5,
        Base = 6,
        Highlight = 7,
        Magenta = 8,
        RealRed = 9,
        RealGreen = 10,
        RealBlue = 11
    };
    Q_ENUM(Color)

    ParameterWidgetSliderSpinMonochrome(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, Color color,
                                        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;

protected:
    Color mColor;
};

} // namespace VyxGui
