/*
 * Holds the colours of the look as constants, along with ready-made brushes and pens for some of
 * them. Values flow one way: an RGB constant first, then a brush built from it, and pens made from
 * either through Detail::MakePen, which fixes width and line shape in one place. Within a source
 * file the constants are initialised from top to bottom, so a brush or pen has to stand below
 * whatever it is built from. Several colours share a value yet are written out separately, so a
 * change to one does not follow into the others.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>

// The fixed colours, brushes and pens of the look. Namespace-scope constants have internal
// linkage: every source file that includes this header builds its own copies at static
// initialisation, so no file depends on another file's initialisation order.
namespace VYXColors
{

namespace Detail
{
// Qt 6 gives a pen made from a colour width 1; the look wants one device pixel at any scale.
inline QPen MakePen(const QBrush& brush)
{
    // Width 0 makes the pen cosmetic: under a painter scaled by 2 the line stays one device pixel
    // wide, where width 1 would give two. The parameter is a brush, and a QColor converts to one
    // implicitly, so callers may pass either.
    return QPen(brush, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace Detail

// Style palette
const QColor StyleBackground(57, 57, 57);
const QColor StyleForeground(175, 176, 177);
const QColor StyleBase(41, 41, 41);
const QColor StyleHighlight(71, 79, 95);
const QColor StyleHighlightedText(255, 255, 255);
const QColor StyleButton(41, 41, 41);
const QColor StyleButtonText(167, 175, 190);
const QColor StyleButtonTextDis(127, 133, 143);
const QColor StyleText(167, 175, 190);
// The same blue as VYX, written again as numbers. RowBlue, DefragListRatingMax and
// DefragBitmapMedia repeat it too, so a new accent colour means editing these five constants as
// well as the style sheet.
const QColor StyleBrightText(0, 147, 221);
const QColor StyleDisabled(169, 169, 169);
const QColor StyleBlack(0, 0, 0);
const QColor StyleToolTip(255, 255, 220);
const QColor StyleErrorText(236, 0, 0);
const QColor TextActiveDisabled(142, 148, 158);
const QColor TextInactiveDisabled(96, 100, 108);

// These are solid brushes, which can be built before the application object exists; a brush with a
// pixmap texture could not be built at static initialisation.
const QBrush BrushStyleBackground(StyleBackground);
const QBrush BrushStyleForeground(StyleForeground);
const QBrush BrushStyleBase(StyleBase);
const QBrush BrushStyleHighlight(StyleHighlight);
const QBrush BrushStyleHighlightedText(StyleHighlightedText);
const QBrush BrushStyleButton(StyleButton);
const QBrush BrushStyleButtonText(StyleButtonText);
const QBrush BrushStyleButtonTextDis(StyleButtonTextDis);
const QBrush BrushStyleText(StyleText);
const QBrush BrushStyleBrightText(StyleBrightText);
const QBrush BrushStyleDisabled(StyleDisabled);
const QBrush BrushStyleBlack(StyleBlack);
const QBrush BrushStyleToolTip(StyleToolTip);

const QPen PenStyleHighlight = Detail::MakePen(StyleHighlight);
const QPen PenStyleBase = Detail::MakePen(StyleBase);
// StyleButton and StyleBase have the same value, so this pen draws like PenStyleBase until one of
// the two colours changes.
const QPen PenStyleButton = Detail::MakePen(StyleButton);

// General colours
const QColor Black(0, 0, 0);
const QColor Focus(236, 117, 0);
const QColor VYX(0, 147, 221); // the accent blue, "#0093DD" in the style sheet
const QColor Error(255, 0, 0);
const QColor Prerender(255, 255, 100);
const QColor Cursor(255, 255, 100);
const QColor JLCooperConnected(52, 211, 44);
const QColor JLCooperOffline(217, 38, 43);
const QColor VYXDisabled(111, 111, 111);
const QColor CursorDisabled(237, 237, 237);

// Greys and outline
const QColor VYXGrey23(23, 23, 23);
// The number in a grey's name is its value in all three channels, so VYXGrey42 is (42, 42, 42);
// changing a value would make its name wrong.
const QColor VYXGrey42(42, 42, 42);
const QColor VYXGrey66(66, 66, 66);
const QColor VYXGrey76(76, 76, 76);
const QColor VYXGrey70(70, 70, 70);
const QColor VYXGrey104(104, 104, 104);
const QColor VYXGrey119(119, 119, 119);
const QColor VYXGrey125(125, 125, 125);
const QColor VYXOutline(68, 76, 91);

const QBrush BrushVYX(VYX);
const QBrush BrushVYXGrey23(VYXGrey23);
const QBrush BrushVYXOutline(VYXOutline);
// Inner shadow and outer edge of sunken panels.
const QPen PenVYXGrey23 = Detail::MakePen(BrushVYXGrey23);
const QPen PenVYXOutline = Detail::MakePen(BrushVYXOutline);

// List rows and monitoring
const QColor RowNormal(167, 175, 190);
const QColor RowHighlight(31, 37, 45);
const QColor RowBlue(0, 147, 221);
const QColor MonitoringOk(0, 240, 16);

// Level meters
namespace Peakmeter
{
const QColor Unfilled(98, 102, 114);
const QColor LowNormal(12, 152, 222);
const QColor MidNormal(236, 117, 0);
const QColor HighNormal(255, 0, 0);
// The disabled greys darken from low to high, 119, 97, 76, so the three ranges stay
// distinguishable without colour.
const QColor LowDisabled(119, 119, 119);
const QColor MidDisabled(97, 97, 97);
const QColor HighDisabled(76, 76, 76);
} // namespace Peakmeter

// Tab-bar gradient steps; the irregular values are intended.
namespace TabBar
{
// Each of the five sets has the same twelve steps, 1 to 9 with 4, 8 and 9 split into a and b, so a
// step exists under the same suffix in every set. In each split the a colour is lighter than the b
// colour: Active4a is (79, 88, 107) and Active4b (52, 58, 70).
const QColor Active1(107, 120, 145);
const QColor Active2(107, 120, 145);
const QColor Active3(100, 112, 136);
const QColor Active4a(79, 88, 107);
const QColor Active4b(52, 58, 70);
const QColor Active5(45, 50, 60);
const QColor Active6(45, 50, 60);
const QColor Active7(63, 70, 84);
const QColor Active8a(107, 120, 145);
const QColor Active8b(73, 82, 98);
const QColor Active9a(87, 97, 117);
const QColor Active9b(57, 64, 77);

const QColor ActiveDisabled1(78, 79, 85);
const QColor ActiveDisabled2(78, 79, 85);
const QColor ActiveDisabled3(72, 75, 79);
const QColor ActiveDisabled4a(58, 59, 62);
const QColor ActiveDisabled4b(39, 40, 42);
const QColor ActiveDisabled5(41, 43, 46);
const QColor ActiveDisabled6(41, 43, 46);
const QColor ActiveDisabled7(60, 61, 64);
const QColor ActiveDisabled8a(78, 78, 74);
const QColor ActiveDisabled8b(61, 62, 65);
const QColor ActiveDisabled9a(63, 65, 69);
const QColor ActiveDisabled9b(43, 45, 48);

const QColor Inactive1(59, 76, 97);
const QColor Inactive2(59, 75, 97);
const QColor Inactive3(54, 69, 87);
const QColor Inactive4a(39, 48, 59);
const QColor Inactive4b(24, 28, 33);
const QColor Inactive5(22, 26, 31);
const QColor Inactive6(22, 26, 31);
const QColor Inactive7(38, 47, 57);
const QColor Inactive8a(59, 76, 97);
const QColor Inactive8b(42, 51, 63);
const QColor Inactive9a(44, 55, 69);
const QColor Inactive9b(27, 32, 38);

const QColor InactiveDisabled1(61, 63, 67);
const QColor InactiveDisabled2(61, 63, 67);
const QColor InactiveDisabled3(46, 47, 59);
const QColor InactiveDisabled4a(32, 33, 36);
const QColor InactiveDisabled4b(5, 6, 7);
const QColor InactiveDisabled5(6, 7, 8);
const QColor InactiveDisabled6(6, 7, 8);
const QColor InactiveDisabled7(33, 35, 37);
const QColor InactiveDisabled8a(60, 62, 66);
const QColor InactiveDisabled8b(35, 36, 39);
const QColor InactiveDisabled9a(46, 47, 50);
const QColor InactiveDisabled9b(16, 16, 18);

const QColor Highlight1(128, 155, 209);
const QColor Highlight2(128, 155, 209);
const QColor Highlight3(97, 116, 157);
const QColor Highlight4a(65, 77, 103);
const QColor Highlight4b(35, 40, 52);
// Steps 5 and 6 differ in this set, (32, 37, 49) against (44, 53, 69), while the other four sets
// give both steps one colour.
const QColor Highlight5(32, 37, 49);
const QColor Highlight6(44, 53, 69);
const QColor Highlight7(76, 91, 122);
const QColor Highlight8a(123, 149, 202);
const QColor Highlight8b(79, 94, 126);
const QColor Highlight9a(91, 109, 147);
const QColor Highlight9b(46, 56, 74);
} // namespace TabBar

// Defragmentation display
const QColor DefragListPath(200, 200, 200);
const QColor DefragListDefault(167, 175, 190);
// The three ratings use the same blue, orange and red as the media, segmented and fragmented
// colours below, so list and bitmap agree; keep them in step.
const QColor DefragListRatingMax(0, 147, 221);
const QColor DefragListRatingMid(236, 117, 0);
const QColor DefragListRatingMin(255, 0, 0);
const QColor DefragListExtended(169, 169, 169);
const QColor DefragBitmapMedia(0, 147, 221);
const QColor DefragBitmapSegmented(236, 117, 0);
const QColor DefragBitmapFragmented(255, 0, 0);
const QColor DefragBitmapSystem(102, 102, 102);
const QColor DefragBitmapDirectory(102, 102, 102);
// This yellow and the next two differ in the blue channel alone, 100, 140 and 200, and so grow
// paler in that order.
const QColor DefragBitmapMFT(255, 255, 100);
const QColor DefragBitmapMFTzone(255, 255, 140);
const QColor DefragBitmapReserved(255, 255, 200);
const QColor DefragBitmapSpaceHog(190, 134, 67);
// The greys darken with the size in the name: 190 for small, 175 for the plain case, 150 for
// large.
const QColor DefragBitmapOtherSmall(190, 190, 190);
const QColor DefragBitmapOther(175, 175, 175);
const QColor DefragBitmapOtherLarge(150, 150, 150);
const QColor DefragBitmapFree(225, 225, 225);
const QColor DefragBitmapGrid(200, 200, 200);
const QColor DefragBitmapBackup(222, 222, 222);

// Brushes and pens of the general colours
const QBrush BlackBrush(Black);
const QBrush FocusBrush(Focus);
const QBrush VYXBrush(VYX);
const QBrush ErrorBrush(Error);
const QBrush PrerenderBrush(Prerender);
const QBrush CursorBrush(Cursor);
const QBrush JLCooperConnectedBrush(JLCooperConnected);
const QBrush JLCooperOfflineBrush(JLCooperOffline);

const QPen BlackPen = Detail::MakePen(Black);
// Built from the brush while its neighbours start from the colour. The result is the same, because
// MakePen turns a colour into a solid brush first.
const QPen FocusPen = Detail::MakePen(FocusBrush);
const QPen VYXPen = Detail::MakePen(VYX);
const QPen ErrorPen = Detail::MakePen(Error);
const QPen PrerenderPen = Detail::MakePen(Prerender);
const QPen CursorPen = Detail::MakePen(Cursor);
const QPen JLCooperConnectedPen = Detail::MakePen(JLCooperConnected);
const QPen JLCooperOfflinePen = Detail::MakePen(JLCooperOffline);

} // namespace VYXColors
