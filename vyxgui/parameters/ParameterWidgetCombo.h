#pragma once

#include "vyxgui/parameters/ParameterWidget.h"

class QComboBox;

namespace VyxGui
{

// A combo box over the entries of an entry selection or the allowed values of a value selection.
class ParameterWidgetCombo : public ParameterWidget
{
    Q_OBJECT

public:
    ParameterWidgetCombo(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, QWidget* parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;
    // A value that no item carries leaves the current item.
    void SetValue(const QVariant& rValue) override;
    using ParameterWidget::SetValue;
    QVariant GetValue() const override;
    void Reset(VyxRaw::ParameterFacade facade) override;

public slots:
    void SelectionChanged(int index);

protected:
    QComboBox* mComboBox;
};

} // namespace VyxGui
