/*
 * Checks a task table model and the filter proxy over it against a deliberately simple second
 * implementation of the same rules. A seeded generator picks a server and a change, and the test
 * applies that change to the plain table and then to the model, handing both the same status
 * objects. The plain table is then asked for its rows, and the model must match them row by row,
 * as must the proxy once finished tasks are filtered. Persistent indexes taken before each change
 * show whether rows were kept and moved rather than rebuilt.
 */
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <QAbstractItemModelTester>
#include <QMap>
#include <QPersistentModelIndex>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"

using namespace vyxmaintenance;

namespace
{

using WalkRow = std::pair<QString, CommandStatusPtr>;

// What the task page shows, kept the plain way: per server its reported list and the client's
// failed commands, merged and walked in URL order on every look. A client's command belongs to
// the server that last reported its task; one the server does not report follows the row it
// followed on the last look at the server's reported rows, a new one comes last.
class PlainTaskTable
{
public:
    // Reported tasks pull their failed commands over from whichever server held them, so this can
    // alter another server's rows too. A report also ends hiding, even an empty one. What was
    // remembered in mShown stays, so failed commands can return to their places after a gap in the
    // reports.
    void Reset(const QString& url, const QList<CommandStatusPtr>& statuses)
    {
        for (const CommandStatusPtr& reported : statuses)
        {
            // A null report has no identifier and so can't claim a failed command; the empty
            // string skips it below.
            const QString filed = reported ? mFiled.value(reported->GetCommandId()) : QString();
            if (!filed.isEmpty() && filed != url)
            {
                // value() returns a copy, which is what makes this loop valid: File removes the
                // entry from the stored list while the loop is still running.
                for (const CommandStatusPtr& status : mFailed.value(filed))
                {
                    if (status->GetCommandId() == reported->GetCommandId())
                    {
                        File(url, status);
                    }
                }
            }
        }
        mHidden.remove(url);
        mReported.remove(url);
        // An empty report leaves no key at all. Rows relies on this, reading
        // mReported.contains(url) as "this server reports at least one row".
        if (!statuses.isEmpty())
        {
            mReported.insert(url, statuses);
        }
    }
    void AddFailed(const QString& url, const CommandStatusPtr& status)
    {
        // The given url counts only for an identifier not filed yet. If task 3 is filed under
        // server A and fails again through server B, the new status replaces the old one under A.
        File(mFiled.value(status->GetCommandId(), url), status);
    }
    // Forgets the server completely. The mFiled entries must go along with the failed commands, or
    // a later failure of the same task would be filed under the removed server instead of the one
    // it names.
    void Remove(const QString& url)
    {
        mReported.remove(url);
        mShown.remove(url);
        for (const CommandStatusPtr& status : mFailed.take(url))
        {
            mFiled.remove(status->GetCommandId());
        }
        mHidden.remove(url);
    }
    // Drops the reports but keeps the failed commands and their remembered places. Show therefore
    // brings back just the failed commands, until the server reports again.
    void Hide(const QString& url)
    {
        mReported.remove(url);
        mHidden.insert(url);
    }
    void Show(const QString& url) { mHidden.remove(url); }
    QList<CommandStatusPtr> Reported(const QString& url) const { return mReported.value(url); }
    void Rename(const QString& from, const QString& to)
    {
        // Without this return, a rename onto the same name would go on to erase the server's own
        // failed commands and remembered order in the removals below.
        if (from == to)
        {
            return;
        }
        // The target takes over the hidden state of the source in both directions, so renaming a
        // visible server onto a hidden one makes the target visible.
        if (mHidden.contains(from))
        {
            mHidden.insert(to);
        }
        else
        {
            mHidden.remove(to);
        }
        // The source's reports replace those of the target, but only if there are some; otherwise
        // the target keeps its own list.
        const QList<CommandStatusPtr> reported = mReported.take(from);
        if (!reported.isEmpty())
        {
            mReported.insert(to, reported);
        }
        mHidden.remove(from);
        // Goes over a copy again, since File takes each command out of the source's list. The two
        // servers' commands can't clash, because an identifier is filed under one server at a
        // time.
        for (const CommandStatusPtr& status : mFailed.value(from))
        {
            File(to, status);
        }
        mFailed.remove(from);
        // The target's own remembered order wins over the source's. Whichever is kept, identifiers
        // in it that no longer have a row are passed over when Rows looks for a place.
        if (!mShown.contains(to) && mShown.contains(from))
        {
            mShown.insert(to, mShown.value(from));
        }
        mShown.remove(from);
    }

    // Builds the expected table and, as a side effect, records in mShown the order it has just
    // produced. That is why it isn't const: a call is itself the "last look" that later calls
    // place failed commands by.
    std::vector<WalkRow> Rows()
    {
        // Servers known only by failed commands still have rows, so both key lists are needed; a
        // server in both is visited once.
        QStringList urls = mReported.keys() + mFailed.keys();
        urls.sort();
        urls.removeDuplicates();
        std::vector<WalkRow> rows;
        for (const QString& url : urls)
        {
            if (mHidden.contains(url))
            {
                continue;
            }
            // A failed command takes the place of the first report of its task and hides the
            // later ones; the rest follow the reports.
            const QList<CommandStatusPtr> failed = mFailed.value(url);
            const size_t first = rows.size();
            QStringList placed;
            for (const CommandStatusPtr& reported : mReported.value(url))
            {
                // Points into the local copy of the failed list, which outlives the loop. A null
                // report matches nothing and keeps its own row.
                const CommandStatusPtr* own = nullptr;
                for (const CommandStatusPtr& status : failed)
                {
                    if (reported && status->GetCommandId() == reported->GetCommandId())
                    {
                        own = &status;
                    }
                }
                if (own == nullptr)
                {
                    rows.emplace_back(url, reported);
                }
                else if (!placed.contains((*own)->GetCommandId()))
                {
                    placed << (*own)->GetCommandId();
                    rows.emplace_back(url, *own);
                }
            }
            // The others: after the last row before them on the last look that shows now.
            const QStringList before = mShown.value(url);
            std::vector<std::pair<int, CommandStatusPtr>> others;
            for (const CommandStatusPtr& status : failed)
            {
                if (!placed.contains(status->GetCommandId()))
                {
                    const int at = before.indexOf(status->GetCommandId());
                    // A command missing from the last look gets the index just past its end, which
                    // marks it as new. With nothing remembered, that index is 0 and every such
                    // command counts as new.
                    others.emplace_back(at < 0 ? before.size() : at, status);
                }
            }
            // Restores the order of the last look. Stability matters for the new commands, which
            // share one index and must keep the order in which they were filed.
            std::stable_sort(others.begin(), others.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            QStringList rowIds;
            for (size_t row = first; row < rows.size(); ++row)
            {
                rowIds << (rows[row].second ? rows[row].second->GetCommandId() : QString());
            }
            // The row before it: an identifier and which of its rows, none for the start.
            const auto after = [&](int at)
            {
                // Steps back over remembered rows until one still shows. The occurrence number
                // tells repeated identifiers apart, capped by how many remain. With a, b, a, x
                // remembered and a, b reported now, x finds a as its second occurrence, capped to
                // the first, and the result is a, x, b.
                for (int place = at - 1; place >= 0; --place)
                {
                    const QString id = before.at(place);
                    if (rowIds.contains(id))
                    {
                        return std::make_pair(id,
                                              std::min(static_cast<int>(before.mid(0, place + 1).count(id)),
                                                       static_cast<int>(rowIds.count(id))));
                    }
                }
                // Can't be confused with a row lacking a status: that one also has an empty
                // identifier, but its occurrence number starts at 1.
                return std::make_pair(QString(), 0);
            };
            std::vector<WalkRow> merged;
            // Appends the failed commands anchored to the given row. Several may share an anchor,
            // since unreported failed commands are not in rowIds and so never serve as one; the
            // earlier sort keeps them in order.
            const auto follow = [&](const std::pair<QString, int>& row)
            {
                for (const auto& [at, status] : others)
                {
                    if (at < before.size() && after(at) == row)
                    {
                        merged.emplace_back(url, status);
                    }
                }
            };
            // Commands with no surviving row before them go first, ahead of the server's reports.
            follow(std::make_pair(QString(), 0));
            QStringList met;
            for (size_t row = first; row < rows.size(); ++row)
            {
                merged.push_back(rows[row]);
                // Counting the identifiers met so far gives this row the same occurrence number
                // that the anchors use.
                met << (rows[row].second ? rows[row].second->GetCommandId() : QString());
                follow(std::make_pair(met.last(), static_cast<int>(met.count(met.last()))));
            }
            for (const auto& [at, status] : others)
            {
                if (at >= before.size())
                {
                    merged.emplace_back(url, status);
                }
            }
            // Swaps this server's provisional rows for the merged ones; rows before first belong
            // to servers already done.
            rows.erase(rows.begin() + static_cast<long>(first), rows.end());
            rows.insert(rows.end(), merged.begin(), merged.end());
            // Remembered for the failed commands of a server that reports rows.
            if (mReported.contains(url) && failed.isEmpty())
            {
                // With no failed commands there is nothing to place, so the old order is dropped.
                // A server without reports reaches neither branch and keeps its memory for when it
                // reports again.
                mShown.remove(url);
            }
            else if (mReported.contains(url))
            {
                QStringList shown;
                for (const WalkRow& row : merged)
                {
                    shown << (row.second ? row.second->GetCommandId() : QString());
                }
                mShown.insert(url, shown);
            }
        }
        return rows;
    }

private:
    // Keeps each identifier under one server, and once within that server's list. The status must
    // not be null. It must also not refer into the stored lists, which are changed here, so
    // callers pass elements of copies.
    void File(const QString& url, const CommandStatusPtr& status)
    {
        const QString id = status->GetCommandId();
        const QString filed = mFiled.value(id);
        if (!filed.isEmpty() && filed != url)
        {
            QList<CommandStatusPtr>& former = mFailed[filed];
            for (int i = former.size() - 1; i >= 0; --i)
            {
                if (former.at(i)->GetCommandId() == id)
                {
                    former.removeAt(i);
                }
            }
            if (former.isEmpty())
            {
                // Rows takes its servers from the keys of mFailed, so an emptied list must not
                // leave its key behind.
                mFailed.remove(filed);
            }
        }
        mFiled.insert(id, url);
        QList<CommandStatusPtr>& failed = mFailed[url];
        for (CommandStatusPtr& known : failed)
        {
            if (known->GetCommandId() == id)
            {
                // A newer outcome of the same task replaces the older one in place, keeping its
                // position in filing order.
                known = status;
                return;
            }
        }
        failed.append(status);
    }

    // By server, in the order reported; entries may be null, but a stored list is never empty.
    QMap<QString, QList<CommandStatusPtr>> mReported;
    QMap<QString, QList<CommandStatusPtr>> mFailed;
    // Command identifier to the server whose mFailed list holds it; both maps have to change
    // together.
    QMap<QString, QString> mFiled;
    QSet<QString> mHidden;
    // Identifiers in row order from the last look at a server with reports and failed commands,
    // with an empty string for a row without a status.
    QMap<QString, QStringList> mShown;
};

// A missing status counts as unfinished, so the filter is expected to keep its row.
bool WalkFinished(const CommandStatusPtr& status)
{
    return status && status->GetCommandState() == cs_finished;
}

// Source of the random changes. All draws come from one generator, so adding or removing a draw
// shifts everything that follows it for that seed.
class TaskTableWalk
{
public:
    explicit TaskTableWalk(unsigned seed) : mRandom(seed) {}

    // Gives 0 to below - 1, so below must be at least 1.
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(mRandom); }

    // Just seven servers, so that changes often hit one that already has rows, and a rename
    // sometimes picks the same server twice.
    QString AnyUrl() { return QStringLiteral("http://10.0.0.%1:8070").arg(Pick(7)); }

    // Without a given identifier it draws one of six, shared by all servers. This provokes
    // repeated tasks within a list and the same task on several servers. The serial number makes
    // the texts differ from one status to the next.
    CommandStatusPtr AnyStatus(eCommandState state, const QString& id = QString())
    {
        CommandStatusPtr status(new CommandStatus(id.isEmpty() ? QString::number(Pick(6)) : id, "10.1.1.1",
                                                  static_cast<eCommandType>(Pick(9)), state, 0, Pick(101)));
        status->SetProgressDetails(QStringLiteral("progress %1").arg(++mSerial));
        status->SetErrorDetails(QStringLiteral("error %1").arg(mSerial));
        return status;
    }

    // The server's next report of the same tasks: some finish, go or change their texts, new ones
    // come between them, and one may move; or, in a list of ten or more, every other one finishes
    // (a shorter one grows to that first).
    QList<CommandStatusPtr> NextList(const QList<CommandStatusPtr>& former, bool everyOther = false)
    {
        QList<CommandStatusPtr> statuses;
        if (everyOther && former.size() < 10)
        {
            statuses = former;
            while (statuses.size() < 12)
            {
                // The identifier is built before AnyStatus raises mSerial, so names don't repeat
                // within a walk: at 7 it makes n7, and the next one is n8 or later.
                statuses.append(AnyStatus(cs_running, QStringLiteral("n%1").arg(mSerial)));
            }
            return statuses;
        }
        for (const CommandStatusPtr& status : former)
        {
            if (everyOther)
            {
                CommandStatusPtr next = status;
                // The size of the new list equals the index in the former one here, so rows 0, 2,
                // 4 and so on finish: six out of twelve, scattered rather than in one block.
                if (status && statuses.size() % 2 == 0)
                {
                    // Changes a copy, because the former object is still held by the model and the
                    // plain table. Editing it in place would alter their rows before the report
                    // arrives.
                    next.reset(new CommandStatus(*status));
                    next->SetCommandState(cs_finished);
                }
                statuses.append(next);
                continue;
            }
            if (Pick(8) == 0)
            {
                statuses.append(
                    AnyStatus(static_cast<eCommandState>(Pick(6)), QStringLiteral("n%1").arg(mSerial)));
            }
            // 0 drops the task, 1 finishes it, 2 gives it a new progress text, 3 sends an equal
            // copy in a new object, and 4 and 5 resend the same object. A null entry is always
            // resent as it is.
            const int change = status ? Pick(6) : 5;
            if (change == 0)
            {
                continue;
            }
            CommandStatusPtr next = status;
            if (change < 4)
            {
                next.reset(new CommandStatus(*status));
                next->SetCommandState(change == 1 ? cs_finished : status->GetCommandState());
                next->SetProgressDetails(change == 2 ? QStringLiteral("progress %1").arg(++mSerial)
                                                     : status->GetProgressDetails());
            }
            statuses.append(next);
        }
        if (Pick(3) == 0)
        {
            statuses.append(
                AnyStatus(static_cast<eCommandState>(Pick(6)), QStringLiteral("n%1").arg(mSerial)));
        }
        if (statuses.size() > 1 && Pick(4) == 0)
        {
            statuses.move(Pick(statuses.size()), Pick(statuses.size())); // the server reorders
        }
        return statuses;
    }

    QList<CommandStatusPtr> AnyList()
    {
        QList<CommandStatusPtr> statuses;
        // Empty lists come up in 3 of 7 cases on average: a third directly, and a seventh of the
        // rest through Pick(7).
        const int count = Pick(3) == 0 ? 0 : Pick(7);
        for (int i = 0; i < count; ++i)
        {
            statuses.append(Pick(25) == 0 ? CommandStatusPtr()
                                          : AnyStatus(static_cast<eCommandState>(Pick(6))));
        }
        return statuses;
    }

private:
    std::mt19937 mRandom;
    int mSerial = 0;
};

// Rows, their order, each cell and the filter's answers, compared with the plain walk.
void ExpectSameTable(const std::vector<WalkRow>& expected, const ListLogStatusModel& model,
                     const LogStatusFilterProxyModel& proxy, bool filterFinished)
{
    // Has to be fatal, since the loop below indexes expected by the model's rows.
    ASSERT_EQ(static_cast<int>(expected.size()), model.rowCount());
    std::vector<CommandStatusPtr> shown;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const CommandStatusPtr& status = expected[row].second;
        // Compares the pointers: the model must hand out the very object it was given, not an
        // equal one.
        ASSERT_EQ(status, model.GetStatusAtIndex(row)) << "row " << row;
        if (!status)
        {
            EXPECT_FALSE(model.index(row, 0).data().isValid());
        }
        else
        {
            EXPECT_EQ(eCommandTypeToDisplayString(status->GetCommandType()),
                      model.index(row, 0).data().toString());
            EXPECT_EQ(status->GetProgressPercent(), model.index(row, 1).data().toDouble());
            EXPECT_EQ(eCommandStateToDisplayString(status->GetCommandState()),
                      model.index(row, 2).data().toString());
            EXPECT_EQ(WalkFinished(status), model.index(row, 3).data(Qt::UserRole).toBool());
        }
        // Collects what the proxy should show, in source order, to compare with it further down.
        if (!(filterFinished && WalkFinished(status)))
        {
            shown.push_back(status);
        }
    }
    ASSERT_EQ(static_cast<int>(shown.size()), proxy.rowCount());
    for (int row = 0; row < proxy.rowCount(); ++row)
    {
        // Maps back to the source, so both the choice of rows and their order in the proxy are
        // checked.
        EXPECT_EQ(shown[row], model.GetStatusAtIndex(proxy.mapToSource(proxy.index(row, 0)).row()))
            << "proxy row " << row;
    }
}

// Random reports, next reports of the same tasks (finished, gone, changed, new ones between, every
// other one finished), failed commands, disconnects, removals, hiding, showing and renaming over a
// few servers: after each, the model and the filter over it show what the plain walk shows, the rows
// of the servers left as they were stay where they were (no reset), a task that stays keeps its row,
// and the item-model tester finds the signals consistent.
TEST(ListLogStatusModelWalkTest, RowsAndFilterAnswersMatchAPlainWalkAfterRandomChanges)
{
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TaskTableWalk walk(seed);
        PlainTaskTable plain;
        ListLogStatusModel model;
        LogStatusFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // Both testers are attached while the model is still empty, so they follow every signal
        // from the first change on.
        QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        bool filterFinished = false;

        for (int step = 0; step < 300; ++step)
        {
            const QString url = walk.AnyUrl();
            // Rows of the other servers, to be found again after the change.
            const std::vector<WalkRow> before = plain.Rows();
            // Looking up model rows by their position in the plain table works because the
            // previous step ended with both tables equal, and both start empty.
            std::vector<std::pair<QPersistentModelIndex, WalkRow>> others;
            for (int row = 0; row < static_cast<int>(before.size()); ++row)
            {
                if (before[row].first != url)
                {
                    others.emplace_back(QPersistentModelIndex(model.index(row, 0)), before[row]);
                }
            }

            // Tasks of this server told apart by their identifier, in the model and in the filter.
            const auto unique = [&](const std::vector<WalkRow>& rows, const QString& server)
            {
                QMap<QString, int> count;
                for (const WalkRow& row : rows)
                {
                    if (row.first == server)
                    {
                        ++count[row.second ? row.second->GetCommandId() : QStringLiteral("no status")];
                    }
                }
                return count;
            };
            const QMap<QString, int> uniqueBefore = unique(before, url);
            // The server whose rows the tasks have after the change.
            QString tasksOf = url;
            std::vector<std::pair<QPersistentModelIndex, QString>> tasks;
            std::vector<std::pair<QPersistentModelIndex, QString>> filtered;
            for (int row = 0; row < static_cast<int>(before.size()); ++row)
            {
                const CommandStatusPtr& status = before[row].second;
                // A task whose identifier appears twice can't be followed, as nothing would say
                // which of the rows is the one kept.
                if (before[row].first == url && status && uniqueBefore.value(status->GetCommandId()) == 1)
                {
                    tasks.emplace_back(QPersistentModelIndex(model.index(row, 0)), status->GetCommandId());
                    // Invalid for a row that the filter holds back; such tasks are followed in the
                    // model alone.
                    const QModelIndex shown = proxy.mapFromSource(model.index(row, 0));
                    if (shown.isValid())
                    {
                        filtered.emplace_back(QPersistentModelIndex(shown), status->GetCommandId());
                    }
                }
            }

            const int op = walk.Pick(12);
            SCOPED_TRACE(testing::Message() << "change " << op << " of " << url.toStdString());
            // Five of the twelve numbers are reports, three of them derived from the last list, so
            // that tasks live long enough for their rows to be followed. Number 8 falls to the
            // default and toggles the filter.
            switch (op)
            {
            case 9:
            case 10:
            case 11:
            {
                // Starts from the reports alone, without failed commands. For a hidden or unknown
                // server that list is empty, and 11 then grows it to twelve new tasks.
                const QList<CommandStatusPtr> statuses = walk.NextList(plain.Reported(url), op == 11);
                plain.Reset(url, statuses);
                model.Reset(url, statuses);
                break;
            }
            case 0:
            case 1:
            {
                const QList<CommandStatusPtr> statuses = walk.AnyList();
                plain.Reset(url, statuses);
                model.Reset(url, statuses);
                break;
            }
            case 2:
            {
                // failed in the client, or stored under another name
                const CommandStatusPtr outcome = walk.AnyStatus(walk.Pick(2) == 0 ? cs_failed : cs_finished);
                plain.AddFailed(url, outcome);
                model.AddCommandOutcome(url, outcome);
                break;
            }
            case 3:
                // Changes the shared statuses; the plain walk reads them as they are now.
                model.Disconnect(url);
                break;
            case 4:
                plain.Remove(url);
                model.RemoveServer(url);
                break;
            case 5:
                plain.Hide(url);
                model.HideServer(url);
                break;
            case 6:
                plain.Show(url);
                model.ShowServer(url);
                break;
            case 7:
            {
                // May equal url, in which case the plain table changes nothing.
                tasksOf = walk.AnyUrl();
                plain.Rename(url, tasksOf);
                model.RenameServer(url, tasksOf);
                break;
            }
            default:
                filterFinished = !filterFinished;
                proxy.SetFilter(filterFinished);
                break;
            }

            const std::vector<WalkRow> expected = plain.Rows();
            // A fatal failure inside the helper leaves just the helper; this wrapper ends the test
            // as well, before the checks below rely on equal tables.
            ASSERT_NO_FATAL_FAILURE(ExpectSameTable(expected, model, proxy, filterFinished))
                << "step " << step;
            // A report can take a client's row from another server to this one: that server's
            // rows may then move.
            const auto rowsOf = [](const std::vector<WalkRow>& rows, const QString& server)
            {
                std::vector<CommandStatusPtr> statuses;
                for (const WalkRow& row : rows)
                {
                    if (row.first == server)
                    {
                        statuses.push_back(row.second);
                    }
                }
                return statuses;
            };
            // Each task that stays keeps its row, also where tasks moved or their server was renamed, in
            // the filter too while it shows there.
            QMap<QString, int> uniqueAfter = unique(expected, tasksOf);
            // Tasks are told apart by their identifiers: only where each names one task.
            const auto distinct = [](const QMap<QString, int>& counts)
            { return std::all_of(counts.begin(), counts.end(), [](int count) { return count == 1; }); };
            // One repeated identifier, or two rows without a status, before or after the change,
            // suspends the check for all tasks of this step. Clearing the map makes each lookup
            // below give 0.
            if (!distinct(uniqueBefore) || !distinct(uniqueAfter))
            {
                uniqueAfter.clear();
            }
            // Renamed onto a server that had a task of the same identifier: the two are one now.
            if (tasksOf != url)
            {
                for (const QString& id : unique(before, tasksOf).keys())
                {
                    uniqueAfter.remove(id);
                }
            }
            for (const auto& [index, id] : tasks)
            {
                // 0 means that the task is gone or was excluded above, so losing its row is
                // allowed.
                if (uniqueAfter.value(id) != 1)
                {
                    continue;
                }
                ASSERT_TRUE(index.isValid())
                    << "step " << step << ": task " << id.toStdString() << " lost its row";
                const CommandStatusPtr status = model.GetStatusAtIndex(index.row());
                ASSERT_TRUE(status) << "step " << step;
                EXPECT_EQ(id, status->GetCommandId()) << "step " << step;
            }
            for (const auto& [index, id] : filtered)
            {
                if (uniqueAfter.value(id) != 1)
                {
                    continue;
                }
                // The proxy index must survive exactly when the task still passes the filter. A
                // task that finishes while finished ones are filtered has to lose it, though its
                // row in the model stays.
                bool shown = false;
                for (const WalkRow& row : expected)
                {
                    shown =
                        shown || (row.first == tasksOf && row.second && row.second->GetCommandId() == id &&
                                  !(filterFinished && WalkFinished(row.second)));
                }
                ASSERT_EQ(shown, index.isValid()) << "step " << step << ": task " << id.toStdString();
                if (!shown)
                {
                    continue;
                }
                const CommandStatusPtr status = model.GetStatusAtIndex(proxy.mapToSource(index).row());
                ASSERT_TRUE(status) << "step " << step;
                EXPECT_EQ(id, status->GetCommandId()) << "step " << step;
            }
            for (const auto& kept : others)
            {
                // Skips a server whose rows did change, for instance the target of a rename or one
                // that lost a failed command to this report.
                if (rowsOf(before, kept.second.first) != rowsOf(expected, kept.second.first))
                {
                    continue;
                }
                ASSERT_TRUE(kept.first.isValid()) << "step " << step;
                EXPECT_EQ(kept.second.second, model.GetStatusAtIndex(kept.first.row())) << "step " << step;
            }
        }
        // Counts over all 300 steps: a single model reset would mean rows were rebuilt instead of
        // being inserted, removed or moved.
        EXPECT_EQ(0, resets.count());
    }
}

} // namespace
