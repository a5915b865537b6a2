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
    // A step of the box while typed text is still there first ends the typing.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    // 10 to the power of the spin box's decimals, kept within 32 bits.
    int Scale() const;
    // The slider position of a value in the own copy's allowed values, -1 when absent.
    int SelectionPosition(double value) const;
    void MoveSlider(qsizetype selectionPosition, double value);
    // The same for a value of the box, which a range reports as the box keeps it.
    void MoveSliderFromBox(qsizetype selectionPosition, double value);

    QDoubleSpinBox* mSpinBox;
    SliderWidget* mSlider;
    QList<QVariant> mSelectionValues;
    QMap<double, double> mSelectionLookup;
    // The value the editor showed as kept before the change or the typing now under way: a
    // change of the box snaps in its direction from here.
    double mPreviousValue;

private slots:
    void TypingStarted();
    // Return or leaving the box: the box shows the value kept.
    void TypingFinished();

private:
    // The value at the slider's position: an allowed value, or the box's for a range; NaN for a
    // position outside the allowed values.
    double SliderValue() const;
    void ShowInBox(double value);
    void Report(double value);
    // The value's position is at or beyond an end of the slider's 32 bits, which it shares with
    // every value beyond.
    bool AtSlidersEnd(double value) const;

    // From the first key typed until the edit ends.
    bool mTyping;
    // The last value the box handed over while typing; NaN when none was.
    double mTypedValue;
    // A value typed into the box is on its way through the slider.
    bool mSpinTyping;
    // A value of the box is on its way through the slider, and the value the box keeps.
    bool mFromBox;
    double mBoxValue;
    // The slider reported a move since the box's last change.
    bool mSliderReported;
    // The value last reported; during typing Escape reports the value before it again if it differs.
    double mReportedValue;
};

} // namespace VyxGui
