#include "vyxmaintenance/client/app/ListLogStatusModel.h"

#include <algorithm>

#include <QLocale>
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
    for (const CommandStatusPtr& reported : statuses)
    {
        const QString filed = reported ? mOwnRowServers.value(reported->GetCommandId()) : QString();
        if (!filed.isEmpty() && filed != url)
        {
            const QList<CommandStatusPtr> own = mOwnRows.value(filed);
            for (const CommandStatusPtr& status : own)
            {
                if (status->GetCommandId() == reported->GetCommandId())
                {
                    FileOwnRow(url, status);
                }
            }
        }
    }
    mHidden.remove(url);
    mReportedStatuses.remove(url);
    if (!statuses.isEmpty())
    {
        mReportedStatuses.insert(url, statuses);
    }
    ApplyRows(url, MergeRows(url));
}

void ListLogStatusModel::HideServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mHidden.insert(url);
    mReportedStatuses.remove(url);
    ApplyRows(url, QList<CommandStatusPtr>());
}

void ListLogStatusModel::ShowServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mHidden.remove(url);
    ApplyRows(url, MergeRows(url));
}

void ListLogStatusModel::AddCommandOutcome(const QString& url, const CommandStatusPtr& status)
{
    if (!status)
    {
        return;
    }
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mReceiving.remove(status->GetCommandId());
    // A row of the command already filed elsewhere stays where its server was last seen.
    const QString filed = mOwnRowServers.value(status->GetCommandId());
    FileOwnRow(filed.isEmpty() ? url : filed, status);
}

void ListLogStatusModel::SetReceiving(const QString& url, const QString& commandId, eCommandType type,
                                      quint64 received, qint64 total)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    const QString filed = mOwnRowServers.value(commandId);
    if ((!filed.isEmpty() && !mReceiving.contains(commandId)) || mStored.contains(commandId))
    {
        return; // a count told before the transfer's end
    }
    const double percent =
        total > 0 ? std::min(100.0, static_cast<double>(received) * 100.0 / static_cast<double>(total))
                  : (total == 0 ? 100.0 : -1.0);
    CommandStatusPtr status(new CommandStatus(commandId, QString(), type, cs_running, 0, percent));
    status->SetProgressDetails(ReceivingDetails(received, total));
    mReceiving.insert(commandId);
    FileOwnRow(filed.isEmpty() ? url : filed, status);
}

void ListLogStatusModel::EndReceiving(const QString& commandId)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (!mReceiving.remove(commandId))
    {
        return;
    }
    mStored.insert(commandId);
    const QString url = mOwnRowServers.take(commandId);
    if (!url.isEmpty())
    {
        DropOwnRow(url, commandId);
        ApplyRows(url, MergeRows(url));
    }
}

QString ListLogStatusModel::ReceivingDetails(quint64 received, qint64 total)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (total < 0)
    {
        return QStringLiteral("Receiving file: %1 bytes").arg(english.toString(received));
    }
    return QStringLiteral("Receiving file: %1 of %2 bytes")
        .arg(english.toString(received), english.toString(total));
}

void ListLogStatusModel::DropOwnRow(const QString& url, const QString& commandId)
{
    QList<CommandStatusPtr>& own = mOwnRows[url];
    own.erase(std::remove_if(own.begin(), own.end(),
                             [&](const CommandStatusPtr& known)
                             { return known->GetCommandId() == commandId; }),
              own.end());
    if (own.isEmpty())
    {
        mOwnRows.remove(url);
    }
}

void ListLogStatusModel::FileOwnRow(const QString& url, const CommandStatusPtr& status)
{
    const QString filed = mOwnRowServers.value(status->GetCommandId());
    if (!filed.isEmpty() && filed != url)
    {
        DropOwnRow(filed, status->GetCommandId());
        ApplyRows(filed, MergeRows(filed));
    }
    QList<CommandStatusPtr>& own = mOwnRows[url];
    auto same = std::find_if(own.begin(), own.end(),
                             [&](const CommandStatusPtr& known)
                             { return known->GetCommandId() == status->GetCommandId(); });
    if (same != own.end())
    {
        *same = status;
    }
    else
    {
        own.append(status);
    }
    mOwnRowServers.insert(status->GetCommandId(), url);
    ApplyRows(url, MergeRows(url));
}

void ListLogStatusModel::RenameServer(const QString& from, const QString& to)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (from == to)
    {
        return;
    }
    if (mHidden.contains(from))
    {
        mHidden.insert(to);
    }
    else
    {
        mHidden.remove(to);
    }
    const QList<CommandStatusPtr> reported = mReportedStatuses.take(from);
    if (!reported.isEmpty())
    {
        mReportedStatuses.insert(to, reported);
    }
    mHidden.remove(from);
    for (const CommandStatusPtr& status : mOwnRows.value(from))
    {
        FileOwnRow(to, status);
    }
    mOwnRows.remove(from);
    ApplyRows(from, QList<CommandStatusPtr>());
    ApplyRows(to, MergeRows(to));
}

QList<CommandStatusPtr> ListLogStatusModel::MergeRows(const QString& url) const
{
    if (mHidden.contains(url))
    {
        return QList<CommandStatusPtr>();
    }
    const QList<CommandStatusPtr> ownRows = mOwnRows.value(url);
    QList<CommandStatusPtr> rows;
    QList<CommandStatusPtr> unreported = ownRows;
    for (const CommandStatusPtr& reported : mReportedStatuses.value(url))
    {
        auto own = std::find_if(ownRows.begin(), ownRows.end(),
                                [&](const CommandStatusPtr& status)
                                { return reported && status->GetCommandId() == reported->GetCommandId(); });
        if (own == ownRows.end())
        {
            rows.append(reported);
        }
        else if (unreported.removeOne(*own))
        {
            rows.append(*own); // in the reported row's place, once
        }
    }
    rows += unreported;
    return rows;
}

void ListLogStatusModel::Disconnect(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    const int server = ServerPosition(url);
    if (server == static_cast<int>(mServers.size()) || mServers[server].url != url)
    {
        return;
    }
    QList<CommandStatusPtr> statuses;
    statuses.reserve(static_cast<int>(mServers[server].rows.size()));
    for (const TaskRow& row : mServers[server].rows)
    {
        const CommandStatusPtr& status = row.status;
        if (status && status->GetCommandState() != cs_failed)
        {
            status->SetCommandState(cs_disconnected);
            status->SetErrorDetails(QStringLiteral("Disconnected from Server: %1").arg(url));
        }
        statuses.append(status);
    }
    ApplyRows(url, statuses);
}

void ListLogStatusModel::RemoveServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mReportedStatuses.remove(url);
    for (const CommandStatusPtr& status : mOwnRows.take(url))
    {
        mOwnRowServers.remove(status->GetCommandId());
        mReceiving.remove(status->GetCommandId());
    }
    mHidden.remove(url);
    ApplyRows(url, QList<CommandStatusPtr>());
}

namespace
{
bool IsFinishedTaskRow(const CommandStatusPtr& status)
{
    return status && status->GetCommandState() == cs_finished;
}
} // namespace

void ListLogStatusModel::ApplyRows(const QString& url, const QList<CommandStatusPtr>& statuses)
{
    const int server = ServerPosition(url);
    const bool known = server < static_cast<int>(mServers.size()) && mServers[server].url == url;
    const int firstRow = RowsBefore(server);
    const int newCount = statuses.size();
    if (!known)
    {
        if (newCount == 0)
        {
            return;
        }
        beginInsertRows(QModelIndex(), firstRow, firstRow + newCount - 1);
        ServerRows added;
        added.url = url;
        added.rows.reserve(newCount);
        for (const CommandStatusPtr& status : statuses)
        {
            added.rows.push_back(TaskRow{status, IsFinishedTaskRow(status)});
        }
        mServers.insert(mServers.begin() + server, std::move(added));
        mRowCount += newCount;
        RebuildRowTree();
        endInsertRows();
        return;
    }

    const int oldCount = static_cast<int>(mServers[server].rows.size());
    if (newCount == 0)
    {
        beginRemoveRows(QModelIndex(), firstRow, firstRow + oldCount - 1);
        mServers.erase(mServers.begin() + server);
        mRowCount -= oldCount;
        RebuildRowTree();
        endRemoveRows();
        return;
    }
    if (oldCount > newCount)
    {
        beginRemoveRows(QModelIndex(), firstRow + newCount, firstRow + oldCount - 1);
        std::vector<TaskRow>& rows = mServers[server].rows;
        rows.erase(rows.begin() + newCount, rows.end());
        mRowCount -= oldCount - newCount;
        AddServerRows(server, newCount - oldCount);
        endRemoveRows();
    }
    ReplaceCommonRows(server, firstRow, statuses, std::min(oldCount, newCount));
    if (newCount > oldCount)
    {
        InsertServerRows(server, firstRow, statuses, oldCount, newCount);
    }
}

// Rows whose finished state changed since they were announced are removed and inserted again,
// so that the filter answers for them anew; the others change in place.
void ListLogStatusModel::ReplaceCommonRows(int server, int firstRow, const QList<CommandStatusPtr>& statuses,
                                           int count)
{
    std::vector<TaskRow>& rows = mServers[server].rows;
    int firstFlip = -1;
    int lastFlip = -1;
    for (int i = 0; i < count; ++i)
    {
        if (IsFinishedTaskRow(statuses.at(i)) != rows[i].finishedAnnounced)
        {
            if (firstFlip < 0)
            {
                firstFlip = i;
            }
            lastFlip = i;
        }
    }
    const int changedEnd = firstFlip < 0 ? count : firstFlip;
    for (int i = 0; i < changedEnd; ++i)
    {
        rows[i].status = statuses.at(i);
    }
    if (changedEnd > 0)
    {
        emit dataChanged(index(firstRow, 0), index(firstRow + changedEnd - 1, kColumnCount - 1));
    }
    if (firstFlip < 0)
    {
        return;
    }
    beginRemoveRows(QModelIndex(), firstRow + firstFlip, firstRow + lastFlip);
    rows.erase(rows.begin() + firstFlip, rows.begin() + lastFlip + 1);
    mRowCount -= lastFlip + 1 - firstFlip;
    AddServerRows(server, firstFlip - lastFlip - 1);
    endRemoveRows();
    InsertServerRows(server, firstRow, statuses, firstFlip, lastFlip + 1);
    for (int i = lastFlip + 1; i < count; ++i)
    {
        rows[i].status = statuses.at(i);
    }
    if (lastFlip + 1 < count)
    {
        emit dataChanged(index(firstRow + lastFlip + 1, 0), index(firstRow + count - 1, kColumnCount - 1));
    }
}

// Inserts statuses [from, to) as the server's rows from position from on.
void ListLogStatusModel::InsertServerRows(int server, int firstRow, const QList<CommandStatusPtr>& statuses,
                                          int from, int to)
{
    beginInsertRows(QModelIndex(), firstRow + from, firstRow + to - 1);
    std::vector<TaskRow> added;
    added.reserve(to - from);
    for (int i = from; i < to; ++i)
    {
        added.push_back(TaskRow{statuses.at(i), IsFinishedTaskRow(statuses.at(i))});
    }
    std::vector<TaskRow>& rows = mServers[server].rows;
    rows.insert(rows.begin() + from, added.begin(), added.end());
    mRowCount += to - from;
    AddServerRows(server, to - from);
    endInsertRows();
}

int ListLogStatusModel::ServerPosition(const QString& url) const
{
    auto found =
        std::lower_bound(mServers.begin(), mServers.end(), url,
                         [](const ServerRows& server, const QString& key) { return server.url < key; });
    return static_cast<int>(found - mServers.begin());
}

void ListLogStatusModel::RebuildRowTree()
{
    const int count = static_cast<int>(mServers.size());
    mRowTree.assign(count + 1, 0);
    for (int i = 1; i <= count; ++i)
    {
        mRowTree[i] += static_cast<int>(mServers[i - 1].rows.size());
        const int parent = i + (i & -i);
        if (parent <= count)
        {
            mRowTree[parent] += mRowTree[i];
        }
    }
}

void ListLogStatusModel::AddServerRows(int server, int delta)
{
    const int count = static_cast<int>(mServers.size());
    for (int i = server + 1; i <= count; i += i & -i)
    {
        mRowTree[i] += delta;
    }
}

int ListLogStatusModel::RowsBefore(int server) const
{
    int rows = 0;
    for (int i = server; i > 0; i -= i & -i)
    {
        rows += mRowTree[i];
    }
    return rows;
}

int ListLogStatusModel::ServerOfRow(int row, int& rowInServer) const
{
    const int count = static_cast<int>(mServers.size());
    int step = 1;
    while (step * 2 <= count)
    {
        step *= 2;
    }
    int position = 0;
    for (; step > 0; step /= 2)
    {
        if (position + step <= count && mRowTree[position + step] <= row)
        {
            position += step;
            row -= mRowTree[position];
        }
    }
    rowInServer = row;
    return position;
}

QString ListLogStatusModel::ProgressText(double percent)
{
    return QStringLiteral("%1 %").arg(percent, 0, 'f', 1);
}

CommandStatusPtr ListLogStatusModel::GetStatusAtIndex(int row) const
{
    return StatusAtRow(row);
}

CommandStatusPtr ListLogStatusModel::StatusAtRow(int row) const
{
    if (row < 0 || row >= mRowCount)
    {
        return CommandStatusPtr();
    }
    int rowInServer = 0;
    const int server = ServerOfRow(row, rowInServer);
    return mServers[server].rows[rowInServer].status;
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
    return mRowCount;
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
    if (mServers.empty())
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
    if (rIndex.column() == 1 && (role == Qt::DisplayRole || role == Qt::ToolTipRole) &&
        status->GetProgressPercent() < 0 && mReceiving.contains(status->GetCommandId()))
    {
        return QString(); // a file of unknown size: its details say how much arrived
    }
    if (role == Qt::ToolTipRole)
    {
        // A cell's whole text, also where its column cuts it: the progress as the bar writes it.
        if (rIndex.column() == 1)
        {
            const double percent = status->GetProgressPercent();
            return percent >= 0 ? ProgressText(percent) : QString::number(percent);
        }
        return data(rIndex, Qt::DisplayRole).toString();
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
