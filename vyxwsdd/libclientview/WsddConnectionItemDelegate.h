#pragma once

#include <QStyledItemDelegate>

namespace VyxWsdd
{

// Paints an entry of the server list's first column: its icon and its name on one line, or,
// in the detail mode, its detail text top-aligned, every line after the first in a smaller font.
// Entries of a group are written in the group member's colour.
class WsddConnectionItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WsddConnectionItemDelegate(QObject* parent);

    void SetDetailMode(bool detailMode) { mDetailMode = detailMode; }
    bool GetDetailMode() const { return mDetailMode; }

    // Paints nothing unless the index comes from the list's proxy over its model.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // 24 pixels high, 50 in the detail mode.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool mDetailMode;
};

} // namespace VyxWsdd
