#pragma once

// Small painting helpers shared by the MorvantoStyle sources.

#include "vyxstyle/VYXColors.h"

#include <QPainter>
#include <QRect>

namespace MorvantoStylePrivate
{

// A rectangle from inclusive corners, as QRect's.
inline QRect Corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Outline pens are one device pixel wide at any scale, like the palette's pens.
inline QPen OutlinePen(const QColor& color)
{
    return VYXColors::Detail::MakePen(color);
}

// A rectangle for drawRect one pixel smaller than the area, so that a one-pixel outline covers the
// area's outermost pixels.
inline QRect OutlineOf(const QRect& area)
{
    return area.adjusted(0, 0, -1, -1);
}

// Gives the painter back as it came.
class PainterState
{
public:
    explicit PainterState(QPainter* painter) : mpPainter(painter) { mpPainter->save(); }
    ~PainterState() { mpPainter->restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter* mpPainter;
};

} // namespace MorvantoStylePrivate
