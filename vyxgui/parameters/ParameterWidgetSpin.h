#pragma once

#include <QList>
#include <QMap>

#include "vyxgui/parameters/ParameterWidget.h"

class QDoubleSpinBox;

namespace VyxGui
{

// A double spin box over a value range; over a value selection a change snaps to the next
// allowed value in the direction of the change.
class ParameterWidgetSpin : public ParameterWidget
{
    Q_OBJECT

public:
    ParameterWidgetSpin(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, QWidget* parent = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;
    void SetValue(const QVariant& rValue) override;
    using ParameterWidget::SetValue;
    QVariant GetValue() const override;
    void Reset(VyxRaw::ParameterFacade facade) override;

public slots:
    virtual void ValueChangedBySpin(double value);

protected:
    QDoubleSpinBox* mSpinBox;
    QList<QVariant> mSelectionValues;
    QMap<double, double> mSelectionLookup;
    double mPreviousValue;

private slots:
    // Shows the snapped value that arrived while the user was typing.
    void ShowSnappedValue();

private:
    // The box still shows typed text while the snapped value waits for typing to end.
    bool mSnappedValueWaiting;
};

} // namespace VyxGui
