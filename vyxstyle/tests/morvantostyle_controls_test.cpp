// Control elements and complex controls of the pixmap style, read back pixel by pixel.

#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/VYXToolButton.h"
#include "vyxstyle/tests/MorvantoStyleTestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>
#include <QStyleOption>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace MorvantoTest;

namespace
{

// Colours the style brings itself. Some tests find them even with DistinctPalette() set, for
// example kStyleBase behind a group box and kAccent as the text of a checked tool button, which
// shows that those parts do not take these colours from the option's palette.
const QColor kGroove(33, 33, 33);
const QColor kStyleBase(41, 41, 41);
const QColor kStyleHighlight(71, 79, 95);
const QColor kAccent(0, 147, 221);
const QColor kDisabledButtonText(127, 133, 143);

// Bounding box of the pixels in the colour; null when there are none.
QRect Bounds(const QImage& image, const QColor& color)
{
    // A null QRect united with another gives the other, so the first match sets the box and later
    // ones widen it: pixels at (2,3) and (5,4) give a box at (2,3) of 4 x 2. Only exact matches
    // count, so for text this is the box of the fully covered pixels, not of the blended edges.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Every opaque pixel of the picture shows at the place; its transparent pixels are not looked at.
testing::AssertionResult Shows(const QImage& image, const QPoint& at, const QImage& picture)
{
    // Brought to the format of the canvases, so that alpha and colour read back the same way on
    // both sides.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
        {
            const QColor color = source.pixelColor(x, y);
            if (color.alpha() != 255)
                continue;
            ++opaque;
            // Outside the image pixelColor() answers an invalid colour, so a picture whose opaque
            // pixels hang over the edge fails instead of being compared in part.
            if (image.pixelColor(at + QPoint(x, y)) != color)
                return testing::AssertionFailure() << "differs at " << x << "," << y;
        }
    // Without this an empty or fully transparent picture, such as one that was not loaded, would
    // match everywhere.
    if (opaque == 0)
        return testing::AssertionFailure() << "nothing opaque to look for";
    return testing::AssertionSuccess();
}
testing::AssertionResult Shows(const QImage& image, const QPoint& at, const QPixmap& picture)
{
    return Shows(image, at, picture.toImage());
}

// Where the text would be if drawn plainly into the rectangle with the flags.
QRect TextBounds(int width, int height, const QRect& rect, int flags, const QString& text)
{
    // Draws with the application font, which polishing has set by the time a test runs, so the
    // expected box follows the fonts of the machine and no text positions have to be written into
    // the tests. The ink colour only serves Bounds(); callers also compare the box with text that
    // the style draws in other colours, such as kWindowText on tabs.
    const QImage image = Paint(width, height,
                               [&](QPainter* p)
                               {
                                   p->setPen(kButtonText);
                                   p->drawText(rect, flags, text);
                               });
    return Bounds(image, kButtonText);
}

// An icon of one 16 x 16 picture for every mode and state: the first column in one colour, the last
// in another, the rest in a third.
const QColor kIconLeft(250, 0, 0), kIconRight(0, 0, 250), kIconFill(0, 200, 0);
QIcon MarkedIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(kIconFill);
    for (int y = 0; y < 16; ++y)
    {
        // The two marker columns locate the icon from its pixels alone: drawn unscaled at x 29, it
        // has kIconLeft at 29 and kIconRight at 44. Rows that are clipped away shorten the bounds
        // of both.
        image.setPixelColor(0, y, kIconLeft);
        image.setPixelColor(15, y, kIconRight);
    }
    QIcon icon;
    const QPixmap pixmap = QPixmap::fromImage(image);
    // QIcon derives a picture for a missing mode, a greyed one for Disabled for instance, which
    // would change the marker colours. Registering the same pixmap for all eight pairs of mode and
    // state keeps them exact.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Disabled, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            icon.addPixmap(pixmap, mode, state);
    return icon;
}

class MorvantoStyleControls : public MorvantoPaintingTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it polishes mStyle, and the pictures the tests refer to are loaded
        // only then.
        MorvantoPaintingTest::SetUp();
        // The style's own colours, for tests that expect kStyleBase, kStyleHighlight or
        // kStyleButtonText rather than a distinct role colour.
        mPalette = mStyle.standardPalette();
    }

    // Counterpart of Control() for complex controls. The lambda keeps only a reference to the
    // option, which is enough because Paint() runs it before returning.
    QImage Complex(QStyle::ComplexControl control, const QStyleOptionComplex& option, int width, int height,
                   const QWidget* widget = nullptr)
    {
        return Paint(width, height,
                     [&](QPainter* p) { mStyle.drawComplexControl(control, &option, p, widget); });
    }
    QImage Expected(int width, int height, const std::function<void(QPainter*)>& paint)
    {
        // The same canvas as for the style's output, so comparing whole images also fails on a
        // pixel painted beyond the expected ones.
        return Paint(width, height, paint);
    }
    // The command panel alone, as the primitive paints it.
    QImage Panel(const QRect& rect, QStyle::State state, int width, int height)
    {
        // Only the rectangle and the state are set; palette, text and icon stay at their defaults.
        // Comparing with this picture lets a test pin the background of a button or slider without
        // listing the gradient's colours.
        QStyleOptionButton button;
        button.rect = rect;
        button.state = state;
        return Paint(width, height, [&](QPainter* p) { mStyle.DrawPrimitiveButtonCommand(p, &button); });
    }

    QPalette mPalette;
};

} // namespace

TEST_F(MorvantoStyleControls, ElementsThatPaintNothing)
{
    // The options carry text and progress that would show if an element were painted. The last two
    // cases pass a plain QStyleOption to elements that have an option type of their own.
    QStyleOptionTab tab;
    tab.text = QStringLiteral("Tab");
    QStyleOptionProgressBar bar;
    bar.maximum = 100;
    bar.progress = 50;
    bar.textVisible = true;
    bar.text = QStringLiteral("50%");
    QStyleOptionMenuItem menu;
    QStyleOptionToolBox toolBox;
    toolBox.text = QStringLiteral("Page");
    QStyleOptionSlider slider;
    slider.orientation = Qt::Horizontal;
    QStyleOption plain;
    QProgressBar progress;
    progress.resize(60, 15);
    const struct
    {
        QStyle::ControlElement element;
        QStyleOption* option;
        const QWidget* widget;
    } cases[] = {
        {QStyle::CE_TabBarTabLabel, &tab, nullptr},        {QStyle::CE_ProgressBarGroove, &bar, &progress},
        {QStyle::CE_ProgressBarContents, &bar, &progress}, {QStyle::CE_ProgressBarLabel, &bar, &progress},
        {QStyle::CE_MenuEmptyArea, &menu, nullptr},        {QStyle::CE_ToolBoxTab, &toolBox, nullptr},
        {QStyle::CE_ScrollBarFirst, &slider, nullptr},     {QStyle::CE_ScrollBarLast, &slider, nullptr},
        {QStyle::CE_TabBarTabLabel, &plain, nullptr},      {QStyle::CE_ToolBoxTab, &plain, nullptr},
    };
    const QImage blank = Canvas(60, 15, Qt::transparent);
    for (const auto& c : cases)
    {
        c.option->rect = QRect(0, 0, 60, 15);
        // Selection and focus are set so that a highlight or a focus frame would show as well.
        c.option->state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus;
        QImage image = blank;
        {
            // The painter has a block of its own so that it has finished before the image is read.
            QPainter painter(&image);
            mStyle.drawControl(c.element, c.option, &painter, c.widget);
        }
        EXPECT_EQ(blank, image) << c.element;
    }
    // A null option paints nothing, whatever the element.
    QImage image = blank;
    {
        QPainter painter(&image);
        // Both loops rely on the enumerations starting at 0 and running without gaps to the named
        // last value. A real progress bar is passed along, so that an element which works from its
        // widget alone would also be noticed.
        for (int ce = 0; ce <= int(QStyle::CE_ShapedFrame); ++ce)
            mStyle.drawControl(static_cast<QStyle::ControlElement>(ce), nullptr, &painter, &progress);
        for (int cc = 0; cc <= int(QStyle::CC_MdiControls); ++cc)
            mStyle.drawComplexControl(static_cast<QStyle::ComplexControl>(cc), nullptr, &painter, &progress);
    }
    EXPECT_EQ(blank, image);
}

TEST_F(MorvantoStyleControls, ShapedFramePanelIsTheLineEditFrame)
{
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 30, 12);
    frame.lineWidth = 1;
    frame.frameShape = QFrame::Panel;
    // The canvas is 2 pixels larger than the frame in each direction, so a line drawn outside the
    // 30 x 12 rectangle would count as a difference.
    const QImage lineEdit = Paint(32, 14, [&](QPainter* p) { mStyle.DrawPrimitivePanelLineEdit(p, &frame); });
    EXPECT_EQ(lineEdit, Control(QStyle::CE_ShapedFrame, frame, 32, 14));
    // Other shapes are the base style's.
    frame.frameShape = QFrame::Box;
    EXPECT_NE(lineEdit, Control(QStyle::CE_ShapedFrame, frame, 32, 14));
}

TEST_F(MorvantoStyleControls, PushButton)
{
    QStyleOptionButton button;
    button.rect = QRect(0, 0, 75, 15);
    button.palette = DistinctPalette();
    button.state = QStyle::State_Enabled;
    button.text = QStringLiteral("Apply");

    // The panel, then the text from x 5, one pixel down, top-aligned.
    QImage image = Control(QStyle::CE_PushButton, button, 75, 15);
    // Only the top row is compared with the bare panel, because the text rectangle starts at y 1
    // and the rows below may carry letters.
    EXPECT_EQ(Region(Panel(button.rect, button.state, 75, 15), QRect(0, 0, 75, 1)),
              Region(image, QRect(0, 0, 75, 1)));
    const QRect text = Bounds(image, kButtonText);
    ASSERT_FALSE(text.isNull());
    // The corners are inclusive, so this rectangle is 70 x 10. TextDontClip belongs to the
    // expectation: without it, letters that reach below y 10 would be cut in the expected picture
    // and the boxes would differ.
    EXPECT_EQ(TextBounds(75, 15, QRect(QPoint(5, 1), QPoint(74, 10)),
                         Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip, button.text),
              text);
    EXPECT_GE(text.left(), 5);
    EXPECT_FALSE(Contains(image, kBrightText));

    // Checked: the bright text colour.
    button.state |= QStyle::State_On;
    image = Control(QStyle::CE_PushButton, button, 75, 15);
    // The same box as before in another colour: checking the button changes the colour of its text
    // but not the place.
    EXPECT_EQ(text, Bounds(image, kBrightText));
    EXPECT_FALSE(Contains(image, kButtonText));

    // Focus: the two side columns.
    button.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    image = Control(QStyle::CE_PushButton, button, 75, 15);
    for (int y = 0; y < 15; ++y)
    {
        EXPECT_EQ(kFocus, image.pixelColor(0, y)) << y;
        EXPECT_EQ(kFocus, image.pixelColor(74, y)) << y;
    }

    // An icon without text is centred: its top-left at (29, -1); mirrored and pressed it moves 2
    // pixels toward the right edge, unmirrored it stays.
    button.text.clear();
    button.icon = MarkedIcon();
    button.iconSize = QSize(16, 16);
    // Centring subtracts half sizes: 75 / 2 - 16 / 2 = 29 across and 15 / 2 - 16 / 2 = -1 down.
    // The icon therefore covers y -1 to 14, and all 15 rows of the button show its marker columns.
    // The last case has the icon at 31 without State_Sunken: right to left, a checked button moves
    // it just as a pressed one does.
    const struct
    {
        Qt::LayoutDirection direction;
        int state;
        int left;
    } icons[] = {
        {Qt::LeftToRight, QStyle::State_Enabled, 29},
        {Qt::LeftToRight, QStyle::State_Enabled | QStyle::State_Sunken, 29},
        {Qt::RightToLeft, QStyle::State_Enabled, 29},
        {Qt::RightToLeft, QStyle::State_Enabled | QStyle::State_Sunken, 31},
        {Qt::RightToLeft, QStyle::State_Enabled | QStyle::State_On, 31},
    };
    for (const auto& i : icons)
    {
        button.direction = i.direction;
        button.state = QStyle::State(i.state);
        image = Control(QStyle::CE_PushButton, button, 75, 15);
        EXPECT_EQ(QRect(i.left, 0, 1, 15), Bounds(image, kIconLeft)) << i.direction << " " << i.state;
        EXPECT_EQ(QRect(i.left + 15, 0, 1, 15), Bounds(image, kIconRight)) << i.direction << " " << i.state;
    }
    // Beside a text the icon starts 2 pixels in.
    button.direction = Qt::LeftToRight;
    // Direction and state are set back because the loop above left the option right to left and
    // checked.
    button.state = QStyle::State_Enabled;
    button.text = QStringLiteral("Apply");
    EXPECT_EQ(QRect(2, 0, 1, 15), Bounds(Control(QStyle::CE_PushButton, button, 75, 15), kIconLeft));
}

TEST_F(MorvantoStyleControls, Tab)
{
    QStyleOptionTab tab;
    tab.rect = QRect(0, 0, 64, 15);
    tab.palette = DistinctPalette();
    tab.text = QStringLiteral("Servers");
    // The value is the HSV brightness at (30,1): 90 for a raised panel, 30 for a selected one, 147
    // under the mouse and 65 for a disabled one. The scroll bar, combo box and spin box tests read
    // 90, 65 and 30 in the same way, with 30 standing for a pressed part.
    const struct
    {
        int state;
        int value;
    } cases[] = {
        {QStyle::State_Enabled, 90},
        {QStyle::State_Enabled | QStyle::State_Selected, 30},
        {QStyle::State_Enabled | QStyle::State_MouseOver, 147},
        {QStyle::State_Selected, 65}, // disabled: the disabled set, not a pressed one
        {QStyle::State_Selected | QStyle::State_MouseOver, 65},
    };
    // The text starts 6 pixels in, and its rectangle ends at x 60, the panel's last column. The
    // box is computed once because neither selection nor the mouse may move the text.
    const QRect text =
        TextBounds(64, 15, QRect(QPoint(6, 0), QPoint(60, 14)), Qt::AlignLeft | Qt::AlignVCenter, tab.text);
    ASSERT_FALSE(text.isNull());
    for (const auto& c : cases)
    {
        tab.state = QStyle::State(c.state);
        const QImage image = Control(QStyle::CE_TabBarTab, tab, 64, 15);
        EXPECT_EQ(c.value, image.pixelColor(30, 1).value()) << c.state;
        // The last 3 columns belong to the next tab.
        EXPECT_TRUE(Untouched(Region(image, QRect(61, 0, 3, 15)))) << c.state;
        EXPECT_EQ(text, Bounds(image, kWindowText)) << c.state;
    }

    // Focus along the panel's sides; an icon moves the text to x 20.
    tab.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    tab.icon = MarkedIcon();
    const QImage image = Control(QStyle::CE_TabBarTab, tab, 64, 15);
    EXPECT_EQ(kFocus, image.pixelColor(0, 7));
    EXPECT_EQ(kFocus, image.pixelColor(60, 7));
    // The icon is 16 high and the tab 15, so the marker column fills every row of the image and
    // its bounds are 15 high.
    EXPECT_EQ(QRect(6, 0, 1, 15), Bounds(image, kIconLeft));
    EXPECT_EQ(
        TextBounds(64, 15, QRect(QPoint(20, 0), QPoint(60, 14)), Qt::AlignLeft | Qt::AlignVCenter, tab.text),
        Bounds(image, kWindowText));
}

TEST_F(MorvantoStyleControls, TabLabelsOfEveryShape)
{
    QStyleOptionTab tab;
    tab.palette = DistinctPalette();
    tab.state = QStyle::State_Enabled | QStyle::State_Selected;
    tab.text = QStringLiteral("Channels");
    // Writes shape and rectangle into the shared option; changes to icon and state made between
    // calls stay in force. The 80 x 80 canvas leaves room beside the 15 pixel wide tabs, so
    // letters turned out of the tab would widen the bounds and fail the contains() check.
    auto label = [&](QTabBar::Shape shape, const QRect& rect)
    {
        tab.shape = shape;
        tab.rect = rect;
        return Paint(80, 80, [&](QPainter* p) { mStyle.DrawControlTabBarLabel(p, &tab); });
    };
    const QRect flat = Bounds(label(QTabBar::RoundedNorth, QRect(0, 0, 64, 15)), kWindowText);
    ASSERT_FALSE(flat.isNull());
    EXPECT_GT(flat.width(), flat.height());
    for (QTabBar::Shape shape : {QTabBar::RoundedWest, QTabBar::RoundedEast, QTabBar::TriangularWest})
    {
        const QImage image = label(shape, QRect(0, 0, 15, 64));
        const QRect turned = Bounds(image, kWindowText);
        ASSERT_FALSE(turned.isNull()) << shape;
        // Turned a quarter: as long down the bar as the flat label is across.
        EXPECT_GT(turned.height(), turned.width()) << shape;
        // The turned text may be neither cut nor rescaled: its length down the bar is exactly the
        // flat width.
        EXPECT_EQ(flat.width(), turned.height()) << shape;
        EXPECT_TRUE(QRect(0, 0, 15, 64).contains(turned)) << shape;
    }
    // West reads upward from the bottom, east downward from the top.
    EXPECT_EQ(63 - flat.right(), Bounds(label(QTabBar::RoundedWest, QRect(0, 0, 15, 64)), kWindowText).top());
    // Turned east, flat column x becomes row x. Turned west it becomes row 63 - x in a bar 64
    // long, so the last flat column is the first row: a flat text ending at x 50 would start at y
    // 13.
    EXPECT_EQ(flat.left(), Bounds(label(QTabBar::RoundedEast, QRect(0, 0, 15, 64)), kWindowText).top());

    // With an icon the text follows it whole, also when turned.
    tab.icon = MarkedIcon();
    // These tabs are 80 pixels long instead of 64, which leaves room for icon and text. The text
    // moves by 20, which is the icon's width of 16 and 4 more.
    const QRect flatWithIcon = Bounds(label(QTabBar::RoundedNorth, QRect(0, 0, 80, 15)), kWindowText);
    EXPECT_EQ(flat.left() + 20, flatWithIcon.left());
    const QRect turnedWithIcon = Bounds(label(QTabBar::RoundedEast, QRect(0, 0, 15, 80)), kWindowText);
    EXPECT_EQ(flatWithIcon.left(), turnedWithIcon.top());
    EXPECT_EQ(flatWithIcon.width(), turnedWithIcon.height());

    // Focus, drawn unturned inside the option rectangle.
    tab.icon = QIcon();
    tab.state |= QStyle::State_HasFocus;
    const QImage focused = label(QTabBar::RoundedWest, QRect(0, 0, 15, 64));
    // Columns 4 and 10 lie 4 pixels in from either side of the 15 pixel wide tab.
    EXPECT_EQ(kFocus, focused.pixelColor(4, 30));
    EXPECT_EQ(kFocus, focused.pixelColor(10, 30));
}

TEST_F(MorvantoStyleControls, CheckBoxesAndRadioButtons)
{
    using S = QStyle;
    // The pictures are references into mStyle, loaded by SetUp(). A check box is bordered by the
    // tiles of the radio button and has a mark of its own in the centre, while a radio button
    // takes tile 8 of its set. NoChange shows the same picture as Off, and a disabled checked
    // radio button the same as an enabled one.
    const struct
    {
        QStyle::ControlElement element;
        int state;
        const QPixmap& centre;
        const MorvantoStyle::TileSet& tiles;
    } cases[] = {
        {S::CE_CheckBox, S::State_Enabled | S::State_On, mStyle.mCheckActive9, mStyle.mRadioActive},
        {S::CE_CheckBox, S::State_On, mStyle.mCheckDisabled9, mStyle.mRadioActive},
        {S::CE_CheckBox, S::State_Enabled | S::State_Off, mStyle.mCheckNormal9, mStyle.mRadioNormal},
        {S::CE_CheckBox, S::State_Enabled | S::State_NoChange, mStyle.mCheckNormal9, mStyle.mRadioNormal},
        {S::CE_RadioButton, S::State_Enabled | S::State_On, mStyle.mRadioActive[8], mStyle.mRadioActive},
        {S::CE_RadioButton, S::State_On, mStyle.mRadioActive[8], mStyle.mRadioActive},
        {S::CE_RadioButton, S::State_Enabled | S::State_Off, mStyle.mRadioNormal[8], mStyle.mRadioNormal},
    };
    // The indicator's last column is 14, so 6 pixels further on is x 20. The rectangle starts at y
    // 1, the same one pixel down as the text of a push button, and ends one row below the 21 pixel
    // high control.
    const QRect label(QPoint(20, 1), QPoint(99, 21));
    const QRect text =
        TextBounds(100, 21, label, Qt::AlignLeft | Qt::TextSingleLine, QStringLiteral("Muted"));
    ASSERT_FALSE(text.isNull());
    EXPECT_GE(text.left(), 20);
    for (const auto& c : cases)
    {
        QStyleOptionButton button;
        button.rect = QRect(0, 0, 100, 21);
        button.palette = DistinctPalette();
        button.state = QStyle::State(c.state);
        button.text = QStringLiteral("Muted");
        const QImage image = Control(c.element, button, 100, 21);
        // The indicator (0,3)-(14,17): its centre tile unscaled at (2,5)-(12,15), border tiles around.
        EXPECT_EQ(c.centre.toImage().convertToFormat(QImage::Format_ARGB32),
                  Region(image, QRect(2, 5, 11, 11)))
            << c.element << " " << c.state;
        // Tile 0 is the top-left corner and tile 4 the bottom-right one. The 15 pixel indicator is
        // centred in the 21 rows, (21 - 15) / 2 = 3 from the top, and x 15 is the first column
        // past it, which must stay bare.
        EXPECT_TRUE(Shows(image, QPoint(0, 3), c.tiles[0])) << c.state;
        EXPECT_TRUE(Shows(image, QPoint(13, 16), c.tiles[4])) << c.state;
        EXPECT_EQ(kUntouched, image.pixelColor(15, 10)) << c.state;
        // The label 6 pixels after the indicator.
        EXPECT_EQ(text, Bounds(image, kButtonText)) << c.element << " " << c.state;
    }

    // The label elements draw the text one pixel down in the option rectangle.
    QStyleOptionButton button;
    // The rectangle starts where the whole control puts its label, so the same text box must come
    // out. The bare first 20 columns show that the label elements draw no indicator.
    button.rect = QRect(20, 0, 80, 21);
    button.palette = DistinctPalette();
    button.state = QStyle::State_Enabled;
    button.text = QStringLiteral("Muted");
    for (QStyle::ControlElement element : {QStyle::CE_CheckBoxLabel, QStyle::CE_RadioButtonLabel})
    {
        const QImage image = Control(element, button, 100, 21);
        EXPECT_EQ(text, Bounds(image, kButtonText)) << element;
        EXPECT_TRUE(Untouched(Region(image, QRect(0, 0, 20, 21)))) << element;
    }

    // Focus around the label.
    button.rect = QRect(0, 0, 100, 21);
    // Only the presence of the focus colour is checked, not the lines it follows.
    button.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    EXPECT_TRUE(Contains(Control(QStyle::CE_CheckBox, button, 100, 21), kFocus));
}

TEST_F(MorvantoStyleControls, ScrollBar)
{
    QStyleOptionSlider bar;
    bar.rect = QRect(0, 0, 200, 15);
    bar.orientation = Qt::Horizontal;
    // The orientation is given both as a field and as a state flag, and the two must agree: the
    // line buttons in ScrollBarParts get their up and down arrows by leaving out State_Horizontal,
    // without setting the field.
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    bar.minimum = 0;
    bar.maximum = 100;
    bar.pageStep = 10;
    bar.singleStep = 1;
    bar.sliderPosition = bar.sliderValue = 50;
    bar.subControls = QStyle::SC_All;
    bar.palette = mPalette;
    QImage image = Complex(QStyle::CC_ScrollBar, bar, 200, 15);

    // Groove with its outline; the pages are not painted.
    EXPECT_EQ(kGroove, image.pixelColor(50, 7));
    EXPECT_EQ(kGroove, image.pixelColor(150, 7));
    EXPECT_EQ(kOutline, image.pixelColor(50, 0));
    EXPECT_EQ(kOutline, image.pixelColor(50, 14));
    // The slider's panel (93,2)-(107,12) and its grip at (98,4).
    const QImage panel = Panel(QRect(93, 2, 15, 11), QStyle::State_Enabled, 200, 15);
    // Columns beside the grip, which covers x 98 to 101; there the panel's own colours do not
    // show.
    for (int x : {93, 94, 96, 106, 107})
        EXPECT_EQ(panel.pixelColor(x, 7), image.pixelColor(x, 7)) << x;
    EXPECT_EQ(kGroove, image.pixelColor(92, 7));
    EXPECT_EQ(kGroove, image.pixelColor(108, 7));
    // 16 x 16 is only an upper limit: QIcon does not enlarge a picture, so the grip comes out at
    // its own 4 x 7. Its place follows from the slider's rectangle: 93 + 15 / 2 - 2 = 98 across
    // and 2 + 2 = 4 down.
    const QImage grip = mStyle.mSliderIcon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage();
    ASSERT_EQ(QSize(4, 7), grip.size());
    EXPECT_TRUE(Shows(image, QPoint(98, 4), grip));
    // The buttons: sub-line (2,2)-(22,12), add-line (177,2)-(197,12) with its arrow at (187,4).
    EXPECT_EQ(90, image.pixelColor(12, 3).value());
    EXPECT_EQ(90, image.pixelColor(180, 3).value());
    // The arrows stand half a button's width in and 2 pixels down: 177 + 21 / 2 = 187 and 2 + 21 /
    // 2 = 12, both at y 2 + 2 = 4.
    EXPECT_TRUE(Shows(image, QPoint(187, 4), mStyle.mArrowRight));
    EXPECT_TRUE(Shows(image, QPoint(12, 4), mStyle.mArrowLeft));

    // Only the active part shows pressed.
    bar.state |= QStyle::State_Sunken;
    // State_Sunken belongs to the bar as a whole, and activeSubControls names the part it applies
    // to. The point (100,3) read below lies in the slider, in the row above its grip.
    bar.activeSubControls = QStyle::SC_ScrollBarAddLine;
    image = Complex(QStyle::CC_ScrollBar, bar, 200, 15);
    EXPECT_EQ(30, image.pixelColor(180, 3).value());
    EXPECT_EQ(90, image.pixelColor(12, 3).value());
    EXPECT_EQ(90, image.pixelColor(100, 3).value());

    // Focus: the slider's side columns.
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_HasFocus;
    bar.activeSubControls = QStyle::SC_None;
    image = Complex(QStyle::CC_ScrollBar, bar, 200, 15);
    EXPECT_EQ(kFocus, image.pixelColor(93, 7));
    EXPECT_EQ(kFocus, image.pixelColor(107, 7));

    // Nothing to scroll: the parts look enabled even in a disabled bar.
    bar.state = QStyle::State_Horizontal;
    // With maximum 0 the range is empty, and the disabled bar still gives 90, the raised value.
    // Setting only the maximum back to 100 gives 65, so the range alone makes the difference.
    // Position and value go to 0 to stay inside both ranges.
    bar.maximum = 0;
    bar.sliderPosition = bar.sliderValue = 0;
    image = Complex(QStyle::CC_ScrollBar, bar, 200, 15);
    EXPECT_EQ(90, image.pixelColor(12, 3).value());
    bar.maximum = 100;
    image = Complex(QStyle::CC_ScrollBar, bar, 200, 15);
    EXPECT_EQ(65, image.pixelColor(12, 3).value());

    // Vertical: slider grip and arrows turned.
    bar.rect = QRect(0, 0, 15, 200);
    // The grip's place is the horizontal one with x and y exchanged, (98,4) becoming (4,98). The
    // arrows stand 2 pixels in and 2 above the middle of their buttons: 2 + 21 / 2 - 2 = 10 and
    // 177 + 21 / 2 - 2 = 185.
    bar.orientation = Qt::Vertical;
    bar.state = QStyle::State_Enabled;
    bar.sliderPosition = bar.sliderValue = 50;
    image = Complex(QStyle::CC_ScrollBar, bar, 15, 200);
    const QImage rotated =
        mStyle.mSliderRotateIcon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage();
    EXPECT_TRUE(Shows(image, QPoint(4, 98), rotated));
    EXPECT_TRUE(Shows(image, QPoint(4, 10), mStyle.mArrowUp));
    EXPECT_TRUE(Shows(image, QPoint(4, 185), mStyle.mArrowDown));
}

TEST_F(MorvantoStyleControls, ScrollBarParts)
{
    // Line buttons: panel, then the arrow for the direction.
    const struct
    {
        QStyle::ControlElement element;
        int state;
        Qt::LayoutDirection direction;
        const QImage& arrow;
        QPoint at;
    } lines[] = {
        {QStyle::CE_ScrollBarAddLine, QStyle::State_Horizontal, Qt::LeftToRight, mStyle.mArrowRight,
         QPoint(10, 2)},
        {QStyle::CE_ScrollBarAddLine, QStyle::State_Horizontal, Qt::RightToLeft, mStyle.mArrowLeft,
         QPoint(10, 2)},
        {QStyle::CE_ScrollBarSubLine, QStyle::State_Horizontal, Qt::LeftToRight, mStyle.mArrowLeft,
         QPoint(10, 2)},
        {QStyle::CE_ScrollBarSubLine, QStyle::State_Horizontal, Qt::RightToLeft, mStyle.mArrowRight,
         QPoint(10, 2)},
        {QStyle::CE_ScrollBarAddLine, QStyle::State_None, Qt::LeftToRight, mStyle.mArrowDown, QPoint(2, 8)},
        {QStyle::CE_ScrollBarSubLine, QStyle::State_None, Qt::RightToLeft, mStyle.mArrowUp, QPoint(2, 8)},
    };
    for (const auto& l : lines)
    {
        QStyleOptionSlider part;
        part.rect = QRect(0, 0, 21, 21);
        part.state = QStyle::State_Enabled | QStyle::State(l.state);
        part.direction = l.direction;
        // The expected picture is the bare panel with the arrow drawn over it. The whole image is
        // compared, so an additional mark or a shifted arrow fails.
        QImage expected = Panel(part.rect, part.state, 21, 21);
        {
            QPainter p(&expected);
            p.drawImage(l.at, l.arrow);
        }
        EXPECT_EQ(expected, Control(l.element, part, 21, 21)) << l.element << " " << l.state << l.direction;
    }

    // Pages: the base colour; with a slider option 12 pixels across, one pixel in along the bar.
    QStyleOption plain;
    plain.rect = QRect(0, 0, 20, 15);
    EXPECT_EQ(Canvas(20, 15, kStyleBase), Control(QStyle::CE_ScrollBarAddPage, plain, 20, 15));
    QStyleOptionSlider page;
    // With a slider option the fill no longer covers the rectangle: 20 - 1 = 19 pixels along the
    // bar and 12 across, which leaves the last 3 of the 15 rows bare.
    page.rect = QRect(0, 0, 20, 15);
    page.orientation = Qt::Horizontal;
    QImage image = Control(QStyle::CE_ScrollBarSubPage, page, 20, 15);
    EXPECT_EQ(QRect(1, 0, 19, 12), Bounds(image, kStyleBase));
    EXPECT_TRUE(Untouched(Region(image, QRect(0, 0, 1, 15))));
    page.rect = QRect(0, 0, 15, 20);
    page.orientation = Qt::Vertical;
    image = Control(QStyle::CE_ScrollBarAddPage, page, 15, 20);
    EXPECT_EQ(QRect(0, 1, 12, 19), Bounds(image, kStyleBase));

    // The slider's grip by button state.
    const struct
    {
        int state;
        QIcon::Mode mode;
        QIcon::State iconState;
    } grips[] = {
        {QStyle::State_Enabled, QIcon::Normal, QIcon::Off},
        {QStyle::State_Enabled | QStyle::State_MouseOver, QIcon::Active, QIcon::Off},
        {QStyle::State_None, QIcon::Disabled, QIcon::Off},
        {QStyle::State_Enabled | QStyle::State_Sunken, QIcon::Active, QIcon::On},
        {QStyle::State_Sunken, QIcon::Disabled, QIcon::On},
    };
    for (const auto& g : grips)
    {
        QStyleOptionSlider slider;
        slider.rect = QRect(0, 0, 21, 15);
        slider.state = QStyle::State(g.state) | QStyle::State_Horizontal;
        QImage expected = Panel(slider.rect, slider.state, 21, 15);
        {
            QPainter p(&expected);
            // Half the width less 2, 21 / 2 - 2 = 8, and 2 down: the same rule that puts the grip
            // at (98,4) in the full scroll bar.
            p.drawPixmap(QPoint(8, 2), mStyle.mSliderIcon.pixmap(QSize(16, 16), g.mode, g.iconState));
        }
        EXPECT_EQ(expected, Control(QStyle::CE_ScrollBarSlider, slider, 21, 15)) << g.state;
    }
}

TEST_F(MorvantoStyleControls, ProgressBar)
{
    QProgressBar bar;
    bar.resize(103, 15);
    QStyleOption option;
    // The option's rectangle stays null, so the size of the drawing has to come from the widget,
    // and so do the range, the value and whether text is shown.
    option.palette = DistinctPalette();
    // The gradient changes the brightness from row to row, so the fill is recognised by the
    // accent's hue, with 3 degrees of leeway for rounding in 8-bit channels, and by a high
    // saturation. The groove is grey, with three equal channels. The outline (68,76,91) satisfies
    // neither test.
    const int hue = kAccent.hsvHue();
    auto draw = [&](int minimum, int maximum, int value)
    {
        // The range goes first because QProgressBar ignores a value outside its current range.
        bar.setRange(minimum, maximum);
        bar.setValue(value);
        return Control(QStyle::CE_ProgressBar, option, 103, 15, &bar);
    };
    auto isFill = [&](const QColor& c) { return std::abs(c.hsvHue() - hue) <= 3 && c.hsvSaturation() > 200; };
    auto isGroove = [](const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); };
    const QRect right(QPoint(1, 1), QPoint(100, 13));
    const QRect whole(0, 0, 103, 15);
    const int rightFlags = Qt::AlignRight | Qt::TextSingleLine;
    const int centreFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;

    // 37 %: the fill to x 38 (the gradient's extra column), the groove after it.
    QImage image = draw(0, 100, 37);
    // The fill ends at column 1 + percent: 1 + 37 = 38 here, 51 at 50 % and 1 at 0 %, where one
    // column is still filled.
    EXPECT_TRUE(isFill(image.pixelColor(38, 7)));
    EXPECT_TRUE(isGroove(image.pixelColor(39, 7)));
    // Top and bottom of both gradients: the fill runs from 221, the accent's own brightness, down
    // to 80, and the groove from 42 to 76, the two greys of the comparison picture further below.
    EXPECT_EQ(221, image.pixelColor(20, 1).value());
    EXPECT_EQ(80, image.pixelColor(20, 13).value());
    EXPECT_TRUE(isFill(image.pixelColor(20, 13)));
    EXPECT_EQ(42, image.pixelColor(60, 1).value());
    EXPECT_EQ(76, image.pixelColor(60, 13).value());
    EXPECT_EQ(kOutline, image.pixelColor(0, 7));
    EXPECT_EQ(kOutline, image.pixelColor(102, 7));
    EXPECT_EQ(kOutline, image.pixelColor(50, 14));
    const QRect text = Bounds(image, kButtonText);
    EXPECT_EQ(TextBounds(103, 15, right, rightFlags, QStringLiteral("37 %")), text);
    EXPECT_LE(text.right(), 100);

    // Long ranges: a tenth of a percent, centred.
    image = draw(0, 1000, 370);
    // 370 of 1000 is the same 37 % and fills to the same column 38; only the text differs, with
    // one decimal and centred in the whole bar instead of right-aligned.
    EXPECT_EQ(TextBounds(103, 15, whole, centreFlags, QStringLiteral("37.0 %")), Bounds(image, kButtonText));
    EXPECT_TRUE(isFill(image.pixelColor(38, 2)));
    EXPECT_TRUE(isGroove(image.pixelColor(39, 2)));

    // Nothing to show: 0 % and the single fill column x = 1.
    image = draw(0, 0, 0);
    EXPECT_EQ(TextBounds(103, 15, right, rightFlags, QStringLiteral("0 %")), Bounds(image, kButtonText));
    EXPECT_TRUE(isFill(image.pixelColor(1, 7)));
    EXPECT_TRUE(isGroove(image.pixelColor(2, 7)));

    // Counted from the minimum.
    image = draw(50, 150, 100);
    EXPECT_EQ(TextBounds(103, 15, right, rightFlags, QStringLiteral("50 %")), Bounds(image, kButtonText));
    // 100 lies 50 above the minimum in a range of 100, so the fill ends at 1 + 50 = 51. The bar
    // from -200 to -100 with value -150 comes to the same 50 %.
    EXPECT_TRUE(isFill(image.pixelColor(51, 7)));
    EXPECT_TRUE(isGroove(image.pixelColor(52, 7)));
    image = draw(-200, -100, -150);
    EXPECT_EQ(TextBounds(103, 15, right, rightFlags, QStringLiteral("50 %")), Bounds(image, kButtonText));

    // After reset(), and without text: frame and groove only, or no text.
    const QImage groove = Paint(103, 15,
                                [](QPainter* p)
                                {
                                    MorvantoStyle::DrawMorvantoPanel(p, QRect(0, 0, 103, 15));
                                    MorvantoStyle::DrawColorGradient(p, QRect(QPoint(1, 1), QPoint(100, 13)),
                                                                     QColor(42, 42, 42), QColor(76, 76, 76));
                                });
    bar.setRange(0, 100);
    bar.setValue(37);
    // reset() puts the value below the minimum. That differs from a value of 0, which still draws
    // its text and one fill column. Text is still switched on here, so its absence comes from the
    // reset.
    bar.reset();
    EXPECT_EQ(groove, Control(QStyle::CE_ProgressBar, option, 103, 15, &bar));
    bar.setTextVisible(false);
    image = draw(0, 100, 37);
    EXPECT_FALSE(Contains(image, kButtonText));
    EXPECT_TRUE(isFill(image.pixelColor(38, 7)));

    // Not a progress bar: nothing.
    QWidget other;
    // A plain widget has a size but no range or value to read, and without a widget there is no
    // size either.
    other.resize(103, 15);
    EXPECT_TRUE(Untouched(Control(QStyle::CE_ProgressBar, option, 103, 15, &other)));
    EXPECT_TRUE(Untouched(Control(QStyle::CE_ProgressBar, option, 103, 15, nullptr)));
}

TEST_F(MorvantoStyleControls, ToolButtonLabel)
{
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 60, 20);
    tool.palette = DistinctPalette();
    tool.state = QStyle::State_Enabled;
    tool.text = QStringLiteral("Load");
    tool.toolButtonStyle = Qt::ToolButtonTextOnly;
    const int leftFlags = Qt::AlignLeft | Qt::AlignVCenter;

    // A left-aligned styled button: text 4 pixels in, 5 and one down when pressed, accent when on.
    VYXToolButton styled;
    // The alignment is a property of the widget, not of the option, so the style finds it only
    // when the VYXToolButton is passed along.
    styled.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QImage image = Control(QStyle::CE_ToolButtonLabel, tool, 60, 20, &styled);
    const QRect text = Bounds(image, kButtonText);
    EXPECT_EQ(TextBounds(60, 20, tool.rect.translated(4, 0), leftFlags, tool.text), text);
    EXPECT_GE(text.left(), 4);
    tool.state |= QStyle::State_Sunken;
    image = Control(QStyle::CE_ToolButtonLabel, tool, 60, 20, &styled);
    EXPECT_EQ(text.translated(1, 1), Bounds(image, kButtonText));
    // Checked moves the text by (1,1) just as pressed does, but it also changes the colour from
    // ButtonText to the accent.
    tool.state = QStyle::State_Enabled | QStyle::State_On;
    image = Control(QStyle::CE_ToolButtonLabel, tool, 60, 20, &styled);
    EXPECT_EQ(text.translated(1, 1), Bounds(image, kAccent));
    EXPECT_FALSE(Contains(image, kButtonText));

    // Any other tool button centres its text.
    tool.state = QStyle::State_Enabled;
    EXPECT_EQ(TextBounds(60, 20, tool.rect, Qt::AlignCenter, tool.text),
              Bounds(Control(QStyle::CE_ToolButtonLabel, tool, 60, 20), kButtonText));

    // Arrows replace the label; no arrow type, nothing at all.
    tool.features = QStyleOptionToolButton::Arrow;
    tool.arrowType = Qt::NoArrow;
    EXPECT_TRUE(Untouched(Control(QStyle::CE_ToolButtonLabel, tool, 60, 20)));
    tool.arrowType = Qt::UpArrow;
    // The arrow stands 2 pixels in and 20 / 2 - 2 = 8 down. Checked adds one to each, as for the
    // text, which gives (3,9) below.
    EXPECT_EQ(Expected(60, 20, [&](QPainter* p) { p->drawImage(QPoint(2, 8), mStyle.mArrowUp); }),
              Control(QStyle::CE_ToolButtonLabel, tool, 60, 20));
    tool.state |= QStyle::State_On;
    EXPECT_EQ(Expected(60, 20, [&](QPainter* p) { p->drawImage(QPoint(3, 9), mStyle.mArrowUp); }),
              Control(QStyle::CE_ToolButtonLabel, tool, 60, 20));

    // Icon beside text: the icon centred in the first width + 8 columns, the text after them.
    tool.features = QStyleOptionToolButton::None;
    tool.state = QStyle::State_Enabled;
    tool.icon = MarkedIcon();
    tool.iconSize = QSize(16, 16);
    tool.toolButtonStyle = Qt::ToolButtonTextBesideIcon;
    tool.font = MorvantoStyle::StandardFont();
    image = Control(QStyle::CE_ToolButtonLabel, tool, 60, 20);
    // The icon's box is 16 + 8 = 24 wide, so the icon stands at (24 - 16) / 2 = 4 across and (20 -
    // 16) / 2 = 2 down.
    EXPECT_EQ(QRect(4, 2, 1, 16), Bounds(image, kIconLeft));
    EXPECT_GE(Bounds(image, kButtonText).left(), 23);
    // Icon only: centred.
    tool.toolButtonStyle = Qt::ToolButtonIconOnly;
    image = Control(QStyle::CE_ToolButtonLabel, tool, 60, 20);
    // Alone, the icon is centred in the whole button: (60 - 16) / 2 = 22.
    EXPECT_EQ(QRect(22, 2, 1, 16), Bounds(image, kIconLeft));
    EXPECT_FALSE(Contains(image, kButtonText));
}

TEST_F(MorvantoStyleControls, ToolButtonWithMenu)
{
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, 60, 20);
    tool.palette = mPalette;
    tool.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    tool.text = QStringLiteral("Go");
    tool.toolButtonStyle = Qt::ToolButtonTextOnly;
    tool.features = QStyleOptionToolButton::Menu;
    tool.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    // The menu part takes the last 15 columns, 45 to 59, so its arrow stands at 45 + 2 = 47 across
    // and 20 / 2 - 2 = 8 down. The label is looked for in the first 45 columns only, which keeps
    // the arrow's pixels out of its bounds.
    const QImage image = Complex(QStyle::CC_ToolButton, tool, 60, 20);
    // One panel across the button and its menu part.
    const QColor row = image.pixelColor(30, 1);
    // Columns 0 and 59 are left out because the focus lines run there. A change of colour within
    // this row would mean two panels side by side.
    for (int x = 1; x < 59; ++x)
        ASSERT_EQ(row, image.pixelColor(x, 1)) << x;
    EXPECT_TRUE(Shows(image, QPoint(47, 8), mStyle.mArrowDown));
    for (int y = 0; y < 20; ++y)
    {
        EXPECT_EQ(kFocus, image.pixelColor(0, y)) << y;
        EXPECT_EQ(kFocus, image.pixelColor(59, y)) << y;
    }
    // The label is centred in the button part less 2 pixels on every side.
    EXPECT_EQ(TextBounds(60, 20, QRect(QPoint(2, 2), QPoint(42, 17)), Qt::AlignCenter, tool.text),
              Bounds(Region(image, QRect(0, 0, 45, 20)), kStyleButtonText));

    // The arrow is held down with its part, the panel stays.
    tool.activeSubControls = QStyle::SC_ToolButtonMenu;
    tool.state |= QStyle::State_Sunken;
    const QImage pressed = Complex(QStyle::CC_ToolButton, tool, 60, 20);
    // Unlike the arrow of a checked tool button, this one does not move: it is found at the same
    // (47,8) as before.
    EXPECT_TRUE(Shows(pressed, QPoint(47, 8), mStyle.mArrowDown));
}

TEST_F(MorvantoStyleControls, Splitter)
{
    QStyleOption option;
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical})
    {
        QSplitter splitter(orientation);
        // Two children are needed for handle(1) to exist. The splitter takes ownership of them, so
        // they are not deleted here.
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        const bool horizontal = orientation == Qt::Horizontal;
        // 9 pixels across and 40 along the line in both orientations. The option stays empty, so
        // orientation and size reach the style through the widget.
        splitter.resize(horizontal ? QSize(9, 40) : QSize(40, 9));
        const QImage image =
            Control(QStyle::CE_Splitter, option, splitter.width(), splitter.height(), &splitter);
        const QColor lines[] = {kStyleHighlight, QColor(33, 33, 34), QColor(46, 52, 62)};
        // The three lines start at 9 / 2 = 4 in a horizontal splitter and one pixel earlier in a
        // vertical one.
        const int first = horizontal ? 4 : 3;
        for (int i = 0; i < 3; ++i)
            for (int along = 0; along < 40; ++along)
            {
                const QPoint p = horizontal ? QPoint(first + i, along) : QPoint(along, first + i);
                ASSERT_EQ(lines[i], image.pixelColor(p)) << orientation << " " << p.x() << "," << p.y();
            }
        const QRect before = horizontal ? QRect(0, 0, first, 40) : QRect(0, 0, 40, first);
        EXPECT_TRUE(Untouched(Region(image, before))) << orientation;
        // A handle paints with itself as the widget: it stays bare.
        EXPECT_TRUE(Untouched(Control(QStyle::CE_Splitter, option, 9, 40, splitter.handle(1))))
            << orientation;
    }
}

TEST_F(MorvantoStyleControls, ComboBox)
{
    QStyleOptionComboBox combo;
    combo.rect = QRect(0, 0, 100, 15);
    combo.palette = mPalette;
    combo.frame = true;
    combo.subControls = QStyle::SC_All;
    // The arrow part looks pressed, 30, only when the box is enabled, held down and the arrow is
    // the active part. With the edit field active, or without State_Sunken, it stays at 90. Focus
    // fills the field with Highlight and leaves the arrow part as it is; a disabled box gives 65
    // even while held down.
    const struct
    {
        int state;
        QStyle::SubControls active;
        int arrowValue;
        QColor field;
    } cases[] = {
        {QStyle::State_Enabled, QStyle::SC_None, 90, kStyleBase},
        {QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ComboBoxArrow, 30, kStyleBase},
        {QStyle::State_Enabled | QStyle::State_Sunken, QStyle::SC_ComboBoxEditField, 90, kStyleBase},
        {QStyle::State_Enabled, QStyle::SC_ComboBoxArrow, 90, kStyleBase},
        {QStyle::State_Enabled | QStyle::State_HasFocus, QStyle::SC_None, 90, kStyleHighlight},
        {QStyle::State_Sunken, QStyle::SC_ComboBoxArrow, 65, kStyleBase},
    };
    for (const auto& c : cases)
    {
        combo.state = QStyle::State(c.state);
        combo.activeSubControls = c.active;
        const QImage image = Complex(QStyle::CC_ComboBox, combo, 100, 15);
        EXPECT_EQ(c.arrowValue, image.pixelColor(92, 3).value()) << c.state;
        EXPECT_EQ(c.field, image.pixelColor(40, 7)) << c.state;
        EXPECT_EQ(kOutline, image.pixelColor(0, 7)) << c.state;
        // The picture depends on State_Enabled alone, and its place is the same in every case:
        // pressing does not shift the arrow.
        const QImage& arrow =
            (c.state & QStyle::State_Enabled) ? mStyle.mArrowDown : mStyle.mArrowDownDisabled;
        EXPECT_TRUE(Shows(image, QPoint(89, 5), arrow)) << c.state;
    }
}

TEST_F(MorvantoStyleControls, ComboBoxLabel)
{
    QStyleOptionComboBox combo;
    combo.rect = QRect(0, 0, 100, 15);
    combo.palette = DistinctPalette();
    combo.frame = true;
    combo.state = QStyle::State_Enabled;
    combo.currentText = QStringLiteral("Studio");
    // The edit field (2,1)-(85,13), one pixel to the right.
    const QRect field(QPoint(3, 1), QPoint(86, 13));
    QImage image = Control(QStyle::CE_ComboBoxLabel, combo, 100, 15);
    EXPECT_EQ(TextBounds(100, 15, field, Qt::AlignLeft | Qt::AlignVCenter, combo.currentText),
              Bounds(image, kButtonText));
    // Focus turns the text to HighlightedText, which goes with the Highlight fill that the focused
    // combo box paints in its field.
    combo.state |= QStyle::State_HasFocus;
    image = Control(QStyle::CE_ComboBoxLabel, combo, 100, 15);
    EXPECT_TRUE(Contains(image, kHighlightedText));
    EXPECT_FALSE(Contains(image, kButtonText));

    // An icon in a box 4 wider than itself; the text after it.
    combo.state = QStyle::State_Enabled;
    // The box is 16 + 4 = 20 wide and starts at the field's left edge, so it covers x 3 to 22. The
    // icon stands 2 pixels inside it, at 5, and the text rectangle moves by 20. Of the icon's 16
    // rows only the field's 13, y 1 to 13, are visible.
    combo.currentIcon = MarkedIcon();
    combo.iconSize = QSize(16, 16);
    image = Control(QStyle::CE_ComboBoxLabel, combo, 100, 15);
    EXPECT_EQ(QRect(5, 1, 1, 13), Bounds(image, kIconLeft));
    EXPECT_EQ(kUntouched, image.pixelColor(3, 7));
    EXPECT_EQ(
        TextBounds(100, 15, field.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, combo.currentText),
        Bounds(image, kButtonText));
    // Editable: the icon on Base, no text (the line edit shows it).
    combo.editable = true;
    image = Control(QStyle::CE_ComboBoxLabel, combo, 100, 15);
    EXPECT_EQ(QRect(5, 1, 1, 13), Bounds(image, kIconLeft));
    EXPECT_EQ(kBase, image.pixelColor(3, 7));
    // 22 is the last column of the icon's box and 23, where the text would start, stays bare, so
    // the Base fill covers the box and not the whole field.
    EXPECT_EQ(kBase, image.pixelColor(22, 7));
    EXPECT_EQ(kUntouched, image.pixelColor(23, 7));
    EXPECT_FALSE(Contains(image, kButtonText));
    // Clipped to the field.
    EXPECT_TRUE(Untouched(Region(image, QRect(0, 0, 3, 15))));
    EXPECT_TRUE(Untouched(Region(image, QRect(0, 14, 100, 1))));
}

TEST_F(MorvantoStyleControls, SpinBox)
{
    QStyleOptionSpinBox spin;
    spin.rect = QRect(0, 0, 60, 15);
    spin.palette = mPalette;
    spin.frame = true;
    spin.subControls = QStyle::SC_All;
    spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    spin.stepEnabled = QAbstractSpinBox::StepDownEnabled; // at its maximum
    spin.state = QStyle::State_Enabled;
    QImage image = Complex(QStyle::CC_SpinBox, spin, 60, 15);
    // Up (47,2)-(57,7) disabled, down (47,8)-(57,12) normal, small arrows 3 pixels in.
    EXPECT_EQ(65, image.pixelColor(48, 3).value());
    // Each step button follows its own bit of stepEnabled: the box is enabled, yet its up button
    // gives the disabled 65 because only StepDownEnabled is set.
    EXPECT_EQ(90, image.pixelColor(48, 9).value());
    EXPECT_TRUE(Shows(image, QPoint(50, 3), mStyle.mSmallArrowUpDisabled));
    // Shows() only compares with the loaded picture; this pixel, in the arrow's first row, pins
    // its colour as well.
    EXPECT_EQ(kDisabledButtonText, image.pixelColor(52, 3));
    EXPECT_TRUE(Shows(image, QPoint(50, 8), mStyle.mSmallArrowDown));
    EXPECT_EQ(kStyleBase, image.pixelColor(20, 7));
    EXPECT_EQ(kOutline, image.pixelColor(0, 7));
    EXPECT_EQ(kOutline, image.pixelColor(30, 14));
    EXPECT_EQ(kGrey23, image.pixelColor(1, 7));

    // Pressing the disabled step changes nothing; pressing the other shows it pressed.
    spin.state |= QStyle::State_Sunken;
    spin.activeSubControls = QStyle::SC_SpinBoxUp;
    // The whole image must equal the one painted before State_Sunken was added, so neither the
    // button nor its arrow may react.
    EXPECT_EQ(image, Complex(QStyle::CC_SpinBox, spin, 60, 15));
    spin.activeSubControls = QStyle::SC_SpinBoxDown;
    EXPECT_EQ(30, Complex(QStyle::CC_SpinBox, spin, 60, 15).pixelColor(48, 9).value());

    // Focus fills the field with Highlight; without a frame no panel, the field still filled.
    spin.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    spin.activeSubControls = QStyle::SC_None;
    EXPECT_EQ(kStyleHighlight, Complex(QStyle::CC_SpinBox, spin, 60, 15).pixelColor(20, 7));
    spin.state = QStyle::State_Enabled;
    // Without the frame, column 0 and the top row take the Base fill instead of the outline.
    // kGrey23 is the inner line of the framed panel, seen at x 1 above, and must be gone
    // everywhere.
    spin.frame = false;
    image = Complex(QStyle::CC_SpinBox, spin, 60, 15);
    EXPECT_EQ(kStyleBase, image.pixelColor(0, 7));
    EXPECT_EQ(kStyleBase, image.pixelColor(20, 0));
    EXPECT_FALSE(Contains(image, kGrey23));

    // A disabled box disables both steps.
    spin.state = QStyle::State_None;
    // Both steps are allowed, so only the missing State_Enabled can turn the buttons to 65.
    spin.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    image = Complex(QStyle::CC_SpinBox, spin, 60, 15);
    EXPECT_EQ(65, image.pixelColor(48, 3).value());
    EXPECT_EQ(65, image.pixelColor(48, 9).value());
}

TEST_F(MorvantoStyleControls, Slider)
{
    // The style wants a real QSlider besides the option, and both are given the same size. The end
    // of this test shows that an empty widget paints nothing even when the option has a full
    // rectangle.
    QSlider widget(Qt::Horizontal);
    widget.resize(124, 21);
    QStyleOptionSlider slider;
    slider.rect = QRect(0, 0, 124, 21);
    slider.palette = mPalette;
    slider.orientation = Qt::Horizontal;
    slider.minimum = 0;
    slider.maximum = 100;
    slider.sliderPosition = slider.sliderValue = 50;
    slider.subControls = QStyle::SC_All;

    // The handle (52,2)-(72,18) by button state: top edge, right and left columns (top values, then
    // the bottom edge and the left column's bottom value) and the grip; its inside is the Base fill.
    const struct
    {
        int state;
        QColor top;
        int rightTop;
        int leftTop;
        QColor bottom;
        int leftBottom;
        QColor grip;
    } cases[] = {
        {QStyle::State_Enabled, QColor(101, 111, 129), 98, 128, QColor(61, 65, 75), 104,
         QColor(167, 175, 190)},
        {QStyle::State_Enabled | QStyle::State_MouseOver, QColor(135, 155, 188), 33, 187, QColor(9, 10, 12),
         184, QColor(167, 175, 190)},
        {QStyle::State_None, QColor(76, 78, 82), 51, 81, QColor(21, 22, 23), 54, QColor(127, 133, 143)},
        {QStyle::State_Enabled | QStyle::State_Sunken, QColor(72, 77, 87), 113, 88, QColor(108, 118, 136),
         108, QColor(255, 255, 255)},
        {QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver, QColor(9, 10, 12), 184, 12,
         QColor(135, 155, 188), 33, QColor(255, 255, 255)},
        {QStyle::State_Sunken, QColor(22, 22, 23), 65, 22, QColor(86, 88, 92), 48, QColor(127, 133, 143)},
    };
    for (const auto& c : cases)
    {
        slider.state = QStyle::State(c.state) | QStyle::State_Horizontal;
        const QImage image = Complex(QStyle::CC_Slider, slider, 124, 21, &widget);
        // The handle's left edge, 52, is half of the 124 - 21 = 103 pixels of travel, rounded up.
        // Its last column is 72 and its middle one 62, where the grip runs.
        EXPECT_EQ(c.top, image.pixelColor(60, 2)) << c.state;
        EXPECT_EQ(c.rightTop, image.pixelColor(72, 2).value()) << c.state;
        EXPECT_EQ(c.leftTop, image.pixelColor(52, 2).value()) << c.state;
        // Only up to y 14, because the strip cuts the handle off below that.
        for (int y = 2; y < 15; ++y)
            EXPECT_EQ(c.grip, image.pixelColor(62, y)) << c.state << " " << y;
        EXPECT_EQ(kStyleBase, image.pixelColor(30, 10)) << c.state;
        // x 30 lies beside the handle and x 58 inside it. Both show the Base fill, so the handle
        // consists of edges and grip only.
        EXPECT_EQ(kStyleBase, image.pixelColor(58, 10)) << c.state;
        // The strip is 15 pixels high: the rest of the slider is not painted.
        EXPECT_TRUE(Untouched(Region(image, QRect(0, 15, 124, 6)))) << c.state;
        // Frame: outline and inner shadow at the top and left.
        EXPECT_EQ(kOutline, image.pixelColor(0, 7)) << c.state;
        EXPECT_EQ(kOutline, image.pixelColor(30, 0)) << c.state;
        EXPECT_EQ(kGrey23, image.pixelColor(30, 1)) << c.state;

        // The whole handle, drawn alone: the bottom edge, the left column's end, nothing inside.
        const QImage handle = Paint(
            30, 30,
            [&](QPainter* p) { mStyle.DrawMorvantoSlider(p, &widget, QRect(2, 2, 21, 17), slider.state); });
        // The rectangle ends at x 2 + 21 - 1 = 22 and y 2 + 17 - 1 = 18. In the full control the
        // strip ends before the handle's bottom edge, so that edge can be checked only on the
        // handle drawn alone. Column 23 is the first one outside.
        EXPECT_EQ(c.bottom, handle.pixelColor(8, 18)) << c.state;
        EXPECT_EQ(c.bottom, handle.pixelColor(22, 18)) << c.state;
        EXPECT_EQ(c.leftBottom, handle.pixelColor(2, 18).value()) << c.state;
        EXPECT_EQ(kUntouched, handle.pixelColor(8, 10)) << c.state;
        EXPECT_EQ(kUntouched, handle.pixelColor(23, 10)) << c.state;
    }
    QWidget notASlider;
    // A valid rectangle is not enough: with a widget that is not a QSlider the handle is not drawn
    // at all.
    EXPECT_TRUE(Untouched(Paint(
        30, 30, [&](QPainter* p) { mStyle.DrawMorvantoSlider(p, &notASlider, QRect(2, 2, 21, 17), 0); })));

    // Vertical: the grip runs across.
    QSlider upright(Qt::Vertical);
    upright.resize(21, 124);
    // The same picture with the axes exchanged: the grip is row 62 from x 2 to 14, and the 6
    // columns from x 15 on stay bare.
    slider.rect = QRect(0, 0, 21, 124);
    slider.orientation = Qt::Vertical;
    slider.state = QStyle::State_Enabled;
    QImage image = Complex(QStyle::CC_Slider, slider, 21, 124, &upright);
    for (int x = 2; x < 15; ++x)
        EXPECT_EQ(QColor(167, 175, 190), image.pixelColor(x, 62)) << x;
    EXPECT_TRUE(Untouched(Region(image, QRect(15, 0, 6, 124))));

    // Without a slider widget or a slider option, or on an empty slider: nothing.
    slider.rect = QRect(0, 0, 124, 21);
    slider.orientation = Qt::Horizontal;
    QWidget other;
    // Each check takes away one requirement: the slider type of the widget, the widget itself, the
    // slider data in the option, and finally the widget's size. The last one changes the shared
    // widget, so it has to stay at the end.
    other.resize(124, 21);
    EXPECT_TRUE(Untouched(Complex(QStyle::CC_Slider, slider, 124, 21, &other)));
    EXPECT_TRUE(Untouched(Complex(QStyle::CC_Slider, slider, 124, 21, nullptr)));
    QStyleOptionComplex plain;
    plain.rect = slider.rect;
    EXPECT_TRUE(Untouched(Complex(QStyle::CC_Slider, plain, 124, 21, &widget)));
    widget.resize(0, 0);
    EXPECT_TRUE(Untouched(Complex(QStyle::CC_Slider, slider, 124, 21, &widget)));
}

TEST_F(MorvantoStyleControls, GroupBox)
{
    QStyleOptionGroupBox group;
    group.rect = QRect(0, 0, 120, 60);
    group.palette = DistinctPalette();
    group.text = QStringLiteral("Output");
    group.textAlignment = Qt::AlignLeft;
    group.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox |
                        QStyle::SC_GroupBoxContents;
    group.fontMetrics = QFontMetrics(QApplication::font());
    // The same three marks as in the check box test, here without the border tiles around them.
    const struct
    {
        int state;
        const QPixmap& mark;
    } cases[] = {
        {QStyle::State_Enabled | QStyle::State_On, mStyle.mCheckActive9},
        {QStyle::State_On, mStyle.mCheckDisabled9},
        {QStyle::State_Enabled | QStyle::State_Off, mStyle.mCheckNormal9},
    };
    for (const auto& c : cases)
    {
        group.state = QStyle::State(c.state);
        const QImage image = Complex(QStyle::CC_GroupBox, group, 120, 60);
        // Filled, without a frame line anywhere.
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(kStyleBase, image.pixelColor(x, 59)) << x;
        // The sides are read from y 20 down, clear of the title and the check box, whose places
        // depend on the font.
        for (int y = 20; y < 60; ++y)
        {
            ASSERT_EQ(kStyleBase, image.pixelColor(0, y)) << y;
            ASSERT_EQ(kStyleBase, image.pixelColor(119, y)) << y;
        }
        // The title in the highlighted-text colour, right of the check box.
        const QRect checkRect =
            mStyle.subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxCheckBox);
        const QRect title = Bounds(image, kHighlightedText);
        ASSERT_FALSE(title.isNull()) << c.state;
        // The position is compared with the style's own sub-control rectangle instead of a fixed
        // number, because it follows the font.
        EXPECT_GT(title.left(), checkRect.right()) << c.state;
        // The mark scaled into the indicator less 2 pixels at the top-left and 3 at the bottom-right.
        const QRect indicator(checkRect.left(), checkRect.top() + (checkRect.height() - 15) / 2, 15, 15);
        // 2 pixels off at the left and top and 3 at the right and bottom leave 15 - 2 - 3 = 10, so
        // the 11 x 11 mark is scaled down. The expected picture is scaled the same way, by drawing
        // the pixmap into this rectangle.
        const QRect markRect(indicator.left() + 2, indicator.top() + 2, 10, 10);
        const QImage expected = Expected(120, 60, [&](QPainter* p) { p->drawPixmap(markRect, c.mark); });
        // The expected mark is drawn over kUntouched and the real one over the Base fill, so the
        // two can agree only where the mark covers its background completely.
        EXPECT_EQ(Region(expected, markRect), Region(image, markRect)) << c.state;
        // This is offset (13,13) in the 15 x 15 indicator, past the mark's last pixel at offset
        // 11. It is plain Base, so no border is drawn there.
        EXPECT_EQ(kStyleBase, image.pixelColor(indicator.right() - 1, indicator.bottom() - 1)) << c.state;
    }
}

TEST_F(MorvantoStyleControls, TitleBar)
{
    QStyleOptionTitleBar bar;
    bar.rect = QRect(0, 0, 200, 20);
    bar.palette.setColor(QPalette::Highlight, Qt::red);
    bar.palette.setColor(QPalette::Base, Qt::blue);
    bar.palette.setColor(QPalette::HighlightedText, Qt::white);
    bar.subControls = QStyle::SC_TitleBarLabel;
    bar.state = QStyle::State_Enabled;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    // Reads the option at the time of each call, so changes made between calls take effect.
    // DrawComplexTitleBar() is called directly because drawComplexControl() does not lead to it,
    // as the end of this test shows.
    auto titleBar = [&]()
    { return Paint(200, 20, [&](QPainter* p) { mStyle.DrawComplexTitleBar(p, nullptr, &bar); }); };
    QImage image = titleBar();
    for (int y : {0, 10, 19})
    {
        // One pixel from the edge of a 200 pixel wide gradient the colour has moved by about 255 /
        // 200, a little over one step. The limits 245 and 10 leave room for rounding and still
        // tell the two ends apart.
        const QColor left = image.pixelColor(1, y);
        EXPECT_GE(left.red(), 245) << y;
        EXPECT_LE(left.blue(), 10) << y;
        const QColor right = image.pixelColor(198, y);
        EXPECT_GE(right.blue(), 245) << y;
        EXPECT_LE(right.red(), 10) << y;
    }
    // One colour when both are the same; the title in white from 2 pixels into the label.
    bar.palette.setColor(QPalette::Base, Qt::red);
    bar.text = QStringLiteral("Monitor");
    image = titleBar();
    EXPECT_EQ(QColor(Qt::red), image.pixelColor(198, 1));
    const QRect label = mStyle.subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel);
    const QRect title = Bounds(image, Qt::white);
    ASSERT_FALSE(title.isNull()) << testing::PrintToString(label);
    EXPECT_GE(title.left(), label.left() + 2);

    // A button's picture, moved one pixel down and right while held.
    bar.text.clear();
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    const QRect close = mStyle.subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton);
    ASSERT_TRUE(close.isValid());
    const QImage up = titleBar();
    // Only the button's rectangle is compared, so that the title, which has been cleared since the
    // first picture, does not count as the difference.
    EXPECT_NE(Region(image, close), Region(up, close));
    bar.activeSubControls = QStyle::SC_TitleBarCloseButton;
    bar.state |= QStyle::State_Sunken;
    const QImage down = titleBar();
    // The move by (1,1) is checked by matching the button without its last row and column against
    // the held one without its first row and column. This needs a background of one colour, which
    // Highlight and Base both being red provides.
    EXPECT_EQ(Region(up, close.adjusted(0, 0, -1, -1)), Region(down, close.adjusted(1, 1, 0, 0)));

    // The dispatch leaves title bars to the base style.
    bar.activeSubControls = QStyle::SC_None;
    bar.state = QStyle::State_Enabled;
    EXPECT_NE(up, Complex(QStyle::CC_TitleBar, bar, 200, 20));
}

// The base style answers an empty rectangle for a button that the flags or the window's state
// leave out; its picture must not land at the painter's origin, outside the bar.
TEST_F(MorvantoStyleControls, TitleBarSkipsButtonsWithoutAPlace)
{
    const Qt::WindowFlags plain = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    // Each case asks for one button in a situation that leaves it without a place, for example the
    // normal button on a window in its normal state, or the maximise button on a window that is
    // maximised already.
    const struct
    {
        const char* name;
        QStyle::SubControl part;
        Qt::WindowFlags flags;
        int windowState;
        int height;
    } cases[] = {
        {"shade", QStyle::SC_TitleBarShadeButton, plain, Qt::WindowNoState, 20},
        {"unshade", QStyle::SC_TitleBarUnshadeButton, plain, Qt::WindowNoState, 20},
        {"normal", QStyle::SC_TitleBarNormalButton, plain | Qt::WindowMinimizeButtonHint, Qt::WindowNoState,
         20},
        {"minimise", QStyle::SC_TitleBarMinButton, plain | Qt::WindowMinimizeButtonHint, Qt::WindowMinimized,
         20},
        {"maximise", QStyle::SC_TitleBarMaxButton, plain | Qt::WindowMaximizeButtonHint, Qt::WindowMaximized,
         20},
        {"close", QStyle::SC_TitleBarCloseButton, Qt::Window | Qt::WindowTitleHint, Qt::WindowNoState, 20},
        // Too low for any button: the system menu's place is empty as well.
        {"system menu", QStyle::SC_TitleBarSysMenu, plain, Qt::WindowNoState, 4},
    };
    for (const auto& c : cases)
    {
        QStyleOptionTitleBar bar;
        // Bare canvas lies on all sides of the bar, so a picture painted at the origin would not
        // be hidden by it.
        bar.rect = QRect(30, 30, 200, c.height);
        bar.state = QStyle::State_Enabled;
        // Only the button is asked for and not the label, so the whole image has to stay bare, the
        // bar's own area included.
        bar.subControls = c.part;
        bar.titleBarFlags = c.flags;
        bar.titleBarState = c.windowState;
        // Makes sure the premise holds: if the base style did give the button a place, the check
        // below would say nothing about this case.
        ASSERT_TRUE(mStyle.subControlRect(QStyle::CC_TitleBar, &bar, c.part).isEmpty()) << c.name;
        const QImage image =
            Paint(260, 80, [&](QPainter* p) { mStyle.DrawComplexTitleBar(p, nullptr, &bar); });
        EXPECT_TRUE(Untouched(image)) << c.name;
    }
}

// On a narrow bar the base style lays buttons out leftwards past the bar's left edge: nothing
// of the bar, its buttons, its system menu or its title is painted outside the bar.
TEST_F(MorvantoStyleControls, TitleBarPaintsNothingOutsideTheBar)
{
    const Qt::WindowFlags every = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint;
    // Each of the 4 kinds runs through 6 widths and 2 heights, which makes 48 bars.
    const struct
    {
        const char* name;
        Qt::WindowFlags flags;
        int windowState;
    } kinds[] = {
        {"every button", every, Qt::WindowNoState},
        {"minimised", every, Qt::WindowMinimized},
        {"maximised", every, Qt::WindowMaximized},
        {"tool", Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint,
         Qt::WindowNoState},
    };
    // With the bar at x 100, buttons laid out past its left edge still fall on the canvas, where
    // they can be seen.
    const QRect canvas(0, 0, 300, 80);
    for (const auto& kind : kinds)
    {
        for (const int width : {16, 30, 45, 60, 80, 120})
        {
            for (const int height : {12, 20})
            {
                QStyleOptionTitleBar bar;
                bar.rect = QRect(100, 30, width, height);
                bar.palette = DistinctPalette();
                bar.state = QStyle::State_Enabled;
                bar.subControls = QStyle::SC_All;
                bar.titleBarFlags = kind.flags;
                bar.titleBarState = kind.windowState;
                bar.text = QStringLiteral("A rather long window title");
                const QImage image =
                    Paint(canvas.width(), canvas.height(),
                          [&](QPainter* p) { mStyle.DrawComplexTitleBar(p, nullptr, &bar); });
                const QImage inside = Region(image, bar.rect);
                // QImage shares its pixels until one copy is written to, so painting over this
                // copy leaves the original as it is. Filling the bar's area with the canvas colour
                // keeps just what was painted around the bar.
                QImage outside = image;
                {
                    QPainter eraser(&outside);
                    eraser.fillRect(bar.rect, kUntouched);
                }
                EXPECT_TRUE(Untouched(outside)) << kind.name << " " << width << "x" << height;
                // Keeps the check above from passing because nothing was painted at all.
                EXPECT_FALSE(Untouched(inside)) << kind.name << " " << width << "x" << height;

                // a button only partly on the bar is left out rather than cut
                bar.text.clear();
                bar.subControls = QStyle::SC_TitleBarLabel;
                // The reference without a button. With the title cleared, a button's own picture
                // is all that could make a later image differ from it.
                const QImage labelOnly =
                    Paint(canvas.width(), canvas.height(),
                          [&](QPainter* p) { mStyle.DrawComplexTitleBar(p, nullptr, &bar); });
                for (const QStyle::SubControl part :
                     {QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarMaxButton,
                      QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarNormalButton,
                      QStyle::SC_TitleBarShadeButton, QStyle::SC_TitleBarUnshadeButton,
                      QStyle::SC_TitleBarContextHelpButton, QStyle::SC_TitleBarSysMenu})
                {
                    bar.subControls = QStyle::SC_TitleBarLabel | part;
                    const QRect place = mStyle.subControlRect(QStyle::CC_TitleBar, &bar, part);
                    // Buttons without a place have a test of their own, and buttons wholly on the
                    // bar may be painted. What remains sticks out of the bar, for example a button
                    // from x 94 to 109 on a bar from x 100 to 129.
                    if (place.isEmpty() || bar.rect.contains(place))
                    {
                        continue;
                    }
                    EXPECT_TRUE(labelOnly == Paint(canvas.width(), canvas.height(),
                                                   [&](QPainter* p)
                                                   { mStyle.DrawComplexTitleBar(p, nullptr, &bar); }))
                        << kind.name << " " << width << "x" << height << " part " << part;
                }
            }
        }
    }
}

TEST_F(MorvantoStyleControls, Headers)
{
    QStyleOptionHeader header;
    header.rect = QRect(0, 0, 80, 15);
    header.palette = DistinctPalette();
    header.state = QStyle::State_Enabled;
    header.text = QStringLiteral("Server");
    header.textAlignment = Qt::AlignCenter;
    // Centred texts are drawn from the left, in a rectangle 3 taller at the top and 2 at the bottom.
    const QRect textRect(QPoint(0, -3), QPoint(79, 16));
    const QRect text = TextBounds(80, 15, textRect, Qt::AlignLeft | Qt::AlignVCenter, header.text);
    QImage image = Control(QStyle::CE_HeaderLabel, header, 80, 15);
    EXPECT_EQ(text, Bounds(image, kButtonText));
    // A pressed section changes the text to BrightText but, unlike a pressed tool button, does not
    // move it.
    header.state |= QStyle::State_Sunken;
    image = Control(QStyle::CE_HeaderLabel, header, 80, 15);
    EXPECT_EQ(text, Bounds(image, kBrightText));
    EXPECT_FALSE(Contains(image, kButtonText));
    header.state = QStyle::State_Enabled;
    // Only centring is turned into left alignment; a title aligned to the right stays there.
    header.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    EXPECT_EQ(TextBounds(80, 15, textRect, Qt::AlignRight | Qt::AlignVCenter, header.text),
              Bounds(Control(QStyle::CE_HeaderLabel, header, 80, 15), kButtonText));

    // An icon first; the text after it, or before it right to left.
    header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    header.icon = MarkedIcon();
    header.iconAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    image = Control(QStyle::CE_HeaderLabel, header, 80, 15);
    EXPECT_EQ(QRect(0, 0, 1, 15), Bounds(image, kIconLeft));
    // 16 pixels for the icon and 2 of gap move the text by 18.
    EXPECT_EQ(text.translated(18, 0), Bounds(image, kButtonText));
    // The same option goes on to the section and the whole header below, which are checked without
    // an icon.
    header.icon = QIcon();

    // Section: Base filled, the sunken panel edge on it.
    image = Paint(80, 15, [&](QPainter* p) { mStyle.DrawControlHeaderSection(p, &header); });
    // The dark inner line follows the outline at the left and at the top only: column 78, next to
    // the right outline, is plain Base already.
    EXPECT_EQ(kBase, image.pixelColor(40, 7));
    EXPECT_EQ(kOutline, image.pixelColor(0, 7));
    EXPECT_EQ(kBase, image.pixelColor(78, 7));
    EXPECT_EQ(kOutline, image.pixelColor(79, 7));
    EXPECT_EQ(kGrey23, image.pixelColor(1, 7));
    EXPECT_EQ(kGrey23, image.pixelColor(40, 1));

    // Whole header: section, label 4 pixels in, and the sort arrow.
    header.sortIndicator = QStyleOptionHeader::SortDown;
    header.state |= QStyle::State_Horizontal;
    image = Paint(80, 15, [&](QPainter* p) { mStyle.DrawControlHeader(p, nullptr, &header); });
    EXPECT_EQ(kOutline, image.pixelColor(0, 7));
    EXPECT_EQ(TextBounds(80, 15, QRect(QPoint(4, 1), QPoint(75, 12)), Qt::AlignLeft | Qt::AlignVCenter,
                         header.text),
              Bounds(image, kButtonText));
    // The arrow's rectangle is asked of the style and not written down as numbers. Within it the
    // arrow stands 2 pixels in and 2 above the middle, as in a tool button, and SortDown shows the
    // arrow that points up.
    const QRect arrowRect = mStyle.subElementRect(QStyle::SE_HeaderArrow, &header);
    const QPoint arrowAt(arrowRect.left() + 2, arrowRect.top() + arrowRect.height() / 2 - 2);
    EXPECT_TRUE(Shows(image, arrowAt, mStyle.mArrowUp));
}

// Every new element and control with options of every kind, empty and inverted rectangles, and a
// style whose palette was never polished.
TEST(MorvantoStyleControlsRobustness, NothingCrashes)
{
    // There is no fixture here to give the font back. It is saved before polish() changes it and
    // restored right after, before anything is drawn.
    const QFont font = QApplication::font();
    // The pictures that polish() loads are still missing when this style draws.
    OpenMorvantoStyle unpolished;
    OpenMorvantoStyle polished;
    QPalette palette;
    polished.polish(palette);
    QApplication::setFont(font);

    QProgressBar progress;
    QSplitter splitter;
    QSlider slider;
    VYXToolButton tool;
    // No widget at all and one of several types, so that an element also meets a widget that does
    // not belong to it.
    QWidget* widgets[] = {nullptr, &progress, &splitter, &slider, &tool};

    QStyleOption plain;
    QStyleOptionButton button;
    button.text = QStringLiteral("B");
    button.icon = MarkedIcon();
    QStyleOptionTab tab;
    tab.icon = MarkedIcon();
    tab.text = QStringLiteral("T");
    tab.shape = QTabBar::RoundedWest;
    QStyleOptionHeader header;
    header.icon = MarkedIcon();
    header.sortIndicator = QStyleOptionHeader::SortUp;
    QStyleOptionSlider bar;
    bar.subControls = QStyle::SC_All;
    bar.maximum = 10;
    QStyleOptionSpinBox spin;
    spin.subControls = QStyle::SC_All;
    QStyleOptionComboBox combo;
    combo.subControls = QStyle::SC_All;
    combo.currentIcon = MarkedIcon();
    combo.currentText = QStringLiteral("C");
    QStyleOptionToolButton toolOption;
    toolOption.subControls = QStyle::SC_All;
    toolOption.features = QStyleOptionToolButton::Menu;
    toolOption.icon = MarkedIcon();
    toolOption.text = QStringLiteral("T");
    toolOption.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
    QStyleOptionGroupBox group;
    group.subControls = QStyle::SC_All;
    group.text = QStringLiteral("G");
    QStyleOptionTitleBar title;
    title.subControls = QStyle::SC_All;
    title.titleBarFlags = Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowContextHelpButtonHint;
    QStyleOption* options[] = {&plain, &button, &tab,   &header,     &bar,
                               &spin,  &combo,  &group, &toolOption, &title};
    // Only the options derived from QStyleOptionComplex, the type that drawComplexControl() takes.
    // They are the same objects as in the list above, not copies.
    QStyleOptionComplex* complexes[] = {&bar, &spin, &combo, &group, &toolOption, &title};

    using S = QStyle;
    const QStyle::ControlElement elements[] = {
        S::CE_PushButton,        S::CE_TabBarTab,           S::CE_TabBarTabLabel,   S::CE_CheckBox,
        S::CE_RadioButton,       S::CE_CheckBoxLabel,       S::CE_RadioButtonLabel, S::CE_ScrollBarAddLine,
        S::CE_ScrollBarSubLine,  S::CE_ScrollBarAddPage,    S::CE_ScrollBarSubPage, S::CE_ScrollBarSlider,
        S::CE_ScrollBarFirst,    S::CE_ScrollBarLast,       S::CE_ToolButtonLabel,  S::CE_ProgressBar,
        S::CE_ProgressBarGroove, S::CE_ProgressBarContents, S::CE_ProgressBarLabel, S::CE_HeaderLabel,
        S::CE_Splitter,          S::CE_ComboBoxLabel,       S::CE_MenuEmptyArea,    S::CE_ToolBoxTab,
    };

    // One image and one painter serve all calls, since no result is read. Nothing is reset in
    // between, so a call also has to cope with what earlier ones left in the painter.
    QImage image = Canvas(40, 40, kUntouched);
    QPainter painter(&image);
    for (OpenMorvantoStyle* style : {&unpolished, &polished})
    {
        // In turn a null rectangle, a single pixel, one with a negative size and one that covers
        // the whole canvas.
        for (const QRect& r : {QRect(), QRect(3, 3, 1, 1), QRect(20, 20, -8, -8), QRect(0, 0, 40, 40)})
        {
            // A negative size makes no sense for a widget, so expandedTo() raises -8 x -8 to 0 x
            // 0.
            progress.resize(r.size().expandedTo(QSize(0, 0)));
            slider.resize(r.size().expandedTo(QSize(0, 0)));
            for (QWidget* w : widgets)
            {
                for (QStyleOption* o : options)
                {
                    o->rect = r;
                    // Each element meets each option, mostly of the wrong type for it: 24
                    // elements, 10 options, 5 widgets, 4 rectangles and 2 styles make 9600 calls.
                    for (QStyle::ControlElement ce : elements)
                        style->drawControl(ce, o, &painter, w);
                    // Called directly, so that options of the wrong type reach these methods
                    // without passing through drawControl().
                    style->DrawControlTabBarLabel(&painter, o);
                    style->DrawControlHeader(&painter, w, o);
                    style->DrawControlHeaderSection(&painter, o);
                    style->DrawMorvantoSlider(&painter, w, r, o->state);
                }
                // Relies on the loop above, which has just put the rectangle into these same
                // options.
                for (QStyleOptionComplex* o : complexes)
                {
                    for (QStyle::ComplexControl cc :
                         {QStyle::CC_SpinBox, QStyle::CC_ComboBox, QStyle::CC_ScrollBar, QStyle::CC_Slider,
                          QStyle::CC_ToolButton, QStyle::CC_GroupBox})
                        style->drawComplexControl(cc, o, &painter, w);
                    // Not in the list of controls above because the dispatch hands title bars to
                    // the base style; only this direct call reaches the style's own drawing.
                    style->DrawComplexTitleBar(&painter, w, o);
                }
            }
        }
    }
    // Reaching this line is the result; a crash would have ended the program before it.
    SUCCEED();
}
