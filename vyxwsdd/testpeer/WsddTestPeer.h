#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A raw-UDP WS-Discovery peer for tests: it builds the envelopes that a target service sends
// (Hello, Bye, ProbeMatches, ResolveMatches), sends them to the group or to a unicast address,
// and receives and parses what the code under test sends. It uses no gSOAP, so it checks the
// engine against the wire format rather than against itself. Every socket it opens refuses to
// exist outside the private network namespace of scripts/netns-run.
namespace VyxTest
{

// One service as a discovery message describes it; an unset field leaves its element out.
struct WsddService
{
    std::string endpointAddress;
    std::optional<std::string> types;
    std::optional<std::string> scopes;
    std::optional<std::string> matchBy; // attribute of Scopes
    std::optional<std::string> xAddrs;
    std::optional<unsigned> metadataVersion;
};

enum class SoapVersion
{
    Soap11,
    Soap12
};

// WS-Discovery 1.1 with WS-Addressing 2005/08.
extern const char* const WSDD_NAMESPACE;
extern const char* const WSA_NAMESPACE;
// The To of messages multicast in ad-hoc mode.
extern const char* const WSDD_ADHOC_TO;

// A fresh "urn:uuid:" text.
std::string NewMessageId();

std::string HelloEnvelope(const WsddService& service, SoapVersion version = SoapVersion::Soap12,
                          const std::string& messageId = NewMessageId());
std::string ByeEnvelope(const WsddService& service, SoapVersion version = SoapVersion::Soap12,
                        const std::string& messageId = NewMessageId());
std::string ProbeMatchesEnvelope(const std::vector<WsddService>& matches, const std::string& relatesTo,
                                 SoapVersion version = SoapVersion::Soap12,
                                 const std::string& messageId = NewMessageId());
std::string ResolveMatchesEnvelope(const WsddService& match, const std::string& relatesTo,
                                   SoapVersion version = SoapVersion::Soap12,
                                   const std::string& messageId = NewMessageId());
// A client's Probe and Resolve, for checking that the code under test does not answer them.
std::string ProbeEnvelope(const std::string& types, const std::optional<std::string>& replyTo,
                          const std::string& messageId = NewMessageId());
std::string ResolveEnvelope(const std::string& endpointAddress, const std::optional<std::string>& replyTo,
                            const std::string& messageId = NewMessageId());

// One received datagram and what the peer read from it.
struct WsddMessage
{
    std::string datagram;
    std::string senderAddress;
    unsigned short senderPort = 0;

    bool wellFormed = false; // an XML document with an Envelope, a Header and a Body
    std::string envelopeNamespace;
    std::string bodyElement; // local name of the Body's first child: "Probe", "Resolve", ...
    std::string action;
    std::string to;
    std::string messageId;
    std::optional<std::string> replyTo; // Address of the ReplyTo header
    std::optional<std::string> types;
    std::optional<std::string> scopes;
    std::optional<std::string> matchBy;
    std::optional<std::string> endpointReference; // Address of the body's EndpointReference
};

WsddMessage ParseWsddMessage(const std::string& datagram);

// "soap.udp://host:port" split into host and port.
bool ParseSoapUdpAddress(const std::string& address, std::string& host, unsigned short& port);

class WsddTestPeer
{
public:
    // A socket on the interface's address with a system-chosen port: it sends, multicasts through
    // that interface and receives what is sent to it.
    explicit WsddTestPeer(const std::string& interfaceAddress = "127.0.0.1");
    ~WsddTestPeer();

    WsddTestPeer(const WsddTestPeer&) = delete;
    WsddTestPeer& operator=(const WsddTestPeer&) = delete;

    // A second socket joined to 239.255.255.250 on the interface, bound to the given port with
    // address reuse, so that the peer sees what is multicast beside the code under test.
    void ListenToGroup(unsigned short port = 3702);

    bool SendToGroup(const std::string& datagram, unsigned short port = 3702) const;
    bool SendTo(const std::string& datagram, const std::string& address, unsigned short port) const;

    // The next datagram multicast to the group whose body element is the given one (any when
    // empty); nothing when none arrives within the time.
    std::optional<WsddMessage> ReceiveFromGroup(std::chrono::milliseconds timeout,
                                                const std::string& bodyElement = std::string());
    // The next datagram sent to the peer's own socket.
    std::optional<WsddMessage> ReceiveUnicast(std::chrono::milliseconds timeout);

    const std::string& InterfaceAddress() const { return mInterfaceAddress; }
    unsigned short Port() const { return mPort; }

private:
    std::string mInterfaceAddress;
    int mSocket = -1;
    int mGroupSocket = -1;
    unsigned short mPort = 0;
};

// A veth pair inside the private namespace ("vt" names), both ends up with the given IPv4
// addresses (/24): a second interface beside loopback. Removed with the object.
//
// Both ends live in the same namespace, so a datagram that crosses the pair comes from a local
// address, and Linux then hands a multicast to just one of the sockets that share its port. Put
// test peers on the same end as the code under test instead: the host's own multicast loopback
// delivers the group traffic of an interface to every member on that interface, as it does for
// two discovery programs on one real host.
class TestVethPair
{
public:
    TestVethPair(const std::string& name, const std::string& peerName, const std::string& address,
                 const std::string& peerAddress);
    ~TestVethPair();

    TestVethPair(const TestVethPair&) = delete;
    TestVethPair& operator=(const TestVethPair&) = delete;

private:
    std::string mName;
};

} // namespace VyxTest
