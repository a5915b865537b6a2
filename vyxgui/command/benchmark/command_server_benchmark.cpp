// The command server with an echo handler beside a minimal echo server (a QTcpServer writing
// each read back) on loopback, in one run: N concurrent clients send the same request bytes to
// each and wait for every answer before the next request. Prints round trips per second, latency
// percentiles and the serving thread's CPU time per round trip per server and N, and the ratio
// of round trips; rounds alternate between the servers, and the median ratio of the rounds is
// the figure (a busy machine moves single rounds). Then the costs of many connections: the time
// the server takes to close 3,500 connections whose peers close at once, and the heap that
// answers of 30,000 bytes take while they wait for a peer that does not read, beside what the
// server counts for them, and the heap that requests of 1 MiB take while they wait behind calls
// at the depth bound, with the server's bound on them and without. Last, clients in a closed
// loop of a handler that runs a nested event loop: round trips per second and the longest wait
// of any client. Arguments choose parts: "round-trips", "close", "queued", "held", "nested" (all
// without). Inside a private network namespace only.
#include "testsupport/TestEnvironment.h"
#include "vyxgui/command/CommandServer.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{

class EchoCommand : public Command
{
public:
    bool Execute(const QString&, Parameter* pParameter) override
    {
        ++mCalls;
        if (pParameter)
        {
            pParameter->mOutput = pParameter->mInput;
        }
        return true;
    }
    long long mCalls = 0;
};

// The reference: every read written straight back.
class PlainEchoServer : public QTcpServer
{
public:
    PlainEchoServer()
    {
        connect(this, &QTcpServer::newConnection, this,
                [this]
                {
                    while (QTcpSocket* socket = nextPendingConnection())
                    {
                        connect(socket, &QTcpSocket::readyRead, socket,
                                [socket] { socket->write(socket->readAll()); });
                        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    }
                });
    }
};

struct Result
{
    long long roundTrips = 0;
    long long failures = 0;
    qint64 nanoseconds = 0;
    // CPU time of the thread that serves (this one), user and system
    qint64 serverCpuNanoseconds = 0;
    std::vector<qint64> latencies;
};

qint64 ThreadCpuNanoseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
           (qint64(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

int Connect(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return fd;
}

// Whether the bytes hold the whole answer: the echo server's answer is the request itself, the
// command server's a response document ending in its root's close and a line feed.
bool Complete(const QByteArray& rData, const QByteArray& rRequest, bool echo)
{
    if (echo)
    {
        return rData.size() >= rRequest.size();
    }
    return rData.endsWith("</response>\n") || (rData.endsWith("/>\n") && rData.count('<') == 1);
}

// Sends the request and reads until the answer is whole or the peer closes; whether it is good.
bool RoundTrip(int fd, const QByteArray& rRequest, bool echo)
{
    if (::send(fd, rRequest.constData(), size_t(rRequest.size()), MSG_NOSIGNAL) != rRequest.size())
    {
        return false;
    }
    QByteArray data;
    char buffer[8192];
    while (!Complete(data, rRequest, echo))
    {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
        {
            break;
        }
        data.append(buffer, n);
    }
    return echo ? data == rRequest : data.contains("status=\"ok\"");
}

// Each client makes that many round trips, or as many as it can for the time when one is given.
Result Run(quint16 port, bool echo, int clients, int perClient, const QByteArray& rRequest, qint64 runNs = 0)
{
    std::atomic<int> done{0};
    std::vector<Result> results(clients);
    std::vector<std::thread> threads;
    QElapsedTimer total;
    total.start();
    const qint64 cpuBefore = ThreadCpuNanoseconds();
    for (int c = 0; c < clients; ++c)
    {
        threads.emplace_back(
            [&, c]
            {
                Result& result = results[c];
                const int fd = Connect(port);
                QElapsedTimer timer;
                for (int i = 0; (runNs > 0 ? total.nsecsElapsed() < runNs : i < perClient) && fd >= 0; ++i)
                {
                    timer.start();
                    if (RoundTrip(fd, rRequest, echo))
                    {
                        ++result.roundTrips;
                        result.latencies.push_back(timer.nsecsElapsed());
                    }
                    else
                    {
                        ++result.failures;
                    }
                }
                if (fd >= 0)
                {
                    ::close(fd);
                }
                else
                {
                    result.failures += perClient;
                }
                ++done;
            });
    }
    while (done < clients)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Result all;
    all.nanoseconds = total.nsecsElapsed();
    all.serverCpuNanoseconds = ThreadCpuNanoseconds() - cpuBefore;
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (const Result& result : results)
    {
        all.roundTrips += result.roundTrips;
        all.failures += result.failures;
        all.latencies.insert(all.latencies.end(), result.latencies.begin(), result.latencies.end());
    }
    std::sort(all.latencies.begin(), all.latencies.end());
    return all;
}

double Percentile(const std::vector<qint64>& rSorted, double share)
{
    if (rSorted.empty())
    {
        return 0.0;
    }
    const size_t index = std::min(rSorted.size() - 1, size_t(share * double(rSorted.size())));
    return rSorted[index] / 1000.0;
}

void Print(const char* pServer, int clients, const Result& rResult)
{
    const double perSecond =
        rResult.nanoseconds > 0 ? rResult.roundTrips * 1e9 / double(rResult.nanoseconds) : 0.0;
    const double cpuPerTrip =
        rResult.roundTrips > 0 ? rResult.serverCpuNanoseconds / 1000.0 / double(rResult.roundTrips) : 0.0;
    std::printf("%-16s %4d %10.0f %9.1f %9.1f %9.1f %9.1f %9.1f %8lld\n", pServer, clients, perSecond,
                Percentile(rResult.latencies, 0.50), Percentile(rResult.latencies, 0.90),
                Percentile(rResult.latencies, 0.99),
                rResult.latencies.empty() ? 0.0 : rResult.latencies.back() / 1000.0, cpuPerTrip,
                rResult.failures);
}

double Rate(const Result& rResult)
{
    return rResult.nanoseconds > 0 ? rResult.roundTrips * 1e9 / double(rResult.nanoseconds) : 0.0;
}

// Heap in use, in bytes.
qint64 HeapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// Serves until the condition holds or the time runs out; whether it holds.
template <typename Condition> bool ServeUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return condition();
}

// Connects that many clients, lets the server take them all, closes the clients at once and
// prints the time until the server has closed and deleted every connection.
void CloseMany(CommandServer& rServer, int count)
{
    std::vector<int> clients;
    int open = 0;
    QObject counter;
    for (int i = 0; i < count; ++i)
    {
        const int fd = Connect(rServer.serverPort());
        if (fd < 0)
        {
            break;
        }
        clients.push_back(fd);
        // taken in step, so that the listen queue never overflows
        ServeUntil(
            [&] {
                return rServer.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly).size() ==
                       qsizetype(clients.size());
            },
            5000);
    }
    for (QTcpSocket* socket : rServer.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
    {
        ++open;
        QObject::connect(socket, &QObject::destroyed, &counter, [&open] { --open; });
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop,
                     [&]
                     {
                         if (open == 0)
                         {
                             loop.quit();
                         }
                     });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    for (const int fd : clients)
    {
        ::close(fd);
    }
    poll.start(1);
    loop.exec();
    std::printf("close %d connections at once: %.3f s (%zu connected, %d left open)\n", count,
                timer.nsecsElapsed() / 1e9, clients.size(), open);
}

// Peers that never read: each sends requests whose answers hold 30,000 bytes, one at a time,
// until the server holds that many answers unsent; prints the heap they take beside what the
// server counts.
void QueuedAnswers(CommandServer& rServer, EchoCommand& rHandler, int connections, int perConnection)
{
    const QByteArray request =
        "<command name=\"Echo\"><parameter name=\"k\">" + QByteArray(29900, 'x') + "</parameter></command>";
    std::vector<int> clients;
    const qint64 heapBefore = HeapInUse();
    const qint64 countedBefore = rServer.GetUnsentTotal();
    long long answers = 0;
    for (int c = 0; c < connections; ++c)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // a small receive window, so that the answers wait in the server rather than the system
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(rServer.serverPort());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            ::close(fd);
            break;
        }
        clients.push_back(fd);
        // and a small send buffer on the server's side (it turns off the system's tuning)
        if (ServeUntil(
                [&] {
                    return rServer.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly).size() ==
                           qsizetype(clients.size());
                },
                5000))
        {
            const qintptr served =
                rServer.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly).constLast()->socketDescriptor();
            ::setsockopt(int(served), SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
        }
        for (int r = 0; r < perConnection; ++r)
        {
            const long long before = rHandler.mCalls;
            if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
            {
                break;
            }
            answers += ServeUntil([&] { return rHandler.mCalls != before; }, 2000) ? 1 : 0;
        }
    }
    ServeUntil([] { return false; }, 200);
    const qint64 heap = HeapInUse() - heapBefore;
    const qint64 counted = rServer.GetUnsentTotal() - countedBefore;
    std::printf("queued answers of 30,000 bytes: %lld answered, %.1f MiB counted unsent, %.1f MiB heap, "
                "%.2f heap bytes per counted byte\n",
                answers, counted / 1048576.0, heap / 1048576.0,
                counted > 0 ? double(heap) / double(counted) : 0.0);
    for (const int fd : clients)
    {
        ::close(fd);
    }
    ServeUntil([&] { return rServer.GetUnsentTotal() == 0; }, 10000);
}

// Runs a nested event loop until released, as a modal box does until the user answers.
class HoldingCommand : public Command
{
public:
    bool Execute(const QString&, Parameter*) override
    {
        ++mDepth;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop,
                         [&]
                         {
                             if (mRelease)
                             {
                                 loop.quit();
                             }
                         });
        poll.start(2);
        loop.exec();
        --mDepth;
        return true;
    }
    int mDepth = 0;
    std::atomic<bool> mRelease{false};
};

// Calls fill the depth bound; then that many connections each send a request of 1 MiB, as fast
// as the system takes it, and wait. Prints what the server counts held and the heap it takes,
// and how many connections it closed.
void HeldRequests(CommandServer& rServer, int connections, qint64 bound)
{
    HoldingCommand holding;
    holding.Register("hold");
    rServer.SetMaxHeldTotal(bound);
    // sampled on the serving thread, inside the calls' loops
    std::atomic<int> depth{0};
    std::atomic<qint64> held{0};
    std::atomic<qint64> heap{0};
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch,
                     [&]
                     {
                         depth = holding.mDepth;
                         held = rServer.GetHeldTotal();
                         heap = HeapInUse();
                     });
    const qint64 heapBefore = HeapInUse();
    watch.start(5);
    const quint16 port = rServer.serverPort();
    const QByteArray hold = "<command context=\"hold\" name=\"Hold\"/>";
    const QByteArray large = "<command name=\"Echo\"><parameter name=\"k\">" +
                             QByteArray(1024 * 1024 - 64, 'x') + "</parameter></command>";
    std::atomic<bool> finished{false};
    qint64 heldSeen = 0;
    qint64 heapSeen = 0;
    int closed = 0;
    int connected = 0;
    std::thread driver(
        [&]
        {
            std::vector<int> fds;
            for (int c = 0; c < CommandServer::kMaxCallDepth; ++c)
            {
                fds.push_back(Connect(port));
                ::send(fds.back(), hold.constData(), size_t(hold.size()), MSG_NOSIGNAL);
            }
            QElapsedTimer timer;
            timer.start();
            while (depth < CommandServer::kMaxCallDepth && timer.elapsed() < 10000)
            {
                QThread::msleep(1);
            }
            std::vector<int> waiting;
            for (int c = 0; c < connections; ++c)
            {
                const int fd = Connect(port);
                if (fd < 0)
                {
                    break;
                }
                waiting.push_back(fd);
                ::send(fd, large.constData(), size_t(large.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            connected = int(waiting.size());
            // until the server holds no more for a while
            qint64 last = -1;
            timer.start();
            while (held != last && timer.elapsed() < 60000)
            {
                last = held;
                QThread::msleep(500);
            }
            heldSeen = held;
            heapSeen = heap - heapBefore;
            for (const int fd : waiting)
            {
                char byte = 0;
                const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
                closed += n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
                ::close(fd);
            }
            holding.mRelease = true;
            for (const int fd : fds)
            {
                ::close(fd);
            }
            finished = true;
        });
    ServeUntil([&] { return finished.load(); }, 180000);
    driver.join();
    ServeUntil([&] { return rServer.GetHeldTotal() == 0 && holding.mDepth == 0; }, 10000);
    std::printf("waiting requests of 1 MiB behind %d calls, bound %s: %d connections, %.1f MiB counted held, "
                "%.1f MiB heap, %d connections closed by the server\n",
                int(CommandServer::kMaxCallDepth),
                bound > CommandServer::kDefaultMaxHeldTotal ? "off"
                                                            : qPrintable(QString("%1 MiB").arg(bound >> 20)),
                connected, heldSeen / 1048576.0, heapSeen / 1048576.0, closed);
    rServer.SetMaxHeldTotal(CommandServer::kDefaultMaxHeldTotal);
}

// Round trips of both servers at 1, 8 and 64 clients, rounds alternating, and the median ratios.
void RoundTrips(quint16 commandPort, quint16 echoPort)
{
    const QByteArray request =
        "<command name=\"Echo\" id=\"1\">\n <parameter name=\"position\">00:01:02:03</parameter>\n"
        " <parameter name=\"speed\">1.0</parameter>\n</command>\n";
    const int totalRoundTrips = 20000;

    const int rounds = 5;
    std::printf("request %d bytes, %d round trips per row, %d rounds per N\n\n", int(request.size()),
                totalRoundTrips, rounds);
    std::printf("%-16s %4s %10s %9s %9s %9s %9s %9s %8s\n", "server", "N", "trips/s", "p50 us", "p90 us",
                "p99 us", "max us", "cpu us", "failed");
    std::vector<double> medians;
    for (int clients : {1, 8, 64})
    {
        const int perClient = totalRoundTrips / clients;
        // a short warm-up of both
        Run(commandPort, false, clients, 10, request);
        Run(echoPort, true, clients, 10, request);
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round)
        {
            const Result command = Run(commandPort, false, clients, perClient, request);
            const Result echo = Run(echoPort, true, clients, perClient, request);
            Print("command server", clients, command);
            Print("echo server", clients, echo);
            ratios.push_back(Rate(echo) > 0 ? Rate(command) / Rate(echo) : 0.0);
        }
        std::sort(ratios.begin(), ratios.end());
        medians.push_back(ratios[ratios.size() / 2]);
        std::printf("%-16s %4d %10.3f   (rounds %.3f to %.3f)\n\n", "ratio", clients, medians.back(),
                    ratios.front(), ratios.back());
    }
    std::printf("median ratios at 1, 8, 64 clients: %.3f %.3f %.3f\n\n", medians[0], medians[1], medians[2]);
}

// That many clients, each sending its next request when answered, of a handler running a nested
// event loop for the given time, for the given seconds: prints round trips per second, the
// latencies and the longest any client went without an answer.
void NestedLoad(quint16 port, int clients, int ms, int seconds)
{
    const QByteArray request = QStringLiteral("<command context=\"nested\" name=\"Modal\"><parameter "
                                              "name=\"ms\">%1</parameter></command>\n")
                                   .arg(ms)
                                   .toUtf8();
    const Result all = Run(port, false, clients, 0, request, qint64(seconds) * 1000000000);
    std::printf(
        "nested loops: %d clients, handler %d ms, %d s: %.0f round trips/s, p50 %.1f ms, p99 %.1f ms, "
        "longest wait %.1f ms, %lld failed\n",
        clients, ms, seconds, Rate(all), Percentile(all.latencies, 0.50) / 1000.0,
        Percentile(all.latencies, 0.99) / 1000.0, all.latencies.empty() ? 0.0 : all.latencies.back() / 1e6,
        all.failures);
}

} // namespace

int main(int argc, char** argv)
{
    std::string why;
    if (!VyxTest::InPrivateNetworkNamespace(&why))
    {
        std::fprintf(stderr, "command_server_benchmark: run it inside a private network namespace (%s)\n",
                     why.c_str());
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    EchoCommand handler;
    handler.Register(QString());
    CommandServer commandServer;
    PlainEchoServer echoServer;
    if (!commandServer.listen(QHostAddress::LocalHost, 0) || !echoServer.listen(QHostAddress::LocalHost, 0))
    {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 1;
    }
    QStringList parts = application.arguments().mid(1);
    if (parts.isEmpty())
    {
        parts = {"round-trips", "close", "queued", "held", "nested"};
    }
    // room for both ends of thousands of connections
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
    {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (parts.contains("close"))
    {
        CloseMany(commandServer, 3500);
    }
    if (parts.contains("queued"))
    {
        QueuedAnswers(commandServer, handler, 64, 30);
    }
    if (parts.contains("held"))
    {
        HeldRequests(commandServer, 4000, CommandServer::kDefaultMaxHeldTotal);
        // as good as none
        HeldRequests(commandServer, 4000, qint64(1) << 40);
    }
    if (parts.contains("round-trips"))
    {
        RoundTrips(commandServer.serverPort(), echoServer.serverPort());
    }
    if (parts.contains("nested"))
    {
        VyxTest::NestedLoopHandler nested;
        nested.Register("nested");
        NestedLoad(commandServer.serverPort(), 24, 50, 10);
    }
    return 0;
}
