// The filtered repository as the client's observer, inside the private network namespace: a
// raw-UDP peer plays the services, the repository's signals are taken on the main thread.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "vyxwsdd/vyxwsdd/tests/HeldPort.h"
#include "vyxwsdd/vyxwsdd/tests/RepositoryTestSupport.h"

using namespace std::chrono_literals;
using VyxTest::FakeWsddSettings;
using VyxTest::RecordAt;
using VyxTest::WaitForSignals;
using VyxTest::WsddMessage;
using VyxTest::WsddService;
using VyxWsdd::WSDDClient;

namespace
{

// The service names the program asks for, in its order.
const std::vector<std::string> PROGRAM_SERVICES = {
    "MOS", "DORNIK", "MAINTENANCE", "FIMS_capture", "FIMS_transfer", "FIMS_transform", "MORVANTO", "OSTREL"};

// The identity of the announced service: its Hello, Resolve and Bye messages carry this value, and
// records are checked against it.
const std::string ENDPOINT = "urn:uuid:0f4e1c7a-3a52-4d43-9a7b-1c2d3e4f5a6b";

// The bound of a wait for what must come: only a hang reaches it, however loaded the machine.
// Checks that nothing more comes keep their own short times.
constexpr std::chrono::seconds kHangBound{30};
// The same 30 s in milliseconds, for WaitForThreadRunning, which takes a plain number; change both
// together.
constexpr unsigned kHangBoundMs = 30000;

// A started loopback client with the repository as its observer; signals reach the spies on
// the main thread.
class RepositoryOnTheWire : public ::testing::Test
{
protected:
    // The peer joins the group, and the filter and observer are set, before the client starts, so
    // that no message can pass unseen or reach a repository that has no requested names yet.
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
        mPeer.ListenToGroup();
        mRepository->SetRequestedServices({"MAINTENANCE"});
        ASSERT_TRUE(mClient->AddObserver(mRepository));
        ASSERT_TRUE(mClient->Start());
        // Start can answer true although a listener later fails to bind, as
        // ListenerErrorReachesWSDDError shows, so the running thread has to be awaited before
        // anything is sent.
        ASSERT_TRUE(mClient->WaitForThreadRunning(kHangBoundMs)) << mClient->GetErrorString();
    }

    void TearDown() override
    {
        mClient.reset(); // stops the listeners before the repository goes
        // Read after the client is gone, so that a signal raised while the listeners stop counts
        // too.
        EXPECT_TRUE(mRelay.allOnMainThread);
    }

    VyxTest::WsddTestPeer mPeer;
    // Declared before the repository because that is built from its pointer. Members are destroyed
    // in reverse order, which is why TearDown resets the client by hand.
    std::unique_ptr<WSDDClient> mClient = std::make_unique<WSDDClient>("127.0.0.1", 0, 3702);
    boost::shared_ptr<VyxTest::TestRepository> mRepository{new VyxTest::TestRepository(mClient.get())};
    // The spies below attach to this relay and not to the repository, so it must be declared
    // before them.
    VyxTest::SignalRelay mRelay{mRepository.get()};
    QSignalSpy mAdded{&mRelay, &VyxTest::SignalRelay::ServiceAdded};
    QSignalSpy mChanged{&mRelay, &VyxTest::SignalRelay::ServiceChanged};
    QSignalSpy mRemoved{&mRelay, &VyxTest::SignalRelay::ServiceRemoved};
};

// Gathers the types of the next `count` Probes in order of arrival. A receive that runs out of
// time ends the collection, so the caller compares a short list and fails instead of hanging.
std::vector<std::string> ProbedTypes(VyxTest::WsddTestPeer& peer, std::size_t count)
{
    std::vector<std::string> types;
    while (types.size() < count)
    {
        const std::optional<WsddMessage> probe = peer.ReceiveFromGroup(kHangBound, "Probe");
        if (!probe)
            break;
        // A Probe without types still takes its place in the list, so that it shows up as a
        // mismatch.
        types.push_back(probe->types.value_or("<none>"));
    }
    return types;
}

// The expected Probe types, one for each name and in the same order: "MOS" becomes
// "service_name__MOS".
std::vector<std::string> ProgramProbeTypes()
{
    std::vector<std::string> types;
    for (const std::string& name : PROGRAM_SERVICES)
        types.push_back("service_name__" + name);
    return types;
}

} // namespace

TEST_F(RepositoryOnTheWire, RequestedHelloIsAddedOnceAndOthersAreIgnored)
{
    const WsddService wanted{ENDPOINT,
                             std::string("service_name__MAINTENANCE host_name__srv"),
                             {},
                             {},
                             std::string("http://127.0.0.1:8011"),
                             1u};
    // The service nobody requested goes first: if the filter let it through, it would be record 0
    // and fail the endpoint check below.
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({"urn:uuid:other",
                                                          std::string("service_name__OSTREL"),
                                                          {},
                                                          {},
                                                          std::string("http://127.0.0.1:8012"),
                                                          1u})));
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope(wanted)));
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope(wanted)));

    ASSERT_TRUE(WaitForSignals(mAdded, 1));
    // A second signal is given 300 ms to appear; running out of time is the expected result here.
    EXPECT_FALSE(WaitForSignals(mAdded, 2, 300)) << "the repeated Hello changes nothing";
    const VyxWsdd::WebServiceInfoPtr record = RecordAt(mAdded, 0);
    EXPECT_EQ(ENDPOINT, record->GetEndpoint());
    EXPECT_EQ(VyxWsdd::WebServiceInfo::MAINTENANCE, record->GetServiceType());
    EXPECT_EQ(QStringList{"http://127.0.0.1:8011"}, record->GetMatchingUrls())
        << "matched to the local subnet";
    EXPECT_EQ(1u, mRepository->GetServiceCount());
}

TEST_F(RepositoryOnTheWire, ServiceWithoutAddressIsResolvedAndOnlyItsOwnAnswerIsTaken)
{
    // The Hello has no address, so the repository has to ask for one with a Resolve before the
    // service can be used.
    ASSERT_TRUE(mPeer.SendToGroup(
        VyxTest::HelloEnvelope({ENDPOINT, std::string("service_name__MAINTENANCE"), {}, {}, {}, 1u})));
    const std::optional<WsddMessage> resolve = mPeer.ReceiveFromGroup(kHangBound, "Resolve");
    ASSERT_TRUE(resolve.has_value());
    EXPECT_EQ(ENDPOINT, resolve->endpointReference);
    EXPECT_EQ(0, mAdded.count());

    std::string host;
    unsigned short port = 0;
    // Answers go straight to the reply address in the Resolve, not to the group. The test on
    // replyTo comes first because the field is optional.
    ASSERT_TRUE(resolve->replyTo && VyxTest::ParseSoapUdpAddress(*resolve->replyTo, host, port));
    // An answer naming another endpoint, and one for an endpoint nobody asked about, come first:
    // the listener handles them before the real answer.
    const WsddService other{"urn:uuid:not-asked",
                            std::string("service_name__MAINTENANCE"),
                            {},
                            {},
                            std::string("http://127.0.0.1:8012"),
                            1u};
    ASSERT_TRUE(mPeer.SendTo(VyxTest::ResolveMatchesEnvelope(other, resolve->messageId), host, port));
    // The answer before this one has the right message id but the wrong endpoint; this one also
    // has an id that belongs to no request. Had either been taken, port 8012 or a second record
    // would show below.
    ASSERT_TRUE(mPeer.SendTo(VyxTest::ResolveMatchesEnvelope(other, VyxTest::NewMessageId()), host, port));
    const WsddService match{ENDPOINT, std::string("service_name__MAINTENANCE"), {},
                            {},       std::string("http://127.0.0.1:8011"),     2u};
    ASSERT_TRUE(mPeer.SendTo(VyxTest::ResolveMatchesEnvelope(match, resolve->messageId), host, port));
    ASSERT_TRUE(WaitForSignals(mChanged, 1));
    // The signal's argument 0 is the record before the change and argument 1 the one after it: no
    // URL at first, then port 8011.
    EXPECT_TRUE(RecordAt(mChanged, 0, 0)->GetUrls().isEmpty());
    EXPECT_EQ("http://127.0.0.1:8011", RecordAt(mChanged, 0, 1)->GetUrl().toStdString());
    // A service first announced without an address is reported as changed once resolved, not as
    // added, though it counts as one record.
    EXPECT_EQ(0, mAdded.count());
    EXPECT_EQ(1u, mRepository->GetServiceCount());

    // The announcing endpoint leaves and nothing stays behind.
    ASSERT_TRUE(mPeer.SendToGroup(
        VyxTest::ByeEnvelope({ENDPOINT, std::string("service_name__MAINTENANCE"), {}, {}, {}, {}})));
    ASSERT_TRUE(WaitForSignals(mRemoved, 1));
    EXPECT_EQ(0u, mRepository->GetServiceCount());
}

TEST_F(RepositoryOnTheWire, AnswersWithoutAddressesDoNotMakeTheRepositoryAskAgain)
{
    // A peer that answers every Resolve with a fresh endpoint without addresses, and answers the
    // endpoint asked about without addresses too.
    ASSERT_TRUE(mPeer.SendToGroup(
        VyxTest::HelloEnvelope({ENDPOINT, std::string("service_name__MAINTENANCE"), {}, {}, {}, 1u})));
    int resolves = 0;
    // The first wait is long because one Resolve must come; after that, one second of silence ends
    // the loop. The cap of 50 stops a repository that asks again after every answer.
    for (std::optional<WsddMessage> resolve = mPeer.ReceiveFromGroup(kHangBound, "Resolve");
         resolve && resolves < 50;
         resolve = mPeer.ReceiveFromGroup(1s, "Resolve"))
    {
        ++resolves;
        std::string host;
        unsigned short port = 0;
        ASSERT_TRUE(resolve->replyTo && VyxTest::ParseSoapUdpAddress(*resolve->replyTo, host, port));
        // Each Resolve gets two answers under its own message id: the first time for
        // "urn:uuid:fresh-1" and for the endpoint it asked about.
        for (const std::string& endpoint :
             {"urn:uuid:fresh-" + std::to_string(resolves), resolve->endpointReference.value_or("")})
        {
            const WsddService answer{endpoint, std::string("service_name__MAINTENANCE"), {}, {}, {}, 2u};
            ASSERT_TRUE(
                mPeer.SendTo(VyxTest::ResolveMatchesEnvelope(answer, resolve->messageId), host, port));
        }
    }
    EXPECT_GE(resolves, 1);
    // One repeated Resolve is tolerated; asking once per answer would run on to the cap.
    EXPECT_LE(resolves, 2);
    EXPECT_EQ(1u, mRepository->GetServiceCount()) << "only the announced endpoint is listed";

    // Gone and back within the answer window: the Resolve already asked stands.
    ASSERT_TRUE(mPeer.SendToGroup(
        VyxTest::ByeEnvelope({ENDPOINT, std::string("service_name__MAINTENANCE"), {}, {}, {}, {}})));
    ASSERT_TRUE(WaitForSignals(mRemoved, 1));
    ASSERT_TRUE(mPeer.SendToGroup(
        VyxTest::HelloEnvelope({ENDPOINT, std::string("service_name__MAINTENANCE"), {}, {}, {}, 3u})));
    // This second of silence also gives the Hello time to be handled before the count is read.
    EXPECT_FALSE(mPeer.ReceiveFromGroup(1s, "Resolve").has_value());
    EXPECT_EQ(1u, mRepository->GetServiceCount());
}

TEST_F(RepositoryOnTheWire, ByeRemovesAlsoUnderAWhiteListOfAddresses)
{
    for (const bool whiteListed : {false, true})
    {
        SCOPED_TRACE(whiteListed ? "white list" : "no lists");
        FakeWsddSettings settings;
        if (whiteListed)
            settings.whiteList = {"127.0.0.1:*"};
        mRepository->ReadSettings(settings);
        // The spies keep their signals between passes. Without clearing, the second pass would
        // take the first pass's signals for its own and not wait.
        mAdded.clear();
        mRemoved.clear();

        ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope({ENDPOINT,
                                                              std::string("service_name__MAINTENANCE"),
                                                              {},
                                                              {},
                                                              std::string("http://127.0.0.1:8011"),
                                                              1u})));
        ASSERT_TRUE(WaitForSignals(mAdded, 1));
        ASSERT_TRUE(mPeer.SendToGroup(
            VyxTest::ByeEnvelope({ENDPOINT, std::string("service_name__MAINTENANCE"), {}, {}, {}, {}})));
        ASSERT_TRUE(WaitForSignals(mRemoved, 1));
        EXPECT_EQ(ENDPOINT, RecordAt(mRemoved, 0)->GetEndpoint());
        EXPECT_EQ(0u, mRepository->GetServiceCount());
    }
}

TEST_F(RepositoryOnTheWire, RefreshClearsMutesAddsStaticEntriesAndProbesEveryNameInOrder)
{
    mRepository->SetRequestedServices(PROGRAM_SERVICES);
    ASSERT_TRUE(mPeer.SendToGroup(VyxTest::HelloEnvelope(
        {ENDPOINT, std::string("service_name__MOS"), {}, {}, std::string("http://127.0.0.1:8011"), 1u})));
    ASSERT_TRUE(WaitForSignals(mAdded, 1));

    FakeWsddSettings settings;
    settings.mutedLocalIps = {"127.0.0.1"};
    settings.staticEntries = {{"192.0.2.7:8011", "MACHINE"}};
    mRepository->ReadSettings(settings);
    // The static entry is added within ReadSettings itself, so the count is 2 without a wait: the
    // announced service and this entry.
    ASSERT_EQ(2, mAdded.count());
    // Drops the two additions so far, leaving only what the refresh emits.
    mRelay.order.clear();

    mRepository->RefreshServices();
    // Both records are removed first, then the static entry returns; the announced service would
    // need a new Hello.
    EXPECT_EQ((std::vector<std::string>{"removed", "removed", "added"}), mRelay.order);
    EXPECT_FALSE(mClient->IsRunning()) << "the muted interface no longer listens";
    EXPECT_EQ(ProgramProbeTypes(), ProbedTypes(mPeer, PROGRAM_SERVICES.size()))
        << "muted interfaces still send";
    // No ninth Probe follows the eight names.
    EXPECT_FALSE(mPeer.ReceiveFromGroup(300ms, "Probe").has_value());

    mRepository->ReadSettings(FakeWsddSettings());
    mRepository->RefreshServices();
    EXPECT_TRUE(mClient->WaitForThreadRunning(kHangBoundMs)) << mClient->GetErrorString();
}

TEST_F(RepositoryOnTheWire, AutomaticProbeRefreshesOnTheRepositorysThread)
{
    // The refresh mutes the very listener that runs the automatic probe, which that listener
    // cannot do for itself.
    FakeWsddSettings settings;
    settings.mutedLocalIps = {"127.0.0.1"};
    // Gives the refresh a record to remove, so that ServiceRemoved is emitted without any Hello.
    settings.staticEntries = {{"192.0.2.7:8011", "MACHINE"}};
    mRepository->ReadSettings(settings);
    // Atomic because the lambda writes it on whichever thread emits, while the test reads it on
    // the main thread.
    std::atomic<QThread*> emittedOn{nullptr};
    // Connected without a context object, the lambda runs directly on the emitting thread, which
    // is what is to be recorded; the relay could not tell.
    QObject::connect(mRepository.get(), &VyxWsdd::WebServiceRepositoryWithFilter::ServiceRemoved,
                     [&] { emittedOn = QThread::currentThread(); });
    VyxTest::LogCapture log;

    mClient->StartAutoProbe(1);
    ASSERT_TRUE(WaitForSignals(mRemoved, 1));
    EXPECT_EQ(QCoreApplication::instance()->thread(), emittedOn.load());
    // A missing Probe becomes an empty message, so the comparison fails instead of reading an
    // absent value.
    EXPECT_EQ("service_name__MAINTENANCE", mPeer.ReceiveFromGroup(kHangBound, "Probe").value_or(WsddMessage{}).types);
    EXPECT_FALSE(mClient->IsRunning());
    EXPECT_TRUE(log.Find(2, "", "Unable to Mute").empty()) << log.Dump();
}

TEST(RepositoryErrors, ListenerErrorReachesWSDDError)
{
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
    // Keeps the port occupied, so that the first listener's bind fails.
    VyxTest::HeldPort held;
    WSDDClient client({{"127.0.0.1", held.Port(), 3702}, {"", 0, 3702}});
    ASSERT_TRUE(client.Start());
    // Start succeeds, and the bind failure shows only here, in the wait for the threads.
    ASSERT_FALSE(client.WaitForThreadRunning(2000));

    VyxTest::TestRepository repository(&client);
    QSignalSpy errors(&repository, &VyxWsdd::WebServiceRepositoryWithFilter::WSDDError);
    // Muted, so that the refresh leaves the failed listener as it is.
    FakeWsddSettings settings;
    settings.mutedLocalIps = {"127.0.0.1"};
    repository.ReadSettings(settings);
    repository.RefreshServices();

    ASSERT_EQ(1, errors.count());
    const std::string text = errors.at(0).at(0).toString().toStdString();
    // rfind from position 0 tries only the start of the text, so 0 means that it begins with this
    // message.
    EXPECT_EQ(0u, text.rfind("Unicast socket bind failed with error code ", 0)) << text;
    // Two listeners give two line ends: the failed one's message with its newline, then a bare
    // newline for the one without an error.
    EXPECT_EQ("\n\n", text.substr(text.size() - 2)) << "one line per listener";
}
