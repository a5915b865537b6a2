// A server whose every answer is 2 to 8 s slow, at the program's own poll intervals, for as long
// as VYX_SLOW_SECONDS says: how many of the changes of a task's progress, one every poll interval,
// the task page shows, how many requests the server gets, and how soon it is called silent once
// it stops. Prints its figures; fails only when the server is let go.
//
//   VYX_SLOW_SECONDS=300 ctest --test-dir build -R '^maintenanceapp_lossy_link_soak$' -V
//
// VYX_SLOW_MS=FROM-TO sets another span of lateness (0-0: a healthy server, for its requests per
// minute); VYX_SLOW_DROP_ONE_IN=N drops one connection in N besides. VYX_SLOW_NAME_MS=N has every
// name answered N ms late instead, and everything else at once unless VYX_SLOW_MS says otherwise
// (600000: a name that hangs until the call's time-out). VYX_SLOW_PRESS_MS=N presses "Delete all"
// every N ms and prints how soon each press was decided. Besides the changes shown it prints the
// longest stretch without a change on the page. Without VYX_SLOW_SECONDS the case does not run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include <QElapsedTimer>

#include "vyxmaintenance/client/app/tests/ServerListTestSupport.h"

using namespace ServerListTest;

namespace
{

const unsigned kSlowSeed = 110;

class SlowLink : public ServerListAndWorkspace
{
protected:
    // The progress the task page shows for the task, or -1 when it shows no row of it.
    double ShownProgress(const std::string& commandId) const
    {
        const auto* tasks = workspace->findChild<vyxmaintenance::ListLogStatusModel*>();
        for (int row = 0; row < tasks->rowCount(); ++row)
        {
            const vyxmaintenance::CommandStatusPtr status = tasks->GetStatusAtIndex(row);
            if (status && status->GetCommandId().toStdString() == commandId)
            {
                return status->GetProgressPercent();
            }
        }
        return -1;
    }
};

} // namespace

TEST_F(SlowLink, TheTaskPageShowsTheProgressOfATaskOfASlowServer)
{
    const char* setting = std::getenv("VYX_SLOW_SECONDS");
    if (!setting || !*setting)
    {
        GTEST_SKIP() << "runs only for the seconds VYX_SLOW_SECONDS names, e.g. 300";
    }
    const int seconds = std::atoi(setting);
    ASSERT_GT(seconds, 0);
    const int nameMs = qEnvironmentVariableIntValue("VYX_SLOW_NAME_MS");
    int slowFromMs = nameMs > 0 ? 0 : 2000;
    int slowToMs = nameMs > 0 ? 0 : 8000;
    if (const char* span = std::getenv("VYX_SLOW_MS"))
    {
        ASSERT_EQ(2, std::sscanf(span, "%d-%d", &slowFromMs, &slowToMs))
            << "VYX_SLOW_MS=FROM-TO, not " << span;
    }
    const int pressMs = qEnvironmentVariableIntValue("VYX_SLOW_PRESS_MS");
    const int pollMs = vyxmaintenance::CommandPollWorker::PollIntervalMs;
    const VyxTest::PollIntervals programs{pollMs, vyxmaintenance::CommandPollWorker::LazyPollIntervalMs};
    PressAndConnect(recordTwo, two);

    ListedServer::Status task;
    task.commandId = "slow-task";
    task.commandType = "ct_loggather";
    task.commandStatus = "cs_running";
    task.progressDetails = "gathering";
    int changes = 0;
    task.progressPercent = changes;
    two.SetStatuses(std::vector<std::optional<ListedServer::Status>>{task});
    // The page shows the task before the link slows down: the first stretch counts too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownProgress("slow-task") >= 0; }, 6 * pollMs));
    const std::size_t requestsBefore = two.Requests().size();
    two.SetRandomDelays(std::chrono::milliseconds(slowFromMs), std::chrono::milliseconds(slowToMs),
                        kSlowSeed);
    const int dropOneIn = qEnvironmentVariableIntValue("VYX_SLOW_DROP_ONE_IN");
    two.SetRandomDrops(dropOneIn, kSlowSeed);
    if (nameMs > 0)
    {
        two.SetReply(ListedServer::Operation::ServiceFetchInformation,
                     ListedServer::Reply::Answer(std::chrono::milliseconds(nameMs)));
    }

    std::set<int> shown;
    bool dropped = false;
    QElapsedTimer soak;
    soak.start();
    // The page's last change, and the longest stretch without one after the first.
    double lastShown = -1;
    qint64 lastChangeMs = -1;
    qint64 longestStillMs = 0;
    // Presses of "Delete all": how soon each was sent or refused, and how it ended.
    qint64 pressedAt = -1;
    int deletions = 0;
    std::size_t refusals = 0;
    int presses = 0;
    int sentPresses = 0;
    int refusedPresses = 0;
    qint64 longestDecisionMs = 0;
    const auto refusalBoxes = []
    { return static_cast<std::size_t>(VyxTest::OpenBoxes("Connection Error").size()); };
    // What the status line said: how often it began to say its name is awaited, for how long,
    // and how often it called the server silent, unreadable or greyed its pages.
    int waitsSaid = 0;
    int lostSaid = 0;
    qint64 waitingMs = 0;
    QString lastLine;
    qint64 lastLineAt = 0;
    bool greyed = false;
    int greyings = 0;
    while (soak.elapsed() < seconds * 1000LL && !dropped)
    {
        if (soak.elapsed() >= (changes + 1) * static_cast<qint64>(pollMs))
        {
            task.progressPercent = ++changes;
            two.SetStatuses(std::vector<std::optional<ListedServer::Status>>{task});
        }
        if (two.Collections().empty())
        {
            // Listed again by the next poll: "Delete all" is pressed only while it is.
            two.SetCollections({"a.zip", "b.zip"});
        }
        if (pressMs > 0 && pressedAt < 0 && Collections() > 0 &&
            soak.elapsed() >= (presses + 1) * static_cast<qint64>(pressMs))
        {
            ++presses;
            deletions = CountListedRequests(two, ListedServer::Operation::LogDeleteAllCollections);
            refusals = refusalBoxes();
            pressedAt = soak.elapsed();
            PressDeleteAll();
        }
        QTest::qWait(20);
        if (pressedAt >= 0)
        {
            const bool sent =
                CountListedRequests(two, ListedServer::Operation::LogDeleteAllCollections) > deletions;
            if (sent || refusalBoxes() > refusals)
            {
                sent ? ++sentPresses : ++refusedPresses;
                longestDecisionMs = std::max(longestDecisionMs, soak.elapsed() - pressedAt);
                pressedAt = -1;
                for (VyxGui::Messagebox* box : VyxTest::OpenBoxes("Connection Error"))
                {
                    box->close();
                }
            }
        }
        const double progress = ShownProgress("slow-task");
        if (progress >= 0)
        {
            shown.insert(static_cast<int>(progress));
            if (progress != lastShown)
            {
                if (lastChangeMs >= 0)
                {
                    longestStillMs = std::max(longestStillMs, soak.elapsed() - lastChangeMs);
                }
                lastShown = progress;
                lastChangeMs = soak.elapsed();
            }
        }
        dropped = SelectedUrl() != QString::fromStdString(two.Url());
        const QString line = InfoLabel();
        if (line != lastLine)
        {
            if (lastLine.endsWith("waiting for its name."))
            {
                waitingMs += soak.elapsed() - lastLineAt;
            }
            waitsSaid += line.endsWith("waiting for its name.");
            lostSaid += line.endsWith(" does not answer.") || line.endsWith("could not be read.");
            lastLine = line;
            lastLineAt = soak.elapsed();
        }
        const bool nowGreyed = !workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled();
        greyings += nowGreyed && !greyed;
        greyed = nowGreyed;
    }
    if (lastLine.endsWith("waiting for its name."))
    {
        waitingMs += soak.elapsed() - lastLineAt;
    }
    const qint64 ranMs = soak.elapsed();
    two.SetRandomDelays(std::chrono::milliseconds(0), std::chrono::milliseconds(0), 0);
    two.SetRandomDrops(0, 0);

    std::map<std::string, int> byOperation;
    const std::vector<ListedServer::Request> requests = two.Requests();
    for (std::size_t i = requestsBefore; i < requests.size(); ++i)
    {
        ++byOperation[ListedServer::OperationName(requests[i].operation)];
    }
    // The values the server reported while the task ran, the first one included.
    int neverShown = 0;
    for (int value = 0; value <= changes; ++value)
    {
        neverShown += shown.count(value) == 0;
    }
    std::cout << "Slow server for " << ranMs / 1000 << " s, every answer " << slowFromMs << " to " << slowToMs
              << " ms late (seed " << kSlowSeed << "), every name " << nameMs
              << " ms late, one connection in " << dropOneIn << " dropped (0: none), task polls every "
              << pollMs << " ms\n"
              << "progress values the server reported: " << changes + 1 << ", shown: " << shown.size()
              << ", never shown: " << neverShown
              << "; longest stretch without a change shown: " << longestStillMs / 1000.0 << " s\n";
    std::cout << "the status line said \"waiting for its name.\" " << waitsSaid << " times, "
              << waitingMs * 100 / std::max<qint64>(1, ranMs)
              << " % of the time; called the server silent or "
              << "unreadable " << lostSaid << " times; greyed the pages " << greyings << " times\n";
    if (pressMs > 0)
    {
        std::cout << "\"Delete all\" pressed " << presses << " times: " << sentPresses << " sent, "
                  << refusedPresses << " refused, the longest " << longestDecisionMs / 1000.0
                  << " s after its press\n";
    }
    std::cout << "requests per minute:";
    for (const auto& operation : byOperation)
    {
        std::cout << " " << operation.first << " " << operation.second * 60000.0 / ranMs;
    }
    std::cout << "\n" << std::flush;
    EXPECT_FALSE(dropped) << "the slow server was let go";

    // It dies, refusing every connection: how long until the status line says so.
    two.Stop();
    QElapsedTimer death;
    death.start();
    const bool told = QTest::qWaitFor([&] { return InfoLabel().endsWith(" does not answer."); }, 6 * pollMs);
    std::cout << "after it stopped: \"does not answer.\" " << (told ? death.elapsed() / 1000.0 : -1.0)
              << " s later\n"
              << std::flush;
}
