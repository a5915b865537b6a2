// Prints the time the task page takes for 10,000 rows held as 10,000 servers of 1 task, 1,000 of
// 10, 100 of 100 and 1 of 10,000: a whole update (one report per server into an empty page),
// switching the finished filter on, then one report per server (with every other task finished),
// one failed command per server (a transfer of one of its tasks), one disconnect per server and
// one removal per server; for the model, also attaching the filter to the full model. Each shape
// runs on the model with its filter alone; the whole page (model, filter and table view) runs as
// the workspace drives it, with the rows of one server: the workspace shows the current server's
// rows only. The slowest single call is printed beside the total.
// Then the user's own roads on the page at 10,000 rows of one server with long details among them
// (1,000 two-line "Stored as" texts, then 8,000 long rows): the whole list, window resize steps,
// 1-pixel drags of the window's edge, polls in which every text changes, and paging by keyboard
// from the first row to the last and back; in the default look and in the program's.
// And polls of 10,000 rows of one server in which 100 tasks changed, and polls in which tasks far
// apart went or moved, with the finished filter off and on.
#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxstyle/OstrelStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <functional>
#include <vector>

using namespace vyxmaintenance;

namespace
{

QString ServerUrl(int server)
{
    return QStringLiteral("http://10.%1.%2.1:8070").arg(server / 250).arg(server % 250);
}

// A task's identifier: the client's own are random, so each server's tasks have their own.
QString TaskId(int server, int task)
{
    return QStringLiteral("%1.%2").arg(server).arg(task);
}

QList<CommandStatusPtr> ServerReport(int server, int tasks, int round)
{
    QList<CommandStatusPtr> statuses;
    for (int task = 0; task < tasks; ++task)
    {
        const eCommandState state = (round > 0 && task % 2 == 0) ? cs_finished : cs_running;
        CommandStatusPtr status(new CommandStatus(TaskId(server, task), QStringLiteral("10.200.0.1"),
                                                  ct_fetchlog, state, 0, (task * 7 + round) % 100));
        status->SetProgressDetails(QStringLiteral("round %1").arg(round));
        statuses.append(status);
    }
    return statuses;
}

struct Timing
{
    double totalSeconds = 0;
    double slowestSeconds = 0;
};

// Runs the call once per server; the events it leaves (delayed layouts) count too.
Timing PerServer(int servers, const std::function<void(int)>& call)
{
    Timing timing;
    QElapsedTimer whole;
    whole.start();
    for (int server = 0; server < servers; ++server)
    {
        QElapsedTimer one;
        one.start();
        call(server);
        timing.slowestSeconds = std::max(timing.slowestSeconds, one.nsecsElapsed() / 1e9);
    }
    QApplication::processEvents();
    timing.totalSeconds = whole.nsecsElapsed() / 1e9;
    return timing;
}

void Print(const char* shape, const char* road, const Timing& timing)
{
    std::printf("%-18s %-38s %11.6f s  (slowest call %.6f s)\n", shape, road, timing.totalSeconds,
                timing.slowestSeconds);
}

double Once(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}

// The roads the workspace takes, through the whole page or through the model and its filter alone.
struct TaskTable
{
    std::function<void(const QString&, const QList<CommandStatusPtr>&)> report;
    std::function<void(const QString&, const CommandStatusPtr&)> failed;
    std::function<void(const QString&)> disconnect;
    std::function<void(const QString&)> remove;
    std::function<void()> filterOn;
};

void RunShape(const char* kind, int servers, int tasks, const TaskTable& table)
{
    char shape[48];
    std::snprintf(shape, sizeof shape, "%s %d x %d", kind, servers, tasks);

    Print(shape, "whole update (report per server)",
          PerServer(servers,
                    [&](int server) { table.report(ServerUrl(server), ServerReport(server, tasks, 0)); }));

    Timing filterOn;
    filterOn.totalSeconds = Once(table.filterOn);
    Print(shape, "switching the filter on", filterOn);

    Print(shape, "report per server, half finished",
          PerServer(servers,
                    [&](int server) { table.report(ServerUrl(server), ServerReport(server, tasks, 1)); }));
    // A transfer of the server's that failed in the client.
    Print(shape, "failed command per server",
          PerServer(servers,
                    [&](int server)
                    {
                        table.failed(ServerUrl(server),
                                     CommandStatusPtr(new CommandStatus(TaskId(server, tasks / 2),
                                                                        QStringLiteral("10.200.0.1"),
                                                                        ct_fetchlog, cs_failed, 0, 0)));
                    }));
    Print(shape, "disconnect per server",
          PerServer(servers, [&](int server) { table.disconnect(ServerUrl(server)); }));
    Print(shape, "remove per server",
          PerServer(servers, [&](int server) { table.remove(ServerUrl(server)); }));
}

void RunPage(int servers, int tasks)
{
    ListLogStatusWidget page;
    page.resize(900, 600);
    page.show();
    QApplication::processEvents();
    TaskTable table;
    table.report = [&](const QString& url, const QList<CommandStatusPtr>& list)
    { page.UpdateWidgetFromCommandList(url, list); };
    table.failed = [&](const QString& url, const CommandStatusPtr& status)
    { page.AddCommandOutcome(url, status); };
    table.disconnect = [&](const QString& url) { page.UpdateToDisconnectState(url); };
    table.remove = [&](const QString& url) { page.RemoveServer(url); };
    table.filterOn = [&] { page.findChild<QPushButton*>()->click(); };
    RunShape("page", servers, tasks, table);
}

void RunModel(int servers, int tasks)
{
    char shape[48];
    std::snprintf(shape, sizeof shape, "model %d x %d", servers, tasks);
    ListLogStatusModel model;
    LogStatusFilterProxyModel proxy;
    {
        ListLogStatusModel full;
        for (int server = 0; server < servers; ++server)
        {
            full.Reset(ServerUrl(server), ServerReport(server, tasks, 0));
        }
        LogStatusFilterProxyModel late;
        Timing attach;
        attach.totalSeconds = Once(
            [&]
            {
                late.setSourceModel(&full);
                late.rowCount(); // the filter runs on the first question
            });
        Print(shape, "attaching the filter to the full model", attach);
    }
    proxy.setSourceModel(&model);
    TaskTable table;
    table.report = [&](const QString& url, const QList<CommandStatusPtr>& list) { model.Reset(url, list); };
    table.failed = [&](const QString& url, const CommandStatusPtr& status)
    { model.AddCommandOutcome(url, status); };
    table.disconnect = [&](const QString& url) { model.Disconnect(url); };
    table.remove = [&](const QString& url) { model.RemoveServer(url); };
    table.filterOn = [&] { proxy.SetFilter(true); };
    RunShape("model", servers, tasks, table);
}

// What a window resize brings: the window's geometry, the layouts, delayed layouts and the paint.
void Settle()
{
    for (int pass = 0; pass < 3; ++pass)
    {
        QApplication::processEvents();
    }
}

// One server's list of the given size; every tenth row of each ten from the first on has a long
// detail while fewer than longPerTen: the name a package was stored under, with a folder of its
// own, else a short progress text. Each round words every text anew.
QList<CommandStatusPtr> LongTextReport(int rows, int longPerTen, int round)
{
    QList<CommandStatusPtr> statuses;
    statuses.reserve(rows);
    for (int task = 0; task < rows; ++task)
    {
        const bool isLong = task % 10 < longPerTen;
        CommandStatusPtr status(new CommandStatus(
            QString::number(task), QStringLiteral("10.200.0.1"), isLong ? ct_loggather : ct_fetchlog,
            isLong ? cs_finished : cs_running, 0, isLong ? 100 : task % 100));
        if (isLong)
        {
            const QString folder =
                QStringLiteral(
                    "/home/maintenance-operator/Documents/server logs/studio-b-playout-%1/round %2")
                    .arg(task)
                    .arg(round);
            status->SetProgressDetails(
                StoredTaskDetails(folder + QStringLiteral("/maintenance_logs_demo (2).tar"),
                                  QStringLiteral("maintenance_logs_demo.tar")));
        }
        else
        {
            status->SetProgressDetails(
                QStringLiteral("Streaming of file part %1 of round %2").arg(task).arg(round));
        }
        statuses.append(status);
    }
    return statuses;
}

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

Timing Steps(int count, const std::function<void(int)>& step)
{
    Timing timing;
    for (int i = 0; i < count; ++i)
    {
        QElapsedTimer one;
        one.start();
        step(i);
        Settle();
        const double seconds = one.nsecsElapsed() / 1e9;
        timing.totalSeconds += seconds;
        timing.slowestSeconds = std::max(timing.slowestSeconds, seconds);
    }
    return timing;
}

void RunLongTexts(int rows, int longPerTen, const char* look = "")
{
    char shape[64];
    std::snprintf(shape, sizeof shape, "page %d rows, %d long%s", rows, rows / 10 * longPerTen, look);
    const QString url = ServerUrl(0);
    ListLogStatusWidget page;
    page.resize(900, 600);
    page.show();
    Settle();

    Print(shape, "whole list",
          Steps(1, [&](int) { page.UpdateWidgetFromCommandList(url, LongTextReport(rows, longPerTen, 0)); }));
    // Between a narrow and a wide window, as a window manager's resize steps or maximising.
    Print(shape, "window resize step (10)",
          Steps(10, [&](int step) { page.resize(step % 2 == 0 ? 1300 : 900, 600); }));
    Print(shape, "1-px drag of the edge (20)",
          Steps(20, [&](int step) { page.resize(900 + step + 1, 600); }));
    Print(shape, "poll, every text changed (3)",
          Steps(3, [&](int round)
                { page.UpdateWidgetFromCommandList(url, LongTextReport(rows, longPerTen, round + 1)); }));

    // The keyboard's pages from the first row to the last and back, each press painted.
    QTableView* view = page.findChild<QTableView*>();
    const auto pages = [&](Qt::Key start, Qt::Key key, int last)
    {
        Press(view, start, Qt::ControlModifier);
        Settle();
        Timing timing;
        int presses = 0;
        while (view->currentIndex().row() != last && presses < rows)
        {
            ++presses;
            const Timing press = Steps(1, [&](int) { Press(view, key, Qt::NoModifier); });
            timing.totalSeconds += press.totalSeconds;
            timing.slowestSeconds = std::max(timing.slowestSeconds, press.slowestSeconds);
        }
        std::printf("%-18s %-38s %9d presses\n", shape, "", presses);
        return timing;
    };
    Print(shape, "Page Down to the last row", pages(Qt::Key_Home, Qt::Key_PageDown, rows - 1));
    Print(shape, "Page Up to the first row", pages(Qt::Key_End, Qt::Key_PageUp, 0));
}

// The page as the user sees it, with the finished filter on or off, showing the list from its
// middle.
void ShowFromTheMiddle(ListLogStatusWidget& page, bool filter, const QString& url,
                       const QList<CommandStatusPtr>& statuses)
{
    page.resize(900, 600);
    page.show();
    Settle();
    if (filter)
    {
        page.findChild<QPushButton*>()->click();
    }
    page.UpdateWidgetFromCommandList(url, statuses);
    QTableView* view = page.findChild<QTableView*>();
    view->scrollTo(view->model()->index(view->model()->rowCount() / 2, 0),
                   QAbstractItemView::PositionAtCenter);
    Settle();
}

// Round `round` of a server's 10,000 tasks: in each round the 100 tasks whose number ends in the
// round's number change their progress and details, and 20 of them finish.
QList<CommandStatusPtr> HundredChangedReport(int round)
{
    QList<CommandStatusPtr> statuses;
    statuses.reserve(10000);
    for (int task = 0; task < 10000; ++task)
    {
        const int changed = task % 100 >= 1 && task % 100 <= round ? task % 100 : 0;
        const bool finished = changed > 0 && task % 500 < 100;
        CommandStatusPtr status(new CommandStatus(QString::number(task), QStringLiteral("10.200.0.1"),
                                                  ct_fetchlog, finished ? cs_finished : cs_running, 0,
                                                  finished ? 100 : changed));
        status->SetProgressDetails(
            QStringLiteral("Streaming of file part %1, round %2").arg(task).arg(changed));
        statuses.append(status);
    }
    return statuses;
}

// Polls of 10,000 rows of one server with 100 of them changed: on the model with its filter, and on
// the page scrolled to its middle, with the finished filter off and on.
void RunHundredChanged()
{
    const QString url = ServerUrl(0);
    const int rounds = 20;
    std::vector<QList<CommandStatusPtr>> reports;
    for (int round = 0; round <= rounds; ++round)
    {
        reports.push_back(HundredChangedReport(round));
    }
    {
        ListLogStatusModel model;
        LogStatusFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        model.Reset(url, reports[0]);
        Timing timing;
        for (int round = 1; round <= rounds; ++round)
        {
            const double seconds = Once([&] { model.Reset(url, reports[round]); });
            timing.totalSeconds += seconds;
            timing.slowestSeconds = std::max(timing.slowestSeconds, seconds);
        }
        Print("model 10000 rows", "poll of 100 changed (20)", timing);
    }
    for (const bool filter : {false, true})
    {
        ListLogStatusWidget page;
        ShowFromTheMiddle(page, filter, url, reports[0]);
        Print(filter ? "page 10000 rows, filter on" : "page 10000 rows", "poll of 100 changed (20)",
              Steps(rounds, [&](int round) { page.UpdateWidgetFromCommandList(url, reports[round + 1]); }));
    }
}

// 10,000 tasks of one server, every fifth finished, each with a text of its own.
QList<CommandStatusPtr> ScatteredBase()
{
    QList<CommandStatusPtr> statuses;
    statuses.reserve(10000);
    for (int task = 0; task < 10000; ++task)
    {
        const bool finished = task % 5 == 4;
        CommandStatusPtr status(new CommandStatus(QString::number(task), QStringLiteral("10.200.0.1"),
                                                  ct_fetchlog, finished ? cs_finished : cs_running, 0,
                                                  finished ? 100 : task % 100));
        status->SetProgressDetails(QStringLiteral("Streaming of file part %1").arg(task));
        statuses.append(status);
    }
    return statuses;
}

// Statuses of their own with the same contents: a poll brings new ones, as the controller hands
// the page copies.
QList<CommandStatusPtr> Copies(const QList<CommandStatusPtr>& statuses)
{
    QList<CommandStatusPtr> copies;
    copies.reserve(statuses.size());
    for (const CommandStatusPtr& status : statuses)
    {
        copies.append(CommandStatusPtr(new CommandStatus(*status)));
    }
    return copies;
}

// `count` tasks far apart, the same ones in every run.
std::vector<int> FarApart(int count, int size)
{
    std::vector<int> places(static_cast<size_t>(size));
    std::iota(places.begin(), places.end(), 0);
    for (int i = size - 1; i > 0; --i)
    {
        std::swap(places[static_cast<size_t>(i)], places[static_cast<size_t>((i * 7919L + 13) % (i + 1))]);
    }
    places.resize(static_cast<size_t>(count));
    std::sort(places.begin(), places.end());
    return places;
}

// Polls of 10,000 rows of one server in which tasks far apart went, or moved far away, on the page
// scrolled to its middle, with the finished filter off and on: the median of 7 polls, each applied
// to the whole list with statuses of its own; the time of the call alone, and until the page has
// painted what it brought.
void RunScattered()
{
    const QString url = ServerUrl(0);
    const QList<CommandStatusPtr> base = ScatteredBase();
    const auto removed = [&](int count)
    {
        QList<CommandStatusPtr> statuses = base;
        const std::vector<int> places = FarApart(count, base.size());
        for (auto place = places.rbegin(); place != places.rend(); ++place)
        {
            statuses.removeAt(*place);
        }
        return statuses;
    };
    const auto moved = [&](int count)
    {
        QList<CommandStatusPtr> statuses = base;
        const std::vector<int> places = FarApart(count, base.size());
        for (size_t i = 0; i < places.size(); ++i)
        {
            statuses.move(places[i], static_cast<int>((places[i] + 1 + (i * 4099) % 9000) % base.size()));
        }
        return statuses;
    };
    const struct
    {
        const char* road;
        QList<CommandStatusPtr> poll;
    } polls[] = {
        {"poll, 5000 far apart went", removed(5000)}, {"poll, 1000 far apart went", removed(1000)},
        {"poll, 500 far apart went", removed(500)},   {"poll, 100 far apart went", removed(100)},
        {"poll, 1000 moved far", moved(1000)},        {"poll, 5000 moved far", moved(5000)},
    };
    for (const bool filter : {false, true})
    {
        ListLogStatusWidget page;
        ShowFromTheMiddle(page, filter, url, base);
        for (const auto& poll : polls)
        {
            std::vector<double> applied;
            std::vector<double> painted;
            for (int round = 0; round < 7; ++round)
            {
                const QList<CommandStatusPtr> next = Copies(poll.poll);
                const QList<CommandStatusPtr> back = Copies(base);
                QElapsedTimer timer;
                timer.start();
                page.UpdateWidgetFromCommandList(url, next);
                applied.push_back(timer.nsecsElapsed() / 1e9);
                Settle();
                painted.push_back(timer.nsecsElapsed() / 1e9);
                page.UpdateWidgetFromCommandList(url, back);
                Settle();
            }
            const char* shape = filter ? "page 10000 rows, filter on" : "page 10000 rows";
            const auto median = [](std::vector<double> seconds)
            {
                std::sort(seconds.begin(), seconds.end());
                Timing timing;
                timing.totalSeconds = seconds[seconds.size() / 2];
                timing.slowestSeconds = seconds.back();
                return timing;
            };
            Print(shape, (std::string(poll.road) + " (7)").c_str(), median(applied));
            Print(shape, (std::string(poll.road) + ", painted (7)").c_str(), median(painted));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int shapes[][2] = {{10000, 1}, {1000, 10}, {100, 100}, {1, 10000}};
    for (const auto& shape : shapes)
    {
        RunModel(shape[0], shape[1]);
    }
    RunPage(1, 10000);
    RunHundredChanged();
    RunScattered();
    RunLongTexts(10000, 1);
    RunLongTexts(10000, 8);
    // In the default look two lines fit into a row of the usual height; the program's larger font
    // makes the long rows grow.
    QApplication::setStyle(new OstrelStyle);
    RunLongTexts(10000, 1, ", program's look");
    RunLongTexts(10000, 8, ", program's look");
    return 0;
}
