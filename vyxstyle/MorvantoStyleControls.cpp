// MorvantoStyle: control elements (push buttons, tabs, check boxes and radio buttons, scroll-bar
// parts, tool-button labels, the progress bar, headers, the splitter, the combo-box label, menu
// items and the menu bar).

#include "vyxstyle/MorvantoStyle.h"

#include "vyxstyle/MorvantoStyle_p.h"
#include "vyxstyle/VYXColors.h"
#include "vyxstyle/VYXToolButton.h"

#include <QApplication>
#include <QFrame>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QSplitter>
#include <QStyleOption>
#include <QTabBar>
#include <QTransform>
#include <qdrawutil.h>

#include <algorithm>

using namespace MorvantoStylePrivate;

namespace
{

// Used for menu-item labels and shortcuts. Qt::TextDontClip lets a text wider than its rectangle
// run on past the edge instead of being cut, so the rectangles passed with these flags set the
// position, not a limit.
const int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
// Without a vertical flag the text or icon hangs from the top of its rectangle, so
// DrawControlMenuBarItem sets the height of a title through the rectangle's top edge.
const int kMenuBarFlags = Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic;
// Push buttons, check boxes and radio buttons: top-aligned single lines.
const int kButtonTextFlags = Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextHideMnemonic;
// Qt::TextSingleLine is left out here, so a line break in a tab's text starts a new line.
const int kTabTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;

// The closed menu bar and its titles.
const QColor kBarTop(58, 65, 78);
const QColor kBarBottom(40, 44, 53);

// The progress bar's fill runs from the accent blue down to this.
const QColor kProgressBottom(0, 53, 80);

// Knows just two modes. Callers that need a hover, pressed or selected look, such as tool buttons
// and menu items, choose the mode themselves.
QIcon::Mode EnabledMode(const QStyleOption& option)
{
    return (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
}

// True for tab bars at the left or right side, whose labels DrawControlTabBarLabel has to turn by
// 90 degrees.
bool IsVertical(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

} // namespace

// Each case that returns has finished the element; a break hands it to the base style. Helpers
// that need a particular option type cast it themselves and return quietly on a mismatch, so a
// wrong option for such an element paints nothing and does not fall back to the base style.
void MorvantoStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (option == nullptr)
    {
        return;
    }
    switch (element)
    {
    case CE_PushButton:
        DrawControlPushButton(painter, option);
        return;
    case CE_TabBarTab:
        DrawControlTabBarTab(painter, option);
        return;
    case CE_CheckBox:
        DrawControlCheckBox(painter, widget, option);
        return;
    case CE_RadioButton:
        DrawControlRadioButton(painter, widget, option);
        return;
    case CE_CheckBoxLabel:
        DrawControlCheckBoxLabel(painter, option);
        return;
    case CE_RadioButtonLabel:
        DrawControlRadioButtonLabel(painter, option);
        return;
    case CE_ScrollBarAddLine:
        DrawControlScrollBarAddLine(painter, widget, option);
        return;
    case CE_ScrollBarSubLine:
        DrawControlScrollBarSubLine(painter, widget, option);
        return;
    // The trough looks the same on both sides of the slider, so one helper serves both page areas.
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
        DrawControlScrollBarPage(painter, option);
        return;
    case CE_ScrollBarSlider:
        DrawControlScrollBarSlider(painter, option);
        return;
    case CE_ToolButtonLabel:
        DrawControlToolButtonLabel(painter, widget, option);
        return;
    case CE_ProgressBar:
        DrawControlProgressBar(painter, widget, option);
        return;
    case CE_HeaderLabel:
        DrawControlHeaderLabel(painter, option);
        return;
    case CE_Splitter:
        DrawControlSplitter(painter, widget);
        return;
    case CE_ComboBoxLabel:
        DrawControlComboBoxLabel(painter, widget, option);
        return;
    case CE_MenuItem:
        DrawControlMenuItem(painter, widget, option);
        return;
    case CE_MenuBarItem:
        DrawControlMenuBarItem(painter, option);
        return;
    case CE_MenuBarEmptyArea:
        DrawControlMenuBarEmptyArea(painter, widget);
        return;
    case CE_ShapedFrame:
        // Panels look like line edits; other shapes are the base style's.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        {
            // frameShape is masked first so that just its shape bits take part in the comparison.
            if ((frame->frameShape & QFrame::Shape_Mask) == QFrame::Panel)
            {
                DrawPrimitivePanelLineEdit(painter, option);
                return;
            }
        }
        break;
    // Painted as part of their controls, or not at all.
    case CE_TabBarTabLabel:
    // DrawControlProgressBar paints groove, fill and text in one pass for CE_ProgressBar, so a
    // request for one of these parts on its own has nothing left to add.
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel:
    case CE_MenuEmptyArea:
    case CE_ToolBoxTab:
    case CE_ScrollBarFirst:
    case CE_ScrollBarLast:
        return;
    default:
        break;
    }
    BaseStyle::drawControl(element, option, painter, widget);
}

// Repacks an option, with a rectangle and state of the caller's choosing, as a button option and
// paints the push-button panel from it. Tabs, scroll-bar arrows and the slider get their
// background here, so a change to DrawPrimitiveButtonCommand shows in them as well as in push
// buttons.
void MorvantoStyle::DrawButtonPanelCopy(QPainter* painter, const QStyleOption& option, const QRect& rect,
                                        State state) const
{
    const QStyleOptionButton copy = ButtonCopy(option, rect, state);
    DrawPrimitiveButtonCommand(painter, &copy);
}

void MorvantoStyle::DrawFocusFrame(QPainter* painter, const QStyleOption& option, const QRect& rect) const
{
    QStyleOptionFocusRect focus;
    // The qualified call assigns just the QStyleOption part, such as state, direction and palette;
    // fields that belong to the focus option keep their defaults. The rectangle has to be set
    // afterwards, because this assignment overwrites it.
    focus.QStyleOption::operator=(option);
    focus.rect = rect;
    DrawPrimitiveFrameFocusRect(painter, &focus);
}

// Paints panel, text, icon and focus frame in that order, so later parts lie on top of the panel.
// No separate label element is requested for the text and icon.
void MorvantoStyle::DrawControlPushButton(QPainter* painter, const QStyleOption* option) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr)
    {
        return;
    }
    const QRect& r = button->rect;
    const bool enabled = button->state & State_Enabled;
    DrawPrimitiveButtonCommand(painter, button);

    if (!button->text.isEmpty())
    {
        // The bright text follows State_On, the checked state; a button that is merely held down
        // keeps the normal text colour.
        const QPalette::ColorRole role =
            (button->state & State_On) ? QPalette::BrightText : QPalette::ButtonText;
        proxy()->drawItemText(painter, Corners(r.left() + 5, r.top() + 1, r.right(), r.bottom() - 4),
                              kButtonTextFlags, button->palette, enabled, button->text, role);
    }

    if (!button->icon.isNull())
    {
        // An enabled button asks for the Active pixmap even without the mouse over it. The On
        // variant follows State_Sunken, so a checked button that is not held down still shows the
        // Off pixmap.
        const QPixmap pixmap =
            button->icon.pixmap(button->iconSize, enabled ? QIcon::Active : QIcon::Disabled,
                                (button->state & State_Sunken) ? QIcon::On : QIcon::Off);
        const QSize size = LogicalSize(pixmap);
        const int pw = size.width();
        const int ph = size.height();
        // Top-left corner in left-to-right terms: centred when there is no text, otherwise 2
        // pixels from the left edge. For a button at x = 0 that is 100 wide, a 16 pixel icon
        // without text starts at 50 - 8 = 42.
        QPoint p(button->text.isEmpty() ? r.left() + r.width() / 2 - pw / 2 : r.left() + 2,
                 r.top() + r.height() / 2 - ph / 2);
        // visualPos mirrors a point, not a rectangle, so the icon's width is added first to make
        // its right edge the mirrored point. With a button 100 wide at x = 0 and a 16 pixel icon,
        // 42 + 16 = 58 mirrors to 99 - 58 = 41, the new left edge; pressed, 42 + 14 = 56 mirrors
        // to 43. For left-to-right, visualPos returns the point unchanged.
        if (button->direction == Qt::RightToLeft)
        {
            // Mirrored, a pressed icon sits 2 pixels further toward the right edge.
            p.rx() += (button->state & (State_Sunken | State_On)) ? pw - 2 : pw;
        }
        p = visualPos(button->direction, r, p);
        painter->drawPixmap(p, pixmap);
    }

    if (button->state & State_HasFocus)
    {
        DrawFocusFrame(painter, *button, r);
    }
}

// Paints the whole tab at once: the push-button panel, then the focus frame, then icon and text.
// CE_TabBarTabLabel therefore paints nothing in drawControl.
void MorvantoStyle::DrawControlTabBarTab(QPainter* painter, const QStyleOption* option) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr)
    {
        return;
    }
    const QRect& r = tab->rect;
    const bool enabled = tab->state & State_Enabled;
    // A disabled tab shows the disabled set even when selected.
    const State panelState =
        enabled ? State_Enabled | (tab->state & (State_Selected | State_MouseOver | State_HasFocus))
                : State_None;
    // Neighbouring tabs overlap by 3 pixels.
    const QRect panel = r.adjusted(0, 0, -3, 0);
    DrawButtonPanelCopy(painter, *tab, panel, panelState);
    // Tests the reduced panelState rather than the tab's own state, so a disabled tab gets no
    // focus frame. The frame follows the narrowed panel, not the full tab rectangle.
    if (panelState & State_HasFocus)
    {
        DrawFocusFrame(painter, *tab, panel);
    }

    // Ends at the same right edge as the panel, so the text is laid out within the visible part of
    // the tab.
    QRect tr = Corners(r.left(), r.top(), r.right() - 3, r.bottom());
    if (tab->icon.isNull())
    {
        tr.setLeft(r.left() + 6);
    }
    else
    {
        const QPixmap pixmap = tab->icon.pixmap(QSize(16, 16), EnabledMode(*tab), QIcon::Off);
        // The real pixmap height is used for centring, since an icon may supply less than the
        // requested size. With top 0, bottom 23 and a 16 pixel pixmap, the icon starts at 11 - 8 =
        // 3.
        const int ph = LogicalSize(pixmap).height();
        painter->drawPixmap(QPoint(r.left() + 6, (r.top() + r.bottom()) / 2 - ph / 2), pixmap);
        tr.setLeft(r.left() + 20);
    }
    proxy()->drawItemText(painter, tr, kTabTextFlags, tab->palette, enabled, tab->text, QPalette::WindowText);
}

// Paints a tab's icon, text and focus frame without its panel. For west and east bars the painter
// is turned and icon and text are laid out as if the tab were horizontal; the focus frame is drawn
// after the painter has been turned back.
void MorvantoStyle::DrawControlTabBarLabel(QPainter* painter, const QStyleOption* option) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr)
    {
        return;
    }
    const QRect& r = tab->rect;
    const bool enabled = tab->state & State_Enabled;
    const bool vertical = IsVertical(tab->shape);
    QRect tr = r;
    if (vertical)
    {
        // Laid out as a horizontal tab, turned to read along the bar.
        painter->save();
        // East tabs read downwards, west tabs upwards. For a tab 24 wide and 100 high at the
        // origin, the east transform sends the local point (x, y) to (24 - y, x), and the west one
        // sends it to (y, 100 - x). The translation comes first in the code so that the rotation
        // turns about the moved origin.
        QTransform turn;
        if (tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast)
        {
            turn.translate(r.width(), r.top());
            turn.rotate(90);
        }
        else
        {
            turn.translate(0, r.bottom() + 1);
            turn.rotate(-90);
        }
        // Passing true combines the turn with the transform already on the painter; replacing that
        // transform would lose the offset or scaling set up by the caller.
        painter->setWorldTransform(turn, true);
        // Width and height change places in the turned coordinates: a tab 24 wide and 100 high
        // becomes a label area 100 wide and 24 high that starts at (0, 0).
        tr = Corners(0, 0, r.height() - 1, r.width() - 1);
    }
    // Extending the bottom by 2 moves vertically centred content down by 1 pixel, so labels of
    // unselected tabs sit lower than the selected one. With rows 0 to 23 the middle is 11; with
    // rows 0 to 25 it is 12.
    if (!(tab->state & State_Selected))
    {
        tr.setBottom(tr.bottom() + 2);
    }
    if (!tab->icon.isNull())
    {
        QSize iconSize = tab->iconSize;
        // A default-constructed QSize is -1 by -1, so an option whose icon size was not filled in
        // gets 16 by 16.
        if (iconSize.width() < 0 || iconSize.height() < 0)
        {
            iconSize = QSize(16, 16);
        }
        const QPixmap pixmap = tab->icon.pixmap(iconSize, EnabledMode(*tab), QIcon::Off);
        const int ph = LogicalSize(pixmap).height();
        painter->drawPixmap(QPoint(tr.left() + 6, (tr.top() + tr.bottom()) / 2 - ph / 2), pixmap);
        // The step uses the requested icon size, not the size of the pixmap, so the text starts at
        // the same place when the icon supplies a smaller pixmap.
        tr.setLeft(tr.left() + iconSize.width() + 4);
    }
    if (vertical)
    {
        // The text goes through a pixmap of its own, which starts where the text does.
        if (!tr.isEmpty() && !tab->text.isEmpty())
        {
            // The pixmap is allocated in device pixels and then given the ratio, so painting on it
            // still uses logical units. A 100 by 24 label at ratio 2 gets 200 by 48 pixels and
            // stays sharp when it is drawn back.
            const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
            QPixmap text(tr.size() * ratio);
            text.setDevicePixelRatio(ratio);
            // A new QPixmap has undefined contents; filling it with transparent clears it and lets
            // the tab show through around the letters.
            text.fill(Qt::transparent);
            {
                // The inner block ends this painter before drawItemPixmap reads the pixmap, which
                // must not still be painted on at that point.
                QPainter textPainter(&text);
                // A new painter starts with the device's default font, so the font of the tab's
                // painter has to be carried over.
                textPainter.setFont(painter->font());
                proxy()->drawItemText(&textPainter, QRect(QPoint(0, 0), tr.size()), kTabTextFlags,
                                      tab->palette, enabled, tab->text, QPalette::WindowText);
            }
            proxy()->drawItemPixmap(painter, tr, kTabTextFlags, text);
        }
        // Matches the save() at the start of the vertical case. It has to come before the focus
        // frame, whose rectangle is in the tab's unturned coordinates.
        painter->restore();
    }
    else
    {
        proxy()->drawItemText(painter, tr, kTabTextFlags, tab->palette, enabled, tab->text,
                              QPalette::WindowText);
    }
    if ((tab->state & State_HasFocus) && !tab->text.isEmpty())
    {
        DrawFocusFrame(painter, *tab, r.adjusted(4, 3, -4, -3));
    }
}

// Common painter for check boxes and radio buttons: a frame of tiles around a centre, then text
// and focus frame. Both kinds take their geometry from the SE_CheckBox sub-elements, so changing
// those rectangles moves radio buttons too.
void MorvantoStyle::DrawIndicatorButton(QPainter* painter, const QWidget* widget, const QStyleOption* option,
                                        bool radio) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr)
    {
        return;
    }
    const bool enabled = button->state & State_Enabled;
    const QRect ir = proxy()->subElementRect(SE_CheckBoxIndicator, button, widget);
    // State_On selects the frame tiles for both kinds. A check box in the no-change state does not
    // carry State_On, so its frame is the normal one. The kinds differ only in the centre: a radio
    // button takes the ninth tile of the chosen set, a check box a mark picked from its state.
    const TileSet& tiles = (button->state & State_On) ? mRadioActive : mRadioNormal;
    const QPixmap& centre = radio ? tiles[8] : CheckBoxMark(button->state);
    DrawPixmapFrame(painter, ir, 2, tiles[0], tiles[1], tiles[2], tiles[3], tiles[4], tiles[5], tiles[6],
                    tiles[7], centre);

    if (!button->text.isEmpty())
    {
        const QRect cr = proxy()->subElementRect(SE_CheckBoxContents, button, widget);
        // The shift of 1 pixel, the text flags and the colour role match DrawIndicatorLabel, so a
        // label looks alike whether it is painted with its indicator or on its own. A change here
        // belongs there too.
        proxy()->drawItemText(painter, cr.translated(0, 1), kButtonTextFlags, button->palette, enabled,
                              button->text, QPalette::ButtonText);
    }
    if (button->state & State_HasFocus)
    {
        DrawFocusFrame(painter, *button, proxy()->subElementRect(SE_CheckBoxFocusRect, button, widget));
    }
}

// Paints the text alone into the option's own rectangle; DrawIndicatorButton asks for the contents
// sub-element instead. An empty text leaves the painter untouched.
void MorvantoStyle::DrawIndicatorLabel(QPainter* painter, const QStyleOption* option) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button == nullptr || button->text.isEmpty())
    {
        return;
    }
    proxy()->drawItemText(painter, button->rect.translated(0, 1), kButtonTextFlags, button->palette,
                          button->state & State_Enabled, button->text, QPalette::ButtonText);
}

void MorvantoStyle::DrawControlCheckBox(QPainter* painter, const QWidget* widget,
                                        const QStyleOption* option) const
{
    DrawIndicatorButton(painter, widget, option, false);
}

void MorvantoStyle::DrawControlRadioButton(QPainter* painter, const QWidget* widget,
                                           const QStyleOption* option) const
{
    DrawIndicatorButton(painter, widget, option, true);
}

void MorvantoStyle::DrawControlCheckBoxLabel(QPainter* painter, const QStyleOption* option) const
{
    DrawIndicatorLabel(painter, option);
}

void MorvantoStyle::DrawControlRadioButtonLabel(QPainter* painter, const QStyleOption* option) const
{
    DrawIndicatorLabel(painter, option);
}

// Paints one arrow button of a scroll bar: the button panel with the option's full state, then the
// arrow through the proxy, so that a proxy style can replace the arrow.
void MorvantoStyle::DrawScrollBarLine(QPainter* painter, const QWidget* widget, const QStyleOption* option,
                                      bool add) const
{
    if (option == nullptr)
    {
        return;
    }
    DrawButtonPanelCopy(painter, *option, option->rect, option->state);
    PrimitiveElement arrow = add ? PE_IndicatorArrowDown : PE_IndicatorArrowUp;
    if (option->state & State_Horizontal)
    {
        // The inequality works as an exclusive or: add points right in a left-to-right layout and
        // left in a right-to-left one, and the subtract button does the reverse. Vertical bars
        // skip this, as layout direction does not affect up and down.
        const bool forward = add != (option->direction == Qt::RightToLeft);
        arrow = forward ? PE_IndicatorArrowRight : PE_IndicatorArrowLeft;
    }
    proxy()->drawPrimitive(arrow, option, painter, widget);
}

void MorvantoStyle::DrawControlScrollBarAddLine(QPainter* painter, const QWidget* widget,
                                                const QStyleOption* option) const
{
    DrawScrollBarLine(painter, widget, option, true);
}

void MorvantoStyle::DrawControlScrollBarSubLine(QPainter* painter, const QWidget* widget,
                                                const QStyleOption* option) const
{
    DrawScrollBarLine(painter, widget, option, false);
}

// Fills the trough beside the slider. A slider option narrows the fill to a band 12 pixels across;
// another option type has its whole rectangle filled.
void MorvantoStyle::DrawControlScrollBarPage(QPainter* painter, const QStyleOption* option) const
{
    if (option == nullptr)
    {
        return;
    }
    const QRect& r = option->rect;
    QRect area = r;
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option))
    {
        // The band leaves out 1 pixel at its start and is measured from the top or left edge. A
        // horizontal page area 100 wide and 16 high at the origin is painted over x 1 to 99 and y
        // 0 to 11.
        area = bar->orientation == Qt::Horizontal ? Corners(r.left() + 1, r.top(), r.right(), r.top() + 11)
                                                  : Corners(r.left(), r.top() + 1, r.left() + 11, r.bottom());
    }
    // Background brush and mode are remembered by hand because they are put back after the fill,
    // unlike the pen and brush.
    const QBrush background = painter->background();
    const Qt::BGMode mode = painter->backgroundMode();
    // Pen and brush stay as set here for the caller.
    painter->setPen(Qt::NoPen);
    // In opaque mode the background brush fills the gaps of a patterned brush, so nothing
    // underneath shows through the trough.
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setBackground(VYXColors::BrushStyleBase);
    painter->setBrush(VYXColors::BrushStyleBase);
    painter->drawRect(area);
    painter->setBackground(background);
    painter->setBackgroundMode(mode);
}

void MorvantoStyle::DrawControlScrollBarSlider(QPainter* painter, const QStyleOption* option) const
{
    if (option == nullptr)
    {
        return;
    }
    // Grip icon mode and state by button state index.
    static const struct
    {
        QIcon::Mode mode;
        QIcon::State state;
    } kGrip[] = {
        {QIcon::Normal, QIcon::Off}, {QIcon::Active, QIcon::Off}, {QIcon::Disabled, QIcon::Off},
        {QIcon::Active, QIcon::On},  {QIcon::Active, QIcon::On},  {QIcon::Disabled, QIcon::On},
    };
    const QRect& r = option->rect;
    // Index into kGrip, which has six entries, so ConvertFlags must yield 0 to 5 here. The first
    // three entries take the icon's Off pixmaps and the last three its On pixmaps; adding a button
    // state means extending the table as well.
    const int k = ConvertFlags(option->state);
    DrawButtonPanelCopy(painter, *option, r, option->state);
    const bool horizontal = option->state & State_Horizontal;
    // The two orientations have separate icons and swap the roles of x and y in the offsets. For a
    // horizontal slider 60 wide at x = 0, the grip is drawn at x = 30 - 2 = 28 and 2 pixels below
    // the top.
    const QIcon& icon = horizontal ? mSliderIcon : mSliderRotateIcon;
    const QPixmap grip = icon.pixmap(QSize(16, 16), kGrip[k].mode, kGrip[k].state);
    const QPoint at = horizontal ? QPoint(r.left() + r.width() / 2 - 2, r.top() + 2)
                                 : QPoint(r.left() + 2, r.top() + r.height() / 2 - 2);
    painter->drawPixmap(at, grip);
}

// Settles the button's content in a fixed order: an arrow, then text alone, then an icon alone,
// and finally icon and text together. The first case that matches paints and returns, so a button
// with the Arrow feature shows neither icon nor text.
void MorvantoStyle::DrawControlToolButtonLabel(QPainter* painter, const QWidget* widget,
                                               const QStyleOption* option) const
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (tool == nullptr)
    {
        return;
    }
    // Offset in pixels, added to both x and y of the content, so a pressed or checked button's
    // content moves 1 pixel right and down.
    const int s = (tool->state & (State_Sunken | State_On)) ? 1 : 0;
    const QRect& r = tool->rect;
    const bool enabled = tool->state & State_Enabled;

    if (tool->features & QStyleOptionToolButton::Arrow)
    {
        PrimitiveElement element;
        switch (tool->arrowType)
        {
        case Qt::UpArrow:
            element = PE_IndicatorArrowUp;
            break;
        case Qt::DownArrow:
            element = PE_IndicatorArrowDown;
            break;
        case Qt::LeftArrow:
            element = PE_IndicatorArrowLeft;
            break;
        case Qt::RightArrow:
            element = PE_IndicatorArrowRight;
            break;
        // Reached for Qt::NoArrow: with the Arrow feature set but no direction, the label stays
        // empty.
        default:
            return;
        }
        // A plain option is enough for an arrow primitive; it gets just the shifted rectangle, the
        // palette and the state.
        QStyleOption arrow(0);
        arrow.rect = r.translated(s, s);
        arrow.palette = tool->palette;
        arrow.state = tool->state;
        proxy()->drawPrimitive(element, &arrow, painter, widget);
        return;
    }

    // A button without an icon falls back to its text whatever its style, so an icon-only button
    // with a missing icon still shows a label. The text-only style ignores an icon that is
    // present.
    if ((tool->icon.isNull() && !tool->text.isEmpty()) || tool->toolButtonStyle == Qt::ToolButtonTextOnly)
    {
        int alignment = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;
        int dx = s;
        // A VYXToolButton brings its own alignment, which replaces the default flags completely,
        // including Qt::TextShowMnemonic. Left-aligned text is also moved 4 pixels off the edge: a
        // pressed one gets dx = 1 + 4 = 5, while its vertical shift stays 1.
        if (const auto* styled = qobject_cast<const VYXToolButton*>(widget))
        {
            alignment = int(styled->getAlignment());
            if (styled->getAlignment() & Qt::AlignLeft)
            {
                dx += 4;
            }
        }
        // Works on a copy, so the option's palette is not altered. A checked button gets the
        // special text colour in the Active and Inactive groups; the Disabled group keeps its own.
        QPalette palette = tool->palette;
        if (tool->state & State_On)
        {
            palette.setBrush(QPalette::Active, QPalette::ButtonText, VYXColors::BrushVYX);
            palette.setBrush(QPalette::Inactive, QPalette::ButtonText, VYXColors::BrushVYX);
        }
        proxy()->drawItemText(painter, r.translated(dx, s), alignment, palette, enabled, tool->text,
                              QPalette::ButtonText);
        return;
    }

    // The request is capped at the button's rectangle: an icon size of 32 by 32 in a button 24
    // wide and 40 high asks for 24 by 32.
    const QSize wanted(std::min(r.width(), tool->iconSize.width()),
                       std::min(r.height(), tool->iconSize.height()));
    // The hover pixmap is for auto-raise buttons under the mouse; a disabled button stays Disabled
    // even when hovered.
    const QIcon::Mode mode = !enabled ? QIcon::Disabled
                             : ((tool->state & State_AutoRaise) && (tool->state & State_MouseOver))
                                 ? QIcon::Active
                                 : QIcon::Normal;
    const QPixmap pixmap = tool->icon.pixmap(wanted, mode, (tool->state & State_On) ? QIcon::On : QIcon::Off);
    if (tool->toolButtonStyle == Qt::ToolButtonIconOnly)
    {
        proxy()->drawItemPixmap(painter, r.translated(s, s), Qt::AlignCenter, pixmap);
        return;
    }

    const PainterState saved(painter);
    painter->setFont(tool->font);
    QRect pr = r;
    QRect tr = r;
    int alignment;
    if (tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon)
    {
        // The tool's font must already be set on the painter, because the height kept free for the
        // text comes from its metrics. With rows 0 to 47 and a font height of 14, the icon area
        // covers rows 3 to 30.
        const int fh = painter->fontMetrics().height();
        pr = Corners(r.left(), r.top() + 3, r.right(), r.bottom() - 3 - fh);
        tr.setTop(tr.top() + pr.bottom());
        tr.setBottom(tr.bottom() - 3);
        alignment = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic;
    }
    else
    {
        // The icon area is 8 pixels wider than the pixmap, which leaves 4 on either side when it
        // is centred. A 16 pixel pixmap in a button at x = 0 gets columns 0 to 23 and is drawn
        // from column 4.
        pr.setRight(r.left() + LogicalSize(pixmap).width() + 7);
        tr.setLeft(tr.left() + pr.right());
        alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    }
    proxy()->drawItemPixmap(painter, pr.translated(s, s), Qt::AlignCenter, pixmap);
    proxy()->drawItemText(painter, tr.translated(s, s), alignment, tool->palette, enabled, tool->text,
                          QPalette::ButtonText);
}

// Size, range, value and text visibility are read from the QProgressBar itself; the option
// supplies only the palette. Without such a widget nothing is painted, even if the option
// describes a progress bar.
void MorvantoStyle::DrawControlProgressBar(QPainter* painter, const QWidget* widget,
                                           const QStyleOption* option) const
{
    const auto* bar = qobject_cast<const QProgressBar*>(widget);
    if (bar == nullptr || option == nullptr)
    {
        return;
    }
    const int W = bar->width();
    const int H = bar->height();
    {
        const PainterState saved(painter);
        DrawMorvantoPanel(painter, QRect(0, 0, W, H));
    }
    DrawColorGradient(painter, Corners(1, 1, W - 3, H - 2), VYXColors::VYXGrey42, VYXColors::VYXGrey76);

    // reset() leaves the value below the minimum: frame and groove only.
    const int minimum = bar->minimum();
    const int value = bar->value();
    if (value < minimum)
    {
        return;
    }
    // Converted to double before subtracting, because the difference between two extreme int
    // limits can overflow int. An empty range, such as a busy bar with both limits 0, counts as 0
    // percent and avoids a division by zero.
    const double range = double(bar->maximum()) - double(minimum);
    const double percent = range > 0 ? 100.0 * (double(value) - double(minimum)) / range : 0.0;
    // Painted over the groove from the same top-left corner, with the right edge scaled by the
    // percentage. For W = 103, a range of 0 to 200 and a value of 50, percent is 25 and the right
    // edge is 100 * 25 / 100 = 25; at 100 percent it meets the groove's right edge, W - 3.
    DrawColorGradient(painter, Corners(1, 1, static_cast<int>((W - 3) * percent / 100.0), H - 2),
                      VYXColors::StyleBrightText, kProgressBottom);

    if (!bar->isTextVisible())
    {
        return;
    }
    const PainterState saved(painter);
    painter->setPen(option->palette.color(QPalette::Active, QPalette::ButtonText));
    const int lineFlags = Qt::TextSingleLine | Qt::TextDontClip | Qt::TextHideMnemonic;
    // A range of exactly 100 still takes the whole-number branch, where one step is one percent.
    // With a range of 200 one step is half a percent, so the value 51 above a minimum of 0 reads
    // "25.5 %".
    if (range > 100)
    {
        // Long ranges show a tenth of a percent.
        painter->drawText(Corners(0, 0, W - 1, H - 1), Qt::AlignHCenter | Qt::AlignVCenter | lineFlags,
                          QString::number(percent, 'f', 1) + QStringLiteral(" %"));
    }
    else
    {
        // Adding 0.5 before the cast rounds to the nearest whole percent: 3 out of 8 is 37.5 and
        // shows as "38 %". This text stands at the top right, while the longer form is centred.
        painter->drawText(Corners(1, 1, W - 3, H - 2), Qt::AlignRight | lineFlags,
                          QStringLiteral("%1 %").arg(static_cast<int>(percent + 0.5)));
    }
}

// Paints a header's icon and text without its background, so the section has to be painted first.
// DrawControlHeader passes a copy whose rectangle has been reduced to the label area.
void MorvantoStyle::DrawControlHeaderLabel(QPainter* painter, const QStyleOption* option) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (header == nullptr)
    {
        return;
    }
    QRect r = header->rect;
    const bool enabled = header->state & State_Enabled;
    if (!header->icon.isNull())
    {
        const QPixmap pixmap = header->icon.pixmap(QSize(16, 16), EnabledMode(*header), QIcon::Off);
        proxy()->drawItemPixmap(painter, r, int(header->iconAlignment), pixmap);
        // The icon is drawn into the full rectangle first; then its width plus 2 is taken off the
        // side where the layout begins. A 16 pixel icon moves the text in by 18 pixels, from the
        // right edge in a right-to-left layout.
        const int step = LogicalSize(pixmap).width() + 2;
        if (header->direction == Qt::RightToLeft)
        {
            r.setRight(r.right() - step);
        }
        else
        {
            r.setLeft(r.left() + step);
        }
    }
    // Centred header texts are drawn from the left.
    int alignment = int(header->textAlignment);
    // Compares the whole value, so a header that combines centring with other flags, or centres
    // horizontally only, keeps its own alignment.
    if (header->textAlignment == Qt::AlignCenter)
    {
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    const QPalette::ColorRole role =
        (header->state & (State_Sunken | State_On)) ? QPalette::BrightText : QPalette::ButtonText;
    proxy()->drawItemText(painter, Corners(r.left(), r.top() - 3, r.right(), r.bottom() + 2), alignment,
                          header->palette, enabled, header->text, role);
}

// The base colour goes on first, as the panel is drawn over the same rectangle.
void MorvantoStyle::DrawControlHeaderSection(QPainter* painter, const QStyleOption* option) const
{
    if (qstyleoption_cast<const QStyleOptionHeader*>(option) == nullptr)
    {
        return;
    }
    painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
    DrawMorvantoPanel(painter, option->rect);
}

// Paints a complete header: section, label, then the sort arrow if one is set. The helpers are
// called directly, while the rectangles come from the proxy, so a proxy style can move the parts.
void MorvantoStyle::DrawControlHeader(QPainter* painter, const QWidget* widget,
                                      const QStyleOption* option) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (header == nullptr)
    {
        return;
    }
    DrawControlHeaderSection(painter, header);
    // One copy serves both label and arrow; just its rectangle changes between the calls, and the
    // sub-element rectangles are computed from the untouched original.
    QStyleOptionHeader copy = *header;
    copy.rect = proxy()->subElementRect(SE_HeaderLabel, header, widget);
    DrawControlHeaderLabel(painter, &copy);
    if (header->sortIndicator != QStyleOptionHeader::None)
    {
        copy.rect = proxy()->subElementRect(SE_HeaderArrow, header, widget);
        DrawPrimitiveIndicatorHeaderArrow(painter, &copy);
    }
}

void MorvantoStyle::DrawControlSplitter(QPainter* painter, const QWidget* widget) const
{
    // Handles paint with themselves as the widget, so only a splitter's own call draws.
    const auto* splitter = qobject_cast<const QSplitter*>(widget);
    if (splitter == nullptr)
    {
        return;
    }
    // Built on the first call and kept, so the pens are not created anew for each paint.
    static const QPen kDark = OutlinePen(QColor(33, 33, 34));
    static const QPen kLight = OutlinePen(QColor(46, 52, 62));
    // The order is the order of the lines, from left to right or top to bottom: highlight, dark,
    // light. The loop below relies on there being three.
    const QPen* pens[] = {&VYXColors::PenStyleHighlight, &kDark, &kLight};
    const int W = splitter->width();
    const int H = splitter->height();
    const PainterState saved(painter);
    for (int i = 0; i < 3; ++i)
    {
        painter->setPen(*pens[i]);
        if (splitter->orientation() == Qt::Horizontal)
        {
            // A horizontal splitter places its children side by side, so its lines are upright, at
            // x = 4, 5 and 6. A vertical one gets level lines at y = 3, 4 and 5.
            painter->drawLine(4 + i, 0, 4 + i, H);
        }
        else
        {
            painter->drawLine(0, 3 + i, W, 3 + i);
        }
    }
}

// Paints the current icon and text of a combo box inside its edit field; the frame and arrow are
// not touched here.
void MorvantoStyle::DrawControlComboBoxLabel(QPainter* painter, const QWidget* widget,
                                             const QStyleOption* option) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (combo == nullptr)
    {
        return;
    }
    QRect r = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget).translated(1, 0);
    const bool enabled = combo->state & State_Enabled;
    const PainterState saved(painter);
    // Replaces whatever clip was set, so the edit field alone limits the painting. It is set
    // before r is moved for the icon and therefore stays on the original field.
    painter->setClipRect(r, Qt::ReplaceClip);
    if (!combo->currentIcon.isNull())
    {
        const QPixmap pixmap = combo->currentIcon.pixmap(combo->iconSize, EnabledMode(*combo), QIcon::Off);
        // The slot is 4 pixels wider than the icon size, so a centred 16 pixel icon has 2 pixels
        // free on either side of its 20 pixel slot.
        const int width = combo->iconSize.width() + 4;
        const QRect iconRect = alignedRect(QApplication::layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                           QSize(width, r.height()), r);
        // Gives the icon's slot the base colour, the usual background of the line edit beside it.
        if (combo->editable)
        {
            painter->fillRect(iconRect, combo->palette.brush(QPalette::Base));
        }
        proxy()->drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
        // The rectangle is moved, not narrowed, so its far edge passes the edit field by the
        // slot's width; the clip set above cuts off text that reaches that far.
        r.translate(combo->direction == Qt::RightToLeft ? -width : width, 0);
    }
    // An editable box's line edit shows the text.
    if (!combo->currentText.isEmpty() && !combo->editable)
    {
        // The QPalette::NoRole passed to drawItemText makes it use the painter's current pen, so
        // the colour chosen here is what the text gets. Naming a role there would override the
        // choice.
        painter->setPen(combo->palette.color((combo->state & State_HasFocus) ? QPalette::HighlightedText
                                                                             : QPalette::ButtonText));
        proxy()->drawItemText(painter, r, Qt::AlignLeft | Qt::AlignVCenter, combo->palette, enabled,
                              combo->currentText, QPalette::NoRole);
    }
}

// Paints the row background first, then either a separator or the item's parts: check mark or
// icon, text with shortcut, and submenu arrow. Positions are worked out for left-to-right and pass
// through visualRect, which mirrors them within the row for the other direction.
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
    // The checked flag counts only for checkable items, so a flag left set on an ordinary item has
    // no effect.
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    const PainterState state(painter);

    painter->fillRect(r, palette.brush(selected ? QPalette::Highlight : QPalette::Button));

    if (item->menuItemType == QStyleOptionMenuItem::Separator)
    {
        painter->setPen(VYXColors::PenStyleHighlight);
        // The separator is seven rows high: the highlight pen draws rows 2 and 4 and the base pen
        // rows 0, 1, 3, 5 and 6. The method returns after that, so a separator's text or icon is
        // not shown.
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

    // Check mark and icon share one column, so the mark appears only without an icon. With an
    // icon, the checked state picks the icon's On pixmap instead.
    if (item->icon.isNull())
    {
        if (checked)
        {
            // The state for the mark is built afresh: State_On stands for the selected row here,
            // not for being checked, as the mark is requested only for checked items.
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
            // In a row from x = 0 to 199 the mark lies at 2 to 12, or at 187 to 197 when mirrored.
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
        // A raised panel sets off the icon of the selected row. Checked items go without it, as do
        // disabled ones.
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
        // The width reserved for shortcuts ends the label early. In a row from x = 0 to 199 with
        // 50 reserved, the label runs from 20 to 135 and the shortcut starts at 135.
        const int tabWidth = item->reservedShortcutWidth;
        const QRect textRect =
            visualRect(direction, r, Corners(left + 20, top + 2, right - 14 - tabWidth, bottom - 2));
        // The text carries the shortcut after a tab character: "Open\tCtrl+O" splits at index 4
        // into "Open" and "Ctrl+O". Without a tab the whole text is the label.
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0)
        {
            const QRect shortcutRect =
                visualRect(direction, r, Corners(right - 14 - tabWidth, top + 1, right, bottom));
            // Drawn before the item's font is set, so the bold face of a default item applies to
            // its label and not to the shortcut.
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
        // The arrow gets a copy with its own state, rectangle and colour. Only the enabled flag is
        // passed on, so selection reaches the arrow through the palette change below and not
        // through the state.
        QStyleOptionMenuItem copy = *item;
        copy.state = enabled ? State_Enabled : State_None;
        // Measured back from the right edge by an amount that grows with the row height. For a row
        // 22 high ending at x = 199, x0 is 199 - 9 - 7 = 183 and the arrow covers 185 to 188.
        const int x0 = right - (r.height() - 4) / 2 - 7;
        copy.rect = visualRect(direction, r, Corners(x0 + 2, top + 3, x0 + 5, top + 8));
        if (selected)
        {
            copy.palette.setBrush(QPalette::ButtonText, copy.palette.color(QPalette::HighlightedText));
        }
        proxy()->drawPrimitive(arrow, &copy, painter, widget);
    }
}

// Paints one title of the menu bar, background first. The icon, when it yields a pixmap, takes the
// place of the text.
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
        // The highlight edge runs down the right side and along the bottom, opposite the dark
        // edges at the top and left, which gives the sunken look.
        painter->setPen(VYXColors::PenStyleHighlight);
        painter->drawLine(right, top + 2, right, bottom);
        painter->drawLine(left + 1, bottom, right, bottom);
        // A zero-wide rectangle: the gradient fills the single column x = left.
        DrawColorGradient(painter, Corners(left, top + 2, left - 1, bottom - 1), QColor(13, 16, 21),
                          QColor(5, 7, 11));
    }
    else
    {
        // A title that is selected but neither pressed nor focused also ends up here. The two
        // colours are those of DrawControlMenuBarEmptyArea, so the title blends into the bar;
        // change them together.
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
        // The highlighted text colour needs keyboard focus as well as selection, so a title
        // pressed without focus keeps the button text colour on its dark background.
        const QPalette::ColorRole role =
            selected && (item->state & State_HasFocus) ? QPalette::HighlightedText : QPalette::ButtonText;
        proxy()->drawItemText(painter, Corners(left + 5, top + 4, right + 5, bottom + 2), kMenuBarFlags,
                              item->palette, enabled, item->text, role);
    }
}

// Takes its size from the QMenuBar and spans the whole bar, titles included. QMenuBar clips the
// painter to the space outside its titles before it asks for this element, which is what keeps
// them from being painted over.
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
