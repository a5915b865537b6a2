#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"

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
    if (mTasks)
    {
        mTasks->SetFinishedFiltered(filterFinished);
    }
    invalidateFilter();
}

void LogStatusFilterProxyModel::setSourceModel(QAbstractItemModel* model)
{
    // Known before the base class filters the new rows.
    mTasks = qobject_cast<ListLogStatusModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

bool LogStatusFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const ListLogStatusModel* p_connection_model = mTasks;
    if (!p_connection_model)
    {
        VYX_LOG(2, 0, "Maintenance", "! p_connection_model");
        return false;
    }

    if (!mFilterFinished)
    {
        return true;
    }
    // Read straight from the model: a change of the layout filters every row again.
    if (sourceParent.isValid() || sourceRow < 0 || sourceRow >= p_connection_model->rowCount())
    {
        VYX_LOG(2, 0, "Maintenance", "! source_index.isValid()");
        return false;
    }
    return !p_connection_model->IsFinishedAt(sourceRow);
}

} // namespace vyxmaintenance
