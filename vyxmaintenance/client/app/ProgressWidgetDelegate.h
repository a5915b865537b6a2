#pragma once

#include <QStyledItemDelegate>

namespace vyxmaintenance
{

// Paints a task's progress percent (column 1) as a rounded bar with the value written over it.
class ProgressWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ProgressWidgetDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace vyxmaintenance
