#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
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

// Texts of wrapping cells other than the bar's are drawn by the delegate.
bool DrawsOwnText(const QStyleOptionViewItem& item, const QModelIndex& index)
{
    return (item.features & QStyleOptionViewItem::WrapText) && index.column() != 1 && !item.text.isEmpty();
}

// The room the style gives the cell's text, less the margins it keeps at the sides. Where the
// cell's whole width beside a decoration is the text's, as in a table, the text's own size does
// not count: the style is asked with its first letter, for it would lay out a long text (at every
// paint of every row) only to throw that away.
QRect TextArea(const QStyleOptionViewItem& item)
{
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const bool textTakesTheRoom =
        item.showDecorationSelected && (item.decorationPosition == QStyleOptionViewItem::Left ||
                                        item.decorationPosition == QStyleOptionViewItem::Right);
    if (textTakesTheRoom && item.text.size() > 1)
    {
        QStyleOptionViewItem asked = item;
        asked.text.truncate(1);
        return style->subElementRect(QStyle::SE_ItemViewItemText, &asked, widget)
            .adjusted(margin, 0, -margin, 0);
    }
    return style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
}

// Where the cell's text or bar goes. In a row taller than the view, all but the details keep to a
// row's usual height where the row's part in view begins, so that they are seen while the row is
// read; elsewhere the whole cell.
QRect ContentArea(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QTableView* table = qobject_cast<const QTableView*>(option.widget);
    const QRect cell = option.rect;
    if (!table || !table->isVisible() || !index.model() ||
        index.column() == index.model()->columnCount() - 1 || cell.height() <= table->viewport()->height())
    {
        return cell;
    }
    const int usual = std::min(table->verticalHeader()->defaultSectionSize(), cell.height());
    return QRect(cell.x(), std::clamp(0, cell.top(), cell.bottom() + 1 - usual), cell.width(), usual);
}

// Lays the cell's text out in lines of that width, breaking a word that is wider; answers the
// lines' height. Painting and measuring both go through here, so a row is as tall as its text
// is drawn.
qreal LayOutText(QTextLayout& layout, const QStyleOptionViewItem& item, int width)
{
    QString text = item.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(item.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(item.direction);
    option.setAlignment(
        QStyle::visualAlignment(item.direction, item.displayAlignment & Qt::AlignHorizontal_Mask));
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(std::max(width, 0));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
} // namespace

ProgressWidgetDelegate::ProgressWidgetDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

int ProgressWidgetDelegate::ExtraTextHeight(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!DrawsOwnText(item, index))
    {
        return 0;
    }
    const QRect area = TextArea(item);
    QTextLayout layout;
    const qreal height = LayOutText(layout, item, area.width());
    return std::max(0, static_cast<int>(std::ceil(height)) - area.height());
}

void ProgressWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QRect area = ContentArea(option, index);
    if (DrawsOwnText(item, index))
    {
        PaintText(painter, item, area);
        return;
    }
    if (area != option.rect && index.column() == 1)
    {
        // The bar covers the percent only where it is drawn.
        QStyleOptionViewItem cell = item;
        cell.text.clear();
        const QWidget* widget = item.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }
    else
    {
        QStyledItemDelegate::paint(painter, option, index);
    }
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
    QRect cell = area;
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

void ProgressWidgetDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& item,
                                       const QRect& content) const
{
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem placed = item;
    placed.rect = content;
    const QRect area = TextArea(placed);
    // The style paints the cell (background, selection, borders, focus) without the text.
    QStyleOptionViewItem cell = item;
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    QTextLayout layout;
    const qreal height = LayOutText(layout, item, area.width());
    qreal top = area.top();
    if (height < area.height())
    {
        if (item.displayAlignment & Qt::AlignBottom)
        {
            top += std::floor(area.height() - height);
        }
        else if (item.displayAlignment & Qt::AlignVCenter)
        {
            top += std::floor((area.height() - height) / 2);
        }
    }
    // The colours the style draws item texts in.
    QPalette::ColorGroup group = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
    {
        group = QPalette::Inactive;
    }
    painter->save();
    painter->setPen(item.palette.color(
        group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    // A row not yet grown for its text keeps it inside.
    painter->setClipRect(item.rect, Qt::IntersectClip);
    layout.draw(painter, QPointF(area.left(), top));
    painter->restore();
}

} // namespace vyxmaintenance
