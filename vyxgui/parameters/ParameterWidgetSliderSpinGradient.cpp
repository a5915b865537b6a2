/*
 * Turns the base class's slider-spin row into one with a gradient slider. The base constructor
 * builds the row with its own Init, so the Init here only overwrites two slider properties and
 * must run after it, once mViewType is set.
 */
#include "vyxgui/parameters/ParameterWidgetSliderSpinGradient.h"

#include "vyxgui/media/SliderWidget.h"

namespace VyxGui
{

ParameterWidgetSliderSpinGradient::ParameterWidgetSliderSpinGradient(VyxRaw::Pid pid,
                                                                     const VyxRaw::ParameterFacade& rFacade,
                                                                     int viewType, QWidget* parent,
                                                                     Qt::WindowFlags flags)
    : ParameterWidgetSliderSpin(pid, rFacade, parent, flags), mViewType(viewType)
{
    ParameterWidgetSliderSpinGradient::Init();
}

void ParameterWidgetSliderSpinGradient::Init()
{
    mSlider->setProperty("sliderViewType", QVariant(int(mViewType)));
    mSlider->setProperty("sliderMode", QVariant(int(1)));
}

} // namespace VyxGui
