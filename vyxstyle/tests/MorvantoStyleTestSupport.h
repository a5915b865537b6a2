/*
 * Runs the style's drawing code into small in-memory images whose pixels the tests then compare.
 * Paint() starts from a canvas filled with kUntouched, so a pixel still in that colour counts as
 * not painted, and the reading helpers work on the image it returns. MorvantoPaintingTest polishes
 * its own style in SetUp() before each test, and Primitive() and Control() send one element of
 * that style through Paint(). OpenMorvantoStyle makes the pictures loaded by polishing readable,
 * so that they can serve as expected values.
 */
#pragma once

#include "vyxstyle/MorvantoStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyleOption>

#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

// Reads what polish(QPalette&) loads.
class OpenMorvantoStyle : public MorvantoStyle
{
public:
    using MorvantoStyle::mArrowDown;
    using MorvantoStyle::mArrowDownDisabled;
    using MorvantoStyle::mArrowLeft;
    using MorvantoStyle::mArrowLeftDisabled;
    using MorvantoStyle::mArrowRight;
    using MorvantoStyle::mArrowRightDisabled;
    using MorvantoStyle::mArrowUp;
    using MorvantoStyle::mArrowUpDisabled;
    using MorvantoStyle::mCheckActive9;
    using MorvantoStyle::mCheckDisabled9;
    using MorvantoStyle::mCheckNormal9;
    using MorvantoStyle::mCheckPartiallyActive9;
    using MorvantoStyle::mCheckPartiallyActiveDisabled9;
    using MorvantoStyle::mMenubar;
    using MorvantoStyle::mMenuMarkActive;
    using MorvantoStyle::mMenuMarkDisabled;
    using MorvantoStyle::mMenuMarkNormal;
    using MorvantoStyle::mPushButton;
    using MorvantoStyle::mRadioActive;
    using MorvantoStyle::mRadioNormal;
    using MorvantoStyle::mSliderIcon;
    using MorvantoStyle::mSliderRotateIcon;
    using MorvantoStyle::mSmallArrowDown;
    using MorvantoStyle::mSmallArrowDownDisabled;
    using MorvantoStyle::mSmallArrowUp;
    using MorvantoStyle::mSmallArrowUpDisabled;
};

// Readable failure messages (found by argument-dependent lookup).
inline void PrintTo(const QColor& color, std::ostream* os)
{
    *os << "rgba(" << color.red() << "," << color.green() << "," << color.blue() << "," << color.alpha()
        << ")";
}
inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << "QRect(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << ")";
}

// The format is fixed because QImage's == also compares formats; Paint(), Untouched() and the
// expected images of the tests agree only while they share it.
inline QImage Canvas(int width, int height, QColor fill = Qt::white)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Pixel reading helpers of the painting tests.
namespace MorvantoTest
{

// Canvas colour of Paint(). A drawing that used exactly (1, 2, 3) would pass for bare canvas.
const QColor kUntouched(1, 2, 3);
const QColor kOutline(68, 76, 91);
const QColor kGrey23(23, 23, 23);
const QColor kFocus(236, 117, 0);
const QColor kStyleButtonText(167, 175, 190);

// Palette roles in colours no other role and no tile has.
const QColor kBase(20, 30, 200);
const QColor kButton(30, 140, 30);
const QColor kButtonText(250, 200, 0);
const QColor kHighlight(150, 20, 20);
const QColor kHighlightedText(0, 250, 250);
const QColor kText(250, 120, 250);
const QColor kLight(240, 240, 100);
const QColor kDark(10, 60, 110);
const QColor kBrightText(255, 0, 140);
const QColor kWindowText(140, 255, 140);

inline QPalette DistinctPalette()
{
    QPalette palette;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, QColor(57, 57, 57)},
        {QPalette::Base, kBase},
        {QPalette::Button, kButton},
        {QPalette::ButtonText, kButtonText},
        {QPalette::Highlight, kHighlight},
        {QPalette::HighlightedText, kHighlightedText},
        {QPalette::Text, kText},
        {QPalette::Light, kLight},
        {QPalette::Dark, kDark},
        {QPalette::BrightText, kBrightText},
        {QPalette::WindowText, kWindowText},
        {QPalette::Mid, QColor(90, 90, 10)},
        {QPalette::Midlight, QColor(200, 100, 0)},
        {QPalette::Shadow, QColor(5, 5, 80)},
    };
    // setColor() without a group sets the active, inactive and disabled groups alike, so a
    // disabled option finds the same colours.
    for (const auto& r : roles)
        palette.setColor(r.first, r.second);
    return palette;
}

inline QImage Paint(int width, int height, const std::function<void(QPainter*)>& paint)
{
    QImage image = Canvas(width, height, kUntouched);
    QPainter painter(&image);
    paint(&painter);
    return image;
}

inline bool Untouched(const QImage& image)
{
    return image == Canvas(image.width(), image.height(), kUntouched);
}

// Columns of pixels in the rectangle that differ from the colour.
inline std::vector<int> ColumnsNot(const QImage& image, const QRect& area, const QColor& color)
{
    // Ascending and without duplicates, because the inner loop stops at the first differing pixel
    // of a column. An empty rectangle gives an empty list.
    std::vector<int> columns;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixelColor(x, y) != color)
            {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Exact match: edge pixels of smoothed text, blended with the background, do not count.
inline bool Contains(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

// Parts of the area beyond the image come back as transparent black, not kUntouched, and a null
// rectangle copies the whole image.
inline QImage Region(const QImage& image, const QRect& area)
{
    return image.copy(area);
}

// A polished style that is not installed; the application font that polishing sets and the layout
// direction are given back after each test.
class MorvantoPaintingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Read before polish(), which replaces the application font.
        mFont = QApplication::font();
        QPalette palette;
        // Loads the pictures the tests compare against; the palette itself is thrown away.
        mStyle.polish(palette);
    }
    void TearDown() override
    {
        QApplication::setFont(mFont);
        // Set to left to right, whatever it was before the test.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    QImage Primitive(QStyle::PrimitiveElement element, const QStyleOption& option, int width, int height)
    {
        return Paint(width, height, [&](QPainter* p) { mStyle.drawPrimitive(element, &option, p); });
    }
    QImage Control(QStyle::ControlElement element, const QStyleOption& option, int width, int height,
                   const QWidget* widget = nullptr)
    {
        return Paint(width, height, [&](QPainter* p) { mStyle.drawControl(element, &option, p, widget); });
    }

    OpenMorvantoStyle mStyle;
    QFont mFont;
};

} // namespace MorvantoTest
