#pragma once

#include "vyxgui/command/Command.h"

#include <QTcpServer>

class QTcpSocket;

// Accepts connections and answers each XML command document read from one with a response
// document, running the command through Command::Call on the server's thread. The owner chooses
// where it listens. There is no framing: whatever one read returns is one message.
class CommandServer : public QTcpServer
{
    Q_OBJECT

public:
    // The most one connection may hold unanswered or unsent, unless set otherwise.
    static const qint64 kDefaultMaxMessageSize = 1024 * 1024;
    // Deeper documents are refused before a DOM is built (freeing a DOM recurses per level).
    static const int kMaxNestingDepth = 64;

    explicit CommandServer(QObject* pParent = nullptr);
    ~CommandServer() override;

    // For tests: the cap on one message and on answers a peer leaves unread.
    void SetMaxMessageSize(qint64 bytes);
    qint64 GetMaxMessageSize() const { return mMaxMessageSize; }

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
    void WriteAnswer(QTcpSocket* pSocket, const QByteArray& rAnswer);

    qint64 mMaxMessageSize;
    // Qt stops accepting after a failed accept (out of descriptors); a closed connection resumes.
    bool mAcceptPaused;
};
