#include "vyxgui/command/CommandServer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Whether the connection has a pending error, such as a reset by the peer.
bool HasBeenReset(const QTcpSocket* pSocket)
{
    int error = 0;
    socklen_t length = sizeof(error);
    return ::getsockopt(int(pSocket->socketDescriptor()), SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
           error != 0;
}

// Whether the text is made of space, tab, line feed and carriage return only.
bool IsXmlBlankOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
}

QByteArray Serialise(const QDomDocument& rDocument)
{
    return rDocument.toByteArray(1);
}

// Of each "parameter" child of the root, in order: the text right after its start tag when the
// DOM leaves it out though XML counts it as text (Unicode's spaces that are not XML blanks, such
// as U+00A0, which QDomDocument trims away), else a null string.
QList<QString> TextsTheDomLeavesOut(const QByteArray& rData)
{
    QList<QString> texts;
    // such a character needs a byte above ASCII, a reference or another encoding: UTF-16 or -32
    // (NUL bytes), or one a declaration names, which may spell it in ASCII (UTF-7, ISO-2022-JP)
    if (!rData.contains('&') && !rData.contains('\0') && !rData.contains("<?") &&
        std::all_of(rData.cbegin(), rData.cend(), [](char c) { return uchar(c) < 0x80; }))
    {
        return texts;
    }
    QXmlStreamReader reader(rData);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    bool atStart = false;
    while (!reader.atEnd())
    {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The DOM leaves out text that trims to nothing; of that, text of XML blanks only (also
        // when given as references, which the reader does not count as white space) is empty to
        // XML too.
        if (atStart && token == QXmlStreamReader::Characters && !reader.isCDATA() &&
            reader.text().trimmed().isEmpty() && !IsXmlBlankOnly(reader.text()))
        {
            texts.back() = reader.text().toString();
        }
        atStart = false;
        if (token == QXmlStreamReader::StartElement)
        {
            if (++depth == 2 && reader.qualifiedName() == QLatin1String("parameter"))
            {
                texts.append(QString());
                atStart = true;
            }
        }
        else if (token == QXmlStreamReader::EndElement)
        {
            --depth;
        }
    }
    return texts;
}

// Every "parameter" child of the root with a name: its key and the value of its first child
// node, later ones replacing earlier ones; the parsed bytes tell the texts the DOM left out.
void ReadParameters(const QByteArray& rData, const QDomElement& rRoot, QHash<QString, QString>& rInto)
{
    const QList<QString> leftOut = TextsTheDomLeavesOut(rData);
    qsizetype index = 0;
    for (QDomElement child = rRoot.firstChildElement(QStringLiteral("parameter")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("parameter")), ++index)
    {
        const QString key = child.attribute(QStringLiteral("name"));
        if (key.isEmpty())
        {
            continue;
        }
        if (index < leftOut.size() && !leftOut.at(index).isNull())
        {
            rInto.insert(key, leftOut.at(index));
        }
        else
        {
            rInto.insert(key, child.firstChild().nodeValue());
        }
    }
}

// One request as the DOM reads it.
struct Request
{
    QString tag;
    QString context;
    QString name;
    QString id;
    QHash<QString, QString> input;
};

// The text of UTF-8 bytes known to be valid, a leading U+FEFF kept: QString::fromUtf8 takes
// one at the start for a byte order mark, where inside a document it is a character.
QString DecodeUtf8(const char* pBytes, qsizetype size)
{
    qsizetype marks = 0;
    while (size - marks * 3 >= 3 && std::memcmp(pBytes + marks * 3, "\xef\xbb\xbf", 3) == 0)
    {
        ++marks;
    }
    if (marks == 0)
    {
        return QString::fromUtf8(pBytes, size);
    }
    return QString(marks, QChar(0xfeff)) + QString::fromUtf8(pBytes + marks * 3, size - marks * 3);
}

// Reads requests of the plain form: elements with ASCII names, attributes and character data
// only, and nothing the XML reader would change beyond turning blanks in attribute values into
// spaces. It gives up on anything else.
class PlainReader
{
public:
    explicit PlainReader(const QByteArray& rData)
        : mPosition(rData.constData()), mEnd(mPosition + rData.size())
    {
    }

    bool Read(Request& rRequest)
    {
        SkipBlanks();
        if (!Element(1, rRequest))
        {
            return false;
        }
        SkipBlanks();
        return mPosition == mEnd;
    }

private:
    // the XML reader refuses longer names
    static const qsizetype kMaxNameLength = 4096;

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool IsNameChar(char c)
    {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool SkipBlanks()
    {
        const char* start = mPosition;
        while (mPosition < mEnd && IsBlank(*mPosition))
        {
            ++mPosition;
        }
        return mPosition != start;
    }

    bool Name(QByteArrayView* pName)
    {
        const char* start = mPosition;
        if (mPosition == mEnd || !IsNameStart(*mPosition))
        {
            return false;
        }
        while (mPosition < mEnd && IsNameChar(*mPosition))
        {
            ++mPosition;
        }
        *pName = QByteArrayView(start, mPosition - start);
        return pName->size() <= kMaxNameLength;
    }

    bool Take(char c)
    {
        if (mPosition < mEnd && *mPosition == c)
        {
            ++mPosition;
            return true;
        }
        return false;
    }

    // One element and its content; the root is level 1.
    bool Element(int level, Request& rRequest)
    {
        QByteArrayView tag;
        if (!Take('<') || !Name(&tag))
        {
            return false;
        }
        QVarLengthArray<QByteArrayView, 4> names;
        QVarLengthArray<QString, 4> values;
        while (true)
        {
            const bool separated = SkipBlanks();
            if (mPosition < mEnd && (*mPosition == '/' || *mPosition == '>'))
            {
                break;
            }
            QByteArrayView name;
            if (!separated || !Name(&name))
            {
                return false;
            }
            SkipBlanks();
            if (!Take('='))
            {
                return false;
            }
            SkipBlanks();
            if (mPosition == mEnd || (*mPosition != '"' && *mPosition != '\''))
            {
                return false;
            }
            const char quote = *mPosition++;
            const char* start = mPosition;
            while (mPosition < mEnd && *mPosition != quote && *mPosition != '<')
            {
                ++mPosition;
            }
            if (!Take(quote) || std::find(names.begin(), names.end(), name) != names.end())
            {
                return false;
            }
            QString value = DecodeUtf8(start, mPosition - 1 - start);
            // the reader hands attribute values over with their blanks as spaces
            value.replace(u'\t', u' ').replace(u'\n', u' ');
            names.append(name);
            values.append(value);
        }
        const auto attribute = [&](const char* pName)
        {
            for (qsizetype i = 0; i < names.size(); ++i)
            {
                if (names[i] == pName)
                {
                    return values[i];
                }
            }
            return QString();
        };
        const bool parameter = level == 2 && tag == "parameter";
        if (level == 1)
        {
            rRequest.tag = QString::fromLatin1(tag);
            rRequest.context = attribute("context");
            rRequest.name = attribute("name");
            rRequest.id = attribute("id");
        }
        // a parameter's value is the node value of its first child: text, else empty
        const QString key = parameter ? attribute("name") : QString();
        bool awaitingValue = parameter;
        const auto takeValue = [&](const QString& rValue)
        {
            if (awaitingValue && !key.isEmpty())
            {
                rRequest.input.insert(key, rValue);
            }
            awaitingValue = false;
        };
        if (Take('/'))
        {
            takeValue(QString());
            return Take('>');
        }
        Take('>');
        while (true)
        {
            const char* start = mPosition;
            bool blank = true;
            while (mPosition < mEnd && *mPosition != '<')
            {
                blank = blank && IsBlank(*mPosition);
                ++mPosition;
            }
            if (mPosition == mEnd)
            {
                return false;
            }
            // text of XML blanks only is left out; Unicode's other spaces are text
            if (!blank && awaitingValue)
            {
                takeValue(DecodeUtf8(start, mPosition - start));
            }
            if (mPosition + 1 < mEnd && mPosition[1] == '/')
            {
                mPosition += 2;
                QByteArrayView end;
                if (!Name(&end) || end != tag)
                {
                    return false;
                }
                SkipBlanks();
                takeValue(QString());
                return Take('>');
            }
            takeValue(QString());
            if (!Element(level + 1, rRequest))
            {
                return false;
            }
        }
    }

    const char* mPosition;
    const char* mEnd;
};

// Whether the bytes hold only what the plain reader takes: UTF-8 without a byte order mark,
// control characters other than tab and line feed, carriage returns (line ends the reader
// would change), references, sections, declarations, the end of a section in text, or the two
// non-characters XML refuses; and too few '<' to nest deeper than the limit.
bool IsPlain(const QByteArray& rData)
{
    if (!IsShallowForSure(rData) || rData.startsWith("\xef\xbb\xbf") || rData.contains("]]>") ||
        rData.contains("\xef\xbf\xbe") || rData.contains("\xef\xbf\xbf"))
    {
        return false;
    }
    for (const char c : rData)
    {
        if ((uchar(c) < 0x20 && c != '\t' && c != '\n') || c == '&')
        {
            return false;
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QVarLengthArray<QChar, 1024> scratch(decoder.requiredSpace(rData.size()));
    decoder.appendToBuffer(scratch.data(), rData);
    return !decoder.hasError();
}

// A request of the plain form, read as the DOM reads it: root tag and attributes, and of each
// "parameter" child of the root its name and the text of its first child node, text of blanks
// only left out. False for any other form and for text that is not well-formed: the DOM reads
// those and words the failure. Building and freeing a DOM costs more than the rest of a round
// trip.
bool ReadPlainRequest(const QByteArray& rData, Request& rRequest)
{
    if (IsPlain(rData) && PlainReader(rData).Read(rRequest))
    {
        return true;
    }
    rRequest = Request();
    return false;
}

// Appends the text as the DOM writer puts it into an attribute value or a text node.
void AppendEscaped(QString& rOut, const QString& rText, bool attribute)
{
    const QChar* text = rText.constData();
    const qsizetype length = rText.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i)
    {
        QLatin1String replacement;
        switch (text[i].unicode())
        {
        case u'<':
            replacement = QLatin1String("&lt;");
            break;
        case u'&':
            replacement = QLatin1String("&amp;");
            break;
        case u'>':
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
            {
                replacement = QLatin1String("&gt;");
            }
            break;
        case u'"':
            if (attribute)
            {
                replacement = QLatin1String("&quot;");
            }
            break;
        case u'\r':
            replacement = QLatin1String("&#xd;");
            break;
        case u'\n':
            if (attribute)
            {
                replacement = QLatin1String("&#xa;");
            }
            break;
        case u'\t':
            if (attribute)
            {
                replacement = QLatin1String("&#x9;");
            }
            break;
        default:
            break;
        }
        if (!replacement.isEmpty())
        {
            rOut.append(QStringView(text + start, i - start));
            rOut.append(replacement);
            start = i + 1;
        }
    }
    rOut.append(QStringView(text + start, length - start));
}

// The bytes of an answer, held tightly: toUtf8 reserves three bytes a character, and a socket's
// write buffer keeps a large answer's array itself, not a copy, until the peer has read it all.
QByteArray AnswerBytes(const QString& rText)
{
    QByteArray bytes = rText.toUtf8();
    if (bytes.capacity() - bytes.size() > 1024)
    {
        bytes.squeeze();
    }
    return bytes;
}

// The response document, byte for byte as the DOM writer puts it with an indentation of one
// (status before id), every text made fit for XML first.
QByteArray ResponseDocument(bool ok, const QString& rId, const QHash<QString, QString>& rOutput)
{
    QString text;
    text.reserve(64 + rOutput.size() * 64);
    text += QLatin1String("<response status=\"");
    text += ok ? QLatin1String("ok") : QLatin1String("failed");
    text += u'"';
    if (!rId.isEmpty())
    {
        text += QLatin1String(" id=\"");
        AppendEscaped(text, XmlText(rId), true);
        text += u'"';
    }
    if (rOutput.isEmpty())
    {
        text += QLatin1String("/>\n");
        return AnswerBytes(text);
    }
    text += QLatin1String(">\n");
    for (auto it = rOutput.constBegin(); it != rOutput.constEnd(); ++it)
    {
        text += QLatin1String(" <parameter name=\"");
        AppendEscaped(text, XmlText(it.key()), true);
        text += QLatin1String("\">");
        AppendEscaped(text, XmlText(it.value()), false);
        text += QLatin1String("</parameter>\n");
    }
    text += QLatin1String("</response>\n");
    return AnswerBytes(text);
}

} // namespace

CommandServer::CommandServer(QObject* pParent)
    : QTcpServer(pParent), mMaxMessageSize(kDefaultMaxMessageSize), mMaxUnsentTotal(kDefaultMaxUnsentTotal),
      mUnsentTotal(0), mAcceptPaused(false), mPendingLimit(0), mCallDepth(0), mHeldTotal(0),
      mMaxHeldTotal(kDefaultMaxHeldTotal), mStartTicket(0), mHeldCalls(0), mWatchingLoops(false),
      mAcceptNotifier(QSocketNotifier::Read, this), mRetryTimer(this)
{
    connect(this, &QTcpServer::newConnection, this, &CommandServer::NewClient);
    // Qt pauses for good after a failed accept (out of descriptors, a peer gone from the queue):
    // accepting goes on here, after a while.
    connect(this, &QTcpServer::acceptError, this,
            [this]
            {
                TakeOverAccepting();
                mAcceptNotifier.setEnabled(false);
                mRetryTimer.start(kAcceptRetryMs);
            });
    mAcceptNotifier.setEnabled(false);
    connect(&mAcceptNotifier, &QSocketNotifier::activated, this, &CommandServer::AcceptPending);
    mRetryTimer.setSingleShot(true);
    connect(&mRetryTimer, &QTimer::timeout, this, &CommandServer::AcceptPending);
}

CommandServer::~CommandServer()
{
    // The connections' signals reach this server through functors bound to the sockets, which
    // outlive it until QObject deletes its children (also those closed, not yet deleted): none
    // may arrive from now on.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
    {
        socket->disconnect();
    }
    // Deleted from inside a call (the owner's handler, or its nested loop): the sockets of the
    // calls still on the stack may be inside their own signals. Closed now, they are deleted
    // once their outermost calls have returned; the others go with the server.
    for (auto it = mRunning.constBegin(); it != mRunning.constEnd(); ++it)
    {
        QTcpSocket* socket = static_cast<QTcpSocket*>(it.key());
        socket->setParent(nullptr);
        socket->abort();
    }
}

void CommandServer::SetMaxMessageSize(qint64 bytes)
{
    mMaxMessageSize = bytes > 0 ? bytes : kDefaultMaxMessageSize;
}

void CommandServer::SetMaxUnsentTotal(qint64 bytes)
{
    mMaxUnsentTotal = bytes > 0 ? bytes : kDefaultMaxUnsentTotal;
}

void CommandServer::SetMaxHeldTotal(qint64 bytes)
{
    mMaxHeldTotal = bytes > 0 ? bytes : kDefaultMaxHeldTotal;
}

bool CommandServer::IsNestedTooDeeply(const QByteArray& rData, QString* pMessage, int* pLine, int* pColumn)
{
    QXmlStreamReader reader(rData);
    // as the DOM reads: a namespace error would stop the count early, where the DOM goes on
    reader.setNamespaceProcessing(false);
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

bool CommandServer::AcceptsItself() const
{
    return mAcceptNotifier.isValid() && mAcceptNotifier.socket() == socketDescriptor();
}

void CommandServer::TakeOverAccepting()
{
    if (!isListening())
    {
        return;
    }
    // again each time: taking a connection from QTcpServer's queue resumes its accepting
    pauseAccepting();
    if (!AcceptsItself())
    {
        // first, or listening anew
        mAcceptNotifier.setEnabled(false);
        mAcceptNotifier.setSocket(socketDescriptor());
    }
    mAcceptNotifier.setEnabled(!mAcceptPaused && !mRetryTimer.isActive());
}

void CommandServer::AcceptPending()
{
    mRetryTimer.stop();
    if (!AcceptsItself())
    {
        // closed, or listening anew: the next connection Qt accepts hands accepting over again
        mAcceptNotifier.setEnabled(false);
        return;
    }
    if (mAcceptPaused)
    {
        return;
    }
    const int listener = int(mAcceptNotifier.socket());
    while (!mAcceptPaused)
    {
        const int descriptor = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0)
        {
            switch (errno)
            {
            case EAGAIN:
#if EWOULDBLOCK != EAGAIN
            case EWOULDBLOCK:
#endif
                mAcceptNotifier.setEnabled(true);
                return;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // The listening socket stays readable: wait, rather than spin, until a
                // descriptor may be free again or one of the connections closes.
                mAcceptNotifier.setEnabled(false);
                mRetryTimer.start(kAcceptRetryMs);
                return;
            case EBADF:
            case EINVAL:
            case ENOTSOCK:
            case EOPNOTSUPP:
            case EFAULT:
                // not a listening socket any more
                mAcceptNotifier.setEnabled(false);
                return;
            default:
                // EINTR, a connection gone before it was taken, errors of the network
                continue;
            }
        }
        // QTcpServer's makes the socket and queues it; NewClient takes it. The owner's slots may
        // delete the server or close it.
        const QPointer<CommandServer> alive(this);
        incomingConnection(descriptor);
        emit newConnection();
        if (!alive || !AcceptsItself())
        {
            return;
        }
    }
}

void CommandServer::NewClient()
{
    // Taking a connection from QTcpServer's queue resumes its own accepting; the two notifiers
    // of the listening socket are never enabled at once (the dispatcher without glib keeps one).
    mAcceptNotifier.setEnabled(false);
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
        // Functors bound to the socket, not slots that ask for the sender: QObject::sender()
        // walks every connection made to the server, which makes closing many connections
        // quadratic.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { Drop(socket); });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { CountUnsent(socket); });
        // in case a socket goes without a disconnection
        connect(socket, &QObject::destroyed, this, &CommandServer::Forget);
        if (!mAcceptPaused && !HasRoomForAnotherConnection(socket->socketDescriptor()))
        {
            // No pending connection allowed stops Qt's accepting at once, also within the round
            // that brought this one; a closed connection resumes accepting.
            mAcceptPaused = true;
            mPendingLimit = maxPendingConnections();
            setMaxPendingConnections(0);
        }
    }
    TakeOverAccepting();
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
    Unwait(pSocket);
    const auto entry = mConnections.constFind(pSocket);
    if (entry == mConnections.constEnd())
    {
        return;
    }
    mUnsentTotal -= entry.value();
    mConnections.erase(entry);
    // its descriptor is free: accept again soon, from the event loop
    if (mAcceptPaused && HasRoomForAnotherConnection(-1))
    {
        mAcceptPaused = false;
        setMaxPendingConnections(mPendingLimit);
        mRetryTimer.start(0);
    }
    else if (!mAcceptPaused && mRetryTimer.isActive())
    {
        mRetryTimer.start(0);
    }
}

void CommandServer::WriteAnswer(QTcpSocket* pSocket, const QByteArray& rAnswer)
{
    Observe(pSocket, RequestStep::Answered);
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
    CloseLargestWhileOver(mConnections, mUnsentTotal, mMaxUnsentTotal);
}

void CommandServer::CloseLargestWhileOver(const QHash<QObject*, qint64>& rCounts, const qint64& rTotal,
                                          qint64 cap)
{
    while (rTotal > cap)
    {
        QObject* largest = nullptr;
        qint64 most = 0;
        for (auto it = rCounts.constBegin(); it != rCounts.constEnd(); ++it)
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
    if (QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender()))
    {
        Answer(socket);
    }
}

void CommandServer::Answer(QTcpSocket* pSocket)
{
    if (pSocket->state() != QAbstractSocket::ConnectedState || pSocket->bytesAvailable() <= 0)
    {
        return;
    }
    if (mCallDepth == 0 && mWaiting.isEmpty())
    {
        Observe(pSocket, RequestStep::Taken);
        Serve(pSocket);
        return;
    }
    // Inside a handler's nested loop, or behind requests that wait already: started from the
    // event loop in turn, never straight on top of calls that may be ready to return.
    const qint64 bytes = pSocket->bytesAvailable();
    Hold(pSocket, bytes);
    const auto held = mHeld.find(pSocket);
    if (held == mHeld.end())
    {
        mWaiting.append(pSocket);
        mHeld.insert(pSocket, bytes);
        mHeldTotal += bytes;
        Observe(pSocket, RequestStep::Taken);
    }
    else
    {
        mHeldTotal += bytes - held.value();
        held.value() = bytes;
    }
    // Requests that wait must not pile up without bound either: past it the connection holding
    // most goes, as for unread answers.
    CloseLargestWhileOver(mHeld, mHeldTotal, mMaxHeldTotal);
    StartWaitingSoon();
}

void CommandServer::Unwait(QObject* pSocket)
{
    const auto held = mHeld.constFind(pSocket);
    if (held != mHeld.constEnd())
    {
        mHeldTotal -= held.value();
        mHeld.erase(held);
        mWaiting.removeOne(pSocket);
    }
}

QTcpSocket* CommandServer::TakeFirstWaiting()
{
    QTcpSocket* socket = static_cast<QTcpSocket*>(mWaiting.constFirst());
    Unwait(socket);
    return socket;
}

void CommandServer::Hold(QTcpSocket* pSocket, qint64 bytes)
{
    // With its read buffer full Qt reads nothing more from the socket, so it sees neither more
    // requests nor the end of a peer that has shut its sending side until the answer is out.
    pSocket->setReadBufferSize(bytes);
}

void CommandServer::Release(QTcpSocket* pSocket, qint64 bytes)
{
    pSocket->skip(bytes);
    // nothing to do unless held
    pSocket->setReadBufferSize(mMaxMessageSize);
}

void CommandServer::WatchLoops()
{
    if (mWatchingLoops)
    {
        return;
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
    {
        // Every round of an event loop starts with one of these, before anything is read.
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &CommandServer::HoldRunning);
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CommandServer::HoldRunning);
        mWatchingLoops = true;
    }
}

void CommandServer::HoldRunning()
{
    // A loop runs inside a call: from now on the sockets of the running calls hold their requests
    // (a handler that runs none leaves them as they are, which costs nothing).
    for (; mHeldCalls < mCallStack.size(); ++mHeldCalls)
    {
        const RunningCall& call = mCallStack.at(mHeldCalls);
        if (call.socket->state() == QAbstractSocket::ConnectedState)
        {
            Hold(call.socket, call.bytes);
        }
    }
}

// A call can return only once every call started above it has, so no request starts straight
// on top of calls: one that arrives, or one behind a call that returns, is started by an event
// posted then, which only a later round of an event loop delivers, and only one a round. A loop
// told to quit ends its round first and its call returns; so the next request starts inside the
// loop nearest the top that still runs, or from the outermost loop once all have returned.
void CommandServer::StartWaitingSoon()
{
    // only the latest of these runs; earlier ones come to nothing
    const quint64 ticket = ++mStartTicket;
    QMetaObject::invokeMethod(
        this, [this, ticket] { StartWaiting(ticket); }, Qt::QueuedConnection);
}

void CommandServer::StartWaiting(quint64 ticket)
{
    if (ticket != mStartTicket || mWaiting.isEmpty() || mCallDepth >= kMaxCallDepth)
    {
        // at the bound, the next call to return tries again
        return;
    }
    // Qt reads nothing from a waiting connection, so it has not seen a reset: its request is not
    // run for no one. (An orderly end may be a half-close, whose request is answered.)
    while (!mWaiting.isEmpty() && HasBeenReset(static_cast<QTcpSocket*>(mWaiting.constFirst())))
    {
        // reports the disconnection at once, which forgets the connection
        TakeFirstWaiting()->abort();
    }
    if (mWaiting.isEmpty())
    {
        return;
    }
    QTcpSocket* socket = TakeFirstWaiting();
    // Asked for before the call, so that the loops it runs start the next. Posted now, it also
    // makes the glib dispatcher deliver, in those loops, events posted before this one.
    StartWaitingSoon();
    Serve(socket);
}

void CommandServer::Serve(QTcpSocket* pSocket)
{
    if (pSocket->state() != QAbstractSocket::ConnectedState)
    {
        return;
    }
    // Everything the socket has read, never more than the cap (its read buffer holds no more),
    // left in the socket until the answer is written.
    const qint64 size = std::min(pSocket->bytesAvailable(), mMaxMessageSize);
    if (size <= 0)
    {
        return;
    }
    Observe(pSocket, RequestStep::Started);
    const QByteArray data = pSocket->peek(size);
    Command::Parameter parameter;

    if (data.size() >= mMaxMessageSize)
    {
        parameter.mOutput.insert(QStringLiteral("error"), Tr("message too long"));
        Release(pSocket, size);
        WriteAnswer(pSocket, ResponseDocument(false, QString(), parameter.mOutput));
        pSocket->disconnectFromHost();
        return;
    }

    Request request;
    if (!ReadPlainRequest(data, request))
    {
        QDomDocument document;
        QString message;
        int line = 0;
        int column = 0;
        if (!ParseMessage(data, document, &message, &line, &column))
        {
            // in one step: a placeholder inside the parser's message stays as it is
            parameter.mOutput.insert(
                QStringLiteral("error"),
                Tr("error: %1 at %2, %3")
                    .arg(Tr(message.toUtf8().constData()), QString::number(line), QString::number(column)));
            Release(pSocket, size);
            WriteAnswer(pSocket, ResponseDocument(false, QString(), parameter.mOutput));
            return;
        }
        const QDomElement root = document.documentElement();
        request.tag = root.tagName();
        request.context = root.attribute(QStringLiteral("context"));
        request.name = root.attribute(QStringLiteral("name"));
        request.id = root.attribute(QStringLiteral("id"));
        ReadParameters(data, root, request.input);
    }

    bool result = false;
    if (!request.name.isEmpty() && request.tag == QLatin1String("command"))
    {
        parameter.mInput = std::move(request.input);
        // A handler may run a nested event loop, in which the connection may be closed (by the
        // server's limits, a failed write): its socket stays until the call has returned, and the
        // answer, which has no one to go to, is dropped.
        const bool outermost = !mRunning.contains(pSocket);
        if (outermost)
        {
            mRunning.insert(pSocket, false);
        }
        WatchLoops();
        mCallStack.append({pSocket, size});
        ++mCallDepth;
        const QPointer<CommandServer> alive(this);
        result = Command::Call(request.context, request.name, &parameter);
        if (!alive)
        {
            // The owner has deleted the server meanwhile, which closed the connections: nothing
            // is answered, and the socket is deleted once the stack has unwound past it.
            if (outermost)
            {
                pSocket->deleteLater();
            }
            return;
        }
        --mCallDepth;
        mCallStack.removeLast();
        mHeldCalls = std::min(mHeldCalls, mCallStack.size());
        if (!mWaiting.isEmpty())
        {
            // from the event loop, so that the stack unwinds first
            StartWaitingSoon();
        }
        if (outermost && mRunning.take(pSocket))
        {
            pSocket->deleteLater();
            return;
        }
        if (pSocket->state() != QAbstractSocket::ConnectedState)
        {
            return;
        }
    }
    else
    {
        parameter.mOutput.insert(QStringLiteral("error"), Tr("invalid command"));
    }
    Release(pSocket, size);
    WriteAnswer(pSocket, ResponseDocument(result, request.id, parameter.mOutput));
}

void CommandServer::ClientDisconnect()
{
    if (QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender()))
    {
        Drop(socket);
    }
}

void CommandServer::Drop(QTcpSocket* pSocket)
{
    // its descriptor is closed already
    Forget(pSocket);
    const auto running = mRunning.find(pSocket);
    if (running != mRunning.end())
    {
        // deleted once its command has returned
        running.value() = true;
        return;
    }
    pSocket->deleteLater();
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
        ReadParameters(received, answer, pParameter->mOutput);
    }
    return answer.attribute(QStringLiteral("status")) == QLatin1String("ok");
}
