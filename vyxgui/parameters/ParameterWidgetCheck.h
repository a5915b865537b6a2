#pragma once

#include "vyxgui/parameters/ParameterWidget.h"

class QCheckBox;

namespace VyxGui
{

// A check box for a boolean value.
class ParameterWidgetCheck : public ParameterWidget
{
    Q_OBJECT

public:
    ParameterWidgetCheck(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, QWidget* parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;
    void SetValue(const QVariant& rValue) override;
    using ParameterWidget::SetValue;
    QVariant GetValue() const override;
    void Reset(VyxRaw::ParameterFacade facade) override;

public slots:
    // A partly checked box counts as false.
    virtual void CheckStateChanged(int state);

protected:
    QCheckBox* mCheckBox;
};

} // namespace VyxGui
