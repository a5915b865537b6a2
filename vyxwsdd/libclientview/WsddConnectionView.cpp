#include "vyxwsdd/libclientview/WsddConnectionView.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionItemDelegate.h"

namespace VyxWsdd
{

WsddConnectionView::WsddConnectionView(QWidget* parent)
    : QTableView(parent), mpDelegate(nullptr), mClearOnEmptySpace(false)
{
}

void WsddConnectionView::SetupView(QAbstractItemView::SelectionMode selectionMode, bool clearOnEmptySpace)
{
    mClearOnEmptySpace = clearOnEmptySpace;
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    setColumnWidth(1, 40);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    setSelectionMode(selectionMode);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    mpDelegate = new WsddConnectionItemDelegate(this);
    setItemDelegateForColumn(0, mpDelegate);
}

void WsddConnectionView::SetShowDetail(bool showDetail)
{
    if (mpDelegate)
    {
        mpDelegate->SetDetailMode(showDetail);
    }
    // The rows take the delegate's new height.
    doItemsLayout();
}

bool WsddConnectionView::IsSupported(const QModelIndex& index) const
{
    return index.data(ConnectionModel::RoleTypeSupported).toBool();
}

void WsddConnectionView::ConnectionDrag()
{
    if (!model())
    {
        return;
    }
    const QModelIndexList indexes = selectedIndexes();
    for (const QModelIndex& index : indexes)
    {
        if (!index.data(ConnectionModel::RoleAvailable).toBool() || !IsSupported(index))
        {
            return;
        }
    }
    QDrag* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    emit SignalStartConnectionDrag();
    drag->exec(Qt::MoveAction);
    emit SignalEndConnectionDrag();
}

void WsddConnectionView::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    mPressPosition = event->position().toPoint();

    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
    QList<WebServiceInfoPtr> selected;
    if (mClearOnEmptySpace && !indexAt(mPressPosition).isValid())
    {
        clearSelection();
        emit SignalSelectionChanged(selected);
        return;
    }

    const QAbstractProxyModel* proxy = qobject_cast<const QAbstractProxyModel*>(model());
    const ConnectionModel* source = ConnectionController::GetInstance()->GetModel();
    for (const QModelIndex& row : rows)
    {
        if (!row.isValid())
        {
            continue;
        }
        const int sourceRow = proxy ? proxy->mapToSource(row).row() : row.row();
        selected.append(source->GetWebServiceInfo(sourceRow));
    }
    emit SignalSelectionChanged(selected);
}

void WsddConnectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->buttons() & Qt::LeftButton)
    {
        ConnectionDrag();
    }
}

void WsddConnectionView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - mPressPosition).manhattanLength() >= QApplication::startDragDistance())
    {
        ConnectionDrag();
    }
}

void WsddConnectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab)
    {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace VyxWsdd
