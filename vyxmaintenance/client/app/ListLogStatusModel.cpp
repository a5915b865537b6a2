#include "vyxmaintenance/client/app/ListLogStatusModel.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QMutexLocker>

#include "vyxcore/base/LogRecord.h"

namespace vyxmaintenance
{

namespace
{
const int kColumnCount = 4;
// While finished tasks are filtered out, a task that finishes leaves the filter's rows, and the view
// walks over all of its rows for each removal; a row that comes again costs the filter about as
// much as such a walk over this many rows.
const int kRowsPerRemoval = 200;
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
                    // This server's rows change once, below.
                    FileOwnRow(url, status, false);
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

void ListLogStatusModel::FileOwnRow(const QString& url, const CommandStatusPtr& status, bool apply)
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
    if (apply)
    {
        ApplyRows(url, MergeRows(url));
    }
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
bool SameTask(const CommandStatusPtr& a, const CommandStatusPtr& b)
{
    return a && b ? a->GetCommandId() == b->GetCommandId() : a == b;
}

// The longest run of increasing values among `values` (-1 for none), as a mark per place.
std::vector<char> IncreasingRun(const std::vector<int>& values)
{
    std::vector<int> ends; // place of the smallest last value of a run of each length
    std::vector<int> before(values.size(), -1);
    for (int place = 0; place < static_cast<int>(values.size()); ++place)
    {
        if (values[place] < 0)
        {
            continue;
        }
        auto at = std::lower_bound(ends.begin(), ends.end(), values[place],
                                   [&](int end, int value) { return values[end] < value; });
        before[place] = at == ends.begin() ? -1 : *(at - 1);
        if (at == ends.end())
        {
            ends.push_back(place);
        }
        else
        {
            *at = place;
        }
    }
    std::vector<char> marked(values.size(), 0);
    for (int place = ends.empty() ? -1 : ends.back(); place >= 0; place = before[place])
    {
        marked[place] = 1;
    }
    return marked;
}
} // namespace

ListLogStatusModel::Shown ListLogStatusModel::ShownOf(const CommandStatusPtr& status)
{
    if (!status)
    {
        return Shown{static_cast<eCommandType>(-1), static_cast<eCommandState>(-1), 0, QString()};
    }
    const eCommandState state = status->GetCommandState();
    const bool progress = state == cs_pending || state == cs_running || state == cs_finished;
    return Shown{status->GetCommandType(), state, status->GetProgressPercent(),
                 progress ? status->GetProgressDetails() : status->GetErrorDetails()};
}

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
            added.rows.push_back(TaskRow{status, ShownOf(status)});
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

    // The row each status keeps: the same task at the start and the end as before, in between the
    // n-th row of a command identifier for its n-th status, as far as they keep their order.
    const std::vector<TaskRow>& rows = mServers[server].rows;
    int head = 0;
    while (head < oldCount && head < newCount && SameTask(rows[head].status, statuses.at(head)))
    {
        ++head;
    }
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           SameTask(rows[oldCount - 1 - tail].status, statuses.at(newCount - 1 - tail)))
    {
        ++tail;
    }
    std::vector<char> oldKept(oldCount, 1);
    std::vector<char> newKept(newCount, 1);
    if (head + tail < oldCount || head + tail < newCount)
    {
        QHash<QString, std::vector<int>> byId;
        std::vector<int> nulls;
        for (int row = head; row < oldCount - tail; ++row)
        {
            const CommandStatusPtr& status = rows[row].status;
            (status ? byId[status->GetCommandId()] : nulls).push_back(row);
        }
        // Of the rows of an identifier, the first after the row taken last, where there is one.
        std::vector<char> taken(oldCount, 0);
        std::vector<int> rowOf(newCount - tail - head, -1);
        int last = -1;
        for (int place = head; place < newCount - tail; ++place)
        {
            const CommandStatusPtr& status = statuses.at(place);
            auto same = status ? byId.find(status->GetCommandId()) : byId.end();
            const std::vector<int>* candidates =
                status ? (same == byId.end() ? nullptr : &same.value()) : &nulls;
            if (!candidates)
            {
                continue;
            }
            auto free = std::lower_bound(candidates->begin(), candidates->end(), last + 1);
            while (free != candidates->end() && taken[*free])
            {
                ++free;
            }
            if (free == candidates->end())
            {
                free = std::find_if(candidates->begin(), candidates->end(),
                                    [&](int row) { return !taken[row]; });
            }
            if (free != candidates->end())
            {
                taken[*free] = 1;
                rowOf[place - head] = last = *free;
            }
        }
        const std::vector<char> inOrder = IncreasingRun(rowOf);
        for (int row = head; row < oldCount - tail; ++row)
        {
            oldKept[row] = 0;
        }
        for (int place = head; place < newCount - tail; ++place)
        {
            newKept[place] = inOrder[place - head];
            if (inOrder[place - head])
            {
                oldKept[rowOf[place - head]] = 1;
            }
        }
    }

    for (int row = oldCount - 1; row >= 0;)
    {
        const int last = row;
        while (row >= 0 && !oldKept[row])
        {
            --row;
        }
        if (row < last)
        {
            RemoveServerRows(server, firstRow, row + 1, last + 1);
        }
        --row;
    }
    for (int place = 0; place < newCount;)
    {
        const int from = place;
        while (place < newCount && !newKept[place])
        {
            ++place;
        }
        if (place > from)
        {
            InsertServerRows(server, firstRow, statuses, from, place);
        }
        ++place;
    }
    // While the filter hides finished tasks, a task that finishes, or stops being finished, leaves or
    // joins the rows it shows, one removal or insertion each, and each costs the view a walk over all
    // of its rows. Where many far apart do so at once and the rows between the first and the last of
    // them are fewer, those rows come again instead, as one removal and one insertion.
    const auto finishes = [&](int place)
    {
        return newKept[place] &&
               (mServers[server].rows[place].shown.state == cs_finished) !=
                   (statuses.at(place) && statuses.at(place)->GetCommandState() == cs_finished);
    };
    int flipRuns = 0;
    int firstFlip = -1;
    int lastFlip = -1;
    for (int place = 0; place < newCount; ++place)
    {
        if (finishes(place))
        {
            flipRuns += lastFlip != place - 1 ? 1 : 0;
            firstFlip = firstFlip < 0 ? place : firstFlip;
            lastFlip = place;
        }
    }
    if (mFinishedFiltered && flipRuns > 2 &&
        static_cast<long long>(lastFlip + 1 - firstFlip) * kRowsPerRemoval <
            static_cast<long long>(flipRuns - 2) * mRowCount)
    {
        RemoveServerRows(server, firstRow, firstFlip, lastFlip + 1);
        InsertServerRows(server, firstRow, statuses, firstFlip, lastFlip + 1);
        std::fill(newKept.begin() + firstFlip, newKept.begin() + lastFlip + 1, 0);
    }
    std::vector<TaskRow>& kept = mServers[server].rows;
    for (int place = 0, changedFrom = -1; place <= newCount; ++place)
    {
        bool changed = false;
        if (place < newCount && newKept[place])
        {
            const Shown shown = ShownOf(statuses.at(place));
            Shown& was = kept[place].shown;
            kept[place].status = statuses.at(place);
            changed =
                shown.type != was.type || shown.state != was.state || shown.details != was.details ||
                !(shown.percent == was.percent || (std::isnan(shown.percent) && std::isnan(was.percent)));
            was = shown;
        }
        if (changed && changedFrom < 0)
        {
            changedFrom = place;
        }
        else if (!changed && changedFrom >= 0)
        {
            emit dataChanged(index(firstRow + changedFrom, 0), index(firstRow + place - 1, kColumnCount - 1));
            changedFrom = -1;
        }
    }
}

void ListLogStatusModel::RemoveServerRows(int server, int firstRow, int from, int to)
{
    beginRemoveRows(QModelIndex(), firstRow + from, firstRow + to - 1);
    std::vector<TaskRow>& rows = mServers[server].rows;
    rows.erase(rows.begin() + from, rows.begin() + to);
    mRowCount -= to - from;
    AddServerRows(server, from - to);
    endRemoveRows();
}

void ListLogStatusModel::InsertServerRows(int server, int firstRow, const QList<CommandStatusPtr>& statuses,
                                          int from, int to)
{
    beginInsertRows(QModelIndex(), firstRow + from, firstRow + to - 1);
    std::vector<TaskRow> added;
    added.reserve(to - from);
    for (int i = from; i < to; ++i)
    {
        added.push_back(TaskRow{statuses.at(i), ShownOf(statuses.at(i))});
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

void ListLogStatusModel::SetFinishedFiltered(bool filtered)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mFinishedFiltered = filtered;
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
    if (role == kCommandIdRole)
    {
        return status->GetCommandId();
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
