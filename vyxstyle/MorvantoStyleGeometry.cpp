// MorvantoStyle: pixel metrics, style hints, contents sizes and the rectangles of sub-elements and
// sub-controls. Standard controls are 15 pixels high, scroll bars 15 thick, slider and scroll-bar
// buttons 21 long.

#include "vyxstyle/MorvantoStyle.h"

#include <QComboBox>
#include <QEvent>
#include <QSlider>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace
{

// Height of the standard controls.
const int kControlHeight = 15;
// Length each end button of a scroll bar takes.
const int kScrollBarButton = 23;

} // namespace

// Only the slider's control thickness and the layout margins depend on the arguments; the rest is
// a fixed table. A metric without a case goes to BaseStyle, so removing a case hands that metric
// back to the base style.
int MorvantoStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric)
    {
    case PM_ButtonMargin:
        return 6;
    case PM_ButtonDefaultIndicator:
        return 1;
    case PM_MenuButtonIndicator:
        return 15;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 1;
    case PM_DefaultFrameWidth:
    case PM_SpinBoxFrameWidth:
    case PM_ComboBoxFrameWidth:
        return 2;
    case PM_MaximumDragDistance:
        return 60;
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
        return 15;
    case PM_SliderThickness:
        return 21;
    case PM_SliderControlThickness:
        return PixelMetricSliderControlThickness(option);
    case PM_SliderLength:
        // subControlRect builds the handle 21 pixels long from its own constants (p + 2 to p +
        // 22), so a new length here needs the same change there.
        return 21;
    case PM_SliderTickmarkOffset:
        return 2;
    case PM_DockWidgetSeparatorExtent:
        return 6;
    case PM_TabBarTabOverlap:
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
        return 3;
    case PM_TabBarBaseHeight:
        return 5;
    case PM_TabBarBaseOverlap:
        return -1;
    case PM_ProgressBarChunkWidth:
    case PM_SplitterWidth:
        return 9;
    case PM_MenuScrollerHeight:
        return 10;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 0;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuDesktopFrameWidth:
    case PM_MenuBarPanelWidth:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarVMargin:
    case PM_MenuBarHMargin:
        return 0;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 15;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 12;
    case PM_HeaderMargin:
    case PM_HeaderGripMargin:
        return 4;
    case PM_TabBarTabShiftHorizontal:
        return 0;
    case PM_TabBarTabShiftVertical:
        return 2;
    case PM_TabBarScrollButtonWidth:
        return 16;
    // Layout margins: 11 around a window's contents, 9 inside child widgets; fixed, not scaled
    // with the screen like the base style's.
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
    {
        const bool window = (widget != nullptr && widget->isWindow()) ||
                            (option != nullptr && (option->state & State_Window));
        return window ? 11 : 9;
    }
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return 6;
    case PM_ToolBarIconSize:
        return 24;
    case PM_ListViewIconSize:
    case PM_SmallIconSize:
        return 16;
    case PM_IconViewIconSize:
    case PM_LargeIconSize:
        return 32;
    case PM_ToolTipLabelFrameWidth:
        return 1;
    case PM_CheckBoxLabelSpacing:
        return 6;
    case PM_TabBarIconSize:
        return 16;
    case PM_DockWidgetTitleMargin:
        return 3;
    default:
        break;
    }
    return BaseStyle::pixelMetric(metric, option, widget);
}

// Works out how thick the slider's handle is across its direction of travel. pixelMetric returns
// the value and subControlRect draws on it for the handle's rectangle. An option that is null or
// not a QStyleOptionSlider gives 0.
int MorvantoStyle::PixelMetricSliderControlThickness(const QStyleOption* option) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider == nullptr)
    {
        return 0;
    }
    const int space =
        (slider->orientation == Qt::Horizontal ? slider->rect.height() : slider->rect.width()) - 4;
    int sides = 0;
    switch (slider->tickPosition)
    {
    case QSlider::TicksAbove:
    case QSlider::TicksBelow:
        sides = 1;
        break;
    case QSlider::TicksBothSides:
        sides = 2;
        break;
    default:
        break;
    }
    if (sides == 0)
    {
        return space;
    }
    // The handle gets a base thickness and a share of what is left beside it. A slider 21 high has
    // a space of 17: ticks on one side give 11 + 12 / 3 = 15, ticks on both sides 6 + 22 / 4 = 11
    // in integers. With nothing left the base thickness is returned, even if it exceeds the space.
    const int thick = sides == 2 ? 6 : 11;
    const int rest = space - thick;
    return rest > 0 ? thick + (2 * rest) / (sides + 2) : thick;
}

// What the int means depends on the hint: a flag, a time in milliseconds, an alignment, an event
// type or a colour. The cases here leave returnData untouched, so a hint that has to fill it must
// go on to BaseStyle.
int MorvantoStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    switch (hint)
    {
    case SH_EtchDisabledText:
    case SH_DitherDisabledText:
        return 0;
    case SH_ScrollBar_ScrollWhenPointerLeavesControl:
        return 1;
    case SH_TabBar_SelectMouseType:
        return QEvent::MouseButtonPress;
    case SH_TabBar_Alignment:
        return Qt::AlignLeft;
    case SH_Slider_SnapToValue:
    case SH_PrintDialog_RightAlignButtons:
        return 1;
    case SH_MainWindow_SpaceBelowMenuBar:
        return 0;
    case SH_FontDialog_SelectAssociatedText:
        return 1;
    case SH_Menu_SubMenuPopupDelay:
        return 256;
    case SH_ScrollView_FrameOnlyAroundContents:
        return 0;
    case SH_MenuBar_AltKeyNavigation:
    case SH_ComboBox_ListMouseTracking:
    case SH_Menu_MouseTracking:
    case SH_MenuBar_MouseTracking:
        return 1;
    case SH_Widget_ShareActivation:
    case SH_ComboBox_Popup:
        return 0;
    case SH_Slider_StopMouseOverSlider:
    case SH_BlinkCursorWhenTextSelected:
        return 1;
    case SH_Menu_Scrollable:
        return 0;
    case SH_GroupBox_TextLabelVerticalAlignment:
        return Qt::AlignVCenter;
    case SH_GroupBox_TextLabelColor:
    case SH_Menu_SloppySubMenus:
        return 0;
    case SH_Table_GridLineColor:
        // The colour travels as an int; rgb() sets the top byte to 0xff, so the value is negative.
        // Without an option there is no palette, and the -1 has the same bits as opaque white.
        return option != nullptr ? static_cast<int>(option->palette.color(QPalette::Window).rgb()) : -1;
    case SH_TabBar_PreferNoArrows:
        return 0;
    case SH_UnderlineShortcut:
        return 1;
    case SH_SpinBox_ClickAutoRepeatRate:
        return 150;
    case SH_ToolTipLabel_Opacity:
        return 255;
    case SH_Button_FocusPolicy:
        return Qt::StrongFocus;
    case SH_MessageBox_UseBorderForButtonSpacing:
        return 0;
    case SH_ToolButton_PopupDelay:
        return 600;
    case SH_SpinControls_DisableOnBounds:
        return 1;
    case SH_ComboBox_LayoutDirection:
        // Combo boxes stay left to right whatever the layout direction; their rectangles in
        // subControlRect are likewise not mirrored.
        return Qt::LeftToRight;
    case SH_ItemView_ShowDecorationSelected:
    case SH_ItemView_ActivateItemOnSingleClick:
        return 0;
    default:
        break;
    }
    return BaseStyle::styleHint(hint, option, widget, returnData);
}

// Turns the size of the contents into the size of the whole control. Where a case needs a certain
// option type and the cast fails, contentsSize comes back unchanged. Many cases replace the height
// with a fixed one, so a larger font does not make those controls taller.
QSize MorvantoStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& contentsSize, const QWidget* widget) const
{
    const int w = contentsSize.width();
    const int h = contentsSize.height();
    switch (type)
    {
    case CT_PushButton:
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button == nullptr)
        {
            return contentsSize;
        }
        int width = w + 10;
        // Text-only buttons are at least 75 wide; buttons with an icon have no minimum. The
        // auto-default extra comes afterwards: contents 40 wide give 50, raised to 75, then 77
        // with AutoDefaultButton.
        if (width <= 74 && button->icon.isNull())
        {
            width = 75;
        }
        if (button->features & QStyleOptionButton::AutoDefaultButton)
        {
            width += 2;
        }
        return QSize(width, kControlHeight);
    }
    case CT_CheckBox:
    case CT_RadioButton:
        return QSize(15, 15);
    case CT_ToolButton:
        return QSize(w + 6, kControlHeight);
    case CT_ComboBox:
    {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo == nullptr)
        {
            return contentsSize;
        }
        // Leaves the edit field of subControlRect 11 pixels wider than the contents, framed or
        // not: contents of 50 give a framed box of 77, whose field runs from 2 to 62.
        return QSize(w + 23 + (combo->frame ? 4 : 0), kControlHeight);
    }
    case CT_Splitter:
    case CT_Menu:
    case CT_ScrollBar:
    case CT_SizeGrip:
    case CT_GroupBox:
        return contentsSize;
    case CT_ProgressBar:
    case CT_Slider:
    case CT_LineEdit:
    case CT_SpinBox:
        return QSize(w, kControlHeight);
    case CT_MenuItem:
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item == nullptr)
        {
            return contentsSize;
        }
        // Only the width of the base style's answer is used. At most one of the three allowances
        // below is added, by the first test that matches. With a base of 100, no icon and a tab in
        // the text, the item is 100 - 6 + 20 + 20 + 25 = 159 wide.
        int base = BaseStyle::sizeFromContents(type, option, contentsSize, widget).width();
        if (item->icon.isNull())
        {
            base -= 6;
        }
        if (item->text.contains(QLatin1Char('\t')))
        {
            base += 20;
        }
        else if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        {
            QFont bold = item->font;
            bold.setWeight(QFont::Bold);
            base += QFontMetrics(bold).horizontalAdvance(item->text) -
                    QFontMetrics(item->font).horizontalAdvance(item->text);
        }
        else if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        {
            base += 12;
        }
        const int height = item->menuItemType == QStyleOptionMenuItem::Separator ? 7 : 17;
        return QSize(base + std::max(item->maxIconWidth, 20) + 25, height);
    }
    case CT_MenuBarItem:
        return w > 0 && h > 0 ? QSize(w + 12, 22) : QSize(w, 22);
    case CT_MenuBar:
        return QSize(BaseStyle::sizeFromContents(type, option, contentsSize, widget).width(), 23);
    case CT_TabBarTab:
    {
        const int padded = w + 10;
        // Tabs snap to 48, 64 or 96 and beyond that follow the contents. Contents of 35 give 48,
        // 36 give 64 and 52 give 96; 83 is the last to give 96 and 84 gives 97, so the width never
        // drops as the text grows.
        const int width = padded < 46 ? 48 : padded < 62 ? 64 : padded <= 93 ? 96 : w + 13;
        return QSize(width, kControlHeight);
    }
    case CT_TabWidget:
        return QSize(w + 4, h + 4);
    case CT_HeaderSection:
    {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        if (header == nullptr)
        {
            return contentsSize;
        }
        const int text = header->fontMetrics.horizontalAdvance(header->text);
        // The text is measured afresh and contentsSize is not used. The 8 matches the 4 pixels
        // SE_HeaderLabel takes off at each side. A text 50 wide gives 58, or 84 with an icon; an
        // icon alone gives 30.
        int width = text + 8;
        if (!header->icon.isNull())
        {
            width = text > 0 ? text + 34 : text + 30;
        }
        return QSize(width, kControlHeight);
    }
    default:
        break;
    }
    return BaseStyle::sizeFromContents(type, option, contentsSize, widget);
}

// Rectangles are worked out for a left-to-right layout and then mirrored inside option->rect by
// visualRect. The null check has to come first because the rect is read before the switch.
QRect MorvantoStyle::subElementRect(SubElement element, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (option == nullptr)
    {
        return QRect();
    }
    const QRect& rect = option->rect;
    switch (element)
    {
    case SE_CheckBoxIndicator:
    {
        const QRect indicator(rect.left(), rect.top() + (rect.height() - 15) / 2, 15, 15);
        return visualRect(option->direction, rect, indicator);
    }
    case SE_CheckBoxContents:
    {
        // The indicator comes back already mirrored; a second visualRect returns it to the
        // left-to-right position the next sum needs. Without it, right-to-left contents would be
        // measured from the wrong edge. In a rect 100 wide from 0 the indicator covers 0 to 14 and
        // the contents 20 to 98.
        const QRect indicator =
            visualRect(option->direction, rect, subElementRect(SE_CheckBoxIndicator, option, widget));
        const QRect contents(indicator.right() + 6, rect.top(), rect.width() - indicator.width() - 6,
                             rect.height());
        return visualRect(option->direction, rect, contents);
    }
    case SE_SliderFocusRect:
    case SE_ToolBoxTabContents:
    case SE_LineEditContents:
    // The classic Windows base insets the contents; the common base, which this look was made
    // against, does not.
    case SE_ProgressBarContents:
        return rect;
    case SE_HeaderLabel:
        return visualRect(option->direction, rect, rect.adjusted(4, 4, -4, -4));
    default:
        break;
    }
    return BaseStyle::subElementRect(element, option, widget);
}

namespace
{

// Length of a scroll bar's slider between the end buttons, maxlen long.
int ScrollBarSliderLength(const QStyleOptionSlider& bar, int maxlen)
{
    if (bar.maximum == bar.minimum)
    {
        return maxlen;
    }
    // In 64 bits: [INT_MIN, INT_MAX] would overflow an int.
    const qint64 range = qint64(bar.maximum) - qint64(bar.minimum);
    // This minimum stands when the range is above 1073741823 or negative; the proportional sum is
    // skipped for those.
    int length = 15;
    if (range <= 1073741823 && range >= 0)
    {
        const qint64 divisor = range + bar.pageStep;
        // A negative page step could cancel the range; such a bar gets the full length.
        if (divisor <= 0)
        {
            return maxlen;
        }
        // The slider takes the share of the space that one page has of range plus page. With
        // maxlen 154, a range of 100 and a page of 25 this is 25 * 154 / 125 = 30; a page of 10
        // gives 14, raised to 15.
        length = static_cast<int>(qint64(bar.pageStep) * maxlen / divisor);
        length = std::max(length, 15);
    }
    // Caps the minimum of 15 on short bars. On a bar shorter than its two buttons maxlen is
    // negative and so is the result, which makes the slider's rectangle empty.
    return std::min(length, maxlen);
}

// Places each part along the bar's length L, with fixed positions across it. Coordinates count
// from 0, 0 without the bar's own offset, so they suit a rect that starts at the origin. A
// sub-control without a case gives a null rectangle.
QRect ScrollBarRect(const QStyleOptionSlider& bar, QStyle::SubControl subControl)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int W = bar.rect.width();
    const int H = bar.rect.height();
    const int L = horizontal ? W : H;
    const int maxlen = L - 2 * kScrollBarButton;
    const int sliderlen = ScrollBarSliderLength(bar, maxlen);
    // Maps the value onto the span that the slider's own length leaves free. For a bar 200 long,
    // range 0 to 100, page 25 and value 50, the slider is 30, the span 124 and pos 62, so the
    // slider covers 85 to 114.
    const int pos = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                    maxlen - sliderlen, bar.upsideDown);
    const int sliderstart = pos + kScrollBarButton;
    // s and e keep the end buttons apart on bars too short for both. At L = 200 the buttons cover
    // 2 to 22 and 177 to 197; at L = 30 they shrink to 2 to 14 and 15 to 27.
    const int s = std::max(L - kScrollBarButton, L - L / 2);
    const int e = std::min(22, (L / 2) & ~1);

    // (along, across) corners for a horizontal bar; swapped for a vertical one.
    auto make = [horizontal](int a1, int c1, int a2, int c2)
    { return horizontal ? QRect(QPoint(a1, c1), QPoint(a2, c2)) : QRect(QPoint(c1, a1), QPoint(c2, a2)); };
    QRect result;
    switch (subControl)
    {
    // The buttons and the slider keep their place in right-to-left layouts.
    case QStyle::SC_ScrollBarSubLine:
        return make(2, 2, e, 12);
    case QStyle::SC_ScrollBarAddLine:
        return make(s, 2, L - 3, 12);
    case QStyle::SC_ScrollBarSlider:
        return make(sliderstart, 2, sliderstart + sliderlen - 1, 12);
    // The pages reach two pixels into the slider at each end.
    case QStyle::SC_ScrollBarSubPage:
        // With the slider at the start, this page is just 23 to 24. The 24 here, the 22 in e and
        // the 23 in the groove follow kScrollBarButton by hand and have to change with it.
        result = make(kScrollBarButton, 2, pos + 24, 22);
        break;
    case QStyle::SC_ScrollBarAddPage:
        result = make(sliderstart + sliderlen - 2, 2, L - 28, 22);
        break;
    case QStyle::SC_ScrollBarGroove:
        result = horizontal ? QRect(QPoint(23, 2), QPoint(W - 25, H - 3))
                            : QRect(QPoint(2, 23), QPoint(W - 3, H - 25));
        break;
    default:
        return QRect();
    }
    return QStyle::visualRect(bar.direction, bar.rect, result);
}

} // namespace

// An option of the wrong type, or a sub-control not handled for its control, falls through to
// BaseStyle. Scroll bars and tool buttons are the exception: once the cast succeeds, they are
// answered here for every part.
QRect MorvantoStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const
{
    if (option == nullptr)
    {
        return QRect();
    }
    const int W = option->rect.width();
    const int H = option->rect.height();
    switch (control)
    {
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
        {
            const int f = spin->frame ? 2 : 0;
            switch (subControl)
            {
            case SC_SpinBoxUp:
                // Up has 6 rows and down 5, together rows 2 to 12 of a control 15 high. The rows
                // do not follow H, so they rely on the height sizeFromContents gives.
                return QRect(QPoint(W - 13, 2), QPoint(W - 3, 7));
            case SC_SpinBoxDown:
                return QRect(QPoint(W - 13, 8), QPoint(W - 3, 12));
            case SC_SpinBoxFrame:
                return QRect(option->rect.topLeft(), QPoint(option->rect.right(), option->rect.top() + 14));
            case SC_SpinBoxEditField:
                return QRect(QPoint(f, f - 1), QPoint(W - 13 - f, H - 2));
            default:
                break;
            }
        }
        break;
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
        {
            const int f = combo->frame ? 2 : 0;
            switch (subControl)
            {
            case SC_ComboBoxFrame:
                return option->rect;
            case SC_ComboBoxEditField:
                return QRect(QPoint(f, f - 1), QPoint(W - 13 - f, H - 2));
            case SC_ComboBoxArrow:
                return QRect(QPoint(W - 11 - f, f), QPoint(W - 1 - f, f + 10));
            case SC_ComboBoxListBoxPopup:
            {
                QRect popup = option->rect;
                // The list may be wider than the box to show its longest entry whole.
                if (const auto* box = qobject_cast<const QComboBox*>(widget))
                {
                    const QFontMetrics metrics(box->font());
                    int widest = 0;
                    for (int i = 0; i < box->count(); ++i)
                    {
                        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
                    }
                    // The popup only ever grows: with W = 60 a text of 50 makes it 80 wide, while
                    // one of 30 leaves it at 60. Every item is measured on each call, so the cost
                    // rises with the list.
                    if (widest + 30 > W)
                    {
                        popup.setRight(popup.left() + widest + 29);
                    }
                }
                return popup;
            }
            default:
                break;
            }
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option))
        {
            return ScrollBarRect(*bar, subControl);
        }
        break;
    case CC_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option))
        {
            const bool horizontal = slider->orientation == Qt::Horizontal;
            if (subControl == SC_SliderGroove)
            {
                return horizontal ? QRect(QPoint(2, 2), QPoint(W - 4, 11))
                                  : QRect(QPoint(2, 2), QPoint(11, H - 4));
            }
            if (subControl == SC_SliderHandle)
            {
                const int thickness = PixelMetricSliderControlThickness(option);
                // The travel is the length less 24: on a slider 100 wide p runs from 0 to 76,
                // which takes the handle from 2 to 22 up to 78 to 98.
                const int p =
                    sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                            (horizontal ? W : H) - 24, slider->upsideDown);
                return horizontal ? QRect(QPoint(p + 2, 2), QPoint(p + 22, thickness + 1))
                                  : QRect(QPoint(2, p + 2), QPoint(thickness + 1, p + 22));
            }
        }
        break;
    case CC_ToolButton:
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option))
        {
            // The button is split only if it has the Menu feature without PopupDelay; otherwise
            // every sub-control, the menu part included, gets the whole rect.
            const bool menuArrow = (tool->features & QStyleOptionToolButton::Menu) &&
                                   !(tool->features & QStyleOptionToolButton::PopupDelay);
            QRect result = option->rect;
            if (menuArrow && subControl == SC_ToolButton)
            {
                result.setRight(result.right() - 15);
            }
            else if (menuArrow && subControl == SC_ToolButtonMenu)
            {
                // Meets the button part without a gap or overlap: at a width of 60 the button
                // covers 0 to 44 and the menu part 45 to 59. visualRect then moves the menu part
                // to the left in right-to-left layouts.
                result.setLeft(result.right() - 14);
            }
            return visualRect(option->direction, option->rect, result);
        }
        break;
    default:
        break;
    }
    return BaseStyle::subControlRect(control, option, subControl, widget);
}
