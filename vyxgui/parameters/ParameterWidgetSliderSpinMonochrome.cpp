/*
 * Gives the slider of an already built slider-spin row a bar between a chosen top colour and the
 * fixed bottom colour Base (6). The base constructor creates the slider, and mColor is set only
 * afterwards, hence the second Init.
 */
#include "vyxgui/parameters/ParameterWidgetSliderSpinMonochrome.h"

#include "vyxgui/media/SliderWidget.h"

namespace VyxGui
{

ParameterWidgetSliderSpinMonochrome::ParameterWidgetSliderSpinMonochrome(
    VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, Color color, QWidget* parent,
    Qt::WindowFlags flags)
    : ParameterWidgetSliderSpin(pid, rFacade, parent, flags), mColor(color)
{
    ParameterWidgetSliderSpinMonochrome::Init();
}

void ParameterWidgetSliderSpinMonochrome::Init()
{
    if (mSlider)
    {
        mSlider->setProperty("sliderViewType", QVariant(int(1)));
        mSlider->setProperty("sliderMode", QVariant(int(1)));
        mSlider->setProperty("sliderColorTop", QVariant(int(mColor)));
        mSlider->setProperty("sliderColorBottom", QVariant(int(6)));
    }
}

} // namespace VyxGui
