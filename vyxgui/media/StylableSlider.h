#pragma once

#include <QSlider>

namespace VyxGui
{

// A QSlider whose wheel and arrow-key steps depend on the modifier keys and whose double click
// returns it to its default value.
class StylableSlider : public QSlider
{
    Q_OBJECT
public:
    explicit StylableSlider(QWidget* parent = nullptr);

    // Alt, else Control, else Shift, else no modifier: the first that is held decides.
    int ComputeStep(Qt::KeyboardModifiers modifiers) const;

signals:
    void SignalSliderReleased();

public slots:
    void Increment();
    void Decrement();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetClamped(qint64 value);

    int mDefaultValue = 0;
    int mStepSlow = 1;
    int mStepNormal = 10;
    int mStepFast = 100;
    int mStepFaster = 1000;
};

} // namespace VyxGui
