/*
 * Stateless helpers that turn wheel and modifier input into numbers, prepare a label font and
 * paint gradients line by line through FillSpan.
 */
#include "vyxgui/media/MediaPainting.h"

#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

namespace VyxGui
{
namespace MediaPainting
{

int WheelDelta(const QWheelEvent& event)
{
    const QPoint delta = event.angleDelta();
    // The sign is kept, so x = -120 with y = 0 gives -120; on a tie the vertical delta is used.
    return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
}

int ModifierStep(Qt::KeyboardModifiers modifiers, int plain, int shift, int control, int alt)
{
    if (modifiers & Qt::AltModifier)
    {
        return alt;
    }
    if (modifiers & Qt::ControlModifier)
    {
        return control;
    }
    if (modifiers & Qt::ShiftModifier)
    {
        return shift;
    }
    return plain;
}

QFont ScaleLabelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(10);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferQuality);
    font.setWeight(QFont::Normal);
    return font;
}

void FillGradient(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second,
                  Qt::Orientation direction)
{
    if (rect.width() <= 0 || rect.height() <= 0)
    {
        return;
    }
    int hue = 0;
    int saturation = 0;
    int firstValue = 0;
    first.getHsv(&hue, &saturation, &firstValue);
    const int secondValue = second.value();
    const bool rows = direction == Qt::Vertical;
    const int begin = rows ? rect.top() : rect.left();
    const int last = rows ? rect.bottom() : rect.right();
    // The span is one less than the number of lines, so the last line lands exactly on the second
    // value.
    const int span = last - begin;
    for (int line = begin; line <= last; ++line)
    {
        // Multiplying before dividing keeps the integer steps even. From 200 to 100 over 11 rows,
        // row 5 gets 200 - 100 * 5 / 10 = 150. A single line has span 0 and must skip the
        // division.
        const int value =
            span > 0 ? firstValue - ((firstValue - secondValue) * (line - begin)) / span : firstValue;
        const QColor color = QColor::fromHsv(hue, saturation, value);
        if (rows)
        {
            FillSpan(painter, rect.left(), line, rect.right(), line, color);
        }
        else
        {
            FillSpan(painter, line, rect.top(), line, rect.bottom(), color);
        }
    }
}

void FillSpan(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color)
{
    if (x2 < x1 || y2 < y1)
    {
        return;
    }
    // A QRect built from two corners includes both, so x1 == x2 fills one pixel column.
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

} // namespace MediaPainting
} // namespace VyxGui
