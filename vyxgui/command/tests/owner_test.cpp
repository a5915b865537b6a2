#include "testsupport/TestEnvironment.h"
#include "vyxgui/command/CommandServer.h"
#include "vyxgui/command/tests/RawClient.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{

enum class OwnerLoop
{
    EventLoop,
    ProcessEvents,
    Dialog
};

// Runs a nested loop of its kind until released (as a modal box does until the user answers),
// then answers "k" = "v".
class ReleasedHandler : public Command
{
public:
    bool Execute(const QString&, Parameter* pParameter) override
    {
        ++mStarted;
        ++mDepth;
        QElapsedTimer timer;
        timer.start();
        const auto released = [&] { return mReleased() || timer.elapsed() > 10000; };
        if (mKind == OwnerLoop::ProcessEvents)
        {
            while (!released())
            {
                QCoreApplication::processEvents();
                QThread::usleep(200);
            }
        }
        else
        {
            QEventLoop loop;
            QDialog dialog;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &poll,
                             [&]
                             {
                                 if (released())
                                 {
                                     mKind == OwnerLoop::Dialog ? dialog.reject() : loop.quit();
                                 }
                             });
            poll.start(2);
            mKind == OwnerLoop::Dialog ? void(dialog.exec()) : void(loop.exec());
        }
        --mDepth;
        if (pParameter)
        {
            pParameter->mOutput.insert("k", "v");
        }
        return true;
    }

    OwnerLoop mKind = OwnerLoop::EventLoop;
    std::function<bool()> mReleased;
    int mDepth = 0;
    int mStarted = 0;
};

// Clients on threads of their own, each sending one request and reading one answer (or the end
// of the connection), while this thread serves. Given a flag, the last client connects only once
// it is set.
struct OwnerClients
{
    OwnerClients(quint16 port, int count, const std::atomic<bool>* pLastWaitsFor = nullptr) : answers(count)
    {
        for (int c = 0; c < count; ++c)
        {
            threads.emplace_back(
                [this, port, c, last = c == count - 1 ? pLastWaitsFor : nullptr]
                {
                    QElapsedTimer timer;
                    timer.start();
                    while (last && !*last && timer.elapsed() < 20000)
                    {
                        QThread::msleep(1);
                    }
                    VyxTest::RawClient client(port);
                    if (client.Send(VyxTest::EchoRequest(QString::number(c))))
                    {
                        answers[c] = client.ReadDocument(20000);
                        // nothing follows the one answer
                        const QByteArray more = client.ReadDocument(answers[c].isEmpty() ? 0 : 30);
                        answers[c] += more;
                    }
                    ++finished;
                });
        }
    }
    ~OwnerClients()
    {
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }

    std::vector<QByteArray> answers;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
};

} // namespace

// The owner closes, closes and listens again, or deletes the server (at once or later) while a
// call runs a nested loop, alone or with calls nested up to the bound and requests waiting.
// Closing leaves the connections served; deleting closes them all: the calls on the stack and
// the waiting requests get no answer, and no waiting request runs.
TEST(CommandServerOwner, ActsDuringACall)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    enum class Action
    {
        Close,
        CloseAndListen,
        DeleteLater,
        Delete
    };
    const char* const actionNames[] = {"close", "close and listen", "deleteLater", "delete"};
    const char* const loopNames[] = {"QEventLoop", "processEvents", "dialog"};
    Command::Exit();
    ReleasedHandler handler;
    handler.Register("");
    for (const Action action : {Action::Close, Action::CloseAndListen, Action::DeleteLater, Action::Delete})
    {
        for (const OwnerLoop kind : {OwnerLoop::EventLoop, OwnerLoop::ProcessEvents, OwnerLoop::Dialog})
        {
            for (const bool waiting : {false, true})
            {
                SCOPED_TRACE(std::string(actionNames[int(action)]) + ", " + loopNames[int(kind)] +
                             (waiting ? ", clients waiting" : ", alone"));
                const bool deletes = action == Action::DeleteLater || action == Action::Delete;
                QPointer<CommandServer> server = new CommandServer;
                ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
                bool acted = false;
                int depthWhenGone = -1;
                QObject::connect(server, &QObject::destroyed, [&] { depthWhenGone = handler.mDepth; });
                handler.mKind = kind;
                handler.mStarted = 0;
                // a deferred delete must come inside the loops: they end only once it has
                handler.mReleased = [&] { return acted && (!server || action != Action::DeleteLater); };
                const int depth = waiting ? CommandServer::kMaxCallDepth : 1;
                const int count = depth + (waiting ? 2 : 0);
                // The last client connects only once the calls run and the other waiting request
                // is held: the owner must not act before the late one is held too.
                std::atomic<bool> othersHeld{false};
                QTimer owner;
                QObject::connect(&owner, &QTimer::timeout, &owner,
                                 [&]
                                 {
                                     if (acted || handler.mDepth < depth)
                                     {
                                         return;
                                     }
                                     othersHeld = othersHeld || server->GetWaitingCount() > 0;
                                     // every client accepted and its request running or held
                                     if (waiting && server->GetWaitingCount() < count - depth)
                                     {
                                         return;
                                     }
                                     acted = true;
                                     switch (action)
                                     {
                                     case Action::Close:
                                         server->close();
                                         break;
                                     case Action::CloseAndListen:
                                         server->close();
                                         server->listen(QHostAddress::LocalHost, 0);
                                         break;
                                     case Action::DeleteLater:
                                         server->deleteLater();
                                         break;
                                     case Action::Delete:
                                         delete server;
                                         break;
                                     }
                                 });
                owner.start(2);
                {
                    OwnerClients clients(server->serverPort(), count, waiting ? &othersHeld : nullptr);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return clients.finished == count; }, 30000));
                    EXPECT_TRUE(acted);
                    for (int c = 0; c < count; ++c)
                    {
                        if (deletes)
                        {
                            EXPECT_TRUE(clients.answers[c].isEmpty())
                                << c << clients.answers[c].toStdString();
                        }
                        else
                        {
                            const VyxTest::Answer answer = VyxTest::ParseAnswer(clients.answers[c]);
                            EXPECT_EQ(answer.status, "ok") << c << clients.answers[c].toStdString();
                            EXPECT_EQ(answer.id, QString::number(c));
                        }
                    }
                }
                owner.stop();
                EXPECT_EQ(handler.mDepth, 0);
                if (deletes)
                {
                    EXPECT_EQ(depthWhenGone, depth);
                    // no waiting request ran after the server had gone
                    EXPECT_EQ(handler.mStarted, depth);
                    continue;
                }
                EXPECT_EQ(handler.mStarted, count);
                if (action == Action::CloseAndListen)
                {
                    OwnerClients after(server->serverPort(), 1);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return after.finished == 1; }, 10000));
                    EXPECT_EQ(VyxTest::ParseAnswer(after.answers[0]).status, "ok");
                }
                delete server;
            }
        }
    }
    // the sockets of the calls that were running are deleted from the event loop
    QTest::qWait(10);
    Command::Exit();
}

// A command that stops remote control itself, with no loop of its own: deleted at once, the
// server answers no one; deleted later, it answers its command first.
TEST(CommandServerOwner, CommandDeletesItsServer)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    class Stop : public Command
    {
    public:
        bool Execute(const QString&, Parameter*) override
        {
            mLater ? mServer->deleteLater() : delete mServer;
            return true;
        }
        QPointer<CommandServer> mServer;
        bool mLater = false;
    } stop;
    Command::Exit();
    stop.Register("");
    for (const bool later : {false, true})
    {
        SCOPED_TRACE(later ? "deleteLater" : "delete");
        stop.mServer = new CommandServer;
        stop.mLater = later;
        ASSERT_TRUE(stop.mServer->listen(QHostAddress::LocalHost, 0));
        OwnerClients clients(stop.mServer->serverPort(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clients.finished == 1; }, 10000));
        EXPECT_EQ(VyxTest::ParseAnswer(clients.answers[0]).status, later ? "ok" : "")
            << clients.answers[0].toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stop.mServer; }, 5000));
    }
    QTest::qWait(10);
    Command::Exit();
}

// An owner that answers a new connection by deleting the server, whether Qt accepted it (the
// first) or the server itself (later ones).
TEST(CommandServerOwner, DeletesOnANewConnection)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    for (const bool later : {false, true})
    {
        for (const int connection : {1, 2})
        {
            SCOPED_TRACE(std::string(later ? "deleteLater" : "delete") + " on connection " +
                         std::to_string(connection));
            QPointer<CommandServer> server = new CommandServer;
            ASSERT_TRUE(server->listen(QHostAddress::LocalHost, 0));
            int seen = 0;
            QObject::connect(server, &QTcpServer::newConnection,
                             [&]
                             {
                                 if (++seen == connection)
                                 {
                                     later ? server->deleteLater() : delete server;
                                 }
                             });
            std::vector<std::unique_ptr<VyxTest::RawClient>> clients;
            for (int c = 0; c < connection; ++c)
            {
                clients.push_back(std::make_unique<VyxTest::RawClient>(server->serverPort()));
                ASSERT_TRUE(clients.back()->IsConnected());
                EXPECT_TRUE(QTest::qWaitFor([&] { return seen > c || !server; }, 5000));
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !server; }, 5000));
            for (const auto& client : clients)
            {
                EXPECT_TRUE(client->WaitForClose(5000));
            }
        }
    }
}

// Requests waiting behind calls at the depth bound hold no more than the cap together: past it
// the connection holding most is closed, and the others are answered once the calls return.
TEST(CommandServerOwner, WaitingRequestsBounded)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    Command::Exit();
    ReleasedHandler handler;
    handler.Register("");
    std::atomic<bool> release{false};
    handler.mReleased = [&] { return release.load(); };
    CommandServer server;
    const qint64 cap = 24 * 1024;
    server.SetMaxHeldTotal(cap);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    // seen from this thread, inside the calls' loops, for the driving thread
    std::atomic<int> depth{0};
    std::atomic<qint64> held{0};
    std::atomic<int> looks{0};
    qint64 mostHeld = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch,
                     [&]
                     {
                         depth = handler.mDepth;
                         held = server.GetHeldTotal();
                         mostHeld = std::max(mostHeld, held.load());
                         ++looks;
                     });
    watch.start(1);

    // Small requests, then a large one: all wait behind the calls, and once the large one holds
    // more than a few bytes the total passes the cap.
    const int small = 8;
    const qint64 smallHeld = small * 2 * 1024;
    OwnerClients fillers(port, CommandServer::kMaxCallDepth);
    bool largeClosed = false;
    qint64 heldAfter = 0;
    int answered = 0;
    std::atomic<bool> driven{false};
    std::thread driver(
        [&]
        {
            const auto waitFor = [](const std::function<bool()>& rCondition)
            {
                QElapsedTimer timer;
                timer.start();
                while (!rCondition() && timer.elapsed() < 10000)
                {
                    QThread::msleep(1);
                }
            };
            waitFor([&] { return depth == CommandServer::kMaxCallDepth; });
            std::vector<std::unique_ptr<VyxTest::RawClient>> waiting;
            for (int c = 0; c < small; ++c)
            {
                waiting.push_back(std::make_unique<VyxTest::RawClient>(port));
                waiting.back()->Send(VyxTest::EchoRequest(QString::number(c), QString(2 * 1024, 'x')));
            }
            waitFor([&] { return held >= smallHeld; });
            VyxTest::RawClient large(port);
            large.Send(VyxTest::EchoRequest("large", QString(256 * 1024, 'x')));
            largeClosed = large.WaitForClose(5000);
            // what this thread has looked at since the close
            const int looked = looks;
            waitFor([&] { return looks > looked; });
            heldAfter = held;
            release = true;
            for (int c = 0; c < small; ++c)
            {
                const VyxTest::Answer answer = VyxTest::ParseAnswer(waiting[c]->ReadDocument(20000));
                answered += answer.status == "ok" && answer.id == QString::number(c);
            }
            driven = true;
        });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return driven && fillers.finished == int(CommandServer::kMaxCallDepth); }, 30000));
    driver.join();
    EXPECT_TRUE(largeClosed);
    EXPECT_LE(mostHeld, cap);
    EXPECT_GE(heldAfter, smallHeld);
    EXPECT_EQ(answered, small);
    EXPECT_EQ(handler.mStarted, int(CommandServer::kMaxCallDepth) + small);
    EXPECT_EQ(server.GetHeldTotal(), 0);
    Command::Exit();
}
