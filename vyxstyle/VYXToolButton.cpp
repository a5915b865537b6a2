#include "vyxstyle/VYXToolButton.h"

#include <QStyleOptionToolButton>
#include <QPainter>

VYXToolButton::VYXToolButton(QWidget* parent) : QToolButton(parent), mAlignment(Qt::AlignCenter) {}

VYXToolButton::~VYXToolButton() = default;

void VYXToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = text();
    // In menu-button mode the style draws only the separate menu part: no arrow, no delay flag.
    if (popupMode() == QToolButton::MenuButtonPopup)
    {
        option.features = QStyleOptionToolButton::Menu;
    }
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}
