#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include <array>

class QPainter;
class QWheelEvent;

namespace VyxGui
{

// Drawing and input aids shared by the media widgets.
namespace MediaPainting
{

// Qt 4's single wheel delta: the dominant axis (X11 moves the vertical delta to x while Alt is
// held, and horizontal swipes have y = 0).
int WheelDelta(const QWheelEvent& event);

// The integer sliders' step: Alt, else Control, else Shift decides (the first held wins), else
// the plain step.
int ModifierStep(Qt::KeyboardModifiers modifiers, int plain, int shift, int control, int alt);

// The small font of the decibel scales.
QFont ScaleLabelFont(const QFont& base);

// Fills the rectangle row by row (Qt::Vertical) or column by column (Qt::Horizontal) in the first
// colour's hue and saturation, its HSV value running from the first colour's in the top row (left
// column) to the second's in the bottom row (right column) in integer steps. Each line covers
// exactly the rectangle; a single line gets the first colour's value.
void FillGradient(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second,
                  Qt::Orientation direction = Qt::Vertical);

// Fills the pixels from (x1, y1) to (x2, y2), both included.
void FillSpan(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color);

} // namespace MediaPainting
} // namespace VyxGui
