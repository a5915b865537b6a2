#include "vyxgui/command/CommandServer.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QTcpSocket>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace
{

const int kClientTimeoutMs = 30000;
const int kClientParseAttempts = 10;

QString Tr(const char* pText)
{
    return QCoreApplication::translate("CommandServer", pText);
}

// Whether the text cannot hold more than the allowed levels, told from its bytes alone. Without
// a document type (no entity can bring markup), a declaration (so UTF-8, where '<' is always
// that byte) or a NUL byte (UTF-16 or -32), every element starts with one '<' byte.
bool IsShallowForSure(const QByteArray& rData)
{
    return rData.count('<') <= CommandServer::kMaxNestingDepth && !rData.contains('\0') &&
           !rData.contains("<!") && !rData.contains("<?");
}

// Parses one message, refusing documents nested deeper than the limit before the DOM exists.
bool ParseMessage(const QByteArray& rData, QDomDocument& rDocument, QString* pMessage, int* pLine,
                  int* pColumn)
{
    if (!IsShallowForSure(rData) && CommandServer::IsNestedTooDeeply(rData, pMessage, pLine, pColumn))
    {
        return false;
    }
    return rDocument.setContent(rData, false, pMessage, pLine, pColumn);
}

bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text with every character that XML 1.0 cannot carry (control characters, U+FFFE, U+FFFF,
// lone surrogates) replaced by U+FFFD, so that the answer stays a document and shows where.
QString XmlText(const QString& rText)
{
    QString result;
    const qsizetype length = rText.size();
    for (qsizetype i = 0; i < length; ++i)
    {
        const QChar c = rText.at(i);
        qsizetype width = 1;
        bool valid = false;
        if (c.isHighSurrogate() && i + 1 < length && rText.at(i + 1).isLowSurrogate())
        {
            width = 2;
            valid = true;
        }
        else
        {
            valid = !c.isSurrogate() && IsXmlCharacter(c.unicode());
        }
        if (valid && result.isNull())
        {
            i += width - 1;
            continue;
        }
        if (result.isNull())
        {
            // the first replacement: copy what came before it
            result.reserve(length);
            result.append(QStringView(rText).first(i));
        }
        if (valid)
        {
            result.append(QStringView(rText).sliced(i, width));
        }
        else
        {
            result.append(QChar(QChar::ReplacementCharacter));
        }
        i += width - 1;
    }
    return result.isNull() ? rText : result;
}

QByteArray Serialise(const QDomDocument& rDocument)
{
    return rDocument.toByteArray(1);
}

} // namespace

CommandServer::CommandServer(QObject* pParent)
    : QTcpServer(pParent), mMaxMessageSize(kDefaultMaxMessageSize), mMaxUnsentTotal(kDefaultMaxUnsentTotal),
      mUnsentTotal(0), mAcceptPaused(false), mPendingLimit(0)
{
    connect(this, &QTcpServer::newConnection, this, &CommandServer::NewClient);
}

CommandServer::~CommandServer() = default;

void CommandServer::SetMaxMessageSize(qint64 bytes)
{
    mMaxMessageSize = bytes > 0 ? bytes : kDefaultMaxMessageSize;
}

void CommandServer::SetMaxUnsentTotal(qint64 bytes)
{
    mMaxUnsentTotal = bytes > 0 ? bytes : kDefaultMaxUnsentTotal;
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

bool CommandServer::HasRoomForAnotherConnection(qintptr lastDescriptor) const
{
    // read each time: the owner may change the limit while the server runs
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > rlim_t(std::numeric_limits<int>::max()))
    {
        return true;
    }
    const qint64 descriptors = qint64(limit.rlim_cur);
    const qint64 usable = descriptors - std::max<qint64>(kDescriptorReserve, descriptors / 16);
    // A new descriptor takes the lowest free number: all below the last one are in use, by
    // connections or anything else in the process.
    return mConnections.size() < std::max<qint64>(1, usable) &&
           (lastDescriptor < 0 || lastDescriptor + 1 < usable);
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
        mConnections.insert(socket, 0);
        connect(socket, &QTcpSocket::readyRead, this, &CommandServer::ClientRead);
        connect(socket, &QTcpSocket::disconnected, this, &CommandServer::ClientDisconnect);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { CountUnsent(socket); });
        connect(socket, &QObject::destroyed, this, &CommandServer::Forget);
        if (!mAcceptPaused && !HasRoomForAnotherConnection(socket->socketDescriptor()))
        {
            // No pending connection allowed stops Qt's accepting at once, also within the round
            // that brought this one; a closed connection resumes it.
            mAcceptPaused = true;
            mPendingLimit = maxPendingConnections();
            setMaxPendingConnections(0);
            pauseAccepting();
        }
    }
}

void CommandServer::CountUnsent(QTcpSocket* pSocket)
{
    const auto entry = mConnections.find(pSocket);
    if (entry != mConnections.end())
    {
        const qint64 unsent = pSocket->bytesToWrite();
        mUnsentTotal += unsent - entry.value();
        entry.value() = unsent;
    }
}

void CommandServer::Forget(QObject* pSocket)
{
    const auto entry = mConnections.constFind(pSocket);
    if (entry == mConnections.constEnd())
    {
        return;
    }
    mUnsentTotal -= entry.value();
    mConnections.erase(entry);
    if (mAcceptPaused && HasRoomForAnotherConnection(-1))
    {
        mAcceptPaused = false;
        setMaxPendingConnections(mPendingLimit);
        resumeAccepting();
    }
}

void CommandServer::WriteAnswer(QTcpSocket* pSocket, const QByteArray& rAnswer)
{
    pSocket->write(rAnswer);
    // At once, not from the next round of the event loop: sooner, and a peer that has shut its
    // sending side still gets the answer before Qt sees the end and closes the connection.
    pSocket->flush();
    CountUnsent(pSocket);
    // A peer that sends but never reads must not make answers pile up without bound: neither on
    // one connection nor, over many, on all together. The connection holding most goes first.
    if (pSocket->bytesToWrite() > mMaxMessageSize)
    {
        pSocket->abort();
    }
    while (mUnsentTotal > mMaxUnsentTotal)
    {
        QObject* largest = nullptr;
        qint64 most = 0;
        for (auto it = mConnections.constBegin(); it != mConnections.constEnd(); ++it)
        {
            if (it.value() > most)
            {
                largest = it.key();
                most = it.value();
            }
        }
        if (!largest)
        {
            break;
        }
        // aborting reports the disconnection at once, which forgets the connection
        static_cast<QTcpSocket*>(largest)->abort();
        Forget(largest);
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
        const qint64 available = socket->bytesAvailable();
        if (available <= 0)
        {
            break;
        }
        data += socket->read(qMin<qint64>(mMaxMessageSize - data.size(), available));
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
        WriteAnswer(socket, Serialise(response));
        socket->disconnectFromHost();
        return;
    }

    QDomDocument request;
    QString message;
    int line = 0;
    int column = 0;
    if (!ParseMessage(data, request, &message, &line, &column))
    {
        // in one step: a placeholder inside the parser's message stays as it is
        parameter.mOutput.insert(
            QStringLiteral("error"),
            Tr("error: %1 at %2, %3")
                .arg(Tr(message.toUtf8().constData()), QString::number(line), QString::number(column)));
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
        root.setAttribute(QStringLiteral("id"), XmlText(id));
    }
    response.appendChild(root);
    // handlers and the parser's messages may hand over any character
    for (auto it = parameter.mOutput.constBegin(); it != parameter.mOutput.constEnd(); ++it)
    {
        QDomElement element = response.createElement(QStringLiteral("parameter"));
        element.setAttribute(QStringLiteral("name"), XmlText(it.key()));
        element.appendChild(response.createTextNode(XmlText(it.value())));
        root.appendChild(element);
    }
    WriteAnswer(socket, Serialise(response));
}

void CommandServer::ClientDisconnect()
{
    if (QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender()))
    {
        // its descriptor is closed already
        Forget(socket);
        socket->deleteLater();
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
