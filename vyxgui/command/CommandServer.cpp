#include "vyxgui/command/CommandServer.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QTcpSocket>
#include <QXmlStreamReader>

namespace
{

const int kClientTimeoutMs = 30000;
const int kClientParseAttempts = 10;

QString Tr(const char* pText)
{
    return QCoreApplication::translate("CommandServer", pText);
}

// Parses one message, refusing documents nested deeper than the limit before the DOM exists.
bool ParseMessage(const QByteArray& rData, QDomDocument& rDocument, QString* pMessage, int* pLine,
                  int* pColumn)
{
    if (CommandServer::IsNestedTooDeeply(rData, pMessage, pLine, pColumn))
    {
        return false;
    }
    return rDocument.setContent(rData, false, pMessage, pLine, pColumn);
}

QByteArray Serialise(const QDomDocument& rDocument)
{
    return rDocument.toByteArray(1);
}

} // namespace

CommandServer::CommandServer(QObject* pParent)
    : QTcpServer(pParent), mMaxMessageSize(kDefaultMaxMessageSize), mAcceptPaused(false)
{
    connect(this, &QTcpServer::newConnection, this, &CommandServer::NewClient);
    connect(this, &QTcpServer::acceptError, this,
            [this](QAbstractSocket::SocketError) { mAcceptPaused = true; });
}

CommandServer::~CommandServer() = default;

void CommandServer::SetMaxMessageSize(qint64 bytes)
{
    mMaxMessageSize = bytes > 0 ? bytes : kDefaultMaxMessageSize;
}

bool CommandServer::IsNestedTooDeeply(const QByteArray& rData, QString* pMessage, int* pLine, int* pColumn)
{
    QXmlStreamReader reader(rData);
    int depth = 0;
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
        {
            if (++depth > kMaxNestingDepth)
            {
                if (pMessage)
                {
                    *pMessage = QStringLiteral("document nested too deeply");
                }
                if (pLine)
                {
                    *pLine = int(reader.lineNumber());
                }
                if (pColumn)
                {
                    *pColumn = int(reader.columnNumber());
                }
                return true;
            }
        }
        else if (token == QXmlStreamReader::EndElement)
        {
            --depth;
        }
    }
    // other errors are the DOM parser's to report
    return false;
}

void CommandServer::NewClient()
{
    while (hasPendingConnections())
    {
        QTcpSocket* socket = nextPendingConnection();
        if (!socket)
        {
            continue;
        }
        // never hold more than one message's worth of unread bytes
        socket->setReadBufferSize(mMaxMessageSize);
        connect(socket, &QTcpSocket::readyRead, this, &CommandServer::ClientRead);
        connect(socket, &QTcpSocket::disconnected, this, &CommandServer::ClientDisconnect);
    }
}

void CommandServer::WriteAnswer(QTcpSocket* pSocket, const QByteArray& rAnswer)
{
    pSocket->write(rAnswer);
    // a peer that sends but never reads must not make answers pile up without bound
    if (pSocket->bytesToWrite() > mMaxMessageSize)
    {
        pSocket->abort();
    }
}

void CommandServer::ClientRead()
{
    QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
    {
        return;
    }
    // Everything the socket holds, the system's buffer included, never more than the cap. Read in
    // pieces: asking for the whole cap at once would allocate it for every small request.
    QByteArray data;
    while (data.size() < mMaxMessageSize)
    {
        const qint64 wanted =
            qMin<qint64>(mMaxMessageSize - data.size(), qMax<qint64>(socket->bytesAvailable(), 65536));
        const QByteArray piece = socket->read(wanted);
        if (piece.isEmpty())
        {
            break;
        }
        data += piece;
    }
    Command::Parameter parameter;
    bool result = false;
    QString id;

    if (data.size() >= mMaxMessageSize)
    {
        parameter.mOutput.insert(QStringLiteral("error"), Tr("message too long"));
        QDomDocument response;
        QDomElement root = response.createElement(QStringLiteral("response"));
        root.setAttribute(QStringLiteral("status"), QStringLiteral("failed"));
        response.appendChild(root);
        QDomElement error = response.createElement(QStringLiteral("parameter"));
        error.setAttribute(QStringLiteral("name"), QStringLiteral("error"));
        error.appendChild(response.createTextNode(parameter.mOutput.value(QStringLiteral("error"))));
        root.appendChild(error);
        socket->write(Serialise(response));
        socket->disconnectFromHost();
        return;
    }

    QDomDocument request;
    QString message;
    int line = 0;
    int column = 0;
    if (!ParseMessage(data, request, &message, &line, &column))
    {
        parameter.mOutput.insert(
            QStringLiteral("error"),
            Tr("error: %1 at %2, %3").arg(Tr(message.toUtf8().constData())).arg(line).arg(column));
    }
    else
    {
        const QDomElement root = request.documentElement();
        const QString context = root.attribute(QStringLiteral("context"));
        const QString name = root.attribute(QStringLiteral("name"));
        id = root.attribute(QStringLiteral("id"));
        if (!name.isEmpty() && root.tagName() == QLatin1String("command"))
        {
            for (QDomElement child = root.firstChildElement(QStringLiteral("parameter")); !child.isNull();
                 child = child.nextSiblingElement(QStringLiteral("parameter")))
            {
                const QString key = child.attribute(QStringLiteral("name"));
                if (!key.isEmpty())
                {
                    parameter.mInput.insert(key, child.firstChild().nodeValue());
                }
            }
            result = Command::Call(context, name, &parameter);
        }
        else
        {
            parameter.mOutput.insert(QStringLiteral("error"), Tr("invalid command"));
        }
    }

    QDomDocument response;
    QDomElement root = response.createElement(QStringLiteral("response"));
    root.setAttribute(QStringLiteral("status"), result ? QStringLiteral("ok") : QStringLiteral("failed"));
    if (!id.isEmpty())
    {
        root.setAttribute(QStringLiteral("id"), id);
    }
    response.appendChild(root);
    for (auto it = parameter.mOutput.constBegin(); it != parameter.mOutput.constEnd(); ++it)
    {
        QDomElement element = response.createElement(QStringLiteral("parameter"));
        element.setAttribute(QStringLiteral("name"), it.key());
        element.appendChild(response.createTextNode(it.value()));
        root.appendChild(element);
    }
    WriteAnswer(socket, Serialise(response));
}

void CommandServer::ClientDisconnect()
{
    if (QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender()))
    {
        socket->deleteLater();
    }
    if (mAcceptPaused)
    {
        mAcceptPaused = false;
        resumeAccepting();
    }
}

bool CommandServer::SendCommand(QTcpSocket& rSocket, const QString& rContext, const QString& rName,
                                Command::Parameter* pParameter)
{
    if (pParameter)
    {
        pParameter->mOutput.clear();
    }
    if (!rSocket.isOpen() || !rSocket.isWritable())
    {
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), Tr("socket is not writable"));
        }
        return false;
    }

    QDomDocument request;
    QDomElement root = request.createElement(QStringLiteral("command"));
    root.setAttribute(QStringLiteral("context"), rContext);
    root.setAttribute(QStringLiteral("name"), rName);
    request.appendChild(root);
    if (pParameter)
    {
        for (auto it = pParameter->mInput.constBegin(); it != pParameter->mInput.constEnd(); ++it)
        {
            QDomElement element = request.createElement(QStringLiteral("parameter"));
            element.setAttribute(QStringLiteral("name"), it.key());
            element.appendChild(request.createTextNode(it.value()));
            root.appendChild(element);
        }
    }
    rSocket.write(Serialise(request));

    if (!rSocket.waitForReadyRead(kClientTimeoutMs))
    {
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), Tr("timeout"));
        }
        return false;
    }

    QByteArray received;
    QDomDocument response;
    QString message;
    bool parsed = false;
    for (int attempt = 0; attempt < kClientParseAttempts && !parsed; ++attempt)
    {
        received += rSocket.readAll();
        message.clear();
        parsed = ParseMessage(received, response, &message, nullptr, nullptr);
    }
    if (!parsed)
    {
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), message);
        }
        return false;
    }

    const QDomElement answer = response.documentElement();
    if (answer.tagName() != QLatin1String("response"))
    {
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), Tr("invalid response"));
        }
        return false;
    }
    if (pParameter)
    {
        for (QDomElement child = answer.firstChildElement(QStringLiteral("parameter")); !child.isNull();
             child = child.nextSiblingElement(QStringLiteral("parameter")))
        {
            const QString key = child.attribute(QStringLiteral("name"));
            if (!key.isEmpty())
            {
                pParameter->mOutput.insert(key, child.firstChild().nodeValue());
            }
        }
    }
    return answer.attribute(QStringLiteral("status")) == QLatin1String("ok");
}
