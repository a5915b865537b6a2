#include "testsupport/JoiningThread.h"
#include "testsupport/TestEnvironment.h"
#include "vyxgui/command/CommandServer.h"
#include "vyxgui/command/tests/RawClient.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPointer>
#include <QSet>
#include <QTcpSocket>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

using VyxTest::Answer;
using VyxTest::EchoRequest;
using VyxTest::FillRequest;
using VyxTest::ParseAnswer;
using VyxTest::RawClient;

namespace
{

// A command server on the GUI thread with the echo handler as default context. Clients run on
// threads of their own while the GUI thread serves.
class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
        Command::Exit();
        mHandler.Register("");
        // Clients connect in bursts of up to 200, and a busy machine may keep this thread from
        // accepting for a while: a full queue drops a connection's first packet, which the
        // system sends again only after a second.
        mServer.setListenBacklogSize(256);
        ASSERT_TRUE(mServer.listen(QHostAddress::LocalHost, 0));
        mPort = mServer.serverPort();
    }
    void TearDown() override { Command::Exit(); }

    // Runs each job on a thread of its own while this thread's event loop serves, until all
    // are done. A real loop, woken by every socket, keeps round trips short.
    void RunClients(const std::vector<std::function<void()>>& rJobs, int timeoutMs = 60000)
    {
        std::atomic<int> done{0};
        QEventLoop loop;
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop,
                         [&]
                         {
                             timedOut = true;
                             loop.quit();
                         });
        guard.start(timeoutMs);
        std::vector<std::thread> threads;
        for (const auto& job : rJobs)
        {
            threads.emplace_back(
                [&done, &loop, job]
                {
                    job();
                    // counted before the wake-up, so the loop sees the count when it wakes
                    ++done;
                    QMetaObject::invokeMethod(
                        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
                });
        }
        while (done < int(rJobs.size()) && !timedOut)
        {
            loop.exec();
        }
        EXPECT_FALSE(timedOut);
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }

    // One request on a fresh connection.
    Answer Ask(const QByteArray& rRequest)
    {
        Answer answer;
        RunClients({[&]
                    {
                        RawClient client(mPort);
                        if (client.Send(rRequest))
                        {
                            answer = ParseAnswer(client.ReadDocument());
                        }
                    }});
        return answer;
    }

    // The server's end of the client's connection, once it has taken it; null if not within the
    // time.
    QPointer<QTcpSocket> ServerEnd(const RawClient& rClient)
    {
        QPointer<QTcpSocket> end;
        const bool found = QTest::qWaitFor(
            [&]
            {
                for (QTcpSocket* socket : mServer.findChildren<QTcpSocket*>())
                {
                    if (socket->peerPort() == rClient.LocalPort())
                    {
                        end = socket;
                    }
                }
                return !end.isNull();
            },
            VyxTest::kAnswerBoundMs);
        return found ? end : QPointer<QTcpSocket>();
    }

    // Sends a short request for a large answer and waits until the handler has it, or the
    // server's end of the connection has closed. Only one at a time: a request sent before the one
    // before it is read would arrive with it in one read, which the server takes for one message.
    bool PushLargeAnswer(RawClient& rClient, const QPointer<QTcpSocket>& rServerEnd, const QString& rId)
    {
        const int before = mHandler.mCalls;
        const auto connected = [&]
        { return rServerEnd && rServerEnd->state() == QAbstractSocket::ConnectedState; };
        return rClient.Send(FillRequest(rId, 32 * 1024)) &&
               QTest::qWaitFor([&] { return mHandler.mCalls != before || !connected(); },
                               VyxTest::kAnswerBoundMs) &&
               mHandler.mCalls != before;
    }

    // The server still answers a fresh client at once.
    void ExpectEchoAnswered()
    {
        const Answer answer = Ask(EchoRequest("after"));
        EXPECT_EQ(answer.status, "ok");
        EXPECT_EQ(answer.id, "after");
        EXPECT_EQ(answer.parameters.value("k"), "v");
    }

    VyxTest::EchoHandler mHandler;
    CommandServer mServer;
    quint16 mPort = 0;
};

} // namespace

TEST_F(ServerTest, RequestsAndAnswers)
{
    Answer answer = Ask("<command name=\"Echo\" id=\"42\"><parameter name=\"a\">1</parameter>"
                        "<parameter name=\"b\">two</parameter></command>");
    EXPECT_EQ(answer.root, "response");
    EXPECT_EQ(answer.status, "ok");
    EXPECT_EQ(answer.id, "42");
    EXPECT_EQ(answer.parameters.value("a"), "1");
    EXPECT_EQ(answer.parameters.value("b"), "two");
    EXPECT_FALSE(answer.parameters.contains("warning"));

    answer = Ask("<command name=\"Echo\"/>");
    EXPECT_EQ(answer.status, "ok");
    EXPECT_FALSE(answer.hasId);

    answer = Ask("<command context=\"nowhere\" name=\"Fail\" id=\"7\"/>");
    EXPECT_EQ(answer.status, "failed");
    EXPECT_EQ(answer.parameters.value("warning"), "unknown context, using default context");
    EXPECT_EQ(answer.parameters.value("error"), "failed on purpose");

    for (const char* invalid :
         {"<cmd name=\"Echo\" id=\"9\"/>", "<command name=\"\" id=\"9\"/>", "<command id=\"9\"/>"})
    {
        answer = Ask(invalid);
        EXPECT_EQ(answer.status, "failed") << invalid;
        EXPECT_EQ(answer.parameters.value("error"), "invalid command") << invalid;
        EXPECT_EQ(answer.id, "9") << invalid;
    }

    answer =
        Ask("<command name=\"Echo\"><parameter name=\"k\">first</parameter><parameter "
            "name=\"k\">later</parameter>"
            "<parameter>nameless</parameter><parameter name=\"\">empty</parameter><other name=\"o\">x</other>"
            "</command>");
    EXPECT_EQ(answer.parameters.value("k"), "later");
    EXPECT_EQ(answer.parameters.size(), 1);
}

TEST_F(ServerTest, MalformedRequestLeavesTheConnectionUsable)
{
    RunClients({[&]
                {
                    RawClient client(mPort);
                    ASSERT_TRUE(client.Send("<command name=\"Echo\">\n<parameter></command>"));
                    const Answer broken = ParseAnswer(client.ReadDocument());
                    EXPECT_EQ(broken.status, "failed");
                    EXPECT_TRUE(QRegularExpression("^error: .+ at 2, \\d+$")
                                    .match(broken.parameters.value("error"))
                                    .hasMatch())
                        << broken.parameters.value("error").toStdString();
                    ASSERT_TRUE(client.Send(EchoRequest("again")));
                    const Answer good = ParseAnswer(client.ReadDocument());
                    EXPECT_EQ(good.status, "ok");
                    EXPECT_EQ(good.id, "again");
                }});
}

// Whatever a request holds or a handler hands back, the answer is a document, and the parser's
// message reaches the client as it is.
TEST_F(ServerTest, AnswersStayDocuments)
{
    // hands back characters XML 1.0 cannot carry, beside ones it can
    class Raw : public Command
    {
    public:
        bool Execute(const QString&, Parameter* pParameter) override
        {
            pParameter->mOutput.insert(QString("key") + QChar(0x1), QString("a") + QChar(0x1b) + "b");
            pParameter->mOutput.insert("special", QString("x") + QChar(0xfffe) + QChar(0xffff) +
                                                      QChar(0xd800) + "y" + QChar(0xdc00));
            pParameter->mOutput.insert("kept",
                                       QString::fromUtf8("tab\tline\nh\xc3\xa9 \xf0\x9f\x8e\xac <&> ]]>"));
            return true;
        }
    } raw;
    raw.Register("raw");
    const QChar replaced(QChar::ReplacementCharacter);

    Answer answer = Ask("<command context=\"raw\" name=\"Any\" id=\"r\"/>");
    ASSERT_TRUE(answer.parsed);
    EXPECT_EQ(answer.status, "ok");
    EXPECT_EQ(answer.parameters.value(QString("key") + replaced), QString("a") + replaced + "b");
    EXPECT_EQ(answer.parameters.value("special"),
              QString("x") + replaced + replaced + replaced + "y" + replaced);
    EXPECT_EQ(answer.parameters.value("kept"),
              QString::fromUtf8("tab\tline\nh\xc3\xa9 \xf0\x9f\x8e\xac <&> ]]>"));

    struct Case
    {
        QByteArray request;
        QString inMessage; // a piece of the parser's message that must arrive unchanged
    };
    const Case cases[] = {
        // the parser names the encoding; its placeholders are text, not places to fill
        {"<?xml version=\"1.0\" encoding=\"x%1y%2\"?><command name=\"Echo\"/>", "x%1y%2"},
        // the parser's message quotes the control character
        {"<c>&a\x01;</c>", QString("a") + replaced},
        // control characters in text and attribute: refused, in an answer that parses
        {"<command name=\"Echo\">\x02</command>", QString()},
        {"<command name=\"Echo\" id=\"\x03\"/>", QString()},
    };
    for (const Case& item : cases)
    {
        answer = Ask(item.request);
        ASSERT_TRUE(answer.parsed) << item.request.toStdString();
        EXPECT_EQ(answer.status, "failed");
        const QString error = answer.parameters.value("error");
        EXPECT_TRUE(QRegularExpression("^error: .+ at 1, \\d+$").match(error).hasMatch())
            << error.toStdString();
        EXPECT_TRUE(error.contains(item.inMessage)) << error.toStdString();
        EXPECT_FALSE(error.contains("%3")) << error.toStdString();
    }
}

namespace
{
// The request's inputs as the DOM reads them: "parameter" children of the root, each named one
// with the value of its first child node. Empty when the root is not a command with a name.
QHash<QString, QString> InputsByTheDom(const QByteArray& rRequest, bool* pCommand)
{
    QHash<QString, QString> inputs;
    QDomDocument document;
    *pCommand = false;
    if (!document.setContent(rRequest, false))
    {
        return inputs;
    }
    const QDomElement root = document.documentElement();
    *pCommand = root.tagName() == "command" && !root.attribute("name").isEmpty();
    for (QDomElement child = root.firstChildElement("parameter"); !child.isNull();
         child = child.nextSiblingElement("parameter"))
    {
        if (!child.attribute("name").isEmpty())
        {
            inputs.insert(child.attribute("name"), child.firstChild().nodeValue());
        }
    }
    return inputs;
}
} // namespace

// A handler runs a nested event loop (as a modal box does) while its client goes, with an
// orderly close or with a reset, or while the server itself closes the connection (as its limits
// do): the socket is deleted only after the call, and the answer, which no one reads, is dropped
// or fails to go.
TEST_F(ServerTest, ClientLeavesWhileItsCommandRuns)
{
    enum class Leaving
    {
        Close,
        Reset,
        ClosedByTheServer
    };
    class Nested : public Command
    {
    public:
        explicit Nested(CommandServer& rServer) : mServer(rServer) {}
        bool Execute(const QString&, Parameter* pParameter) override
        {
            ++mCalls;
            if (mCloseHere)
            {
                mServer.findChildren<QTcpSocket*>().front()->abort();
            }
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop,
                             [&]
                             {
                                 const QList<QTcpSocket*> sockets = mServer.findChildren<QTcpSocket*>();
                                 mSocketGone = mSocketGone ||
                                               (sockets.size() == 1 && sockets.front()->state() ==
                                                                           QAbstractSocket::UnconnectedState);
                                 // a while after the client has gone, so that its end arrives
                                 if (mLeft && mLeftAt.elapsed() > 100)
                                 {
                                     loop.quit();
                                 }
                             });
            poll.start(5);
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            // large enough to stay in the socket's write buffer, were it written
            pParameter->mOutput.insert("k", QString(4 * 1024 * 1024, 'x'));
            return true;
        }
        CommandServer& mServer;
        std::atomic<int> mCalls{0};
        std::atomic<bool> mLeft{false};
        QElapsedTimer mLeftAt;
        bool mCloseHere = false;
        bool mSocketGone = false;
    } nested(mServer);
    nested.Register("nested");

    for (const Leaving leaving : {Leaving::Close, Leaving::Reset, Leaving::ClosedByTheServer})
    {
        SCOPED_TRACE(int(leaving));
        nested.mCalls = 0;
        nested.mLeft = false;
        nested.mCloseHere = leaving == Leaving::ClosedByTheServer;
        nested.mSocketGone = false;
        RunClients({[&]
                    {
                        RawClient client(mPort);
                        ASSERT_TRUE(client.Send("<command context=\"nested\" name=\"Wait\"/>"));
                        QElapsedTimer timer;
                        timer.start();
                        while (nested.mCalls == 0 && timer.elapsed() < 5000)
                        {
                            QThread::msleep(1);
                        }
                        leaving == Leaving::Reset ? client.Reset() : client.Close();
                        nested.mLeftAt.start();
                        nested.mLeft = true;
                    }});
        EXPECT_EQ(nested.mCalls, 1);
        if (leaving == Leaving::ClosedByTheServer)
        {
            EXPECT_TRUE(nested.mSocketGone);
        }
        // the answer fails to go, the connection is dropped and deleted from the event loop
        EXPECT_TRUE(QTest::qWaitFor([&] { return mServer.findChildren<QTcpSocket*>().isEmpty(); }, 5000));
        EXPECT_EQ(mServer.GetUnsentTotal(), 0);
        ExpectEchoAnswered();
    }
}

// Handlers that run nested event loops while more requests for them keep arriving: each would
// nest one level deeper on the serving thread's stack. Beyond the bound they wait, and all are
// answered.
TEST_F(ServerTest, NestedCallsBounded)
{
    class Nested : public Command
    {
    public:
        bool Execute(const QString&, Parameter* pParameter) override
        {
            mDeepest = std::max(mDeepest, ++mDepth);
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
            --mDepth;
            pParameter->mOutput.insert("k", "v");
            return true;
        }
        int mDepth = 0;
        int mDeepest = 0;
    } nested;
    nested.Register("nested");

    std::atomic<int> answered{0};
    std::vector<std::function<void()>> clients(
        4 * CommandServer::kMaxCallDepth,
        [&]
        {
            RawClient client(mPort);
            client.Send("<command context=\"nested\" name=\"Wait\"/>");
            const Answer answer = ParseAnswer(client.ReadDocument(30000));
            answered += answer.status == "ok" && answer.parameters.value("k") == "v";
        });
    RunClients(clients);
    EXPECT_EQ(answered, int(clients.size()));
    EXPECT_LE(nested.mDeepest, int(CommandServer::kMaxCallDepth));
    EXPECT_GT(nested.mDeepest, 1);
    ExpectEchoAnswered();
}

namespace
{
// A request for the nested-loop handlers: "Modal" or "Process" for that many milliseconds.
QByteArray NestedLoopRequest(const char* pKind, int ms, const QString& rId)
{
    return QStringLiteral("<command context=\"nested\" name=\"%1\" id=\"%2\"><parameter name=\"ms\">%3"
                          "</parameter></command>\n")
        .arg(QLatin1String(pKind), rId)
        .arg(ms)
        .toUtf8();
}
} // namespace

// Many clients in a closed loop (each sends its next request when answered) of handlers that
// run nested loops, until each has been answered a few times: every client is answered again and
// again. Waiting requests start oldest first, and a call whose loop has ended must not wait under
// calls started above it while requests keep arriving. Both are watched where the server sees
// them, as it takes a request in, starts it and answers it, and waits are counted in answers to
// other calls that run a nested loop: how long a client thread waits for a CPU moves neither.
// (Plain calls are answered in a round of whatever loop runs, as fast as their clients send
// them: how many come in while a call's loop runs is a matter of time.) A fault stops the
// clients at once. The mixed row has plain calls, both loop kinds, clients that half-close after each
// request and clients that leave while their calls run.
TEST_F(ServerTest, SteadyLoadOfNestedLoops)
{
    VyxTest::NestedLoopHandler nested;
    nested.Register("nested");
    const int handlerMs = 50;
    const int rounds = 10;
    // only against a hang: the run ends once every client has its answers
    const qint64 guardMs = 120000;
    const QRegularExpression idPattern(QStringLiteral("id=\"([^\"]*)\""));
    struct Row
    {
        const char* name;
        int clients;
        bool mixed;
    };
    for (const Row& row : {Row{"Modal", 24, false}, Row{"Process", 24, false}, Row{"mixed", 48, true}})
    {
        SCOPED_TRACE(row.name);
        const int clients = row.clients;
        // A request waits for about one answer to each other client before it starts and for the
        // calls started above it: clients plus depth bound (the server counts some 40 and 80 at
        // most here), four times that allowed; a starved client waits for thousands.
        const long long mostWhileWaiting = 4LL * (clients + CommandServer::kMaxCallDepth);
        nested.mDeepest = 0;

        // The server's side, seen on this thread. Each request taken in and not answered yet, by
        // its connection (which has one at a time): the answers to nested-loop calls written before
        // it came, its place
        // in the order requests came in, whether it has started, and its id.
        struct Pending
        {
            long long takenAt;
            long long order;
            bool started;
            QString id;
        };
        QHash<QObject*, Pending> pending;
        long long answers = 0;
        long long taken = 0;
        // the most answers to others one request of each client waited for, and any request
        std::vector<long long> longest(clients, 0);
        long long longestOfAll = 0;
        // the first fault seen; it stops the clients
        QString fault;
        std::atomic<bool> faulty{false};
        const auto report = [&](const QString& rWhat)
        {
            if (fault.isEmpty())
            {
                fault = rWhat;
            }
            faulty = true;
        };
        // takes the connections to the sockets' signals with it at the end of the row
        QObject watcher;
        QSet<QObject*> watched;
        mServer.SetRequestObserver(
            [&](QTcpSocket* pSocket, CommandServer::RequestStep step)
            {
                switch (step)
                {
                case CommandServer::RequestStep::Taken:
                    if (!watched.contains(pSocket))
                    {
                        watched.insert(pSocket);
                        // a connection that goes takes its request with it
                        QObject::connect(pSocket, &QAbstractSocket::disconnected, &watcher,
                                         [&pending, pSocket] { pending.remove(pSocket); });
                        QObject::connect(pSocket, &QObject::destroyed, &watcher,
                                         [&pending, &watched, pSocket]
                                         {
                                             pending.remove(pSocket);
                                             watched.remove(pSocket);
                                         });
                    }
                    pending.insert(
                        pSocket, {answers, taken++, false,
                                  idPattern.match(QString::fromUtf8(pSocket->peek(pSocket->bytesAvailable())))
                                      .captured(1)});
                    break;
                case CommandServer::RequestStep::Started:
                {
                    const auto it = pending.find(pSocket);
                    if (it == pending.end())
                    {
                        break;
                    }
                    for (const Pending& other : std::as_const(pending))
                    {
                        if (!other.started && other.order < it->order)
                        {
                            report(QStringLiteral("%1 started while %2, which came earlier, waited")
                                       .arg(it->id, other.id));
                        }
                    }
                    it->started = true;
                    break;
                }
                case CommandServer::RequestStep::Answered:
                {
                    const auto it = pending.find(pSocket);
                    bool ofAClient = false;
                    const int c = it != pending.end() ? it->id.section('-', 0, 0).toInt(&ofAClient) : -1;
                    ofAClient = ofAClient && c >= 0 && c < clients;
                    const bool plain = ofAClient && row.mixed && c % 4 == 0;
                    if (!plain)
                    {
                        ++answers;
                    }
                    if (it != pending.end())
                    {
                        const long long waited = answers - (plain ? 0 : 1) - it->takenAt;
                        longestOfAll = std::max(longestOfAll, waited);
                        if (ofAClient)
                        {
                            longest[c] = std::max(longest[c], waited);
                        }
                        pending.erase(it);
                    }
                    // a starved request fails while it waits, not once it is answered at last
                    for (const Pending& other : std::as_const(pending))
                    {
                        if (answers - other.takenAt > mostWhileWaiting)
                        {
                            report(QStringLiteral("%1 waited for more than %2 answers to others")
                                       .arg(other.id)
                                       .arg(mostWhileWaiting));
                        }
                    }
                    break;
                }
                }
            });

        std::atomic<int> unfinished{clients};
        std::vector<int> answered(clients, 0);
        std::vector<int> wrong(clients, 0);
        QElapsedTimer run;
        run.start();
        const auto going = [&] { return !faulty && unfinished > 0 && run.elapsed() < guardMs; };
        std::vector<std::function<void()>> jobs;
        for (int c = 0; c < clients; ++c)
        {
            jobs.push_back(
                [&, c]
                {
                    const int kind = row.mixed ? c % 4 : 1;
                    const char* handler =
                        kind == 2 || (!row.mixed && row.name[0] == 'P') ? "Process" : "Modal";
                    std::unique_ptr<RawClient> client;
                    for (int r = 0; going(); ++r)
                    {
                        const QString id = QStringLiteral("%1-%2").arg(c).arg(r);
                        const bool halfClose = kind == 3;
                        if (!client || halfClose)
                        {
                            client = std::make_unique<RawClient>(mPort);
                        }
                        if (!client->Send(kind == 0 ? EchoRequest(id)
                                                    : NestedLoopRequest(handler, handlerMs, id)))
                        {
                            ++wrong[c];
                            return;
                        }
                        if (halfClose)
                        {
                            client->ShutdownSending();
                        }
                        const Answer answer = ParseAnswer(halfClose ? client->ReadUntilClose(30000)
                                                                    : client->ReadDocument(30000));
                        if (answer.status == "ok" && answer.id == id)
                        {
                            if (++answered[c] == rounds)
                            {
                                --unfinished;
                            }
                        }
                        else
                        {
                            ++wrong[c];
                            return;
                        }
                    }
                });
        }
        for (int l = 0; row.mixed && l < 4; ++l)
        {
            jobs.push_back(
                [&, l]
                {
                    for (int r = 0; going(); ++r)
                    {
                        RawClient client(mPort);
                        client.Send(NestedLoopRequest("Modal", handlerMs, "leaving"));
                        QThread::msleep(10);
                        (l + r) % 2 ? client.Reset() : client.Close();
                        // a few a second: a steady load, not more calls than the server can run
                        QThread::msleep(100);
                    }
                });
        }
        RunClients(jobs, guardMs + 60000);
        mServer.SetRequestObserver({});
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        for (int c = 0; c < clients; ++c)
        {
            EXPECT_EQ(wrong[c], 0) << "client " << c;
            // a fault has stopped the clients early
            if (!faulty)
            {
                EXPECT_GE(answered[c], rounds) << "client " << c;
            }
            // answered again and again, not once at the end
            EXPECT_LE(longest[c], mostWhileWaiting) << "client " << c << " waited this many answers";
        }
        std::vector<long long> sorted = longest;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%s: %lld answers in %lld ms, longest wait %lld answers (median client %lld, "
                    "allowed %lld), deepest %d%s%s\n",
                    row.name, answers, qint64(run.elapsed()), longestOfAll, sorted[sorted.size() / 2],
                    mostWhileWaiting, nested.mDeepest, faulty ? ", stopped: " : "",
                    fault.toUtf8().constData());
        EXPECT_LE(nested.mDeepest, int(CommandServer::kMaxCallDepth));
        EXPECT_EQ(nested.mDepth, 0);
    }
    // every connection closed and forgotten
    EXPECT_TRUE(QTest::qWaitFor([&] { return mServer.findChildren<QTcpSocket*>().isEmpty(); }, 10000));
    EXPECT_EQ(mServer.GetUnsentTotal(), 0);
    ExpectEchoAnswered();
}

// A client that sends one request and shuts its sending side (nc -N) is answered whatever the
// handler does meanwhile and however long the request waited: the end of its sending is not the
// end of the connection.
TEST_F(ServerTest, HalfClosedRequestsAnswered)
{
    VyxTest::NestedLoopHandler nested;
    nested.Register("nested");
    struct Row
    {
        const char* name;
        const char* nestedKind; // or Echo
        bool behindFullStack;   // sent while calls fill the depth bound
    };
    const Row rows[] = {
        {"plain", nullptr, false},
        {"modal loop", "Modal", false},
        {"processEvents", "Process", false},
        {"waited at the depth bound", nullptr, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const int clients = 20;
        std::atomic<int> answered{0};
        std::atomic<int> fillersAnswered{0};
        std::atomic<bool> stackFull{false};
        std::vector<std::function<void()>> jobs;
        const int fillers = row.behindFullStack ? int(CommandServer::kMaxCallDepth) : 0;
        for (int f = 0; f < fillers; ++f)
        {
            jobs.push_back(
                [&, f]
                {
                    RawClient client(mPort);
                    const QString id = QStringLiteral("filler-%1").arg(f);
                    client.Send(NestedLoopRequest("Modal", -1, id));
                    const Answer answer = ParseAnswer(client.ReadDocument(3 * VyxTest::kAnswerBoundMs));
                    fillersAnswered += answer.status == "ok" && answer.id == id;
                });
        }
        for (int c = 0; c < clients; ++c)
        {
            jobs.push_back(
                [&, c]
                {
                    QElapsedTimer timer;
                    timer.start();
                    while (fillers > 0 && !stackFull && timer.elapsed() < VyxTest::kAnswerBoundMs)
                    {
                        QThread::msleep(1);
                    }
                    RawClient client(mPort);
                    const QString id = QString::number(c);
                    client.Send(row.nestedKind ? NestedLoopRequest(row.nestedKind, 30, id) : EchoRequest(id));
                    client.ShutdownSending();
                    // behind the fillers, until the last client's request waits too
                    const Answer answer = ParseAnswer(client.ReadUntilClose(3 * VyxTest::kAnswerBoundMs));
                    answered += answer.status == "ok" && answer.id == id;
                    // and the server closes its side once it has answered
                    EXPECT_TRUE(client.PeerClosed()) << c;
                });
        }
        // The fillers' calls are held until every client's request waits behind them, or for a
        // minute at most, so that a request that goes unnoticed fails the test rather than hanging it.
        QElapsedTimer sinceFull;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch,
                         [&]
                         {
                             if (fillers > 0 && nested.mDepth >= fillers && !stackFull)
                             {
                                 stackFull = true;
                                 sinceFull.start();
                             }
                             if (stackFull &&
                                 (mServer.GetWaitingCount() >= clients || sinceFull.elapsed() > 60000))
                             {
                                 nested.ReleaseHeld();
                             }
                         });
        watch.start(1);
        RunClients(jobs, 180000);
        EXPECT_TRUE(stackFull || fillers == 0);
        EXPECT_EQ(answered, clients);
        EXPECT_EQ(fillersAnswered, fillers);
    }
    ExpectEchoAnswered();
}

// A request waiting behind calls that fill the depth bound, whose client resets the connection
// meanwhile, is dropped without running its command. The calls are held until the reset has
// reached the server's end of the connection, however slowly a busy machine brings them together.
TEST_F(ServerTest, ResetWhileWaitingIsDropped)
{
    VyxTest::NestedLoopHandler nested;
    nested.Register("nested");
    const int echoesBefore = mHandler.mCalls;
    std::atomic<bool> stackFull{false};
    std::atomic<bool> held{false};
    // the reset connection's port, once it has been reset
    std::atomic<int> resetPort{0};
    std::atomic<bool> resetDone{false};
    std::atomic<int> fillersAnswered{0};
    std::vector<std::function<void()>> jobs;
    for (int f = 0; f < CommandServer::kMaxCallDepth; ++f)
    {
        jobs.push_back(
            [&]
            {
                RawClient client(mPort);
                client.Send(NestedLoopRequest("Modal", -1, "filler"));
                fillersAnswered +=
                    ParseAnswer(client.ReadDocument(3 * VyxTest::kAnswerBoundMs)).status == "ok";
            });
    }
    jobs.push_back(
        [&]
        {
            QElapsedTimer timer;
            timer.start();
            while (!stackFull && timer.elapsed() < VyxTest::kAnswerBoundMs)
            {
                QThread::msleep(1);
            }
            RawClient client(mPort);
            client.Send(EchoRequest("reset"));
            // reset once its request waits
            timer.restart();
            while (!held && timer.elapsed() < VyxTest::kAnswerBoundMs)
            {
                QThread::msleep(1);
            }
            resetPort = client.LocalPort();
            client.Reset();
            resetDone = true;
        });
    // The held calls return once the server's end of the reset connection has seen the reset
    // (or is gone); a minute on, they return anyway, so that a server that misses it fails the
    // test rather than hanging it.
    QElapsedTimer sinceReset;
    const auto resetSeen = [&]
    {
        for (QTcpSocket* socket : mServer.findChildren<QTcpSocket*>())
        {
            if (socket->peerPort() == resetPort)
            {
                pollfd end{int(socket->socketDescriptor()), 0, 0};
                return ::poll(&end, 1, 0) == 1 && (end.revents & (POLLERR | POLLHUP)) != 0;
            }
        }
        return true;
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch,
                     [&]
                     {
                         stackFull = stackFull || nested.mDepth >= int(CommandServer::kMaxCallDepth);
                         // with the stack full, no filler waits
                         held = held || (stackFull && mServer.GetWaitingCount() > 0);
                         if (resetDone && !sinceReset.isValid())
                         {
                             sinceReset.start();
                         }
                         if (sinceReset.isValid() && (resetSeen() || sinceReset.elapsed() > 60000))
                         {
                             nested.ReleaseHeld();
                         }
                     });
    watch.start(1);
    RunClients(jobs, 180000);
    EXPECT_TRUE(stackFull);
    EXPECT_TRUE(held);
    EXPECT_EQ(fillersAnswered, int(CommandServer::kMaxCallDepth));
    // once every connection is gone, the request can no longer run
    EXPECT_TRUE(QTest::qWaitFor([&] { return mServer.findChildren<QTcpSocket*>().isEmpty(); }, 5000));
    EXPECT_EQ(mHandler.mCalls, echoesBefore);
    ExpectEchoAnswered();
}

// Requests of every form reach the handler exactly as the DOM reads them.
TEST_F(ServerTest, ReadsRequestsAsTheDomDoes)
{
    const QByteArray requests[] = {
        "<command name=\"Echo\"><parameter name=\"k\">   </parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">  a b  </parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\"><b>x</b>y</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">a<b/>c</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\"/><parameter name=\"e\"></parameter></command>",
        "<command name=\"Echo\"><x><parameter name=\"deep\">d</parameter></x><parameter "
        "name=\"k\">v</parameter>"
        "</command>",
        "<command name=\"Echo\"><Parameter name=\"upper\">u</Parameter><p:parameter "
        "name=\"pre\">p</p:parameter>"
        "</command>",
        "<command name=\"Echo\"><parameter name=\"k\">line\r\nend\rx</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\" p:name=\"other\">v</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"a\tb\nc\">v</parameter><parameter name=\" \">s</parameter>"
        "</command>",
        "<command name=\"Echo\"><parameter name=\"k\">a&amp;b&#x41;&lt;</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\"><!--c-->v</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\"><![CDATA[ <x> ]]></parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\"><?pi x?>v</parameter></command>",
        "\xef\xbb\xbf<command name=\"Echo\"><parameter name=\"k\">bom</parameter></command>",
        "<?xml version=\"1.0\"?>\n<command name=\"Echo\"><parameter name=\"k\">v</parameter></command>\n",
        "<command name=\"Echo\">text<parameter name=\"k\">v</parameter>more</command>",
        "<command name=\"Echo\"><parameter name=\"k\">h\xc3\xa9 \xf0\x9f\x8e\xac</parameter></command>",
        "  \n<command name=\"Echo\" context=\"\" id=\"i\"><parameter name=\"k\">v</parameter></command>\n\n",
        "<p:command xmlns:p=\"urn:x\" name=\"Echo\"><parameter name=\"k\">v</parameter></p:command>",
        "<command xmlns=\"urn:x\" name=\"Echo\"><parameter name=\"k\">v</parameter></command>",
        "<command p:name=\"Echo\" id=\"x\"/>",
        "<command name=\"Echo\" name=\"Again\"/>",
        "<command name=\"Echo\"><parameter name=\"k\">\xff</parameter></command>",
        "<command  name = 'Echo'\t\n><parameter\nname='k' >v</parameter ></command >",
        "<command name=\"Echo\" id=\"a\tb\nc  d\"><parameter name=\"k\">a>b\"'</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\" other=\"x>y\">v</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">v</param></command>",
        "<command name=\"Echo\"><parameter name=\"k\">v</parameter></command><x/>",
        "<command name=\"Echo\"><parameter name=\"k\">v</parameter></command>trailing",
        "<command name=\"Echo\"name=\"x\"/>",
        "<command name=\"Echo\"><parameter name=\"k\">v</parameter>",
        "<command name=\"Echo\" id=\"a<b\"/>",
        "<1command name=\"Echo\"/>",
        "<command name=\"Echo\"><parameter name=\"k\">v</parameter><parameter "
        "name=\"k\"></parameter></command>",
        "<command name=\"Echo\">\xc2\xa0<parameter name=\"k\"> \xc2\xa0 v</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">\x01</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">\xef\xbf\xbe</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">a]]>b</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"v\">1</parameter><parameter "
        "name=\"a.b-c_d1\">2</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\"><a><b><c>deep</c></b></a></parameter><parameter "
        "name=\"n\">"
        "x<a>y</a></parameter></command>", // XML blanks given as references: blank text to the DOM, which
                                           // leaves it out
        "<command name=\"Echo\"><parameter name=\"a\">&#32;</parameter><parameter name=\"b\">&#9;</parameter>"
        "<parameter name=\"c\">&#10;</parameter><parameter name=\"d\">&#13;</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">&#x20;&#x9;&#xA;&#xD;</parameter><parameter "
        "name=\"n\"> &#32;\t&#13;\n</parameter></command>",
        "<command name=\"Echo\"><parameter name=\"k\">&#32;<![CDATA[x]]></parameter><parameter "
        "name=\"n\">&#13;<!--c--></parameter><parameter name=\"t\">&#32;x&#32;</parameter></command>",
        "<command name=\"Echo\" id=\"&#32;\"><parameter name=\"&#9;\">&#10;</parameter></command>",
    };
    // Text made only of Unicode's spaces that are not XML blanks (U+00A0, U+0085, U+2028, U+3000,
    // ...) is text to XML, but Qt's DOM trims it away: these values are the DOM's but for the
    // keys given.
    const QString nbsp(QChar(0xa0));
    const QByteArray nbspUtf8 = "\xc2\xa0";
    const QByteArray bom = "\xef\xbb\xbf";
    struct Kept
    {
        QByteArray request;
        QHash<QString, QString> values;
    };
    const Kept kept[] = {
        {"<command name=\"Echo\"><parameter name=\"k\">" + nbspUtf8 + "</parameter><parameter name=\"n\">" +
             nbspUtf8 + "x</parameter></command>",
         {{"k", nbsp}}},
        {"<command name=\"Echo\"><parameter name=\"k\">\xe2\x80\x83 \xe3\x80\x80</parameter></command>",
         {{"k", QString::fromUtf8("\xe2\x80\x83 \xe3\x80\x80")}}},
        {"<command name=\"Echo\"><parameter name=\"a\">\xc2\x85</parameter><parameter name=\"b\">\xe2\x80\xa8"
         "</parameter><parameter name=\"c\">\xe1\x9a\x80\t\n" +
             nbspUtf8 + "</parameter></command>",
         {{"a", QString(QChar(0x85))},
          {"b", QString(QChar(0x2028))},
          {"c", QString(QChar(0x1680)) + "\t\n" + nbsp}}},
        // read by the DOM: a reference elsewhere, a reference as the text, text before a section
        // or a comment, and a later element of the same name
        {"<command name=\"Echo\" id=\"&#x41;\"><parameter name=\"k\">" + nbspUtf8 + "</parameter></command>",
         {{"k", nbsp}}},
        {"<command name=\"Echo\"><parameter name=\"k\">&#xa0;&#x3000;</parameter></command>",
         {{"k", nbsp + QChar(0x3000)}}},
        // blanks beside such a space are part of the text
        {"<command name=\"Echo\"><parameter name=\"k\">&#32;&#xa0;&#13;</parameter></command>",
         {{"k", QString(" ") + nbsp + "\r"}}},
        {"<command name=\"Echo\"><parameter name=\"k\">" + nbspUtf8 +
             "<![CDATA[x]]></parameter><parameter name=\"n\">" + nbspUtf8 + "<!--c--></parameter></command>",
         {{"k", nbsp}, {"n", nbsp}}},
        {"<command name=\"Echo\"><parameter name=\"k\">" + nbspUtf8 +
             "</parameter><parameter name=\"k\">v</parameter>"
             "<parameter name=\"n\">" +
             nbspUtf8 + "</parameter><!-- --></command>",
         {{"n", nbsp}}},
        // an encoding the declaration names that spells such spaces in ASCII bytes
        {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><command name=\"Echo\"><parameter name=\"k\">+AKA-"
         "</parameter></command>",
         {{"k", nbsp}}},
        {"<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><command name=\"Echo\"><parameter name=\"k\">"
         "\x1b$B!!\x1b(B</parameter></command>",
         {{"k", QString(QChar(0x3000))}}},
        // U+FEFF is a character wherever it stands inside a document, leading a value or a name
        {"<command name=\"" + bom + "Echo\" id=\"" + bom + "i\"><parameter name=\"" + bom + "k\">" + bom +
             "v</parameter><parameter name=\"b\">" + bom + bom + "</parameter><parameter name=\"c\">a" + bom +
             "</parameter></command>",
         {}},
        {"<command name=\"Echo\" context=\"" + bom + "\"><parameter name=\"k\" other=\"" + bom + "\">" + bom +
             "</parameter></command>",
         {}},
        // other characters that decoders may treat specially: noncharacters, the last one, a
        // replacement character, a joiner, a combining mark
        {"<command name=\"Echo\"><parameter name=\"k\">\xef\xb7\x90\xf0\x9f\xbf\xbe\xf4\x8f\xbf\xbf"
         "\xef\xbf\xbd\xe2\x80\x8d\xcc\x81</parameter></command>",
         {}},
        // names as long as the reader takes, and one longer, which is not well-formed
        {"<command name=\"Echo\" " + QByteArray(4096, 'a') + "=\"x\"><" + QByteArray(4096, 'p') + ">x</" +
             QByteArray(4096, 'p') + "></command>",
         {}},
        {"<command name=\"Echo\" " + QByteArray(4097, 'a') + "=\"x\"/>", {}},
        {"<" + QByteArray(4097, 'c') + " name=\"Echo\"/>", {}},
        {"<command name=\"Echo\"><" + QByteArray(4097, 'p') + ">x</" + QByteArray(4097, 'p') + "></command>",
         {}},
        {"<command name=\"Echo\"><parameter name=\"k\" " + QByteArray(4097, 'n') +
             "=\"x\">v</parameter></command>",
         {}},
    };
    std::vector<Kept> rows;
    for (const QByteArray& request : requests)
    {
        rows.push_back({request, {}});
    }
    rows.insert(rows.end(), std::begin(kept), std::end(kept));

    // keeps what reaches it
    class Recorder : public Command
    {
    public:
        bool Execute(const QString& rName, Parameter* pParameter) override
        {
            mName = rName;
            mInputs = pParameter->mInput;
            return true;
        }
        QString mName;
        QHash<QString, QString> mInputs;
    } recorder;
    recorder.Register("");
    for (const Kept& row : rows)
    {
        const QByteArray& request = row.request;
        bool command = false;
        QHash<QString, QString> inputs = InputsByTheDom(request, &command);
        for (auto it = row.values.constBegin(); it != row.values.constEnd(); ++it)
        {
            EXPECT_NE(inputs.value(it.key()), it.value())
                << "the DOM keeps it now: " << request.toStdString();
            inputs.insert(it.key(), it.value());
        }
        QDomDocument document;
        const bool parsed = document.setContent(request, false);
        recorder.mName.clear();
        recorder.mInputs = {{"not", "called"}};
        const Answer answer = Ask(request);
        ASSERT_TRUE(answer.parsed) << request.toStdString();
        if (!parsed)
        {
            EXPECT_EQ(answer.status, "failed") << request.toStdString();
            EXPECT_TRUE(answer.parameters.value("error").startsWith("error: ")) << request.toStdString();
        }
        else if (!command)
        {
            EXPECT_EQ(answer.parameters.value("error"), "invalid command") << request.toStdString();
            EXPECT_EQ(answer.id, document.documentElement().attribute("id")) << request.toStdString();
        }
        else
        {
            EXPECT_EQ(answer.status, "ok") << request.toStdString();
            EXPECT_EQ(answer.id, document.documentElement().attribute("id")) << request.toStdString();
            EXPECT_EQ(recorder.mName, document.documentElement().attribute("name")) << request.toStdString();
            EXPECT_EQ(recorder.mInputs, inputs) << request.toStdString();
        }
    }
}

// Answers are the bytes the DOM writer makes of the response with an indentation of one.
TEST_F(ServerTest, AnswersAsTheDomWritesThem)
{
    struct Output
    {
        const char* key;
        const char* value;
    };
    const Output outputs[] = {
        {nullptr, nullptr},
        {"k", ""},
        {"k", " "},
        {"a\"b<c>&d'\r\n\te", "a\"b<c>&d'\r\n\te"},
        {"]]>", "x]]>y ]]]> ]> >"},
        {"k", "line\nnext\r\nlast"},
        {"h\xc3\xa9", "\xf0\x9f\x8e\xac \xe2\x82\xac &amp;"},
    };
    // hands back the output the request's "i" names, or none
    class Outputs : public Command
    {
    public:
        explicit Outputs(const Output* pOutputs) : mOutputs(pOutputs) {}
        bool Execute(const QString&, Parameter* pParameter) override
        {
            const Output& output = mOutputs[pParameter->mInput.value("i").toInt()];
            if (output.key)
            {
                pParameter->mOutput.insert(QString::fromUtf8(output.key), QString::fromUtf8(output.value));
            }
            return true;
        }
        const Output* mOutputs;
    } handler(outputs);
    handler.Register("out");

    for (int i = 0; i < int(std::size(outputs)); ++i)
    {
        for (const QString& id : {QString(), QString("7\"<")})
        {
            const QByteArray request = "<command context=\"out\" name=\"x\"" +
                                       (id.isEmpty() ? QByteArray() : " id=\"7&quot;&lt;\"") +
                                       "><parameter name=\"i\">" + QByteArray::number(i) +
                                       "</parameter></command>";
            QByteArray answer;
            RunClients({[&]
                        {
                            RawClient client(mPort);
                            client.Send(request);
                            answer = client.ReadDocument();
                        }});
            QDomDocument expected;
            QDomElement root = expected.createElement("response");
            root.setAttribute("status", "ok");
            if (!id.isEmpty())
            {
                root.setAttribute("id", id);
            }
            expected.appendChild(root);
            if (outputs[i].key)
            {
                QDomElement parameter = expected.createElement("parameter");
                parameter.setAttribute("name", QString::fromUtf8(outputs[i].key));
                parameter.appendChild(expected.createTextNode(QString::fromUtf8(outputs[i].value)));
                root.appendChild(parameter);
            }
            QByteArray bytes = expected.toByteArray(1);
            // the DOM puts attributes in the order of its hash; the server writes status first
            const QByteArray idFirst = "<response id=\"7&quot;&lt;\" status=\"ok\"";
            if (bytes.startsWith(idFirst))
            {
                bytes.replace(0, idFirst.size(), "<response status=\"ok\" id=\"7&quot;&lt;\"");
            }
            EXPECT_EQ(answer, bytes) << i;
        }
    }
}

// A client that shuts its sending side after the request (nc -N) still gets the answer.
TEST_F(ServerTest, AnswerBeforeAHalfClose)
{
    std::atomic<int> answered{0};
    std::vector<std::function<void()>> clients;
    for (int c = 0; c < 4; ++c)
    {
        clients.push_back(
            [&, c]
            {
                for (int i = 0; i < 25; ++i)
                {
                    RawClient client(mPort);
                    const QString id = QStringLiteral("%1-%2").arg(c).arg(i);
                    client.Send(EchoRequest(id));
                    client.ShutdownSending();
                    const Answer answer = ParseAnswer(client.ReadUntilClose(5000));
                    if (answer.status == "ok" && answer.id == id)
                    {
                        ++answered;
                    }
                }
            });
    }
    RunClients(clients);
    EXPECT_EQ(answered, 100);
}

// Peers that never read: the unsent answers of all connections together stay under the bound,
// and passing it closes the connection holding most, as one connection's own cap does.
TEST_F(ServerTest, UnsentAnswersOfAllConnectionsBounded)
{
    const qint64 bound = 1024 * 1024;
    mServer.SetMaxUnsentTotal(bound);
    RawClient first(mPort);
    RawClient second(mPort);
    ASSERT_TRUE(first.IsConnected() && second.IsConnected());
    const QPointer<QTcpSocket> firstServed = ServerEnd(first);
    const QPointer<QTcpSocket> secondServed = ServerEnd(second);
    ASSERT_TRUE(firstServed && secondServed);
    // One request at a time, each read at once (this thread serves between them) and answered
    // with 32 KiB; once the system's buffers of the connection are full, answers wait in the
    // server.
    int sent = 0;
    while (mServer.GetUnsentTotal() < 600 * 1024 && sent < 5000)
    {
        ASSERT_TRUE(PushLargeAnswer(first, firstServed, QString::number(++sent)));
    }
    ASSERT_GE(mServer.GetUnsentTotal(), 600 * 1024);
    ASSERT_LE(mServer.GetUnsentTotal(), bound);

    // The total also falls when the system takes more of an answer: the first is closed when the
    // server's end of it is.
    bool firstClosed = false;
    while (!firstClosed && sent < 10000)
    {
        const qint64 before = mServer.GetUnsentTotal();
        ASSERT_TRUE(PushLargeAnswer(second, secondServed, QString::number(++sent)));
        ASSERT_LE(mServer.GetUnsentTotal(), bound);
        firstClosed = !firstServed || firstServed->state() != QAbstractSocket::ConnectedState;
        if (firstClosed)
        {
            // the first held most: closing it gave back more than the last answer added
            EXPECT_LT(mServer.GetUnsentTotal(), before);
        }
    }
    EXPECT_TRUE(firstClosed);
    EXPECT_TRUE(first.WaitForClose(10000));
    // the second still connected and served
    EXPECT_TRUE(PushLargeAnswer(second, secondServed, QString::number(++sent)));
    EXPECT_FALSE(second.PeerClosed());
}

TEST_F(ServerTest, OverTheCap)
{
    // under one loopback segment (64 KiB less headers): a read that takes one whole reaches it
    mServer.SetMaxMessageSize(16 * 1024);
    RunClients({[&]
                {
                    RawClient client(mPort);
                    // far over the cap, so that some read reaches it however the bytes arrive; reads before
                    // it may be answered as unreadable, since nothing frames a message
                    client.Send("<command name=\"Echo\"><parameter name=\"k\">" +
                                QByteArray(1024 * 1024, 'x'));
                    const QByteArray answers = client.ReadUntilClose();
                    EXPECT_TRUE(answers.contains("<parameter name=\"error\">message too long</parameter>"))
                        << answers.left(400).toStdString();
                    EXPECT_TRUE(client.PeerClosed());
                }});
    ExpectEchoAnswered();
}

TEST_F(ServerTest, HostileDocuments)
{
    QByteArray nested;
    for (int i = 0; i < 200 * 1024 / 7; ++i)
    {
        nested += "<a>";
    }
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE command [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]>"
        "<command name=\"Echo\"><parameter name=\"k\">&g;</parameter></command>";
    const QByteArray invalidUtf8 =
        "<command name=\"Echo\"><parameter name=\"k\">\xff\xfe\xc3</parameter></command>";
    for (const QByteArray& hostile : {nested, laughs, invalidUtf8})
    {
        RunClients({[&]
                    {
                        RawClient client(mPort);
                        client.Send(hostile);
                        const Answer answer = ParseAnswer(client.ReadDocument());
                        // refused as unreadable, or at most a bounded echo: never a crash or a stall
                        EXPECT_TRUE(answer.parsed);
                        EXPECT_LT(answer.parameters.value("k").size(), 100000);
                    }});
        ExpectEchoAnswered();
    }

    // Too deep, also where only a reader with namespaces would stop early (an undeclared prefix,
    // a prefix bound to nothing, one attribute twice by its namespace): the DOM reads none.
    const auto closed = [](const QByteArray& rRoot, const QByteArray& rEnd)
    {
        QByteArray text = rRoot;
        for (int i = 0; i < 100; ++i)
        {
            text += "<a>";
        }
        for (int i = 0; i < 100; ++i)
        {
            text += "</a>";
        }
        return text + rEnd;
    };
    for (const QByteArray& deep :
         {nested, closed("<command name=\"Echo\">", "</command>"),
          closed("<p:command name=\"Echo\">", "</p:command>"),
          closed("<command name=\"Echo\" p:id=\"x\">", "</command>"),
          closed("<command name=\"Echo\" xmlns:p=\"\">", "</command>"),
          closed("<command name=\"Echo\" xmlns:a=\"u\" xmlns:b=\"u\" a:x=\"1\" b:x=\"2\">", "</command>")})
    {
        RunClients(
            {[&]
             {
                 RawClient client(mPort);
                 client.Send(deep);
                 const Answer answer = ParseAnswer(client.ReadDocument());
                 EXPECT_EQ(answer.status, "failed") << deep.left(40).toStdString();
                 EXPECT_TRUE(answer.parameters.value("error").startsWith("error: document nested too deeply"))
                     << answer.parameters.value("error").toStdString();
             }});
    }
}

TEST_F(ServerTest, ClientsThatMisbehave)
{
    // five hundred send half a request and die
    std::vector<std::function<void()>> halves;
    for (int i = 0; i < 10; ++i)
    {
        halves.push_back(
            [&]
            {
                for (int n = 0; n < 50; ++n)
                {
                    RawClient client(mPort);
                    client.Send("<command name=\"Echo\"><param");
                }
            });
    }
    RunClients(halves);
    ExpectEchoAnswered();

    // one trickles a byte every 100 ms, and the next only once another client has been served
    // meanwhile (a count reached in a fixed time says nothing on a busy machine)
    std::atomic<bool> trickling{true};
    std::atomic<int> served{0};
    std::vector<std::function<void()>> jobs;
    jobs.push_back(
        [&]
        {
            RawClient client(mPort);
            const QByteArray request = EchoRequest("slow");
            for (int i = 0; i < 15 && i < request.size(); ++i)
            {
                const int before = served;
                client.Send(request.mid(i, 1));
                QThread::msleep(100);
                QElapsedTimer timer;
                timer.start();
                while (served == before && timer.elapsed() < 10000)
                {
                    QThread::msleep(1);
                }
            }
            trickling = false;
        });
    jobs.push_back(
        [&]
        {
            while (trickling)
            {
                RawClient client(mPort);
                client.Send(EchoRequest("quick"));
                if (ParseAnswer(client.ReadDocument(2000)).status == "ok")
                {
                    ++served;
                }
            }
        });
    RunClients(jobs);
    EXPECT_GT(served, 3);

    // One sends and never reads: the server closes it once its unsent answers pass the cap. Each
    // request gets its own large answer; the system's buffers hold a few MiB of them at most.
    mServer.SetMaxMessageSize(64 * 1024);
    {
        RawClient client(mPort);
        const QPointer<QTcpSocket> served = ServerEnd(client);
        ASSERT_TRUE(served);
        bool answered = true;
        for (int i = 0; i < 5000 && answered; ++i)
        {
            answered = PushLargeAnswer(client, served, QString::number(i));
        }
        // closed, not merely left unanswered
        EXPECT_TRUE(!served || served->state() != QAbstractSocket::ConnectedState);
        EXPECT_TRUE(client.WaitForClose(5000) || !client.Send(EchoRequest("after")));
    }
    mServer.SetMaxMessageSize(CommandServer::kDefaultMaxMessageSize);
    ExpectEchoAnswered();
}

TEST_F(ServerTest, ManyConcurrentClients)
{
    std::atomic<int> good{0};
    std::vector<std::function<void()>> clients;
    for (int c = 0; c < 200; ++c)
    {
        clients.push_back(
            [&, c]
            {
                RawClient client(mPort);
                for (int r = 0; r < 50; ++r)
                {
                    const QString id = QStringLiteral("%1-%2").arg(c).arg(r);
                    if (!client.Send(EchoRequest(id, id)))
                    {
                        return;
                    }
                    // as long as a client of the protocol waits: a later answer would be taken
                    // for the next request's
                    const Answer answer = ParseAnswer(client.ReadDocument(30000));
                    if (answer.status == "ok" && answer.id == id && answer.parameters.value("k") == id)
                    {
                        ++good;
                    }
                }
            });
    }
    RunClients(clients, 120000);
    EXPECT_EQ(good, 200 * 50);
}

// The server accepts by itself once it has taken a connection: closing it and listening anew,
// on another port, hands accepting over again.
TEST_F(ServerTest, ListensAgain)
{
    ExpectEchoAnswered();
    for (int round = 0; round < 2; ++round)
    {
        mServer.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !RawClient(mPort).IsConnected(); }, 5000));
        // closed for a while, with other descriptors opened meanwhile
        QTest::qWait(100);
        ASSERT_TRUE(mServer.listen(QHostAddress::LocalHost, 0));
        mPort = mServer.serverPort();
        ExpectEchoAnswered();
        ExpectEchoAnswered();
    }
}

TEST_F(ServerTest, ClientSide)
{
    QTcpSocket unconnected;
    Command::Parameter parameter;
    parameter.mOutput.insert("stale", "x");
    EXPECT_FALSE(CommandServer::SendCommand(unconnected, "", "Echo", &parameter));
    EXPECT_EQ(parameter.mOutput.value("error"), "socket is not writable");
    EXPECT_EQ(parameter.mOutput.size(), 1);

    // from a worker thread against the server on this thread
    bool ok = false;
    Command::Parameter echoed;
    Command::Parameter failed;
    RunClients({[&]
                {
                    QTcpSocket socket;
                    socket.connectToHost(QHostAddress::LocalHost, mPort);
                    ASSERT_TRUE(socket.waitForConnected(5000));
                    echoed.mInput.insert("k", "v");
                    // text to XML, though Qt's DOM trims it away
                    echoed.mInput.insert("nbsp", QString(QChar(0xa0)));
                    // written as a reference, blank text to the DOM: arrives empty
                    echoed.mInput.insert("cr", "\r");
                    echoed.mOutput.insert("stale", "x");
                    ok = CommandServer::SendCommand(socket, "", "Echo", &echoed);
                    EXPECT_FALSE(CommandServer::SendCommand(socket, "", "Fail", &failed));
                }});
    EXPECT_TRUE(ok);
    EXPECT_EQ(echoed.mOutput.value("k"), "v");
    EXPECT_EQ(echoed.mOutput.value("nbsp"), QString(QChar(0xa0)));
    EXPECT_EQ(echoed.mOutput.value("cr"), QString());
    EXPECT_TRUE(echoed.mOutput.contains("cr"));
    EXPECT_FALSE(echoed.mOutput.contains("stale"));
    // a failed answer still hands over its parameters
    EXPECT_EQ(failed.mOutput.value("error"), "failed on purpose");
}

namespace
{
// A plain listening socket on a free loopback port, or -1.
int LoopbackListener(sockaddr_in* pAddress)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    pAddress->sin_family = AF_INET;
    pAddress->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(*pAddress);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(pAddress), sizeof(*pAddress)) != 0 ||
        ::listen(listener, 4) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(pAddress), &length) != 0)
    {
        if (listener >= 0)
        {
            ::close(listener);
        }
        return -1;
    }
    return listener;
}
} // namespace

TEST_F(ServerTest, ClientRefusesOtherAnswers)
{
    // a peer answering with another root, and one answering garbage
    sockaddr_in address{};
    const int listener = LoopbackListener(&address);
    ASSERT_GE(listener, 0);
    VyxTest::JoiningThread peer(
        [listener]
        {
            for (const char* reply : {"<answer status=\"ok\"/>\n", "not xml at all <<<"})
            {
                const int connection = ::accept(listener, nullptr, nullptr);
                char buffer[4096];
                ::recv(connection, buffer, sizeof(buffer), 0);
                ::send(connection, reply, strlen(reply), MSG_NOSIGNAL);
                ::recv(connection, buffer, sizeof(buffer), 0);
                ::close(connection);
            }
        },
        // a waiting accept returns
        [listener] { ::shutdown(listener, SHUT_RDWR); });
    for (const char* expected : {"invalid response", ""})
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
        ASSERT_TRUE(socket.waitForConnected(5000));
        Command::Parameter parameter;
        EXPECT_FALSE(CommandServer::SendCommand(socket, "", "Echo", &parameter));
        if (*expected)
        {
            EXPECT_EQ(parameter.mOutput.value("error"), expected);
        }
        else
        {
            EXPECT_FALSE(parameter.mOutput.value("error").isEmpty());
        }
        socket.close();
    }
    peer.join();
    ::close(listener);
}

TEST(CommandServerTimeout, SilentPeer)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    // a listener that never accepts: the connection stands in the backlog and nothing answers
    sockaddr_in address{};
    const int listener = LoopbackListener(&address);
    ASSERT_GE(listener, 0);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, ntohs(address.sin_port));
    ASSERT_TRUE(socket.waitForConnected(5000));
    Command::Parameter parameter;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(CommandServer::SendCommand(socket, "", "Echo", &parameter));
    EXPECT_GE(timer.elapsed(), 29000);
    EXPECT_EQ(parameter.mOutput.value("error"), "timeout");
    ::close(listener);
}

namespace
{
// User and system CPU time of a process so far, in seconds, or a negative value.
double CpuSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
    {
        return -1.0;
    }
    // the fields after the command name's closing parenthesis; utime and stime are 14 and 15
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
    {
        return -1.0;
    }
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The CPU seconds a second the process spends in each of several windows of a second, in
// ascending order; empty when they cannot be read. The kernel charges interrupt work to the task
// it interrupts, so on a busy machine one window may count more than the process did: judge the
// median. A process that spins uses about one a second in every window.
std::vector<double> CpuSecondsPerSecond(qint64 pid, int windows = 5)
{
    std::vector<double> rates;
    QElapsedTimer window;
    window.start();
    double before = CpuSeconds(pid);
    for (int i = 0; i < windows && before >= 0.0; ++i)
    {
        QThread::msleep(1000);
        const double after = CpuSeconds(pid);
        const qint64 elapsedMs = std::max<qint64>(window.restart(), 1);
        if (after < 0.0)
        {
            return {};
        }
        rates.push_back((after - before) * 1000.0 / double(elapsedMs));
        before = after;
    }
    std::sort(rates.begin(), rates.end());
    return rates;
}

// The rates as text, for a message.
std::string RatesText(const std::vector<double>& rRates)
{
    std::string text;
    for (const double rate : rRates)
    {
        text += (text.empty() ? "" : " ") + QString::number(rate, 'f', 2).toStdString();
    }
    return text;
}

// Starts the command server fixture with a limit of 64 descriptors; its port, 0 when it did not
// start.
quint16 StartFixtureWith64Descriptors(QProcess& rProcess)
{
    // The fixture ends with the test, however the test ends.
    const pid_t parent = getpid();
    rProcess.setChildProcessModifier([parent] { VyxTest::EndWithParent(parent); });
    rProcess.start("prlimit",
                   {"--nofile=64", QCoreApplication::applicationDirPath() + "/command-server", "0"});
    if (!rProcess.waitForStarted(5000) || !rProcess.waitForReadyRead(10000))
    {
        return 0;
    }
    return rProcess.readLine().trimmed().toUShort();
}

} // namespace

// The fixture with few descriptors stops accepting before it runs out, idles while connections
// wait, and takes the next one as soon as a connection closes.
TEST(CommandServerFixture, PausesBeforeDescriptorsRunOut)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    QProcess process;
    const quint16 port = StartFixtureWith64Descriptors(process);
    ASSERT_NE(port, 0);

    // Connections until one is not taken: it waits in the listen queue with its request.
    std::vector<std::unique_ptr<RawClient>> served;
    std::unique_ptr<RawClient> waiting;
    for (int i = 0; i < 64 && !waiting; ++i)
    {
        auto client = std::make_unique<RawClient>(port);
        ASSERT_TRUE(client->IsConnected());
        client->Send(EchoRequest(QString::number(i)));
        if (ParseAnswer(client->ReadDocument(1000)).status == "ok")
        {
            served.push_back(std::move(client));
        }
        else
        {
            waiting = std::move(client);
        }
    }
    ASSERT_TRUE(waiting) << "every connection was taken";
    EXPECT_GE(served.size(), 8u);

    // at the limit the server waits for a connection to close, without trying again and again
    const std::vector<double> rates = CpuSecondsPerSecond(process.processId());
    ASSERT_FALSE(rates.empty());
    std::printf("at the limit: CPU seconds a second %s\n", RatesText(rates).c_str());
    EXPECT_LT(rates[rates.size() / 2], 0.2) << "CPU seconds a second at the limit: " << RatesText(rates);

    // one closes: the waiting connection is taken and its request answered
    served.front().reset();
    const Answer answer = ParseAnswer(waiting->ReadDocument(5000));
    EXPECT_EQ(answer.status, "ok");
    EXPECT_EQ(answer.id, QString::number(served.size()));
    // and the served connections stay open until their peers close them
    for (size_t i = 1; i < served.size(); ++i)
    {
        ASSERT_TRUE(served[i]->Send(EchoRequest("again")));
        EXPECT_EQ(ParseAnswer(served[i]->ReadDocument(5000)).status, "ok") << i;
    }
    process.kill();
    process.waitForFinished(5000);
}

namespace
{
// Whether the process prints a line starting with the text within the time.
bool WaitForLine(QProcess& rProcess, const QByteArray& rStart, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs)
    {
        while (rProcess.canReadLine())
        {
            if (rProcess.readLine().startsWith(rStart))
            {
                return true;
            }
        }
        rProcess.waitForReadyRead(100);
    }
    return false;
}
} // namespace

// The rest of the process holds every descriptor (the fixture takes them itself), so accepting
// fails: the server waits without spinning, whether it has accepted before or not, and answers
// the waiting client once descriptors are free again.
TEST(CommandServerFixture, WaitsWhileTheProcessHoldsEveryDescriptor)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    for (const bool acceptedBefore : {true, false})
    {
        SCOPED_TRACE(acceptedBefore ? "accepted before" : "nothing accepted yet");
        QProcess process;
        const quint16 port = StartFixtureWith64Descriptors(process);
        ASSERT_NE(port, 0);
        std::unique_ptr<RawClient> earlier;
        if (acceptedBefore)
        {
            earlier = std::make_unique<RawClient>(port);
            ASSERT_TRUE(earlier->Send(EchoRequest("earlier")));
            ASSERT_EQ(ParseAnswer(earlier->ReadDocument(5000)).status, "ok");
        }
        process.write("hold\n");
        ASSERT_TRUE(WaitForLine(process, "held"));

        // the system completes the connection; the server cannot take it
        RawClient waiting(port);
        ASSERT_TRUE(waiting.IsConnected());
        ASSERT_TRUE(waiting.Send(EchoRequest("waiting")));
        const std::vector<double> rates = CpuSecondsPerSecond(process.processId());
        ASSERT_FALSE(rates.empty());
        std::printf("without descriptors: CPU seconds a second %s\n", RatesText(rates).c_str());
        EXPECT_LT(rates[rates.size() / 2], 0.1)
            << "CPU seconds a second without descriptors: " << RatesText(rates);

        process.write("free\n");
        ASSERT_TRUE(WaitForLine(process, "freed")) << process.readAllStandardError().toStdString();
        const Answer answer = ParseAnswer(waiting.ReadDocument(5000));
        EXPECT_EQ(answer.status, "ok");
        EXPECT_EQ(answer.id, "waiting");
        if (earlier)
        {
            ASSERT_TRUE(earlier->Send(EchoRequest("again")));
            EXPECT_EQ(ParseAnswer(earlier->ReadDocument(5000)).id, "again");
        }
        process.kill();
        process.waitForFinished(5000);
    }
}
