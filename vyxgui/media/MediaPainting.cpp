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
    return std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
}

const std::array<QColor, 9>& KnobColors(int state)
{
    static const std::array<std::array<QColor, 9>, 6> sets{{
        {QColor(101, 111, 129), QColor(89, 98, 113), QColor(79, 85, 98), QColor(63, 67, 76), QColor(61, 65, 75),
         QColor(71, 77, 88), QColor(101, 110, 128), QColor(83, 90, 104), QColor(167, 175, 190)},
        {QColor(135, 155, 188), QColor(87, 95, 112), QColor(21, 27, 33), QColor(9, 10, 12), QColor(9, 10, 12),
         QColor(87, 95, 112), QColor(134, 154, 187), QColor(133, 152, 184), QColor(167, 175, 190)},
        {QColor(76, 78, 82), QColor(61, 62, 65), QColor(47, 48, 51), QColor(20, 21, 22), QColor(21, 22, 23),
         QColor(48, 50, 52), QColor(75, 77, 81), QColor(50, 51, 54), QColor(127, 133, 143)},
        {QColor(72, 77, 87), QColor(81, 87, 99), QColor(92, 99, 113), QColor(108, 117, 134), QColor(108, 118, 136),
         QColor(97, 106, 121), QColor(74, 79, 88), QColor(88, 95, 108), QColor(255, 255, 255)},
        {QColor(9, 10, 12), QColor(87, 95, 112), QColor(133, 152, 184), QColor(135, 154, 187), QColor(135, 155, 188),
         QColor(87, 95, 112), QColor(9, 10, 12), QColor(21, 27, 33), QColor(255, 255, 255)},
        {QColor(22, 22, 23), QColor(61, 63, 65), QColor(63, 64, 65), QColor(86, 87, 91), QColor(86, 88, 92),
         QColor(73, 74, 77), QColor(21, 22, 22), QColor(45, 46, 48), QColor(127, 133, 143)},
    }};
    return sets[state >= 0 && state < 6 ? state : 0];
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

void FillGradientRows(QPainter& painter, const QRect& rect, const QColor& first, const QColor& second)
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
    const int span = rect.bottom() - rect.top();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
    {
        const int value = span > 0 ? firstValue - ((firstValue - secondValue) * (y - rect.top())) / span
                                   : firstValue;
        FillSpan(painter, rect.left(), y, rect.right(), y, QColor::fromHsv(hue, saturation, value));
    }
}

void FillSpan(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& color)
{
    if (x2 < x1 || y2 < y1)
    {
        return;
    }
    painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
}

} // namespace MediaPainting
} // namespace VyxGui
