#pragma once

#include <QStyledItemDelegate>

namespace vyxmaintenance
{

// Paints a task's progress percent (column 1) as a rounded bar with the value written over it,
// and tells the height a cell's text takes wrapped as the style wraps it.
class ProgressWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ProgressWidgetDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The height the cell's text takes beyond its first line when wrapped in the width of
    // option.rect; 0 where the view does not wrap texts.
    int ExtraTextHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace vyxmaintenance
