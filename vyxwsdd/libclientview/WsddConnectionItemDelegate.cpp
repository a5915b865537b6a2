/*
 * Draws a list cell in two passes: the base class paints the item, then the text lines taken from
 * the model's roles are written over it. The model and its mutex are reached through the proxy
 * that the index belongs to. Roles are read under that mutex and the text is drawn after its
 * release. The detail flag selects both the text and the height in sizeHint, so the rows must be
 * measured again after it changes.
 */
#include "vyxwsdd/libclientview/WsddConnectionItemDelegate.h"

#include <QFontInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>

#include "vyxstyle/BaseStyle.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/WsddConnectionProxyModel.h"

namespace VyxWsdd
{

WsddConnectionItemDelegate::WsddConnectionItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), mDetailMode(false)
{
}

void WsddConnectionItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const WsddConnectionProxyModel* proxy = qobject_cast<const WsddConnectionProxyModel*>(index.model());
    ConnectionModel* model = proxy ? qobject_cast<ConnectionModel*>(proxy->sourceModel()) : nullptr;
    if (!model)
    {
        return;
    }

    painter->save();
    QMutexLocker<QRecursiveMutex> lock(&model->mMutex);
    const QPersistentModelIndex entry(index);
    if (!entry.isValid())
    {
        // The painter was saved above, so this early way out has to restore it too.
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);

    const int iconWidth = qvariant_cast<QPixmap>(entry.data(Qt::DecorationRole)).width();
    const QString text =
        entry.data(mDetailMode ? ConnectionModel::RoleDetails : ConnectionModel::RoleName).toString();
    QColor colour = qvariant_cast<QColor>(entry.data(Qt::ForegroundRole));
    bool isMember = false;
    // toInt returns 0 for a missing index, which would pass as group 0; isMember, set by that call
    // and tested after it, tells the two apart.
    if (entry.data(ConnectionModel::RoleGroupIndex).toInt(&isMember) >= 0 && isMember)
    {
        colour = qvariant_cast<QColor>(entry.data(ConnectionModel::RoleGroupColor));
    }
    lock.unlock();
    painter->setPen(colour);

    const int m = BaseStyle::Metric(BaseStyle::MetricElementSpacing);
    QRect textRect = option.rect.adjusted(m, m, -m, -m);
    // With a spacing of 4 and an icon 16 pixels wide the text starts 28 pixels from the cell's
    // left edge, without an icon 8.
    textRect.setLeft(textRect.left() + m + (iconWidth > 0 ? iconWidth + m : 0));
    const Qt::Alignment alignment = Qt::AlignLeft | (mDetailMode ? Qt::AlignTop : Qt::AlignVCenter);

    int lineSpacing = painter->fontMetrics().lineSpacing();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
    {
        painter->drawText(textRect, alignment,
                          painter->fontMetrics().elidedText(lines.at(i), Qt::ElideRight, textRect.width()));
        // Moves by the spacing of the line just drawn, before the font shrinks for the next one.
        textRect.translate(0, lineSpacing);
        if (i == 0)
        {
            QFont font = painter->font();
            // A font given in points has no pixel size of its own.
            const int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
            // Done once, after the first line: 16 pixels become 12. The lower limit of 1 is there
            // because a pixel size of 0 is not valid.
            font.setPixelSize(qMax(1, pixelSize * 3 / 4));
            painter->setFont(font);
            lineSpacing = painter->fontMetrics().lineSpacing();
        }
    }
    painter->restore();
}

QSize WsddConnectionItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(20, mDetailMode ? 50 : 24);
}

} // namespace VyxWsdd
