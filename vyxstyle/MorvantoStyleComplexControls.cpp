// MorvantoStyle: complex controls (spin boxes, combo boxes, scroll bars, sliders, tool buttons, group
// boxes and title bars), laid out by subControlRect and painted with the primitive and control
// elements' panels, frames and arrows.

#include "vyxstyle/MorvantoStyle.h"

#include "vyxstyle/MorvantoStyle_p.h"
#include "vyxstyle/VYXColors.h"

#include <QDockWidget>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QStyleOption>

using namespace MorvantoStylePrivate;

namespace
{

// The scroll bar's groove, which shows between its buttons and its slider.
const QColor kScrollBarGroove(33, 33, 33);

// The edit field of spin and combo boxes: Highlight while focused, else Base.
void FillEditField(QPainter* painter, const QStyleOptionComplex& option, const QRect& field)
{
    const bool focus = option.state & QStyle::State_HasFocus;
    // The brush comes from the palette's current colour group, so a disabled or inactive box can
    // get a different field colour from an active one.
    painter->fillRect(field, option.palette.brush(focus ? QPalette::Highlight : QPalette::Base));
}

} // namespace

// Each painter called here casts the option to its own type and returns when the cast fails, so an
// option of the wrong kind paints nothing instead of falling back to the base style. The cases
// return rather than break, because the call after the switch would paint the base style's version
// over the finished control.
void MorvantoStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const
{
    if (option == nullptr)
    {
        return;
    }
    switch (control)
    {
    case CC_SpinBox:
        DrawComplexSpinBox(painter, widget, option);
        return;
    case CC_ComboBox:
        DrawComplexComboBox(painter, widget, option);
        return;
    case CC_ScrollBar:
        DrawComplexScrollBar(painter, widget, option);
        return;
    case CC_Slider:
        DrawComplexSlider(painter, widget, option);
        return;
    case CC_ToolButton:
        DrawComplexToolButton(painter, widget, option);
        return;
    case CC_GroupBox:
        DrawComplexGroupBox(painter, widget, option);
        return;
    default:
        break;
    }
    BaseStyle::drawComplexControl(control, option, painter, widget);
}

// Paints in the order field, up button, down button, frame. The frame comes last so that its
// outline and shadow lie over the edges of the parts beneath it. All part rectangles are requested
// through proxy(), so a proxy style wrapped around this one can change the layout and the painting
// follows.
void MorvantoStyle::DrawComplexSpinBox(QPainter* painter, const QWidget* widget,
                                       const QStyleOptionComplex* option) const
{
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    if (spin == nullptr)
    {
        return;
    }
    const PainterState saved(painter);
    if (spin->subControls & SC_SpinBoxEditField)
    {
        FillEditField(painter, *spin, proxy()->subControlRect(CC_SpinBox, spin, SC_SpinBoxEditField, widget));
        const bool focus = spin->state & State_HasFocus;
        // The pen uses the same focus test as the fill, which pairs HighlightedText with
        // Highlight. Unlike the fill, it is taken from the Active group whatever state the box is
        // in.
        painter->setPen(
            spin->palette.color(QPalette::Active, focus ? QPalette::HighlightedText : QPalette::ButtonText));
    }

    // A step that cannot be taken shows disabled, even in an enabled box.
    auto button = [&](SubControl part, QAbstractSpinBox::StepEnabledFlag step, PrimitiveElement plusMinus,
                      PrimitiveElement arrow)
    {
        // The mask lets a caller repaint some of the parts: a button missing from subControls is
        // left as it is on screen.
        if (!(spin->subControls & part))
        {
            return;
        }
        State state = State_None;
        if ((spin->state & State_Enabled) && (spin->stepEnabled & step))
        {
            // State_Sunken describes the whole box, so the button counts as pressed only when it
            // is also the sole active part; the comparison is an equality, not a bit test. With
            // the up button held, up gets Enabled and Sunken without the hover bit, which is state
            // index 3 in ConvertFlags, not 4. The down button, if its step is possible, keeps the
            // box's hover bit and shows index 1 while the mouse is over the box.
            if ((spin->state & State_Sunken) && spin->activeSubControls == SubControls(part))
            {
                state = State_Enabled | State_Sunken;
            }
            else
            {
                // The hover bit is the whole box's, so both enabled buttons light up together
                // wherever the mouse is inside it.
                state = State_Enabled | (spin->state & State_MouseOver);
            }
        }
        QStyleOptionButton copy =
            ButtonCopy(*spin, proxy()->subControlRect(CC_SpinBox, spin, part, widget), state);
        proxy()->drawPrimitive(PE_PanelButtonCommand, &copy, painter, widget);
        // The panel needs the full button rectangle, so it has to be painted before this line
        // shrinks the shared copy for the symbol. A button 16 pixels wide, x from 0 to 15, leaves
        // x from 3 to 11 for the symbol, which is 9 pixels.
        copy.rect.adjust(3, 0, -4, 0);
        proxy()->drawPrimitive(spin->buttonSymbols == QAbstractSpinBox::PlusMinus ? plusMinus : arrow, &copy,
                               painter, widget);
    };
    button(SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, PE_IndicatorSpinPlus, PE_IndicatorSpinUp);
    button(SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, PE_IndicatorSpinMinus, PE_IndicatorSpinDown);

    if (spin->frame && (spin->subControls & SC_SpinBoxFrame))
    {
        DrawMorvantoPanel(painter, proxy()->subControlRect(CC_SpinBox, spin, SC_SpinBoxFrame, widget));
    }
}

// Paints the sunken panel around the whole box first, then the arrow button and the field
// background on top of it. The panel is painted whatever subControls says; the other two parts
// depend on their bits.
void MorvantoStyle::DrawComplexComboBox(QPainter* painter, const QWidget* widget,
                                        const QStyleOptionComplex* option) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (combo == nullptr)
    {
        return;
    }
    DrawMorvantoPanel(painter, combo->rect);
    if (combo->subControls & SC_ComboBoxArrow)
    {
        const QRect ar = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
        State state = State_None;
        if (combo->state & State_Enabled)
        {
            // Hovering anywhere over the box lights the arrow button. The hover bit stays set when
            // State_Sunken is added below, so an arrow held under the mouse reaches state index 4,
            // pressed and hovered, where a spin box button gets 3.
            state = State_Enabled | (combo->state & State_MouseOver);
            // Pressed only while the arrow itself is held.
            if (combo->activeSubControls == SubControls(SC_ComboBoxArrow) && (combo->state & State_Sunken))
            {
                state |= State_Sunken;
            }
        }
        DrawButtonPanelCopy(painter, *combo, ar, state);
        // The arrow is given the same state as the panel beneath it, so the two change together
        // between normal, pressed and disabled.
        QStyleOption arrow(0);
        arrow.rect = ar;
        arrow.palette = combo->palette;
        arrow.state = state;
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    // The current text and icon are the label's (CE_ComboBoxLabel).
    if (combo->subControls & SC_ComboBoxEditField)
    {
        FillEditField(painter, *combo,
                      proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget));
    }
}

// Paints the groove over the whole bar and then the parts on top of it, the slider last. A single
// copy of the option is reused for the parts, with its state and rectangle set afresh for each
// one.
void MorvantoStyle::DrawComplexScrollBar(QPainter* painter, const QWidget* widget,
                                         const QStyleOptionComplex* option) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar == nullptr)
    {
        return;
    }
    // Only the copy is changed. The layout calls below must go on receiving the untouched bar,
    // since the copy's rectangle shrinks to that of a single part and could no longer serve to
    // place the next one.
    QStyleOptionSlider copy = *bar;
    if (bar->subControls & SC_ScrollBarGroove)
    {
        const PainterState saved(painter);
        painter->fillRect(bar->rect, kScrollBarGroove);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(VYXColors::PenVYXOutline);
        painter->drawRect(OutlineOf(bar->rect));
    }

    // A bar with nothing to scroll still shows its parts as enabled.
    State parts = bar->state;
    if (bar->minimum == bar->maximum)
    {
        parts |= State_Enabled;
    }
    // The pages are not painted: the groove shows between the buttons and the slider.
    for (SubControl part :
         {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarFirst, SC_ScrollBarLast, SC_ScrollBarSlider})
    {
        if (!(bar->subControls & part))
        {
            continue;
        }
        // Starting again from the bar's state matters because the bits cleared below for an
        // inactive part would otherwise be missing from the parts that follow.
        copy.state = parts;
        copy.rect = proxy()->subControlRect(CC_ScrollBar, bar, part, widget);
        // A default-constructed QRect is invalid, so a part for which the layout returns no
        // rectangle is skipped here.
        if (!copy.rect.isValid())
        {
            continue;
        }
        // The pressed and hover bits belong to the bar as a whole; they are kept just for the
        // active part. While the add-line button is held, it shows pressed and the sub-line button
        // and the slider look normal.
        if (!(bar->activeSubControls & part))
        {
            copy.state &= ~(State_Sunken | State_MouseOver);
        }
        switch (part)
        {
        case SC_ScrollBarSubLine:
            DrawControlScrollBarSubLine(painter, widget, &copy);
            break;
        case SC_ScrollBarAddLine:
            DrawControlScrollBarAddLine(painter, widget, &copy);
            break;
        case SC_ScrollBarFirst:
            // The first and last buttons go through the proxy's drawControl, whereas the line
            // buttons and the slider are painted by direct member calls. A proxy style that
            // overrides drawControl therefore sees these two but not the others.
            proxy()->drawControl(CE_ScrollBarFirst, &copy, painter, widget);
            break;
        case SC_ScrollBarLast:
            proxy()->drawControl(CE_ScrollBarLast, &copy, painter, widget);
            break;
        default:
            // The slider is the one value in the loop's list without a case of its own. A part
            // added to that list needs its own case, or it will be painted as a slider.
            DrawControlScrollBarSlider(painter, &copy);
            // Focus is shown around the slider, not around the bar, so it does not appear when the
            // slider is left out of subControls or has no valid rectangle.
            if (bar->state & State_HasFocus)
            {
                DrawFocusFrame(painter, copy, copy.rect);
            }
            break;
        }
    }
}

// Size and orientation come from the QSlider widget, not from the option's rectangle, and the
// result is placed at the painter's origin. The painter must therefore use the widget's own
// coordinates.
void MorvantoStyle::DrawComplexSlider(QPainter* painter, const QWidget* widget,
                                      const QStyleOptionComplex* option) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const auto* qslider = qobject_cast<const QSlider*>(widget);
    if (slider == nullptr || qslider == nullptr)
    {
        return;
    }
    const int W = qslider->width();
    const int H = qslider->height();
    // An empty slider would need a painter on a null pixmap.
    if (W <= 0 || H <= 0)
    {
        return;
    }
    // The handle is in widget coordinates. The strip also starts at the widget's top-left corner,
    // so the handle can be painted into it without an offset.
    const QRect handle = proxy()->subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
    // Handle and frame are composed off screen in a 15-pixel strip along the slider.
    const QSize size = qslider->orientation() == Qt::Horizontal ? QSize(W, 15) : QSize(15, H);
    // The strip is allocated in device pixels but painted in logical ones. At a ratio of 2, a
    // horizontal slider 200 wide gets a pixmap of 400 by 30 that still counts as 200 by 15 for
    // both painters, so it stays sharp on a high-density screen. Without a paint device the ratio
    // is taken as 1.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap strip(size * ratio);
    strip.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it has to be filled before anything is painted. This
    // fill is also what shows inside the handle, since DrawMorvantoSlider paints only edges and a
    // grip.
    strip.fill(slider->palette.color(QPalette::Active, QPalette::Base));
    {
        // The inner scope ends this painter before the strip is drawn to the screen. The panel
        // comes after the handle, so its outline and shadow lie on top where the two meet.
        QPainter stripPainter(&strip);
        DrawMorvantoSlider(&stripPainter, widget, handle, slider->state);
        DrawMorvantoPanel(&stripPainter, QRect(0, 0, W, H));
    }
    painter->drawPixmap(QPoint(0, 0), strip);
}

// The reference points into a static table built on the first call, so it stays valid and callers
// need not copy the colours.
const std::array<QColor, 9>& MorvantoStyle::SliderHandleColors(int state)
{
    // Pressing reverses the light. The normal right column darkens downwards, from (79, 85, 98) to
    // (63, 67, 76), while the pressed one brightens, from (92, 99, 113) to (108, 117, 134).
    // Between the hovered set and the pressed and hovered one, the top and bottom edge colours
    // change places exactly. The rows must stay in the order of the ConvertFlags indices.
    static const std::array<std::array<QColor, 9>, 6> sets{{
        {QColor(101, 111, 129), QColor(89, 98, 113), QColor(79, 85, 98), QColor(63, 67, 76),
         QColor(61, 65, 75), QColor(71, 77, 88), QColor(101, 110, 128), QColor(83, 90, 104),
         QColor(167, 175, 190)},
        {QColor(135, 155, 188), QColor(87, 95, 112), QColor(21, 27, 33), QColor(9, 10, 12), QColor(9, 10, 12),
         QColor(87, 95, 112), QColor(134, 154, 187), QColor(133, 152, 184), QColor(167, 175, 190)},
        {QColor(76, 78, 82), QColor(61, 62, 65), QColor(47, 48, 51), QColor(20, 21, 22), QColor(21, 22, 23),
         QColor(48, 50, 52), QColor(75, 77, 81), QColor(50, 51, 54), QColor(127, 133, 143)},
        {QColor(72, 77, 87), QColor(81, 87, 99), QColor(92, 99, 113), QColor(108, 117, 134),
         QColor(108, 118, 136), QColor(97, 106, 121), QColor(74, 79, 88), QColor(88, 95, 108),
         QColor(255, 255, 255)},
        {QColor(9, 10, 12), QColor(87, 95, 112), QColor(133, 152, 184), QColor(135, 154, 187),
         QColor(135, 155, 188), QColor(87, 95, 112), QColor(9, 10, 12), QColor(21, 27, 33),
         QColor(255, 255, 255)},
        {QColor(22, 22, 23), QColor(61, 63, 65), QColor(63, 64, 65), QColor(86, 87, 91), QColor(86, 88, 92),
         QColor(73, 74, 77), QColor(21, 22, 22), QColor(45, 46, 48), QColor(127, 133, 143)},
    }};
    return sets[state >= 0 && state < 6 ? state : 0];
}

void MorvantoStyle::DrawMorvantoSlider(QPainter* painter, const QWidget* widget, const QRect& handle,
                                       int state) const
{
    const auto* slider = qobject_cast<const QSlider*>(widget);
    if (slider == nullptr)
    {
        return;
    }
    // The raw option state is turned into one of the six indices here, so callers pass state bits
    // and not an index.
    const auto& c = SliderHandleColors(ConvertFlags(state));
    // QRect's right() and bottom() are the last pixels inside the rectangle: a handle at x 10 with
    // width 8 has r at 17. The lines below can use these values directly without leaving the
    // handle.
    const int l = handle.left(), t = handle.top(), r = handle.right(), b = handle.bottom();
    const PainterState saved(painter);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(OutlinePen(c[0]));
    painter->drawLine(l, t, r, t);
    painter->setPen(OutlinePen(c[1]));
    painter->drawPoint(r, t);
    // Zero-wide rectangles: each gradient fills the one column at its left edge.
    DrawColorGradient(painter, Corners(r, t, r - 1, b), c[2], c[3]);
    painter->setPen(OutlinePen(c[4]));
    // Painted after the right column, so the bottom-right pixel takes the bottom edge's colour.
    // The line stops at l + 1, which leaves the bottom-left pixel to the point below.
    painter->drawLine(r, b, l + 1, b);
    painter->setPen(OutlinePen(c[5]));
    painter->drawPoint(l, b);
    DrawColorGradient(painter, Corners(l, t, l - 1, b), c[6], c[7]);
    // The interior stays unfilled; only the grip line crosses it.
    painter->setPen(OutlinePen(c[8]));
    // The grip lies across the direction of travel: vertical in a horizontal slider. With l at 10
    // and a width of 8 it stands at x 14. It runs from edge to edge and is painted last, so it
    // also covers one pixel of each edge it meets.
    if (slider->orientation() == Qt::Horizontal)
    {
        const int x = l + handle.width() / 2;
        painter->drawLine(x, t, x, b);
    }
    else
    {
        const int y = t + handle.height() / 2;
        painter->drawLine(l, y, r, y);
    }
}

// Paints the panel, then the menu arrow, the label and finally the focus frame, each on top of the
// one before.
void MorvantoStyle::DrawComplexToolButton(QPainter* painter, const QWidget* widget,
                                          const QStyleOptionComplex* option) const
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (tool == nullptr)
    {
        return;
    }
    const QRect button = proxy()->subControlRect(CC_ToolButton, tool, SC_ToolButton, widget);
    // One panel for the button and its menu part.
    DrawPrimitiveButtonTool(painter, tool);
    if (tool->subControls & SC_ToolButtonMenu)
    {
        QStyleOption arrow(0);
        arrow.palette = tool->palette;
        arrow.rect = proxy()->subControlRect(CC_ToolButton, tool, SC_ToolButtonMenu, widget);
        arrow.state = tool->state;
        // An active menu part makes the arrow pressed. The bit is only ever added, so the arrow
        // also looks pressed when the button's own state is already sunken.
        if (tool->activeSubControls & SC_ToolButtonMenu)
        {
            arrow.state |= State_Sunken;
        }
        proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    QStyleOptionToolButton label = *tool;
    // The label is confined to the button part, so icon and text keep clear of the menu arrow. The
    // inset of 2 pixels per side turns a 24 by 24 button into a 20 by 20 label area.
    label.rect = button.adjusted(2, 2, -2, -2);
    DrawControlToolButtonLabel(painter, widget, &label);
    if (tool->state & State_HasFocus)
    {
        // The frame uses the whole rectangle, so it encloses the menu part as well as the button.
        DrawFocusFrame(painter, *tool, tool->rect);
    }
}

void MorvantoStyle::DrawComplexGroupBox(QPainter* painter, const QWidget* widget,
                                        const QStyleOptionComplex* option) const
{
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (group == nullptr)
    {
        return;
    }
    // A filled area without a frame line.
    painter->fillRect(group->rect, VYXColors::StyleBase);
    const bool enabled = group->state & State_Enabled;
    if ((group->subControls & SC_GroupBoxLabel) && !group->text.isEmpty())
    {
        QRect label = proxy()->subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, widget);
        // Only the left edge moves, so the area grows by 2 pixels and its right edge stays in
        // place.
        label.setLeft(label.left() - 2);
        proxy()->drawItemText(painter, label,
                              int(group->textAlignment) | Qt::AlignHCenter | Qt::TextShowMnemonic,
                              group->palette, enabled, group->text, QPalette::HighlightedText);
    }
    if (group->subControls & SC_GroupBoxCheckBox)
    {
        // The check box indicator's mark, without its tiles.
        const QStyleOptionButton box = ButtonCopy(
            *group, proxy()->subControlRect(CC_GroupBox, group, SC_GroupBoxCheckBox, widget), group->state);
        DrawPrimitiveCheckMark(painter, widget, &box);
    }
}

void MorvantoStyle::DrawComplexTitleBar(QPainter* painter, const QWidget* widget,
                                        const QStyleOptionComplex* option) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (bar == nullptr)
    {
        return;
    }
    const QRect& r = bar->rect;
    const PainterState saved(painter);
    // On a bar too narrow for its buttons the base style places them past its left edge.
    painter->setClipRect(r, Qt::IntersectClip);
    if (bar->subControls & SC_TitleBarLabel)
    {
        const QColor c1 = bar->palette.color(QPalette::Highlight);
        const QColor c2 = bar->palette.color(QPalette::Base);
        // With equal colours a gradient would look the same, so a plain fill is enough.
        if (c1 == c2)
        {
            painter->fillRect(r, c1);
        }
        else
        {
            // Both ends of the gradient share this y, so the colour varies only from left to
            // right. For a bar from x 0 to 199, Highlight is at 0 and Base at 199.
            const int y = r.top() + r.height() / 2;
            QLinearGradient gradient(r.left(), y, r.right(), y);
            gradient.setColorAt(0, c1);
            gradient.setColorAt(1, c2);
            painter->fillRect(r, gradient);
        }
        painter->setPen(bar->palette.color(QPalette::HighlightedText));
        QRect label = proxy()->subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
        label.setLeft(label.left() + 2);
        label = label.intersected(r);
        if (!label.isEmpty())
        {
            painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, bar->text);
        }
    }

    QStyleOption plain(0);
    plain.palette = bar->palette;
    const Qt::WindowFlags flags = bar->titleBarFlags;
    // A button's picture without a panel, one pixel down and right while it is held.
    auto button = [&](SubControl part, StandardPixmap picture)
    {
        const QRect place = proxy()->subControlRect(CC_TitleBar, bar, part, widget);
        // No place for it (the flags or the window's state leave it out): an empty rectangle
        // would centre the picture on the painter's origin, outside the bar. A place that is
        // not wholly on the bar (a bar too narrow for its buttons) would show a cut picture
        // over its neighbour.
        if (place.isEmpty() || !r.contains(place))
        {
            return;
        }
        // The sunken bit covers the whole bar; testing the active part as well moves just the
        // button being held.
        const bool down = (bar->activeSubControls & part) && (bar->state & State_Sunken);
        // Each button has its own saved state, so the shift ends with it. Otherwise a held button
        // would also move the pictures painted after it.
        const PainterState buttonState(painter);
        if (down)
        {
            painter->translate(1, 1);
        }
        proxy()->drawItemPixmap(painter, place, Qt::AlignCenter,
                                proxy()->standardPixmap(picture, &plain, widget));
    };
    // The close button depends on no window flag here, unlike the maximize, minimize and help
    // buttons below.
    if (bar->subControls & SC_TitleBarCloseButton)
    {
        // The type is masked out and compared as a whole because Qt::Tool contains the bits of
        // Qt::Dialog and Qt::Popup; a simple bit test would match those windows too.
        const bool tool =
            (flags & Qt::WindowType_Mask) == Qt::Tool || qobject_cast<const QDockWidget*>(widget);
        button(SC_TitleBarCloseButton, tool ? SP_DockWidgetCloseButton : SP_TitleBarCloseButton);
    }
    if ((bar->subControls & SC_TitleBarMaxButton) && (flags & Qt::WindowMaximizeButtonHint))
    {
        button(SC_TitleBarMaxButton, SP_TitleBarMaxButton);
    }
    // At most one of these two is painted: the normal button wins when both bits are set. The
    // minimize flag governs both.
    if ((bar->subControls & (SC_TitleBarNormalButton | SC_TitleBarMinButton)) &&
        (flags & Qt::WindowMinimizeButtonHint))
    {
        if (bar->subControls & SC_TitleBarNormalButton)
        {
            button(SC_TitleBarNormalButton, SP_TitleBarNormalButton);
        }
        else
        {
            button(SC_TitleBarMinButton, SP_TitleBarMinButton);
        }
    }
    // No flag is tested for shade and unshade. When the layout gives them no place, the check
    // inside the helper leaves them out.
    if (bar->subControls & SC_TitleBarShadeButton)
    {
        button(SC_TitleBarShadeButton, SP_TitleBarShadeButton);
    }
    if (bar->subControls & SC_TitleBarUnshadeButton)
    {
        button(SC_TitleBarUnshadeButton, SP_TitleBarUnshadeButton);
    }
    if ((bar->subControls & SC_TitleBarContextHelpButton) && (flags & Qt::WindowContextHelpButtonHint))
    {
        button(SC_TitleBarContextHelpButton, SP_TitleBarContextHelpButton);
    }
    if ((bar->subControls & SC_TitleBarSysMenu) && (flags & Qt::WindowSystemMenuHint))
    {
        // The system menu can show the bar's own icon, so it does not use the helper and repeats
        // its check of the place. It also does not shift while held.
        const QRect place = proxy()->subControlRect(CC_TitleBar, bar, SC_TitleBarSysMenu, widget);
        if (place.isEmpty() || !r.contains(place))
        {
            // This leaves the whole method, not just the system menu, so a part added further down
            // would be skipped as well.
            return;
        }
        if (bar->icon.isNull())
        {
            proxy()->drawItemPixmap(painter, place, Qt::AlignCenter,
                                    proxy()->standardPixmap(SP_TitleBarMenuButton, &plain, widget));
        }
        else
        {
            bar->icon.paint(painter, place, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        }
    }
}
