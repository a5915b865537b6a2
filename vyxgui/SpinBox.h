#pragma once

#include <QSpinBox>

namespace VyxGui
{

// Spin box that takes the mouse wheel only while it has the keyboard focus; otherwise the wheel
// goes on to the parent, so that scrolling a settings page cannot change it.
class SpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace VyxGui
