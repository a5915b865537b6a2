/*
 * Checks MorvantoStyle against fixed numbers: state indexes, metrics, painted pixels, tinted
 * images, palettes and polishing. The drawing tests paint on a small image from Canvas inside an
 * inner block, which ends the painter, and then compare pixels with values worked out by hand. The
 * image, icon and tile tests load pictures from the ":/data/" resources, and pixmaps, widgets and
 * qApp need a live QApplication. Application font, application palette and LC_ALL are
 * process-wide, so tests that change them affect whatever runs later in the same process.
 */
#include "vyxstyle/MorvantoStyle.h"
#include "vyxstyle/tests/MorvantoStyleTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

#include <cstdlib>

#include <gtest/gtest.h>

namespace
{

QPixmap Solid(QColor color, int width = 1, int height = 1)
{
    return MorvantoStyle::CreatePixmap(width, height, color);
}

// The image's rows as HSV values of column x.
std::vector<int> Values(const QImage& image, int x)
{
    // Index 0 is the top row, so a gradient reads downwards. An HSV value is the largest of red,
    // green and blue, so grey (40, 40, 40) reads as 40.
    std::vector<int> values;
    for (int y = 0; y < image.height(); ++y)
        values.push_back(image.pixelColor(x, y).value());
    return values;
}

} // namespace

// Three facts combine into the index: enabled without hover gives 0, enabled with hover 1 and
// disabled 2, where hover no longer counts. On, Sunken and Selected are equivalent and add 3, so
// enabled, on and hovered is 1 + 3 = 4, and disabled and sunken is 2 + 3 = 5 even under the mouse.
TEST(MorvantoStyle, ConvertFlagsGivesTheButtonStateIndex)
{
    const int on = QStyle::State_On, sunken = QStyle::State_Sunken, selected = QStyle::State_Selected;
    const int enabled = QStyle::State_Enabled, hover = QStyle::State_MouseOver;
    const struct
    {
        int state;
        int index;
    } cases[] = {
        {enabled, 0},
        {enabled | hover, 1},
        {0, 2},
        {hover, 2},
        {enabled | on, 3},
        {enabled | sunken, 3},
        {enabled | selected, 3},
        {enabled | on | hover, 4},
        {on, 5},
        {sunken | hover, 5},
        {selected, 5},
    };
    // The state is printed in hex on failure because it is a mask of QStyle flags.
    for (const auto& c : cases)
        EXPECT_EQ(c.index, MorvantoStyle::ConvertFlags(c.state)) << std::hex << c.state;
}

TEST(MorvantoStyle, MetricTableWhileRegistered)
{
    // BaseStyle::Metric is static and takes no style object. The table is expected only while a
    // style is registered, so this object has to outlive the loop even though the loop never names
    // it.
    MorvantoStyle style;
    const int expected[] = {21, 3, 45, 15, 3, 24, 10, 15, 3, 5, 93, 45};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(i))) << i;
    // The table has indexes 0 to 11, so 12 is the first one past its end and must give 0.
    EXPECT_EQ(0, style.VirtualMetric(static_cast<BaseStyle::eMetricType>(12)));
    EXPECT_FALSE(BaseStyle::IsQtCssStyle());
}

TEST(MorvantoStyle, ColorGradientRows)
{
    // Value 200 to 100 over five rows, bottom row first; hue and saturation from the first colour.
    const QColor first = QColor::fromHsv(210, 180, 200);
    // Hue and saturation differ clearly from the first colour, so blending them in would show up
    // in the hue check below.
    const QColor second = QColor::fromHsv(30, 20, 100);
    QImage image = Canvas(6, 5, Qt::black);
    {
        QPainter p(&image);
        // A pen and brush that the gradient has no use for, so that a change left behind by the
        // call can be detected.
        p.setPen(Qt::red);
        p.setBrush(Qt::green);
        MorvantoStyle::DrawColorGradient(&p, QRect(0, 0, 5, 5), first, second);
        EXPECT_EQ(QColor(Qt::red), p.pen().color()); // state restored
        EXPECT_EQ(QColor(Qt::green), p.brush().color());
    }
    // Five rows have four gaps, so each row drops by (200 - 100) / 4 = 25, and both end values are
    // reached exactly.
    EXPECT_EQ((std::vector<int>{200, 175, 150, 125, 100}), Values(image, 0));
    EXPECT_NEAR(210, image.pixelColor(0, 4).hsvHue(), 2); // 8-bit rounding
    // The line reaches one column beyond the right edge (x 5 of a rectangle ending at 4).
    EXPECT_EQ((std::vector<int>{200, 175, 150, 125, 100}), Values(image, 5));

    // Less than two rows draws nothing; two rows take the two values.
    QImage flat = Canvas(4, 2, Qt::black);
    {
        QPainter p(&flat);
        MorvantoStyle::DrawColorGradient(&p, QRect(0, 0, 3, 1), Qt::white, Qt::white);
        MorvantoStyle::DrawColorGradient(&p, QRect(0, 0, 3, 0), Qt::white, Qt::white);
    }
    EXPECT_EQ(Canvas(4, 2, Qt::black), flat);
    // With a single gap between two rows, the first row is 200 and the second 40, with nothing in
    // between.
    QImage two = Canvas(4, 2, Qt::black);
    {
        QPainter p(&two);
        MorvantoStyle::DrawColorGradient(&p, QRect(0, 0, 3, 2), QColor(200, 200, 200), QColor(40, 40, 40));
    }
    EXPECT_EQ((std::vector<int>{200, 40}), Values(two, 0));

    // A zero-wide rectangle still colours its left column.
    QImage narrow = Canvas(3, 3, Qt::black);
    {
        QPainter p(&narrow);
        // QRect's right edge is left + width - 1, here 1 + 0 - 1 = 0. A line reaching one column
        // beyond it ends at x 1, which is also where it starts, so exactly column 1 is painted.
        MorvantoStyle::DrawColorGradient(&p, QRect(1, 0, 0, 3), Qt::white, Qt::white);
    }
    EXPECT_EQ(QColor(Qt::white), narrow.pixelColor(1, 1));
    EXPECT_EQ(QColor(Qt::black), narrow.pixelColor(0, 1));
    EXPECT_EQ(QColor(Qt::black), narrow.pixelColor(2, 1));
}

TEST(MorvantoStyle, PanelLines)
{
    // Panel over (1,1) 8 x 6 on a 10 x 8 canvas: outline on the outermost pixels, grey-23 lines
    // along the inner top (from left + 2) and inner left edge, nothing filled.
    QImage image = Canvas(10, 8);
    {
        QPainter p(&image);
        // The red brush would show at once if the panel filled its rectangle instead of only
        // drawing lines.
        p.setBrush(Qt::red);
        MorvantoStyle::DrawMorvantoPanel(&p, QRect(1, 1, 8, 6));
    }
    const QColor outline(68, 76, 91), grey(23, 23, 23), white(Qt::white);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            QColor want = white;
            // Left 1 and width 8 end at x 8, top 1 and height 6 end at y 6; both edges are
            // inclusive. The canvas is one pixel larger on each side, so painting outside the
            // rectangle is caught too.
            const bool inside = x >= 1 && x <= 8 && y >= 1 && y <= 6;
            // The outline is tested first, so it wins on the outermost pixels. The grey top line
            // covers x 3 to 7 and the grey left line y 2 to 5, which meet the outline without
            // overwriting it.
            if (inside && (x == 1 || x == 8 || y == 1 || y == 6))
                want = outline;
            else if ((y == 2 && x >= 3 && x <= 7) || (x == 2 && y >= 2 && y <= 5))
                want = grey;
            EXPECT_EQ(want, image.pixelColor(x, y)) << x << "," << y;
        }
    }
}

TEST(MorvantoStyle, NineSliceGeometry)
{
    // b = 2 over a 10 x 6 rectangle at (1,1): centre 6 x 2 at (3,3), top edge 6 x 2 at (3,1).
    const QColor c[9] = {QColor(10, 0, 0), QColor(20, 0, 0), QColor(30, 0, 0),
                         QColor(40, 0, 0), QColor(50, 0, 0), QColor(60, 0, 0),
                         QColor(70, 0, 0), QColor(80, 0, 0), QColor(90, 0, 0)};
    // Tiles of odd sizes: each is scaled whole to its place.
    QPixmap p[9];
    // Widths cycle through 1, 2, 3 and heights through 1, 2. Tile 0 is 1 x 1 and has to grow to a
    // 2 x 2 corner, while tile 8 is 3 x 1 and has to fill the 6 x 2 centre.
    for (int i = 0; i < 9; ++i)
        p[i] = Solid(c[i], 1 + i % 3, 1 + i % 2);
    // Computes the colour a pixel should have, independently of the drawing code. Pixels outside
    // the frame stay white, and so does the centre when no centre tile is given.
    auto expected = [&](int x, int y, bool withCentre) -> QColor
    {
        const int l = 1, t = 1, r = 10, b = 6; // inclusive edges
        if (x < l || x > r || y < t || y > b)
            return Qt::white;
        // With a border of 2, columns 1-2 are left, 3-8 middle and 9-10 right; rows 1-2 are top,
        // 3-4 middle and 5-6 bottom.
        const int col = x < l + 2 ? 0 : x > r - 2 ? 2 : 1;
        const int row = y < t + 2 ? 0 : y > b - 2 ? 2 : 1;
        // Tiles are passed clockwise from the top left corner, with the centre last. The pixel (9,
        // 3) is in row 1, column 2, so it takes tile 3, the right edge.
        static const int tile[3][3] = {{0, 1, 2}, {7, 8, 3}, {6, 5, 4}};
        const int index = tile[row][col];
        if (index == 8 && !withCentre)
            return Qt::white;
        return c[index];
    };

    QImage image = Canvas(12, 8);
    {
        QPainter painter(&image);
        MorvantoStyle::DrawPixmapFrame(&painter, QRect(1, 1, 10, 6), 2, p[0], p[1], p[2], p[3], p[4], p[5],
                                       p[6], p[7], p[8]);
    }
    // A null centre pixmap must leave the interior unpainted while the eight border tiles are
    // drawn as before.
    QImage noCentre = Canvas(12, 8);
    {
        QPainter painter(&noCentre);
        MorvantoStyle::DrawPixmapFrame(&painter, QRect(1, 1, 10, 6), 2, p[0], p[1], p[2], p[3], p[4], p[5],
                                       p[6], p[7], QPixmap());
    }
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            EXPECT_EQ(expected(x, y, true), image.pixelColor(x, y)) << x << "," << y;
            EXPECT_EQ(expected(x, y, false), noCentre.pixelColor(x, y)) << x << "," << y;
        }
    }

    // The gradient variant fills the interior (3,3)-(8,4) with the two values.
    QImage gradient = Canvas(12, 8);
    {
        QPainter painter(&gradient);
        MorvantoStyle::DrawPixmapFrame(&painter, QRect(1, 1, 10, 6), 2, p[0], p[1], p[2], p[3], p[4], p[5],
                                       p[6], p[7], QColor(0, 0, 200), QColor(0, 0, 100));
    }
    // The interior is two rows high, so row 3 takes the first colour's value and row 4 the
    // second's. Rows 2 and 5 just outside must still show the top and bottom edge tiles.
    EXPECT_EQ(QColor(0, 0, 200), gradient.pixelColor(5, 3));
    EXPECT_EQ(QColor(0, 0, 100), gradient.pixelColor(5, 4));
    EXPECT_EQ(c[1], gradient.pixelColor(5, 2));
    EXPECT_EQ(c[5], gradient.pixelColor(5, 5));
}

TEST(MorvantoStyle, CreateImageTintsAndKeepsAlpha)
{
    const QColor tint(12, 34, 56);
    // ARGB32 stores colour apart from alpha. In a premultiplied format the colour would be scaled
    // by alpha, and the exact comparison below would fail on translucent pixels.
    const QImage source =
        QImage(QStringLiteral(":/data/scrubbar_playhead.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage tinted =
        MorvantoStyle::CreateImage(tint, QStringLiteral("scrubbar_playhead.png"), false, false);
    ASSERT_EQ(QImage::Format_ARGB32, tinted.format());
    // Has to abort on a mismatch, because the loop reads both images with the source's
    // coordinates.
    ASSERT_EQ(source.size(), tinted.size());
    int partial = 0;
    for (int y = 0; y < source.height(); ++y)
    {
        for (int x = 0; x < source.width(); ++x)
        {
            const QRgb s = source.pixel(x, y), t = tinted.pixel(x, y);
            ASSERT_EQ(qAlpha(s), qAlpha(t)) << x << "," << y;
            // The mask drops the alpha byte: tint.rgb() carries 255 there, while the tinted pixel
            // carries the source's alpha. The colour must match even where the pixel is fully
            // transparent.
            ASSERT_EQ(tint.rgb() & 0xffffff, t & 0xffffff) << x << "," << y;
            partial += qAlpha(s) > 0 && qAlpha(s) < 255;
        }
    }
    EXPECT_GT(partial, 0); // antialiased edges keep their partial alpha

    // Mirroring; full paths are used as they are; a missing image gives a null image.
    const QImage up = MorvantoStyle::CreateImage(tint, QStringLiteral("arrow_up.png"), false, false);
    EXPECT_EQ(up.mirrored(false, true),
              MorvantoStyle::CreateImage(tint, QStringLiteral("arrow_up.png"), false, true));
    EXPECT_EQ(up.mirrored(true, true),
              MorvantoStyle::CreateImage(tint, QStringLiteral("arrow_up.png"), true, true));
    EXPECT_EQ(
        QSize(6, 5),
        MorvantoStyle::CreateImage(tint, QStringLiteral(":/data/style/eject.png"), false, false).size());
    EXPECT_TRUE(MorvantoStyle::CreateImage(tint, QStringLiteral("style/eject.png"), false, false).size() ==
                QSize(6, 5));
    EXPECT_TRUE(MorvantoStyle::CreateImage(tint, QStringLiteral("no_such.png"), false, false).isNull());
    // A directory is no picture, so it counts as missing as well.
    EXPECT_TRUE(MorvantoStyle::CreateImage(tint, QStringLiteral(":/data/style"), false, false).isNull());
}

namespace
{
// Finds an icon's tint from its first fully opaque pixel in the given mode and state. Edge pixels
// with partial alpha are skipped because their colour may be rounded. Without an opaque pixel the
// result is an invalid QColor, which equals none of the expected colours.
QColor OpaqueColor(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    const QImage image =
        icon.pixmap(QSize(7, 5), 1.0, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return image.pixelColor(x, y);
    return QColor();
}
} // namespace

TEST(MorvantoStyle, IconsOfTintedStates)
{
    QPalette palette;
    // Each role gets its own colour, so the checks tell which one was used: BrightText for On,
    // ButtonText for Off and the disabled group's ButtonText for Disabled.
    palette.setColor(QPalette::Active, QPalette::BrightText, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(4, 5, 6));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(7, 8, 9));
    const QIcon icon = MorvantoStyle::CreateIcon(palette, QStringLiteral("arrow_up.png"), false, false);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(1, 2, 3), OpaqueColor(icon, QIcon::Normal, QIcon::On));
    EXPECT_EQ(QColor(4, 5, 6), OpaqueColor(icon, QIcon::Normal, QIcon::Off));
    EXPECT_EQ(QColor(7, 8, 9), OpaqueColor(icon, QIcon::Disabled, QIcon::Off));
    EXPECT_TRUE(MorvantoStyle::CreateIcon(palette, QStringLiteral("missing.png"), false, false).isNull());

    // The first colour goes with the first picture for Normal and On, the second colour with the
    // second picture for Disabled and Off. The sizes 7 x 5 and 5 x 7 tell the two arrows apart. If
    // the second picture is missing, the whole icon is null, not half filled.
    const QIcon four =
        MorvantoStyle::CreateIcon(QColor(10, 10, 10), QColor(20, 20, 20), QStringLiteral("arrow_up.png"),
                                  QStringLiteral("arrow_right.png"), false, false);
    ASSERT_FALSE(four.isNull());
    EXPECT_EQ(QColor(10, 10, 10), OpaqueColor(four, QIcon::Normal, QIcon::On));
    EXPECT_EQ(QColor(20, 20, 20), OpaqueColor(four, QIcon::Disabled, QIcon::Off));
    EXPECT_EQ(QSize(7, 5), four.availableSizes(QIcon::Normal, QIcon::On).value(0));
    EXPECT_EQ(QSize(5, 7), four.availableSizes(QIcon::Disabled, QIcon::Off).value(0));
    EXPECT_TRUE(MorvantoStyle::CreateIcon(QColor(1, 1, 1), QColor(2, 2, 2), QStringLiteral("arrow_up.png"),
                                          QStringLiteral("missing.png"), false, false)
                    .isNull());

    QPushButton button;
    MorvantoStyle::CreateAndApplyIconWithSize(&button, palette, QStringLiteral("arrow_up.png"), false, true,
                                              QSize(32, 32));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(QSize(32, 32), button.iconSize());
    // A null button must be accepted; the check is simply that the call returns.
    MorvantoStyle::CreateAndApplyIconWithSize(nullptr, palette, QStringLiteral("arrow_up.png"), false, false,
                                              QSize(32, 32));
}

TEST(MorvantoStyle, StandardPaletteAndFont)
{
    MorvantoStyle style;
    // Kept because standardPalette also changes the application font, as checked at the end, where
    // this one is put back.
    const QFont before = QApplication::font();
    const QPalette palette = style.standardPalette();
    const QColor background(57, 57, 57), base(41, 41, 41), disabled(169, 169, 169), textDis(127, 133, 143);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    {
        EXPECT_EQ(background, palette.color(g, QPalette::Window));
        EXPECT_EQ(QColor(175, 176, 177), palette.color(g, QPalette::WindowText));
        EXPECT_EQ(base, palette.color(g, QPalette::AlternateBase));
        EXPECT_EQ(base, palette.color(g, QPalette::Base));
        EXPECT_EQ(QColor(167, 175, 190), palette.color(g, QPalette::Text));
        EXPECT_EQ(QColor(71, 79, 95), palette.color(g, QPalette::Highlight));
        EXPECT_EQ(QColor(255, 255, 255), palette.color(g, QPalette::HighlightedText));
        EXPECT_EQ(base, palette.color(g, QPalette::Button));
        EXPECT_EQ(QColor(167, 175, 190), palette.color(g, QPalette::ButtonText));
        EXPECT_EQ(QColor(0, 147, 221), palette.color(g, QPalette::BrightText));
    }
    EXPECT_EQ(background, palette.color(QPalette::Disabled, QPalette::Window));
    EXPECT_EQ(disabled, palette.color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_EQ(textDis, palette.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(disabled, palette.color(QPalette::Disabled, QPalette::HighlightedText));
    EXPECT_EQ(textDis, palette.color(QPalette::Disabled, QPalette::ButtonText));
    EXPECT_EQ(disabled, palette.color(QPalette::Disabled, QPalette::BrightText));
    // Roles left to the two-colour constructor.
    EXPECT_EQ(QPalette(background, background).color(QPalette::Active, QPalette::Light),
              palette.color(QPalette::Active, QPalette::Light));

    // Asking for the palette sets the application font.
    const QFont font = QApplication::font();
    EXPECT_EQ(11, font.pixelSize());
    EXPECT_EQ(QStringLiteral("Arial"), font.family());
    EXPECT_EQ(QFont::NoAntialias, font.styleStrategy());
    QApplication::setFont(before);
}

TEST(MorvantoStyle, PolishAndUnpolishApplicationRestore)
{
    QPalette custom = QApplication::palette();
    // A window colour and font size unlike the style's own 57 grey and 11 pixels, so that both the
    // change and the return to the earlier values are visible.
    custom.setColor(QPalette::Window, QColor(1, 99, 1));
    QApplication::setPalette(custom);
    QFont font = QApplication::font();
    font.setPixelSize(23);
    QApplication::setFont(font);

    MorvantoStyle style;
    style.polish(qApp);
    EXPECT_EQ(QColor(57, 57, 57), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(11, QApplication::font().pixelSize());
    style.unpolish(qApp);
    EXPECT_EQ(QColor(1, 99, 1), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(23, QApplication::font().pixelSize());

    // The cast picks the QApplication overload, since polish also takes a QWidget pointer. Neither
    // null call may touch the font, which stays at 23.
    style.polish(static_cast<QApplication*>(nullptr));
    style.unpolish(static_cast<QApplication*>(nullptr));
    EXPECT_EQ(23, QApplication::font().pixelSize());
    QApplication::setPalette(QPalette());
}

TEST(MorvantoStyle, PolishPaletteLoadsTilesAndTintsArrows)
{
    const QFont before = QApplication::font();
    OpenMorvantoStyle style;
    // Construction alone loads no pictures; polish(QPalette&) does, and it also overwrites the
    // palette passed in, so the yellow one comes back with the 57 grey window.
    EXPECT_TRUE(style.mArrowUp.isNull()); // nothing loaded before the palette polish
    QPalette palette(Qt::yellow);
    style.polish(palette);
    EXPECT_EQ(QColor(57, 57, 57), palette.color(QPalette::Window));

    for (const auto& set : style.mPushButton)
    {
        EXPECT_EQ(QSize(1, 1), set[0].size());
        EXPECT_EQ(QSize(1, 13), set[8].size());
    }
    EXPECT_EQ(QSize(11, 11), style.mRadioActive[8].size());
    EXPECT_EQ(QSize(11, 11), style.mCheckActive9.size());
    EXPECT_FALSE(style.mSliderIcon.isNull());

    const QColor active(167, 175, 190), disabled(127, 133, 143);
    // The arrow is 7 x 5, so (3, 4) is the middle of its bottom row. Flipped vertically, that
    // pixel lands at (3, 0), which is where the disabled down arrow is sampled.
    const QColor arrowUp = style.mArrowUp.pixelColor(3, 4);
    EXPECT_EQ(active, arrowUp);
    EXPECT_EQ(style.mArrowUp.mirrored(false, true), style.mArrowDown);
    EXPECT_EQ(disabled, style.mArrowDownDisabled.pixelColor(3, 0));
    // The left arrow has no picture of its own: it is the right arrow mirrored horizontally.
    EXPECT_EQ(MorvantoStyle::CreateImage(active, QStringLiteral("arrow_right.png"), true, false),
              style.mArrowLeft);
    EXPECT_EQ(QSize(5, 4), style.mSmallArrowDown.size());
    QApplication::setFont(before);
}

TEST(MorvantoStyle, PolishWidgetSetsHoverAndDropsHelpButton)
{
    MorvantoStyle style;
    QPushButton button;
    QSlider slider; // subclasses count too
    QCheckBox check;
    QSpinBox spin;
    // The element type is spelled out because the four pointers have different types and could not
    // be deduced as one list. A check box is a button too, but not a QPushButton, and must not get
    // the hover attribute.
    for (QWidget* w : std::initializer_list<QWidget*>{&button, &slider, &check, &spin})
        style.polish(w);
    EXPECT_TRUE(button.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(slider.testAttribute(Qt::WA_Hover));
    EXPECT_FALSE(check.testAttribute(Qt::WA_Hover));
    EXPECT_FALSE(spin.testAttribute(Qt::WA_Hover));

    QFileDialog dialog;
    // Set explicitly, so that the check does not depend on whether Qt gives dialogs this hint by
    // default.
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowContextHelpButtonHint);
    style.polish(&dialog);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

// The system locale is read once per process, so each answer comes from a fresh process.
TEST(MorvantoStyleDeathTest, PixelSizeFollowsTheSystemLocale)
{
    // The threadsafe style runs the test program anew for each EXPECT_EXIT instead of just
    // forking. A plain fork would inherit a locale this process had already read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* previous = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the text that getenv points to. Afterwards the pointer
    // only tells whether the variable was set at all.
    const std::string kept = previous ? previous : "";
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // The child hands the pixel size back as its exit code, which works because 11 and 12 fit in
    // the range an exit status can carry. LC_ALL takes precedence over the other locale variables.
    EXPECT_EXIT(std::exit(MorvantoStyle::GetPixelSize()), testing::ExitedWithCode(12), "");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EXIT(std::exit(MorvantoStyle::GetPixelSize()), testing::ExitedWithCode(11), "");
    if (previous)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
