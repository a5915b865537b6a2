/*
 * Draws a close button as a bare icon and ties it to a page; it is built without a parent, and a
 * tab bar adopts it in setTabButton().
 */
#include "vyxgui/ExtendableTabBarCloseButton.h"

#include <QPainter>

namespace VyxGui
{
namespace CustomWidgets
{
namespace
{
const int kButtonSize = 10;
}

ExtendableTabBarCloseButton::ExtendableTabBarCloseButton(const QIcon& icon, QWidget* page)
    : QAbstractButton(nullptr), mpPage(page)
{
    setIcon(icon);
    setFixedSize(kButtonSize, kButtonSize);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("background-color: rgba( 255, 255, 255, 0% );"));
}

void ExtendableTabBarCloseButton::paintEvent(QPaintEvent* event)
{
    const QPixmap pixmap = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off);
    QPainter painter(this);
    // An 8-pixel icon starts at 10 / 2 - 8 / 2 = 1, one pixel in from each edge.
    painter.drawPixmap(QPoint(width() / 2 - pixmap.width() / 2, height() / 2 - pixmap.height() / 2), pixmap,
                       QRect(0, 0, width(), height()));
}

} // namespace CustomWidgets
} // namespace VyxGui
