#pragma once

#include <QLabel>
#include <QPointer>

class QCheckBox;

namespace VyxGui
{
namespace CustomWidgets
{

// A label that toggles its check box when clicked. It does not own the check box.
class CheckBoxLabel : public QLabel
{
    Q_OBJECT

public:
    CheckBoxLabel(const QString& text, QCheckBox* checkBox, QWidget* parent = nullptr);

    // Null is allowed: presses are then ignored.
    void SetControlledWidget(QCheckBox* checkBox);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Guarded: the box may die before the label.
    QPointer<QCheckBox> mpCheckBox;
};

} // namespace CustomWidgets
} // namespace VyxGui
