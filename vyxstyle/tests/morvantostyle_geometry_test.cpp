// Metrics, hints, contents sizes and rectangles of the pixmap style.

#include "vyxstyle/MorvantoStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <climits>
#include <iterator>
#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace
{

// Builds a rectangle from its two corner pixels, both of which belong to it, because the two-point
// QRect constructor counts the right column and the bottom row as inside. Corners(2, 2, 20, 12) is
// therefore 19 wide and 11 high, not 18 by 10.
QRect Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The factory hands ownership of a new style to its caller, so the pointer deletes it when the
// test ends. An unknown key would give null, and the tests dereference the result directly, so
// they depend on the Windows style being available.
std::unique_ptr<QStyle> WindowsStyle()
{
    return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Windows")));
}

// Pairs a metric with the answer expected when neither an option nor a widget is passed. A metric
// that depends on one of them needs its own test.
struct MetricCase
{
    QStyle::PixelMetric metric;
    int value;
};

// Every metric with a fixed answer; the three former default layout metrics are checked through
// their replacements below.
const MetricCase kMetrics[] = {
    {QStyle::PM_ButtonMargin, 6},
    {QStyle::PM_ButtonDefaultIndicator, 1},
    {QStyle::PM_MenuButtonIndicator, 15},
    {QStyle::PM_ButtonShiftHorizontal, 1},
    {QStyle::PM_ButtonShiftVertical, 1},
    {QStyle::PM_DefaultFrameWidth, 2},
    {QStyle::PM_SpinBoxFrameWidth, 2},
    {QStyle::PM_ComboBoxFrameWidth, 2},
    {QStyle::PM_MaximumDragDistance, 60},
    {QStyle::PM_ScrollBarExtent, 15},
    {QStyle::PM_ScrollBarSliderMin, 15},
    {QStyle::PM_SliderThickness, 21},
    {QStyle::PM_SliderLength, 21},
    {QStyle::PM_SliderTickmarkOffset, 2},
    {QStyle::PM_DockWidgetSeparatorExtent, 6},
    {QStyle::PM_TabBarTabOverlap, 3},
    {QStyle::PM_TabBarTabHSpace, 3},
    {QStyle::PM_TabBarTabVSpace, 3},
    {QStyle::PM_TabBarBaseHeight, 5},
    {QStyle::PM_TabBarBaseOverlap, -1},
    {QStyle::PM_ProgressBarChunkWidth, 9},
    {QStyle::PM_SplitterWidth, 9},
    {QStyle::PM_MenuScrollerHeight, 10},
    {QStyle::PM_MenuHMargin, 0},
    {QStyle::PM_MenuVMargin, 0},
    {QStyle::PM_MenuPanelWidth, 1},
    {QStyle::PM_MenuDesktopFrameWidth, 0},
    {QStyle::PM_MenuBarPanelWidth, 0},
    {QStyle::PM_MenuBarItemSpacing, 0},
    {QStyle::PM_MenuBarVMargin, 0},
    {QStyle::PM_MenuBarHMargin, 0},
    {QStyle::PM_IndicatorWidth, 15},
    {QStyle::PM_IndicatorHeight, 15},
    {QStyle::PM_ExclusiveIndicatorWidth, 12},
    {QStyle::PM_ExclusiveIndicatorHeight, 12},
    {QStyle::PM_HeaderMargin, 4},
    {QStyle::PM_HeaderGripMargin, 4},
    {QStyle::PM_TabBarTabShiftHorizontal, 0},
    {QStyle::PM_TabBarTabShiftVertical, 2},
    {QStyle::PM_TabBarScrollButtonWidth, 16},
    {QStyle::PM_ToolBarIconSize, 24},
    {QStyle::PM_ListViewIconSize, 16},
    {QStyle::PM_IconViewIconSize, 32},
    {QStyle::PM_SmallIconSize, 16},
    {QStyle::PM_LargeIconSize, 32},
    {QStyle::PM_ToolTipLabelFrameWidth, 1},
    {QStyle::PM_CheckBoxLabelSpacing, 6},
    {QStyle::PM_TabBarIconSize, 16},
    {QStyle::PM_DockWidgetTitleMargin, 3},
};

// Kept apart from kMetrics because the answer depends on whether the asker is a top-level window:
// 11 for a window, 9 otherwise.
const QStyle::PixelMetric kLayoutMargins[] = {QStyle::PM_LayoutLeftMargin, QStyle::PM_LayoutTopMargin,
                                              QStyle::PM_LayoutRightMargin, QStyle::PM_LayoutBottomMargin};
const QStyle::PixelMetric kLayoutSpacings[] = {QStyle::PM_LayoutHorizontalSpacing,
                                               QStyle::PM_LayoutVerticalSpacing};

struct HintCase
{
    QStyle::StyleHint hint;
    int value;
};

// These hints are asked without an option. The table also serves as an exclusion list: a hint
// named here is left out of the comparison with the Windows style, so adding or removing a row
// changes both checks and the expected count of 35.
const HintCase kHints[] = {
    {QStyle::SH_EtchDisabledText, 0},
    {QStyle::SH_DitherDisabledText, 0},
    {QStyle::SH_ScrollBar_ScrollWhenPointerLeavesControl, 1},
    {QStyle::SH_TabBar_SelectMouseType, QEvent::MouseButtonPress},
    {QStyle::SH_TabBar_Alignment, Qt::AlignLeft},
    {QStyle::SH_Slider_SnapToValue, 1},
    {QStyle::SH_PrintDialog_RightAlignButtons, 1},
    {QStyle::SH_MainWindow_SpaceBelowMenuBar, 0},
    {QStyle::SH_FontDialog_SelectAssociatedText, 1},
    {QStyle::SH_Menu_SubMenuPopupDelay, 256},
    {QStyle::SH_ScrollView_FrameOnlyAroundContents, 0},
    {QStyle::SH_MenuBar_AltKeyNavigation, 1},
    {QStyle::SH_ComboBox_ListMouseTracking, 1},
    {QStyle::SH_Menu_MouseTracking, 1},
    {QStyle::SH_MenuBar_MouseTracking, 1},
    {QStyle::SH_Widget_ShareActivation, 0},
    {QStyle::SH_ComboBox_Popup, 0},
    {QStyle::SH_Slider_StopMouseOverSlider, 1},
    {QStyle::SH_BlinkCursorWhenTextSelected, 1},
    {QStyle::SH_Menu_Scrollable, 0},
    {QStyle::SH_GroupBox_TextLabelVerticalAlignment, Qt::AlignVCenter},
    {QStyle::SH_GroupBox_TextLabelColor, 0},
    {QStyle::SH_Menu_SloppySubMenus, 0},
    {QStyle::SH_TabBar_PreferNoArrows, 0},
    {QStyle::SH_UnderlineShortcut, 1},
    {QStyle::SH_SpinBox_ClickAutoRepeatRate, 150},
    {QStyle::SH_ToolTipLabel_Opacity, 255},
    {QStyle::SH_Button_FocusPolicy, Qt::StrongFocus},
    {QStyle::SH_MessageBox_UseBorderForButtonSpacing, 0},
    {QStyle::SH_ToolButton_PopupDelay, 600},
    {QStyle::SH_SpinControls_DisableOnBounds, 1},
    {QStyle::SH_ComboBox_LayoutDirection, Qt::LeftToRight},
    {QStyle::SH_ItemView_ShowDecorationSelected, 0},
    {QStyle::SH_ItemView_ActivateItemOnSingleClick, 0},
};

// Builds the option shared by the scroll bar and slider tests, with its rectangle at the origin.
// Position and value are set alike, so the result does not depend on which of them a rule reads.
// Nothing is validated, because the tests pass inverted ranges, negative page steps and zero sizes
// on purpose. Fields not set here keep Qt's defaults, among them left-to-right direction and no
// tick marks.
QStyleOptionSlider Bar(int width, int height, int minimum, int maximum, int pageStep, int value,
                       Qt::Orientation orientation = Qt::Horizontal)
{
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, width, height);
    bar.orientation = orientation;
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.pageStep = pageStep;
    bar.sliderPosition = bar.sliderValue = value;
    return bar;
}

} // namespace

TEST(MorvantoStyleGeometry, FixedMetricsAndLayoutMargins)
{
    MorvantoStyle style;
    for (const MetricCase& c : kMetrics)
        EXPECT_EQ(c.value, style.pixelMetric(c.metric)) << c.metric;
    // Pins the table's length. A row lost by accident would otherwise go unnoticed here and hand
    // its metric to the comparison with the Windows style in the next test.
    EXPECT_EQ(49u, std::size(kMetrics)); // with PM_SliderControlThickness and the 3 layout ones, 53

    // A widget without a parent is a window and one with a parent is not, so this pair covers both
    // margins without showing anything.
    QWidget window;
    QWidget child(&window);
    QStyleOption windowOption;
    // The state flag alone must be enough to get the window margin, since the second check below
    // passes this option with a null widget.
    windowOption.state = QStyle::State_Window;
    for (QStyle::PixelMetric m : kLayoutMargins)
    {
        EXPECT_EQ(11, style.pixelMetric(m, nullptr, &window)) << m;
        EXPECT_EQ(11, style.pixelMetric(m, &windowOption, nullptr)) << m;
        EXPECT_EQ(9, style.pixelMetric(m, nullptr, &child)) << m;
        EXPECT_EQ(9, style.pixelMetric(m)) << m;
    }
    for (QStyle::PixelMetric m : kLayoutSpacings)
        EXPECT_EQ(6, style.pixelMetric(m, nullptr, &window)) << m;
}

// Splits the enum ranges in two: values the style answers itself, which the tables pin, and the
// rest, which must equal a separately created Windows style. A metric or hint that the style
// starts to answer differently has to be added to a table, or the comparison here fails.
TEST(MorvantoStyleGeometry, UnlistedMetricsAndHintsAreTheWindowsStyles)
{
    MorvantoStyle style;
    const auto windows = WindowsStyle();
    // The base derives the sub-menu overlap from the menu panel width, which this style answers.
    EXPECT_EQ(-1, style.pixelMetric(QStyle::PM_SubMenuOverlap));
    // Collects the metrics that must not be compared. The slider thickness and the sub-menu
    // overlap are named by hand because neither is in the tables, yet both may differ from the
    // Windows style.
    std::set<int> listed = {QStyle::PM_SliderControlThickness, QStyle::PM_SubMenuOverlap};
    for (const MetricCase& c : kMetrics)
        listed.insert(c.metric);
    for (QStyle::PixelMetric m : kLayoutMargins)
        listed.insert(m);
    for (QStyle::PixelMetric m : kLayoutSpacings)
        listed.insert(m);
    QWidget widget;
    QStyleOption option;
    // Fills the option from a real widget, so the second comparison also covers answers that
    // depend on state, palette or font. Both styles get the same option and widget, which leaves
    // the style as the sole difference.
    option.initFrom(&widget);
    int compared = 0;
    for (int m = 0; m <= int(QStyle::PM_LineEditIconMargin); ++m)
    {
        if (listed.count(m))
            continue;
        const auto metric = static_cast<QStyle::PixelMetric>(m);
        EXPECT_EQ(windows->pixelMetric(metric), style.pixelMetric(metric)) << m;
        EXPECT_EQ(windows->pixelMetric(metric, &option, &widget), style.pixelMetric(metric, &option, &widget))
            << m;
        ++compared;
    }
    // Guards against an empty pass: if the exclusion set grew to swallow nearly the whole range,
    // the loop would check next to nothing and still succeed.
    EXPECT_GT(compared, 30);

    // The grid line colour depends on the option's palette, so it has no fixed value for the table
    // and is checked in a test of its own.
    std::set<int> hints = {QStyle::SH_Table_GridLineColor};
    for (const HintCase& c : kHints)
    {
        EXPECT_EQ(c.value, style.styleHint(c.hint)) << c.hint;
        hints.insert(c.hint);
    }
    // The 34 table rows plus the grid line colour. Because this is a set, a hint listed twice
    // would also lower the count and fail here.
    EXPECT_EQ(35u, hints.size());
    for (int h = 0; h <= int(QStyle::SH_SpinBox_SelectOnStep); ++h)
    {
        if (hints.count(h))
            continue;
        const auto hint = static_cast<QStyle::StyleHint>(h);
        EXPECT_EQ(windows->styleHint(hint), style.styleHint(hint)) << h;
        EXPECT_EQ(windows->styleHint(hint, &option, &widget), style.styleHint(hint, &option, &widget)) << h;
    }
}

TEST(MorvantoStyleGeometry, GridLineColourIsTheWindowColour)
{
    MorvantoStyle style;
    // Without an option there is no palette to read, and -1 is the answer expected for that case.
    EXPECT_EQ(-1, style.styleHint(QStyle::SH_Table_GridLineColor));
    QStyleOption option;
    option.palette.setColor(QPalette::Window, QColor(57, 57, 57));
    // The colour comes back as a signed int holding alpha, red, green and blue. Opaque (57, 57,
    // 57) is 0xFF393939, and since the top bit is set it reads as 0xFF393939 - 2^32 = -13027015. A
    // negative result is thus a normal colour here.
    EXPECT_EQ(-13027015, style.styleHint(QStyle::SH_Table_GridLineColor, &option));
    // The palette's current colour group answers.
    option.palette.setColor(QPalette::Disabled, QPalette::Window, QColor(1, 2, 3));
    // The Disabled colour set above has no effect on the answer until this call, because a palette
    // starts out in the Active group, whose window colour is still (57, 57, 57).
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    EXPECT_EQ(static_cast<int>(qRgb(1, 2, 3)), style.styleHint(QStyle::SH_Table_GridLineColor, &option));
}

// Checks how much of a slider's cross-section is left to the control once tick marks take their
// share. For a height of 21 the values fit this rule: take 2 px off both sides, which leaves 17,
// the answer without ticks. Ticks on one side start from 6 + 21 / 4 = 11 and add two thirds of the
// remaining 6, giving 15. Ticks on both sides start from 6 and add half of the remaining 11,
// rounded down, giving 11.
TEST(MorvantoStyleGeometry, SliderControlThickness)
{
    MorvantoStyle style;
    const struct
    {
        QSlider::TickPosition ticks;
        int thickness;
    } cases[] = {
        {QSlider::NoTicks, 17},
        {QSlider::TicksAbove, 15},
        {QSlider::TicksBelow, 15},
        {QSlider::TicksBothSides, 11},
    };
    for (const auto& c : cases)
    {
        QStyleOptionSlider slider = Bar(124, 21, 0, 100, 10, 0);
        slider.tickPosition = c.ticks;
        // The generic metric query and the direct method must agree, so both are asked with the
        // same option.
        EXPECT_EQ(c.thickness, style.pixelMetric(QStyle::PM_SliderControlThickness, &slider)) << c.ticks;
        EXPECT_EQ(c.thickness, style.PixelMetricSliderControlThickness(&slider)) << c.ticks;
        // A vertical slider measures its width.
        slider.orientation = Qt::Vertical;
        // The rectangle has to be turned together with the orientation. Changing the orientation
        // alone would measure the width of 124 instead of 21.
        slider.rect = QRect(0, 0, 21, 124);
        EXPECT_EQ(c.thickness, style.PixelMetricSliderControlThickness(&slider)) << c.ticks;
    }
    // Little room: the thickness of the tick rule alone.
    QStyleOptionSlider narrow = Bar(100, 10, 0, 100, 10, 0);
    narrow.tickPosition = QSlider::TicksBothSides;
    // A height of 10 less 2 px on both sides leaves 6, which the starting thickness of 6 uses up
    // entirely, so there is nothing left to share out.
    EXPECT_EQ(6, style.PixelMetricSliderControlThickness(&narrow));

    // A plain option carries no slider data, so it is treated like a missing one and gives 0 even
    // though its rectangle is large enough.
    QStyleOption plain;
    plain.rect = QRect(0, 0, 124, 21);
    EXPECT_EQ(0, style.pixelMetric(QStyle::PM_SliderControlThickness));
    EXPECT_EQ(0, style.pixelMetric(QStyle::PM_SliderControlThickness, &plain));
}

TEST(MorvantoStyleGeometry, ContentsSizes)
{
    MorvantoStyle style;
    const QSize text(60, 13);
    // Returns the push button size for a text width with or without an icon and the auto-default
    // flag. The icon is built from a filled pixmap so that it is not null, which is what makes it
    // count as present.
    auto push = [&](bool icon, bool autoDefault, int width)
    {
        QStyleOptionButton button;
        if (icon)
        {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::red);
            button.icon = QIcon(pixmap);
        }
        if (autoDefault)
            button.features |= QStyleOptionButton::AutoDefaultButton;
        return style.sizeFromContents(QStyle::CT_PushButton, &button, QSize(width, 13));
    };
    // The width is the text plus 10, raised to at least 75 when there is no icon: 60 + 10 = 70
    // becomes 75. The contents height of 13 does not matter, as the result is 15 high in these
    // cases.
    EXPECT_EQ(QSize(75, 15), push(false, false, 60));
    EXPECT_EQ(QSize(70, 15), push(true, false, 60));
    // The 2 px for an auto-default button come after the minimum is applied: 70 is raised to 75
    // and then becomes 77. Adding them first would give 72, raised to 75.
    EXPECT_EQ(QSize(77, 15), push(false, true, 60));
    EXPECT_EQ(QSize(72, 15), push(true, true, 60));
    EXPECT_EQ(QSize(75, 15), push(false, false, 64)); // 74: still raised
    EXPECT_EQ(QSize(75, 15), push(false, false, 65));
    EXPECT_EQ(QSize(76, 15), push(false, false, 66));

    // Tab widths step through 48, 64 and 96. The text width plus 13 is raised to the next step, so
    // 35 gives exactly 48 while 36 gives 49 and moves on to 64. Past 96 the sum stands as it is:
    // 84 + 13 = 97. The pairs sit on both sides of each border.
    const int tabs[][2] = {{35, 48}, {36, 64}, {51, 64}, {52, 96}, {83, 96}, {84, 97}};
    for (const auto& t : tabs)
        EXPECT_EQ(QSize(t[1], 15), style.sizeFromContents(QStyle::CT_TabBarTab, nullptr, QSize(t[0], 20)))
            << t[0];

    QStyleOptionComboBox combo;
    combo.frame = true;
    // 100 plus 23, plus the frame width of 2 on both sides, makes 127. Without the frame the 4 px
    // drop out and 123 remain. The requested height of 30 gives way to 15.
    EXPECT_EQ(QSize(127, 15), style.sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(100, 30)));
    combo.frame = false;
    EXPECT_EQ(QSize(123, 15), style.sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(100, 30)));

    // Sizes expected for contents of 40 by 30 with a null option. Some types replace the height or
    // the whole size, some add to it, such as 12 px of width for a menu bar item or 4 px both ways
    // for a tab widget, and others return the contents unchanged.
    const struct
    {
        QStyle::ContentsType type;
        QSize size;
    } fixed[] = {
        {QStyle::CT_CheckBox, QSize(15, 15)},
        {QStyle::CT_RadioButton, QSize(15, 15)},
        {QStyle::CT_ToolButton, QSize(46, 15)},
        {QStyle::CT_Splitter, QSize(40, 30)},
        {QStyle::CT_Menu, QSize(40, 30)},
        {QStyle::CT_ScrollBar, QSize(40, 30)},
        {QStyle::CT_SizeGrip, QSize(40, 30)},
        {QStyle::CT_GroupBox, QSize(40, 30)},
        {QStyle::CT_ProgressBar, QSize(40, 15)},
        {QStyle::CT_Slider, QSize(40, 15)},
        {QStyle::CT_LineEdit, QSize(40, 15)},
        {QStyle::CT_SpinBox, QSize(40, 15)},
        {QStyle::CT_MenuBarItem, QSize(52, 22)},
        {QStyle::CT_TabWidget, QSize(44, 34)},
        // without the option their rules need, the contents size
        {QStyle::CT_PushButton, QSize(40, 30)},
        {QStyle::CT_ComboBox, QSize(40, 30)},
        {QStyle::CT_MenuItem, QSize(40, 30)},
        {QStyle::CT_HeaderSection, QSize(40, 30)},
    };
    for (const auto& f : fixed)
        EXPECT_EQ(f.size, style.sizeFromContents(f.type, nullptr, QSize(40, 30))) << f.type;
    // A menu bar item with a zero width or height gets no 12 px of padding, so the widths stay 0
    // and 40, while the height is still 22.
    EXPECT_EQ(QSize(0, 22), style.sizeFromContents(QStyle::CT_MenuBarItem, nullptr, QSize(0, 30)));
    EXPECT_EQ(QSize(40, 22), style.sizeFromContents(QStyle::CT_MenuBarItem, nullptr, QSize(40, 0)));

    const auto windows = WindowsStyle();
    QStyleOptionMenuItem bar;
    // The width is left to the Windows style and the height is fixed at 23, so the expected size
    // is put together from both.
    EXPECT_EQ(QSize(windows->sizeFromContents(QStyle::CT_MenuBar, &bar, QSize(300, 20)).width(), 23),
              style.sizeFromContents(QStyle::CT_MenuBar, &bar, QSize(300, 20)));
}

// The size comes from the option's text and icon, and the contents size of 1 by 1 is ignored. The
// margin of 4 on both sides gives 8 for an empty header. A 16 px icon adds 22, making 30, and text
// next to an icon adds its own width plus 4 more, hence t + 34. Text alone gives t + 8.
TEST(MorvantoStyleGeometry, HeaderSectionSizeFollowsTheText)
{
    MorvantoStyle style;
    QStyleOptionHeader header;
    header.fontMetrics = QFontMetrics(MorvantoStyle::StandardFont());
    EXPECT_EQ(QSize(8, 15), style.sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(1, 1)));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    header.icon = QIcon(pixmap);
    EXPECT_EQ(QSize(30, 15), style.sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(1, 1)));
    header.text = QStringLiteral("Server name");
    const int t = header.fontMetrics.horizontalAdvance(header.text);
    // Stops the test if the font yields no text width, because the sizes below would then no
    // longer show that the text is measured.
    ASSERT_GT(t, 0);
    EXPECT_EQ(QSize(t + 34, 15), style.sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(1, 1)));
    header.icon = QIcon();
    EXPECT_EQ(QSize(t + 8, 15), style.sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(1, 1)));
}

TEST(MorvantoStyleGeometry, MenuItemSizeBuildsOnTheWindowsWidth)
{
    MorvantoStyle style;
    const auto windows = WindowsStyle();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    const QFont font = MorvantoStyle::StandardFont();
    QFont bold = font;
    bold.setBold(true);
    const QString text = QStringLiteral("Default entry");
    // The additional width the same text needs in bold. It is measured rather than written down
    // because it depends on the font in use.
    const int boldExtra =
        QFontMetrics(bold).horizontalAdvance(text) - QFontMetrics(font).horizontalAdvance(text);

    // The sums in the extra column are kept unreduced so their parts can be read. An item without
    // an icon loses 6, the icon column takes 20 or maxIconWidth if that is larger, a tab adds 20,
    // a submenu adds 12, and 25 goes on at the end. Plain "Open" is -6 + 20 + 25 = 39, and with a
    // maxIconWidth of 30 it is 49. A default item gets the bold difference when its text has no
    // tab.
    const struct
    {
        QStyleOptionMenuItem::MenuItemType type;
        QString text;
        bool icon;
        int maxIconWidth;
        int extra; // beyond the Windows width
        int height;
    } cases[] = {
        {QStyleOptionMenuItem::Normal, QStringLiteral("Open"), false, 0, -6 + 20 + 25, 17},
        {QStyleOptionMenuItem::Normal, QStringLiteral("Open"), true, 16, 20 + 25, 17},
        {QStyleOptionMenuItem::Normal, QStringLiteral("Open"), false, 30, -6 + 30 + 25, 17},
        {QStyleOptionMenuItem::Normal, QStringLiteral("Open\tCtrl+O"), false, 0, -6 + 20 + 20 + 25, 17},
        {QStyleOptionMenuItem::DefaultItem, text, false, 0, -6 + boldExtra + 20 + 25, 17},
        {QStyleOptionMenuItem::DefaultItem, text + QStringLiteral("\tF2"), false, 0, -6 + 20 + 20 + 25, 17},
        {QStyleOptionMenuItem::SubMenu, QStringLiteral("More"), false, 0, -6 + 12 + 20 + 25, 17},
        {QStyleOptionMenuItem::Separator, QString(), false, 0, -6 + 20 + 25, 7},
    };
    for (const auto& c : cases)
    {
        QStyleOptionMenuItem item;
        item.menuItemType = c.type;
        item.text = c.text;
        item.font = font;
        item.fontMetrics = QFontMetrics(font);
        item.maxIconWidth = c.maxIconWidth;
        if (c.icon)
            item.icon = QIcon(pixmap);
        // Measured in the regular font even for the default item, so the bold difference has to
        // come from the style and not from the input.
        const QSize contents(QFontMetrics(font).horizontalAdvance(c.text), 13);
        // The base width comes from the Windows style for the identical item, so whatever that
        // style adds by itself is already included and does not belong in the extra column.
        const int base = windows->sizeFromContents(QStyle::CT_MenuItem, &item, contents).width();
        EXPECT_EQ(QSize(base + c.extra, c.height),
                  style.sizeFromContents(QStyle::CT_MenuItem, &item, contents))
            << qPrintable(c.text) << " " << c.type;
    }
}

// Checks that the heights from the size tests reach real widgets: 17 for an entry, 7 for a
// separator and 23 for the menu bar. The widgets are laid out on request and are not shown.
TEST(MorvantoStyleGeometry, LiveMenuAndMenuBarHeights)
{
    MorvantoStyle style;
    QMenu menu;
    // setStyle() does not take ownership. The style is declared before the menu and the bar, so it
    // is destroyed after them and outlives their use of it.
    menu.setStyle(&style);
    QAction* first = menu.addAction(QStringLiteral("First"));
    QAction* separator = menu.addSeparator();
    QAction* last = menu.addAction(QStringLiteral("Last\tCtrl+L"));
    EXPECT_EQ(17, menu.actionGeometry(first).height());
    EXPECT_EQ(7, menu.actionGeometry(separator).height());
    EXPECT_EQ(17, menu.actionGeometry(last).height());

    QMenuBar bar;
    bar.setStyle(&style);
    bar.addMenu(QStringLiteral("File"));
    bar.addMenu(QStringLiteral("View"));
    EXPECT_EQ(23, bar.sizeHint().height());
}

TEST(MorvantoStyleGeometry, ScrollBarRectangles)
{
    MorvantoStyle style;
    auto rect = [&](const QStyleOptionSlider& bar, QStyle::SubControl sc)
    { return style.subControlRect(QStyle::CC_ScrollBar, &bar, sc); };

    // The bar is too short for two full buttons of 21 px, so they shrink to meet at the middle, 40
    // / 2 = 20, and share that column. The frame of 2 px puts the outer edges at 2 and 37.
    const QStyleOptionSlider shortBar = Bar(40, 15, 0, 100, 10, 0);
    EXPECT_EQ(Corners(2, 2, 20, 12), rect(shortBar, QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(Corners(20, 2, 37, 12), rect(shortBar, QStyle::SC_ScrollBarAddLine));

    const QStyleOptionSlider bar = Bar(200, 15, 0, 100, 10, 50);
    EXPECT_EQ(Corners(2, 2, 22, 12), rect(bar, QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(Corners(177, 2, 197, 12), rect(bar, QStyle::SC_ScrollBarAddLine));
    // The room between the buttons is 200 - 2 * 23 = 154. A page step of 10 over a range of 100
    // gives 10 * 154 / 110 = 14, which is raised to the minimum of 15. That leaves 139 px of
    // travel, and half of it, rounded up to 70, puts the left edge at 23 + 70 = 93.
    EXPECT_EQ(Corners(93, 2, 107, 12), rect(bar, QStyle::SC_ScrollBarSlider));
    EXPECT_EQ(Corners(23, 2, 175, 12), rect(bar, QStyle::SC_ScrollBarGroove));
    EXPECT_EQ(Corners(23, 2, 94, 22), rect(bar, QStyle::SC_ScrollBarSubPage)); // reaches into the slider
    // Like the other page area, this one overlaps the slider by two columns, here 106 and 107.
    EXPECT_EQ(Corners(106, 2, 172, 22), rect(bar, QStyle::SC_ScrollBarAddPage));
    EXPECT_EQ(QRect(), rect(bar, QStyle::SC_ScrollBarFirst));
    EXPECT_EQ(QRect(), rect(bar, QStyle::SC_ScrollBarLast));

    // Slider lengths: full with nothing to scroll or a page step that cancels the range, 15 px
    // for huge or inverted ranges, never longer than the room between the buttons.
    const struct
    {
        int width, minimum, maximum, pageStep;
        int length;
    } lengths[] = {
        {200, 40, 40, 10, 154},       {200, 0, 100, -100, 154},        {200, 0, 100, -150, 154},
        {200, 0, INT_MAX, 10, 15},    {200, INT_MIN, INT_MAX, 10, 15}, {200, 100, 0, 10, 15},
        {200, 0, 1073741823, 10, 15}, {200, 0, 100, 1000000, 153},     {200, 0, 100, 1000, 140},
        {50, 0, 100, 10, 4},          {200, 0, 100, -50, 15},
    };
    for (const auto& l : lengths)
    {
        const QRect slider =
            rect(Bar(l.width, 15, l.minimum, l.maximum, l.pageStep, l.minimum), QStyle::SC_ScrollBarSlider);
        EXPECT_EQ(l.length, slider.width()) << l.minimum << ".." << l.maximum << " page " << l.pageStep;
        // The value equals the minimum in these cases, so the slider must start right after the
        // first button, at 2 + 21 = 23, whatever its length.
        EXPECT_EQ(23, slider.left()) << l.minimum << ".." << l.maximum << " page " << l.pageStep;
    }
    // A slider that fills the room ends at 23 + 154 - 1 = 176, one pixel past the end of the
    // groove at 175.
    EXPECT_EQ(Corners(23, 2, 176, 12), rect(Bar(200, 15, 40, 40, 10, 40), QStyle::SC_ScrollBarSlider));

    // Vertical bars run the same rules down.
    const QStyleOptionSlider vertical = Bar(15, 200, 0, 100, 10, 50, Qt::Vertical);
    EXPECT_EQ(Corners(2, 2, 12, 22), rect(vertical, QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(Corners(2, 177, 12, 197), rect(vertical, QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(Corners(2, 93, 12, 107), rect(vertical, QStyle::SC_ScrollBarSlider));
    EXPECT_EQ(Corners(2, 23, 12, 175), rect(vertical, QStyle::SC_ScrollBarGroove));

    // Right to left: only the groove and the pages are mirrored.
    QStyleOptionSlider rtl = bar;
    rtl.direction = Qt::RightToLeft;
    for (QStyle::SubControl sc :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSlider})
        EXPECT_EQ(rect(bar, sc), rect(rtl, sc)) << sc;
    for (QStyle::SubControl sc :
         {QStyle::SC_ScrollBarGroove, QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage})
        EXPECT_EQ(QStyle::visualRect(Qt::RightToLeft, bar.rect, rect(bar, sc)), rect(rtl, sc)) << sc;
    // Mirroring inside a 200 px bar maps column x to 199 - x, so the groove from 23 to 175 becomes
    // 24 to 176. The literal backs up the loop above, which takes its expectation from
    // visualRect().
    EXPECT_EQ(Corners(24, 2, 176, 12), rect(rtl, QStyle::SC_ScrollBarGroove));
}

TEST(MorvantoStyleGeometry, SubElementRectangles)
{
    MorvantoStyle style;
    QStyleOptionButton check;
    check.rect = QRect(0, 0, 100, 21);
    // The 15 px indicator is centred in the height of 21: (21 - 15) / 2 = 3, so it covers rows 3
    // to 17. In the right-to-left case below, columns 0 to 14 become 85 to 99.
    EXPECT_EQ(Corners(0, 3, 14, 17), style.subElementRect(QStyle::SE_CheckBoxIndicator, &check));
    EXPECT_EQ(Corners(20, 0, 98, 20), style.subElementRect(QStyle::SE_CheckBoxContents, &check));
    check.direction = Qt::RightToLeft;
    EXPECT_EQ(Corners(85, 3, 99, 17), style.subElementRect(QStyle::SE_CheckBoxIndicator, &check));
    EXPECT_EQ(Corners(1, 0, 79, 20), style.subElementRect(QStyle::SE_CheckBoxContents, &check));

    QStyleOption option;
    // The origin is off zero so that an answer computed from the size alone, without the position,
    // would be noticed.
    option.rect = QRect(10, 20, 100, 30);
    for (QStyle::SubElement se : {QStyle::SE_SliderFocusRect, QStyle::SE_ToolBoxTabContents,
                                  QStyle::SE_LineEditContents, QStyle::SE_ProgressBarContents})
        EXPECT_EQ(option.rect, style.subElementRect(se, &option)) << se;
    // The rectangle runs from (10, 20) to (109, 49), and the header margin of 4 is taken off on
    // all four sides.
    EXPECT_EQ(Corners(14, 24, 105, 45), style.subElementRect(QStyle::SE_HeaderLabel, &option));

    // Elements left to the base.
    const auto windows = WindowsStyle();
    QStyleOptionButton push;
    push.rect = QRect(0, 0, 80, 15);
    EXPECT_EQ(windows->subElementRect(QStyle::SE_PushButtonFocusRect, &push),
              style.subElementRect(QStyle::SE_PushButtonFocusRect, &push));
}

TEST(MorvantoStyleGeometry, ComplexControlRectangles)
{
    MorvantoStyle style;
    QStyleOptionComboBox combo;
    combo.rect = QRect(0, 0, 100, 15);
    combo.frame = true;
    EXPECT_EQ(Corners(2, 1, 85, 13),
              style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField));
    // The arrow is a square of 11 px inside the frame, ending at 99 - 2 = 97. Without the frame it
    // moves 2 px right and up, to end at 99.
    EXPECT_EQ(Corners(87, 2, 97, 12),
              style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow));
    EXPECT_EQ(combo.rect, style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxFrame));
    combo.frame = false;
    EXPECT_EQ(Corners(0, -1, 87, 13),
              style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField));
    EXPECT_EQ(Corners(89, 0, 99, 10),
              style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow));

    // The popup list is widened to its longest entry only for a real combo box.
    EXPECT_EQ(combo.rect, style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxListBoxPopup));
    QComboBox box;
    box.addItems(
        {QStringLiteral("a"), QStringLiteral("A rather long entry of the list, longer than the box")});
    const int widest = QFontMetrics(box.font()).horizontalAdvance(box.itemText(1));
    // The entry must need more than the 100 px of the option's rectangle, otherwise the popup
    // would not have to grow and the next check would prove nothing.
    ASSERT_GT(widest + 30, 100);
    EXPECT_EQ(Corners(0, 0, widest + 29, 14),
              style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxListBoxPopup, &box));
    // With two short entries left, the popup falls back to the width of the control, so the list
    // can widen the popup but not narrow it.
    box.setItemText(1, QStringLiteral("b"));
    EXPECT_EQ(combo.rect,
              style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxListBoxPopup, &box));

    QStyleOptionSpinBox spin;
    spin.rect = QRect(5, 5, 60, 15);
    spin.frame = true;
    // The expected button and edit field positions count from zero, while the frame below keeps
    // the option's origin of (5, 5). The 11 rows inside the frame are split unevenly, with rows 2
    // to 7 for up and 8 to 12 for down.
    EXPECT_EQ(Corners(47, 2, 57, 7), style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp));
    EXPECT_EQ(Corners(47, 8, 57, 12),
              style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxDown));
    EXPECT_EQ(Corners(2, 1, 45, 13),
              style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField));
    EXPECT_EQ(Corners(5, 5, 64, 19),
              style.subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxFrame));

    QStyleOptionSlider slider = Bar(124, 21, 0, 100, 10, 50);
    // The handle is 21 px long, the slider length metric, and 17 px thick, which is the control
    // thickness of a slider without ticks. The vertical case below swaps the axes and expects the
    // same numbers.
    EXPECT_EQ(Corners(52, 2, 72, 18),
              style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle));
    EXPECT_EQ(Corners(2, 2, 120, 11),
              style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove));
    slider = Bar(21, 124, 0, 100, 10, 50, Qt::Vertical);
    EXPECT_EQ(Corners(2, 52, 18, 72),
              style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle));
    EXPECT_EQ(Corners(2, 2, 11, 120),
              style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove));

    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 60, 20);
    tool.features = QStyleOptionToolButton::Menu;
    // The menu part takes the 15 px of the menu button indicator metric, columns 45 to 59, and the
    // button keeps the rest. Right to left swaps the two sides.
    EXPECT_EQ(Corners(45, 0, 59, 19),
              style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButtonMenu));
    EXPECT_EQ(Corners(0, 0, 44, 19),
              style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButton));
    tool.direction = Qt::RightToLeft;
    EXPECT_EQ(Corners(0, 0, 14, 19),
              style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButtonMenu));
    EXPECT_EQ(Corners(15, 0, 59, 19),
              style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButton));
    // Adds the flag to Menu instead of replacing it. With a delayed popup there is no separate
    // menu part, so both parts cover the whole button.
    tool.features |= QStyleOptionToolButton::PopupDelay;
    EXPECT_EQ(tool.rect, style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButtonMenu));
    EXPECT_EQ(tool.rect, style.subControlRect(QStyle::CC_ToolButton, &tool, QStyle::SC_ToolButton));
}

// Runs the enum ranges through the style with null options. Rectangles must come back as a default
// QRect, while the metric, hint and size loops discard their results and just require the calls to
// return.
TEST(MorvantoStyleGeometry, NullOptionsAndEmptyRectsNeverCrash)
{
    MorvantoStyle style;
    for (int se = 0; se <= int(QStyle::SE_PushButtonBevel); ++se)
        EXPECT_EQ(QRect(), style.subElementRect(static_cast<QStyle::SubElement>(se), nullptr)) << se;
    for (int cc = 0; cc <= int(QStyle::CC_MdiControls); ++cc)
        for (QStyle::SubControl sc : {QStyle::SC_None, QStyle::SC_ScrollBarSlider, QStyle::SC_All})
            EXPECT_EQ(QRect(), style.subControlRect(static_cast<QStyle::ComplexControl>(cc), nullptr, sc))
                << cc;
    for (int pm = 0; pm <= int(QStyle::PM_LineEditIconMargin); ++pm)
        style.pixelMetric(static_cast<QStyle::PixelMetric>(pm));
    for (int sh = 0; sh <= int(QStyle::SH_SpinBox_SelectOnStep); ++sh)
        style.styleHint(static_cast<QStyle::StyleHint>(sh));
    for (int ct = 0; ct <= int(QStyle::CT_ItemViewItem); ++ct)
        style.sizeFromContents(static_cast<QStyle::ContentsType>(ct), nullptr, QSize(10, 10));

    // Empty and inverted rectangles.
    for (const QRect& r : {QRect(), QRect(0, 0, 1, 1), QRect(5, 5, -3, -3)})
    {
        QStyleOptionSlider bar = Bar(0, 0, 0, 100, 10, 50);
        bar.rect = r;
        for (QStyle::SubControl sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                      QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarGroove})
            style.subControlRect(QStyle::CC_ScrollBar, &bar, sc);
        style.subControlRect(QStyle::CC_Slider, &bar, QStyle::SC_SliderHandle);
        style.PixelMetricSliderControlThickness(&bar);
        QStyleOptionButton check;
        check.rect = r;
        style.subElementRect(QStyle::SE_CheckBoxContents, &check);
    }
}
