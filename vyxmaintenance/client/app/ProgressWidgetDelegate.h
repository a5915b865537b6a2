#pragma once

#include <QStyledItemDelegate>

namespace vyxmaintenance
{

// Paints a task's progress percent (column 1) as a rounded bar with the value written over it.
// Where the view wraps texts, it lays out and draws the other cells' texts itself: a word wider
// than its column breaks inside, nothing is elided, and the height a text needs comes from the
// very layout that draws it.
class ProgressWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ProgressWidgetDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // How much taller than option.rect the cell must be for its whole text as paint draws it in a
    // cell of option.rect's width; 0 where it fits or the view does not wrap texts.
    int ExtraTextHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    // Paints the cell as the style does, with its text laid out by the delegate in `content`.
    void PaintText(QPainter* painter, const QStyleOptionViewItem& item, const QRect& content) const;
};

} // namespace vyxmaintenance
