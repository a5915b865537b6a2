// The three status pollers: what a tick asks for and emits, in which order, and when the next
// tick comes.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/client/commands/CommandPollWorkerListAvailableLogs.h"
#include "vyxmaintenance/client/commands/CommandPollWorkerListLogCollections.h"
#include "vyxmaintenance/client/commands/CommandPollWorkerStatus.h"
#include "vyxmaintenance/client/commands/CommandQueryMachineInformation.h"
#include "vyxmaintenance/client/commands/tests/ClientTestSupport.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

using namespace vyxmaintenance;
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

namespace
{
struct PollerKind
{
    const char* name;
    std::function<CommandPollWorker*()> create;
    bool lazy; // polls in SlotPollLazy on the 60 s timer
    // What it asks each server, in order.
    std::vector<Operation> operations;
    std::vector<eCommandType> types;
};

const PollerKind Kinds[] = {
    {"status", [] { return new CommandPollWorkerStatus; }, false, {Operation::LogStatus}, {ct_logstatus}},
    {"collections",
     [] { return new CommandPollWorkerListLogCollections; },
     false,
     {Operation::LogListCollections},
     {ct_listcollections}},
    {"available logs",
     [] { return new CommandPollWorkerListAvailableLogs; },
     true,
     {Operation::LogList},
     {ct_listlogfiles}}};

QTimer* TimerWithInterval(CommandPollWorker& poller, int interval)
{
    for (QTimer* timer : poller.findChildren<QTimer*>())
    {
        if (timer->interval() == interval)
        {
            return timer;
        }
    }
    return nullptr;
}

class PollersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(server.Start());
        url = QString::fromStdString(server.Url());
    }

    Server server;
    QString url;
};
} // namespace

TEST_F(PollersTest, ATickPollsEveryUrlInOrderThenStartsItsTimerAgain)
{
    for (const PollerKind& kind : Kinds)
    {
        server.ClearRequests();
        std::unique_ptr<CommandPollWorker> poller(kind.create());
        std::vector<CommandPtr> finished;
        QObject::connect(poller.get(), &CommandPollWorker::SigCommandFinished,
                         [&finished](CommandPtr command) { finished.push_back(command); });
        poller->AddUrl(ClientTest::DeadUrl());
        poller->AddUrl(url);
        poller->AddUrl(url);
        poller->AddUrl(QString());

        poller->SlotDoWork();
        QTimer* own = TimerWithInterval(*poller, kind.lazy ? 60000 : 5000);
        QTimer* other = TimerWithInterval(*poller, kind.lazy ? 5000 : 60000);
        ASSERT_TRUE(own && other) << kind.name;
        EXPECT_TRUE(own->isSingleShot() && own->isActive() && other->isSingleShot() && other->isActive());

        // The other slot does nothing; the own one polls and only then restarts its timer.
        own->stop();
        other->stop();
        kind.lazy ? poller->SlotPoll() : poller->SlotPollLazy();
        EXPECT_TRUE(finished.empty()) << kind.name;
        EXPECT_FALSE(other->isActive()) << kind.name;
        kind.lazy ? poller->SlotPollLazy() : poller->SlotPoll();

        const std::size_t perUrl = kind.types.size();
        ASSERT_EQ(2 * perUrl, finished.size()) << kind.name;
        for (std::size_t i = 0; i < perUrl; ++i)
        {
            EXPECT_EQ(ClientTest::DeadUrl(), finished[i]->GetServerUrl());
            EXPECT_EQ(3, finished[i]->GetState());
            EXPECT_EQ(kind.types[i], finished[i]->GetType());
            EXPECT_EQ(url, finished[perUrl + i]->GetServerUrl());
            EXPECT_EQ(2, finished[perUrl + i]->GetState()) << kind.name;
            EXPECT_EQ(kind.types[i], finished[perUrl + i]->GetType());
        }
        EXPECT_TRUE(own->isActive()) << kind.name;
        EXPECT_FALSE(other->isActive()) << kind.name;
        std::vector<Operation> asked;
        for (const Server::Request& request : server.Requests())
        {
            asked.push_back(request.operation);
        }
        EXPECT_EQ(kind.operations, asked) << kind.name;

        // After RemoveUrl only the dead server is left; after Stop a tick ends at once.
        poller->RemoveUrl(url);
        finished.clear();
        kind.lazy ? poller->SlotPollLazy() : poller->SlotPoll();
        EXPECT_EQ(perUrl, finished.size());
        poller->Stop();
        own->stop();
        kind.lazy ? poller->SlotPollLazy() : poller->SlotPoll();
        EXPECT_EQ(perUrl, finished.size());
        EXPECT_FALSE(own->isActive());
    }
}

// Pollers made after SetIntervals tick at its intervals, from the first tick on; one made before
// keeps its own.
TEST_F(PollersTest, PollersMadeAfterSetIntervalsTickAtThem)
{
    struct Defaults
    {
        ~Defaults()
        {
            CommandPollWorker::SetIntervals(CommandPollWorker::PollIntervalMs,
                                            CommandPollWorker::LazyPollIntervalMs);
        }
    } defaults;
    const std::unique_ptr<CommandPollWorker> earlier(new CommandPollWorkerStatus);
    CommandPollWorker::SetIntervals(300, 900);
    for (const PollerKind& kind : Kinds)
    {
        std::unique_ptr<CommandPollWorker> poller(kind.create());
        poller->AddUrl(url);
        EXPECT_EQ(300, poller->PollDueInMs()) << kind.name;
        EXPECT_EQ(900, poller->LazyDueInMs()) << kind.name;
        poller->SlotDoWork();
        QTimer* own = TimerWithInterval(*poller, kind.lazy ? 900 : 300);
        ASSERT_TRUE(own && TimerWithInterval(*poller, kind.lazy ? 300 : 900)) << kind.name;
        own->stop();
        kind.lazy ? poller->SlotPollLazy() : poller->SlotPoll();
        EXPECT_TRUE(own->isActive()) << kind.name;
        EXPECT_EQ(kind.lazy ? 900 : 300, own->interval()) << kind.name;
        ASSERT_EQ(kind.operations.size(), server.Requests().size()) << kind.name;
        server.ClearRequests();
    }

    earlier->SlotDoWork();
    EXPECT_TRUE(TimerWithInterval(*earlier, 5000) && TimerWithInterval(*earlier, 60000));
}

TEST_F(PollersTest, StopEndsATickAfterTheCommandInProgress)
{
    CommandPollWorkerStatus poller;
    poller.AddUrl(ClientTest::DeadUrl());
    poller.AddUrl(url);
    int finished = 0;
    QObject::connect(&poller, &CommandPollWorker::SigCommandFinished,
                     [&](CommandPtr)
                     {
                         ++finished;
                         poller.Stop();
                     });
    poller.SlotDoWork();
    poller.SlotPoll();
    EXPECT_EQ(1, finished);
    EXPECT_TRUE(server.Requests().empty());
}

// What Stop closes for a call that had already looked at the stop flag: the calls of a thread
// whose gate is closed send nothing, those of other threads are not held.
TEST_F(PollersTest, ACallBehindAClosedSendGateSendsNothing)
{
    const auto ask = [this]
    {
        CommandQueryMachineInformation information(url);
        information.DoExecute();
        return information.GetState();
    };
    const auto gate = std::make_shared<SendGate>();
    {
        const ScopedSendGate scoped(gate);
        EXPECT_EQ(2, ask());
        gate->Close();
        EXPECT_EQ(3, ask());
    }
    EXPECT_EQ(2, ask());
    ASSERT_TRUE(server.WaitUntilQuiet(std::chrono::seconds(10)));
    EXPECT_EQ(2u, server.Requests().size());
}

TEST_F(PollersTest, OnItsThreadTheNextTickComesOneIntervalAfterTheEndOfTheLast)
{
    const auto answerDelay = std::chrono::milliseconds(1500);
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(answerDelay));
    struct Thread : QThread
    {
        ~Thread() override
        {
            quit();
            wait();
        }
    } thread;
    thread.start();
    CommandPollWorkerStatus* poller = new CommandPollWorkerStatus;
    poller->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, poller, &QObject::deleteLater);
    // Taken on the poller's thread as each result is emitted: a busy machine may deliver the
    // first result late to this thread, which would shorten the gap measured here. Shared with
    // the connection, which may outlive this function until the thread has ended.
    struct Emissions
    {
        std::mutex lock;
        std::vector<qint64> times; // ms since the start
        QElapsedTimer clock;
    };
    const auto emissions = std::make_shared<Emissions>();
    emissions->clock.start();
    QObject::connect(
        poller, &CommandPollWorker::SigCommandFinished, poller,
        [emissions](CommandPtr)
        {
            std::lock_guard<std::mutex> lock(emissions->lock);
            emissions->times.push_back(emissions->clock.elapsed());
        },
        Qt::DirectConnection);
    std::size_t delivered = 0;
    QObject::connect(poller, &CommandPollWorker::SigCommandFinished, QCoreApplication::instance(),
                     [&](CommandPtr command)
                     {
                         ++delivered;
                         EXPECT_EQ(QCoreApplication::instance()->thread(), QThread::currentThread());
                         EXPECT_EQ(2, command->GetState());
                     });
    poller->AddUrl(url); // from this thread while the poller lives on its own
    QMetaObject::invokeMethod(poller, &CommandPollWorker::SlotDoWork, Qt::QueuedConnection);

    ASSERT_TRUE(ClientTest::WaitUntil([&] { return delivered >= 2; }, 20000));
    std::unique_lock<std::mutex> lock(emissions->lock);
    const std::vector<qint64> emitted = emissions->times;
    lock.unlock();
    const std::vector<Server::Request> requests = server.Requests();
    ASSERT_EQ(2u, requests.size());
    // First result one interval and one answer after the start; the next one interval after
    // that result, plus its own answer. Qt's coarse timers may fire up to 5 % early.
    const qint64 interval = 5000 * 95 / 100;
    EXPECT_GE(emitted[0], interval + answerDelay.count());
    EXPECT_GE(emitted[1] - emitted[0], interval + answerDelay.count());
}
