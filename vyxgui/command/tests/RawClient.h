#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace VyxTest
{

// The bound of a wait for an answer or a close that must come: only a hang reaches it, also in
// the sanitized build on a busy machine.
constexpr int kAnswerBoundMs = 30000;

// A blocking loopback client on a plain socket, usable from any thread without an event loop.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (mFd >= 0 && ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            Close();
        }
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool IsConnected() const { return mFd >= 0; }

    // The port of this end, which the server sees as the peer's.
    quint16 LocalPort() const
    {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        if (mFd < 0 || ::getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        {
            return 0;
        }
        return ntohs(address.sin_port);
    }

    bool Send(const QByteArray& rData)
    {
        qsizetype sent = 0;
        while (mFd >= 0 && sent < rData.size())
        {
            const ssize_t n =
                ::send(mFd, rData.constData() + sent, size_t(rData.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
            {
                if (n < 0 && errno == EINTR)
                {
                    continue;
                }
                return false;
            }
            sent += n;
        }
        return mFd >= 0;
    }

    // The next whole answer: reads until one is complete, the peer closes or the time runs out.
    // Answers follow one another without framing; each ends with its root's close and a line
    // feed, which is where one is cut from the bytes after it.
    QByteArray ReadDocument(int timeoutMs = kAnswerBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (true)
        {
            const QByteArray answer = TakeAnswer();
            if (!answer.isEmpty())
            {
                return answer;
            }
            if (mFd < 0 || mPeerClosed || timer.elapsed() >= timeoutMs)
            {
                break;
            }
            ReceiveSome(mPending);
        }
        const QByteArray rest = mPending;
        mPending.clear();
        return rest;
    }

    // Every byte until the peer closes the connection or the time runs out.
    QByteArray ReadUntilClose(int timeoutMs = kAnswerBoundMs)
    {
        QByteArray data;
        QElapsedTimer timer;
        timer.start();
        while (mFd >= 0 && !mPeerClosed && timer.elapsed() < timeoutMs)
        {
            ReceiveSome(data);
        }
        return data;
    }

    bool PeerClosed() const { return mPeerClosed; }

    // True when the peer closes the connection within the time.
    bool WaitForClose(int timeoutMs = kAnswerBoundMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (mFd >= 0 && !mPeerClosed && timer.elapsed() < timeoutMs)
        {
            QByteArray ignored;
            ReceiveSome(ignored);
        }
        return mPeerClosed;
    }

    // Ends the sending side only (as nc -N does); answers can still arrive.
    void ShutdownSending()
    {
        if (mFd >= 0)
        {
            ::shutdown(mFd, SHUT_WR);
        }
    }

    // Ends the connection with a reset rather than an orderly close.
    void Reset()
    {
        if (mFd >= 0)
        {
            const linger abortive{1, 0};
            ::setsockopt(mFd, SOL_SOCKET, SO_LINGER, &abortive, sizeof(abortive));
        }
        Close();
    }

    void Close()
    {
        if (mFd >= 0)
        {
            ::close(mFd);
            mFd = -1;
        }
    }

private:
    // One receive of at most 100 ms: appends what arrived and notes a closed peer.
    void ReceiveSome(QByteArray& rInto)
    {
        timeval wait{0, 100 * 1000};
        ::setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        char buffer[16384];
        const ssize_t n = ::recv(mFd, buffer, sizeof(buffer), 0);
        if (n > 0)
        {
            rInto.append(buffer, n);
        }
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        {
            mPeerClosed = true;
        }
    }

    // The first whole answer in the bytes read so far, or nothing yet.
    QByteArray TakeAnswer()
    {
        for (qsizetype end = mPending.indexOf(">\n"); end >= 0; end = mPending.indexOf(">\n", end + 1))
        {
            const QByteArray candidate = mPending.left(end + 2);
            QDomDocument document;
            if (document.setContent(candidate))
            {
                mPending.remove(0, end + 2);
                return candidate;
            }
        }
        return QByteArray();
    }

    QByteArray mPending;
    int mFd = -1;
    bool mPeerClosed = false;
};

// The parsed answer: status, id and parameters.
struct Answer
{
    bool parsed = false;
    QString root;
    QString status;
    QString id;
    bool hasId = false;
    QHash<QString, QString> parameters;
};

inline Answer ParseAnswer(const QByteArray& rData)
{
    Answer answer;
    QDomDocument document;
    if (!document.setContent(rData))
    {
        return answer;
    }
    answer.parsed = true;
    const QDomElement root = document.documentElement();
    answer.root = root.tagName();
    answer.status = root.attribute("status");
    answer.hasId = root.hasAttribute("id");
    answer.id = root.attribute("id");
    for (QDomElement child = root.firstChildElement("parameter"); !child.isNull();
         child = child.nextSiblingElement("parameter"))
    {
        answer.parameters.insert(child.attribute("name"), child.text());
    }
    return answer;
}

inline QByteArray EchoRequest(const QString& rId, const QString& rValue = QStringLiteral("v"))
{
    return QStringLiteral("<command name=\"Echo\" id=\"%1\"><parameter name=\"k\">%2</parameter></command>\n")
        .arg(rId, rValue)
        .toUtf8();
}

// A short request whose answer holds that many bytes in "k". Large answers come from these,
// not from large requests: nothing frames a request, and a large one may arrive in two reads.
inline QByteArray FillRequest(const QString& rId, int bytes)
{
    return QStringLiteral(
               "<command name=\"Fill\" id=\"%1\"><parameter name=\"bytes\">%2</parameter></command>\n")
        .arg(rId)
        .arg(bytes)
        .toUtf8();
}

} // namespace VyxTest
