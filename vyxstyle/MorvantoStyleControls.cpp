// MorvantoStyle: control elements. Menu items and the menu bar are painted here; the other
// controls are the base style's.

#include "vyxstyle/MorvantoStyle.h"

#include "vyxstyle/MorvantoStyle_p.h"
#include "vyxstyle/VYXColors.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

using namespace MorvantoStylePrivate;

namespace
{

const int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
const int kMenuBarFlags = Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;

// The closed menu bar and its titles.
const QColor kBarTop(58, 65, 78);
const QColor kBarBottom(40, 44, 53);

} // namespace

void MorvantoStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (option == nullptr)
    {
        return;
    }
    switch (element)
    {
    case CE_MenuItem:
        DrawControlMenuItem(painter, widget, option);
        return;
    case CE_MenuBarItem:
        DrawControlMenuBarItem(painter, option);
        return;
    case CE_MenuBarEmptyArea:
        DrawControlMenuBarEmptyArea(painter, widget);
        return;
    default:
        break;
    }
    BaseStyle::drawControl(element, option, painter, widget);
}

void MorvantoStyle::DrawControlMenuItem(QPainter* painter, const QWidget* widget,
                                        const QStyleOption* option) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
    {
        return;
    }
    const QRect& r = item->rect;
    const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    const Qt::LayoutDirection direction = item->direction;
    const QPalette& palette = item->palette;
    const bool enabled = item->state & State_Enabled;
    const bool selected = item->state & State_Selected;
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    const PainterState state(painter);

    painter->fillRect(r, palette.brush(selected ? QPalette::Highlight : QPalette::Button));

    if (item->menuItemType == QStyleOptionMenuItem::Separator)
    {
        painter->setPen(VYXColors::PenStyleHighlight);
        for (int y : {top + 2, top + 4})
        {
            painter->drawLine(left, y, right + 1, y);
        }
        painter->setPen(VYXColors::PenStyleBase);
        for (int y : {top, top + 1, top + 3, top + 5, top + 6})
        {
            painter->drawLine(left, y, right + 1, y);
        }
        return;
    }

    if (item->icon.isNull())
    {
        if (checked)
        {
            QStyleOptionMenuItem mark = *item;
            mark.state = State_None;
            if (selected)
            {
                mark.state |= State_On;
            }
            if (enabled)
            {
                mark.state |= State_Enabled;
            }
            mark.rect = visualRect(direction, r, Corners(left + 2, top + 2, left + 12, bottom - 2));
            proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
        }
    }
    else
    {
        QRect ir = visualRect(direction, r, Corners(left, top, left + 14, bottom - 1));
        ir = Corners(ir.left() + 2, ir.top() + 1, ir.right() + 2, ir.bottom());
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QPixmap pixmap = item->icon.pixmap(QSize(16, 16), mode, checked ? QIcon::On : QIcon::Off);
        if (enabled && selected && !checked)
        {
            const QBrush fill = palette.brush(QPalette::Button);
            qDrawShadePanel(painter, ir, palette, false, 1, &fill);
        }
        // Placed by its size in device-independent pixels.
        QRect place(QPoint(0, 0), pixmap.deviceIndependentSize().toSize());
        place.moveCenter(QPoint((ir.left() + ir.right()) / 2, (ir.top() + ir.bottom()) / 2));
        painter->drawPixmap(place.topLeft(), pixmap);
    }

    painter->setPen(palette.color(!enabled   ? QPalette::Text
                                  : selected ? QPalette::HighlightedText
                                             : QPalette::ButtonText));

    const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::ButtonText;
    QString text = item->text;
    if (!text.isEmpty())
    {
        const PainterState textState(painter);
        const int tabWidth = item->reservedShortcutWidth;
        const QRect textRect =
            visualRect(direction, r, Corners(left + 20, top + 2, right - 14 - tabWidth, bottom - 2));
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
        {
            const QRect shortcutRect =
                visualRect(direction, r, Corners(right - 14 - tabWidth, top + 1, right, bottom));
            proxy()->drawItemText(painter, shortcutRect, kTextFlags, palette, enabled, text.mid(tab + 1),
                                  role);
            text = text.left(tab);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        {
            font.setWeight(QFont::Bold);
        }
        painter->setFont(font);
        proxy()->drawItemText(painter, textRect, kTextFlags, palette, enabled, text, role);
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
    {
        const PrimitiveElement arrow = QApplication::layoutDirection() == Qt::RightToLeft
                                           ? PE_IndicatorArrowLeft
                                           : PE_IndicatorArrowRight;
        QStyleOptionMenuItem copy = *item;
        copy.state = enabled ? State_Enabled : State_None;
        const int x0 = right - (r.height() - 4) / 2 - 7;
        copy.rect = visualRect(direction, r, Corners(x0 + 2, top + 3, x0 + 5, top + 8));
        if (selected)
        {
            copy.palette.setBrush(QPalette::ButtonText, copy.palette.color(QPalette::HighlightedText));
        }
        proxy()->drawPrimitive(arrow, &copy, painter, widget);
    }
}

void MorvantoStyle::DrawControlMenuBarItem(QPainter* painter, const QStyleOption* option) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
    {
        return;
    }
    const QRect& rect = item->rect;
    const int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    const bool enabled = item->state & State_Enabled;
    const bool selected = item->state & State_Selected;
    const PainterState state(painter);
    // Pressed, or reached by keyboard: the title looks sunk into the bar.
    if (selected && (item->state & (State_Sunken | State_HasFocus)))
    {
        DrawColorGradient(painter, Corners(left + 1, top + 2, right - 1, bottom - 1), QColor(32, 39, 52),
                          QColor(13, 18, 27));
        painter->setPen(VYXColors::Detail::MakePen(QColor(12, 15, 20)));
        painter->drawLine(left, top + 1, right - 1, top + 1);
        painter->setPen(VYXColors::Detail::MakePen(QColor(28, 32, 38)));
        painter->drawPoint(right, top + 1);
        painter->drawPoint(left, bottom);
        painter->setPen(VYXColors::PenStyleHighlight);
        painter->drawLine(right, top + 2, right, bottom);
        painter->drawLine(left + 1, bottom, right, bottom);
        // A zero-wide rectangle: the gradient fills the single column x = left.
        DrawColorGradient(painter, Corners(left, top + 2, left - 1, bottom - 1), QColor(13, 16, 21),
                          QColor(5, 7, 11));
    }
    else
    {
        DrawColorGradient(painter, Corners(left, top + 1, right, bottom), kBarTop, kBarBottom);
    }

    const QPixmap pixmap =
        item->icon.pixmap(QSize(16, 16), enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
    if (!pixmap.isNull())
    {
        proxy()->drawItemPixmap(painter, Corners(left + 5, top + 3, right + 5, bottom + 1), kMenuBarFlags,
                                pixmap);
    }
    else if (!item->text.isEmpty())
    {
        const QPalette::ColorRole role =
            selected && (item->state & State_HasFocus) ? QPalette::HighlightedText : QPalette::ButtonText;
        proxy()->drawItemText(painter, Corners(left + 5, top + 4, right + 5, bottom + 2), kMenuBarFlags,
                              item->palette, enabled, item->text, role);
    }
}

void MorvantoStyle::DrawControlMenuBarEmptyArea(QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qobject_cast<const QMenuBar*>(widget);
    if (bar == nullptr)
    {
        return;
    }
    // A one-pixel border stays unpainted.
    DrawColorGradient(painter, Corners(1, 1, bar->width() - 2, bar->height() - 2), kBarTop, kBarBottom);
}
