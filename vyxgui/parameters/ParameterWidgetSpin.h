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
    // A step of the box while typed text is still there first ends the typing.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    QDoubleSpinBox* mSpinBox;
    QList<QVariant> mSelectionValues;
    QMap<double, double> mSelectionLookup;
    // The value the box showed as kept before the change or the typing now under way: a change
    // snaps in its direction from here.
    double mPreviousValue;

private slots:
    void TypingStarted();
    // Return or leaving the box: the box shows the value kept.
    void TypingFinished();

private:
    // From the first key typed until the edit ends.
    bool mTyping;
    // The last value handed over while typing and what it snapped to; NaN when none was.
    double mTypedValue;
    double mTypedResult;
    // The value last reported during this edit, so that a keystroke reports only a change.
    double mReportedValue;
};

} // namespace VyxGui
