#pragma once

#include <QList>
#include <QMap>

#include "vyxcore/base/VornTypes.h"
#include "vyxgui/parameters/ParameterWidget.h"

class QDoubleSpinBox;

namespace VyxGui
{

class SliderWidget;

// A slider and a double spin box side by side for a value range or a value selection. The
// slider works in integer positions: values scaled by 10 to the power of the decimals, or the
// index in the allowed values. Both directions go through the slider.
class ParameterWidgetSliderSpin : public ParameterWidget
{
    Q_OBJECT

public:
    ParameterWidgetSliderSpin(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                              QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void Init() override;
    void SetValue(const QVariant& rValue) override;
    using ParameterWidget::SetValue;
    QVariant GetValue() const override;
    void Reset(VyxRaw::ParameterFacade facade) override;

public slots:
    // A position outside the allowed values of a selection is ignored.
    virtual void ValueChangedBySlider(VORN_QUAD position);
    virtual void ValueChangedBySpin(double value);
    // Not connected by the editor; the owner decides when a typed value is final.
    virtual void SpinEditingFinished();

protected:
    // 10 to the power of the spin box's decimals, kept within 32 bits.
    int Scale() const;
    // The slider position of a value in the own copy's allowed values, -1 when absent.
    int SelectionPosition(double value) const;
    void MoveSlider(qsizetype selectionPosition, double value);

    QDoubleSpinBox* mSpinBox;
    SliderWidget* mSlider;
    QList<QVariant> mSelectionValues;
    QMap<double, double> mSelectionLookup;
    double mPreviousValue;

private slots:
    // Shows the slider's value that arrived while the user was typing.
    void ShowDeferredSliderValue();

private:
    // The typed value that the box still shows while the slider's value waits for the user to
    // finish typing; NaN when none does.
    double mTypedValue;
    // A value typed into the box is on its way through the slider.
    bool mSpinTyping;
};

} // namespace VyxGui
