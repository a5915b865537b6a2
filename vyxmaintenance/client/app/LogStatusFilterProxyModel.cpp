#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"

#include <QMutexLocker>

#include "vyxcore/base/LogRecord.h"
#include "vyxmaintenance/client/app/ListLogStatusModel.h"

namespace vyxmaintenance
{

LogStatusFilterProxyModel::LogStatusFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent), mFilterFinished(false)
{
    // A task that finishes, or stops being finished, leaves or joins the rows in its place.
    setDynamicSortFilter(true);
}

void LogStatusFilterProxyModel::SetFilter(bool filterFinished)
{
    mFilterFinished = filterFinished;
    if (ListLogStatusModel* tasks = qobject_cast<ListLogStatusModel*>(sourceModel()))
    {
        tasks->SetFinishedFiltered(filterFinished);
    }
    invalidateFilter();
}

bool LogStatusFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const ListLogStatusModel* p_connection_model = qobject_cast<const ListLogStatusModel*>(sourceModel());
    if (!p_connection_model)
    {
        VYX_LOG(2, 0, "Maintenance", "! p_connection_model");
        return false;
    }

    if (!mFilterFinished)
    {
        return true;
    }
    QMutexLocker<QRecursiveMutex> lock(&p_connection_model->Mutex());
    // A plain index: the row is read under the lock, and a change of the layout filters every row
    // again, which a persistent index each would make the model track meanwhile.
    const QModelIndex source_index = p_connection_model->index(sourceRow, 0, sourceParent);
    if (!source_index.isValid())
    {
        VYX_LOG(2, 0, "Maintenance", "! source_index.isValid()");
        return false;
    }
    return !source_index.data(Qt::UserRole).toBool();
}

} // namespace vyxmaintenance
