/*
 * Sets a slider's mode and view, renders the widget into an image and compares chosen pixels with
 * the expected colours. In the fixture's tests one slider of fixed size is kept for the whole
 * test, and Grab() changes its properties and paints it, so successive pictures share its value
 * and other state. Where a widget's own picture is too small or a single drawing step is wanted,
 * the tests paint into an image of their own through the steps made public in the derived class.
 * Expected HSV colours go through the same 8-bit storage as the painted ones before they are
 * compared.
 */
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "vyxgui/media/SliderWidget.h"
#include "vyxgui/media/tests/SliderTestSupport.h"

using namespace VyxSliderTest;
using VyxGui::SliderWidget;

namespace
{

// Reaches the drawing steps.
class PaintableSlider : public SliderWidget
{
public:
    using SliderWidget::ComputeLayout;
    using SliderWidget::DrawAll;
    using SliderWidget::DrawGradientColor;
};

// An HSV colour as an 8-bit image pixel holds it (QColor compares its 16-bit channels).
QColor Pixel(const QColor& color)
{
    // The result also has the RGB spec, as the colours from pixelColor() have. QColor treats
    // colours of different specs as unequal, so an HSV colour would fail the comparison even with
    // the same shade.
    return QColor::fromRgba(color.rgba());
}

// A colour as the painter stores it after an HSV round trip.
QColor Hsv(const QColor& hueAndSaturation, int value)
{
    // Hue and saturation are read as whole numbers, so the trip through HSV can shift a channel by
    // rounding. Sending the expected colour along the same way gives it the same shift.
    return Pixel(QColor::fromHsv(hueAndSaturation.hsvHue(), hueAndSaturation.hsvSaturation(), value));
}

// The parameter editors' strip: 199 x 15, range 0..10000, value 5000.
class Strip : public testing::Test
{
protected:
    // The odd width gives the strip a true middle column, 98, on which the handle of value 5000 is
    // centred.
    Strip() { mSlider.resize(199, 15); }

    QImage Grab(const char* mode, const char* view = "UniChrome")
    {
        // setProperty() returns false for a text that is no key of the enumeration. Without the
        // check a misspelt mode would leave the previous one in place, and the pixels would be
        // compared with the wrong drawing.
        EXPECT_TRUE(mSlider.setProperty("sliderMode", QString::fromLatin1(mode)));
        EXPECT_TRUE(mSlider.setProperty("sliderViewType", QString::fromLatin1(view)));
        // grab() paints at once and needs no shown window, so the picture has the properties just
        // written.
        return mSlider.grab().toImage();
    }

    PaintableSlider mSlider;
};

const QColor kGroove(41, 41, 41);
const QColor kOutline(68, 76, 91);
const QColor kGrey23(23, 23, 23);

TEST_F(Strip, StyleBevelCoversTheHandleAndOneMoreColumnAndRow)
{
    const QImage image = Grab("Style");
    // Both corners are inclusive: columns 88 to 108 are 21 columns around 98, and rows 2 to 12 are
    // 11 rows.
    EXPECT_EQ(QRect(QPoint(88, 2), QPoint(108, 12)), mSlider.GetHandleRect());

    const QColor top(101, 111, 129);
    const QColor rightTop(79, 85, 98);
    const QColor rightBottom(63, 67, 76);
    const QColor leftTop(101, 110, 128);
    const QColor leftBottom(83, 90, 104);
    EXPECT_EQ(top, image.pixelColor(95, 2));
    EXPECT_EQ(QColor(89, 98, 113), image.pixelColor(109, 2));
    EXPECT_EQ(Hsv(rightTop, rightTop.value()), image.pixelColor(109, 3));
    // the right gradient runs over rows 3..13 and row 13 is the bottom edge's: 98 - 9 * 22 / 10
    EXPECT_EQ(Hsv(rightTop, 79), image.pixelColor(109, 12));
    // The HSV value of a colour is its largest channel, so the right gradient falls from 98 to 76,
    // which is 22 over the 10 rows from 3 to 13. Row 12 is nine rows down: 9 * 22 / 10 is 19 in
    // whole numbers, and 98 - 19 gives 79. The end value 76 would come on row 13.
    EXPECT_EQ(76, rightBottom.value());
    EXPECT_EQ(QColor(61, 65, 75), image.pixelColor(95, 13));
    EXPECT_EQ(QColor(71, 77, 88), image.pixelColor(88, 13));
    EXPECT_EQ(Hsv(leftTop, leftTop.value()), image.pixelColor(88, 2));
    EXPECT_EQ(Hsv(leftTop, leftBottom.value()), image.pixelColor(88, 12));
    // Row 13 is one below the handle's rectangle, so the loop also checks that the middle line
    // runs through the extra row of the bevel.
    for (int y = 2; y <= 13; ++y)
    {
        EXPECT_EQ(QColor(167, 175, 190), image.pixelColor(98, y)) << y;
        // nothing beside the bevel, and the columns inside its edges keep the groove
        EXPECT_EQ(kGroove, image.pixelColor(110, y)) << y;
        EXPECT_EQ(kGroove, image.pixelColor(87, y)) << y;
    }
    EXPECT_EQ(kGroove, image.pixelColor(89, 7));
    EXPECT_EQ(kGroove, image.pixelColor(108, 7));
    EXPECT_EQ(kOutline, image.pixelColor(95, 14));

    // pressed on the handle: the pressed and hovered set
    Press(&mSlider, QPoint(98, 7));
    Move(&mSlider, QPoint(98, 7));
    // the value followed the pointer, and the handle with it
    const QImage pressed = mSlider.grab().toImage();
    // The rectangle is read again and the pixels are counted from its new left edge: plus 10 is
    // the middle of the 21 columns, as 88 + 10 was column 98 before.
    const QRect handle = mSlider.GetHandleRect();
    EXPECT_EQ(QColor(255, 255, 255), pressed.pixelColor(handle.left() + 10, 7));
    EXPECT_EQ(QColor(9, 10, 12), pressed.pixelColor(handle.left() + 5, 2));
    Release(&mSlider, QPoint(98, 7));
}

TEST_F(Strip, UniChromeFillsTheGrooveInsideItsFrame)
{
    // A horizontal slider in this mode shows no handle, so the middle of the picture is plain
    // groove. Column 198 and row 14 are the last ones of 199 x 15.
    const QImage image = Grab("PCC");
    EXPECT_EQ(kGroove, image.pixelColor(50, 7));
    EXPECT_EQ(kOutline, image.pixelColor(0, 7));
    EXPECT_EQ(kOutline, image.pixelColor(198, 7));
    EXPECT_EQ(kOutline, image.pixelColor(50, 14));
    EXPECT_EQ(kGrey23, image.pixelColor(50, 1));
    EXPECT_EQ(kGrey23, image.pixelColor(1, 7));
}

TEST_F(Strip, NormalMarkerFollowsTheUnclampedValue)
{
    const QImage image = Grab("Normal");
    // p = 5000 * 196 / 10000 rounded: marker two columns on, its shadow one further
    EXPECT_EQ(QColor(118, 137, 154), image.pixelColor(100, 2));
    EXPECT_EQ(QColor(118, 137, 154), image.pixelColor(100, 12));
    EXPECT_EQ(QColor(0, 0, 0), image.pixelColor(101, 13));
    EXPECT_EQ(kGroove, image.pixelColor(101, 2));

    // above the maximum it is drawn beyond the groove: paint onto a wider picture
    mSlider.SetValue(11000);
    // DrawAll() is called outside a paint event, so the layout is computed by hand for the new
    // value first. 11000 * 196 / 10000 is 215.6, rounded 216, and two columns on put the marker at
    // 218 and its shadow at 219, beyond the widget's last column 198.
    mSlider.ComputeLayout();
    QImage wide(300, 15, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is read.
        QPainter painter(&wide);
        mSlider.DrawAll(&painter, mSlider.rect());
    }
    EXPECT_EQ(QColor(118, 137, 154), wide.pixelColor(218, 7));
    EXPECT_EQ(QColor(0, 0, 0), wide.pixelColor(219, 7));
    // The transparent pixel between the groove and the marker shows that the groove is not
    // stretched along with the value.
    EXPECT_EQ(0, wide.pixelColor(210, 7).alpha());
}

TEST_F(Strip, PccDrawsOnlyOnAVerticalSlider)
{
    const QImage pcc = Grab("PCC", "GradientTint");
    // Mode 7 lies beyond the enumeration and is stored all the same. Equal pictures mean that PCC
    // adds nothing to a horizontal slider that an unknown mode would not show too.
    EXPECT_TRUE(mSlider.setProperty("sliderMode", 7));
    EXPECT_EQ(mSlider.grab().toImage(), pcc);

    SliderWidget vertical;
    vertical.setOrientation(Qt::Vertical);
    vertical.resize(40, 100);
    vertical.setProperty("sliderMode", QStringLiteral("PCC"));
    const QImage image = vertical.grab().toImage();
    // the maximum at the top: row 99 * 5000 / 10000 rounded, plus 2
    EXPECT_EQ(QColor(0, 0, 0), image.pixelColor(1, 52));
    EXPECT_EQ(QColor(0, 0, 0), image.pixelColor(38, 52));
    EXPECT_NE(QColor(0, 0, 0), image.pixelColor(20, 51));
    // Row 53 is one row off the marker at 52 and still hits it; row 60 is eight rows off and
    // misses.
    EXPECT_TRUE(vertical.IsSliderHandleHit(20, 53));
    EXPECT_FALSE(vertical.IsSliderHandleHit(20, 60));
}

TEST_F(Strip, TintAndKelvinRunFromTheirStartToTheirEndHue)
{
    const struct
    {
        const char* view;
        int firstHue;
        int lastHue;
    } cases[] = {{"GradientTint", 300, 120}, {"GradientKelvin", 0, 240}};
    for (const auto& c : cases)
    {
        const QImage image = Grab("PCC", c.view);
        EXPECT_EQ(Pixel(QColor::fromHsv(c.firstHue, 255, 150)), image.pixelColor(1, 7)) << c.view;
        const QColor last = image.pixelColor(197, 7);
        // At full saturation the hues 120 and 240 are pure green and pure blue, so the hue read
        // back is exact at whatever brightness the last column has. The brightness itself is
        // therefore just bounded from below.
        EXPECT_EQ(c.lastHue, last.hsvHue()) << c.view;
        EXPECT_GT(last.value(), 100) << c.view;
        EXPECT_EQ(kOutline, image.pixelColor(198, 7)) << c.view;
    }
}

TEST_F(Strip, VtrHandleIsATileButtonWithTheSliderIcon)
{
    const QImage image = Grab("VtrControl");
    // tiles over columns 90..109 and rows 2..12, the icon's 4 x 7 pixels at (97, 4)
    EXPECT_NE(kGroove, image.pixelColor(92, 7));
    EXPECT_NE(kGroove, image.pixelColor(108, 11));
    EXPECT_EQ(kGroove, image.pixelColor(89, 7));
    EXPECT_EQ(kGroove, image.pixelColor(95, 13));
    // The icon's colour is taken from the running application's palette, so the test holds under
    // other themes as well.
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText),
              image.pixelColor(98, 7));
}

TEST(SliderGroove, OnePixelGradientsDrawTheirStartColour)
{
    SliderWidget slider;
    // Two columns leave a groove of one, as 199 leave 198. A gradient that divides by its width
    // minus one would divide by zero here.
    slider.resize(2, 15);
    slider.setProperty("sliderMode", QStringLiteral("PCC"));
    slider.setProperty("sliderViewType", QStringLiteral("GradientRainbow"));
    EXPECT_EQ(Pixel(QColor::fromHsv(180, 155, 255)), slider.grab().toImage().pixelColor(0, 5));

    slider.setProperty("sliderViewType", QStringLiteral("GradientBW"));
    slider.setProperty("sliderGradientStartColor", QStringLiteral("Red"));
    EXPECT_EQ(Hsv(QColor(218, 37, 28), 255), slider.grab().toImage().pixelColor(0, 5));

    PaintableSlider paintable;
    QImage row(10, 3, QImage::Format_ARGB32);
    row.fill(Qt::transparent);
    {
        QPainter painter(&row);
        // The rectangle covers columns 1 to 5 of the single row 1. With a height of one row the
        // whole row takes the start colour, and column 6 and row 2 must stay transparent.
        paintable.DrawGradientColor(&painter, QRect(1, 1, 5, 1), QColor(218, 37, 28), QColor(0, 0, 0));
    }
    EXPECT_EQ(Hsv(QColor(218, 37, 28), 218), row.pixelColor(1, 1));
    EXPECT_EQ(Hsv(QColor(218, 37, 28), 218), row.pixelColor(5, 1));
    EXPECT_EQ(0, row.pixelColor(6, 1).alpha());
    EXPECT_EQ(0, row.pixelColor(3, 2).alpha());
}

TEST(SliderGroove, RainbowTurnsWithTheCentre)
{
    SliderWidget slider;
    slider.resize(199, 15);
    slider.setProperty("sliderMode", QStringLiteral("PCC"));
    slider.setProperty("sliderViewType", QStringLiteral("GradientRainbow"));
    // The centre 2500 is a quarter of the range 0 to 10000, so the rainbow starts at hue 90.
    slider.SetCenterPosition(2500);
    const QImage image = slider.grab().toImage();
    // one hue cycle over the groove's 198 columns, from the centre's hue
    EXPECT_EQ(Pixel(QColor::fromHsv(90, 155, 255)), image.pixelColor(0, 7));
    // 99 * 360 / 197 is 180 in whole numbers, so the hue here is 270. At the last column the sum
    // is 90 + 360, and the remainder brings it back to 90.
    EXPECT_EQ(Pixel(QColor::fromHsv((90 + 99 * 360 / 197) % 360, 155, 255)), image.pixelColor(99, 7));
    EXPECT_EQ(Pixel(QColor::fromHsv(90, 155, 255)), image.pixelColor(197, 7));
}

} // namespace

TEST_F(Strip, InsetColourBarLeavesItsEndsOut)
{
    // value 5000: the top colour left of the middle, the bottom colour right of it
    const QImage plain = Grab("PCC", "BiChrome");
    // This is a plain member, not a property. The next grab paints afresh, so no update has to be
    // asked for.
    mSlider.insetColorBar = true;
    const QImage inset = Grab("PCC", "BiChrome");
    EXPECT_EQ(plain.pixelColor(2, 7), plain.pixelColor(20, 7));
    EXPECT_NE(inset.pixelColor(3, 7), inset.pixelColor(20, 7));
    // Column 3 still differs and column 4 has the bar's colour, so the inset bar begins at column
    // 4; on the right it ends at 194 in the same way.
    EXPECT_EQ(inset.pixelColor(4, 7), inset.pixelColor(20, 7));
    EXPECT_EQ(plain.pixelColor(196, 7), plain.pixelColor(180, 7));
    // the groove ends at column 197
    EXPECT_NE(inset.pixelColor(195, 7), inset.pixelColor(180, 7));
    EXPECT_EQ(inset.pixelColor(194, 7), inset.pixelColor(180, 7));

    for (const char* view : {"GradientTint", "GradientKelvin"})
    {
        mSlider.insetColorBar = false;
        const QImage full = Grab("PCC", view);
        mSlider.insetColorBar = true;
        const QImage shorter = Grab("PCC", view);
        EXPECT_EQ(full.pixelColor(1, 7), shorter.pixelColor(1, 7)) << view;
        // The start stays at column 1, but the end hue is reached at column 194 instead of 197, so
        // the gradient is squeezed rather than cut off.
        EXPECT_EQ(full.pixelColor(197, 7).hsvHue(), shorter.pixelColor(194, 7).hsvHue()) << view;
        EXPECT_NE(full.pixelColor(196, 7), shorter.pixelColor(196, 7)) << view;
    }
}
