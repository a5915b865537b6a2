#pragma once

#include <QDoubleSpinBox>

namespace VyxGui
{

// Double spin box that takes the mouse wheel only while it has the keyboard focus; otherwise the
// wheel goes on to the parent.
class DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace VyxGui
