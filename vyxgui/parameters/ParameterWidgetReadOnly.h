/*
 * Declares a display row for a parameter that the user cannot change here; the text is set in Init
 * and renewed by Reset, not by SetValue.
 */
#pragma once

#include "vyxgui/parameters/ParameterWidget.h"

class QLabel;

namespace VyxGui
{

// Shows the parameter's value as text.
class ParameterWidgetReadOnly : public ParameterWidget
{
    Q_OBJECT

public:
    ParameterWidgetReadOnly(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                            QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;
    void Reset(VyxRaw::ParameterFacade facade) override;

protected:
    QLabel* mValueLabel;
};

} // namespace VyxGui
