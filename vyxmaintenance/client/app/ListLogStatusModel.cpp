/*
 * Keeps one flat table of tasks for several servers, merging the rows a server reports with rows
 * the client makes itself for file transfers and command outcomes. A change first updates the
 * per-server bookkeeping under the recursive mutex, then MergeRows works out the list that should
 * show, and ApplyRows compares it with what shows now and announces the difference to the views.
 * Servers stand in a vector sorted by address, and a Fenwick tree over their row counts turns a
 * table row into a server and back. A transfer goes through SetReceiving while bytes arrive and
 * ends with EndReceiving or AddCommandOutcome, after which late counts are ignored.
 */
#include "vyxmaintenance/client/app/ListLogStatusModel.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QMutexLocker>
#include <QStringView>

#include "vyxcore/base/LogRecord.h"

namespace vyxmaintenance
{

namespace
{
// The columns are command type, progress, state and details, in the order of the switch in data().
const int kColumnCount = 4;
// Each row removed or inserted on its own costs the filter and a view a walk over all of their
// rows; a change of the layout costs them about as much as this many such walks.
const int kChangesAlone = 8;
const char* const kComponent = "MaintenanceClient";

// A null status counts as neither, so the result of ReportOfTask can be passed in unchecked.
bool TaskPendingOrRunning(const CommandStatusPtr& status)
{
    return status && (status->GetCommandState() == cs_pending || status->GetCommandState() == cs_running);
}

// Replaces the own row of the status's command, or adds it after the others.
void PutOwnRow(QList<CommandStatusPtr>& own, const CommandStatusPtr& status)
{
    // Own rows are never null: AddCommandOutcome and EndReceiving turn a null away and
    // SetReceiving builds its status itself, so the identifier is read without a check.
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
}

// The first status with the identifier wins. Reported lists may hold null entries, which are
// passed over; a null result means the task is not listed.
CommandStatusPtr ReportOfTask(const QList<CommandStatusPtr>& statuses, const QString& commandId)
{
    for (const CommandStatusPtr& status : statuses)
    {
        if (status && status->GetCommandId() == commandId)
        {
            return status;
        }
    }
    return CommandStatusPtr();
}
} // namespace

ListLogStatusModel::ListLogStatusModel(QObject* parent) : QAbstractItemModel(parent) {}

// Takes a server's full report in place of the former one. Own rows are settled first (moved here
// from another server, or dropped in favour of the report), so that the single ApplyRows at the
// end compares the final list and the views see one change for this server.
void ListLogStatusModel::Reset(const QString& url, const QList<CommandStatusPtr>& statuses)
{
    // The mutex has to be recursive: ApplyRows emits its signals with the lock held and calls
    // index() itself, and a view or filter answering on this thread comes back through index() or
    // data(), which lock again.
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    for (const CommandStatusPtr& reported : statuses)
    {
        // A task reported here while its own row is filed under another address belongs to this
        // server now, so the own row moves over. Otherwise the task would show under both.
        const QString filed = reported ? mOwnRowServers.value(reported->GetCommandId()) : QString();
        if (!filed.isEmpty() && filed != url)
        {
            // A copy of the list, because FileOwnRow takes the row out of mOwnRows while this loop
            // is still walking.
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
    // A stored transfer's outcome gives way to the server's report once that lists the task past
    // running; a report without it may have been made before the server listed it.
    const QList<CommandStatusPtr> own = mOwnRows.value(url);
    // The list walked is a copy as well, since DropOwnRow shortens the stored one.
    for (const CommandStatusPtr& status : own)
    {
        const QString& id = status->GetCommandId();
        // Only outcomes filed by EndReceiving wait for a report. Rows from AddCommandOutcome are
        // not in mUntilReported and stay whatever the server lists.
        const CommandStatusPtr report = mUntilReported.contains(id) ? ReportOfTask(statuses, id) : nullptr;
        if (report && !TaskPendingOrRunning(report))
        {
            // DropOwnRow leaves mOwnRowServers alone, so the entry goes here. Left behind, it
            // would make a later row of this command look filed under a server that has none.
            mUntilReported.remove(id);
            mOwnRowServers.remove(id);
            DropOwnRow(url, id);
        }
    }
    // A report also brings a hidden server back. This has to come before MergeRows, which returns
    // nothing for a hidden address.
    mHidden.remove(url);
    mReportedStatuses.remove(url);
    if (!statuses.isEmpty())
    {
        // An empty report is stored as no entry, so that mReportedStatuses.contains(url) means at
        // least one reported row; ApplyRows relies on that when it decides whether to keep the
        // shown order.
        mReportedStatuses.insert(url, statuses);
    }
    ApplyRows(url, MergeRows(url));
}

// Takes the server's rows off the table but keeps its own rows and the order last shown, which
// ApplyRows leaves alone for a hidden server. The reported rows are forgotten.
void ListLogStatusModel::HideServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mHidden.insert(url);
    mReportedStatuses.remove(url);
    ApplyRows(url, QList<CommandStatusPtr>());
}

// Own rows come back at once. The reported ones were dropped by HideServer and return with the
// next Reset.
void ListLogStatusModel::ShowServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mHidden.remove(url);
    ApplyRows(url, MergeRows(url));
}

// Files the final status of a command as an own row, which then stands in the place of the
// reported row of the same command.
void ListLogStatusModel::AddCommandOutcome(const QString& url, const CommandStatusPtr& status)
{
    if (!status)
    {
        return;
    }
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    // With a row filed and the identifier out of mReceiving, SetReceiving ignores counts that
    // arrive after this outcome. Out of mUntilReported, the row is not given up to a later report
    // either.
    mReceiving.remove(status->GetCommandId());
    mUntilReported.remove(status->GetCommandId());
    // A row of the command already filed elsewhere stays where its server was last seen.
    const QString filed = mOwnRowServers.value(status->GetCommandId());
    FileOwnRow(filed.isEmpty() ? url : filed, status);
}

// Shows the bytes received so far as a running own row. Each call builds a new status that
// replaces the previous one in place, so the row keeps its position.
void ListLogStatusModel::SetReceiving(const QString& url, const QString& commandId, eCommandType type,
                                      quint64 received, qint64 total)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    const QString filed = mOwnRowServers.value(commandId);
    // Two signs that the transfer is over: a row is filed but no longer receiving, or EndReceiving
    // has stored an outcome, perhaps without any row to show it in. On the first count neither
    // holds, and the call goes on.
    if ((!filed.isEmpty() && !mReceiving.contains(commandId)) || mStoredOutcomes.contains(commandId))
    {
        return; // a count told before the transfer's end
    }
    // For 512 of 2048 bytes this gives 25.0; 3000 of 2048 is capped at 100. An empty file counts
    // as complete, which also avoids dividing by zero, and an unknown size (negative total) gives
    // -1, which data() shows as a blank cell while the transfer runs.
    const double percent =
        total > 0 ? std::min(100.0, static_cast<double>(received) * 100.0 / static_cast<double>(total))
                  : (total == 0 ? 100.0 : -1.0);
    CommandStatusPtr status(new CommandStatus(commandId, QString(), type, cs_running, 0, percent));
    status->SetProgressDetails(ReceivingDetails(received, total));
    // Marked before the row is filed, because data() may be asked during the signals and needs the
    // mark to blank a progress of -1.
    mReceiving.insert(commandId);
    FileOwnRow(filed.isEmpty() ? url : filed, status);
}

// Ends a transfer without being told the server: the address comes from the own row of the command
// or, failing that, from a server that reports the task pending or running.
void ListLogStatusModel::EndReceiving(const CommandStatusPtr& outcome)
{
    if (!outcome)
    {
        return;
    }
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    const QString id = outcome->GetCommandId();
    // The removal also tells whether a byte count was being shown. If it was, the filed row is
    // that count and has to be replaced by the outcome.
    const bool receiving = mReceiving.remove(id);
    // A report is applied once the server's name has vouched for it, which may be after the end
    // however long before it the report was made: the row stays the outcome until a report lists
    // the task past running, and a report of it still running shows the outcome.
    mStoredOutcomes.insert(id, outcome);
    QString url = mOwnRowServers.value(id);
    if (!receiving && !url.isEmpty())
    {
        return; // its own row is the outcome already
    }
    // No count of its bytes was shown: the row of a server that reports the task running.
    for (auto reported = mReportedStatuses.cbegin(); url.isEmpty() && reported != mReportedStatuses.cend();
         ++reported)
    {
        url = TaskPendingOrRunning(ReportOfTask(reported.value(), id)) ? reported.key() : QString();
    }
    // Without an address nothing shows yet. The outcome waits in mStoredOutcomes, and ReportedRows
    // puts it in once a report lists the task pending or running.
    if (!url.isEmpty())
    {
        mUntilReported.insert(id);
        FileOwnRow(url, outcome);
    }
}

QString ListLogStatusModel::ReceivingDetails(quint64 received, qint64 total)
{
    // A fixed locale keeps the digit grouping the same on any system: 1536 of 4096 reads
    // "Receiving file: 1,536 of 4,096 bytes", and with an unknown total "Receiving file: 1,536
    // bytes".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (total < 0)
    {
        return QStringLiteral("Receiving file: %1 bytes").arg(english.toString(received));
    }
    return QStringLiteral("Receiving file: %1 of %2 bytes")
        .arg(english.toString(received), english.toString(total));
}

// Takes the row out of the stored list only. The caller has to correct mOwnRowServers and apply
// the server's rows.
void ListLogStatusModel::DropOwnRow(const QString& url, const QString& commandId)
{
    QList<CommandStatusPtr>& own = mOwnRows[url];
    own.erase(std::remove_if(own.begin(), own.end(),
                             [&](const CommandStatusPtr& known)
                             { return known->GetCommandId() == commandId; }),
              own.end());
    // No empty list stays behind, so mOwnRows.contains(url) means that the server has at least one
    // own row. ApplyRows depends on it.
    if (own.isEmpty())
    {
        mOwnRows.remove(url);
    }
}

// Keeps the rule that a command has at most one own row, filed under the address that
// mOwnRowServers names for it. Expects the lock held and a status that is not null. With apply
// false the caller must apply the rows of url itself.
void ListLogStatusModel::FileOwnRow(const QString& url, const CommandStatusPtr& status, bool apply)
{
    const QString filed = mOwnRowServers.value(status->GetCommandId());
    if (!filed.isEmpty() && filed != url)
    {
        DropOwnRow(filed, status->GetCommandId());
        // The former server is redrawn even when apply is false, since the caller only takes care
        // of url.
        ApplyRows(filed, MergeRows(filed));
    }
    PutOwnRow(mOwnRows[url], status);
    mOwnRowServers.insert(status->GetCommandId(), url);
    if (apply)
    {
        ApplyRows(url, MergeRows(url));
    }
}

// Moves what is kept under one address to another and merges it with what is there already. Sets
// keyed by command identifier, such as mReceiving, hold no address and need no change. The shown
// rows move first; the closing ApplyRows then removes what the merged lists no longer hold.
void ListLogStatusModel::RenameServer(const QString& from, const QString& to)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (from == to)
    {
        return;
    }
    // The rows go with their tasks, so a view keeps its place on them.
    MoveServerRows(from, to);
    // The new address takes over whether the old one was hidden, even if it had a different state
    // of its own.
    if (mHidden.contains(from))
    {
        mHidden.insert(to);
    }
    else
    {
        mHidden.remove(to);
    }
    // Reported rows of the old address replace those of the new one; if the old one had none, the
    // new one keeps its own.
    const QList<CommandStatusPtr> reported = mReportedStatuses.take(from);
    if (!reported.isEmpty())
    {
        mReportedStatuses.insert(to, reported);
    }
    // An order already known for the new address wins, and the old one's is used only where there
    // is none.
    if (!mShownOrder.contains(to))
    {
        const QList<CommandStatusPtr> order = mShownOrder.value(from);
        if (!order.isEmpty())
        {
            mShownOrder.insert(to, order);
        }
    }
    mShownOrder.remove(from);
    mHidden.remove(from);
    const QList<CommandStatusPtr> moved = mOwnRows.take(from);
    for (const CommandStatusPtr& status : moved)
    {
        mOwnRowServers.insert(status->GetCommandId(), to);
        // If both addresses held a row of the same command, the one moved replaces the one there.
        PutOwnRow(mOwnRows[to], status);
    }
    ApplyRows(to, MergeRows(to));
}

// The server's report with finished transfers corrected: where it still lists a task as pending or
// running but its outcome is stored, the outcome takes the row.
QList<CommandStatusPtr> ListLogStatusModel::ReportedRows(const QString& url) const
{
    QList<CommandStatusPtr> rows = mReportedStatuses.value(url);
    if (mStoredOutcomes.isEmpty())
    {
        return rows;
    }
    for (int row = 0; row < rows.size(); ++row)
    {
        if (TaskPendingOrRunning(rows.at(row)))
        {
            const auto stored = mStoredOutcomes.constFind(rows.at(row)->GetCommandId());
            if (stored != mStoredOutcomes.constEnd())
            {
                // Writing detaches this list from the stored one, so mReportedStatuses keeps what
                // the server said and EndReceiving can still find the task running there.
                rows[row] = stored.value();
            }
        }
    }
    return rows;
}

// Builds the list a server should show. Reported rows give the order, an own row replaces the
// reported row of its command, and own rows the server does not list are put back where they
// stood. If A, X, B, Y showed and the server now reports A and B, the own rows X and Y return to
// give A, X, B, Y; if A is gone too, the result is X, B, Y.
QList<CommandStatusPtr> ListLogStatusModel::MergeRows(const QString& url) const
{
    if (mHidden.contains(url))
    {
        return QList<CommandStatusPtr>();
    }
    const QList<CommandStatusPtr> reportedRows = ReportedRows(url);
    const QList<CommandStatusPtr> ownRows = mOwnRows.value(url);
    if (ownRows.isEmpty())
    {
        return reportedRows;
    }
    QHash<QString, CommandStatusPtr> ownById;
    for (const CommandStatusPtr& status : ownRows)
    {
        ownById.insert(status->GetCommandId(), status);
    }
    QList<CommandStatusPtr> rows;
    rows.reserve(reportedRows.size() + ownRows.size());
    QSet<QString> shown; // the own rows in the place of a reported one
    for (const CommandStatusPtr& reported : reportedRows)
    {
        // A reported entry without a status has no identifier to look up and is kept as it is.
        const auto own = reported ? ownById.constFind(reported->GetCommandId()) : ownById.constEnd();
        if (own == ownById.constEnd())
        {
            rows.append(reported);
        }
        else if (!shown.contains(own.key()))
        {
            rows.append(own.value()); // in the reported row's place, once
            shown.insert(own.key());
        }
    }
    // The own rows the server does not report: each follows the row it followed as last shown,
    // whichever of those before it still shows (the n-th of an identifier shown more than once, an
    // empty one for rows without a status); a new one comes after all.
    std::vector<CommandStatusPtr> notReported;
    for (const CommandStatusPtr& status : ownRows)
    {
        if (!shown.contains(status->GetCommandId()))
        {
            notReported.push_back(status);
        }
    }
    if (notReported.empty())
    {
        return rows;
    }
    // The order stored by ApplyRows while the server had both reported and own rows.
    const QList<CommandStatusPtr> before = mShownOrder.value(url);
    if (before.isEmpty())
    {
        // None was shown among reported rows yet: all come after them.
        rows.append(QList<CommandStatusPtr>(notReported.begin(), notReported.end()));
        return rows;
    }
    const auto idOf = [](const CommandStatusPtr& status)
    { return status ? status->GetCommandId() : QString(); };
    // Where each of them was first shown.
    QHash<QString, int> placeBefore;
    for (const CommandStatusPtr& status : notReported)
    {
        // The size of the old order, one past its last place, marks a row not found there. It also
        // sorts such new rows behind the others.
        placeBefore.insert(status->GetCommandId(), before.size());
    }
    for (int place = 0, found = 0; place < before.size() && found < placeBefore.size(); ++place)
    {
        const auto known = placeBefore.find(idOf(before.at(place)));
        if (known != placeBefore.end() && known.value() == before.size())
        {
            // Only the first place counts; a later row of the same identifier no longer finds the
            // mark and changes nothing.
            known.value() = place;
            ++found;
        }
    }
    std::vector<std::pair<int, CommandStatusPtr>> unreported;
    for (const CommandStatusPtr& status : notReported)
    {
        unreported.emplace_back(placeBefore.value(status->GetCommandId()), status);
    }
    // Sorted by former place so that one walk over the old order serves them all. Stable, so new
    // rows, which share one place, keep the order they were added in.
    std::stable_sort(unreported.begin(), unreported.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QHash<QString, int> times; // how often each identifier shows
    for (const CommandStatusPtr& row : rows)
    {
        times[row ? row->GetCommandId() : QString()] += 1;
    }
    typedef QPair<QString, int> Anchor; // the n-th row of an identifier; none: the start
    QHash<Anchor, QList<CommandStatusPtr>> following;
    QList<CommandStatusPtr> last;
    QHash<QString, int> passed;
    // Rows are counted from 1, so the default anchor (empty identifier, 0) cannot be mistaken for
    // the first row without a status (empty identifier, 1).
    Anchor anchor;
    int place = 0;
    for (const auto& [was, status] : unreported)
    {
        if (was >= before.size())
        {
            last.append(status);
            continue;
        }
        // The place is not reset between own rows: the walk goes on from where the last one
        // stopped, and the anchor ends as the nearest earlier row that still shows.
        for (; place < was; ++place)
        {
            const QString id = idOf(before.at(place));
            if (times.contains(id))
            {
                // Capped at the number of rows showing now. If an identifier had three rows and
                // has two left, a row that followed the third goes after the second instead of
                // being lost.
                anchor = Anchor(id, std::min(++passed[id], times.value(id)));
            }
        }
        following[anchor].append(status);
    }
    // Own rows with no surviving row before them open the list.
    QList<CommandStatusPtr> merged = following.take(Anchor());
    merged.reserve(rows.size() + static_cast<int>(unreported.size()));
    QHash<QString, int> met;
    for (const CommandStatusPtr& row : rows)
    {
        merged.append(row);
        if (!following.isEmpty())
        {
            const QString id = row ? row->GetCommandId() : QString();
            merged += following.take(Anchor(id, ++met[id]));
        }
    }
    return merged + last;
}

// Marks the server's tasks as disconnected but leaves the rows in place. Failed tasks keep their
// state and error; others, finished ones included, change. The status objects are altered in
// place, so lists that share them show the same state at the next merge.
void ListLogStatusModel::Disconnect(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    const int server = ServerPosition(url);
    if (server == static_cast<int>(mServers.size()) || mServers[server].url != url)
    {
        return;
    }
    const QString details = QStringLiteral("Disconnected from Server: %1").arg(url);
    QList<CommandStatusPtr> statuses;
    statuses.reserve(static_cast<int>(mServers[server].rows.size()));
    bool changed = false;
    for (const TaskRow& row : mServers[server].rows)
    {
        const CommandStatusPtr& status = row.status;
        if (status && status->GetCommandState() != cs_failed)
        {
            // Checked before the setters below, which would wipe out the difference.
            changed = changed || status->GetCommandState() != cs_disconnected ||
                      status->GetErrorDetails() != details;
            status->SetCommandState(cs_disconnected);
            status->SetErrorDetails(details);
        }
        statuses.append(status);
    }
    // Rows that all failed or were disconnected before show nothing new.
    if (changed)
    {
        ApplyRows(url, statuses);
    }
}

// Forgets the server's rows, own ones included. Stored outcomes are kept, so a late count of an
// ended transfer is still recognised by SetReceiving and brings no row back.
void ListLogStatusModel::RemoveServer(const QString& url)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mReportedStatuses.remove(url);
    for (const CommandStatusPtr& status : mOwnRows.take(url))
    {
        mOwnRowServers.remove(status->GetCommandId());
        mReceiving.remove(status->GetCommandId());
        mUntilReported.remove(status->GetCommandId());
    }
    mHidden.remove(url);
    mShownOrder.remove(url);
    // The reported rows are gone by now, so ApplyRows does not store an order for the address
    // again.
    ApplyRows(url, QList<CommandStatusPtr>());
}

namespace
{
// Two rows without a status count as the same task, so they can be matched and kept like others.
bool SameTask(const CommandStatusPtr& a, const CommandStatusPtr& b)
{
    return a == b || (a && b && a->GetCommandId() == b->GetCommandId());
}

// Runs of marked places.
int MarkedRuns(const std::vector<char>& marked)
{
    int runs = 0;
    for (size_t place = 0; place < marked.size(); ++place)
    {
        // A run is counted at its first place: marks 1, 1, 0, 1 give two runs.
        runs += marked[place] && (place == 0 || !marked[place - 1]) ? 1 : 0;
    }
    return runs;
}
} // namespace

// Tells whether a row's snapshot still matches its status, without building a new snapshot. It has
// to choose the same fields as ShownOf, or changes would go unannounced or be announced again and
// again.
bool ListLogStatusModel::Shows(const Shown& shown, const CommandStatusPtr& status)
{
    if (!status)
    {
        return shown.type == static_cast<eCommandType>(-1);
    }
    const eCommandState state = status->GetCommandState();
    const double percent = status->GetProgressPercent();
    // NaN is unequal to itself, so without the extra test a row with such a progress would count
    // as changed at each update.
    if (shown.type != status->GetCommandType() || shown.state != state ||
        !(shown.percent == percent || (std::isnan(shown.percent) && std::isnan(percent))))
    {
        return false;
    }
    const bool progress = state == cs_pending || state == cs_running || state == cs_finished;
    return progress ? shown.details == status->GetProgressDetails()
                    : shown.details == status->GetErrorDetails();
}

// Copies what the columns display. Comparing pointers would not do, since Disconnect changes a
// status in place: the pointer stays the same while the text differs. A missing status is marked
// by type and state -1.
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

// Brings the rows of one server to the given list. It pairs each new status with the old row of
// the same task, works out which rows go, come or move, and then announces either single removals
// and insertions or one change of the layout, so that views keep selection and scroll position on
// tasks that stay.
void ListLogStatusModel::ApplyRows(const QString& url, const QList<CommandStatusPtr>& statuses)
{
    // Kept for the own rows of a server that reports rows: own rows alone, as before the server's
    // first report, do not tell where they stand among its rows.
    if (!mHidden.contains(url) && mReportedStatuses.contains(url))
    {
        if (mOwnRows.contains(url))
        {
            mShownOrder.insert(url, statuses);
        }
        else
        {
            mShownOrder.remove(url);
        }
    }
    const int server = ServerPosition(url);
    const bool known = server < static_cast<int>(mServers.size()) && mServers[server].url == url;
    // Stays valid to the end, because only this server's rows change and they come after those
    // counted here.
    const int firstRow = RowsBefore(server);
    const int newCount = statuses.size();
    if (!known)
    {
        // A server without rows gets no entry, so there is nothing to insert or announce.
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
        // Inserted at its sorted position, which shifts the servers behind it; the tree is
        // therefore built anew rather than adjusted.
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
    // n-th row of a command identifier for its n-th status where there is one.
    const std::vector<TaskRow>& rows = mServers[server].rows;
    // For each new place, the old row it takes over, or -1 for a row that is new.
    std::vector<int> rowOf(newCount, -1);
    int head = 0;
    while (head < oldCount && head < newCount && SameTask(rows[head].status, statuses.at(head)))
    {
        rowOf[head] = head;
        ++head;
    }
    int tail = 0;
    // Bounded by what the head left over, so no row is matched twice. From A, B, C, D to A, C, D
    // the head is 1 and the tail 2, leaving just B between them.
    while (tail < oldCount - head && tail < newCount - head &&
           SameTask(rows[oldCount - 1 - tail].status, statuses.at(newCount - 1 - tail)))
    {
        rowOf[newCount - 1 - tail] = oldCount - 1 - tail;
        ++tail;
    }
    // Mostly tasks only went, or only came: walked in order, the tasks of the shorter list are found
    // in the longer one as a table of identifiers would find them, without it.
    const bool fewer = newCount - tail - head < oldCount - tail - head;
    const int shorterEnd = fewer ? newCount - tail : oldCount - tail;
    const int longerEnd = fewer ? oldCount - tail : newCount - tail;
    int shorter = head;
    // For old rows B, C, D, E and new ones C, E, the walk pairs C with the second and E with the
    // fourth; B and D stay unpaired. One pass is enough as long as the shorter list appears in the
    // longer one in order.
    for (int longer = head; shorter < shorterEnd && longer < longerEnd; ++longer)
    {
        const CommandStatusPtr& kept = fewer ? statuses.at(shorter) : rows[shorter].status;
        const CommandStatusPtr& other = fewer ? rows[longer].status : statuses.at(longer);
        if (SameTask(kept, other))
        {
            rowOf[fewer ? shorter : longer] = fewer ? longer : shorter;
            ++shorter;
        }
    }
    if (shorter < shorterEnd)
    {
        // Some task was not found in order, so the tasks were mixed or replaced. The partial pairs
        // are dropped and the middle is matched again by identifier.
        std::fill(rowOf.begin() + head, rowOf.begin() + newCount - tail, -1);
    }
    if (shorter < shorterEnd)
    {
        // The rows of each identifier, and those without a status, in their order: the first (plus
        // one; 0: none), then each the next.
        // Keyed by views of the identifiers the rows hold: nothing is copied.
        QHash<QStringView, int> firstOf;
        firstOf.reserve(oldCount - tail - head);
        int firstNull = 0;
        std::vector<int> nextOf(oldCount, -1);
        // Walked backwards, so that each chain starts at its lowest row. For an identifier at rows
        // 2 and 5, row 5 ends the chain with -1, then row 2 points to 5 and the stored start is 3,
        // that is row 2 plus one.
        for (int row = oldCount - tail - 1; row >= head; --row)
        {
            const CommandStatusPtr& status = rows[row].status;
            int& first = status ? firstOf[QStringView(status->GetCommandId())] : firstNull;
            nextOf[row] = first - 1;
            first = row + 1;
        }
        // Of the rows of an identifier, the first after the row taken last, where there is one.
        std::vector<char> taken(oldCount, 0);
        int last = head - 1;
        for (int place = head; place < newCount - tail; ++place)
        {
            const CommandStatusPtr& status = statuses.at(place);
            const int first = (status ? firstOf.value(QStringView(status->GetCommandId())) : firstNull) - 1;
            int row = first;
            // A row behind the last one taken keeps the order and so avoids a move.
            while (row >= 0 && (taken[row] || row <= last))
            {
                row = nextOf[row];
            }
            // Nothing free further down, so a free row above is taken. That puts the rows out of
            // order and leads to a layout change below.
            for (int earlier = first; row < 0 && earlier >= 0; earlier = nextOf[earlier])
            {
                row = taken[earlier] ? -1 : earlier;
            }
            if (row >= 0)
            {
                taken[row] = 1;
                rowOf[place] = last = row;
            }
        }
    }

    // Rows that go and come, tasks that move, and rows that leave or join the filter's: a few are
    // announced each on its own, more as one change of the layout.
    std::vector<char> added(newCount, 0);
    // Old rows are taken as gone until a new place claims them.
    std::vector<char> gone(oldCount, 1);
    int runs = 0;
    bool moves = false; // where the rows kept are not in their former order
    for (int place = 0, last = -1, flipped = 0; place < newCount; ++place)
    {
        const int row = rowOf[place];
        if (row < 0)
        {
            runs += place == 0 || !added[place - 1] ? 1 : 0;
            added[place] = 1;
            flipped = 0;
            continue;
        }
        gone[row] = 0;
        moves = moves || row < last;
        last = std::max(last, row);
        // A filter that looks at finished tasks lets a row in or out when it becomes finished or
        // stops being so, which costs it as much as an insertion or removal. Neighbouring rows
        // that flip count as one run.
        const int flips = mFinishedFiltered &&
                          (rows[row].shown.state == cs_finished) !=
                              (statuses.at(place) && statuses.at(place)->GetCommandState() == cs_finished);
        runs += flips && !flipped ? 1 : 0;
        flipped = flips;
    }
    runs += MarkedRuns(gone);
    if (moves || runs > kChangesAlone)
    {
        RelayServerRows(server, firstRow, statuses, rowOf);
        return;
    }

    // Removed from the bottom up, so the numbers of the rows still to be checked stay valid.
    for (int row = oldCount - 1; row >= 0;)
    {
        const int last = row;
        while (row >= 0 && gone[row])
        {
            --row;
        }
        if (row < last)
        {
            RemoveServerRows(server, firstRow, row + 1, last + 1);
        }
        --row;
    }
    // Inserted from the top down: what stands before a place is final by then, so the place in the
    // new list is also the row to insert at.
    for (int place = 0; place < newCount;)
    {
        const int from = place;
        while (place < newCount && added[place])
        {
            ++place;
        }
        if (place > from)
        {
            InsertServerRows(server, firstRow, statuses, from, place);
        }
        ++place;
    }
    std::vector<TaskRow>& now = mServers[server].rows;
    // The one turn past the end closes a run of changed rows that reaches the last row.
    for (int place = 0, changedFrom = -1; place <= newCount; ++place)
    {
        bool changed = false;
        if (place < newCount && !added[place])
        {
            TaskRow& row = now[place];
            const CommandStatusPtr& status = statuses.at(place);
            // The status is replaced even when nothing visible changed, so data() reads from the
            // latest object. New rows are skipped, as their snapshot was just made.
            if (row.status != status)
            {
                row.status = status;
            }
            changed = !Shows(row.shown, status);
            if (changed)
            {
                row.shown = ShownOf(status);
            }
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

// Removes the half-open range from..to of one server; Qt wants the last row itself, hence the
// minus one. The server's entry stays even if it is empty for a moment, since ApplyRows comes here
// only when rows remain or follow.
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

// Rebuilds one server's rows as a single layout change. Persistent indexes, which views use for
// selection and the current row, are carried over by hand to the new row of their task.
void ListLogStatusModel::RelayServerRows(int server, int firstRow, const QList<CommandStatusPtr>& statuses,
                                         const std::vector<int>& rowOf)
{
    emit layoutAboutToBeChanged();
    std::vector<TaskRow>& rows = mServers[server].rows;
    const int oldCount = static_cast<int>(rows.size());
    const int newCount = statuses.size();
    std::vector<int> placeOf(oldCount, -1);
    std::vector<TaskRow> relaid;
    relaid.reserve(newCount);
    for (int place = 0; place < newCount; ++place)
    {
        const CommandStatusPtr& status = statuses.at(place);
        if (rowOf[place] < 0)
        {
            relaid.push_back(TaskRow{status, ShownOf(status)});
            continue;
        }
        // The inverse of rowOf: the new place for each old row, -1 where the row went.
        placeOf[rowOf[place]] = place;
        // A kept row is taken over, not copied and dropped: only the rows that went are let go.
        TaskRow& kept = rows[rowOf[place]];
        kept.status = status;
        if (!Shows(kept.shown, status))
        {
            kept.shown = ShownOf(status);
        }
        relaid.push_back(std::move(kept));
    }
    // Read after layoutAboutToBeChanged, because views may create persistent indexes in answer to
    // that signal.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
    {
        const int row = index.row();
        const int place = row < firstRow + oldCount ? row - firstRow : -1;
        // Rows before this server stay, those behind it shift by the change in count, a row that
        // went gets an invalid index, and a kept one follows its task. With the first row 10 and a
        // growth from 3 to 5 rows, row 4 stays 4, row 15 becomes 17, and row 11, if its task moves
        // to place 3, becomes 13.
        to.append(row < firstRow               ? index
                  : row >= firstRow + oldCount ? createIndex(row + newCount - oldCount, index.column())
                  : placeOf[place] < 0         ? QModelIndex()
                                               : createIndex(firstRow + placeOf[place], index.column()));
    }
    rows = std::move(relaid);
    mRowCount += newCount - oldCount;
    AddServerRows(server, newCount - oldCount);
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

// Hands the shown rows of one address to another without removing and inserting them, which would
// lose the views' selection. Does nothing if the old address shows no rows.
void ListLogStatusModel::MoveServerRows(const QString& from, const QString& to)
{
    const int source = ServerPosition(from);
    if (source == static_cast<int>(mServers.size()) || mServers[source].url != from)
    {
        return;
    }
    emit layoutAboutToBeChanged();
    const QModelIndexList persistent = persistentIndexList();
    // Remembered by address, because table rows and server positions both change below.
    std::vector<std::pair<QString, int>> places; // server and row within it, for each index
    places.reserve(persistent.size());
    for (const QModelIndex& index : persistent)
    {
        int rowInServer = 0;
        const int server = ServerOfRow(index.row(), rowInServer);
        places.emplace_back(mServers[server].url, rowInServer);
    }
    ServerRows moved = std::move(mServers[source]);
    mServers.erase(mServers.begin() + source);
    // Looked up after the erase, which may have shifted the position.
    const int target = ServerPosition(to);
    int ownFirst = 0; // rows of `to` before those of `from`
    if (target < static_cast<int>(mServers.size()) && mServers[target].url == to)
    {
        std::vector<TaskRow>& rows = mServers[target].rows;
        ownFirst = static_cast<int>(rows.size());
        rows.insert(rows.end(), std::make_move_iterator(moved.rows.begin()),
                    std::make_move_iterator(moved.rows.end()));
    }
    else
    {
        moved.url = to;
        mServers.insert(mServers.begin() + target, std::move(moved));
    }
    RebuildRowTree();
    QModelIndexList now;
    now.reserve(persistent.size());
    for (int i = 0; i < persistent.size(); ++i)
    {
        const bool fromMoved = places[i].first == from;
        const int server = ServerPosition(fromMoved ? to : places[i].first);
        // Moved rows stand behind those the new address had: with three rows there already, the
        // second moved row becomes the fifth of that server.
        now.append(createIndex(RowsBefore(server) + places[i].second + (fromMoved ? ownFirst : 0),
                               persistent[i].column()));
    }
    changePersistentIndexList(persistent, now);
    emit layoutChanged();
}

// The server's position, or the one where it would have to be inserted; callers compare the
// address to tell the two apart.
int ListLogStatusModel::ServerPosition(const QString& url) const
{
    auto found =
        std::lower_bound(mServers.begin(), mServers.end(), url,
                         [](const ServerRows& server, const QString& key) { return server.url < key; });
    return static_cast<int>(found - mServers.begin());
}

// Sums up the row counts in one pass. Node i, counted from 1, covers the last i & -i servers up to
// i, so counts of 3, 1, 2, 4 give nodes 3, 4, 2, 10. Needed whenever servers are added, removed or
// moved.
void ListLogStatusModel::RebuildRowTree()
{
    // The cursor holds a server position and a first row, and either may be wrong after this.
    mFinishedCursor.server = -1;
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

// Adjusts the nodes that cover the server, for when its row count changes but its position does
// not. The server counts from 0 and the tree from 1.
void ListLogStatusModel::AddServerRows(int server, int delta)
{
    mFinishedCursor.server = -1;
    const int count = static_cast<int>(mServers.size());
    for (int i = server + 1; i <= count; i += i & -i)
    {
        mRowTree[i] += delta;
    }
}

// With counts of 3, 1, 2, 4, the rows before server 3 are node 3 plus node 2, that is 2 + 4 = 6.
int ListLogStatusModel::RowsBefore(int server) const
{
    int rows = 0;
    for (int i = server; i > 0; i -= i & -i)
    {
        rows += mRowTree[i];
    }
    return rows;
}

// Finds the server by going down the tree in halving steps. With counts of 3, 1, 2, 4, row 5
// passes node 2 (4 rows) but not node 3 (2 rows), which gives server 2 and row 1 within it. The
// row must be in the table.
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
        // Equality goes on to the next server, since rows count from 0; this also passes over a
        // server that has no rows at the moment.
        if (position + step <= count && mRowTree[position + step] <= row)
        {
            position += step;
            row -= mRowTree[position];
        }
    }
    rowInServer = row;
    return position;
}

// One decimal always, so 7 reads "7.0 %".
QString ListLogStatusModel::ProgressText(double percent)
{
    return QStringLiteral("%1 %").arg(percent, 0, 'f', 1);
}

// Only tells ApplyRows to weigh finished rows when it chooses between single changes and a layout
// change. No row changes here and nothing is announced.
void ListLogStatusModel::SetFinishedFiltered(bool filtered)
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    mFinishedFiltered = filtered;
}

CommandStatusPtr ListLogStatusModel::GetStatusAtIndex(int row) const
{
    return StatusAtRow(row);
}

bool ListLogStatusModel::IsFinishedAt(int row) const
{
    QMutexLocker<QRecursiveMutex> lock(&mMutex);
    if (row < 0 || row >= mRowCount)
    {
        return false;
    }
    // Read from the row as last announced, beside the others: the filter asks for every row in
    // turn at a change of the layout, and the statuses lie all over the heap.
    if (mFinishedCursor.server < 0 || row < mFinishedCursor.firstRow ||
        row >= mFinishedCursor.firstRow + static_cast<int>(mServers[mFinishedCursor.server].rows.size()))
    {
        // Searched just when the row leaves the server found last, so a walk over the whole table
        // costs about one search for each server.
        int rowInServer = 0;
        mFinishedCursor.server = ServerOfRow(row, rowInServer);
        mFinishedCursor.firstRow = row - rowInServer;
    }
    return mServers[mFinishedCursor.server].rows[row - mFinishedCursor.firstRow].shown.state == cs_finished;
}

// The reference points into the row storage and holds only until the rows change. Out of range it
// refers to a lasting null status.
const CommandStatusPtr& ListLogStatusModel::StatusAtRow(int row) const
{
    static const CommandStatusPtr none;
    if (row < 0 || row >= mRowCount)
    {
        return none;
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

// Rows have no children, so index() also refuses any row under a valid parent.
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
    // Answered before the column is looked at, so any cell of the row tells whether the task is
    // finished.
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
            // A negative progress is written as a plain number, since a percent sign would make no
            // sense there.
            const double percent = status->GetProgressPercent();
            return percent >= 0 ? ProgressText(percent) : QString::number(percent);
        }
        // Calls itself with the lock held, which the recursive mutex allows.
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
        // Has to choose between progress and error text just as ShownOf and Shows do; otherwise a
        // changed text would not be announced to the views.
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
