/*
 * Decides the order and visibility of the rows from roles of the source model. SetFilter stores
 * the choices, then has Qt filter and sort again; filterAcceptsRow judges one source row by the
 * stored flags. Both hold the model's mutex, which is recursive so that the filter can run inside
 * SetFilter on the same thread.
 */
#include "vyxwsdd/libclientview/WsddConnectionProxyModel.h"

#include <QMutexLocker>

#include "vyxcore/base/LogRecord.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"

namespace VyxWsdd
{

WsddConnectionProxyModel::WsddConnectionProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent), mSortType(WsddConnectionView::SortByUrl), mDescending(false),
      mShowAll(false), mGrouping(false)
{
    setDynamicSortFilter(true);
}

void WsddConnectionProxyModel::SetFilter(WsddConnectionView::eSortType sortType, bool descending,
                                         bool showAll, bool grouping)
{
    ConnectionModel* model = qobject_cast<ConnectionModel*>(sourceModel());
    if (!model)
    {
        return;
    }
    QMutexLocker<QRecursiveMutex> lock(&model->mMutex);
    mSortType = sortType;
    mDescending = descending;
    mShowAll = showAll;
    mGrouping = grouping;
    // Runs the filter again, so the new flags must be stored before this call.
    invalidateFilter();
    if (sortType == WsddConnectionView::SortByName)
    {
        setSortRole(ConnectionModel::RoleName);
    }
    else if (sortType == WsddConnectionView::SortByUrl)
    {
        setSortRole(ConnectionModel::RoleUrl);
    }
    sort(0, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool WsddConnectionProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    ConnectionModel* model = qobject_cast<ConnectionModel*>(sourceModel());
    if (!model)
    {
        VYX_LOG(2, 0, "OstrelPlay", "! p_connection_model");
        return false;
    }
    QMutexLocker<QRecursiveMutex> lock(&model->mMutex);
    const QModelIndex sourceIndex = model->index(sourceRow, 0, sourceParent);
    if (!sourceIndex.isValid())
    {
        VYX_LOG(2, 0, "OstrelPlay", "! source_index.isValid()");
        return false;
    }
    bool shown = sourceIndex.data(ConnectionModel::RoleTypeShown).toBool();
    // Showing everything overrides the type only: a group's slave is still hidden below while
    // grouping is on.
    if (mShowAll)
    {
        shown = true;
    }
    if (shown && mGrouping)
    {
        // Only narrows the result; a row already refused for its type stays hidden.
        shown = !sourceIndex.data(ConnectionModel::RoleGroupSlave).toBool();
    }
    return shown;
}

} // namespace VyxWsdd
