#pragma once

#include "vyxgui/command/Command.h"

#include <QHash>
#include <QList>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class QTcpSocket;

// Accepts connections and answers each XML command document read from one with a response
// document, running the command through Command::Call on the server's thread. The owner chooses
// where it listens. There is no framing: whatever one read returns is one message. From its first
// connection on the server accepts by itself (Qt's accepting is paused for good), so that the
// owner leaves pausing and resuming to it. The owner may close or delete the server at any time,
// also from inside a command or a slot of newConnection(); deleting it closes every connection,
// and nothing more is answered.
class CommandServer : public QTcpServer
{
    Q_OBJECT

public:
    // The most one connection may hold unanswered or unsent, unless set otherwise.
    static const qint64 kDefaultMaxMessageSize = 1024 * 1024;
    // The most all connections together may hold unsent, unless set otherwise.
    static const qint64 kDefaultMaxUnsentTotal = 64 * 1024 * 1024;
    // The most the requests waiting their turn may hold together, unless set otherwise.
    static const qint64 kDefaultMaxHeldTotal = 64 * 1024 * 1024;
    // Deeper documents are refused before a DOM is built (freeing a DOM recurses per level).
    static const int kMaxNestingDepth = 64;
    // Descriptors left to the rest of the process when connections take them (at least this
    // many, or a sixteenth of the limit): accepting stops before the process runs out.
    static const int kDescriptorReserve = 32;
    // How long accepting waits when the process has no descriptor (or memory) for a connection,
    // unless one of its own connections closes first.
    static const int kAcceptRetryMs = 200;
    // Commands running one inside another's nested event loop at most; a request arriving
    // beyond waits until one has returned (each level takes stack).
    static const int kMaxCallDepth = 16;

    explicit CommandServer(QObject* pParent = nullptr);
    ~CommandServer() override;

    // For tests: the cap on one message and on answers a peer leaves unread.
    void SetMaxMessageSize(qint64 bytes);
    qint64 GetMaxMessageSize() const { return mMaxMessageSize; }
    // For tests: the cap on answers all peers together leave unread, and what they hold now.
    void SetMaxUnsentTotal(qint64 bytes);
    qint64 GetUnsentTotal() const { return mUnsentTotal; }
    // For tests: the cap on the bytes of all requests waiting their turn, what they hold now, and
    // how many connections wait.
    void SetMaxHeldTotal(qint64 bytes);
    qint64 GetHeldTotal() const { return mHeldTotal; }
    int GetWaitingCount() const { return int(mWaiting.size()); }
    // For tests: what the server does with a connection's request, as it does it: takes it in (to
    // start at once or to wait its turn), starts it, writes its answer.
    enum class RequestStep
    {
        Taken,
        Started,
        Answered
    };
    using RequestObserver = std::function<void(QTcpSocket* pSocket, RequestStep step)>;
    // For tests: called on the server's thread at each step; none when empty.
    void SetRequestObserver(RequestObserver observer) { mRequestObserver = std::move(observer); }

    // Writes one command to the connected socket and waits up to 30 s for the answer.
    static bool SendCommand(QTcpSocket& rSocket, const QString& rContext, const QString& rName,
                            Command::Parameter* pParameter);

    // Whether the text is deeper than the limit; on true, the parse failure's message and place.
    static bool IsNestedTooDeeply(const QByteArray& rData, QString* pMessage, int* pLine, int* pColumn);

private slots:
    void NewClient();
    void ClientRead();
    void ClientDisconnect();

private:
    // Answers what the connection holds now, or lets it wait its turn inside nested loops.
    void Answer(QTcpSocket* pSocket);
    // Reads what the connection holds and answers it.
    void Serve(QTcpSocket* pSocket);
    // Leaves that many bytes read in the socket and reads no more; takes them and reads again.
    void Hold(QTcpSocket* pSocket, qint64 bytes);
    void Release(QTcpSocket* pSocket, qint64 bytes);
    void WriteAnswer(QTcpSocket* pSocket, const QByteArray& rAnswer);
    void Observe(QTcpSocket* pSocket, RequestStep step)
    {
        if (mRequestObserver)
        {
            mRequestObserver(pSocket, step);
        }
    }
    // From the first call on, watches the rounds of the thread's event loops.
    void WatchLoops();
    // Makes the sockets of running calls hold their requests, once a loop runs inside a call.
    void HoldRunning();
    // Starts the waiting requests from the event loop, one a round, oldest first.
    void StartWaitingSoon();
    void StartWaiting(quint64 ticket);
    // Takes the connection out of the waiting ones, with the bytes it holds.
    void Unwait(QObject* pSocket);
    QTcpSocket* TakeFirstWaiting();
    // Forgets the connection and deletes its socket from the event loop.
    void Drop(QTcpSocket* pSocket);
    // Accepts on the listening socket from here on instead of Qt, whose accepting spins or
    // stays paused for good when accept fails for want of descriptors.
    void TakeOverAccepting();
    // Accepts what waits, until none does, the server's own limit is reached or accept fails.
    void AcceptPending();
    // Whether the server accepts on its listening socket by itself.
    bool AcceptsItself() const;
    // Takes the connection's unsent bytes into the total again.
    void CountUnsent(QTcpSocket* pSocket);
    // While the total is past the cap, closes the connection of the counts that holds most.
    void CloseLargestWhileOver(const QHash<QObject*, qint64>& rCounts, const qint64& rTotal, qint64 cap);
    // Drops the connection from the counts; a paused server accepts again when there is room.
    void Forget(QObject* pSocket);
    // By the count of connections and, given the descriptor accepted last, by its number.
    bool HasRoomForAnotherConnection(qintptr lastDescriptor) const;

    qint64 mMaxMessageSize;
    qint64 mMaxUnsentTotal;
    qint64 mUnsentTotal;
    // Every open connection and the answer bytes it has not sent yet.
    QHash<QObject*, qint64> mConnections;
    // Accepting stops by the server's own count before the process runs out of descriptors.
    bool mAcceptPaused;
    int mPendingLimit;
    // Connections whose command runs, and whether each has gone meanwhile.
    QHash<QObject*, bool> mRunning;
    // Commands running now, one inside another, the connections waiting to start, oldest first,
    // and the latest start asked for.
    int mCallDepth;
    QList<QObject*> mWaiting;
    // The bytes each waiting connection holds, and all of them together.
    QHash<QObject*, qint64> mHeld;
    qint64 mHeldTotal;
    qint64 mMaxHeldTotal;
    quint64 mStartTicket;
    // The running calls, outermost first, with the bytes of their requests; how many of them hold
    // their requests in their sockets; whether the rounds of event loops are watched.
    struct RunningCall
    {
        QTcpSocket* socket;
        qint64 bytes;
    };
    QList<RunningCall> mCallStack;
    qsizetype mHeldCalls;
    bool mWatchingLoops;
    RequestObserver mRequestObserver;
    // Readiness of the listening socket, once the server accepts by itself.
    QSocketNotifier mAcceptNotifier;
    // Runs while accepting waits for a descriptor, or to accept again soon.
    QTimer mRetryTimer;
};
