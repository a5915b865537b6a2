#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"

#include <cmath>

#include <QPainter>

namespace vyxmaintenance
{

namespace
{
const QColor kBackground(75, 75, 75);
const QColor kFill(65, 105, 255);
const qreal kRadius = 5;

// Saves the painter's state for one drawing step and turns antialiasing on for it.
class PaintStep
{
public:
    explicit PaintStep(QPainter* painter) : mpPainter(painter)
    {
        mpPainter->save();
        mpPainter->setRenderHint(QPainter::Antialiasing, true);
    }
    ~PaintStep() { mpPainter->restore(); }

private:
    QPainter* mpPainter;
};
} // namespace

ProgressWidgetDelegate::ProgressWidgetDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ProgressWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != 1)
    {
        return;
    }
    bool isNumber = true;
    const double value = index.model() ? index.data(Qt::DisplayRole).toDouble(&isNumber) : 0.0;
    if (!isNumber || std::isnan(value) || value < 0)
    {
        return;
    }

    const int x = option.rect.x();
    const int y = option.rect.y();
    const int w = option.rect.width();
    const int h = option.rect.height();

    {
        PaintStep step(painter);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kBackground);
        painter->drawRoundedRect(QRect(x + 3, y + 3, w - 5, h - 7), kRadius, kRadius, Qt::AbsoluteSize);
    }

    // A server may report any percent: the fill stops at the cell's width, which also keeps the
    // conversion within int.
    const double wanted = w * value / 100;
    const int fill = wanted < w ? static_cast<int>(wanted) : w;
    int end = 5;
    if (fill >= 6)
    {
        PaintStep step(painter);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kFill);
        painter->drawRoundedRect(QRect(x + 3, y + 3, fill - 3, h - 7), kRadius, kRadius, Qt::AbsoluteSize);
        end = fill;
    }

    // Squares off the leading (right) end of the fill; the left end stays round.
    if (end > 5)
    {
        PaintStep step(painter);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kFill);
        painter->drawRect(QRect(QPoint(x + 5, y + 3), QPoint(x + end - 1, y + h - 5)));
    }

    {
        PaintStep step(painter);
        painter->setPen(QColor("white"));
        painter->setBrush(QColor("transparent"));
        const QRect frame(x + 4, y + 4, w - 8, h - 8);
        painter->drawRoundedRect(frame, kRadius, kRadius, Qt::AbsoluteSize);
        painter->drawText(frame, Qt::AlignHCenter | Qt::AlignVCenter,
                          QStringLiteral("%1 %").arg(value, 0, 'f', 1));
    }
}

} // namespace vyxmaintenance
