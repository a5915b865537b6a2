#pragma once

#include "vyxgui/parameters/ParameterGroupWidget.h"

namespace VyxGui
{

class ParameterWidgetSliderSpinMonochrome;

// A group editor with a global slider (metadata item 52 gives its range) that shows the mean
// of the children's values and, when moved, shifts all children together.
class ParameterSliderGroupWidget : public ParameterGroupWidget
{
    Q_OBJECT

public:
    ParameterSliderGroupWidget(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                               ParameterWidgetCreator* pCreator, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags(), bool showEnableCheckBox = true);

    void Init() override;
    void Reset(VyxRaw::ParameterFacade facade) override;
    // Shows the mean of the counted children without emitting.
    void UpdateGlobalSliderValue();

public slots:
    void CheckStateChanged(int state) override;
    virtual void GlobalValueChanged(VyxRaw::Pid pid, const QVariant& rValue);
    virtual void ChildValueChanged(VyxRaw::Pid pid, const QVariant& rValue);

protected:
    // Minimum and maximum of the child's parameter when it is a value range, else 0 and 0.
    QPair<double, double> ChildRange(VyxRaw::Pid pid) const;
    // Sets a child within its range and reports the value it keeps.
    void MoveChild(ParameterWidget* pChild, double value);

    ParameterWidgetSliderSpinMonochrome* mGlobalWidget;
    double mPreviousGlobalValue;
};

} // namespace VyxGui
