// The discovery engine on the wire, inside the private network namespace: a raw-UDP peer plays
// the services and checks what the engine sends.
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"
#include "vyxwsdd/vyxwsdd/DatagramReader.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "vyxwsdd/vyxwsdd/tests/HeldPort.h"
#include "vyxwsdd/vyxwsdd/tests/RecordingObserver.h"
#include "vyxwsdd/vyxwsdd/tests/SocketCallSpy.h"

using namespace std::chrono_literals;
using VyxTest::ObservedEvent;
using VyxTest::WsddMessage;
using VyxTest::WsddService;
using VyxWsdd::WSDDClient;

namespace
{

// Held as a std::string so that the expected actions can be put together with +, as in WSDD_NS +
// "/Probe".
const std::string WSDD_NS = VyxTest::WSDD_NAMESPACE;

// The bound of a wait for what must come (a listener running, a message on the wire, a state):
// only a hang reaches it, however loaded the machine. Checks that nothing more comes keep their
// own short times.
constexpr std::chrono::seconds kHangBound{30};
// The same 30 seconds for WaitForThreadRunning, which takes milliseconds; change both together.
constexpr unsigned kHangBoundMs = 30000;

// Gives each test its own peer and observer. A client made in a test body is a local there, so it
// is destroyed before these members, and the observer it calls is still alive while it stops.
class WsddNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        // A fatal failure here makes GoogleTest skip the test body, so no test sends to a
        // multicast group outside the private namespace.
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
        // The peer joins before a client exists, so that the first message a client sends is
        // already caught.
        mPeer.ListenToGroup();
    }

    // A started single-interface client on loopback with the recording observer.
    std::unique_ptr<WSDDClient> StartClient(unsigned short multicastPort = 3702)
    {
        // Port 0 lets the system choose the unicast port; tests that need it read it from the
        // ReplyTo of a Probe.
        auto client = std::make_unique<WSDDClient>("127.0.0.1", 0, multicastPort);
        // Registered before Start, or the Start event could be missed. The checks are EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(client->AddObserver(mObserver));
        EXPECT_TRUE(client->Start());
        EXPECT_TRUE(client->WaitForThreadRunning(kHangBoundMs)) << client->GetErrorString();
        return client;
    }

    // Sends a Probe and answers what the peer caught on the group.
    WsddMessage ProbeOnWire(const WSDDClient& client, const char* types, unsigned short port = 3702)
    {
        // SetUp joined the group on 3702; for another port the peer has to listen there before the
        // Probe goes out, since a datagram sent earlier would be lost.
        if (port != 3702)
            mPeer.ListenToGroup(port);
        client.SendProbe(types, nullptr, nullptr);
        // Takes one Probe only. A client with several interfaces sends one from each, and the
        // others are left for the caller to receive.
        std::optional<WsddMessage> probe = mPeer.ReceiveFromGroup(kHangBound, "Probe");
        EXPECT_TRUE(probe.has_value());
        // After a failure the caller gets an empty message instead of a crash, and its own checks
        // fail on that.
        return probe.value_or(WsddMessage{});
    }

    VyxTest::WsddTestPeer mPeer;
    boost::shared_ptr<VyxTest::RecordingObserver> mObserver{new VyxTest::RecordingObserver};
};

bool IsRandomUuidUrn(const std::string& text)
{
    // The 4 that opens the third group marks a random UUID, and the 8, 9, a or b that opens the
    // fourth its standard variant. Only lower case matches. The pattern is compiled once, at the
    // first call.
    static const std::regex pattern(
        "urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(text, pattern);
}

} // namespace

TEST_F(WsddNetwork, HelloAndByeReachTheObserverUnchanged)
{
    auto client = StartClient();
    // The Start event has to be in before the first Clear below; if it came later, it would be
    // counted as one of the two events waited for.
    ASSERT_EQ(1u, mObserver->Wait(1, "Start").size());

    for (VyxTest::SoapVersion version : {VyxTest::SoapVersion::Soap12, VyxTest::SoapVersion::Soap11})
    {
        mObserver->Clear();
        // Every optional part is set, and the types hold a double blank: for a Hello a run of
        // blanks between two types is one separator, so three types are expected.
        WsddService hello{"urn:uuid:0f4e1c7a-3a52-4d43-9a7b-1c2d3e4f5a6b",
                          std::string("service_name__MAINTENANCE  host_name__srv-1 software_version__2.1"),
                          std::string("onvif://www.onvif.org/location"),
                          std::string("http://docs.oasis-open.org/ws-dd/ns/discovery/2009/01/rfc3986"),
                          std::string("http://127.0.0.1:8011 http://10.0.0.7:8011"),
                          7u};
        // The leading blank is deliberate: it yields an empty first type, so the list is "" and
        // "service_name__MOS". The parts left out must arrive as absent, and a missing metadata
        // version as 0.
        WsddService bye{"urn:uuid:0f4e1c7a-3a52-4d43-9a7b-1c2d3e4f5a6b",
                        std::string(" service_name__MOS"),
                        {},
                        {},
                        {},
                        {}};
        ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope(hello, version)));
        ASSERT_TRUE(mPeer.SendToGroup(VyxTest::ByeEnvelope(bye, version)));

        // No kind is named, so this waits for any two events; their order must be the order of
        // sending.
        const std::vector<ObservedEvent> events = mObserver->Wait(2);
        ASSERT_EQ(2u, events.size());
        EXPECT_EQ("Hello", events[0].kind);
        EXPECT_EQ(hello.endpointAddress, events[0].endpoint);
        EXPECT_EQ((std::list<std::string>{"service_name__MAINTENANCE", "host_name__srv-1",
                                          "software_version__2.1"}),
                  events[0].types);
        EXPECT_EQ(hello.scopes, events[0].scopes);
        EXPECT_EQ(hello.xAddrs, events[0].xAddrs);
        EXPECT_EQ(7u, events[0].metadataVersion);
        // Observers are called on the listener's thread and not on the one that made the client,
        // so an observer has to guard what it shares.
        EXPECT_NE(std::this_thread::get_id(), events[0].thread);

        EXPECT_EQ("Bye", events[1].kind);
        EXPECT_EQ((std::list<std::string>{"", "service_name__MOS"}), events[1].types);
        EXPECT_FALSE(events[1].scopes.has_value());
        EXPECT_FALSE(events[1].xAddrs.has_value());
        EXPECT_EQ(0u, events[1].metadataVersion);
    }

    mObserver->Clear();
    // A Hello without Types gives an empty list, not a list with one empty string as a leading
    // blank would.
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:1", {}, {}, {}, {}, 1u})));
    const std::vector<ObservedEvent> bare = mObserver->Wait(1, "Hello");
    ASSERT_EQ(1u, bare.size());
    EXPECT_TRUE(bare[0].types.empty());
}

TEST_F(WsddNetwork, ProbeGoesOutOnceAndItsMatchesComeBackToTheReplyAddress)
{
    auto client = StartClient();
    const WsddMessage probe = ProbeOnWire(*client, "service_name__MAINTENANCE");
    ASSERT_TRUE(probe.wellFormed) << probe.datagram;
    EXPECT_EQ("service_name__MAINTENANCE", probe.types);
    EXPECT_EQ(VyxTest::WSDD_ADHOC_TO, probe.to);
    EXPECT_EQ(WSDD_NS + "/Probe", probe.action);
    // The identifier must be a fresh random one, as the second Probe at the end of the test
    // confirms.
    EXPECT_TRUE(IsRandomUuidUrn(probe.messageId)) << probe.messageId;
    EXPECT_FALSE(probe.scopes.has_value());
    EXPECT_EQ("127.0.0.1", probe.senderAddress);
    EXPECT_FALSE(mPeer.ReceiveFromGroup(300ms, "Probe").has_value()) << "one interface sends one Probe";

    std::string host;
    unsigned short port = 0;
    // The client was made with port 0, so a usable port here means that ReplyTo is built from the
    // port really bound and not from the one asked for.
    ASSERT_TRUE(probe.replyTo.has_value());
    ASSERT_TRUE(VyxTest::ParseSoapUdpAddress(*probe.replyTo, host, port)) << *probe.replyTo;
    EXPECT_EQ("127.0.0.1", host);
    EXPECT_NE(0, port);

    // The matches go where ReplyTo says, which must be the listening unicast socket.
    const std::vector<WsddService> matches = {
        {"urn:uuid:a1", std::string("service_name__MAINTENANCE  host_name__a"), std::string("scope:a"),
         std::string("rule:a"), std::string("http://127.0.0.1:8011"), 3u},
        {"urn:uuid:b2",
         std::string("service_name__MAINTENANCE"),
         {},
         {},
         std::string("http://127.0.0.2:8011"),
         1u},
        {"urn:uuid:c3", std::string(" service_name__MAINTENANCE"), std::string("scope:c"), {}, {}, 9u},
    };
    // Chosen here and not left to the envelope, so that the identifier each event reports can be
    // compared.
    const std::string matchesId = VyxTest::NewMessageId();
    ASSERT_TRUE(mPeer.SendTo(
        VyxTest::ProbeMatchesEnvelope(matches, probe.messageId, VyxTest::SoapVersion::Soap12, matchesId),
        host, port));
    // One datagram with three matches gives three events, in the order of the matches, each
    // knowing the whole count of 3.
    const std::vector<ObservedEvent> events = mObserver->Wait(3, "ProbeMatch");
    ASSERT_EQ(3u, events.size());
    for (std::size_t i = 0; i < matches.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(matches[i].endpointAddress, events[i].endpoint);
        EXPECT_EQ(matches[i].types, events[i].typesText); // verbatim, blanks included
        EXPECT_EQ(matches[i].scopes, events[i].scopes);
        EXPECT_EQ(matches[i].matchBy, events[i].matchBy);
        EXPECT_EQ(matches[i].xAddrs, events[i].xAddrs);
        EXPECT_EQ(matches[i].metadataVersion, events[i].metadataVersion);
        EXPECT_EQ(matchesId, events[i].messageId);
        EXPECT_EQ(3u, events[i].matchCount);
        EXPECT_TRUE(events[i].getAtPastEndRefused);
    }

    // A second Probe carries a new identifier and the same reply address.
    const WsddMessage second = ProbeOnWire(*client, "service_name__MOS");
    EXPECT_NE(probe.messageId, second.messageId);
    // The reply address belongs to the listener's socket, so it stays the same from one Probe to
    // the next.
    EXPECT_EQ(probe.replyTo, second.replyTo);
}

TEST_F(WsddNetwork, ResolveGoesOutOnceAndItsMatchComesBack)
{
    auto client = StartClient();
    // Needs no answer or earlier Probe: the endpoint's address alone goes into the message.
    client->SendResolve("urn:uuid:0f4e1c7a-3a52-4d43-9a7b-1c2d3e4f5a6b");
    const std::optional<WsddMessage> resolve = mPeer.ReceiveFromGroup(kHangBound, "Resolve");
    ASSERT_TRUE(resolve.has_value());
    ASSERT_TRUE(resolve->wellFormed) << resolve->datagram;
    EXPECT_EQ("urn:uuid:0f4e1c7a-3a52-4d43-9a7b-1c2d3e4f5a6b", resolve->endpointReference);
    EXPECT_EQ(VyxTest::WSDD_ADHOC_TO, resolve->to);
    EXPECT_EQ(WSDD_NS + "/Resolve", resolve->action);
    EXPECT_TRUE(IsRandomUuidUrn(resolve->messageId)) << resolve->messageId;
    EXPECT_FALSE(resolve->types.has_value());
    EXPECT_FALSE(mPeer.ReceiveFromGroup(300ms, "Resolve").has_value());

    std::string host;
    unsigned short port = 0;
    // An absent ReplyTo ends the check before it is dereferenced; the match below is then sent to
    // that address, so it arrives at the client's unicast socket and not through the group.
    ASSERT_TRUE(resolve->replyTo && VyxTest::ParseSoapUdpAddress(*resolve->replyTo, host, port));
    const WsddService match{"urn:uuid:0f4e1c7a-3a52-4d43-9a7b-1c2d3e4f5a6b",
                            std::string("service_name__MAINTENANCE host_name__srv"),
                            {},
                            {},
                            std::string("http://127.0.0.1:8011"),
                            4u};
    ASSERT_TRUE(mPeer.SendTo(VyxTest::ResolveMatchesEnvelope(match, resolve->messageId), host, port));
    const std::vector<ObservedEvent> events = mObserver->Wait(1, "ResolveMatch");
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(match.endpointAddress, events[0].endpoint);
    // The types of a resolve match come split into a list like those of a Hello, whereas a probe
    // match hands on its text as it was sent.
    EXPECT_EQ((std::list<std::string>{"service_name__MAINTENANCE", "host_name__srv"}), events[0].types);
    EXPECT_FALSE(events[0].scopes.has_value());
    EXPECT_EQ(match.xAddrs, events[0].xAddrs);
    EXPECT_EQ(4u, events[0].metadataVersion);
}

TEST_F(WsddNetwork, WithoutABoundReplyAddressNoReplyToIsSent)
{
    // Not started yet, and an interface without address: neither has a reply address.
    WSDDClient notStarted("127.0.0.1", 0, 3702);
    // Sending does not depend on a running listener. Before the first start no port is bound, so
    // the Probe must leave ReplyTo out instead of naming port 0.
    const WsddMessage early = ProbeOnWire(notStarted, "service_name__MOS");
    EXPECT_TRUE(early.wellFormed) << early.datagram;
    EXPECT_FALSE(early.replyTo.has_value()) << early.datagram;

    // This client does run and has a bound port, but with an empty address there is none it could
    // name to the services.
    WSDDClient anyInterface("", 0, 3702);
    ASSERT_TRUE(anyInterface.Start());
    ASSERT_TRUE(anyInterface.WaitForThreadRunning(kHangBoundMs)) << anyInterface.GetErrorString();
    const WsddMessage probe = ProbeOnWire(anyInterface, "service_name__MOS");
    EXPECT_FALSE(probe.replyTo.has_value()) << probe.datagram;
}

TEST_F(WsddNetwork, OtherMulticastPortIsOnlyTheDestination)
{
    auto client = StartClient(3799);
    // The helper lets the peer join the group on 3799 first; the Probe would not be caught on
    // 3702.
    const WsddMessage probe = ProbeOnWire(*client, "service_name__MOS", 3799);
    EXPECT_EQ("service_name__MOS", probe.types);

    // The listener itself is on 3702 all the same.
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:h", {}, {}, {}, {}, 1u}), 3702));
    EXPECT_EQ(1u, mObserver->Wait(1, "Hello").size());
}

TEST_F(WsddNetwork, EveryDatagramIsOneWholeMessage)
{
    // Made before the client, so that whatever the listener reports from its start on is in it.
    VyxTest::LogCapture log;
    auto client = StartClient();
    const std::string hello =
        VyxTest::HelloEnvelope({"urn:uuid:split",
                                std::string("service_name__MAINTENANCE host_name__split"),
                                {},
                                {},
                                std::string("http://127.0.0.1:8011"),
                                1u});
    // The cut falls inside the text of Types, so the first half ends within an open element and
    // the second half does not begin as XML at all.
    const std::size_t cut = hello.find("host_name__split");
    ASSERT_NE(std::string::npos, cut);
    // One Hello over two datagrams, twice, then a whole one. The first half would take the
    // following datagrams for its rest, whole Hello included, as long as they kept coming.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(mPeer.SendToGroup(hello.substr(0, cut)));
        ASSERT_TRUE(mPeer.SendToGroup(hello.substr(cut)));
    }
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:whole", {}, {}, {}, {}, 1u})));
    // A datagram near the largest UDP allows is still one whole message.
    const std::string longAddress = "http://127.0.0.1:8011/" + std::string(60 * 1024, 'x');
    const std::string large = VyxTest::HelloEnvelope({"urn:uuid:large", {}, {}, {}, longAddress, 1u});
    ASSERT_GT(large.size(), 60u * 1024);
    ASSERT_TRUE(mPeer.SendToGroup(large));

    const std::vector<ObservedEvent> hellos = mObserver->Wait(2, "Hello");
    // The four halves must yield no Hello, neither joined up nor with the whole message swallowed,
    // so the first one heard is "whole".
    ASSERT_EQ(2u, hellos.size());
    EXPECT_EQ("urn:uuid:whole", hellos[0].endpoint);
    EXPECT_EQ("urn:uuid:large", hellos[1].endpoint);
    EXPECT_EQ(longAddress, hellos[1].xAddrs);
    EXPECT_TRUE(client->IsRunning());

    // Reported once (per listener and minute), naming the sender.
    const std::vector<VyxTest::LogRecord> drops =
        log.Find(2, "WSDDBaseThread", "that does not end within its datagram");
    // Two messages were cut, but only one record is expected.
    ASSERT_EQ(1u, drops.size()) << log.Dump();
    EXPECT_NE(std::string::npos, drops[0].message.find("from 127.0.0.1:" + std::to_string(mPeer.Port())))
        << drops[0].message;
    // A message cut short is dropped as such and must not also count as a failed listen call.
    EXPECT_TRUE(log.Find(2, "WSDDBaseThread", "listen failed").empty()) << log.Dump();
}

TEST_F(WsddNetwork, DatagramsThatFailDoNotHoldBackTheMessagesBehindThem)
{
    // Each failed message ends a listen call early; were the other socket's listen time (here a
    // second) waited for every time, these would delay the Hello by minutes, past the hang bound.
    auto client = std::make_unique<WSDDClient>("127.0.0.1", 0, 3702);
    // Two seconds, halved for the two sockets, give the one second named above. Waited for after
    // each of the 200 bad messages, that would be 200 seconds against a hang bound of 30.
    client->SetListenTimeout(2);
    ASSERT_TRUE(client->AddObserver(mObserver));
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->WaitForThreadRunning(kHangBoundMs)) << client->GetErrorString();
    const std::string hello = VyxTest::HelloEnvelope({"urn:uuid:behind", {}, {}, {}, {}, 1u});
    // Half of a good Hello, sent for odd numbers, in turn with text that is no XML: a hundred of
    // each.
    const std::string unfinished = hello.substr(0, hello.size() / 2);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(mPeer.SendToGroup(i % 2 ? unfinished : std::string("not xml at all")));
    ASSERT_TRUE(mPeer.SendToGroup(hello));
    const std::vector<ObservedEvent> hellos = mObserver->Wait(1, "Hello");
    // One Hello, although a hundred halves of it were sent before.
    ASSERT_EQ(1u, hellos.size());
    EXPECT_EQ("urn:uuid:behind", hellos[0].endpoint);
}

namespace
{

// Messages that the listener cannot serve, each failing at another step: not XML, cut short, an
// unknown body, a header it must understand but does not know, a Hello without its endpoint.
std::vector<std::string> UnservableMessages()
{
    const std::string hello = VyxTest::HelloEnvelope({"urn:uuid:failing", {}, {}, {}, {}, 1u});
    // Replaces each place where the text occurs. A text that is not found leaves a valid Hello,
    // which the observer would hear, so the patterns below must follow the prefixes and spelling
    // that HelloEnvelope writes.
    const auto replaced = [&hello](const std::string& from, const std::string& to)
    {
        std::string text = hello;
        // The search goes on behind the inserted text. The replacement for <soap:Header> begins
        // with <soap:Header> itself, so searching from the same place again would not end.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // The pattern "wsd:Hello>" fits both the opening and the closing tag, so that message stays
    // well-formed XML and fails only at its unknown body.
    return {
        "not xml at all", hello.substr(0, hello.size() / 2), replaced("wsd:Hello>", "wsd:Hullo>"),
        replaced("<soap:Header>", "<soap:Header><x:Unknown xmlns:x=\"urn:x\" soap:mustUnderstand=\"true\"/>"),
        replaced("<wsa:Address>urn:uuid:failing</wsa:Address>", "")};
}

} // namespace

TEST_F(WsddNetwork, ListenerLeavesItsSocketsToTheirReadersAndAnswersNothing)
{
    auto client = StartClient();
    // The Start event carries the identity of the listener's thread, which the spy needs.
    const std::vector<ObservedEvent> started = mObserver->Wait(1, "Start");
    ASSERT_EQ(1u, started.size());
    std::string host;
    unsigned short unicastPort = 0;
    // The Probe is sent only to learn the unicast port. A missing ReplyTo becomes an empty text,
    // which does not parse and so fails here.
    ASSERT_TRUE(
        VyxTest::ParseSoapUdpAddress(ProbeOnWire(*client, "x").replyTo.value_or(""), host, unicastPort));

    // Between gSOAP's look at a socket and its read, the socket's reader may take the datagram
    // there: the listener would then wait for the next one. It must never look itself.
    const VyxTest::SocketCallSpy spy(started[0].thread);
    // 20 rounds of 5 messages to each of the 2 sockets: 200 datagrams, alternating between the
    // sockets so that both have something waiting again and again.
    for (int round = 0; round < 20; ++round)
    {
        for (const std::string& message : UnservableMessages())
        {
            ASSERT_TRUE(mPeer.SendToGroup(message));
            ASSERT_TRUE(mPeer.SendTo(message, "127.0.0.1", unicastPort));
        }
    }
    // One good message behind the bad ones on each socket. Once both are heard, the listener has
    // got through both queues and the spy's list can be read.
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:group", {}, {}, {}, {}, 1u})));
    ASSERT_TRUE(mPeer.SendTo(VyxTest::HelloEnvelope({"urn:uuid:unicast", {}, {}, {}, {}, 1u}), "127.0.0.1",
                             unicastPort));
    EXPECT_EQ(2u, mObserver->Wait(2, "Hello").size());
    const std::vector<std::string> calls = spy.Calls();
    std::string list;
    for (const std::string& call : calls)
        list += call + "\n";
    EXPECT_TRUE(calls.empty()) << "socket calls of the listener thread:\n" << list;
    // Receivers drop what they cannot serve: no fault goes back.
    const std::optional<WsddMessage> answer = mPeer.ReceiveUnicast(200ms);
    EXPECT_FALSE(answer.has_value()) << answer->datagram;
}

namespace
{

// Stops the client on a thread of its own; false when Stop has not returned within the limit
// (the client is then left to the stopping thread).
bool StopsWithin(std::unique_ptr<WSDDClient>& client, std::chrono::milliseconds limit)
{
    // Shared with the thread, because on a timeout this function returns while the thread may
    // still be inside Stop and will set the promise later.
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    // Detached, since joining a thread whose Stop hangs would hang the test as well. It gets the
    // bare pointer; the client stays owned by the caller as long as Stop returns in time.
    std::thread(
        [stopping = client.get(), stopped]
        {
            stopping->Stop();
            stopped->set_value();
        })
        .detach();
    if (done.wait_for(limit) == std::future_status::ready)
        return true;
    // Gives up ownership, or the caller's unique_ptr would destroy the client while the thread is
    // still using it. The caller's pointer is null from here on, so after false it must not be
    // used.
    client.release();
    return false;
}

} // namespace

TEST_F(WsddNetwork, StopReturnsAtOnceWhateverTheListenTimeAndTheMessagesBefore)
{
    // Listen times as gSOAP counts them: seconds, or microseconds when negative; 0 would be no
    // end. Halved for the two sockets, 1 s and -1 µs became 0 too.
    for (const int listenTime : {-100000, 2, 20, 1, -1, 0})
    {
        SCOPED_TRACE(listenTime);
        mObserver->Clear();
        auto client = std::make_unique<WSDDClient>("127.0.0.1", 0, 3702);
        client->SetListenTimeout(listenTime);
        ASSERT_TRUE(client->AddObserver(mObserver));
        ASSERT_TRUE(client->Start());
        ASSERT_TRUE(client->WaitForThreadRunning(kHangBoundMs)) << client->GetErrorString();
        for (const std::string& message : UnservableMessages())
            ASSERT_TRUE(mPeer.SendToGroup(message));
        // Sent last, so that hearing it shows the listener is done with the messages that fail.
        ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:last", {}, {}, {}, {}, 1u})));
        ASSERT_EQ(1u, mObserver->Wait(1, "Hello").size());
        // Nothing arrives any more: the listener waits in one of its listen calls.
        std::this_thread::sleep_for(20ms);
        const auto begin = std::chrono::steady_clock::now();
        // The 3 seconds only keep a hanging Stop from blocking the run; the time really demanded
        // is the one second checked next. ASSERT matters here, as the client is gone when this is
        // false.
        ASSERT_TRUE(StopsWithin(client, 3s));
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
        EXPECT_FALSE(client->IsRunning());
    }
}

// A socket bound to a free loopback port, closed with the test.
struct LoopbackSocket
{
    LoopbackSocket() : fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        // The port stays 0, so the system picks a free one, and getsockname then writes it into
        // address, which is what SendTo uses as the destination.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback socket");
    }
    ~LoopbackSocket() { close(fd); }
    bool SendTo(const LoopbackSocket& to, const std::string& bytes) const
    {
        // True only if the datagram went out in full.
        return sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to.address),
                      sizeof to.address) == static_cast<ssize_t>(bytes.size());
    }

    int fd;
    sockaddr_in address{};
};

TEST(WsddNetworkReader, QueueHoldsDatagramsInOrderUpToItsBoundAndDropsThePast)
{
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
    LoopbackSocket listener;
    LoopbackSocket sender;
    // The bound is in bytes: two datagrams of 1000 with their records stay under 2500, while a
    // third would bring the data alone to 3000.
    VyxWsdd::DatagramReader reader(listener.fd, 2500);
    ASSERT_TRUE(reader.Start());
    for (char fill : {'a', 'b', 'c', 'd'})
        ASSERT_TRUE(sender.SendTo(listener, std::string(1000, fill)));
    // Nobody takes meanwhile: two fit (with their senders' records), the other two are past the
    // bound.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The reader works on its own thread, so the test waits until it has dealt with the last
    // datagram. No Take may come before that, as it would make room for "c".
    while (reader.GetDropped() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(2ul, reader.GetDropped());
    EXPECT_EQ(2u, reader.GetQueued());

    std::string buffer(65536, '\0');
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    for (char fill : {'a', 'b'})
    {
        // The oldest comes first, so what was dropped is the newer "c" and "d" and not what
        // already waited.
        ASSERT_EQ(1000u, reader.Take(&buffer[0], buffer.size(), peer, peerLength, 5));
        EXPECT_EQ(std::string(1000, fill), buffer.substr(0, 1000));
        ASSERT_EQ(sizeof(sockaddr_in), peerLength);
        // The sender is kept with its datagram, since an answer or a log record needs the address
        // that belongs to exactly this message.
        EXPECT_EQ(sender.address.sin_port, reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    }
    EXPECT_EQ(0u, reader.Take(&buffer[0], buffer.size(), peer, peerLength, -1000)) << "nothing waits";

    // Taking makes room again; a datagram longer than the buffer is cut as recvfrom cuts it.
    ASSERT_TRUE(sender.SendTo(listener, std::string(1200, 'e')));
    // Only 10 of the 1200 bytes are asked for. The other 1190 are gone with this call: the queue
    // is empty afterwards, and the cut does not count as a drop, so that number stays 2.
    ASSERT_EQ(10u, reader.Take(&buffer[0], 10, peer, peerLength, 5));
    EXPECT_EQ(std::string(10, 'e'), buffer.substr(0, 10));
    EXPECT_EQ(0u, reader.GetQueued());
    EXPECT_EQ(2ul, reader.GetDropped());
    // Stopped while the socket is still open; the listener, declared earlier, is closed only when
    // the test ends.
    reader.Stop();
}

TEST(WsddNetworkReader, LargeDatagramsAcrossManyBlocksComeOutWholeAndInOrder)
{
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
    LoopbackSocket listener;
    LoopbackSocket sender;
    // Uses the reader's own default bound, which has to hold all 60 datagrams, about 3.6 million
    // bytes, for none to be dropped.
    VyxWsdd::DatagramReader reader(listener.fd);
    ASSERT_TRUE(reader.Start());
    // Several megabytes, queued one by one so that the socket's own buffer never overflows.
    const int count = 60;
    // The number in front tells apart datagrams that share a letter: 1 and 27 are both filled with
    // "B". It also makes the length change from 60001 to 60002 at number 10, so a mistaken
    // boundary shows.
    const auto datagram = [](int i) { return std::to_string(i) + std::string(60000, char('A' + i % 26)); };
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE(sender.SendTo(listener, datagram(i)));
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (reader.GetQueued() < static_cast<std::size_t>(i + 1) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(static_cast<std::size_t>(i + 1), reader.GetQueued());
    }
    reader.Stop(); // what is queued stays
    // Larger than any UDP datagram, so nothing is cut in this test.
    std::string buffer(65536, '\0');
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    for (int i = 0; i < count; ++i)
    {
        const std::string expected = datagram(i);
        // Taking works after Stop as well, from what was queued before it.
        ASSERT_EQ(expected.size(), reader.Take(&buffer[0], buffer.size(), peer, peerLength, 5)) << i;
        EXPECT_EQ(expected, buffer.substr(0, expected.size())) << i;
    }
    EXPECT_EQ(0u, reader.Take(&buffer[0], buffer.size(), peer, peerLength, -1000));
    EXPECT_EQ(0ul, reader.GetDropped());
}

TEST(WsddNetworkBind, PortHeldWithoutReuseFailsTheStartAtOnce)
{
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
    struct Case
    {
        const char* name;
        bool multicast;
        const char* errorPrefix;
    };
    for (const Case& c : {Case{"unicast", false, "Unicast socket bind failed with error code "},
                          Case{"multicast", true, "Multicast socket bind failed with error code "}})
    {
        SCOPED_TRACE(c.name);
        VyxTest::LogCapture log;
        // For the unicast case any free port will do, and the client is then told to use that one.
        // For the multicast case it has to be 3702 itself, and the client's unicast port is left
        // to the system so that only the multicast bind can fail.
        VyxTest::HeldPort held(c.multicast ? 3702 : 0);
        WSDDClient client("127.0.0.1", c.multicast ? 0 : held.Port(), 3702);
        // Start still succeeds, because the sockets are bound on the worker's thread; the failure
        // shows only in the wait and in the error text.
        ASSERT_TRUE(client.Start());
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.WaitForThreadRunning(kHangBoundMs));
        // Half the hang bound, 15 seconds, is far more than a failing bind takes but still tells
        // an early end from a wait that ran out.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, kHangBound / 2)
            << "an error ends the wait, which does not run out its bound";

        EXPECT_FALSE(client.IsRunning());
        EXPECT_TRUE(client.HasError());
        const std::string error = client.GetErrorString();
        // rfind with position 0 looks at the beginning only, so 0 means that the text starts with
        // the prefix.
        EXPECT_EQ(0u, error.rfind(c.errorPrefix, 0)) << error;
        EXPECT_NE(std::string::npos, error.find("Address already in use")) << error;
        EXPECT_EQ('\n', error.back());
        EXPECT_TRUE(log.Contains(1, "WSDDBaseThread : Bind", "Socket bind failed with error code"))
            << log.Dump();
    }
}

TEST_F(WsddNetwork, ListenerKilledByAnObserverIsReportedAndCanRestart)
{
    VyxTest::LogCapture log;
    auto client = StartClient();
    // Set after the client is up; the exception is thrown inside the observer's call on the
    // listener's thread and must end that listener without ending the program.
    mObserver->SetHook([] { throw std::runtime_error("observer failed"); });
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:x", {}, {}, {}, {}, 1u})));

    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    // The listener dies on its own thread some time after the message was sent, so its flag is
    // polled.
    while (client->IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(client->IsRunning());
    EXPECT_TRUE(client->HasError());
    EXPECT_EQ("Thread stopped; caught exception 'observer failed'\n", client->GetErrorString());
    EXPECT_TRUE(log.Contains(1, "WSDDBaseThread : ThreadFunction", "caught exception 'observer failed'"));

    // The hook has to go first, or the restarted listener would be killed by the next Hello as
    // well. Clear then makes sure that the Start waited for below is the new one.
    mObserver->SetHook(nullptr);
    mObserver->Clear();
    ASSERT_TRUE(client->Start());
    // The old error text stands until the new worker begins, and it would end a wait at once.
    ASSERT_EQ(1u, mObserver->Wait(1, "Start").size()) << client->GetErrorString();
    EXPECT_TRUE(client->IsRunning());
    EXPECT_FALSE(client->HasError());
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:y", {}, {}, {}, {}, 1u})));
    // Shows that the new worker really serves its sockets again, beyond reporting itself as
    // running.
    EXPECT_EQ(1u, mObserver->Wait(1, "Hello").size());
}

TEST_F(WsddNetwork, ListenerSeenDeadCanBeStartedAgainAtOnce)
{
    WSDDClient client("127.0.0.1", 0, 3702);
    ASSERT_TRUE(client.AddObserver(mObserver));
    mObserver->SetHook([] { throw std::runtime_error("observer failed"); });
    // Whoever sees the listener dead, by its flag or by its error, restarts it at once, while the
    // dead worker may still be releasing its sockets.
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE(i);
        mObserver->Clear();
        ASSERT_TRUE(client.Start());
        // Waiting for the new Start also makes sure the error of the round before is gone; in odd
        // rounds it would otherwise end the loop below before this listener has died.
        ASSERT_EQ(1u, mObserver->Wait(1, "Start").size());
        ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:x", {}, {}, {}, {}, 1u})));
        const auto deadline = std::chrono::steady_clock::now() + kHangBound;
        // Even rounds watch the running flag, odd ones the error. The loop yields instead of
        // sleeping so that the next Start follows as closely as possible.
        while ((i % 2 ? !client.HasError() : client.IsRunning()) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(i % 2 ? client.HasError() : !client.IsRunning());
    }
}

TEST_F(WsddNetwork, StartStopAndRestartKeepTheReplyPort)
{
    auto client = StartClient();
    EXPECT_FALSE(client->Start()) << "already running";
    const std::vector<ObservedEvent> started = mObserver->Wait(1, "Start");
    ASSERT_EQ(1u, started.size());
    EXPECT_NE(std::this_thread::get_id(), started[0].thread);
    const WsddMessage before = ProbeOnWire(*client, "service_name__MOS");

    EXPECT_TRUE(client->Stop());
    // Read without waiting: the Stop event is there once Stop returns, because it is delivered on
    // the thread that called Stop, unlike Start, which comes from the listener's thread.
    const std::vector<ObservedEvent> stopped = mObserver->Events("Stop");
    ASSERT_EQ(1u, stopped.size());
    EXPECT_EQ(std::this_thread::get_id(), stopped[0].thread);
    EXPECT_FALSE(client->IsRunning());
    // False tells the caller that nothing was running any more.
    EXPECT_FALSE(client->Stop());

    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->WaitForThreadRunning(kHangBoundMs)) << client->GetErrorString();
    const WsddMessage after = ProbeOnWire(*client, "service_name__MOS");
    EXPECT_EQ(before.replyTo, after.replyTo) << "a restart binds the port chosen the first time";
}

TEST_F(WsddNetwork, SecondStartWhileBindingIsRefused)
{
    WSDDClient client("127.0.0.1", 0, 3702);
    ASSERT_TRUE(client.AddObserver(mObserver));
    ASSERT_TRUE(client.Start());
    // Comes directly after the first, with no wait between, so the worker may not be running yet;
    // two workers for one listener would compete for the same sockets.
    EXPECT_FALSE(client.Start()) << "a worker that is still starting keeps its place";
    ASSERT_TRUE(client.WaitForThreadRunning(kHangBoundMs));
    EXPECT_TRUE(client.Stop());
    // Exactly one of each, so the refused call started nothing and told the observers nothing.
    EXPECT_EQ(1u, mObserver->Events("Start").size());
    EXPECT_EQ(1u, mObserver->Events("Stop").size());
}

TEST_F(WsddNetwork, MutingStopsAndRestartsListenersButNotSending)
{
    WSDDClient client({{"127.0.0.1", 0, 3702}, {"", 0, 3702}});
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(client.WaitForThreadRunning(kHangBoundMs)) << client.GetErrorString();

    // The answer is 0 when the call stops or starts a listener and -1 when it changes nothing:
    // here nothing is muted and nothing is to be.
    EXPECT_EQ(-1, client.MuteIps({}));
    EXPECT_EQ(0, client.MuteIps({"127.0.0.1"}));
    // One running listener is enough for IsRunning, while WaitForThreadRunning asks for all of
    // them, so it fails with one muted.
    EXPECT_TRUE(client.IsRunning()) << "the other listener still runs";
    EXPECT_FALSE(client.WaitForThreadRunning(0));
    EXPECT_EQ(-1, client.MuteIps({"127.0.0.1"}));

    // Muted interfaces still send.
    client.SendProbe("service_name__MOS", nullptr, nullptr);
    // Two are expected, one from each interface, the muted one included.
    EXPECT_TRUE(mPeer.ReceiveFromGroup(kHangBound, "Probe").has_value());
    EXPECT_TRUE(mPeer.ReceiveFromGroup(kHangBound, "Probe").has_value());

    // Addresses compare exactly: a near miss unmutes.
    EXPECT_EQ(0, client.MuteIps({"127.0.0.1 "}));
    EXPECT_TRUE(client.WaitForThreadRunning(kHangBoundMs)) << client.GetErrorString();
    // The list becomes empty, but no listener was muted by the old one, so nothing changes.
    EXPECT_EQ(-1, client.MuteIps({}));
}

TEST_F(WsddNetwork, IncomingProbeAndResolveAreNotAnswered)
{
    VyxTest::LogCapture log;
    auto client = StartClient();
    // The peer's own unicast port, so that an answer sent where the messages ask for it would be
    // caught.
    const std::string replyTo = "soap.udp://127.0.0.1:" + std::to_string(mPeer.Port());
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::ProbeEnvelope("service_name__MAINTENANCE", replyTo)));
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::ResolveEnvelope("urn:uuid:wanted", replyTo)));
    EXPECT_FALSE(mPeer.ReceiveUnicast(500ms).has_value());
    EXPECT_FALSE(mPeer.ReceiveFromGroup(200ms, "ProbeMatches").has_value());
    EXPECT_FALSE(mPeer.ReceiveFromGroup(200ms, "ResolveMatches").has_value());
    EXPECT_TRUE(mObserver->Events("ProbeMatch").empty());
    EXPECT_TRUE(mObserver->Events("ResolveMatch").empty());
    EXPECT_TRUE(client->IsRunning());
    // Ignoring the two requests is normal operation and must not be logged as a failed listen
    // call.
    EXPECT_TRUE(log.Find(2, "WSDDBaseThread", "listen failed").empty()) << log.Dump();
}

TEST_F(WsddNetwork, AutomaticProbeAsksTheObserversOnTheListenerThread)
{
    auto client = StartClient();
    // Taken before the timer is started, so the first period can only be measured too long and not
    // too short.
    const auto begin = std::chrono::steady_clock::now();
    client->StartAutoProbe(1);
    EXPECT_TRUE(client->IsAutoProbeActive());
    const std::vector<ObservedEvent> probes = mObserver->Wait(3, "AutoProbe");
    std::vector<long long> periodsMs;
    std::string shown;
    auto previous = begin;
    for (const ObservedEvent& probe : probes)
    {
        periodsMs.push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(probe.at - previous).count());
        previous = probe.at;
        shown += " " + std::to_string(periodsMs.back()) + " ms";
    }
    ASSERT_EQ(3u, probes.size()) << "periods within the hang bound:" << shown;
    // The timer never ends early, so no period is shorter than a second; a loaded machine only
    // makes periods longer, so the shortest of three stays within half a second of a second
    // unless every one of them is held up.
    const long long shortestMs = *std::min_element(periodsMs.begin(), periodsMs.end());
    // The 50 ms below a second leave room for rounding and clock differences.
    EXPECT_GE(shortestMs, 950) << "periods:" << shown;
    EXPECT_LT(shortestMs, 1500) << "periods:" << shown;
    EXPECT_EQ(mObserver->Events("Start").at(0).thread, probes[0].thread);

    client->StopAutoProbe();
    EXPECT_FALSE(client->IsAutoProbeActive());
    const std::size_t count = mObserver->Events("AutoProbe").size();
    // Longer than one period of a second, so a timer still running would add at least one event to
    // the count.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(count, mObserver->Events("AutoProbe").size());
}

TEST_F(WsddNetwork, SoapLoggingShowsReceivedMessages)
{
    VyxTest::LogCapture log;
    auto client = std::make_unique<WSDDClient>("127.0.0.1", 0, 3702);
    // Switched on before Start, so that the listener logs from its first message.
    client->SetSoapLoggingEnabled(true);
    ASSERT_TRUE(client->AddObserver(mObserver));
    ASSERT_TRUE(client->Start());
    ASSERT_TRUE(client->WaitForThreadRunning(kHangBoundMs));
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:logged", {}, {}, {}, {}, 1u})));
    ASSERT_EQ(1u, mObserver->Wait(1, "Hello").size());
    EXPECT_TRUE(log.Contains(5, "gSOAP-recv", "<wsa:Address>urn:uuid:logged</wsa:Address>")) << log.Dump();
    // The envelope has white space between these two tags, and the log shows it as a single blank.
    EXPECT_TRUE(log.Contains(5, "gSOAP-recv", "<soap:Header> <wsa:To"))
        << "white space runs become one blank";
}

TEST_F(WsddNetwork, EachListenerHearsOnlyItsOwnInterface)
{
    // The address must exist before a listener can bind to it. Declared first, the pair is also
    // taken down last, after the client and the remote peer.
    VyxTest::TestVethPair link("vteth0", "vteth1", "192.0.2.1", "192.0.2.2");
    WSDDClient client({{"127.0.0.1", 0, 3702}, {"192.0.2.1", 0, 3702}});
    ASSERT_TRUE(client.AddObserver(mObserver));
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(client.WaitForThreadRunning(kHangBoundMs)) << client.GetErrorString();
    const std::vector<ObservedEvent> started = mObserver->Wait(2, "Start");
    ASSERT_EQ(2u, started.size());

    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:on-loopback", {}, {}, {}, {}, 1u})));
    VyxTest::WsddTestPeer remote("192.0.2.1");
    ASSERT_TRUE(remote.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:on-veth", {}, {}, {}, {}, 1u})));
    mObserver->Wait(2, "Hello");
    // The third Hello is not expected; the wait normally runs out its second, and the events are
    // then read anew so that a late duplicate is counted.
    mObserver->Wait(3, "Hello", 1s); // then give a duplicate the time to show up
    const std::vector<ObservedEvent> hellos = mObserver->Events("Hello");
    std::string heard;
    for (const ObservedEvent& hello : hellos)
        heard += hello.endpoint.value_or("?") + " on " +
                 std::to_string(std::hash<std::thread::id>()(hello.thread)) + "\n";
    ASSERT_EQ(2u, hellos.size()) << "each Hello is heard once, by the listener of its interface\n" << heard;
    // For a Hello that was not heard this gives the default identity, which belongs to no running
    // thread; the next two checks rely on that.
    const auto threadOf = [&](const std::string& endpoint)
    {
        for (const ObservedEvent& hello : hellos)
            if (hello.endpoint == endpoint)
                return hello.thread;
        return std::thread::id();
    };
    EXPECT_NE(std::thread::id(), threadOf("urn:uuid:on-loopback"));
    EXPECT_NE(std::thread::id(), threadOf("urn:uuid:on-veth"));
    EXPECT_NE(threadOf("urn:uuid:on-loopback"), threadOf("urn:uuid:on-veth")) << heard;

    // Each interface sends its own Probe, through its own interface, with its own reply address.
    remote.ListenToGroup();
    client.SendProbe("service_name__MOS", nullptr, nullptr);
    const std::optional<WsddMessage> local = mPeer.ReceiveFromGroup(kHangBound, "Probe");
    const std::optional<WsddMessage> overVeth = remote.ReceiveFromGroup(kHangBound, "Probe");
    ASSERT_TRUE(local && overVeth);
    EXPECT_EQ("127.0.0.1", local->senderAddress);
    EXPECT_EQ(0u, local->replyTo.value_or("").rfind("soap.udp://127.0.0.1:", 0)) << local->datagram;
    EXPECT_EQ("192.0.2.1", overVeth->senderAddress);
    EXPECT_EQ(0u, overVeth->replyTo.value_or("").rfind("soap.udp://192.0.2.1:", 0)) << overVeth->datagram;
    // A second Probe on loopback would mean that the one meant for the veth pair also went out
    // here.
    EXPECT_FALSE(mPeer.ReceiveFromGroup(200ms, "Probe").has_value());
}
