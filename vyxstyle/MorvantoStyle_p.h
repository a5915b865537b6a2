#pragma once

// Small painting helpers shared by the MorvantoStyle sources.

#include "vyxstyle/VYXColors.h"

#include <QPainter>
#include <QRect>
#include <QStyleOption>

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

// A button option carrying only the common fields of the given option. Copy construction would
// keep the source's option type, so the fields are assigned to a fresh button option.
inline QStyleOptionButton ButtonCopy(const QStyleOption& from, const QRect& rect, QStyle::State state)
{
    QStyleOptionButton copy;
    copy.QStyleOption::operator=(from);
    copy.rect = rect;
    copy.state = state;
    return copy;
}

// Size of a pixmap in the painter's logical pixels, whatever its device pixel ratio.
inline QSize LogicalSize(const QPixmap& pixmap)
{
    return pixmap.deviceIndependentSize().toSize();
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
