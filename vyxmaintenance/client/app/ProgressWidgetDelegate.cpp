#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"

#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QTextOption>

#include "vyxmaintenance/client/app/ListLogStatusModel.h"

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

int ProgressWidgetDelegate::ExtraTextHeight(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::WrapText) || item.text.isEmpty() || index.column() == 1)
    {
        return 0;
    }
    // The text's room and its lines as the style lays them out when it draws the cell.
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).width() - 2 * margin;
    QString text = item.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (width <= 0 ||
        (!text.contains(QChar::LineSeparator) && QFontMetrics(item.font).horizontalAdvance(text) <= width))
    {
        return 0;
    }
    QTextLayout layout(text, item.font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(textOption);
    qreal height = 0;
    qreal first = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(width);
        if (layout.lineCount() == 1)
        {
            first = line.height();
        }
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height - first));
}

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

    // In a row that grew for another cell's wrapped text, the bar keeps a row's usual height,
    // centred.
    QRect cell = option.rect;
    const QTableView* table = qobject_cast<const QTableView*>(option.widget);
    const int usual = table ? table->verticalHeader()->defaultSectionSize() : cell.height();
    if (usual > 0 && cell.height() > usual)
    {
        cell = QRect(cell.x(), cell.y() + (cell.height() - usual) / 2, cell.width(), usual);
    }
    const int x = cell.x();
    const int y = cell.y();
    const int w = cell.width();
    const int h = cell.height();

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
                          ListLogStatusModel::ProgressText(value));
    }
}

} // namespace vyxmaintenance
