/*
 * Turns a press of any mouse button on the label into keyboard focus for the linked check box and
 * a flip of its state.
 */
#include "vyxgui/CheckBoxLabel.h"

#include <QCheckBox>

namespace VyxGui
{
namespace CustomWidgets
{

CheckBoxLabel::CheckBoxLabel(const QString& text, QCheckBox* checkBox, QWidget* parent)
    : QLabel(text, parent), mpCheckBox(checkBox)
{
}

void CheckBoxLabel::SetControlledWidget(QCheckBox* checkBox)
{
    mpCheckBox = checkBox;
}

void CheckBoxLabel::mousePressEvent(QMouseEvent*)
{
    // QLabel never sees the press.
    if (mpCheckBox)
    {
        mpCheckBox->setFocus(Qt::OtherFocusReason);
        // toggle() emits toggled() but not clicked().
        mpCheckBox->toggle();
    }
}

} // namespace CustomWidgets
} // namespace VyxGui
