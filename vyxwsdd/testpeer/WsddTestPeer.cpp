/*
 * Builds WS-Discovery messages as XML text, moves them over raw UDP sockets and reads received
 * datagrams back into a WsddMessage. Each envelope builder fills a Header, renders a body and
 * hands both to Envelope. WsddTestPeer sends and receives unicast on one socket and hears the
 * multicast group on a second, which exists only after ListenToGroup; both receive paths go
 * through Receive and ParseWsddMessage. The peer's sockets and TestVethPair first check for the
 * private network namespace and throw outside it. Setup failures are exceptions, while a silent
 * network gives an empty optional.
 */
#include "vyxwsdd/testpeer/WsddTestPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QString>
#include <QUuid>
#include <QXmlStreamReader>

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestLink.h"

namespace VyxTest
{

const char* const WSDD_NAMESPACE = "http://docs.oasis-open.org/ws-dd/ns/discovery/2009/01";
const char* const WSA_NAMESPACE = "http://www.w3.org/2005/08/addressing";
const char* const WSDD_ADHOC_TO = "urn:docs-oasis-open-org:ws-dd:ns:discovery:2009:01";

namespace
{

const char* const WSA_ANONYMOUS = "http://www.w3.org/2005/08/addressing/anonymous";
const char* const GROUP = "239.255.255.250";

// Works character by character, so an ampersand it has just written is not escaped again: "a&b"
// becomes "a&amp;b". Apostrophes may stay as they are because the attributes here are written in
// double quotes.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string EnvelopeNamespace(SoapVersion version)
{
    return version == SoapVersion::Soap12 ? "http://www.w3.org/2003/05/soap-envelope"
                                          : "http://schemas.xmlsoap.org/soap/envelope/";
}

// One counter serves the whole process, whatever the service or peer. Only envelopes with an
// AppSequence take a number, so a Hello, a Probe and a Bye built in that order get 1, none and 2.
unsigned NextMessageNumber()
{
    static unsigned number = 0;
    return ++number;
}

// The envelope builders initialise this by position, so the order of the fields matters. They stop
// before appSequence, which then keeps its default of true.
struct Header
{
    std::string action;
    std::string to;
    std::string messageId;
    std::optional<std::string> relatesTo;
    std::optional<std::string> replyTo;
    bool appSequence = true;
};

// The body is inserted as it is, so callers must escape the values inside it; the header values
// are escaped here.
std::string Envelope(SoapVersion version, const Header& header, const std::string& body)
{
    // SOAP 1.1 defines this attribute as "0" or "1", whereas SOAP 1.2 makes it a boolean that can
    // be spelled "true".
    const std::string mustUnderstand = version == SoapVersion::Soap12 ? "true" : "1";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<soap:Envelope xmlns:soap=\"" +
                      EnvelopeNamespace(version) + "\" xmlns:wsa=\"" + WSA_NAMESPACE + "\" xmlns:wsd=\"" +
                      WSDD_NAMESPACE + "\">\n  <soap:Header>\n";
    xml += "    <wsa:To soap:mustUnderstand=\"" + mustUnderstand + "\">" + Escape(header.to) + "</wsa:To>\n";
    xml += "    <wsa:Action soap:mustUnderstand=\"" + mustUnderstand + "\">" + Escape(header.action) +
           "</wsa:Action>\n";
    xml += "    <wsa:MessageID>" + Escape(header.messageId) + "</wsa:MessageID>\n";
    if (header.relatesTo)
        xml += "    <wsa:RelatesTo>" + Escape(*header.relatesTo) + "</wsa:RelatesTo>\n";
    if (header.replyTo)
        xml += "    <wsa:ReplyTo><wsa:Address>" + Escape(*header.replyTo) + "</wsa:Address></wsa:ReplyTo>\n";
    if (header.appSequence)
        xml += "    <wsd:AppSequence InstanceId=\"1\" MessageNumber=\"" +
               std::to_string(NextMessageNumber()) + "\"/>\n";
    xml += "  </soap:Header>\n  <soap:Body>\n" + body + "  </soap:Body>\n</soap:Envelope>\n";
    return xml;
}

// The content of Hello, Bye, ProbeMatch and ResolveMatch, in schema order.
std::string ServiceElements(const WsddService& service, const std::string& indent)
{
    std::string xml = indent + "<wsa:EndpointReference><wsa:Address>" + Escape(service.endpointAddress) +
                      "</wsa:Address></wsa:EndpointReference>\n";
    if (service.types)
        xml += indent + "<wsd:Types>" + Escape(*service.types) + "</wsd:Types>\n";
    // MatchBy is an attribute of Scopes, so a matchBy without scopes is not written at all.
    if (service.scopes)
    {
        xml += indent + "<wsd:Scopes";
        if (service.matchBy)
            xml += " MatchBy=\"" + Escape(*service.matchBy) + "\"";
        xml += ">" + Escape(*service.scopes) + "</wsd:Scopes>\n";
    }
    if (service.xAddrs)
        xml += indent + "<wsd:XAddrs>" + Escape(*service.xAddrs) + "</wsd:XAddrs>\n";
    if (service.metadataVersion)
        xml += indent + "<wsd:MetadataVersion>" + std::to_string(*service.metadataVersion) +
               "</wsd:MetadataVersion>\n";
    return xml;
}

// The action is the discovery namespace, a slash and the message name, so "Hello" gives a text
// that ends in "/01/Hello".
std::string Action(const char* name)
{
    return std::string(WSDD_NAMESPACE) + "/" + name;
}

// Returns an unbound IPv4 UDP socket that the caller must close. The namespace check comes first,
// so that no test traffic can reach a real network, and close-on-exec keeps the descriptor out of
// programs started later.
int OpenSocket()
{
    std::string why;
    if (!InPrivateNetworkNamespace(&why))
        throw std::runtime_error("the WS-Discovery test peer runs only inside scripts/netns-run: " + why);
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    return fd;
}

// Accepts dotted IPv4 text only; a host name such as "localhost" throws. The result is already in
// network byte order and must not go through htonl.
in_addr ToAddress(const std::string& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        throw std::runtime_error("not an IPv4 address: " + text);
    return address;
}

// For calls that return 0 on success and set errno on failure. It has to follow the call directly,
// before anything else can change errno.
void Check(int result, const std::string& what)
{
    if (result != 0)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Waits for one datagram and parses it. A timeout, a poll error and a failed read all give
// nothing, so the caller cannot tell them apart. A datagram that is not valid XML is still
// returned, with wellFormed false.
std::optional<WsddMessage> Receive(int fd, std::chrono::milliseconds timeout)
{
    pollfd entry{fd, POLLIN, 0};
    // A timeout of 0 only looks for a datagram that is already queued, while a negative one would
    // make poll wait without limit.
    if (poll(&entry, 1, static_cast<int>(timeout.count())) <= 0)
        return std::nullopt;
    // A UDP payload over IPv4 is at most 65507 bytes, so this buffer holds a whole datagram and
    // nothing is cut off.
    std::string buffer(65536, '\0');
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t length =
        recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (length < 0)
        return std::nullopt;
    buffer.resize(static_cast<std::size_t>(length));
    WsddMessage message = ParseWsddMessage(buffer);
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, host, sizeof host);
    message.senderAddress = host;
    message.senderPort = ntohs(sender.sin_port);
    return message;
}

// `ip` with these arguments inside the private network namespace, or an exception.
void RunIpOrThrow(const std::vector<std::string>& arguments, bool quiet = false)
{
    if (!RunIp(arguments, quiet))
        throw std::runtime_error("command failed: ip " + arguments.at(0) + " ...");
}

// Up with carrier (sysfs still shows the host's namespace, so ask the kernel directly).
bool IsRunning(const std::string& interface)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    // The request starts zeroed and at most IFNAMSIZ - 1 characters are copied, so the name stays
    // terminated even when it is too long.
    std::strncpy(request.ifr_name, interface.c_str(), IFNAMSIZ - 1);
    // The chain stops at the first failure, so the flags are read only after the ioctl has filled
    // them. An interface that does not exist counts as not running.
    const bool running = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) &&
                         (request.ifr_flags & IFF_RUNNING);
    if (fd >= 0)
        close(fd);
    return running;
}

} // namespace

std::string NewMessageId()
{
    return "urn:uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The two empty initialisers are relatesTo and replyTo: an announcement answers nothing and
// expects no answer.
std::string HelloEnvelope(const WsddService& service, SoapVersion version, const std::string& messageId)
{
    return Envelope(version, {Action("Hello"), WSDD_ADHOC_TO, messageId, {}, {}},
                    "    <wsd:Hello>\n" + ServiceElements(service, "      ") + "    </wsd:Hello>\n");
}

std::string ByeEnvelope(const WsddService& service, SoapVersion version, const std::string& messageId)
{
    return Envelope(version, {Action("Bye"), WSDD_ADHOC_TO, messageId, {}, {}},
                    "    <wsd:Bye>\n" + ServiceElements(service, "      ") + "    </wsd:Bye>\n");
}

// relatesTo must be the MessageID of the Probe being answered, since that is how a client pairs
// the two. An empty list of matches gives a ProbeMatches element without children.
std::string ProbeMatchesEnvelope(const std::vector<WsddService>& matches, const std::string& relatesTo,
                                 SoapVersion version, const std::string& messageId)
{
    std::string body = "    <wsd:ProbeMatches>\n";
    for (const WsddService& match : matches)
        body += "      <wsd:ProbeMatch>\n" + ServiceElements(match, "        ") + "      </wsd:ProbeMatch>\n";
    body += "    </wsd:ProbeMatches>\n";
    return Envelope(version, {Action("ProbeMatches"), WSA_ANONYMOUS, messageId, relatesTo, {}}, body);
}

// Takes one service, not a list, because a Resolve names a single endpoint. relatesTo is the
// MessageID of that Resolve.
std::string ResolveMatchesEnvelope(const WsddService& match, const std::string& relatesTo,
                                   SoapVersion version, const std::string& messageId)
{
    return Envelope(version, {Action("ResolveMatches"), WSA_ANONYMOUS, messageId, relatesTo, {}},
                    "    <wsd:ResolveMatches>\n      <wsd:ResolveMatch>\n" +
                        ServiceElements(match, "        ") +
                        "      </wsd:ResolveMatch>\n    </wsd:ResolveMatches>\n");
}

namespace
{

// A client's request: no AppSequence, SOAP 1.2.
std::string ClientRequest(const char* action, const std::optional<std::string>& replyTo,
                          const std::string& messageId, const std::string& body)
{
    Header header{Action(action), WSDD_ADHOC_TO, messageId, {}, replyTo};
    // Without this the request would carry an AppSequence and use up a message number.
    header.appSequence = false;
    return Envelope(SoapVersion::Soap12, header, body);
}

} // namespace

// The Types element is written even when the text is empty. Without a replyTo the header is left
// out altogether.
std::string ProbeEnvelope(const std::string& types, const std::optional<std::string>& replyTo,
                          const std::string& messageId)
{
    return ClientRequest("Probe", replyTo, messageId,
                         "    <wsd:Probe>\n      <wsd:Types>" + Escape(types) +
                             "</wsd:Types>\n    </wsd:Probe>\n");
}

std::string ResolveEnvelope(const std::string& endpointAddress, const std::optional<std::string>& replyTo,
                            const std::string& messageId)
{
    return ClientRequest("Resolve", replyTo, messageId,
                         "    <wsd:Resolve>\n      <wsa:EndpointReference><wsa:Address>" +
                             Escape(endpointAddress) +
                             "</wsa:Address></wsa:EndpointReference>\n    </wsd:Resolve>\n");
}

// Walks the document once and picks fields by their depth below the Envelope. Values read before
// an XML error stay in the result, so check wellFormed before relying on them. Header fields must
// be in the WS-Addressing namespace, while body elements are matched by local name alone.
WsddMessage ParseWsddMessage(const std::string& datagram)
{
    WsddMessage message;
    message.datagram = datagram;
    QXmlStreamReader xml(QByteArray::fromStdString(datagram));
    const QString wsa = QString::fromLatin1(WSA_NAMESPACE);
    // path of local names from the Envelope down to the current element
    std::vector<QString> path;
    bool sawHeader = false;
    bool sawBody = false;
    while (!xml.atEnd())
    {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
        {
            // Balances the push made at the start element. Elements consumed by text() never get
            // here, because readElementText also reads their end tag; those branches pop the path
            // themselves.
            path.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const QString parent = path.empty() ? QString() : path.back();
        path.push_back(name);
        if (path.size() == 1)
        {
            // Any other root element ends the parse with only the datagram filled in and
            // wellFormed still false.
            if (name != QLatin1String("Envelope"))
                return message;
            message.envelopeNamespace = xml.namespaceUri().toString().toStdString();
            continue;
        }
        if (path.size() == 2)
        {
            sawHeader = sawHeader || name == QLatin1String("Header");
            sawBody = sawBody || name == QLatin1String("Body");
            continue;
        }
        // Elements at depths 1 and 2 have been dealt with above, so the path holds at least three
        // names here and path[1] exists.
        const bool inHeader = path[1] == QLatin1String("Header");
        // Moves the reader past the element's end tag, so each use must be followed by a pop_back;
        // otherwise later elements would seem one level too deep. Including child elements keeps
        // unexpected markup inside a value from raising a parse error.
        auto text = [&xml]()
        { return xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString(); };
        if (inHeader && path.size() == 3 && xml.namespaceUri() == wsa)
        {
            if (name == QLatin1String("Action"))
                message.action = text(), path.pop_back();
            else if (name == QLatin1String("To"))
                message.to = text(), path.pop_back();
            else if (name == QLatin1String("MessageID"))
                message.messageId = text(), path.pop_back();
            else if (name == QLatin1String("ReplyTo"))
                message.replyTo = std::string();
        }
        else if (inHeader && path.size() == 4 && parent == QLatin1String("ReplyTo") &&
                 name == QLatin1String("Address"))
        {
            message.replyTo = text(), path.pop_back();
        }
        else if (!inHeader && path.size() == 3)
        {
            message.bodyElement = name.toStdString();
        }
        else if (!inHeader && path.size() == 4)
        {
            if (name == QLatin1String("Types"))
                message.types = text(), path.pop_back();
            else if (name == QLatin1String("Scopes"))
            {
                // The attribute has to be read before text(), which moves the reader on to the end
                // tag, where the attributes are gone.
                if (xml.attributes().hasAttribute(QLatin1String("MatchBy")))
                    message.matchBy =
                        xml.attributes().value(QLatin1String("MatchBy")).toString().toStdString();
                message.scopes = text(), path.pop_back();
            }
        }
        else if (!inHeader && path.size() == 5 && parent == QLatin1String("EndpointReference") &&
                 name == QLatin1String("Address"))
        {
            message.endpointReference = text(), path.pop_back();
        }
    }
    // An error anywhere, even after the Body, makes the message not well formed, as does a missing
    // Header or Body.
    message.wellFormed = !xml.hasError() && sawHeader && sawBody;
    return message;
}

bool ParseSoapUdpAddress(const std::string& address, std::string& host, unsigned short& port)
{
    const std::string scheme = "soap.udp://";
    if (address.compare(0, scheme.size(), scheme) != 0)
        return false;
    const std::size_t colon = address.rfind(':');
    // The scheme has a colon of its own at index 8. An address without a port finds that one, and
    // the comparison with the scheme's length rejects it.
    if (colon == std::string::npos || colon < scheme.size())
        return false;
    host = address.substr(scheme.size(), colon - scheme.size());
    const std::string digits = address.substr(colon + 1);
    // Five digits at most keep stoul from overflowing, and the digit check keeps it from throwing
    // or accepting a sign. A value such as 70000 passes here and fails the range check below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(digits);
    if (value > 65535)
        return false;
    port = static_cast<unsigned short>(value);
    return true;
}

// Binding with port 0 lets the kernel choose a free port, which getsockname then reads back for
// Port().
WsddTestPeer::WsddTestPeer(const std::string& interfaceAddress) : mInterfaceAddress(interfaceAddress)
{
    mSocket = OpenSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = ToAddress(interfaceAddress);
    // Copied now because getsockname later overwrites the address structure.
    const in_addr outgoing = address.sin_addr;
    try
    {
        Check(bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), "bind");
        Check(setsockopt(mSocket, IPPROTO_IP, IP_MULTICAST_IF, &outgoing, sizeof outgoing),
              "IP_MULTICAST_IF");
        // room for a burst of replies that the test reads only afterwards
        const int buffer = 4 * 1024 * 1024;
        // The result is ignored on purpose of keeping the peer usable: if the larger buffer is
        // refused, the socket keeps its default size.
        setsockopt(mSocket, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer);
        socklen_t length = sizeof address;
        Check(getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length), "getsockname");
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        close(mSocket);
        throw;
    }
    mPort = ntohs(address.sin_port);
}

WsddTestPeer::~WsddTestPeer()
{
    if (mGroupSocket >= 0)
        close(mGroupSocket);
    close(mSocket);
}

// Calling it again replaces the earlier group socket, along with any datagrams still queued on it.
// Only what arrives after the call can be received, so call it before triggering the traffic to be
// observed.
void WsddTestPeer::ListenToGroup(unsigned short port)
{
    if (mGroupSocket >= 0)
        close(mGroupSocket);
    mGroupSocket = OpenSocket();
    const int on = 1;
    const int off = 0;
    // Both reuse options must be set before bind, or the bind fails when the code under test
    // already holds the port.
    Check(setsockopt(mGroupSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), "SO_REUSEADDR");
    Check(setsockopt(mGroupSocket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on), "SO_REUSEPORT");
    // By default Linux also delivers groups that other sockets on the host have joined to a socket
    // bound to any address. Turning this off limits multicast to the membership added below.
    Check(setsockopt(mGroupSocket, IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off), "IP_MULTICAST_ALL");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    Check(bind(mGroupSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), "bind group port");
    ip_mreq membership{};
    membership.imr_multiaddr = ToAddress(GROUP);
    membership.imr_interface = ToAddress(mInterfaceAddress);
    Check(setsockopt(mGroupSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership),
          "IP_ADD_MEMBERSHIP");
}

bool WsddTestPeer::SendToGroup(const std::string& datagram, unsigned short port) const
{
    return SendTo(datagram, GROUP, port);
}

// Sends from the peer's own socket, so replies to the sender's address arrive in ReceiveUnicast.
// True means the kernel took the whole datagram, not that it arrived; an address that is not IPv4
// text throws.
bool WsddTestPeer::SendTo(const std::string& datagram, const std::string& address, unsigned short port) const
{
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(port);
    destination.sin_addr = ToAddress(address);
    return sendto(mSocket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&destination),
                  sizeof destination) == static_cast<ssize_t>(datagram.size());
}

std::optional<WsddMessage> WsddTestPeer::ReceiveFromGroup(std::chrono::milliseconds timeout,
                                                          const std::string& bodyElement)
{
    if (mGroupSocket < 0)
        throw std::logic_error("ReceiveFromGroup without ListenToGroup");
    // A fixed deadline keeps unrelated datagrams from extending the wait: with 500 ms and an
    // unwanted message after 200 ms, the next Receive gets about 300 ms.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A negative remainder must not reach poll, which would take it as no limit. Zero is let
        // through and still picks up a queued datagram.
        if (left.count() < 0)
            return std::nullopt;
        std::optional<WsddMessage> message = Receive(mGroupSocket, left);
        // Messages with another body element are discarded, not kept for a later call, so wait for
        // them in the order they are expected.
        if (!message || bodyElement.empty() || message->bodyElement == bodyElement)
            return message;
    }
}

std::optional<WsddMessage> WsddTestPeer::ReceiveUnicast(std::chrono::milliseconds timeout)
{
    return Receive(mSocket, timeout);
}

TestVethPair::TestVethPair(const std::string& name, const std::string& peerName, const std::string& address,
                           const std::string& peerAddress)
    : mName(name)
{
    std::string why;
    if (!InPrivateNetworkNamespace(&why))
        throw std::runtime_error("test interfaces are made only inside scripts/netns-run: " + why);
    // Checked before any command runs, so a wrong name leaves the interfaces untouched.
    if (name.compare(0, 2, "vt") != 0 || peerName.compare(0, 2, "vt") != 0)
        throw std::invalid_argument("test interface names begin with \"vt\"");
    RunIpOrThrow({"link", "add", name, "type", "veth", "peer", "name", peerName});
    RunIpOrThrow({"addr", "add", address + "/24", "dev", name});
    RunIpOrThrow({"addr", "add", peerAddress + "/24", "dev", peerName});
    RunIpOrThrow({"link", "set", name, "up"});
    RunIpOrThrow({"link", "set", peerName, "up"});
    // The link comes up asynchronously; datagrams sent before that are lost.
    for (const std::string& interface : {name, peerName})
    {
        // Each end gets its own five seconds. Both were set up beforehand because a veth end has
        // carrier only while its peer is up too.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!IsRunning(interface))
        {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error(interface + " did not come up");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// Deleting one end of a veth pair removes the other as well, so the first name is enough.
// Exceptions are swallowed because one leaving a destructor would end the test program.
TestVethPair::~TestVethPair()
{
    try
    {
        // gone already when a test moved the other end into a namespace that has ended
        RunIpOrThrow({"link", "del", mName}, true);
    }
    catch (...)
    {
    }
}

} // namespace VyxTest
