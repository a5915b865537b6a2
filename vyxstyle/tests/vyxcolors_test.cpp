/*
 * Pins the palette's constants to fixed numbers, so that a mistyped colour shows up as a failing
 * test. Each test is a table walked by one loop: colours against red, green and blue written out
 * here, brushes and pens against the palette colour they are built from. The pen and brush tables
 * hold no numbers of their own, so a wrong base colour fails in the first test only if it is
 * listed there.
 */
#include "vyxstyle/VYXColors.h"

#include <gtest/gtest.h>

namespace
{

struct Rgb
{
    // Printed when a comparison fails; without it the shared loop could not tell which colour was
    // wrong.
    const char* name;
    QColor color;
    int red, green, blue;
};

} // namespace

// Colours that share a value, and the irregular tab-bar steps, are easy to mistype.
TEST(VYXColors, SharedAndIrregularValues)
{
    const Rgb cases[] = {
        {"StyleButtonText", VYXColors::StyleButtonText, 167, 175, 190},
        {"StyleText", VYXColors::StyleText, 167, 175, 190},
        {"RowNormal", VYXColors::RowNormal, 167, 175, 190},
        {"DefragListDefault", VYXColors::DefragListDefault, 167, 175, 190},
        {"StyleBrightText", VYXColors::StyleBrightText, 0, 147, 221},
        {"VYX", VYXColors::VYX, 0, 147, 221},
        {"RowBlue", VYXColors::RowBlue, 0, 147, 221},
        {"DefragListRatingMax", VYXColors::DefragListRatingMax, 0, 147, 221},
        {"DefragBitmapMedia", VYXColors::DefragBitmapMedia, 0, 147, 221},
        {"Peakmeter::LowNormal", VYXColors::Peakmeter::LowNormal, 12, 152, 222},
        {"TabBar::Inactive1", VYXColors::TabBar::Inactive1, 59, 76, 97},
        {"TabBar::Inactive2", VYXColors::TabBar::Inactive2, 59, 75, 97},
        {"TabBar::ActiveDisabled8a", VYXColors::TabBar::ActiveDisabled8a, 78, 78, 74},
        {"TabBar::InactiveDisabled9b", VYXColors::TabBar::InactiveDisabled9b, 16, 16, 18},
        {"TabBar::Highlight6", VYXColors::TabBar::Highlight6, 44, 53, 69},
        {"VYXOutline", VYXColors::VYXOutline, 68, 76, 91},
        {"VYXGrey23", VYXColors::VYXGrey23, 23, 23, 23},
        {"TextInactiveDisabled", VYXColors::TextInactiveDisabled, 96, 100, 108},
    };
    for (const Rgb& c : cases)
    {
        // QColor compares the alpha too, so a constant with the right red, green and blue but an
        // alpha below 255 fails.
        EXPECT_EQ(QColor(c.red, c.green, c.blue, 255), c.color) << c.name;
    }
}

TEST(VYXColors, BrushesAreSolidOfTheirColour)
{
    const std::pair<QBrush, QColor> cases[] = {
        {VYXColors::BrushStyleBase, VYXColors::StyleBase},
        {VYXColors::BrushStyleToolTip, VYXColors::StyleToolTip},
        {VYXColors::BrushVYX, VYXColors::VYX},
        {VYXColors::VYXBrush, VYXColors::VYX},
        {VYXColors::BrushVYXGrey23, VYXColors::VYXGrey23},
        {VYXColors::JLCooperOfflineBrush, VYXColors::JLCooperOffline},
    };
    for (const auto& c : cases)
    {
        // A brush can carry the right colour and still paint nothing or a hatch, so the pattern is
        // checked beside the colour.
        EXPECT_EQ(Qt::SolidPattern, c.first.style());
        EXPECT_EQ(c.second, c.first.color());
    }
}

// Width 0 is one device pixel whatever the painter's scale; Qt 6 would default to width 1.
TEST(VYXColors, EveryPenIsCosmeticWidthZero)
{
    const std::pair<QPen, QColor> pens[] = {
        {VYXColors::PenStyleHighlight, VYXColors::StyleHighlight},
        {VYXColors::PenStyleBase, VYXColors::StyleBase},
        {VYXColors::PenStyleButton, VYXColors::StyleButton},
        {VYXColors::PenVYXGrey23, VYXColors::VYXGrey23},
        {VYXColors::PenVYXOutline, VYXColors::VYXOutline},
        {VYXColors::BlackPen, VYXColors::Black},
        {VYXColors::FocusPen, VYXColors::Focus},
        {VYXColors::VYXPen, VYXColors::VYX},
        {VYXColors::ErrorPen, VYXColors::Error},
        {VYXColors::PrerenderPen, VYXColors::Prerender},
        {VYXColors::CursorPen, VYXColors::Cursor},
        {VYXColors::JLCooperConnectedPen, VYXColors::JLCooperConnected},
        {VYXColors::JLCooperOfflinePen, VYXColors::JLCooperOffline},
    };
    for (const auto& p : pens)
    {
        // width() has integer precision, so a width of 0.4 would read as 0 as well. The cosmetic
        // test next to it tells a true zero from such a width.
        EXPECT_EQ(0, p.first.width());
        EXPECT_TRUE(p.first.isCosmetic());
        EXPECT_EQ(Qt::SolidLine, p.first.style());
        EXPECT_EQ(Qt::SquareCap, p.first.capStyle());
        EXPECT_EQ(Qt::BevelJoin, p.first.joinStyle());
        // A pen draws its lines with a brush, and a pattern there would break up the line even
        // with the right colour.
        EXPECT_EQ(Qt::SolidPattern, p.first.brush().style());
        EXPECT_EQ(p.second, p.first.color());
    }
}
