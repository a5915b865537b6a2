#pragma once

#include <QColor>
#include <QRect>
#include <QVector>
#include <QWidget>

class QInputEvent;
class QPainter;

namespace VyxGui
{

// Abstract base of custom-painted sliders with a bevelled knob. It keeps the step sizes of the
// wheel and the arrow keys per modifier key, tracks the pressed and hover states and turns drags
// into knob pixels; the derived class owns the value, places the knob and maps moves and steps.
class SliderBase : public QWidget
{
    Q_OBJECT
public:
    explicit SliderBase(QWidget* parent = nullptr);
    ~SliderBase() override;

    void SetStepValues(double plain, double shift, double control, double alt);
    void SetOrientation(Qt::Orientation orientation);
    Qt::Orientation GetOrientation() const { return mOrientation; }

    // Disabled, else pressed, else hovered, else normal; nine colours each.
    const QVector<QColor>& SliderColors() const;
    // The step for exactly Shift, Control or Alt; the plain step for anything else.
    double GetStepValue(QInputEvent* event) const;

    // The knob's position along the axis: y for a vertical slider, x otherwise.
    virtual int SliderPixel() const = 0;
    virtual QRect SliderRect() const = 0;

public slots:
    virtual void Reset();

protected:
    virtual void DrawBackground(QPainter& painter);
    virtual void DrawSlider(QPainter& painter);
    virtual void SliderPressed();
    virtual void SliderMoved(int pixel);
    virtual void SliderReleased();
    virtual void SliderStep(double step);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    double mStep = 1.0;
    double mStepShift = 10.0;
    double mStepControl = 0.1;
    double mStepAlt = 0.01;
    Qt::Orientation mOrientation = Qt::Vertical;
    bool mPressed = false;
    bool mHover = false;
    int mPressOffset = 0;
    QVector<QColor> mColorsDisabled;
    QVector<QColor> mColorsPressed;
    QVector<QColor> mColorsHover;
    QVector<QColor> mColorsNormal;

private:
    int AxisCoordinate(const QPoint& point) const;
};

} // namespace VyxGui
