// Primitive elements, menu items and the menu bar of the pixmap style, read back pixel by pixel.

#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/tests/MorvantoStyleTestSupport.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>

#include <functional>

#include <gtest/gtest.h>

using namespace MorvantoTest;

namespace
{

const QColor kToolTip(255, 255, 220);

// Adds nothing to the base fixture. It gives these tests a suite name of their own, while mStyle
// and the drawing helpers come from the base or from the MorvantoTest namespace.
class MorvantoStylePainting : public MorvantoPaintingTest
{
};

} // namespace

// Renders a 40 x 15 panel for each row of the table and checks it in two parts: one sample pixel
// per edge against the style's own tiles, then the column at x = 20 for the gradient between the
// top and bottom edge.
TEST_F(MorvantoStylePainting, ButtonPanelsFollowTheState)
{
    using S = QStyle;
    // The rows fix the order in which states count. Without State_Enabled, hovering changes
    // nothing, so State_None and State_MouseOver both expect set 2. Sunken, On and Selected are
    // equal while enabled and give set 3, and adding the mouse to a sunken button gives set 4. On
    // or sunken without State_Enabled gives set 5.
    const struct
    {
        int state;
        int set;
        // The top is a full colour because its hue and saturation hold for the whole gradient, so
        // the bottom needs only a value. QColor(67, 75, 90) has value 90 and falls to 55, while
        // QColor(22, 26, 30) has value 30 and rises to 66.
        QColor top;
        int bottomValue;
    } cases[] = {
        {S::State_Enabled, 0, QColor(67, 75, 90), 55},
        {S::State_Enabled | S::State_MouseOver, 1, QColor(91, 109, 147), 66},
        {S::State_None, 2, QColor(61, 62, 65), 33},
        {S::State_MouseOver, 2, QColor(61, 62, 65), 33},
        {S::State_Enabled | S::State_Sunken, 3, QColor(22, 26, 30), 66},
        {S::State_Enabled | S::State_On, 3, QColor(22, 26, 30), 66},
        {S::State_Enabled | S::State_Selected, 3, QColor(22, 26, 30), 66},
        {S::State_Enabled | S::State_Sunken | S::State_MouseOver, 4, QColor(30, 39, 55), 139},
        {S::State_On, 5, QColor(37, 41, 45), 80},
        {S::State_Sunken | S::State_MouseOver, 5, QColor(37, 41, 45), 80},
    };
    for (const auto& c : cases)
    {
        QStyleOptionButton button;
        button.state = QStyle::State(c.state);
        button.rect = QRect(0, 0, 40, 15);
        const QImage image = Primitive(QStyle::PE_PanelButtonCommand, button, 40, 15);
        const MorvantoStyle::TileSet& tiles = mStyle.mPushButton[c.set];
        // Tile numbers count from 1, so tile(2, 0) reads tiles[1]. Tiles 2, 4, 6 and 8 are matched
        // below with the top, right, bottom and left edge, and column 0 of a tile stands for its
        // whole row.
        auto tile = [&](int number, int y) { return tiles[number - 1].toImage().pixelColor(0, y); };
        EXPECT_EQ(tile(2, 0), image.pixelColor(20, 0)) << c.state;
        EXPECT_EQ(tile(6, 0), image.pixelColor(20, 14)) << c.state;
        // The top edge takes row 0 of the panel, so the side tiles begin one row lower and panel
        // row 7 is tile row 6.
        EXPECT_EQ(tile(8, 6), image.pixelColor(0, 7)) << c.state;
        EXPECT_EQ(tile(4, 6), image.pixelColor(39, 7)) << c.state;

        // The inside: the top colour's hue from its value down to the bottom colour's.
        EXPECT_EQ(c.top.value(), image.pixelColor(20, 1).value()) << c.state;
        EXPECT_EQ(c.bottomValue, image.pixelColor(20, 13).value()) << c.state;
        for (int y = 1; y <= 13; ++y)
        {
            const QColor pixel = image.pixelColor(20, y);
            // Rebuilds the pixel from the top colour's hue and saturation with only the value
            // taken from the image, so a drift in tint fails even when the brightness is right.
            // The comparison goes through rgb() because QColor's operator== also compares the
            // colour model, and an HSV colour never equals an RGB one.
            EXPECT_EQ(QColor::fromHsv(c.top.hsvHue(), c.top.hsvSaturation(), pixel.value()).rgb(),
                      pixel.rgb())
                << c.state << " row " << y;
            // Row by row towards the bottom value.
            if (y > 1)
            {
                // Neighbouring rows may be equal, since a small range spread over 13 rows can
                // repeat a value. Only a step in the wrong direction fails, and the direction
                // comes from comparing the two end values.
                const int step = image.pixelColor(20, y).value() - image.pixelColor(20, y - 1).value();
                if (c.bottomValue > c.top.value())
                    EXPECT_GE(step, 0) << c.state << " row " << y;
                else
                    EXPECT_LE(step, 0) << c.state << " row " << y;
            }
        }

        // The tool-button panel is the same for a tool-button option.
        QStyleOptionToolButton tool;
        tool.state = button.state;
        tool.rect = button.rect;
        // State and rect are copied from the push button, so the option's type is the only
        // difference and the two images must match pixel by pixel.
        EXPECT_EQ(image, Primitive(QStyle::PE_PanelButtonTool, tool, 40, 15)) << c.state;
        // Each rule wants its own option kind.
        EXPECT_TRUE(Untouched(Primitive(QStyle::PE_PanelButtonCommand, tool, 40, 15)));
        EXPECT_TRUE(Untouched(Primitive(QStyle::PE_PanelButtonTool, button, 40, 15)));
    }
}

TEST_F(MorvantoStylePainting, Frames)
{
    // The frame is 30 x 10 on a 32 x 12 canvas. The two spare columns and rows let points such as
    // (30, 5) and (5, 10) reveal paint that spills over the right or bottom edge.
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 30, 10);
    frame.palette = DistinctPalette();
    frame.lineWidth = 1;
    for (QStyle::PrimitiveElement element :
         {QStyle::PE_Frame, QStyle::PE_FrameGroupBox, QStyle::PE_FrameLineEdit})
    {
        const QImage image = Primitive(element, frame, 32, 12);
        // The outline covers the outermost pixels; a dark line runs inside along the top and left.
        for (const QPoint& p : {QPoint(0, 5), QPoint(29, 5), QPoint(5, 0), QPoint(5, 9), QPoint(29, 9)})
            EXPECT_EQ(kOutline, image.pixelColor(p)) << element << " " << p.x() << "," << p.y();
        // The dark line reaches (28, 1) at the top and (1, 8) at the left, just inside the
        // outline. It is not a ring: (28, 5) and (5, 8), next to the right and bottom outline,
        // must stay untouched.
        for (const QPoint& p : {QPoint(1, 5), QPoint(5, 1), QPoint(1, 1), QPoint(28, 1), QPoint(1, 8)})
            EXPECT_EQ(kGrey23, image.pixelColor(p)) << element << " " << p.x() << "," << p.y();
        for (const QPoint& p : {QPoint(5, 5), QPoint(28, 5), QPoint(5, 8), QPoint(30, 5), QPoint(5, 10)})
            EXPECT_EQ(kUntouched, image.pixelColor(p)) << element << " " << p.x() << "," << p.y();
    }

    // The line-edit panel fills with Base, and draws the frame only with a line width.
    frame.lineWidth = 2;
    // With a line width of 2 the outline is still expected in column 0 and the dark line in column
    // 1. The width therefore works as a switch and not as a thickness.
    QImage image = Primitive(QStyle::PE_PanelLineEdit, frame, 32, 12);
    EXPECT_EQ(kBase, image.pixelColor(5, 5));
    EXPECT_EQ(kOutline, image.pixelColor(0, 5));
    EXPECT_EQ(kGrey23, image.pixelColor(1, 5));
    frame.lineWidth = 0;
    image = Primitive(QStyle::PE_PanelLineEdit, frame, 32, 12);
    // Without a frame, Base has to reach the outermost pixels, which is why the corner (0, 0) and
    // the last pixel (29, 9) are sampled along with the inside.
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 5), QPoint(29, 9), QPoint(5, 5)})
        EXPECT_EQ(kBase, image.pixelColor(p));
    EXPECT_EQ(kUntouched, image.pixelColor(30, 5));

    // Tool tip: the frame, then the tip colour inside it.
    frame.lineWidth = 1;
    image = Primitive(QStyle::PE_PanelTipLabel, frame, 32, 12);
    // The tip colour covers (2, 2) to (28, 8): two pixels in from the left and top, where outline
    // and dark line lie, but only one from the right and bottom, where there is just the outline.
    for (const QPoint& p : {QPoint(2, 2), QPoint(28, 8), QPoint(28, 2), QPoint(15, 5)})
        EXPECT_EQ(kToolTip, image.pixelColor(p));
    EXPECT_EQ(kGrey23, image.pixelColor(1, 5));
    EXPECT_EQ(kOutline, image.pixelColor(0, 5));
    QStyleOption plain;
    plain.rect = frame.rect;
    // A plain option carries no frame data, so the frame is left out. The fill keeps the same
    // inset, which leaves columns 0 and 1 untouched instead of stretching the colour over them.
    image = Primitive(QStyle::PE_PanelTipLabel, plain, 32, 12);
    EXPECT_EQ(kToolTip, image.pixelColor(2, 2));
    EXPECT_EQ(kUntouched, image.pixelColor(1, 5));
    EXPECT_EQ(kUntouched, image.pixelColor(0, 5));

    // Menu frame: the outline only.
    image = Primitive(QStyle::PE_FrameMenu, frame, 32, 12);
    // Column 1 must stay untouched below, which sets this frame apart from the line-edit and
    // group-box frames with their dark inner line.
    EXPECT_EQ(kOutline, image.pixelColor(0, 5));
    EXPECT_EQ(kOutline, image.pixelColor(29, 5));
    EXPECT_EQ(kOutline, image.pixelColor(5, 9));
    EXPECT_EQ(kUntouched, image.pixelColor(1, 5));
    EXPECT_TRUE(Untouched(Primitive(QStyle::PE_FrameMenu, plain, 32, 12)));

    // Tab-widget frame: the sunken panel.
    QStyleOptionTabWidgetFrame tabs;
    tabs.rect = frame.rect;
    // The expected picture comes from calling the panel routine directly, so this check follows a
    // change of the panel's colours and fails only if the element stops using that routine or
    // passes another rectangle.
    const QImage panel = Paint(32, 12, [&](QPainter* p) { MorvantoStyle::DrawMorvantoPanel(p, frame.rect); });
    EXPECT_EQ(panel, Primitive(QStyle::PE_FrameTabWidget, tabs, 32, 12));
    EXPECT_TRUE(Untouched(Primitive(QStyle::PE_FrameTabWidget, frame, 32, 12)));
    EXPECT_TRUE(Untouched(Primitive(QStyle::PE_FrameLineEdit, plain, 32, 12)));
}

TEST_F(MorvantoStylePainting, FocusFrameAndMenuBarPanel)
{
    QStyleOptionFocusRect focus;
    focus.rect = QRect(0, 0, 20, 10);
    QImage image = Primitive(QStyle::PE_FrameFocusRect, focus, 22, 12);
    // The focus mark is two full-height bars, in columns 0 and 19. The points (10, 0) and (10, 9)
    // after the loop show that nothing joins them along the top or bottom.
    for (int y = 0; y < 10; ++y)
    {
        EXPECT_EQ(kFocus, image.pixelColor(0, y)) << y;
        EXPECT_EQ(kFocus, image.pixelColor(19, y)) << y;
    }
    EXPECT_EQ(kUntouched, image.pixelColor(10, 0));
    EXPECT_EQ(kUntouched, image.pixelColor(10, 9));
    EXPECT_EQ(kUntouched, image.pixelColor(20, 5));
    QStyleOption plain;
    plain.rect = focus.rect;
    EXPECT_TRUE(Untouched(Primitive(QStyle::PE_FrameFocusRect, plain, 22, 12)));

    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 30, 10);
    // Only the edge lines belong to this element and the inside is left alone. MenuBarItems and
    // MenuBarEmptyArea expect the reverse for the top line: those elements must leave row 0
    // untouched.
    image = Primitive(QStyle::PE_PanelMenuBar, frame, 32, 12);
    const QColor bottom(34, 38, 45);
    EXPECT_EQ(bottom, image.pixelColor(5, 9));
    EXPECT_EQ(bottom, image.pixelColor(29, 9));
    EXPECT_EQ(mStyle.mMenubar[1].toImage().pixelColor(0, 0), image.pixelColor(5, 0));
    EXPECT_EQ(kUntouched, image.pixelColor(5, 5));
    EXPECT_EQ(kUntouched, image.pixelColor(28, 8));
    EXPECT_TRUE(Untouched(Primitive(QStyle::PE_PanelMenuBar, plain, 32, 12)));
}

TEST_F(MorvantoStylePainting, ArrowsTakeTheStatesImage)
{
    // The images are held by reference to the style's own members, so the table compares against
    // exactly what mStyle has loaded and must not outlive it. PE_IndicatorButtonDropDown shares
    // the pair used for the plain down arrow.
    const struct
    {
        QStyle::PrimitiveElement element;
        const QImage& enabled;
        const QImage& disabled;
        // Top-left pixel of the image within the 15 x 15 rectangle. It differs between the kinds:
        // vertical arrows start at (2, 5), horizontal ones at (7, 2) and the small spin arrows at
        // (0, 5).
        QPoint at;
    } cases[] = {
        {QStyle::PE_IndicatorArrowUp, mStyle.mArrowUp, mStyle.mArrowUpDisabled, QPoint(2, 5)},
        {QStyle::PE_IndicatorArrowDown, mStyle.mArrowDown, mStyle.mArrowDownDisabled, QPoint(2, 5)},
        {QStyle::PE_IndicatorButtonDropDown, mStyle.mArrowDown, mStyle.mArrowDownDisabled, QPoint(2, 5)},
        {QStyle::PE_IndicatorArrowLeft, mStyle.mArrowLeft, mStyle.mArrowLeftDisabled, QPoint(7, 2)},
        {QStyle::PE_IndicatorArrowRight, mStyle.mArrowRight, mStyle.mArrowRightDisabled, QPoint(7, 2)},
        {QStyle::PE_IndicatorSpinUp, mStyle.mSmallArrowUp, mStyle.mSmallArrowUpDisabled, QPoint(0, 5)},
        {QStyle::PE_IndicatorSpinDown, mStyle.mSmallArrowDown, mStyle.mSmallArrowDownDisabled, QPoint(0, 5)},
    };
    for (const auto& c : cases)
    {
        // A null image draws nothing, so if loading had failed, the expected and the painted
        // canvas could both be blank and match.
        ASSERT_FALSE(c.enabled.isNull());
        // If the two images were equal, the loop below could not tell whether the style looked at
        // State_Enabled.
        ASSERT_NE(c.enabled, c.disabled);
        for (bool enabled : {true, false})
        {
            QStyleOption option;
            option.rect = QRect(0, 0, 15, 15);
            option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
            // The whole canvas is compared, so the arrow must be the right image in the right
            // place with nothing painted around it.
            const QImage expected =
                Paint(15, 15, [&](QPainter* p) { p->drawImage(c.at, enabled ? c.enabled : c.disabled); });
            EXPECT_EQ(expected, Primitive(c.element, option, 15, 15)) << c.element << " " << enabled;
        }
    }

    // The header's sort arrow points up for SortDown and down otherwise.
    QStyleOptionHeader header;
    header.rect = QRect(0, 0, 15, 15);
    const struct
    {
        QStyleOptionHeader::SortIndicator sort;
        bool enabled;
        const QImage& image;
    } headers[] = {
        {QStyleOptionHeader::SortDown, true, mStyle.mArrowUp},
        {QStyleOptionHeader::SortUp, true, mStyle.mArrowDown},
        {QStyleOptionHeader::None, true, mStyle.mArrowDown},
        {QStyleOptionHeader::SortDown, false, mStyle.mArrowUpDisabled},
        {QStyleOptionHeader::SortUp, false, mStyle.mArrowDownDisabled},
    };
    for (const auto& h : headers)
    {
        // One header option serves all rows, so both the sort order and the state are set anew
        // each time. A row with SortIndicator None still expects the down arrow, not an empty
        // canvas.
        header.sortIndicator = h.sort;
        header.state = h.enabled ? QStyle::State_Enabled : QStyle::State_None;
        const QImage expected = Paint(15, 15, [&](QPainter* p) { p->drawImage(QPoint(2, 5), h.image); });
        EXPECT_EQ(expected, Primitive(QStyle::PE_IndicatorHeaderArrow, header, 15, 15))
            << h.sort << h.enabled;
    }
    QStyleOption plain;
    plain.rect = header.rect;
    EXPECT_TRUE(Untouched(Primitive(QStyle::PE_IndicatorHeaderArrow, plain, 15, 15)));
}

// Three elements draw check marks under different rules. State_NoChange shows as unchecked in a
// check box but has its own mark in an item view. The menu mark is shown or left out by the
// option's checked field, and the state only selects the picture.
TEST_F(MorvantoStylePainting, CheckIndicatorsChooseTheirMark)
{
    using S = QStyle;
    // Check box: the mark scaled into the indicator, 2 pixels in, 10 x 10; a partly checked box
    // shows as unchecked.
    const struct
    {
        // A disabled box changes its look only when checked: State_Off without State_Enabled still
        // expects the normal mark.
        int state;
        const QPixmap& mark;
    } boxes[] = {
        {S::State_Enabled | S::State_On, mStyle.mCheckActive9},       {S::State_On, mStyle.mCheckDisabled9},
        {S::State_Enabled | S::State_Off, mStyle.mCheckNormal9},      {S::State_Off, mStyle.mCheckNormal9},
        {S::State_Enabled | S::State_NoChange, mStyle.mCheckNormal9},
    };
    for (const auto& b : boxes)
    {
        QStyleOptionButton button;
        button.state = QStyle::State(b.state);
        button.rect = QRect(0, 0, 100, 21); // indicator at (0, 3)
        // Comparing the full 100 x 21 canvas also shows that this element paints the mark alone.
        // The item-view indicator further down adds a frame, so there only the mark's area is
        // compared as a picture.
        const QImage expected =
            Paint(100, 21, [&](QPainter* p) { p->drawPixmap(QRect(2, 5, 10, 10), b.mark); });
        EXPECT_EQ(expected, Primitive(QStyle::PE_IndicatorCheckBox, button, 100, 21)) << b.state;
    }

    // Item-view check: read-only wins, then partly checked, then checked.
    const struct
    {
        // The first two rows have State_Enabled set and still expect the disabled mark, because
        // read-only outranks it. The first of them is even unchecked. Without read-only, a
        // disabled item that is unchecked is not covered by the table.
        int state;
        const QPixmap& mark;
    } items[] = {
        {S::State_Enabled | S::State_ReadOnly | S::State_Off, mStyle.mCheckDisabled9},
        {S::State_Enabled | S::State_ReadOnly | S::State_On, mStyle.mCheckDisabled9},
        {S::State_Enabled | S::State_NoChange, mStyle.mCheckPartiallyActive9},
        {S::State_NoChange, mStyle.mCheckPartiallyActiveDisabled9},
        {S::State_Enabled | S::State_On, mStyle.mCheckActive9},
        {S::State_On, mStyle.mCheckDisabled9},
        {S::State_Enabled | S::State_Off, mStyle.mCheckNormal9},
    };
    for (const auto& i : items)
    {
        QStyleOptionViewItem item;
        item.features = QStyleOptionViewItem::HasCheckIndicator;
        item.rect = QRect(0, 0, 60, 19);
        item.state = QStyle::State(i.state);
        // The position is asked from the style itself, so the test holds wherever the indicator is
        // placed. The size is asserted because the mark and frame positions below are worked out
        // from it.
        const QRect r = mStyle.subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item);
        ASSERT_EQ(QSize(15, 15), r.size());
        // Two pixels on each side make way for the frame: 15 - 4 = 11, so the mark covers left + 2
        // to left + 12. Both pictures are cut to this area because the expected one has no frame.
        const QRect markArea(r.left() + 2, r.top() + 2, r.width() - 4, r.height() - 4);
        const QImage expected = Paint(60, 19, [&](QPainter* p) { p->drawPixmap(markArea, i.mark); });
        const QImage image = Primitive(QStyle::PE_IndicatorItemViewItemCheck, item, 60, 19);
        EXPECT_EQ(Region(expected, markArea), Region(image, markArea)) << i.state;

        // A sunken frame around it.
        const int cx = r.center().x(), cy = r.center().y();
        EXPECT_EQ(kOutline, image.pixelColor(r.left(), cy));
        EXPECT_EQ(kOutline, image.pixelColor(r.right(), cy));
        EXPECT_EQ(kOutline, image.pixelColor(cx, r.bottom()));
        EXPECT_EQ(kGrey23, image.pixelColor(r.left() + 1, cy));
        EXPECT_EQ(kGrey23, image.pixelColor(cx, r.top() + 1));
        // QRect::right() is left + width - 1, so right() - 1 is left + 13. That is the one column
        // between the mark, which ends at left + 12, and the outline at left + 14.
        EXPECT_EQ(QColor(41, 41, 41), image.pixelColor(r.right() - 1, cy));
        EXPECT_EQ(QColor(41, 41, 41), image.pixelColor(cx, r.bottom() - 1));
        EXPECT_EQ(kUntouched, image.pixelColor(r.right() + 1, cy));
    }

    // Menu check mark: only for a checked item, 11 x 11 at (left + 2, top + 1).
    const struct
    {
        int state;
        const QPixmap& mark;
    } marks[] = {
        {S::State_Enabled | S::State_On, mStyle.mMenuMarkActive},
        {S::State_Enabled, mStyle.mMenuMarkNormal},
        {S::State_On, mStyle.mMenuMarkDisabled},
        {S::State_None, mStyle.mMenuMarkDisabled},
    };
    for (const auto& m : marks)
    {
        QStyleOptionMenuItem item;
        // The rectangle starts away from the origin so that a mark placed relative to the canvas
        // would fail. From (3, 2) the mark goes to (3 + 2, 2 + 1) = (5, 3). It ends in column 15
        // although the rectangle ends in column 13, so it must not be clipped.
        item.rect = QRect(3, 2, 11, 13);
        item.state = QStyle::State(m.state);
        item.checked = true;
        const QImage expected =
            Paint(20, 20, [&](QPainter* p) { p->drawPixmap(QRect(5, 3, 11, 11), m.mark); });
        EXPECT_EQ(expected, Primitive(QStyle::PE_IndicatorMenuCheckMark, item, 20, 20)) << m.state;
        item.checked = false;
        EXPECT_TRUE(Untouched(Primitive(QStyle::PE_IndicatorMenuCheckMark, item, 20, 20)));
    }
}

TEST_F(MorvantoStylePainting, TreeBranches)
{
    using S = QStyle;
    // A side of 21 pixels gives a single centre pixel, (10, 10), on which the connectors and the
    // plus or minus sign are aligned.
    QStyleOption option;
    option.rect = QRect(0, 0, 21, 21);
    option.palette = DistinctPalette();
    auto branch = [&](int state)
    {
        option.state = QStyle::State(state);
        return Primitive(QStyle::PE_IndicatorBranch, option, 21, 21);
    };
    // Dotted: every pixel of the run is the line colour or untouched, and some are painted.
    auto dotted = [](const QImage& image, const QRect& run)
    {
        // Counts the pixels in the line colour and gives up at the first pixel that is neither
        // that colour nor untouched.
        int painted = 0;
        for (int y = run.top(); y <= run.bottom(); ++y)
            for (int x = run.left(); x <= run.right(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                if (c == kButtonText)
                    ++painted;
                else if (c != kUntouched)
                    return false;
            }
        // The run must be neither blank nor solid, but the pattern is left open, so dots may start
        // on an odd or an even pixel. A run of 7 passes with 1 to 6 painted pixels.
        return painted > 0 && painted < run.width() * run.height();
    };

    for (bool open : {true, false})
    {
        const QImage image =
            branch(S::State_Children | S::State_Item | S::State_Sibling | (open ? S::State_Open : 0));
        // An 8 x 8 box (6,6)-(13,13) in the palette's button text.
        for (int i = 6; i <= 13; ++i)
        {
            EXPECT_EQ(kButtonText, image.pixelColor(i, 6)) << i;
            EXPECT_EQ(kButtonText, image.pixelColor(i, 13)) << i;
            EXPECT_EQ(kButtonText, image.pixelColor(6, i)) << i;
            EXPECT_EQ(kButtonText, image.pixelColor(13, i)) << i;
        }
        EXPECT_EQ(kUntouched, image.pixelColor(14, 14));
        EXPECT_EQ(kUntouched, image.pixelColor(5, 5));
        // Minus when open, plus when closed.
        for (int x = 8; x <= 12; ++x)
            EXPECT_EQ(kStyleButtonText, image.pixelColor(x, 10)) << x;
        // Both signs share the bar in row 10, so (10, 8) and (10, 12), the ends of the plus sign's
        // upright, are what tells them apart. The sign is expected in kStyleButtonText, while box
        // and connectors use kButtonText.
        EXPECT_EQ(open ? kUntouched : kStyleButtonText, image.pixelColor(10, 8));
        EXPECT_EQ(open ? kUntouched : kStyleButtonText, image.pixelColor(10, 12));
        EXPECT_EQ(kUntouched, image.pixelColor(7, 7));
        // Connectors stop at the box.
        EXPECT_TRUE(dotted(image, QRect(14, 10, 7, 1)));
        // The box ends at 13 and the rectangle at 20, which leaves 7 pixels for the lower
        // connector, as for the one on the right. Above the box rows 0 to 5 remain, hence a run of
        // 6.
        EXPECT_TRUE(dotted(image, QRect(10, 14, 1, 7)));
        EXPECT_TRUE(dotted(image, QRect(10, 0, 1, 6)));
        EXPECT_TRUE(Untouched(Region(image, QRect(0, 7, 6, 7))));
    }

    // A leaf: the connectors meet at the centre.
    QImage leaf = branch(S::State_Item | S::State_Sibling);
    // With no box in the way, the horizontal and the lower run both begin at the centre pixel (10,
    // 10), and the upper run ends just above it at row 9.
    EXPECT_TRUE(dotted(leaf, QRect(10, 10, 11, 1)));
    EXPECT_TRUE(dotted(leaf, QRect(10, 10, 1, 11)));
    EXPECT_TRUE(dotted(leaf, QRect(10, 0, 1, 10)));
    EXPECT_TRUE(Untouched(Region(leaf, QRect(0, 0, 10, 10))));
    EXPECT_TRUE(Untouched(branch(S::State_None)));

    // Right to left: the horizontal connector runs from the left edge to the box.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The option was created before the switch, and QStyleOption takes its direction when it is
    // constructed. The mirrored connector therefore has to follow the application's direction, not
    // the option's.
    const QImage rtl = branch(S::State_Children | S::State_Item);
    EXPECT_TRUE(dotted(rtl, QRect(0, 10, 6, 1)));
    EXPECT_TRUE(Untouched(Region(rtl, QRect(14, 7, 7, 7))));
}

TEST_F(MorvantoStylePainting, MenuSeparator)
{
    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::Separator;
    item.rect = QRect(0, 0, 40, 7);
    item.palette = DistinctPalette();
    item.text = QStringLiteral("Ignored");
    // Text and selection are set to show that a separator ignores them: the rows below expect the
    // same fixed colours across the full width, with no highlight.
    item.state = QStyle::State_Selected | QStyle::State_Enabled;
    const QImage image = Control(QStyle::CE_MenuItem, item, 42, 7);
    for (int y = 0; y < 7; ++y)
    {
        const QColor line = (y == 2 || y == 4) ? QColor(71, 79, 95) : QColor(41, 41, 41);
        // ASSERT_EQ ends the test at the first wrong pixel, where EXPECT_EQ could report up to 7 x
        // 41 = 287 of them.
        for (int x = 0; x <= 40; ++x) // one beyond the right edge
            ASSERT_EQ(line, image.pixelColor(x, y)) << x << "," << y;
        EXPECT_EQ(kUntouched, image.pixelColor(41, y));
    }
}

TEST_F(MorvantoStylePainting, MenuItemMarksAndArrows)
{
    using S = QStyle;
    auto item = [](int state)
    {
        QStyleOptionMenuItem m;
        m.rect = QRect(0, 0, 100, 17);
        m.palette = DistinctPalette();
        m.state = QStyle::State(state);
        m.font = MorvantoStyle::StandardFont();
        return m;
    };
    auto filled = [](const QColor& fill, const std::function<void(QPainter*)>& more)
    {
        // Builds an expected picture by filling the item's own 100 columns and then letting the
        // caller draw the mark or arrow. Columns 100 and 101 are not filled, so an item that
        // paints too far to the right fails the comparison.
        return Paint(102, 17,
                     [&](QPainter* p)
                     {
                         p->fillRect(QRect(0, 0, 100, 17), fill);
                         more(p);
                     });
    };

    // A checked item without an icon: its mark at (left + 4, top + 3).
    const struct
    {
        // Fill and mark follow different rules. Selection alone turns the fill to the highlight
        // colour, even on a disabled item, but the active mark also needs State_Enabled. A
        // selected disabled item thus has the highlight with the disabled mark.
        int state;
        QColor fill;
        const QPixmap& mark;
    } checks[] = {
        {S::State_Enabled | S::State_Selected, kHighlight, mStyle.mMenuMarkActive},
        {S::State_Enabled, kButton, mStyle.mMenuMarkNormal},
        {S::State_None, kButton, mStyle.mMenuMarkDisabled},
        {S::State_Selected, kHighlight, mStyle.mMenuMarkDisabled},
    };
    for (const auto& c : checks)
    {
        QStyleOptionMenuItem m = item(c.state);
        m.checkType = QStyleOptionMenuItem::NonExclusive;
        m.checked = true;
        const QImage expected =
            filled(c.fill, [&](QPainter* p) { p->drawPixmap(QRect(4, 3, 11, 11), c.mark); });
        EXPECT_EQ(expected, Control(QStyle::CE_MenuItem, m, 102, 17)) << c.state;
        // Unchecked, or not checkable: no mark.
        m.checked = false;
        EXPECT_EQ(filled(c.fill, [](QPainter*) {}), Control(QStyle::CE_MenuItem, m, 102, 17)) << c.state;
        m.checked = true;
        m.checkType = QStyleOptionMenuItem::NotCheckable;
        EXPECT_EQ(filled(c.fill, [](QPainter*) {}), Control(QStyle::CE_MenuItem, m, 102, 17)) << c.state;
    }

    // Sub-menu arrow: the right arrow at (right - 9, top + 5) in a 17-pixel item.
    const struct
    {
        int state;
        QColor fill;
        const QImage& arrow;
    } arrows[] = {
        {S::State_Enabled, kButton, mStyle.mArrowRight},
        {S::State_Enabled | S::State_Selected, kHighlight, mStyle.mArrowRight},
        {S::State_None, kButton, mStyle.mArrowRightDisabled},
    };
    for (const auto& a : arrows)
    {
        QStyleOptionMenuItem m = item(a.state);
        m.menuItemType = QStyleOptionMenuItem::SubMenu;
        // The right edge of the item is column 99, so right - 9 puts the arrow at column 90.
        // Selection changes the fill behind it but not the image; only a missing State_Enabled
        // does.
        EXPECT_EQ(filled(a.fill, [&](QPainter* p) { p->drawImage(QPoint(90, 5), a.arrow); }),
                  Control(QStyle::CE_MenuItem, m, 102, 17))
            << a.state;
    }
    // In a right-to-left application the arrow points left, at the mirrored place.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QStyleOptionMenuItem rtl = item(S::State_Enabled);
    rtl.menuItemType = QStyleOptionMenuItem::SubMenu;
    // Both the application's direction and the option's are right to left here. The arrow moves
    // from column 90 to column 10 and is taken from mArrowLeft.
    rtl.direction = Qt::RightToLeft;
    EXPECT_EQ(filled(kButton, [&](QPainter* p) { p->drawImage(QPoint(10, 5), mStyle.mArrowLeft); }),
              Control(QStyle::CE_MenuItem, rtl, 102, 17));
}

TEST_F(MorvantoStylePainting, MenuItemTexts)
{
    auto item = [](const QString& text, int state, QStyleOptionMenuItem::MenuItemType type)
    {
        QStyleOptionMenuItem m;
        m.rect = QRect(0, 0, 200, 17);
        m.palette = DistinctPalette();
        m.state = QStyle::State(state);
        m.font = MorvantoStyle::StandardFont();
        m.text = text;
        m.menuItemType = type;
        m.reservedShortcutWidth = 40;
        return m;
    };
    const int enabled = QStyle::State_Enabled;
    const QRect all(0, 0, 200, 17);
    // The last column of a 200-pixel item is 199, so this gives 145. Labels must end before that
    // column and shortcuts begin at or after it, and the checks below cut the image there.
    const int shortcutLeft = 199 - 14 - 40;

    QImage plain = Control(QStyle::CE_MenuItem,
                           item(QStringLiteral("Open"), enabled, QStyleOptionMenuItem::Normal), 200, 17);
    // The first and last entries serve as the left and right end of the writing. Checking these
    // bounds instead of exact pixels keeps the test independent of how the font draws its letters.
    std::vector<int> columns = ColumnsNot(plain, all, kButton);
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.front(), 20);
    EXPECT_LT(columns.back(), shortcutLeft);
    EXPECT_TRUE(Contains(plain, kButtonText));
    EXPECT_FALSE(Contains(plain, kHighlightedText));

    // The shortcut after the tab starts at right - 14 - the reserved width.
    const QImage withShortcut =
        Control(QStyle::CE_MenuItem,
                item(QStringLiteral("Open\tCtrl+O"), enabled, QStyleOptionMenuItem::Normal), 200, 17);
    // The search starts 20 columns early, at 125, and runs to column 199, so a shortcut drawn too
    // far left is found too. This relies on the label ending before column 125, as otherwise its
    // last letters would be the front.
    columns = ColumnsNot(withShortcut, QRect(shortcutLeft - 20, 0, 220 - shortcutLeft, 17), kButton);
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.front(), shortcutLeft);
    EXPECT_EQ(Region(plain, QRect(0, 0, shortcutLeft, 17)),
              Region(withShortcut, QRect(0, 0, shortcutLeft, 17)));
    // Everything after the first tab is the shortcut.
    const QImage twoTabs =
        Control(QStyle::CE_MenuItem,
                item(QStringLiteral("Open\tCtrl\tO"), enabled, QStyleOptionMenuItem::Normal), 200, 17);
    // If the split were made at the last tab, "Ctrl" would stay in the label and change the part
    // left of column 145. That part must match the picture with no shortcut at all.
    EXPECT_EQ(Region(plain, QRect(0, 0, shortcutLeft, 17)), Region(twoTabs, QRect(0, 0, shortcutLeft, 17)));
    EXPECT_FALSE(ColumnsNot(twoTabs, QRect(shortcutLeft, 0, 200 - shortcutLeft, 17), kButton).empty());

    // A selected item writes in the highlighted-text colour.
    const QImage selected =
        Control(QStyle::CE_MenuItem,
                item(QStringLiteral("Open"), enabled | QStyle::State_Selected, QStyleOptionMenuItem::Normal),
                200, 17);
    EXPECT_TRUE(Contains(selected, kHighlightedText));
    EXPECT_FALSE(Contains(selected, kButtonText));

    // The default item is bold; its shortcut keeps the painter's font.
    const QString text = QStringLiteral("Default entry\tCtrl+D");
    const QImage normal =
        Control(QStyle::CE_MenuItem, item(text, enabled, QStyleOptionMenuItem::Normal), 200, 17);
    const QImage bold =
        Control(QStyle::CE_MenuItem, item(text, enabled, QStyleOptionMenuItem::DefaultItem), 200, 17);
    const QRect textArea(0, 0, shortcutLeft, 17);
    // Bold letters are wider, so the same label ends further right. The label has to be long
    // enough to show this and short enough to end before the shortcut area at column 145.
    EXPECT_GT(ColumnsNot(bold, textArea, kButton).back(), ColumnsNot(normal, textArea, kButton).back());
    const QRect shortcutArea(shortcutLeft, 0, 200 - shortcutLeft, 17);
    EXPECT_EQ(Region(normal, shortcutArea), Region(bold, shortcutArea));
}

TEST_F(MorvantoStylePainting, MenuItemIcons)
{
    using S = QStyle;
    // An icon whose every mode and state has its own colour, in a 4 x 4 centre of a clear square.
    auto square = [](const QColor& color)
    {
        // The clear border around the coloured centre lets the item's fill or the raised panel
        // show through, so icon and background can be checked in one image.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 6; y < 10; ++y)
            for (int x = 6; x < 10; ++x)
                image.setPixelColor(x, y, color);
        return QPixmap::fromImage(image);
    };
    const QColor normalOff(200, 0, 0), activeOff(0, 0, 200), disabledOff(100, 100, 100), normalOn(0, 200, 0),
        activeOn(200, 200, 200);
    QIcon icon;
    icon.addPixmap(square(normalOff), QIcon::Normal, QIcon::Off);
    icon.addPixmap(square(activeOff), QIcon::Active, QIcon::Off);
    icon.addPixmap(square(disabledOff), QIcon::Disabled, QIcon::Off);
    icon.addPixmap(square(normalOn), QIcon::Normal, QIcon::On);
    icon.addPixmap(square(activeOn), QIcon::Active, QIcon::On);

    const struct
    {
        // Each row pairs a state with the pixmap it must select. Selected and enabled asks for the
        // active pixmap, enabled alone for the normal one and a disabled item for the disabled one
        // even when selected. The checked field chooses between the On and Off versions.
        int state;
        bool checked;
        QColor centre;
        bool panel;
        QColor fill;
    } cases[] = {
        {S::State_Enabled | S::State_Selected, false, activeOff, true, kHighlight},
        {S::State_Enabled | S::State_Selected, true, activeOn, false, kHighlight},
        {S::State_Enabled, false, normalOff, false, kButton},
        {S::State_Enabled, true, normalOn, false, kButton},
        {S::State_Selected, false, disabledOff, false, kHighlight},
    };
    for (const auto& c : cases)
    {
        QStyleOptionMenuItem m;
        m.rect = QRect(0, 0, 100, 17);
        m.palette = DistinctPalette();
        m.state = QStyle::State(c.state);
        m.icon = icon;
        // The item is checkable in all rows, so a checked one would get a mark if it had no icon.
        // This is what makes the check for a missing mark below meaningful.
        m.checkType = QStyleOptionMenuItem::NonExclusive;
        m.checked = c.checked;
        const QImage image = Control(QStyle::CE_MenuItem, m, 102, 17);
        // Icon square (2,1)-(17,16), centred on the icon place (2,1)-(16,15).
        EXPECT_EQ(c.centre, image.pixelColor(9, 8)) << c.state << c.checked;
        // A raised panel behind the icon only when selected, enabled and unchecked.
        EXPECT_EQ(c.panel ? kLight : c.fill, image.pixelColor(2, 4)) << c.state << c.checked;
        // A light left edge, a dark right edge and the button colour between them give the raised
        // look. Row 4 lies above the coloured centre of the icon, so the icon does not hide these
        // points.
        EXPECT_EQ(c.panel ? kDark : c.fill, image.pixelColor(16, 4)) << c.state << c.checked;
        EXPECT_EQ(c.panel ? kButton : c.fill, image.pixelColor(5, 4)) << c.state << c.checked;
        // No check mark beside an icon: around the icon's centre the item's fill shows.
        if (c.panel)
            continue;
        // Columns 4 to 14 and rows 3 to 13 are exactly the 11 x 11 area at (4, 3) where
        // MenuItemMarksAndArrows expects the check mark of an item without an icon.
        for (int y = 3; y < 14; ++y)
        {
            for (int x = 4; x < 15; ++x)
            {
                // Leaves out the icon's coloured centre. Pixels 6 to 9 of the pixmap land on
                // columns 8 to 11 and rows 7 to 10, because the icon square begins at (2, 1).
                if (x < 8 || x > 11 || y < 7 || y > 10)
                {
                    ASSERT_EQ(c.fill, image.pixelColor(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MorvantoStylePainting, MenuBarItems)
{
    using S = QStyle;
    // The text is empty unless given, so that gradients and borders can be read without letters in
    // the way. The canvas is two columns and one row larger than the item.
    auto title = [&](int state, const QString& text = QString())
    {
        QStyleOptionMenuItem m;
        m.rect = QRect(0, 0, 40, 22);
        m.palette = DistinctPalette();
        m.state = QStyle::State(state);
        m.text = text;
        m.font = MorvantoStyle::StandardFont();
        return Control(QStyle::CE_MenuBarItem, m, 42, 23);
    };
    // The values 78 in row 1 and 53 in row 21 are the ones MenuBarEmptyArea expects in the same
    // rows, so a closed title does not stand out from the rest of the bar. Row 0 is left to the
    // menu bar panel's top line.
    const QImage closed = title(S::State_Enabled);
    EXPECT_EQ(kUntouched, closed.pixelColor(10, 0));
    EXPECT_EQ(78, closed.pixelColor(10, 1).value());
    EXPECT_EQ(53, closed.pixelColor(10, 21).value());
    EXPECT_EQ(closed, title(S::State_Enabled | S::State_Selected)); // hovered only

    // A title is drawn open when State_Selected comes with State_Sunken or State_HasFocus.
    // Selected alone and sunken alone must both give the closed picture.
    const QImage open = title(S::State_Enabled | S::State_Selected | S::State_Sunken);
    EXPECT_EQ(open, title(S::State_Enabled | S::State_Selected | S::State_HasFocus));
    EXPECT_EQ(closed, title(S::State_Enabled | S::State_Sunken)); // not the selected title
    EXPECT_EQ(kUntouched, open.pixelColor(10, 0));
    EXPECT_EQ(QColor(12, 15, 20), open.pixelColor(10, 1));
    EXPECT_EQ(QColor(28, 32, 38), open.pixelColor(39, 1));
    EXPECT_EQ(QColor(28, 32, 38), open.pixelColor(0, 21));
    EXPECT_EQ(QColor(71, 79, 95), open.pixelColor(39, 10));
    EXPECT_EQ(QColor(71, 79, 95), open.pixelColor(10, 21));
    // Inside the border the value falls from 52 in row 2 to 27 in row 20. The left border is no
    // flat line but a darker gradient of its own, from 21 to 11 over the same rows.
    EXPECT_EQ(52, open.pixelColor(10, 2).value());
    EXPECT_EQ(27, open.pixelColor(10, 20).value());
    EXPECT_EQ(21, open.pixelColor(0, 2).value());
    EXPECT_EQ(11, open.pixelColor(0, 20).value());

    // Text: highlighted only when reached by keyboard.
    EXPECT_TRUE(Contains(title(S::State_Enabled, QStringLiteral("File")), kButtonText));
    EXPECT_TRUE(Contains(
        title(S::State_Enabled | S::State_Selected | S::State_Sunken, QStringLiteral("File")), kButtonText));
    // Without text the two open states are identical, as compared above. Only the text colour
    // tells a title reached by focus from one that is pressed, which keeps the button text colour.
    const QImage keyboard =
        title(S::State_Enabled | S::State_Selected | S::State_HasFocus, QStringLiteral("File"));
    EXPECT_TRUE(Contains(keyboard, kHighlightedText));
    EXPECT_FALSE(Contains(keyboard, kButtonText));
    // The title starts 5 pixels in.
    const QImage file = title(S::State_Enabled, QStringLiteral("File"));
    EXPECT_FALSE(Contains(Region(file, QRect(0, 0, 5, 23)), kButtonText));

    // An icon takes the place of the text.
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(0, 0, 255));
    QStyleOptionMenuItem withIcon;
    withIcon.rect = QRect(0, 0, 40, 22);
    withIcon.palette = DistinctPalette();
    withIcon.state = QStyle::State_Enabled;
    withIcon.text = QStringLiteral("File");
    withIcon.icon = QIcon(pixmap);
    const QImage image = Control(QStyle::CE_MenuBarItem, withIcon, 42, 23);
    // These are opposite corners of the 16 x 16 icon: placed at (5, 3), it ends at (5 + 15, 3 +
    // 15) = (20, 18). That leaves three rows free above and below it in the 22-pixel title.
    EXPECT_EQ(QColor(0, 0, 255), image.pixelColor(5, 3));
    EXPECT_EQ(QColor(0, 0, 255), image.pixelColor(20, 18));
    EXPECT_FALSE(Contains(image, kButtonText));
}

TEST_F(MorvantoStylePainting, MenuBarEmptyArea)
{
    QMenuBar bar;
    bar.resize(60, 23);
    QStyleOption option;
    // The option's rectangle is left empty, so the painted area has to come from the size of the
    // menu bar passed as the widget.
    const QImage image = Control(QStyle::CE_MenuBarEmptyArea, option, 60, 23, &bar);
    for (int y = 0; y < 23; ++y)
        EXPECT_EQ(kUntouched, image.pixelColor(0, y)) << y;
    for (int x = 0; x < 60; ++x)
    {
        EXPECT_EQ(kUntouched, image.pixelColor(x, 0)) << x;
        EXPECT_EQ(kUntouched, image.pixelColor(x, 22)) << x;
    }
    // The gradient is one pixel in from the left, top and bottom, where the loops above expect
    // untouched pixels, but it runs through to the last column.
    EXPECT_EQ(78, image.pixelColor(1, 1).value());
    EXPECT_EQ(53, image.pixelColor(58, 21).value());
    EXPECT_EQ(78, image.pixelColor(59, 1).value()); // the gradient's extra column

    // Same size as the menu bar, so the widget's type is the only reason for the canvas to stay
    // blank.
    QWidget other;
    other.resize(60, 23);
    EXPECT_TRUE(Untouched(Control(QStyle::CE_MenuBarEmptyArea, option, 60, 23, &other)));
    EXPECT_TRUE(Untouched(Control(QStyle::CE_MenuBarEmptyArea, option, 60, 23, nullptr)));
}

TEST_F(MorvantoStylePainting, OtherControlsGoToTheBase)
{
    QStyleOptionButton button;
    button.rect = QRect(0, 0, 40, 15);
    button.state = QStyle::State_Enabled;
    // With only State_Enabled set, the panel uses set 0, and index 1 is the tile that
    // ButtonPanelsFollowTheState calls number 2. Its pixel at (20, 0) is enough to show that the
    // bevel reached this style's panel.
    const QImage bevel = Control(QStyle::CE_PushButtonBevel, button, 40, 15);
    // The base paints the bevel through this style's command panel.
    EXPECT_EQ(mStyle.mPushButton[0][1].toImage().pixelColor(0, 0), bevel.pixelColor(20, 0));
}

// Null options, empty or inverted rectangles and a style whose palette was never polished.
TEST(MorvantoStyleRobustness, NothingCrashes)
{
    // The application font is saved before the styles are created and polished and is put back
    // afterwards, so a font set on the way does not carry over into later tests.
    const QFont font = QApplication::font();
    OpenMorvantoStyle unpolished;
    OpenMorvantoStyle polished;
    QPalette palette;
    // This call is the only difference between the two styles, so drawing with the other one shows
    // what happens when no palette was ever handed in.
    polished.polish(palette);
    QApplication::setFont(font);

    QMenuBar bar;
    QStyleOption plain;
    QStyleOptionButton button;
    QStyleOptionToolButton tool;
    QStyleOptionFrame frame;
    QStyleOptionFocusRect focus;
    QStyleOptionHeader header;
    QStyleOptionViewItem item;
    item.features = QStyleOptionViewItem::HasCheckIndicator;
    QStyleOptionMenuItem menu;
    // These values lead the drawing into more branches: checked for the menu check mark, the
    // sub-menu type for the arrow and the tab for splitting label from shortcut.
    menu.checked = true;
    menu.menuItemType = QStyleOptionMenuItem::SubMenu;
    menu.text = QStringLiteral("A\tB");
    QStyleOptionTabWidgetFrame tabs;
    // Each element is later drawn with each of these options, so most pairs have a type the
    // element does not expect. With 9 options, 26 elements, 4 rectangles and 2 styles that makes
    // 1872 draws.
    QStyleOption* options[] = {&plain, &button, &tool, &frame, &focus, &header, &item, &menu, &tabs};
    const QStyle::PrimitiveElement ours[] = {
        QStyle::PE_PanelButtonCommand,
        QStyle::PE_PanelButtonTool,
        QStyle::PE_Frame,
        QStyle::PE_FrameGroupBox,
        QStyle::PE_FrameLineEdit,
        QStyle::PE_PanelLineEdit,
        QStyle::PE_FrameTabWidget,
        QStyle::PE_FrameMenu,
        QStyle::PE_PanelTipLabel,
        QStyle::PE_PanelMenuBar,
        QStyle::PE_FrameFocusRect,
        QStyle::PE_IndicatorArrowUp,
        QStyle::PE_IndicatorArrowDown,
        QStyle::PE_IndicatorButtonDropDown,
        QStyle::PE_IndicatorArrowLeft,
        QStyle::PE_IndicatorArrowRight,
        QStyle::PE_IndicatorSpinUp,
        QStyle::PE_IndicatorSpinDown,
        QStyle::PE_IndicatorHeaderArrow,
        QStyle::PE_IndicatorCheckBox,
        QStyle::PE_IndicatorItemViewItemCheck,
        QStyle::PE_IndicatorMenuCheckMark,
        QStyle::PE_IndicatorBranch,
    };
    const QStyle::ControlElement controls[] = {QStyle::CE_MenuItem, QStyle::CE_MenuBarItem,
                                               QStyle::CE_MenuBarEmptyArea};

    // Null options paint nothing.
    QImage image = Canvas(30, 30, kUntouched);
    QPainter painter(&image);
    for (OpenMorvantoStyle* style : {&unpolished, &polished})
    {
        // Counting through the enum values also reaches elements that are not listed in the array
        // above. The controls get a real menu bar, so only the option is missing.
        for (int pe = 0; pe <= int(QStyle::PE_IndicatorTabTearRight); ++pe)
            style->drawPrimitive(static_cast<QStyle::PrimitiveElement>(pe), nullptr, &painter);
        for (int ce = 0; ce <= int(QStyle::CE_ShapedFrame); ++ce)
            style->drawControl(static_cast<QStyle::ControlElement>(ce), nullptr, &painter, &bar);
    }
    // This has to come before the next loops, which paint on the same image with real options.
    // Those loops compare nothing and only have to run to their end.
    EXPECT_TRUE(Untouched(image));

    for (OpenMorvantoStyle* style : {&unpolished, &polished})
    {
        // In turn: a null rectangle of zero size, one pixel, which is smaller than the borders, an
        // inverted one whose right edge is 20 - 8 - 1 = 11 and so lies left of its left edge, and
        // one that fills the canvas.
        for (const QRect& r : {QRect(), QRect(3, 3, 1, 1), QRect(20, 20, -8, -8), QRect(0, 0, 30, 30)})
        {
            for (QStyleOption* o : options)
            {
                // The options are shared between the two styles and the four rectangles, so the
                // rectangle is set before each round. The states keep their defaults, which leaves
                // type and rectangle as what varies.
                o->rect = r;
                for (QStyle::PrimitiveElement pe : ours)
                    style->drawPrimitive(pe, o, &painter);
                for (QStyle::ControlElement ce : controls)
                    style->drawControl(ce, o, &painter, &bar);
            }
        }
    }
}
