#pragma once

#include "vyxgui/parameters/ParameterWidgetSliderSpin.h"

namespace VyxGui
{

// Slider-spin editor whose slider shows one of its gradient views.
class ParameterWidgetSliderSpinGradient : public ParameterWidgetSliderSpin
{
    Q_OBJECT

public:
    // viewType: a value of the slider's SliderViewType.
    ParameterWidgetSliderSpinGradient(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, int viewType,
                                      QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;

protected:
    int mViewType;
};

} // namespace VyxGui
