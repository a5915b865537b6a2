#include "testsupport/TestEnvironment.h"
#include "vyxgui/command/CommandServer.h"
#include "vyxgui/command/tests/RawClient.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using VyxTest::Answer;
using VyxTest::EchoRequest;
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

TEST_F(ServerTest, OverTheCap)
{
    mServer.SetMaxMessageSize(64 * 1024);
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

    RunClients({[&]
                {
                    RawClient client(mPort);
                    client.Send(nested);
                    const Answer answer = ParseAnswer(client.ReadDocument());
                    EXPECT_EQ(answer.status, "failed");
                    EXPECT_TRUE(answer.parameters.value("error").startsWith("error: "))
                        << answer.parameters.value("error").toStdString();
                }});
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

    // one trickles a byte every 100 ms while others are served at once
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
                client.Send(request.mid(i, 1));
                QThread::msleep(100);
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

    // one sends and never reads: the server closes it once unsent answers pass the cap
    mServer.SetMaxMessageSize(64 * 1024);
    RunClients({[&]
                {
                    RawClient client(mPort);
                    bool closed = false;
                    for (int i = 0; i < 200000 && !closed; ++i)
                    {
                        closed = !client.Send(EchoRequest(QString::number(i), QString(100, 'x')));
                    }
                    EXPECT_TRUE(closed);
                }});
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
                    const Answer answer = ParseAnswer(client.ReadDocument());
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
                    echoed.mOutput.insert("stale", "x");
                    ok = CommandServer::SendCommand(socket, "", "Echo", &echoed);
                    EXPECT_FALSE(CommandServer::SendCommand(socket, "", "Fail", &failed));
                }});
    EXPECT_TRUE(ok);
    EXPECT_EQ(echoed.mOutput.value("k"), "v");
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
    std::thread peer(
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
        });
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

// The fixture with too few descriptors for all connections serves again once they close.
TEST(CommandServerFixture, ServesAgainAfterRunningOutOfDescriptors)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime needs descriptors of its own (its type check probes memory through
    // a pipe) and reports false errors once they are all taken; the plain build runs this.
    GTEST_SKIP() << "not under the sanitizers: their runtime needs free descriptors";
#endif
    const QString fixture = QCoreApplication::applicationDirPath() + "/command-server";
    QProcess process;
    process.start("prlimit", {"--nofile=64", fixture, "0"});
    ASSERT_TRUE(process.waitForStarted(5000));
    ASSERT_TRUE(process.waitForReadyRead(10000));
    const quint16 port = process.readLine().trimmed().toUShort();
    ASSERT_NE(port, 0);

    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 100; ++i)
    {
        clients.push_back(std::make_unique<RawClient>(port));
    }
    QThread::msleep(500);
    clients.clear();

    bool answered = false;
    for (int attempt = 0; attempt < 50 && !answered; ++attempt)
    {
        RawClient client(port);
        client.Send(EchoRequest("back"));
        answered = ParseAnswer(client.ReadDocument(1000)).status == "ok";
    }
    EXPECT_TRUE(answered);
    process.kill();
    process.waitForFinished(5000);
}
