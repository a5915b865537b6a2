#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QPaintEngine>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <map>
#include <set>
#include <utility>

#include "testsupport/LogCapture.h"
#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"
#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/client/app/tests/TableKeyWalk.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxstyle/MorvantoStyle.h"

using namespace vyxmaintenance;

namespace
{

CommandStatusPtr Status(const QString& id, eCommandType type, eCommandState state, double percent,
                        const QString& progress, const QString& error)
{
    CommandStatusPtr status(new CommandStatus(id, "10.0.0.9", type, state, 0, percent));
    status->SetProgressDetails(progress);
    status->SetErrorDetails(error);
    return status;
}

QStringList Row(const QAbstractItemModel& model, int row, int role = Qt::DisplayRole)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
    {
        cells << model.index(row, column).data(role).toString();
    }
    return cells;
}

std::vector<QStringList> Rows(const QAbstractItemModel& model, int role = Qt::DisplayRole)
{
    std::vector<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        rows.push_back(Row(model, row, role));
    }
    return rows;
}

const QString kUrlA = "http://10.0.0.1:8070";
const QString kUrlB = "http://10.0.0.2:8070";

TEST(ListLogStatusModelTest, ShowsKindProgressStateAndTheDetailsThatFitTheState)
{
    ListLogStatusModel model;
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "done", "-"),
                        Status("2", ct_loggather, cs_failed, 50, "half", "boom"),
                        Status("3", ct_deletelog, cs_running, 42.37, "copying", "-"),
                        Status("4", ct_cleanlogs, cs_pending, 0, "queued", "-"),
                        Status("5", ct_logstatus, cs_canceled, 10, "-", "stopped"),
                        Status("6", static_cast<eCommandType>(42), cs_disconnected, 10, "-", "gone")});

    const std::vector<QStringList> expected = {{"Download log collection", "100", "Finished", "done"},
                                               {"Gather logs", "50", "Failed", "boom"},
                                               {"Delete log collection", "42.37", "Running", "copying"},
                                               {"Delete all log collections", "0", "Pending", "queued"},
                                               {"Query log status", "10", "Canceled", "stopped"},
                                               {"Unknown command", "10", "Disconnected", "gone"}};
    EXPECT_EQ(expected, Rows(model));
    EXPECT_EQ(QMetaType::Double, model.index(2, 1).data().typeId());
    for (int column = 0; column < 4; ++column)
    {
        EXPECT_TRUE(model.index(0, column).data(Qt::UserRole).toBool());
        EXPECT_FALSE(model.index(1, column).data(Qt::UserRole).toBool());
    }
    // Each cell's whole text is its tool tip, the progress as the bar writes it; other roles
    // answer nothing.
    const std::vector<QStringList> tips = {{"Download log collection", "100.0 %", "Finished", "done"},
                                           {"Gather logs", "50.0 %", "Failed", "boom"},
                                           {"Delete log collection", "42.4 %", "Running", "copying"},
                                           {"Delete all log collections", "0.0 %", "Pending", "queued"},
                                           {"Query log status", "10.0 %", "Canceled", "stopped"},
                                           {"Unknown command", "10.0 %", "Disconnected", "gone"}};
    EXPECT_EQ(tips, Rows(model, Qt::ToolTipRole));
    EXPECT_FALSE(model.index(0, 3).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(0, 3).data(Qt::StatusTipRole).isValid());
    EXPECT_FALSE(model.index(0, 4).isValid());
    EXPECT_FALSE(model.index(6, 0).isValid());
    EXPECT_FALSE(model.parent(model.index(0, 0)).isValid());
    EXPECT_EQ(0, model.rowCount(model.index(0, 0)));
}

TEST(ListLogStatusModelTest, ServersFollowInUrlOrderAndAnEmptyListRemovesOne)
{
    ListLogStatusModel model;
    const CommandStatusPtr firstOfB = Status("b1", ct_fetchlog, cs_running, 1, "b1", "");
    model.Reset(kUrlB, {firstOfB, Status("b2", ct_fetchlog, cs_running, 2, "b2", "")});
    model.Reset(kUrlA, {Status("a1", ct_fetchlog, cs_running, 3, "a1", "")});

    ASSERT_EQ(3, model.rowCount());
    EXPECT_EQ("a1", Row(model, 0).at(3));
    EXPECT_EQ(firstOfB, model.GetStatusAtIndex(1));
    EXPECT_EQ("b2", Row(model, 2).at(3));
    EXPECT_EQ(nullptr, model.GetStatusAtIndex(3));
    EXPECT_EQ(nullptr, model.GetStatusAtIndex(-1));

    model.Reset(kUrlB, {Status("b3", ct_fetchlog, cs_running, 2, "b3", "")});
    EXPECT_EQ(2, model.rowCount());
    model.Reset(kUrlB, {});
    EXPECT_EQ(1, model.rowCount());
    model.RemoveServer(kUrlA);
    EXPECT_EQ(0, model.rowCount());
}

TEST(ListLogStatusModelTest, DisconnectMarksEveryTaskButTheFailedOnes)
{
    ListLogStatusModel model;
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_pending, 0, "p", ""),
                        Status("2", ct_fetchlog, cs_running, 0, "r", ""),
                        Status("3", ct_fetchlog, cs_finished, 0, "f", ""),
                        Status("4", ct_fetchlog, cs_canceled, 0, "", "c"),
                        Status("5", ct_fetchlog, cs_failed, 0, "", "broken")});
    model.Reset(kUrlB, {Status("6", ct_fetchlog, cs_running, 0, "other", "")});
    model.Disconnect(kUrlA);
    model.Disconnect("http://10.9.9.9:8070");

    const QString gone = "Disconnected from Server: " + kUrlA;
    const std::vector<QStringList> expected = {{"Download log collection", "0", "Disconnected", gone},
                                               {"Download log collection", "0", "Disconnected", gone},
                                               {"Download log collection", "0", "Disconnected", gone},
                                               {"Download log collection", "0", "Disconnected", gone},
                                               {"Download log collection", "0", "Failed", "broken"},
                                               {"Download log collection", "0", "Running", "other"}};
    EXPECT_EQ(expected, Rows(model));
}

TEST(ListLogStatusModelTest, CommandsThatFailedInTheClientOverrideAndOutliveTheServersReport)
{
    ListLogStatusModel model;
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "done", ""),
                        Status("2", ct_collectlog, cs_running, 5, "working", "")});
    model.Reset(kUrlB, {Status("b", ct_fetchlog, cs_running, 1, "b", "")});
    // The server reports 1 finished, and knows nothing of 9.
    model.AddCommandOutcome(kUrlA, Status("1", ct_fetchlog, cs_failed, 0, "", "no attachment"));
    model.AddCommandOutcome(kUrlA, Status("9", ct_loggather, cs_failed, 0, "", "timed out"));
    model.AddCommandOutcome(kUrlA, Status("9", ct_loggather, cs_failed, 0, "", "timed out again"));
    model.AddCommandOutcome(kUrlA, CommandStatusPtr());

    const std::vector<QStringList> expected = {{"Download log collection", "0", "Failed", "no attachment"},
                                               {"Create log collection", "5", "Running", "working"},
                                               {"Gather logs", "0", "Failed", "timed out again"},
                                               {"Download log collection", "1", "Running", "b"}};
    EXPECT_EQ(expected, Rows(model));

    // Later reports, an empty one and a disconnect leave them as they are.
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "done", ""),
                        Status("1", ct_fetchlog, cs_finished, 100, "twice", "")});
    EXPECT_EQ((QStringList{"Download log collection", "0", "Failed", "no attachment"}), Row(model, 0));
    EXPECT_EQ((QStringList{"Gather logs", "0", "Failed", "timed out again"}), Row(model, 1));
    EXPECT_EQ(3, model.rowCount());
    model.Reset(kUrlA, {});
    model.Disconnect(kUrlA);
    ASSERT_EQ(3, model.rowCount());
    EXPECT_EQ("no attachment", Row(model, 0).at(3));
    EXPECT_EQ("timed out again", Row(model, 1).at(3));

    // Removing the server removes them too; the other server keeps its rows.
    model.RemoveServer(kUrlA);
    EXPECT_EQ(1, model.rowCount());
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "done", "")});
    EXPECT_EQ("Finished", Row(model, 0).at(2));
}

// The ids of the model's rows, in order.
QStringList Ids(const ListLogStatusModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const CommandStatusPtr status = model.GetStatusAtIndex(row);
        ids << (status ? status->GetCommandId() : QStringLiteral("(no status)"));
    }
    return ids;
}

QList<CommandStatusPtr> Running(const QStringList& ids)
{
    QList<CommandStatusPtr> statuses;
    for (const QString& id : ids)
    {
        statuses << Status(id, ct_fetchlog, cs_running, 5, id, "");
    }
    return statuses;
}

// The rows follow the server's report; a task that comes or goes moves no other row. The client's
// own rows keep their places from their first appearance: one the server does not report yet comes
// after its rows and stays there while the server adds tasks after it and when it reports it; one
// the server stops reporting stays where it was.
TEST(ListLogStatusModelTest, RowsFollowTheReportAndTheClientsOwnRowsKeepTheirPlaces)
{
    ListLogStatusModel model;
    QStringList ids;
    for (int task = 0; task < 40; ++task)
    {
        ids << QStringLiteral("{%1-%2}").arg(task * 7919 % 1000).arg(task);
    }
    model.Reset(kUrlA, Running(ids));
    EXPECT_EQ(ids, Ids(model));

    // A new task in the middle and one that goes: every other row keeps its task.
    std::vector<QPersistentModelIndex> rows;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        rows.emplace_back(model.index(row, 0));
    }
    QStringList next = ids;
    next.insert(17, "{new}");
    next.removeAt(30);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.Reset(kUrlA, Running(next));
    EXPECT_EQ(next, Ids(model));
    EXPECT_EQ(0, layouts.count());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    {
        if (row == 29)
        {
            EXPECT_FALSE(rows[row].isValid());
            continue;
        }
        ASSERT_TRUE(rows[row].isValid()) << row;
        EXPECT_EQ(ids[row], model.GetStatusAtIndex(rows[row].row())->GetCommandId());
    }

    struct Step
    {
        const char* change;
        std::function<void()> make;
        QStringList shown;
    };
    const QStringList three = {"a", "b", "c"};
    const std::vector<Step> steps = {
        {"a transfer the server does not report yet",
         [&] { model.SetReceiving(kUrlA, "r", ct_fetchlog, 10, 100); },
         {"a", "b", "c", "r"}},
        {"the server adds tasks after it",
         [&] {
             model.Reset(kUrlA, Running({"a", "b", "c", "d", "e"}));
         },
         {"a", "b", "c", "r", "d", "e"}},
        {"the server reports it",
         [&] {
             model.Reset(kUrlA, Running({"a", "b", "c", "r", "d", "e"}));
         },
         {"a", "b", "c", "r", "d", "e"}},
        {"a failure in the client",
         [&] { model.AddCommandOutcome(kUrlA, Status("b", ct_fetchlog, cs_failed, 0, "", "x")); },
         {"a", "b", "c", "r", "d", "e"}},
        {"the server forgets them and the task before them",
         [&] {
             model.Reset(kUrlA, Running({"c", "d", "e", "f"}));
         },
         {"b", "c", "r", "d", "e", "f"}},
        {"hidden and shown again",
         [&]
         {
             model.HideServer(kUrlA);
             model.ShowServer(kUrlA);
             model.Reset(kUrlA, Running({"c", "g", "d", "e", "f"}));
         },
         {"b", "c", "r", "g", "d", "e", "f"}},
        {"a new outcome comes last",
         [&] { model.AddCommandOutcome(kUrlA, Status("h", ct_fetchlog, cs_failed, 0, "", "y")); },
         {"b", "c", "r", "g", "d", "e", "f", "h"}},
    };
    model.Reset(kUrlA, Running(three));
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(step.shown, Ids(model));
    }
}

// A poll announces each row whose task shows something else, whatever it is alone, and no other.
TEST(ListLogStatusModelTest, ARowIsAnnouncedWhenAnythingItShowsChanged)
{
    const auto b = [](eCommandType type, eCommandState state, double percent, const char* progress,
                      const char* error) { return Status("b", type, state, percent, progress, error); };
    const struct
    {
        const char* change;
        CommandStatusPtr before;
        CommandStatusPtr after;
        bool shown;
    } changes[] = {
        {"the percent alone", b(ct_fetchlog, cs_running, 5, "b", ""), b(ct_fetchlog, cs_running, 6, "b", ""),
         true},
        {"the details alone", b(ct_fetchlog, cs_running, 5, "b", ""),
         b(ct_fetchlog, cs_running, 5, "further", ""), true},
        {"the state alone", b(ct_fetchlog, cs_running, 5, "b", ""), b(ct_fetchlog, cs_pending, 5, "b", ""),
         true},
        {"the kind alone", b(ct_fetchlog, cs_running, 5, "b", ""), b(ct_deletelog, cs_running, 5, "b", ""),
         true},
        {"the error of a failed task alone", b(ct_fetchlog, cs_failed, 5, "b", "first"),
         b(ct_fetchlog, cs_failed, 5, "b", "broken"), true},
        {"the error of a running task", b(ct_fetchlog, cs_running, 5, "b", ""),
         b(ct_fetchlog, cs_running, 5, "b", "later"), false},
        {"the progress details of a failed task", b(ct_fetchlog, cs_failed, 5, "b", "first"),
         b(ct_fetchlog, cs_failed, 5, "other", "first"), false},
    };
    for (const auto& change : changes)
    {
        // The change alone, or in a poll in which tasks also move (a change of the layout, which
        // views read whole): the row is announced when it shows what it showed before again.
        for (const bool moves : {false, true})
        {
            SCOPED_TRACE(testing::Message() << change.change << (moves ? ", tasks moved" : ""));
            ListLogStatusModel model;
            const auto report = [](const CommandStatusPtr& b, bool moved)
            {
                QList<CommandStatusPtr> statuses =
                    Running(moved ? QStringList{"a", "b", "d", "c"} : QStringList{"a", "b", "c", "d"});
                statuses[1] = b;
                return statuses;
            };
            model.Reset(kUrlA, report(change.before, false));
            QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
            for (const CommandStatusPtr& b : {change.after, change.before})
            {
                QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
                model.Reset(kUrlA, report(b, moves));
                if (moves && b == change.after)
                {
                    ASSERT_EQ(1, layouts.count());
                    continue;
                }
                ASSERT_EQ(change.shown ? 1 : 0, changed.count());
                if (change.shown)
                {
                    EXPECT_EQ(1, changed.at(0).at(0).value<QModelIndex>().row());
                    EXPECT_EQ(1, changed.at(0).at(1).value<QModelIndex>().row());
                    EXPECT_EQ(3, changed.at(0).at(1).value<QModelIndex>().column());
                }
            }
        }
    }
}

// A task the server reports more than once takes its rows once each: the n-th status of an
// identifier takes the n-th row of it that is left, a row goes to one place only, and the others
// are new rows, each showing its own status.
TEST(ListLogStatusModelTest, ATaskReportedTwiceTakesEachRowOnce)
{
    const struct
    {
        QStringList before;
        QStringList after;
        std::vector<int> rowsNow; // where each row of before is now, -1: gone
    } polls[] = {
        {{"x", "a", "y"}, {"a", "a"}, {-1, 0, -1}},
        {{"h", "y", "x", "w", "t"}, {"h", "x", "y", "x", "v", "t"}, {0, 2, 1, -1, 5}},
        {{"a", "b", "a", "c"}, {"c", "a", "a", "a", "b"}, {1, 4, 2, 0}},
    };
    for (const auto& poll : polls)
    {
        SCOPED_TRACE((poll.before.join(",") + " to " + poll.after.join(",")).toStdString());
        ListLogStatusModel model;
        model.Reset(kUrlA, Running(poll.before));
        std::vector<QPersistentModelIndex> rows;
        for (int row = 0; row < model.rowCount(); ++row)
        {
            rows.emplace_back(model.index(row, 0));
        }
        model.Reset(kUrlA, Running(poll.after));
        ASSERT_EQ(poll.after, Ids(model));
        std::vector<int> rowsNow;
        for (const QPersistentModelIndex& row : rows)
        {
            rowsNow.push_back(row.isValid() ? row.row() : -1);
        }
        EXPECT_EQ(poll.rowsNow, rowsNow);
    }
}

// Rows of one identifier are told apart by their order: the n-th row of an identifier stays the
// n-th one's, also where an earlier one goes (with a new task beside, or alone), and a change of one
// announces that one.
TEST(ListLogStatusModelTest, RowsOfOneIdentifierKeepTheirOrder)
{
    for (const bool newTask : {true, false})
    {
        SCOPED_TRACE(newTask ? "a new task comes" : "only the first goes");
        ListLogStatusModel model;
        QList<CommandStatusPtr> report = {Status("a", ct_fetchlog, cs_running, 1, "first a", ""),
                                          Status("b", ct_fetchlog, cs_running, 2, "b", ""),
                                          Status("a", ct_fetchlog, cs_running, 3, "second a", ""),
                                          Status("c", ct_fetchlog, cs_running, 4, "c", ""),
                                          Status("a", ct_fetchlog, cs_running, 5, "third a", "")};
        model.Reset(kUrlA, report);
        std::vector<QPersistentModelIndex> rows;
        for (int row = 0; row < model.rowCount(); ++row)
        {
            rows.emplace_back(model.index(row, 0));
        }
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        report[2] = Status("a", ct_fetchlog, cs_running, 30, "second a", "");
        report.removeAt(0);
        if (newTask)
        {
            report.insert(3, Status("x", ct_fetchlog, cs_running, 6, "x", ""));
        }
        model.Reset(kUrlA, report);

        EXPECT_FALSE(rows[0].isValid());
        const std::vector<int> now =
            newTask ? std::vector<int>{-1, 0, 1, 2, 4} : std::vector<int>{-1, 0, 1, 2, 3};
        for (int row = 1; row < 5; ++row)
        {
            ASSERT_TRUE(rows[row].isValid()) << row;
            EXPECT_EQ(now[row], rows[row].row()) << row;
        }
        ASSERT_EQ(1, changed.count());
        EXPECT_EQ(1, changed.at(0).at(0).value<QModelIndex>().row());
        EXPECT_EQ("second a", Row(model, 1).at(3));
    }
}

// While the client still receives a transfer's file, its row says so with the bytes received,
// whatever the server reports; once the file is stored the row shows the outcome until the server
// reports the task past running, never the server's report from before the end; a failure shows as
// failed, and no late count of a transfer that ended brings the receiving row back.
TEST(ListLogStatusModelTest, ATransferStillArrivingSaysSoUntilItsFileIsStored)
{
    const QStringList fetchReport = {"Download log collection", "100", "Finished",
                                     "Finished streaming of file"};
    const QStringList gatherReport = {"Gather logs", "100", "Finished", "Finished streaming of file"};
    const QStringList stored = {"Download log collection", "100", "Finished", "Stored as \"f.zip\" in /tmp"};
    const QString of = "Receiving file: 1,047,200 of 33,554,432 bytes";
    const QString unknown = "Receiving file: 1,047,200 bytes";
    const QString share = QVariant(1047200 * 100.0 / 33554432).toString();
    enum class Reported
    {
        No,
        Running, // as it was when the transfer began: "0.0 % | Running | Started"
        Finished
    };
    enum class End
    {
        Stored,
        StoredUnderAnotherName,
        Failed
    };
    struct Case
    {
        const char* name;
        eCommandType type;
        qint64 total;
        Reported reported; // what the server reports of the task while the file arrives
        End end;
        QStringList receiving; // kind, progress, state, details (and tool tip of the progress)
        QString progressTip;
        QStringList ended;         // after the end, and after a poll with the report from before it
        QStringList reportedEnded; // after a poll that reports the task finished
    };
    const std::vector<Case> cases = {
        {"reported finished, size known, stored",
         ct_fetchlog,
         33554432,
         Reported::Finished,
         End::Stored,
         {"Download log collection", share, "Running", of},
         "3.1 %",
         fetchReport,
         fetchReport},
        {"reported finished, size unknown, stored",
         ct_loggather,
         -1,
         Reported::Finished,
         End::Stored,
         {"Gather logs", "", "Running", unknown},
         "",
         gatherReport,
         gatherReport},
        {"reported running, stored",
         ct_fetchlog,
         33554432,
         Reported::Running,
         End::Stored,
         {"Download log collection", share, "Running", of},
         "3.1 %",
         stored,
         fetchReport},
        {"not reported, stored under another name",
         ct_fetchlog,
         33554432,
         Reported::No,
         End::StoredUnderAnotherName,
         {"Download log collection", share, "Running", of},
         "3.1 %",
         {"Download log collection", "100", "Finished", "Stored as \"f (2).zip\""},
         {"Download log collection", "100", "Finished", "Stored as \"f (2).zip\""}},
        {"reported finished, failed",
         ct_fetchlog,
         -1,
         Reported::Finished,
         End::Failed,
         {"Download log collection", "", "Running", unknown},
         "",
         {"Download log collection", "0", "Failed", "folder gone"},
         {"Download log collection", "0", "Failed", "folder gone"}},
        {"not reported, stored",
         ct_fetchlog,
         33554432,
         Reported::No,
         End::Stored,
         {"Download log collection", share, "Running", of},
         "3.1 %",
         stored,
         stored},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString id = c.type == ct_loggather ? "g" : "f";
        ListLogStatusModel model;
        LogStatusFilterProxyModel finishedHidden;
        finishedHidden.setSourceModel(&model);
        finishedHidden.SetFilter(true);
        const CommandStatusPtr other = Status("o", ct_collectlog, cs_running, 5, "working", "");
        const auto report = [&](Reported reported)
        {
            const bool finished = reported == Reported::Finished;
            return reported == Reported::No
                       ? QList<CommandStatusPtr>{other}
                       : QList<CommandStatusPtr>{
                             Status(id, c.type, finished ? cs_finished : cs_running, finished ? 100 : 0,
                                    finished ? "Finished streaming of file" : "Started", ""),
                             other};
        };
        model.Reset(kUrlA, report(c.reported));
        model.SetReceiving(kUrlA, id, c.type, 1000, c.total);
        model.SetReceiving(kUrlA, id, c.type, 1047200, c.total);
        model.Reset(kUrlA, report(c.reported)); // a poll meanwhile
        // In the server's row's place, else after its rows.
        const int row = c.reported == Reported::No ? 1 : 0;
        ASSERT_EQ(2, model.rowCount());
        EXPECT_EQ(c.receiving, Row(model, row));
        EXPECT_EQ(c.progressTip, model.index(row, 1).data(Qt::ToolTipRole).toString());
        EXPECT_EQ(2, finishedHidden.rowCount()) << "hidden as finished while it arrives";

        std::vector<QStringList> seen;
        const QMetaObject::Connection changes = QObject::connect(&model, &QAbstractItemModel::dataChanged,
                                                                 [&] { seen.push_back(Row(model, row)); });
        switch (c.end)
        {
        case End::Stored:
            model.EndReceiving(Status(id, c.type, cs_finished, 100, "Stored as \"f.zip\" in /tmp", ""));
            break;
        case End::StoredUnderAnotherName:
            model.AddCommandOutcome(kUrlA,
                                    Status(id, c.type, cs_finished, 100, "Stored as \"f (2).zip\"", ""));
            model.EndReceiving(Status(id, c.type, cs_finished, 100, "Stored as \"f (2).zip\"", ""));
            break;
        case End::Failed:
            model.AddCommandOutcome(kUrlA, Status(id, c.type, cs_failed, 0, "", "folder gone"));
            break;
        }
        // A count told before the end but read after it changes nothing, nor a report from before it.
        model.SetReceiving(kUrlA, id, c.type, 2000000, c.total);
        model.Reset(kUrlA, report(c.reported));
        for (const QStringList& shown : seen)
        {
            EXPECT_NE("Running", shown.at(2)) << "went back to " << shown.join(" | ").toStdString();
        }
        QObject::disconnect(changes);
        ASSERT_EQ(2, model.rowCount());
        EXPECT_EQ(c.ended, Row(model, row));
        model.Reset(kUrlA, report(c.reported == Reported::No ? Reported::No : Reported::Finished));
        EXPECT_EQ(c.reportedEnded, Row(model, row));
    }
}

// A poll answered before a transfer's file was stored may be applied after it, once the server's
// name has come: however late, the task's row goes from the bytes received straight to the
// outcome, never no row and never the task running, whether the server listed the task before
// the end or not, with the user at the server or away at the end, and also where no count of the
// bytes was shown. The server's row shows once a report lists the task past running; a report
// from before the end applied after that brings the outcome back, not the task running.
TEST(ListLogStatusModelTest, AStoredTransfersRowNeverStepsBackHoweverLateAnEarlierReportComes)
{
    const CommandStatusPtr other = Status("o", ct_collectlog, cs_running, 5, "working", "");
    const QList<CommandStatusPtr> unlisted = {other};
    const QList<CommandStatusPtr> running = {
        Status("f", ct_fetchlog, cs_running, 33.3, "Started streaming of file", ""), other};
    const QList<CommandStatusPtr> finished = {
        Status("f", ct_fetchlog, cs_finished, 100, "Finished streaming of file", ""), other};
    const QString stored = "Download log collection | 100 | Finished | Stored as \"f.zip\" in /tmp";
    const QString reported = "Download log collection | 100 | Finished | Finished streaming of file";
    const struct
    {
        const char* road;
        bool listedBefore; // the last report applied before the end lists the task running
        bool away;         // the user is at another server at the end
        bool counted;      // a count of the bytes was shown
    } roads[] = {
        {"not listed before the end", false, false, true},
        {"listed running before the end", true, false, true},
        {"away at the end, not listed before", false, true, true},
        {"away at the end, listed before", true, true, true},
        {"no count shown, listed before", true, false, false},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        ListLogStatusModel model;
        model.Reset(kUrlA, road.listedBefore ? running : unlisted);
        if (road.counted)
        {
            model.SetReceiving(kUrlA, "f", ct_fetchlog, 1000, 3000);
        }
        if (road.away)
        {
            model.HideServer(kUrlA);
        }
        QStringList seen;
        const auto look = [&]
        {
            QString row = "no row";
            for (int at = 0; at < model.rowCount(); ++at)
            {
                row = model.GetStatusAtIndex(at)->GetCommandId() == "f" ? Row(model, at).join(" | ") : row;
            }
            if (seen.isEmpty() || seen.last() != row)
            {
                seen << row;
            }
            return row;
        };
        std::vector<QMetaObject::Connection> watches;
        const auto watch = [&]
        {
            watches = {QObject::connect(&model, &QAbstractItemModel::dataChanged, look),
                       QObject::connect(&model, &QAbstractItemModel::rowsRemoved, look),
                       QObject::connect(&model, &QAbstractItemModel::rowsInserted, look),
                       QObject::connect(&model, &QAbstractItemModel::layoutChanged, look)};
        };
        if (!road.away)
        {
            watch();
        }
        model.EndReceiving(Status("f", ct_fetchlog, cs_finished, 100, "Stored as \"f.zip\" in /tmp", ""));
        if (road.away)
        {
            watch();
            model.ShowServer(kUrlA);
        }
        EXPECT_EQ(stored, look());
        // In the order they are applied: made before the server listed the task, made while the
        // file arrived, made after the end, and one made while the file arrived applied last.
        const struct
        {
            QList<CommandStatusPtr> report;
            QString shown;
        } polls[] = {{unlisted, stored}, {running, stored}, {finished, reported}, {running, stored}};
        for (const auto& poll : polls)
        {
            model.Reset(kUrlA, poll.report);
            EXPECT_EQ(poll.shown, look());
        }
        for (const QMetaObject::Connection& connection : watches)
        {
            QObject::disconnect(connection);
        }
        EXPECT_EQ(QStringList({stored, reported, stored}), seen.mid(seen.indexOf(stored)))
            << seen.join("\n").toStdString();
    }
}

// A file stored while the user was at another server: back at its server, the row shows the
// outcome, not the server's report from before the file arrived, until the server reports more.
TEST(ListLogStatusModelTest, AFileStoredWhileItsServerIsHiddenComesBackAsItsOutcome)
{
    const QList<CommandStatusPtr> running = {Status("f", ct_fetchlog, cs_running, 0, "Started", "")};
    const QStringList stored = {"Download log collection", "100", "Finished", "Stored as \"f.zip\" in /tmp"};
    ListLogStatusModel model;
    model.Reset(kUrlA, running);
    model.SetReceiving(kUrlA, "f", ct_fetchlog, 1000, 4000);
    model.HideServer(kUrlA);
    model.EndReceiving(Status("f", ct_fetchlog, cs_finished, 100, "Stored as \"f.zip\" in /tmp", ""));
    model.ShowServer(kUrlA);
    ASSERT_EQ(1, model.rowCount());
    EXPECT_EQ(stored, Row(model, 0));
    model.Reset(kUrlA, running); // the first poll back, still from before the end
    ASSERT_EQ(1, model.rowCount());
    EXPECT_EQ(stored, Row(model, 0));
    model.Reset(kUrlA, {Status("f", ct_fetchlog, cs_finished, 100, "Finished streaming of file", "")});
    ASSERT_EQ(1, model.rowCount());
    EXPECT_EQ("Finished streaming of file", Row(model, 0).at(3));
}

// A server the user left shows nothing; the client's own rows of it, also those that arrive
// meanwhile, come back with it, the server's reported rows only with its next report.
TEST(ListLogStatusModelTest, AHiddenServerKeepsItsOwnRowsForItsReturn)
{
    ListLogStatusModel model;
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "done", "")});
    model.AddCommandOutcome(kUrlA, Status("2", ct_fetchlog, cs_failed, 0, "", "broken"));
    model.Reset(kUrlB, {Status("b", ct_fetchlog, cs_running, 1, "b", "")});

    model.HideServer(kUrlA);
    model.AddCommandOutcome(kUrlA, Status("1", ct_fetchlog, cs_failed, 0, "", "folder gone"));
    model.Disconnect(kUrlA);
    EXPECT_EQ((std::vector<QStringList>{{"Download log collection", "1", "Running", "b"}}), Rows(model));

    model.ShowServer(kUrlA);
    // In their places as last shown.
    EXPECT_EQ((std::vector<QStringList>{{"Download log collection", "0", "Failed", "folder gone"},
                                        {"Download log collection", "0", "Failed", "broken"},
                                        {"Download log collection", "1", "Running", "b"}}),
              Rows(model));
    model.HideServer(kUrlA);
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "done", "")});
    EXPECT_EQ((std::vector<QStringList>{{"Download log collection", "0", "Failed", "folder gone"},
                                        {"Download log collection", "0", "Failed", "broken"},
                                        {"Download log collection", "1", "Running", "b"}}),
              Rows(model));
}

TEST(ListLogStatusModelTest, RefusedReadsAnswerNothingAndAreLogged)
{
    ListLogStatusModel model;
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_running, 0, "", ""),
                        Status("2", ct_fetchlog, cs_running, 0, "", "")});
    const QModelIndex second = model.index(1, 0);
    VyxTest::LogCapture log;

    EXPECT_FALSE(model.data(QModelIndex()).isValid());
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_running, 0, "", "")});
    EXPECT_FALSE(model.data(second).isValid());
    model.Reset(kUrlA, {});
    EXPECT_FALSE(model.data(second).isValid());

    const char* const expected[] = {"!rIndex.isValid()", "rIndex.row() >= rowCount()",
                                    "mCommandList.empty()"};
    for (const char* message : expected)
    {
        EXPECT_EQ(1u, log.Find(2, "MaintenanceClient", message).size()) << message << "\n" << log.Dump();
    }
}

TEST(LogStatusFilterProxyModelTest, RejectsRowsOfAnyOtherModel)
{
    QStandardItemModel other(2, 4);
    LogStatusFilterProxyModel proxy;
    VyxTest::LogCapture log;
    proxy.setSourceModel(&other);
    EXPECT_EQ(0, proxy.rowCount());
    EXPECT_TRUE(log.Contains(2, "Maintenance", "! p_connection_model")) << log.Dump();
}

class ListLogStatusWidgetTest : public testing::Test
{
protected:
    ListLogStatusWidget page;
    QTableView* view = page.findChild<QTableView*>();
    QPushButton* filter = page.findChild<QPushButton*>();

    QStringList Kinds() const
    {
        QStringList kinds;
        for (const QStringList& row : Rows(*view->model()))
        {
            kinds << row.at(2);
        }
        return kinds;
    }

    // The page at 700x400, shown with `count` running tasks of one server; their identifiers.
    QStringList ShowRunningTasks(int count)
    {
        page.resize(700, 400);
        page.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        QStringList ids;
        for (int task = 0; task < count; ++task)
        {
            ids << QString::number(task);
        }
        page.UpdateWidgetFromCommandList(kUrlA, Running(ids));
        return ids;
    }
};

TEST_F(ListLogStatusWidgetTest, FilterHidesSuccessfullyFinishedTasks)
{
    ASSERT_EQ("Filter finished", filter->text());
    EXPECT_EQ("Do not show successfully finished Jobs in table.", filter->toolTip());
    EXPECT_FALSE(filter->isChecked());

    page.UpdateWidgetFromCommandList(kUrlA, {Status("1", ct_fetchlog, cs_finished, 100, "", ""),
                                             Status("2", ct_fetchlog, cs_failed, 0, "", "x"),
                                             Status("3", ct_fetchlog, cs_running, 5, "", "")});
    EXPECT_EQ(QStringList({"Finished", "Failed", "Running"}), Kinds());

    filter->click();
    EXPECT_EQ(QStringList({"Failed", "Running"}), Kinds());

    // Every new list is filtered as it arrives.
    page.UpdateWidgetFromCommandList(kUrlA, {Status("3", ct_fetchlog, cs_finished, 100, "", ""),
                                             Status("4", ct_fetchlog, cs_pending, 0, "", "")});
    EXPECT_EQ(QStringList({"Pending"}), Kinds());

    filter->click();
    EXPECT_EQ(QStringList({"Finished", "Pending"}), Kinds());

    page.UpdateWidgetFromCommandList(kUrlA, {});
    EXPECT_EQ(0, view->model()->rowCount());
}

// In the program's look, the kind, progress and state columns take the width that a header sizing
// them to their contents over every row gives them: they grow with a wider text, also one changed
// in place, and shrink when it has gone.
TEST_F(ListLogStatusWidgetTest, ColumnsTakeTheWidthOfTheirWidestCell)
{
    VyxTest::ProgramStyle style;
    page.resize(900, 400);
    page.show();
    QTableView reference;
    reference.setModel(view->model());
    reference.setItemDelegate(view->itemDelegate());
    reference.setWordWrap(view->wordWrap());
    reference.horizontalHeader()->setStretchLastSection(true);
    const auto widths = [](QTableView& table) {
        return std::vector<int>{table.columnWidth(0), table.columnWidth(1), table.columnWidth(2)};
    };

    const struct
    {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"short texts",
         [&]
         {
             page.UpdateWidgetFromCommandList(kUrlA, {Status("1", ct_fetchlog, cs_running, 5, "", ""),
                                                      Status("2", ct_fetchlog, cs_pending, 0, "", "")});
         }},
        {"the longest kind and a longer percent",
         [&] {
             page.UpdateWidgetFromCommandList(kUrlB,
                                              {Status("3", ct_listcollections, cs_running, 33.25, "", "")});
         }},
        {"a wider state in place", [&] { page.UpdateToDisconnectState(kUrlA); }},
        {"the widest rows gone",
         [&]
         {
             page.RemoveServer(kUrlB);
             page.UpdateWidgetFromCommandList(kUrlA, {Status("1", ct_fetchlog, cs_running, 5, "", "")});
         }},
        {"a bigger font",
         [&]
         {
             const QString bigger = QStringLiteral("QTableView { font-size: 24px; }");
             view->setStyleSheet(bigger);
             reference.setStyleSheet(bigger);
         }},
    };
    std::vector<int> before = widths(*view);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.change);
        step.make();
        reference.horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
        const std::vector<int> expected = widths(reference);
        EXPECT_NE(before, expected);
        EXPECT_TRUE(QTest::qWaitFor([&] { return widths(*view) == expected; }, 5000))
            << widths(*view)[0] << " " << widths(*view)[1] << " " << widths(*view)[2];
        before = expected;
    }
}

// Past the rows a header measures, a cell scrolled into view still gets the width of its text.
TEST_F(ListLogStatusWidgetTest, ACellScrolledIntoViewGetsTheWidthOfItsText)
{
    VyxTest::ProgramStyle style;
    page.resize(900, 400);
    page.show();
    QList<CommandStatusPtr> statuses;
    for (int task = 0; task < 1500; ++task)
    {
        statuses << Status(QString::number(task), task == 1499 ? ct_listcollections : ct_fetchlog, cs_running,
                           5, "", "");
    }
    page.UpdateWidgetFromCommandList(kUrlA, statuses);
    QTableView reference;
    reference.setModel(view->model());
    reference.setItemDelegate(view->itemDelegate());
    reference.horizontalHeader()->setResizeContentsPrecision(-1);
    reference.horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    const int wanted = reference.columnWidth(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Once everything the page was asked to do has been done.
    for (int pass = 0; pass < 5; ++pass)
    {
        QApplication::processEvents();
    }
    ASSERT_LT(view->columnWidth(0), wanted);

    view->scrollToBottom();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->columnWidth(0) == wanted; }, 5000))
        << view->columnWidth(0) << " against " << wanted;
}

// Rows are fitted as they are painted; the scroll range counts the rows at the end as fitted, so
// that the table scrolled to its end shows its last row whole.
TEST_F(ListLogStatusWidgetTest, ScrolledToTheEndTheLastLongRowIsWhole)
{
    VyxTest::ProgramStyle style;
    page.resize(700, 400);
    page.show();
    QList<CommandStatusPtr> statuses;
    for (int task = 0; task < 100; ++task)
    {
        statuses << Status(QString::number(task), ct_fetchlog, cs_running, 5,
                           QString("Streaming of file %1 of the server's maintenance logs gathered at the "
                                   "studio's second playout server in June")
                               .arg(task),
                           "");
    }
    page.UpdateWidgetFromCommandList(kUrlA, statuses);
    const int usual = view->verticalHeader()->defaultSectionSize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowHeight(0) > usual; }, 5000));

    view->scrollToBottom();
    const QModelIndex last = view->model()->index(99, 3);
    EXPECT_TRUE(QTest::qWaitFor(
        [&]
        {
            const QRect cell = view->visualRect(last);
            return view->rowHeight(99) > usual && cell.top() >= 0 &&
                   cell.bottom() < view->viewport()->height();
        },
        5000))
        << view->visualRect(last).top() << " " << view->visualRect(last).bottom() << " in "
        << view->viewport()->height() << ", row of " << view->rowHeight(99);
}

// A view brought to its end by rows that went below it is at its end, also before Qt has laid it
// out again (its scroll bar still counting the rows that went): rows that come after the last in
// the next change, before that layout, are followed.
TEST_F(ListLogStatusWidgetTest, AViewAtItsEndFollowsRowsThatComeBeforeItIsLaidOutAgain)
{
    const QStringList ids = ShowRunningTasks(100);
    VyxTest::TableKeyWalk walk(*view);
    walk.Look();
    // Row 60 ends at the bottom of the view.
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(view->verticalHeader()->sectionPosition(60) + view->rowHeight(60) -
                  view->viewport()->height());
    walk.Look();
    ASSERT_LT(bar->value(), bar->maximum());

    page.UpdateWidgetFromCommandList(kUrlA, Running(ids.mid(0, 61)));
    page.UpdateWidgetFromCommandList(kUrlA, Running(ids.mid(0, 61) + QStringList{"new 1", "new 2"}));
    walk.Look();
    EXPECT_EQ(bar->maximum(), bar->value());
    EXPECT_EQ(view->viewport()->height(), view->rowViewportPosition(62) + view->rowHeight(62));
}

// A view near its end keeps its place where a poll takes rows below it and lengthens the details
// of rows in view, though the rows left end above the place until the lengthened rows are fitted.
TEST_F(ListLogStatusWidgetTest, AViewNearItsEndKeepsItsPlaceWhereRowsBelowGoAndRowsInViewGrow)
{
    VyxTest::ProgramStyle style;
    const QStringList ids = ShowRunningTasks(100);
    VyxTest::TableKeyWalk walk(*view);
    walk.Look();
    QScrollBar* bar = view->verticalScrollBar();
    const int usual = view->verticalHeader()->defaultSectionSize();
    bar->setValue(bar->maximum() - usual - 5);
    walk.Look();
    const int top = view->rowAt(0);
    const int topY = view->rowViewportPosition(top);

    // The last three tasks go; the three before them get details of several lines.
    QList<CommandStatusPtr> polled = Running(ids.mid(0, 97));
    for (int task = 94; task < 97; ++task)
    {
        polled[task] = Status(ids.at(task), ct_fetchlog, cs_running, 5,
                              "Streaming of file part 1 of the maintenance logs gathered at the studio's "
                              "second playout server in June, to /home/maintenance-operator/Documents",
                              "");
    }
    page.UpdateWidgetFromCommandList(kUrlA, polled);
    walk.Look();
    ASSERT_GT(view->rowHeight(96), usual);
    EXPECT_EQ(topY, view->rowViewportPosition(top));
    EXPECT_LT(bar->value(), bar->maximum());
}

// One server's rows; of each ten rows, the first `longPerTen` (counted from `round`) have long
// details that wrap, the name a package was stored under with a folder of its own, the others a
// short text. Each round words every text anew and moves the long rows by one.
QList<CommandStatusPtr> RowsWithLongDetails(int rows, int longPerTen, int round = 0)
{
    QList<CommandStatusPtr> statuses;
    for (int task = 0; task < rows; ++task)
    {
        const bool isLong = (task + round) % 10 < longPerTen;
        const QString details =
            isLong ? StoredTaskDetails(
                         QStringLiteral("/home/maintenance-operator/Documents/server logs/"
                                        "studio-b-playout-%1/round %2/maintenance_logs_demo (2).tar")
                             .arg(task)
                             .arg(round),
                         QStringLiteral("maintenance_logs_demo.tar"))
                   : QStringLiteral("Streaming of file part %1 of round %2").arg(task).arg(round);
        // Kinds and states stay: a poll changes the texts in place.
        const bool gathered = task % 2 == 0;
        statuses << Status(QString::number(task), gathered ? ct_loggather : ct_fetchlog,
                           gathered ? cs_finished : cs_running, gathered ? 100 : task % 100, details, "");
    }
    return statuses;
}

// In the program's look, every keyboard move and every row the program selects leaves the current
// row whole in view, also right after a poll changed the rows' heights before the table painted;
// paging from one end to the other shows every row on the way. Rows below the view keep their
// height until painted, so the moves must not count with it.
TEST(ListLogStatusKeyboardTest, EveryMoveKeepsTheCurrentRowInViewAndPagingShowsEveryRow)
{
    VyxTest::ProgramStyle style;
    using Walk = VyxTest::TableKeyWalk;
    const auto pageThrough = [](Qt::Key toStart, Qt::Key key)
    {
        return [toStart, key](ListLogStatusWidget&, Walk& walk, int rows)
        {
            const bool down = key == Qt::Key_PageDown || key == Qt::Key_Down;
            QStringList wrong;
            // The first key of all makes the first row current, whichever it is.
            for (const Qt::Key press : {Qt::Key_Home, toStart})
            {
                const QString start = walk.Press(press, Qt::ControlModifier);
                if (!start.isEmpty())
                {
                    wrong << "at the start: " + start;
                }
            }
            walk.ForgetShown();
            wrong << walk.PressUntil(key, down ? rows - 1 : 0);
            const QString unshown = walk.Unshown();
            if (!unshown.isEmpty())
            {
                wrong << unshown;
            }
            return wrong;
        };
    };
    const QSize wide(1000, 600);
    const QSize small(700, 400);
    // Paging walks 2000 rows: more than a header measures for the columns, and every page boundary
    // meets the long rows' pattern many times over; the jumps go over 10000.
    const struct
    {
        const char* road;
        int rows;
        int longPerTen;
        QSize size;
        std::function<QStringList(ListLogStatusWidget&, Walk&, int)> walk;
    } cases[] = {
        {"Page Down, 1 long row in 10", 2000, 1, wide, pageThrough(Qt::Key_Home, Qt::Key_PageDown)},
        {"Page Down, 8 long rows in 10", 2000, 8, wide, pageThrough(Qt::Key_Home, Qt::Key_PageDown)},
        {"Page Up from the end, 1 long row in 10", 2000, 1, wide, pageThrough(Qt::Key_End, Qt::Key_PageUp)},
        {"Page Up from the end, 8 long rows in 10", 2000, 8, wide, pageThrough(Qt::Key_End, Qt::Key_PageUp)},
        {"Page Down, a small list", 60, 1, small, pageThrough(Qt::Key_Home, Qt::Key_PageDown)},
        {"Page Up, a small list", 60, 1, small, pageThrough(Qt::Key_End, Qt::Key_PageUp)},
        {"Page Down, 6 long rows in 10, a small list", 60, 6, small,
         pageThrough(Qt::Key_Home, Qt::Key_PageDown)},
        {"Page Up, 6 long rows in 10, a small list", 60, 6, small, pageThrough(Qt::Key_End, Qt::Key_PageUp)},
        {"arrow down, a small list", 60, 3, small, pageThrough(Qt::Key_Home, Qt::Key_Down)},
        {"arrow up, a small list", 60, 3, small, pageThrough(Qt::Key_End, Qt::Key_Up)},
        {"Home and End in a row, Ctrl+End and Ctrl+Home", 10000, 8, wide,
         [](ListLogStatusWidget&, Walk& walk, int)
         {
             QStringList wrong;
             for (const auto& [key, modifiers] :
                  {std::pair(Qt::Key_Home, Qt::ControlModifier), std::pair(Qt::Key_PageDown, Qt::NoModifier),
                   std::pair(Qt::Key_End, Qt::NoModifier), std::pair(Qt::Key_Home, Qt::NoModifier),
                   std::pair(Qt::Key_End, Qt::ControlModifier), std::pair(Qt::Key_Home, Qt::ControlModifier),
                   std::pair(Qt::Key_End, Qt::ControlModifier)})
             {
                 const QString fault = walk.Press(key, modifiers);
                 if (!fault.isEmpty())
                 {
                     wrong << QKeySequence(key | modifiers).toString() + ": " + fault;
                 }
             }
             return wrong;
         }},
        {"rows the program selects far apart", 10000, 8, wide,
         [](ListLogStatusWidget&, Walk& walk, int)
         {
             QStringList wrong;
             for (const int row : {5000, 9999, 17, 7321, 9990, 0, 4444})
             {
                 const QString fault = walk.Select(row);
                 if (!fault.isEmpty())
                 {
                     wrong << QStringLiteral("row %1: %2").arg(row).arg(fault);
                 }
             }
             return wrong;
         }},
        {"Ctrl+End and Ctrl+Home right after polls that lengthened the rows there", 2000, 1, wide,
         [](ListLogStatusWidget& page, Walk& walk, int rows)
         {
             QStringList wrong;
             walk.Press(Qt::Key_Home, Qt::ControlModifier);
             for (int round = 1; round <= 8; ++round)
             {
                 // Before the table paints again.
                 page.UpdateWidgetFromCommandList(kUrlA, RowsWithLongDetails(rows, round, round));
                 const bool toEnd = round % 2 == 1;
                 const QString fault = walk.Press(toEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
                 if (!fault.isEmpty())
                 {
                     wrong << QStringLiteral("round %1, %2: %3")
                                  .arg(round)
                                  .arg(toEnd ? "end" : "start")
                                  .arg(fault);
                 }
             }
             return wrong;
         }},
        {"Page Down and Page Up, each right after a poll that moved the long rows", 300, 6, wide,
         [](ListLogStatusWidget& page, Walk& walk, int rows)
         {
             QStringList wrong;
             int round = 0;
             walk.Press(Qt::Key_Home, Qt::ControlModifier);
             for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp})
             {
                 const int end = key == Qt::Key_PageDown ? rows - 1 : 0;
                 for (int press = 0; press < rows && walk.CurrentRow() != end; ++press)
                 {
                     page.UpdateWidgetFromCommandList(kUrlA, RowsWithLongDetails(rows, 6, ++round));
                     const QString fault = walk.Press(key);
                     if (!fault.isEmpty())
                     {
                         wrong << QStringLiteral("round %1: %2").arg(round).arg(fault);
                     }
                 }
                 if (walk.CurrentRow() != end)
                 {
                     wrong << QStringLiteral("row %1 not reached").arg(end);
                 }
             }
             return wrong;
         }},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.road);
        ListLogStatusWidget page;
        page.resize(test.size);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.UpdateWidgetFromCommandList(kUrlA, RowsWithLongDetails(test.rows, test.longPerTen));
        QTableView* view = page.findChild<QTableView*>();
        view->setFocus();
        Walk walk(*view);
        walk.Look();
        const QStringList wrong = test.walk(page, walk, test.rows);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 6).join("\n").toStdString();
    }
}

// A task of the poll table: its number leads its details, so that its row is found by it.
struct PolledTask
{
    int number;
    eCommandState state;
    bool isLong;
    bool huge = false; // an error of 40,000 characters, many views high
};

QList<CommandStatusPtr> PolledStatuses(const std::vector<PolledTask>& tasks)
{
    QList<CommandStatusPtr> statuses;
    for (const PolledTask& task : tasks)
    {
        QString details = QStringLiteral("#%1 Streaming of file part %1").arg(task.number);
        if (task.isLong)
        {
            details +=
                QStringLiteral(" of the maintenance logs gathered at the studio's second playout server "
                               "in June, to /home/maintenance-operator/Documents/server logs/"
                               "studio-b-playout-%1/maintenance_logs_demo (2).tar")
                    .arg(task.number);
        }
        if (task.huge)
        {
            for (int line = 0; details.size() < 40000; ++line)
            {
                details += QStringLiteral(" line %1 of the error the server reported while it gathered the "
                                          "logs of the studio's second playout server;")
                               .arg(line);
            }
        }
        statuses << Status(QString::number(task.number), ct_fetchlog, task.state,
                           task.state == cs_finished ? 100 : task.number % 100, details, "");
    }
    return statuses;
}

// The table's row of the task, -1 where it shows none.
int RowOfTask(const QTableView& view, int number)
{
    const QString lead = QStringLiteral("#%1 ").arg(number);
    for (int row = 0; row < view.model()->rowCount(); ++row)
    {
        if (view.model()->index(row, 3).data().toString().startsWith(lead))
        {
            return row;
        }
    }
    return -1;
}

int TaskOfRow(const QTableView& view, int row)
{
    return view.model()->index(row, 3).data().toString().section(QLatin1Char(' '), 0, 0).mid(1).toInt();
}

// What a poll of the table brings, with the tasks around the view as they were.
struct PollAround
{
    std::vector<PolledTask>& tasks;
    int top;      // the task at the top of the view
    int selected; // the selected task
    int bottom;   // the last task in view
    // The place of the task in the list.
    size_t At(int number) const
    {
        return static_cast<size_t>(std::find_if(tasks.begin(), tasks.end(),
                                                [&](const PolledTask& task)
                                                { return task.number == number; }) -
                                   tasks.begin());
    }
};

// In the program's look, at 700x400 and 1200x600, with a task selected in the middle of a long list
// (or near the bottom of the view, or at the end, or below a tall row read at the top): whatever a
// poll adds, removes, moves, finishes or lengthens elsewhere, the row at the top of the view keeps its
// place on the screen and its height (where its task goes, the row after it keeps its place), the
// selected task stays selected and current and keeps its place, a view at its end stays exactly at
// its end (the selected row with it as far as it can), and a selected row whole in view stays whole
// in view also when rows above it in view grow or the window narrows. No task's row goes and comes
// again.
TEST(ListLogStatusPollTest, APollKeepsWhatTheUserReadsInPlace)
{
    VyxTest::ProgramStyle style;
    enum Start
    {
        kMiddle,     // the selected row in the middle of the view
        kLow,        // the selected row the last whole one in view
        kEnd,        // Ctrl+End
        kTallTop,    // a tall row read at the top, begun above the view, the selected row below it
        kDeepInHuge, // a selected row many views high read by keyboard 4 views deep
    };
    enum Kept
    {
        kTopAndSelected, // the top row and the selected row keep their places
        kTop,            // the top row keeps its place, the selected row stays selected and whole in view
        kTopGone,        // the top row's task is gone: the row after it keeps its place
        kSelectedWhole,  // the selected row stays whole in view
        kAtEnd,          // the view stays at its end, the selected row whole in it
        kHiddenSelected, // the selected task is hidden: the next one takes its place, current and selected
    };
    const auto finish = [](PollAround& poll, std::initializer_list<int> numbers)
    {
        for (const int number : numbers)
        {
            poll.tasks[poll.At(number)].state = cs_finished;
        }
    };
    const auto lengthen = [](PollAround& poll, int from, int to)
    {
        for (int number = from; number <= to; ++number)
        {
            const size_t at = poll.At(number);
            if (at < poll.tasks.size())
            {
                poll.tasks[at].isLong = true;
            }
        }
    };
    // Tasks still running finish, each one given or else the next.
    const auto finishApart = [](PollAround& poll, std::initializer_list<int> numbers)
    {
        for (const int number : numbers)
        {
            size_t at = poll.At(number);
            at += poll.tasks[at].state == cs_finished ? 1 : 0;
            poll.tasks[at].state = cs_finished;
        }
    };
    // Every `step`-th task from `from` to `to` finishes, but for the top and the selected one.
    const auto finishEvery = [](PollAround& poll, int from, int to, int step)
    {
        for (int number = std::max(from, 0); number <= to; number += step)
        {
            const size_t at = poll.At(number);
            if (number != poll.top && number != poll.selected && at < poll.tasks.size())
            {
                poll.tasks[at].state = cs_finished;
            }
        }
    };
    // Hundreds of tasks far apart above and below the view go and others move far.
    const auto shuffle = [](PollAround& poll)
    {
        std::vector<PolledTask> above;
        std::vector<PolledTask> inView;
        std::vector<PolledTask> below;
        std::vector<PolledTask> moved;
        for (const PolledTask& task : poll.tasks)
        {
            auto& part = task.number < poll.top - 5 ? above : task.number > poll.bottom + 5 ? below : inView;
            if (&part == &inView || task.number % 7 != 3)
            {
                (&part == &inView || task.number % 11 != 5 ? part : moved).push_back(task);
            }
        }
        for (size_t i = 0; i < moved.size(); ++i)
        {
            auto& part = i % 2 == 0 ? above : below;
            part.insert(part.begin() + static_cast<long>((i * 977) % (part.size() + 1)), moved[i]);
        }
        poll.tasks = above;
        poll.tasks.insert(poll.tasks.end(), inView.begin(), inView.end());
        poll.tasks.insert(poll.tasks.end(), below.begin(), below.end());
    };
    const auto remove = [](PollAround& poll, std::initializer_list<int> numbers)
    {
        for (const int number : numbers)
        {
            poll.tasks.erase(poll.tasks.begin() + static_cast<long>(poll.At(number)));
        }
    };
    const struct
    {
        const char* change;
        bool filter;
        Start start;
        Kept kept;
        std::function<void(PollAround&, ListLogStatusWidget&)> poll;
    } cases[] = {
        {"two tasks finish, one above the view and one below", false, kMiddle, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&) {
             finish(poll, {poll.top - 7, poll.bottom + 9});
         }},
        {"six tasks finish far apart, above, in and below the view", false, kMiddle, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&)
         {
             finish(poll, {poll.top - 40, poll.top - 21, poll.top - 7, poll.selected + 1, poll.bottom + 3,
                           poll.bottom + 30});
         }},
        {"two tasks finish around the view while the filter hides finished ones", true, kMiddle,
         kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&) {
             finish(poll, {poll.top - 7, poll.bottom + 9});
         }},
        {"tasks finish above the view and in view below the selected one, the filter on", true, kMiddle,
         kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&) {
             finish(poll, {poll.top - 2, poll.selected + 2});
         }},
        {"tasks finish far apart above, in and below the view, the filter on", true, kMiddle, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&)
         {
             finishApart(poll, {poll.top - 30, poll.top - 21, poll.top - 12, poll.top - 3, poll.selected + 2,
                                poll.bottom + 4, poll.bottom + 13, poll.bottom + 22, poll.bottom + 31});
         }},
        {"the selected task finishes among others far apart, the filter on", true, kMiddle, kHiddenSelected,
         [&](PollAround& poll, ListLogStatusWidget&)
         {
             finishApart(poll, {poll.top - 30, poll.top - 21, poll.top - 12, poll.top - 3, poll.selected,
                                poll.bottom + 4, poll.bottom + 13, poll.bottom + 22, poll.bottom + 31});
         }},
        {"ten tasks removed above the view", false, kMiddle, kTopAndSelected,
         [](PollAround& poll, ListLogStatusWidget&)
         {
             const size_t at = poll.At(poll.top) - 15;
             poll.tasks.erase(poll.tasks.begin() + static_cast<long>(at),
                              poll.tasks.begin() + static_cast<long>(at + 10));
         }},
        {"tasks added above the view and at the end", false, kMiddle, kTopAndSelected,
         [](PollAround& poll, ListLogStatusWidget&)
         {
             const size_t at = poll.At(poll.top) - 4;
             poll.tasks.insert(poll.tasks.begin() + static_cast<long>(at),
                               {PolledTask{100001, cs_running, true}, PolledTask{100002, cs_pending, false}});
             poll.tasks.push_back(PolledTask{100003, cs_running, true});
         }},
        {"hundreds of tasks far apart go and others move far", false, kMiddle, kTop,
         [&](PollAround& poll, ListLogStatusWidget&) { shuffle(poll); }},
        {"rows above and below the view lengthened", false, kMiddle, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&)
         {
             lengthen(poll, poll.top - 20, poll.top - 1);
             lengthen(poll, poll.bottom + 1, poll.bottom + 20);
         }},
        {"the selected task finishes", false, kMiddle, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&) { finish(poll, {poll.selected}); }},
        {"the selected task finishes while the filter hides finished ones", true, kMiddle, kHiddenSelected,
         [&](PollAround& poll, ListLogStatusWidget&) {
             finish(poll, {poll.selected, poll.top - 3});
         }},
        {"the top row's task goes", false, kMiddle, kTopGone,
         [&](PollAround& poll, ListLogStatusWidget&) {
             remove(poll, {poll.top, poll.top - 5});
         }},
        {"the top row's task finishes among many far apart, the filter on", true, kMiddle, kTopGone,
         [&](PollAround& poll, ListLogStatusWidget&)
         {
             finishEvery(poll, poll.top - 90, poll.bottom + 90, 9);
             finish(poll, {poll.top});
         }},
        {"six tasks finish around a tall row read at the top, the filter on", true, kTallTop, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&)
         {
             finishApart(poll, {poll.top - 8, poll.top - 5, poll.top - 2, poll.selected + 2,
                                poll.selected + 5, poll.selected + 8});
         }},
        {"six tasks finish around a row read 4 views deep, the filter on", true, kDeepInHuge, kTopAndSelected,
         [&](PollAround& poll, ListLogStatusWidget&) {
             finishApart(
                 poll, {poll.top - 8, poll.top - 5, poll.top - 2, poll.top + 2, poll.top + 5, poll.top + 8});
         }},
        {"many tasks finish far apart around a tall row read at the top, the filter on", true, kTallTop, kTop,
         [&](PollAround& poll, ListLogStatusWidget&)
         { finishEvery(poll, poll.top - 200, poll.bottom + 200, 7); }},
        {"rows in view above the selected one lengthen", false, kLow, kSelectedWhole,
         [&](PollAround& poll, ListLogStatusWidget&) { lengthen(poll, poll.top, poll.selected - 1); }},
        {"the window narrows", false, kLow, kSelectedWhole,
         [](PollAround&, ListLogStatusWidget& page) { page.resize(page.width() - 250, page.height()); }},
        {"at the end, the last rows lengthen", false, kEnd, kAtEnd,
         [&](PollAround& poll, ListLogStatusWidget&) { lengthen(poll, poll.top, poll.selected); }},
        {"at the end, the window narrows", false, kEnd, kAtEnd,
         [](PollAround&, ListLogStatusWidget& page) { page.resize(page.width() - 250, page.height()); }},
        {"at the end, tasks near the end go", false, kEnd, kAtEnd,
         [&](PollAround& poll, ListLogStatusWidget&) {
             remove(poll, {poll.selected - 1, poll.selected - 4, poll.top + 1, poll.top - 6});
         }},
        {"at the end, tasks near the end move", false, kEnd, kAtEnd,
         [](PollAround& poll, ListLogStatusWidget&)
         {
             const size_t at = poll.At(poll.top);
             std::swap(poll.tasks[at + 1], poll.tasks[at - 9]);
             std::swap(poll.tasks[at + 3], poll.tasks[at - 30]);
         }},
        {"at the end, three long tasks come after the last", false, kEnd, kAtEnd,
         [](PollAround& poll, ListLogStatusWidget&)
         {
             for (const int number : {100001, 100002, 100003})
             {
                 poll.tasks.push_back(PolledTask{number, cs_running, true});
             }
         }},
    };
    for (const QSize size : {QSize(700, 400), QSize(1200, 600)})
    {
        for (const auto& test : cases)
        {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << ", " << test.change);
            std::vector<PolledTask> tasks;
            for (int number = 0; number < 3000; ++number)
            {
                tasks.push_back(PolledTask{number, number % 5 == 4 ? cs_finished : cs_running,
                                           number % 10 < 3, test.start == kDeepInHuge && number == 151});
            }
            ListLogStatusWidget page;
            page.resize(size);
            page.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
            if (test.filter)
            {
                page.SlotFilterFinished(true);
            }
            page.UpdateWidgetFromCommandList(kUrlA, PolledStatuses(tasks));
            QTableView* view = page.findChild<QTableView*>();
            view->setFocus();
            VyxTest::TableKeyWalk walk(*view);
            walk.Look();
            // The user's place: a selected task, the view around it.
            if (test.start == kEnd)
            {
                // The first key makes the first row current.
                walk.Press(Qt::Key_Home, Qt::ControlModifier);
                ASSERT_EQ(QString(), walk.Press(Qt::Key_End, Qt::ControlModifier));
            }
            else
            {
                const QModelIndex middle = view->model()->index(RowOfTask(*view, 151), 0);
                view->selectionModel()->setCurrentIndex(middle, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
                view->scrollTo(middle, test.start == kLow ? QAbstractItemView::PositionAtBottom
                                                          : QAbstractItemView::PositionAtCenter);
                ASSERT_EQ(QString(), walk.Look());
                if (test.start == kDeepInHuge)
                {
                    // Page Down reads the current row, task 151, a view at a time.
                    for (int page = 0; page < 4; ++page)
                    {
                        walk.Press(Qt::Key_PageDown);
                    }
                    ASSERT_EQ(QString(), walk.Look());
                    ASSERT_EQ(RowOfTask(*view, 151), view->currentIndex().row());
                    ASSERT_LT(view->rowViewportPosition(view->currentIndex().row()),
                              -3 * view->viewport()->height());
                }
                if (test.start == kTallTop)
                {
                    // Task 150's long details are read to their last 20 px, more than a row of one
                    // line would keep in view.
                    const int tall = RowOfTask(*view, 150);
                    view->verticalScrollBar()->setValue(view->verticalHeader()->sectionPosition(tall) +
                                                        view->rowHeight(tall) - 20);
                    ASSERT_EQ(QString(), walk.Look());
                    ASSERT_GT(view->rowHeight(tall), 20 + view->verticalHeader()->defaultSectionSize());
                    ASSERT_EQ(tall, view->rowAt(0));
                }
            }
            const int room = view->viewport()->height();
            const int topRow = view->rowAt(0);
            const int selectedRow = view->currentIndex().row();
            ASSERT_TRUE(view->selectionModel()->isRowSelected(selectedRow, QModelIndex()));
            int bottomRow = view->rowAt(room - 1);
            bottomRow = bottomRow < 0 ? view->model()->rowCount() - 1 : bottomRow;
            std::vector<PolledTask> polled = tasks;
            PollAround around{polled, TaskOfRow(*view, topRow), TaskOfRow(*view, selectedRow),
                              TaskOfRow(*view, bottomRow)};
            const int topY = view->rowViewportPosition(topRow);
            const int topHeight = view->rowHeight(topRow);
            const int selectedY = view->rowViewportPosition(selectedRow);
            const int next = TaskOfRow(*view, selectedRow + 1);
            // The tasks after the top one in view, where each begins.
            std::vector<std::pair<int, int>> belowTop;
            for (int row = topRow + 1; row <= bottomRow; ++row)
            {
                belowTop.emplace_back(TaskOfRow(*view, row), view->rowViewportPosition(row));
            }

            // The tasks whose rows went, and those whose rows came.
            QSet<int> went;
            QSet<int> came;
            const QMetaObject::Connection removals =
                QObject::connect(view->model(), &QAbstractItemModel::rowsAboutToBeRemoved,
                                 [&](const QModelIndex&, int first, int last)
                                 {
                                     for (int row = first; row <= last; ++row)
                                     {
                                         went.insert(TaskOfRow(*view, row));
                                     }
                                 });
            const QMetaObject::Connection insertions =
                QObject::connect(view->model(), &QAbstractItemModel::rowsInserted,
                                 [&](const QModelIndex&, int first, int last)
                                 {
                                     for (int row = first; row <= last; ++row)
                                     {
                                         came.insert(TaskOfRow(*view, row));
                                     }
                                 });
            test.poll(around, page);
            if (polled.size() != tasks.size() ||
                !std::equal(polled.begin(), polled.end(), tasks.begin(),
                            [](const PolledTask& a, const PolledTask& b)
                            { return a.number == b.number && a.state == b.state && a.isLong == b.isLong; }))
            {
                page.UpdateWidgetFromCommandList(kUrlA, PolledStatuses(polled));
            }
            QObject::disconnect(removals);
            QObject::disconnect(insertions);
            EXPECT_EQ(QSet<int>(), went & came) << "rows that went and came again";
            const QString look = walk.Look();

            const int selectedNow = RowOfTask(*view, around.selected);
            const auto placeOf = [&](int number)
            {
                const int row = RowOfTask(*view, number);
                return row < 0
                           ? QStringLiteral("task %1 not shown").arg(number)
                           : QStringLiteral("task %1 at %2").arg(number).arg(view->rowViewportPosition(row));
            };
            const auto expectSelected = [&]
            {
                EXPECT_EQ(QString(), look);
                EXPECT_EQ(selectedNow, view->currentIndex().row());
                EXPECT_TRUE(selectedNow >= 0 &&
                            view->selectionModel()->isRowSelected(selectedNow, QModelIndex()))
                    << "selected: " << view->selectionModel()->selectedRows().size() << " rows";
            };
            switch (test.kept)
            {
            case kTopAndSelected:
                EXPECT_EQ(QStringLiteral("task %1 at %2").arg(around.selected).arg(selectedY),
                          placeOf(around.selected));
                [[fallthrough]];
            case kTop:
                EXPECT_EQ(QStringLiteral("task %1 at %2").arg(around.top).arg(topY), placeOf(around.top));
                EXPECT_EQ(topHeight, view->rowHeight(std::max(RowOfTask(*view, around.top), 0)));
                expectSelected();
                break;
            case kTopGone:
            {
                EXPECT_EQ(QStringLiteral("task %1 not shown").arg(around.top), placeOf(around.top));
                const auto stays =
                    std::find_if(belowTop.begin(), belowTop.end(),
                                 [&](const auto& task) { return RowOfTask(*view, task.first) >= 0; });
                ASSERT_NE(belowTop.end(), stays);
                EXPECT_EQ(QStringLiteral("task %1 at %2").arg(stays->first).arg(stays->second),
                          placeOf(stays->first));
                expectSelected();
                break;
            }
            case kSelectedWhole:
                expectSelected();
                break;
            case kAtEnd:
                // The selected row may leave the view: the view follows the end.
                EXPECT_EQ(selectedNow, view->currentIndex().row());
                EXPECT_TRUE(selectedNow >= 0 &&
                            view->selectionModel()->isRowSelected(selectedNow, QModelIndex()));
                EXPECT_EQ(view->verticalScrollBar()->maximum(), view->verticalScrollBar()->value());
                EXPECT_EQ(view->viewport()->height(),
                          view->rowViewportPosition(view->model()->rowCount() - 1) +
                              view->rowHeight(view->model()->rowCount() - 1));
                break;
            case kHiddenSelected:
                EXPECT_EQ(QStringLiteral("task %1 at %2").arg(around.top).arg(topY), placeOf(around.top));
                EXPECT_EQ(QString(), look);
                EXPECT_EQ(-1, selectedNow);
                EXPECT_EQ(QStringLiteral("task %1 at %2").arg(next).arg(selectedY), placeOf(next));
                EXPECT_EQ(RowOfTask(*view, next), view->currentIndex().row());
                EXPECT_TRUE(view->selectionModel()->isRowSelected(RowOfTask(*view, next), QModelIndex()));
                EXPECT_EQ(1, view->selectionModel()->selectedRows().size());
                break;
            }
        }
    }
}

// Notches of the mouse wheel over the table, sent at once as a quick turn: nothing is painted
// between them. Positive: down.
void TurnWheel(QTableView& view, int notches)
{
    const QPoint at(view.viewport()->width() / 2, view.viewport()->height() / 2);
    for (int notch = 0; notch < std::abs(notches); ++notch)
    {
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }
}

// How the user reached the middle of a long list.
enum class Reach
{
    kScrollBar,   // the scroll bar dragged
    kEndAndWheel, // Ctrl+End, then the wheel up
    kWheel,       // the wheel down from the top
    kKeyboard,    // Ctrl+Home, then Page Down
};

std::ostream& operator<<(std::ostream& out, Reach reach)
{
    const char* names[] = {"the scroll bar", "Ctrl+End and the wheel", "the wheel", "Page Down"};
    return out << names[static_cast<int>(reach)];
}

// How tasks leave the page.
enum Leaves
{
    kDropped,          // gone from the report
    kFinishedFilterOn, // finished with the filter on
    kFilterSwitchedOn, // finished, then hidden by the filter switched on
};

std::ostream& operator<<(std::ostream& out, Leaves leaves)
{
    const char* names[] = {"dropped", "finished with the filter on", "the filter switched on"};
    return out << names[leaves];
}

// The user reads from the middle of a list of 600 tasks whose details wrap to two lines, at
// 700x400 (or `size`) in the program's look, brought there by `reach`, the top row cut by 20 px.
// Reached by the scroll bar or the wheel, the rows above the view were never painted.
class ReadingFromTheMiddle
{
public:
    ListLogStatusWidget page;
    QTableView* view = page.findChild<QTableView*>();
    std::vector<PolledTask> tasks;
    // Details other than the usual, by task.
    std::map<int, QString> details;
    std::unique_ptr<VyxTest::TableKeyWalk> walk;
    QSize size{700, 400};

    void Start(Reach reach, bool filterFinished)
    {
        for (int number = 0; number < 600; ++number)
        {
            tasks.push_back(PolledTask{number, cs_running, false});
        }
        page.resize(size);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.SlotFilterFinished(filterFinished);
        Report();
        view->setFocus();
        walk = std::make_unique<VyxTest::TableKeyWalk>(*view);
        walk->Look();
        QScrollBar* bar = view->verticalScrollBar();
        switch (reach)
        {
        case Reach::kScrollBar:
            bar->setValue(bar->maximum() / 2);
            break;
        case Reach::kEndAndWheel:
            walk->Press(Qt::Key_Home, Qt::ControlModifier);
            walk->Press(Qt::Key_End, Qt::ControlModifier);
            TurnWheel(*view, -30);
            break;
        case Reach::kWheel:
            TurnWheel(*view, 100);
            break;
        case Reach::kKeyboard:
            walk->Press(Qt::Key_Home, Qt::ControlModifier);
            for (int press = 0; press < 30; ++press)
            {
                walk->Press(Qt::Key_PageDown);
            }
            break;
        }
        walk->Look();
        bar->setValue(view->verticalHeader()->sectionPosition(view->rowAt(0)) + 20);
        walk->Look();
        ASSERT_EQ(-20, view->rowViewportPosition(view->rowAt(0)));
    }

    // The server reports the tasks.
    void Report()
    {
        QList<CommandStatusPtr> statuses;
        for (const PolledTask& task : tasks)
        {
            const auto own = details.find(task.number);
            statuses << Status(QString::number(task.number), ct_fetchlog, task.state, 5,
                               own != details.end()
                                   ? own->second
                                   : QStringLiteral("#%1 Streaming of file part %1 of the logs "
                                                    "gathered at the second playout server")
                                         .arg(task.number),
                               "");
        }
        page.UpdateWidgetFromCommandList(kUrlA, statuses);
    }

    // The tasks finish.
    void Finish(const std::set<int>& finishing)
    {
        for (PolledTask& task : tasks)
        {
            task.state = finishing.count(task.number) ? cs_finished : task.state;
        }
        Report();
    }

    // The tasks leave as `leaves` says; the filter is on for kFinishedFilterOn.
    void Leave(const std::set<int>& leaving, Leaves leaves)
    {
        if (leaves == kDropped)
        {
            tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                                       [&](const PolledTask& task)
                                       { return leaving.count(task.number) > 0; }),
                        tasks.end());
        }
        Finish(leaving);
        if (leaves == kFilterSwitchedOn)
        {
            walk->Look();
            page.SlotFilterFinished(true);
        }
    }

    int TopTask() const { return TaskOfRow(*view, view->rowAt(0)); }

    // Where the task's row begins, "not shown" where it is not.
    QString Place(int task) const
    {
        const int row = RowOfTask(*view, task);
        return row < 0 ? QStringLiteral("task %1 not shown").arg(task)
                       : QStringLiteral("task %1 at %2").arg(task).arg(view->rowViewportPosition(row));
    }
    static QString Place(int task, int y) { return QStringLiteral("task %1 at %2").arg(task).arg(y); }

    // The tasks in view, each with where its row begins.
    std::vector<std::pair<int, int>> InView() const
    {
        std::vector<std::pair<int, int>> rows;
        for (int row = std::max(view->rowAt(0), 0);
             row < view->model()->rowCount() && view->rowViewportPosition(row) < view->viewport()->height();
             ++row)
        {
            rows.emplace_back(TaskOfRow(*view, row), view->rowViewportPosition(row));
        }
        return rows;
    }
};

// Changes of the page that wrap every row anew, in turn.
using Rewraps = std::vector<std::pair<const char*, std::function<void(ReadingFromTheMiddle&)>>>;

// The window narrowed, then a smaller font, then the window widened past its first width.
Rewraps NarrowerSmallerWider()
{
    return {{"narrowed", [](ReadingFromTheMiddle& reading) { reading.page.resize(550, 400); }},
            {"a smaller font",
             [](ReadingFromTheMiddle& reading)
             {
                 QFont smaller = reading.view->font();
                 smaller.setPixelSize(QFontInfo(smaller).pixelSize() * 3 / 4);
                 reading.view->setFont(smaller);
             }},
            {"widened", [](ReadingFromTheMiddle& reading) { reading.page.resize(900, 400); }}};
}

// The row read keeps its place through every wrap anew that follows, as rows come into view above
// it or go out of view. Each makes the row read wrap anew.
void ExpectTheRowReadKeptThroughNewWidths(ReadingFromTheMiddle& reading, int read, int readY,
                                          const Rewraps& rewraps = NarrowerSmallerWider())
{
    QTableView* view = reading.view;
    for (const auto& [name, change] : rewraps)
    {
        const int height = view->rowHeight(RowOfTask(*view, read));
        change(reading);
        reading.walk->Look();
        EXPECT_EQ(ReadingFromTheMiddle::Place(read, readY), reading.Place(read)) << name;
        EXPECT_NE(height, view->rowHeight(RowOfTask(*view, read))) << name << ": not wrapped anew";
    }
}

// The user reads from the middle of a long list of tasks with wrapped details, brought there by
// the scroll bar, by Ctrl+End and the wheel, or by the wheel, so that the rows above the view were
// never painted, the top row cut by 20 px. Where the task at the top of the view leaves (one or
// three tasks: gone from the report, finished with the filter on, or hidden by the filter switched
// on), the first row that stays keeps its place on the screen, also once the rows that came into
// view above it are painted and grow, and through every wrap anew after that: a narrower and a
// wider window and a smaller font. On a tall page, nine tasks of three lines or four of twelve
// leave, and the window is made far wider and back: the rows above the row read shrink to a line
// or two, and those that come into view above it in their place grow again.
TEST(ListLogStatusPollTest, TheRowReadKeepsItsPlaceWhenRowsNeverPaintedComeIntoViewAboveIt)
{
    VyxTest::ProgramStyle style;
    const Rewraps farWiderAndBack = {
        {"2,560 px wide", [](ReadingFromTheMiddle& reading) { reading.page.resize(2560, 1400); }},
        {"back to 700 px", [](ReadingFromTheMiddle& reading) { reading.page.resize(700, 1400); }}};
    const struct
    {
        const char* page;
        QSize size;
        int clauses;             // of the details beyond the usual, each of about a line at 700 px
        std::vector<int> counts; // how many tasks leave
        Rewraps rewraps;
    } pages[] = {
        {"700x400, details of two lines", QSize(700, 400), 0, {1, 3}, NarrowerSmallerWider()},
        {"700x1400, details of three lines", QSize(700, 1400), 1, {9}, farWiderAndBack},
        {"700x1400, details of twelve lines", QSize(700, 1400), 10, {4}, farWiderAndBack},
    };
    for (const auto& test : pages)
    {
        for (const Reach reach : {Reach::kScrollBar, Reach::kEndAndWheel, Reach::kWheel})
        {
            for (const Leaves leaves : {kDropped, kFinishedFilterOn, kFilterSwitchedOn})
            {
                for (const int count : test.counts)
                {
                    SCOPED_TRACE(testing::Message() << test.page << ", reached by " << reach << ", " << count
                                                    << " leave, " << leaves);
                    ReadingFromTheMiddle reading;
                    reading.size = test.size;
                    for (int number = 0; test.clauses > 0 && number < 600; ++number)
                    {
                        QString& details = reading.details[number];
                        details = QStringLiteral("#%1 Streaming of file part %1 of the logs gathered at the "
                                                 "second playout server")
                                      .arg(number);
                        for (int clause = 0; clause < test.clauses; ++clause)
                        {
                            details += QStringLiteral(", to the maintenance folder of the studio");
                        }
                    }
                    ASSERT_NO_FATAL_FAILURE(reading.Start(reach, leaves == kFinishedFilterOn));
                    QTableView* view = reading.view;
                    const int top = view->rowAt(0);
                    ASSERT_EQ(view->verticalHeader()->defaultSectionSize(), view->rowHeight(top - 1))
                        << "the rows above the view were painted";
                    std::set<int> leaving;
                    for (int row = top; row < top + count; ++row)
                    {
                        leaving.insert(TaskOfRow(*view, row));
                    }
                    if (leaves == kFilterSwitchedOn)
                    {
                        reading.Finish(leaving);
                        reading.walk->Look();
                    }
                    const int read = TaskOfRow(*view, top + count);
                    const int readY = view->rowViewportPosition(top + count);
                    ASSERT_GT(readY, 0);
                    ASSERT_LT(readY, view->viewport()->height()) << view->rowHeight(top) << " px high rows";

                    reading.Leave(leaving, leaves);
                    EXPECT_EQ(readY, view->rowViewportPosition(RowOfTask(*view, read))) << "right after";
                    reading.walk->Look();
                    EXPECT_EQ(readY, view->rowViewportPosition(RowOfTask(*view, read))) << "once painted";
                    EXPECT_GT(view->rowHeight(RowOfTask(*view, read) - 1),
                              view->verticalHeader()->defaultSectionSize())
                        << "the row above it painted";
                    ExpectTheRowReadKeptThroughNewWidths(reading, read, readY, test.rewraps);
                }
            }
        }
    }
}

// From the middle of the list, the tasks leave in the list's order, one a poll: first the task at
// the top of the view, then each time the row read (gone from the report, or finished with the
// filter on, the first also hidden by the filter switched on). Where the row read leaves, the rows
// above it in view keep their places, the rows below it move up by its height, and the row after
// it takes its place, right after the poll and once painted; that row is the row read from then
// on, and keeps its place through a new width or font.
TEST(ListLogStatusPollTest, WhereTheRowReadLeavesTheRowsAboveItKeepTheirPlaces)
{
    VyxTest::ProgramStyle style;
    for (const Reach reach : {Reach::kScrollBar, Reach::kEndAndWheel, Reach::kWheel, Reach::kKeyboard})
    {
        for (const Leaves leaves : {kDropped, kFinishedFilterOn, kFilterSwitchedOn})
        {
            SCOPED_TRACE(testing::Message() << "reached by " << reach << ", leave " << leaves);
            ReadingFromTheMiddle reading;
            ASSERT_NO_FATAL_FAILURE(reading.Start(reach, leaves == kFinishedFilterOn));
            QTableView* view = reading.view;
            int read = reading.TopTask();
            int readY = 0;
            for (int poll = 0; poll < 6; ++poll)
            {
                SCOPED_TRACE(testing::Message() << "poll " << poll << ": task " << read << " leaves");
                const std::vector<std::pair<int, int>> before = reading.InView();
                const int leavingY = view->rowViewportPosition(RowOfTask(*view, read));
                const int leavingHeight = view->rowHeight(RowOfTask(*view, read));
                if (leavingY >= view->viewport()->height())
                {
                    ADD_FAILURE() << reading.Place(read).toStdString() << ", below the view";
                    break;
                }
                reading.Leave({read}, poll == 0 ? leaves : leaves == kDropped ? kDropped : kFinishedFilterOn);
                for (const char* when : {"right after", "once painted"})
                {
                    QStringList expected;
                    QStringList shown;
                    for (const auto& [task, y] : before)
                    {
                        // The top row cut by the view leaves: the rows below keep their places.
                        const int moved = task < read || leavingY <= 0 ? 0 : leavingHeight;
                        if (task != read)
                        {
                            expected << ReadingFromTheMiddle::Place(task, y - moved);
                            shown << reading.Place(task);
                        }
                    }
                    EXPECT_EQ(expected.join(", ").toStdString(), shown.join(", ").toStdString()) << when;
                    reading.walk->Look();
                }
                // The row after it is read there from now on.
                readY = leavingY > 0 ? leavingY : readY;
                ++read;
            }
            if (reading.Place(read) != ReadingFromTheMiddle::Place(read, readY))
            {
                ADD_FAILURE() << "the row read: " << reading.Place(read).toStdString() << ", not at "
                              << readY;
                continue;
            }
            ExpectTheRowReadKeptThroughNewWidths(reading, read, readY);
        }
    }
}

// Tasks at the top of the view finish with the filter on and the user clicks the row that came
// into view right above the row read. Rows come between the two, the finished tasks with the
// filter switched off or three new tasks in one poll, and take their painted heights: the selected
// row stays current, selected and whole in view.
TEST(ListLogStatusPollTest, TheSelectedRowStaysWholeInViewWhereRowsComeAboveTheRowRead)
{
    VyxTest::ProgramStyle style;
    for (const Reach reach : {Reach::kScrollBar, Reach::kEndAndWheel, Reach::kWheel, Reach::kKeyboard})
    {
        for (const bool filterOff : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "reached by " << reach << ", "
                                            << (filterOff ? "the filter switched off" : "three new tasks"));
            ReadingFromTheMiddle reading;
            ASSERT_NO_FATAL_FAILURE(reading.Start(reach, true));
            QTableView* view = reading.view;
            const int top = reading.TopTask();
            reading.Leave({top, top + 1, top + 2}, kFinishedFilterOn);
            reading.walk->Look();
            const int read = top + 3;
            const int readY = view->rowViewportPosition(RowOfTask(*view, read));
            const int selected = TaskOfRow(*view, RowOfTask(*view, read) - 1);
            const QRect cell = view->visualRect(view->model()->index(RowOfTask(*view, selected), 0));
            ASSERT_GE(cell.top(), 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            ASSERT_EQ("", reading.walk->Look().toStdString());
            ASSERT_EQ(selected, TaskOfRow(*view, view->currentIndex().row()));
            ASSERT_EQ(ReadingFromTheMiddle::Place(read, readY), reading.Place(read)) << "the view moved";

            if (filterOff)
            {
                reading.page.SlotFilterFinished(false);
            }
            else
            {
                const auto at = std::find_if(reading.tasks.begin(), reading.tasks.end(),
                                             [&](const PolledTask& task) { return task.number == read; });
                reading.tasks.insert(at, {PolledTask{1000, cs_running, false},
                                          PolledTask{1001, cs_running, false},
                                          PolledTask{1002, cs_running, false}});
                reading.Report();
            }
            EXPECT_EQ("", reading.walk->Look().toStdString());
            EXPECT_EQ(selected, TaskOfRow(*view, view->currentIndex().row()));
            EXPECT_TRUE(view->selectionModel()->isRowSelected(view->currentIndex().row()));
        }
    }
}

// Four tasks at the top of the view leave and the user clicks a row near the row read: the row
// right below it, the last whole row in view, or the row three above it. A narrower window or a
// larger font wraps the rows anew, and the view moves to keep the selected row whole (the row read
// then begins below the view where the selected row is above it); back at the former width or font,
// where both fit again, the row read and the selected row are where they were. Also where a poll
// that removes a task far below comes while the view is moved, or before the way back is painted.
TEST(ListLogStatusPollTest, BackAtTheFormerWidthOrFontTheRowReadAndTheSelectedRowAreWhereTheyWere)
{
    VyxTest::ProgramStyle style;
    enum Poll
    {
        kNoPoll,
        kPollWhileMoved,
        kPollBeforeBackIsPainted,
    };
    const char* polls[] = {"no poll", "a poll while the view is moved",
                           "a poll before the way back is painted"};
    const struct
    {
        const char* change;
        int selected; // rows after the row read
        std::function<void(ReadingFromTheMiddle&)> away;
    } cases[] = {
        {"the row below selected, a narrower window", 1,
         [](ReadingFromTheMiddle& reading) { reading.page.resize(450, 400); }},
        {"a row above selected, a larger font", -3,
         [](ReadingFromTheMiddle& reading)
         {
             QFont larger = reading.view->font();
             larger.setPixelSize(QFontInfo(larger).pixelSize() * 3 / 2);
             reading.view->setFont(larger);
         }},
    };
    for (const auto& test : cases)
    {
        for (const Reach reach : {Reach::kScrollBar, Reach::kEndAndWheel, Reach::kWheel, Reach::kKeyboard})
        {
            for (const Poll poll : {kNoPoll, kPollWhileMoved, kPollBeforeBackIsPainted})
            {
                SCOPED_TRACE(testing::Message()
                             << test.change << ", reached by " << reach << ", " << polls[poll]);
                ReadingFromTheMiddle reading;
                ASSERT_NO_FATAL_FAILURE(reading.Start(reach, false));
                QTableView* view = reading.view;
                const int top = reading.TopTask();
                reading.Leave({top, top + 1, top + 2, top + 3}, kDropped);
                reading.walk->Look();
                const int read = top + 4;
                const int selected = TaskOfRow(*view, RowOfTask(*view, read) + test.selected);
                const int readY = view->rowViewportPosition(RowOfTask(*view, read));
                const QRect cell = view->visualRect(view->model()->index(RowOfTask(*view, selected), 0));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                ASSERT_EQ("", reading.walk->Look().toStdString());
                ASSERT_EQ(selected, TaskOfRow(*view, view->currentIndex().row()));
                const QString where = ReadingFromTheMiddle::Place(read, readY) + ", " +
                                      ReadingFromTheMiddle::Place(
                                          selected, view->rowViewportPosition(RowOfTask(*view, selected)));
                ASSERT_EQ(ReadingFromTheMiddle::Place(read, readY), reading.Place(read)) << "the view moved";

                const QFont former = view->font();
                test.away(reading);
                EXPECT_EQ("", reading.walk->Look().toStdString());
                ASSERT_NE(ReadingFromTheMiddle::Place(read, readY), reading.Place(read)) << "the view stayed";
                if (poll == kPollWhileMoved)
                {
                    reading.Leave({read + 60}, kDropped);
                    EXPECT_EQ("", reading.walk->Look().toStdString());
                }
                reading.page.resize(700, 400);
                view->setFont(former);
                if (poll == kPollBeforeBackIsPainted)
                {
                    reading.Leave({read + 60}, kDropped);
                }
                EXPECT_EQ("", reading.walk->Look().toStdString());
                EXPECT_EQ(where, reading.Place(read) + ", " + reading.Place(selected));
            }
        }
    }
}

// The row read leaves and one or two new tasks are listed in its place in the same poll: the rows
// above it keep their places and the first new task begins where the row read began, right after
// the poll and once painted.
TEST(ListLogStatusPollTest, NewTasksListedWhereTheRowReadLeftTakeItsPlace)
{
    VyxTest::ProgramStyle style;
    for (const Reach reach : {Reach::kScrollBar, Reach::kEndAndWheel, Reach::kWheel, Reach::kKeyboard})
    {
        for (const int count : {1, 2})
        {
            SCOPED_TRACE(testing::Message() << "reached by " << reach << ", " << count << " new");
            ReadingFromTheMiddle reading;
            ASSERT_NO_FATAL_FAILURE(reading.Start(reach, false));
            QTableView* view = reading.view;
            // The task at the top goes: the row after it is read.
            const int top = reading.TopTask();
            reading.Leave({top}, kDropped);
            reading.walk->Look();
            const int read = top + 1;
            const int readY = view->rowViewportPosition(RowOfTask(*view, read));
            ASSERT_GT(readY, 0);
            const std::vector<std::pair<int, int>> before = reading.InView();

            auto at = std::find_if(reading.tasks.begin(), reading.tasks.end(),
                                   [&](const PolledTask& task) { return task.number == read; });
            at = reading.tasks.erase(at);
            for (int added = count - 1; added >= 0; --added)
            {
                at = reading.tasks.insert(at, PolledTask{1000 + added, cs_running, false});
            }
            reading.Report();
            for (const char* when : {"right after", "once painted"})
            {
                QStringList expected;
                QStringList shown;
                for (const auto& [task, y] : before)
                {
                    if (task < read)
                    {
                        expected << ReadingFromTheMiddle::Place(task, y);
                        shown << reading.Place(task);
                    }
                }
                expected << ReadingFromTheMiddle::Place(1000, readY);
                shown << reading.Place(1000);
                EXPECT_EQ(expected.join(", ").toStdString(), shown.join(", ").toStdString()) << when;
                reading.walk->Look();
            }
        }
    }
}

// A row above the row read, which the user has seen, changes its height as its details change:
// the row at the top of the view keeps its place, whether the row that changed is that one or one
// between it and the row read; the details of a row above the view that change in the same poll
// move nothing in it.
TEST(ListLogStatusPollTest, ARowAboveTheRowReadThatChangesKeepsTheTopOfTheViewInPlace)
{
    VyxTest::ProgramStyle style;
    const QString fourLines = QStringLiteral(
        "#%1 Streaming of file part %1 of the logs gathered at the second playout server, to "
        "/home/maintenance-operator/Documents/server logs/studio-b-playout/maintenance_logs_demo (2).tar");
    const struct
    {
        const char* change;
        bool top; // the row at the top of the view changes, else the one right above the row read
        bool grows;
    } cases[] = {
        {"the top row shrinks", true, false},
        {"the top row grows", true, true},
        {"the row above the row read shrinks", false, false},
        {"the row above the row read grows", false, true},
    };
    for (const Reach reach : {Reach::kScrollBar, Reach::kEndAndWheel, Reach::kWheel, Reach::kKeyboard})
    {
        for (const auto& test : cases)
        {
            SCOPED_TRACE(testing::Message() << "reached by " << reach << ", " << test.change);
            ReadingFromTheMiddle reading;
            QTableView* view = reading.view;
            // Every other task's details take four lines.
            for (int number = 1; number < 600; number += 2)
            {
                reading.details[number] = fourLines.arg(number);
            }
            ASSERT_NO_FATAL_FAILURE(reading.Start(reach, false));
            // Three tasks at the top go: the row read is below three rows that came into view.
            const int top = reading.TopTask();
            reading.Leave({top, top + 1, top + 2}, kDropped);
            reading.walk->Look();
            const int read = top + 3;
            ASSERT_LT(view->rowViewportPosition(RowOfTask(*view, read)), view->viewport()->height());
            const int above = TaskOfRow(*view, RowOfTask(*view, read) - 1);
            ASSERT_LT(reading.TopTask(), above);
            const std::vector<std::pair<int, int>> before = reading.InView();
            const int changed = test.top ? reading.TopTask() : above;
            const int height = view->rowHeight(RowOfTask(*view, changed));

            reading.details[changed] = test.grows ? fourLines.arg(changed) + QStringLiteral(" and on.")
                                                  : QStringLiteral("#%1 Stored.").arg(changed);
            reading.details[changed - 5] = QStringLiteral("#%1 Stored.").arg(changed - 5);
            reading.Report();
            reading.walk->Look();
            ASSERT_NE(height, view->rowHeight(RowOfTask(*view, changed)));
            // The rows down to the one that changed.
            QStringList expected;
            QStringList shown;
            for (const auto& [task, y] : before)
            {
                if (task <= changed)
                {
                    expected << ReadingFromTheMiddle::Place(task, y);
                    shown << reading.Place(task);
                }
            }
            EXPECT_EQ(expected.join(", ").toStdString(), shown.join(", ").toStdString());
        }
    }
}

// The row read keeps its place only while the view stays where it was: once the user scrolls away
// after a change (by the scroll bar, the wheel or the keyboard), the next poll leaves the view
// where the user put it.
TEST(ListLogStatusPollTest, AViewTheUserMovedStaysWhereTheUserPutIt)
{
    VyxTest::ProgramStyle style;
    enum Scroll
    {
        kScrollBar,
        kWheel,
        kKeyboard
    };
    for (const auto& [scroll, name] : {std::pair(kScrollBar, "the scroll bar"),
                                       std::pair(kWheel, "the wheel"), std::pair(kKeyboard, "the keyboard")})
    {
        SCOPED_TRACE(testing::Message() << "scrolled by " << name);
        ReadingFromTheMiddle reading;
        ASSERT_NO_FATAL_FAILURE(reading.Start(Reach::kScrollBar, false));
        QTableView* view = reading.view;
        // The task at the top goes: the row after it is read, a row many views high, which the
        // keyboard reads a view at a time (a current row that fits stays whole in view, which
        // alone would hold the view).
        const int top = reading.TopTask();
        for (QString& huge = reading.details[top + 1]; huge.size() < 40000;)
        {
            huge += QStringLiteral(" line of the error the server reported while it gathered the logs;");
        }
        reading.details[top + 1].prepend(QStringLiteral("#%1").arg(top + 1));
        reading.Leave({top}, kDropped);
        reading.walk->Look();
        ASSERT_GT(view->rowHeight(RowOfTask(*view, top + 1)), 3 * view->viewport()->height());
        const std::vector<std::pair<int, int>> read = reading.InView();

        switch (scroll)
        {
        case kScrollBar:
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 70);
            break;
        case kWheel:
            TurnWheel(*view, 2);
            break;
        case kKeyboard:
            view->selectionModel()->setCurrentIndex(view->model()->index(RowOfTask(*view, top + 1), 0),
                                                    QItemSelectionModel::NoUpdate);
            reading.walk->Look();
            reading.walk->Press(Qt::Key_PageDown);
            break;
        }
        reading.walk->Look();
        const std::vector<std::pair<int, int>> put = reading.InView();
        ASSERT_NE(read, put);

        // Tasks far above and below the view go.
        reading.Leave({top - 60, top + 60}, kDropped);
        reading.walk->Look();
        EXPECT_EQ(ReadingFromTheMiddle::Place(put.front().first, put.front().second),
                  reading.Place(put.front().first));
        EXPECT_EQ(put, reading.InView());
    }
}

// Collects the texts a painter draws.
class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &mEngine; }
    QStringList Texts() const { return mEngine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return 200;
        case PdmHeight:
            return 30;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 96;
        }
    }

private:
    mutable TextRecordingEngine mEngine;
};

class ProgressWidgetDelegateTest : public testing::Test
{
protected:
    // A 200 x 30 cell at the left of the image.
    QImage Paint(double percent, int column = 1, int imageWidth = 200)
    {
        model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_running, percent, "", "")});
        QImage image(imageWidth, 30, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 30);
        delegate.paint(&painter, option, model.index(0, column));
        return image;
    }

    QStringList Texts(double percent)
    {
        model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_running, percent, "", "")});
        TextRecordingDevice device;
        QPainter painter(&device);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 30);
        delegate.paint(&painter, option, model.index(0, 1));
        painter.end();
        return device.Texts();
    }

    static bool IsBlue(QRgb pixel) { return QColor(pixel) == QColor(65, 105, 255); }
    static bool IsGrey(QRgb pixel) { return QColor(pixel) == QColor(75, 75, 75); }
    static int BluePixels(const QImage& image)
    {
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                blue += IsBlue(image.pixel(x, y));
            }
        }
        return blue;
    }

    ListLogStatusModel model;
    ProgressWidgetDelegate delegate;
};

TEST_F(ProgressWidgetDelegateTest, BarFillsWithTheProgress)
{
    const QImage none = Paint(0);
    EXPECT_TRUE(IsGrey(none.pixel(20, 20)));
    EXPECT_EQ(0, BluePixels(none));

    // 50 % of 200 pixels: blue up to x 99, grey after.
    const QImage half = Paint(50);
    EXPECT_TRUE(IsBlue(half.pixel(60, 20)));
    EXPECT_TRUE(IsBlue(half.pixel(98, 20)));
    EXPECT_TRUE(IsGrey(half.pixel(140, 20)));

    const QImage full = Paint(100);
    EXPECT_TRUE(IsBlue(full.pixel(20, 20)));
    EXPECT_TRUE(IsBlue(full.pixel(190, 20)));

    // Below 6 pixels there is no rounded fill and the squaring rectangle is empty.
    EXPECT_EQ(0, BluePixels(Paint(2.5)));

    // A negative value and other columns keep the base delegate's cell.
    EXPECT_FALSE(IsGrey(Paint(-1).pixel(150, 20)));
    EXPECT_FALSE(IsGrey(Paint(50, 2).pixel(150, 20)));
}

// A percent far above 100 fills the cell and stops there.
TEST_F(ProgressWidgetDelegateTest, FillStopsAtTheCellWhateverThePercent)
{
    for (const double percent : {150.0, 1e300, std::numeric_limits<double>::infinity()})
    {
        const QImage image = Paint(percent, 1, 400);
        EXPECT_TRUE(IsBlue(image.pixel(190, 20))) << percent;
        EXPECT_EQ(0, BluePixels(image.copy(200, 0, 200, 30))) << percent;
    }
}

// Cells of every size up to 20 px and a stride beyond, in the views' own look and in the
// program's styles with and without its sheet.
TEST_F(ProgressWidgetDelegateTest, PaintsCellsOfEverySizeUnderEveryStyle)
{
    QFile sheetFile(QStringLiteral(":/data/OstrelStyle/OstrelStyle.css"));
    ASSERT_TRUE(sheetFile.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromLatin1(sheetFile.readAll());
    MorvantoStyle morvanto;
    std::vector<int> sizes;
    for (int size = 0; size <= 20; ++size)
    {
        sizes.push_back(size);
    }
    for (int size = 29; size <= 200; size += 19)
    {
        sizes.push_back(size);
    }
    for (int look = 0; look < 3; ++look)
    {
        QTableView view;
        if (look > 0)
        {
            view.setStyle(&morvanto);
        }
        if (look == 2)
        {
            view.setStyleSheet(sheet);
        }
        view.ensurePolished();
        for (const double percent : {0.0, 2.5, 50.0, 100.0, 1e300})
        {
            model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_running, percent, "", "")});
            for (const int width : sizes)
            {
                for (const int height : sizes)
                {
                    QImage image(width + 16, height + 10, QImage::Format_RGB32);
                    image.fill(Qt::black);
                    QPainter painter(&image);
                    QStyleOptionViewItem option;
                    option.initFrom(&view);
                    option.rect = QRect(5, 5, width, height);
                    delegate.paint(&painter, option, model.index(0, 1));
                    painter.end();
                    ASSERT_EQ(0, BluePixels(image.copy(6 + width, 0, 10, height + 10)))
                        << look << " " << percent << " " << width << "x" << height;
                }
            }
        }
    }
}

// The view's own option for a cell, as it hands it to its delegate.
class OptionTableView : public QTableView
{
public:
    QStyleOptionViewItem Option() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
};

// Where a text fits its cell, the page's delegate draws it as Qt's own item delegate does, pixel for
// pixel, in the program's look: in the style's colours and place, left-to-right and right-to-left,
// selected or not, enabled or not, in an active window or not.
TEST_F(ProgressWidgetDelegateTest, ATextThatFitsIsDrawnAsQtsOwnDelegateDrawsIt)
{
    VyxTest::ProgramStyle style;
    model.Reset(kUrlA, {Status("1", ct_fetchlog, cs_running, 5, "Streaming", "")});
    OptionTableView view;
    view.setModel(&model);
    view.ensurePolished();
    ASSERT_TRUE(view.wordWrap());
    QStyledItemDelegate plain;
    const auto paint = [](const QAbstractItemDelegate& delegate, const QStyleOptionViewItem& option,
                          const QModelIndex& index)
    {
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(QColor(20, 40, 60));
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
        return image;
    };
    QStringList differing;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
    {
        for (const QStyle::State state :
             {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_Selected),
              QStyle::State(QStyle::State_Enabled), QStyle::State_Enabled | QStyle::State_Selected})
        {
            for (const QStyle::State active :
                 {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_Active)})
            {
                for (const int column : {0, 2, 3})
                {
                    QStyleOptionViewItem option = view.Option();
                    option.rect = QRect(0, 0, 320, 44);
                    option.direction = direction;
                    option.state &= ~(QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Active);
                    option.state |= state | active;
                    const QModelIndex index = model.index(0, column);
                    const QImage expected = paint(plain, option, index);
                    const QImage drawn = paint(delegate, option, index);
                    int pixels = 0;
                    for (int y = 0; y < expected.height(); ++y)
                    {
                        for (int x = 0; x < expected.width(); ++x)
                        {
                            pixels += expected.pixel(x, y) != drawn.pixel(x, y);
                        }
                    }
                    if (pixels > 0)
                    {
                        differing << QStringLiteral("%1%2%3%4, column %5: %6 pixels")
                                         .arg(direction == Qt::LeftToRight ? "left-to-right"
                                                                           : "right-to-left")
                                         .arg(state & QStyle::State_Selected ? ", selected" : "")
                                         .arg(state & QStyle::State_Enabled ? ", enabled" : ", disabled")
                                         .arg(active ? ", active" : "")
                                         .arg(column)
                                         .arg(pixels);
                    }
                }
            }
        }
    }
    EXPECT_EQ(QStringList(), differing);
}

TEST_F(ProgressWidgetDelegateTest, WritesThePercentWithOneDecimal)
{
    EXPECT_TRUE(Texts(42.37).contains("42.4 %")) << Texts(42.37).join('|').toStdString();
    EXPECT_TRUE(Texts(0).contains("0.0 %")) << Texts(0).join('|').toStdString();
    EXPECT_FALSE(Texts(-3).join('|').contains('%'));
}

} // namespace
