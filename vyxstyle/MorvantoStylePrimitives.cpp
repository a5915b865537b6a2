// MorvantoStyle: primitive elements (button panels, frames, arrows, check marks, tree branches).

#include "vyxstyle/MorvantoStyle.h"

#include "vyxstyle/MorvantoStyle_p.h"
#include "vyxstyle/VYXColors.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

using namespace MorvantoStylePrivate;

namespace
{

// Chooses by State_Enabled alone and draws the image unscaled; at is its top-left corner, so the
// placing is up to the caller.
void DrawArrow(QPainter* painter, const QStyleOption* option, const QImage& enabled, const QImage& disabled,
               const QPoint& at)
{
    painter->drawImage(at, (option->state & QStyle::State_Enabled) ? enabled : disabled);
}

// Gradient colours of the button panel, by button state index.
struct PanelColors
{
    QColor top;
    QColor bottom;
};
// DrawButtonPanel uses one index from ConvertFlags for this table and for mPushButton, so the
// order of the rows must match both. The three pressed rows are darker at the top and the others
// at the bottom, which reverses the shading while a button is held down.
const PanelColors kPanelColors[] = {
    {QColor(67, 75, 90), QColor(41, 46, 55)},   // normal
    {QColor(91, 109, 147), QColor(42, 50, 66)}, // hovered
    {QColor(61, 62, 65), QColor(31, 32, 33)},   // disabled
    {QColor(22, 26, 30), QColor(43, 53, 66)},   // pressed
    {QColor(30, 39, 55), QColor(81, 100, 139)}, // pressed and hovered
    {QColor(37, 41, 45), QColor(57, 67, 80)},   // pressed and disabled
};

} // namespace

// A listed element returns even when its option has the wrong type and nothing was drawn, so the
// base style never paints in its place; only unlisted elements reach BaseStyle. The null check
// must come first, as option->rect is read before the switch.
void MorvantoStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    if (option == nullptr)
    {
        return;
    }
    const QRect& r = option->rect;
    const int W = r.width();
    const int H = r.height();
    switch (element)
    {
    case PE_PanelButtonCommand:
        DrawPrimitiveButtonCommand(painter, option);
        return;
    case PE_PanelButtonTool:
        DrawPrimitiveButtonTool(painter, option);
        return;
    case PE_Frame:
    case PE_FrameGroupBox:
    case PE_FrameLineEdit:
        DrawPrimitivePanelLineEdit(painter, option);
        return;
    case PE_PanelLineEdit:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        {
            painter->fillRect(r, frame->palette.brush(QPalette::Base));
            if (frame->lineWidth > 0)
            {
                DrawPrimitivePanelLineEdit(painter, option);
            }
        }
        return;
    case PE_FrameTabWidget:
        if (qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option) != nullptr)
        {
            DrawMorvantoPanel(painter, r);
        }
        return;
    case PE_FrameMenu:
        if (qstyleoption_cast<const QStyleOptionFrame*>(option) != nullptr)
        {
            const PainterState state(painter);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(OutlinePen(VYXColors::VYXOutline));
            painter->drawRect(OutlineOf(r));
        }
        return;
    case PE_PanelTipLabel:
        DrawPrimitivePanelLineEdit(painter, option);
        // Starts 2 pixels in because the call above puts the outline at 0 and a grey line at 1
        // along the top and left. Right and bottom have only the outline, so the fill ends one
        // pixel from them. It is drawn for any option type, while the frame needs a
        // QStyleOptionFrame.
        painter->fillRect(Corners(r.left() + 2, r.top() + 2, r.right() - 1, r.bottom() - 1),
                          VYXColors::StyleToolTip);
        return;
    case PE_PanelMenuBar:
        if (qstyleoption_cast<const QStyleOptionFrame*>(option) != nullptr)
        {
            // The bottom edge is darker than the tiles; the inside stays for the empty area.
            const QPixmap bottom = CreatePixmap(1, 1, QColor(34, 38, 45));
            // bottom takes the places of mMenubar[4] and mMenubar[5]; the eight tiles go in by the
            // same order of indices as in DrawButtonPanel.
            DrawPixmapFrame(painter, r, 1, mMenubar[0], mMenubar[1], mMenubar[2], mMenubar[3], bottom, bottom,
                            mMenubar[6], mMenubar[7], QPixmap());
        }
        return;
    case PE_FrameFocusRect:
        DrawPrimitiveFrameFocusRect(painter, option);
        return;
    case PE_IndicatorArrowUp:
        // Half the height less 2 puts the arrow 5 pixels down in a rect 15 high. The left and
        // right arrows start at half the width instead, 2 pixels from the top.
        DrawArrow(painter, option, mArrowUp, mArrowUpDisabled, QPoint(r.left() + 2, r.top() + H / 2 - 2));
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorButtonDropDown:
        DrawArrow(painter, option, mArrowDown, mArrowDownDisabled, QPoint(r.left() + 2, r.top() + H / 2 - 2));
        return;
    case PE_IndicatorArrowLeft:
        DrawArrow(painter, option, mArrowLeft, mArrowLeftDisabled, QPoint(r.left() + W / 2, r.top() + 2));
        return;
    case PE_IndicatorArrowRight:
        DrawArrow(painter, option, mArrowRight, mArrowRightDisabled, QPoint(r.left() + W / 2, r.top() + 2));
        return;
    case PE_IndicatorSpinUp:
        DrawArrow(painter, option, mSmallArrowUp, mSmallArrowUpDisabled,
                  QPoint(r.left(), r.top() + H / 2 - 2));
        return;
    case PE_IndicatorSpinDown:
        DrawArrow(painter, option, mSmallArrowDown, mSmallArrowDownDisabled,
                  QPoint(r.left(), r.top() + H / 2 - 2));
        return;
    case PE_IndicatorHeaderArrow:
        DrawPrimitiveIndicatorHeaderArrow(painter, option);
        return;
    case PE_IndicatorCheckBox:
        DrawPrimitiveCheckMark(painter, widget, option);
        return;
    case PE_IndicatorItemViewItemCheck:
        DrawPrimitiveViewItemCheckMark(painter, widget, option);
        return;
    case PE_IndicatorMenuCheckMark:
        DrawPrimitiveIndicatorMenuCheckMark(painter, option);
        return;
    case PE_IndicatorBranch:
        DrawPrimitiveIndicatorBranch(painter, option);
        return;
    default:
        break;
    }
    BaseStyle::drawPrimitive(element, option, painter, widget);
}

// Shared by command and tool buttons. One index selects both the tiles and the gradient, so edge
// and inside show the same state; it has to stay within the six rows of kPanelColors.
void MorvantoStyle::DrawButtonPanel(QPainter* painter, const QStyleOption* option) const
{
    const int index = ConvertFlags(option->state);
    const TileSet& tiles = mPushButton[index];
    DrawPixmapFrame(painter, option->rect, 1, tiles[0], tiles[1], tiles[2], tiles[3], tiles[4], tiles[5],
                    tiles[6], tiles[7], kPanelColors[index].top, kPanelColors[index].bottom);
}

void MorvantoStyle::DrawPrimitiveButtonCommand(QPainter* painter, const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionButton*>(option) != nullptr)
    {
        DrawButtonPanel(painter, option);
    }
}

void MorvantoStyle::DrawPrimitiveButtonTool(QPainter* painter, const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionToolButton*>(option) != nullptr)
    {
        DrawButtonPanel(painter, option);
    }
}

// Draws an outline and, one pixel inside it, a grey line along the top and left. The inside is not
// filled: PE_PanelLineEdit fills before calling this, PE_PanelTipLabel after. An option that is
// not a QStyleOptionFrame draws nothing.
void MorvantoStyle::DrawPrimitivePanelLineEdit(QPainter* painter, const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionFrame*>(option) == nullptr)
    {
        return;
    }
    const QRect& r = option->rect;
    const PainterState saved(painter);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(VYXColors::PenVYXOutline);
    painter->drawRect(OutlineOf(r));
    painter->setPen(VYXColors::PenVYXGrey23);
    painter->drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    painter->drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
}

// Marks focus with two vertical lines at the left and right edges, not with a full rectangle.
void MorvantoStyle::DrawPrimitiveFrameFocusRect(QPainter* painter, const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionFocusRect*>(option) == nullptr)
    {
        return;
    }
    const QRect& r = option->rect;
    const PainterState saved(painter);
    painter->setPen(OutlinePen(VYXColors::Focus));
    painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void MorvantoStyle::DrawPrimitiveIndicatorHeaderArrow(QPainter* painter, const QStyleOption* option) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (header == nullptr)
    {
        return;
    }
    const QRect& r = option->rect;
    const QPoint at(r.left() + 2, r.top() + r.height() / 2 - 2);
    // QHeaderView sets SortDown for ascending order, so ascending columns show an arrow pointing
    // up. Every other value, None included, draws the down arrow, so the caller decides whether a
    // column gets an arrow at all.
    if (header->sortIndicator == QStyleOptionHeader::SortDown)
    {
        DrawArrow(painter, option, mArrowUp, mArrowUpDisabled, at);
    }
    else
    {
        DrawArrow(painter, option, mArrowDown, mArrowDownDisabled, at);
    }
}

// Returns a reference to one of the style's own pixmaps, valid as long as the style is. An
// unchecked box looks the same enabled or disabled.
const QPixmap& MorvantoStyle::CheckBoxMark(State state) const
{
    // A partly checked box shows as unchecked.
    if (state & State_On)
    {
        return (state & State_Enabled) ? mCheckActive9 : mCheckDisabled9;
    }
    return mCheckNormal9;
}

void MorvantoStyle::DrawPrimitiveCheckMark(QPainter* painter, const QWidget* widget,
                                           const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionButton*>(option) == nullptr)
    {
        return;
    }
    // Asked through proxy() so that a proxy style that moves the indicator moves the mark too.
    // With this style's own 15 by 15 rectangle the mark is scaled into 10 by 10 pixels, starting 2
    // in.
    const QRect r = proxy()->subElementRect(SE_CheckBoxIndicator, option, widget);
    painter->drawPixmap(QRect(r.left() + 2, r.top() + 2, r.width() - 5, r.height() - 5),
                        CheckBoxMark(option->state));
}

void MorvantoStyle::DrawPrimitiveViewItemCheckMark(QPainter* painter, const QWidget* widget,
                                                   const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionViewItem*>(option) == nullptr)
    {
        return;
    }
    const QRect r = proxy()->subElementRect(SE_ItemViewItemCheckIndicator, option, widget);
    const State state = option->state;
    const bool enabled = state & State_Enabled;
    const QPixmap* mark = &mCheckNormal9;
    // The order sets the priority: read-only wins over partly checked, which wins over checked.
    // Unlike in CheckBoxMark, the partial state has marks of its own.
    if (state & State_ReadOnly)
    {
        mark = &mCheckDisabled9;
    }
    else if (state & State_NoChange)
    {
        mark = enabled ? &mCheckPartiallyActive9 : &mCheckPartiallyActiveDisabled9;
    }
    else if (state & State_On)
    {
        mark = enabled ? &mCheckActive9 : &mCheckDisabled9;
    }
    painter->drawPixmap(QRect(r.left() + 2, r.top() + 2, r.width() - 4, r.height() - 4), *mark);

    // The sunken panel edge, lit along the inner right and bottom.
    DrawMorvantoPanel(painter, r);
    const PainterState saved(painter);
    painter->setPen(VYXColors::PenStyleButton);
    // In a 15 by 15 rect from 0 the mark fills 2 to 12 and these lines run at 13, just beyond it.
    // They come after the panel so that they are painted over it.
    painter->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 1);
    painter->drawLine(r.left() + 2, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
}

void MorvantoStyle::DrawPrimitiveIndicatorMenuCheckMark(QPainter* painter, const QStyleOption* option) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // checked decides whether there is a mark at all; the state then picks which one, with
    // disabled tested before State_On.
    if (item == nullptr || !item->checked)
    {
        return;
    }
    const QPixmap& mark = !(option->state & State_Enabled) ? mMenuMarkDisabled
                          : (option->state & State_On)     ? mMenuMarkActive
                                                           : mMenuMarkNormal;
    painter->drawPixmap(QRect(option->rect.left() + 2, option->rect.top() + 1, 11, 11), mark);
}

// Draws one cell of a tree's branch lines: a box with a plus or minus if there are children, and
// dotted lines from the centre, or from the box's edges, towards the item, the next sibling and
// the row above.
void MorvantoStyle::DrawPrimitiveIndicatorBranch(QPainter* painter, const QStyleOption* option) const
{
    if (option == nullptr)
    {
        return;
    }
    const QRect& r = option->rect;
    const State state = option->state;
    const int cx = r.left() + r.width() / 2;
    const int cy = r.top() + r.height() / 2;
    const QColor lineColor = option->palette.color(QPalette::Active, QPalette::ButtonText);
    // The inner ends of the connectors: left, right, top and bottom. Without a box they meet at
    // the centre. In a 20 by 20 rect from 0 the centre is 10 and the box covers 6 to 13; the ends
    // become 6, 14, 6 and 14, so the lines stop at 5 or start at 14 and stay clear of the box.
    int a = cx, b = cx, c = cy, d = cy;

    const PainterState saved(painter);
    painter->setBrush(Qt::NoBrush);
    if (state & State_Children)
    {
        painter->setPen(OutlinePen(VYXColors::StyleButtonText));
        painter->drawLine(cx - 2, cy, cx + 2, cy);
        // The horizontal stroke alone is the minus of an open branch; a closed one gets the second
        // stroke that makes it a plus.
        if (!(state & State_Open))
        {
            painter->drawLine(cx, cy - 2, cx, cy + 2);
        }
        // An 8 x 8 box around the sign.
        painter->setPen(OutlinePen(lineColor));
        painter->drawRect(OutlineOf(Corners(cx - 4, cy - 4, cx + 3, cy + 3)));
        a = cx - 4;
        b = cx + 4;
        c = cy - 4;
        d = cy + 4;
    }

    // Dotted connectors.
    const QBrush dots(lineColor, Qt::Dense4Pattern);
    if (state & State_Item)
    {
        // The application's layout direction decides here, not option->direction.
        if (QApplication::layoutDirection() == Qt::RightToLeft)
        {
            painter->fillRect(Corners(r.left(), cy, a - 1, cy), dots);
        }
        else
        {
            painter->fillRect(Corners(b, cy, r.right(), cy), dots);
        }
    }
    if (state & State_Sibling)
    {
        painter->fillRect(Corners(cx, d, cx, r.bottom()), dots);
    }
    // Any one of the four flags is enough for the upper half; a cell with none of them stays
    // empty.
    if (state & (State_Open | State_Children | State_Item | State_Sibling))
    {
        painter->fillRect(Corners(cx, r.top(), cx, c - 1), dots);
    }
}
