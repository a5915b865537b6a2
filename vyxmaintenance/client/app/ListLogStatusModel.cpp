#include "vyxmaintenance/client/app/ListLogStatusModel.h"

#include <algorithm>

#include <QMutexLocker>

#include "vyxcore/base/LogRecord.h"

namespace vyxmaintenance
{

namespace
{
const int kColumnCount = 4;
const char* const kComponent = "MaintenanceClient";
} // namespace

ListLogStatusModel::ListLogStatusModel(QObject* parent) : QAbstractItemModel(parent) {}

void ListLogStatusModel::Reset(const QString& url, const QList<CommandStatusPtr>& statuses)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    beginResetModel();
    mReportedStatuses.remove(url);
    if (!statuses.isEmpty())
    {
        mReportedStatuses.insert(url, statuses);
    }
    MergeRows(url);
    endResetModel();
}

void ListLogStatusModel::AddFailedCommand(const QString& url, const CommandStatusPtr& status)
{
    if (!status)
    {
        return;
    }
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    beginResetModel();
    QList<CommandStatusPtr>& failed = mFailedCommands[url];
    auto same = std::find_if(failed.begin(), failed.end(),
                             [&](const CommandStatusPtr& known)
                             { return known->GetCommandId() == status->GetCommandId(); });
    if (same != failed.end())
    {
        *same = status;
    }
    else
    {
        failed.append(status);
    }
    MergeRows(url);
    endResetModel();
}

void ListLogStatusModel::MergeRows(const QString& url)
{
    const QList<CommandStatusPtr> failed = mFailedCommands.value(url);
    QList<CommandStatusPtr> rows;
    QList<CommandStatusPtr> unreported = failed;
    for (const CommandStatusPtr& reported : mReportedStatuses.value(url))
    {
        auto own = std::find_if(failed.begin(), failed.end(),
                                [&](const CommandStatusPtr& status)
                                { return reported && status->GetCommandId() == reported->GetCommandId(); });
        if (own == failed.end())
        {
            rows.append(reported);
        }
        else if (unreported.removeOne(*own))
        {
            rows.append(*own); // in the reported row's place, once
        }
    }
    rows += unreported;
    mCommandList.remove(url);
    if (!rows.isEmpty())
    {
        mCommandList.insert(url, rows);
    }
}

void ListLogStatusModel::Disconnect(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    beginResetModel();
    const auto found = mCommandList.constFind(url);
    if (found != mCommandList.constEnd())
    {
        for (const CommandStatusPtr& status : *found)
        {
            if (status && status->GetCommandState() != cs_failed)
            {
                status->SetCommandState(cs_disconnected);
                status->SetErrorDetails(QStringLiteral("Disconnected from Server: %1").arg(url));
            }
        }
    }
    endResetModel();
}

void ListLogStatusModel::RemoveServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    beginResetModel();
    mCommandList.remove(url);
    mReportedStatuses.remove(url);
    mFailedCommands.remove(url);
    endResetModel();
}

CommandStatusPtr ListLogStatusModel::GetStatusAtIndex(int row) const
{
    return StatusAtRow(row);
}

CommandStatusPtr ListLogStatusModel::StatusAtRow(int row) const
{
    int offset = 0;
    for (const QList<CommandStatusPtr>& statuses : mCommandList)
    {
        if (row < 0)
        {
            break;
        }
        if (offset + statuses.size() > row)
        {
            return statuses.at(row - offset);
        }
        offset += statuses.size();
    }
    return CommandStatusPtr();
}

QModelIndex ListLogStatusModel::index(int row, int column, const QModelIndex& parent) const
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (row < 0 || row >= rowCount(parent) || column < 0 || column >= columnCount(parent))
    {
        return QModelIndex();
    }
    return createIndex(row, column);
}

QModelIndex ListLogStatusModel::parent(const QModelIndex&) const
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    return QModelIndex();
}

int ListLogStatusModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
    {
        return 0;
    }
    int rows = 0;
    for (const QList<CommandStatusPtr>& statuses : mCommandList)
    {
        rows += statuses.size();
    }
    return rows;
}

int ListLogStatusModel::columnCount(const QModelIndex&) const
{
    return kColumnCount;
}

QVariant ListLogStatusModel::data(const QModelIndex& rIndex, int role) const
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (!rIndex.isValid())
    {
        VYX_LOG(2, 0, kComponent, "!rIndex.isValid()");
        return QVariant();
    }
    if (mCommandList.empty())
    {
        VYX_LOG(2, 0, kComponent, "mCommandList.empty()");
        return QVariant();
    }
    if (rIndex.row() >= rowCount())
    {
        VYX_LOG(2, 0, kComponent, "rIndex.row() >= rowCount()");
        return QVariant();
    }
    if (rIndex.column() > columnCount())
    {
        VYX_LOG(2, 0, kComponent, "rIndex.column() > columnCount()");
        return QVariant();
    }

    const CommandStatusPtr status = StatusAtRow(rIndex.row());
    if (!status)
    {
        return QVariant();
    }
    if (role == Qt::UserRole)
    {
        return status->GetCommandState() == cs_finished;
    }
    if (role != Qt::DisplayRole)
    {
        return QVariant();
    }
    switch (rIndex.column())
    {
    case 0:
        return eCommandTypeToDisplayString(status->GetCommandType());
    case 1:
        return status->GetProgressPercent();
    case 2:
        return eCommandStateToDisplayString(status->GetCommandState());
    case 3:
        switch (status->GetCommandState())
        {
        case cs_pending:
        case cs_running:
        case cs_finished:
            return status->GetProgressDetails();
        default:
            return status->GetErrorDetails();
        }
    default:
        return QVariant();
    }
}

} // namespace vyxmaintenance
