// The repository and its filter, driven by calling the observer operations the way a listener
// thread does (here on the main thread, so signals arrive at once). The client is never started;
// the Resolves it is asked for go out inside the private network namespace.
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>

#include <QMetaType>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxwsdd/vyxwsdd/QNameList.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "vyxwsdd/vyxwsdd/tests/RepositoryTestSupport.h"

using VyxTest::FakeWsddSettings;
using VyxTest::RecordAt;
using VyxWsdd::WebServiceInfo;
using VyxWsdd::WebServiceInfoPtr;

namespace
{

// The list cases look up their "Added" and "Ignoring" log lines under this name, so it has to
// match what the repository logs with them.
const char* const ADDED = "WebServiceRepositoryWithFilter::OnServiceAdded";

// A record that counts how often it is compared with a stored one.
class CountingRecord : public WebServiceInfo
{
public:
    using WebServiceInfo::WebServiceInfo;

    // The result comes from the base class, so counting does not alter what the repository
    // decides. The method is const, which a static counter allows.
    bool Equals(const IWebServiceSpecification& other) const override
    {
        ++comparisons;
        return WebServiceInfo::Equals(other);
    }

    // Shared by all instances, because the records are created inside a lambda and handed to the
    // repository. A test has to set it to 0 before each phase it measures.
    static inline long comparisons = 0;
};

// A ProbeMatches message as the engine hands it over.
class ProbeMatches : public VyxWsdd::IWSDDProbeMatches
{
public:
    explicit ProbeMatches(std::vector<ServiceDesc> matches) : mMatches(std::move(matches)) {}
    unsigned long GetCount() const override { return static_cast<unsigned long>(mMatches.size()); }
    // An index at or past the end returns false and leaves out untouched; with two matches, 0 and
    // 1 succeed and 2 fails.
    bool GetAt(unsigned long index, ServiceDesc& out) const override
    {
        if (index >= mMatches.size())
            return false;
        out = mMatches[index];
        return true;
    }

private:
    std::vector<ServiceDesc> mMatches;
};

// Each test gets a fresh fixture. The members are built in declaration order, each from the one it
// depends on: the repository takes the client's address, the relay takes the repository, and the
// spies watch the relay. Reordering them would hand out members that are not constructed yet.
class Repository : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        // A fatal failure in SetUp keeps the test body from running, so no Resolve is sent from
        // outside the private namespace.
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
        // Messages in the tests are taken or dropped against these two names until a test sets
        // others.
        mRepository->SetRequestedServices({"MOS", "MAINTENANCE"});
    }

    // The types are one blank-separated string, so "service_name__MOS host_name__a" is passed on
    // as two names. A null xAddrs makes an announcement without an address.
    void Hello(const char* endpoint, const char* types, const char* xAddrs)
    {
        mRepository->OnHello(endpoint, VyxWsdd::SplitQNames(types), nullptr, 1, xAddrs);
    }

    // Without xAddrs the stored record can be found by its endpoint only; a test that says goodbye
    // without an endpoint has to pass the address.
    void Bye(const char* endpoint, const char* types, const char* xAddrs = nullptr)
    {
        mRepository->OnBye(endpoint, VyxWsdd::SplitQNames(types), nullptr, 1, xAddrs);
    }

    // Endpoint, a blank and first URL of every stored record, in list order.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> listed;
        for (const auto& entry : mRepository->GetAllServices())
        {
            const auto& record = dynamic_cast<const WebServiceInfo&>(*entry);
            listed.push_back(record.GetEndpoint() + " " + record.GetUrl().toStdString());
        }
        return listed;
    }

    // The order matters to callers, since a replaced record shows up at the end of the list.
    std::vector<std::string> StoredUrls() const
    {
        std::vector<std::string> urls;
        for (const auto& entry : mRepository->GetAllServices())
            urls.push_back(dynamic_cast<const WebServiceInfo&>(*entry).GetUrl().toStdString());
        return urls;
    }

    // Declared before the repository so that it is destroyed after it; the repository was
    // constructed with a pointer to this client.
    VyxWsdd::WSDDClient mClient{"127.0.0.1", 0, 3702};
    boost::shared_ptr<VyxTest::TestRepository> mRepository{new VyxTest::TestRepository(&mClient)};
    VyxTest::SignalRelay mRelay{mRepository.get()};
    QSignalSpy mAdded{&mRelay, &VyxTest::SignalRelay::ServiceAdded};
    QSignalSpy mChanged{&mRelay, &VyxTest::SignalRelay::ServiceChanged};
    QSignalSpy mRemoved{&mRelay, &VyxTest::SignalRelay::ServiceRemoved};
};

} // namespace

TEST(RepositoryConstruction, NullClientIsRefusedAndTheRecordTypeIsRegistered)
{
    // FAIL returns from the test at once, so the checks further down run only when the constructor
    // has thrown.
    try
    {
        VyxTest::TestRepository repository(nullptr);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ("pClient==0", error.what());
    }

    VyxWsdd::WSDDClient client("127.0.0.1", 0, 3702);
    VyxTest::TestRepository repository(&client);
    // A lookup by name finds the type only if it was registered under exactly this string. The
    // registration is process-wide, so it may also stem from a repository built by an earlier
    // test.
    EXPECT_EQ(QMetaType::fromType<WebServiceInfoPtr>(), QMetaType::fromName("WebServiceInfoPtr"));
    EXPECT_EQ(nullptr, repository.parent());
}

TEST_F(Repository, NewServicesAreAppendedAndChangedOnesReplacedAtTheEnd)
{
    Hello("urn:a", "service_name__MAINTENANCE", "http://127.0.0.1:8011");
    Hello("urn:a", "service_name__MAINTENANCE", "http://127.0.0.1:8011"); // heard on a second interface
    Hello("urn:b", "service_name__MOS", "http://127.0.0.2:8011");
    // Three messages give two additions: the repeated one equals the stored record and raises
    // neither signal.
    ASSERT_EQ(2, mAdded.count());
    EXPECT_EQ(0, mChanged.count());
    EXPECT_EQ("http://127.0.0.1:8011", RecordAt(mAdded, 0)->GetUrl().toStdString());
    EXPECT_EQ(2u, mRepository->GetServiceCount());

    // The extra status name makes the record differ from the stored one. The old record is taken
    // out and the new one appended, so the order turns from a, b into b, a.
    Hello("urn:a", "service_name__MAINTENANCE status_name__active", "http://127.0.0.1:8011");
    ASSERT_EQ(1, mChanged.count());
    EXPECT_EQ(RecordAt(mAdded, 0), RecordAt(mChanged, 0, 0)) << "the stored record comes first";
    EXPECT_EQ(VyxWsdd::VyxTypesMaster::eStatusActive, RecordAt(mChanged, 0, 1)->GetStatus());
    EXPECT_EQ((std::vector<std::string>{"http://127.0.0.2:8011", "http://127.0.0.1:8011"}), StoredUrls());

    // Same endpoint under another service name is another service.
    Hello("urn:a", "service_name__MOS", "http://127.0.0.1:8012");
    EXPECT_EQ(3, mAdded.count());
    EXPECT_TRUE(mRelay.allOnMainThread);
}

// A record is the stored one of the same service type with the same endpoint, or, when either
// has none, with the same first URL; the first such record in list order is the one replaced.
TEST_F(Repository, StoredRecordsAreFoundByEndpointOrFirstAddressInListOrder)
{
    // The first argument of a change notice is the record that was replaced, so its endpoint tells
    // which stored record the search picked.
    const auto oldEndpoint = [this](int change) { return RecordAt(mChanged, change, 0)->GetEndpoint(); };

    Hello("", "service_name__MOS", "http://127.0.0.1:8011");
    Hello("urn:b", "service_name__MOS", "http://127.0.0.2:8011");
    Hello("urn:c", "service_name__MOS", "http://127.0.0.2:8011"); // another endpoint: another service
    // The records of urn:b and urn:c share a URL but both have endpoints, and these differ, so the
    // address is not consulted and all three are additions.
    EXPECT_EQ(3, mAdded.count());

    // This message has an endpoint but the first stored record has none, so the URL decides and
    // that record is replaced. The list is then b, c, a.
    Hello("urn:a", "service_name__MOS host_name__a", "http://127.0.0.1:8011"); // the first by address
    ASSERT_EQ(1, mChanged.count());
    EXPECT_EQ("", oldEndpoint(0));
    EXPECT_EQ((std::vector<std::string>{"urn:b http://127.0.0.2:8011", "urn:c http://127.0.0.2:8011",
                                        "urn:a http://127.0.0.1:8011"}),
              Listed());

    // Without an endpoint any record behind the address is the same server: the first in list
    // order, and after it moved to the end, the next one.
    Hello("", "service_name__MOS host_name__x", "http://127.0.0.2:8011");
    // The message before replaced urn:b and left c, a and a record without endpoint. In that order
    // urn:c is the first one behind the address, ahead of the record just appended.
    Hello("", "service_name__MOS host_name__y", "http://127.0.0.2:8011");
    ASSERT_EQ(3, mChanged.count());
    EXPECT_EQ("urn:b", oldEndpoint(1));
    EXPECT_EQ("urn:c", oldEndpoint(2));
    EXPECT_EQ((std::vector<std::string>{"urn:a http://127.0.0.1:8011", " http://127.0.0.2:8011",
                                        " http://127.0.0.2:8011"}),
              Listed());

    // A record without an endpoint is found by a message that has one, and the same record again
    // (identical) changes nothing.
    Hello("urn:d", "service_name__MOS host_name__y", "http://127.0.0.2:8011");
    // The message before replaced the older of the two records without endpoint, leaving a, one
    // without endpoint, and d. This repeat must not raise the change count above 4.
    Hello("urn:d", "service_name__MOS host_name__y", "http://127.0.0.2:8011");
    EXPECT_EQ(4, mChanged.count());
    EXPECT_EQ("", oldEndpoint(3));
    Hello("urn:a", "service_name__MAINTENANCE", "http://127.0.0.1:8011"); // another service type
    EXPECT_EQ(4, mAdded.count());

    // Only the MOS record of urn:a goes; the MAINTENANCE one with the same endpoint and URL stays.
    Bye("urn:a", "service_name__MOS");
    // With no endpoint the address decides, and the remaining record without endpoint stands
    // before urn:d, so urn:d survives.
    Bye("", "service_name__MOS", "http://127.0.0.2:8011");
    ASSERT_EQ(2, mRemoved.count());
    EXPECT_EQ((std::vector<std::string>{"urn:d http://127.0.0.2:8011", "urn:a http://127.0.0.1:8011"}),
              Listed());
    Bye("urn:d", "service_name__MOS");
    Bye("urn:a", "service_name__MAINTENANCE");
    EXPECT_TRUE(Listed().empty());
}

// A message is compared only with the stored records that may be the same service, not with
// every one: a burst of distinct services costs the same per message however many are stored.
TEST_F(Repository, EachRecordIsComparedOnlyWithRecordsOfTheSameService)
{
    // With 2000 records over 250 addresses, eight share each URL, for instance numbers 0, 250 and
    // 500. Their endpoints differ, so sharing an address must not make them candidates for each
    // other.
    const auto record = [](int i, const char* version)
    {
        const std::string endpoint = "urn:uuid:" + std::to_string(i);
        const std::string url = "http://10.0." + std::to_string(i % 250) + ".1:8011"; // shared addresses
        return boost::shared_ptr<CountingRecord>(new CountingRecord(
            endpoint.c_str(), {"service_name__MAINTENANCE", std::string("software_version__") + version},
            url.c_str()));
    };
    const int count = 2000;
    CountingRecord::comparisons = 0;
    for (int i = 0; i < count; ++i)
        mRepository->AddService(record(i, "1"));
    EXPECT_EQ(static_cast<unsigned long>(count), mRepository->GetServiceCount());
    EXPECT_EQ(0, CountingRecord::comparisons) << "distinct services meet no candidate";

    // Each of the 2000 messages now meets exactly one candidate, its own stored record, which
    // gives 2000 comparisons. The 1000 even numbers carry a new version and count as changes; the
    // 1000 odd ones are identical.
    CountingRecord::comparisons = 0;
    for (int i = 0; i < count; i += 2)
        mRepository->AddService(record(i, "2")); // a change each
    for (int i = 1; i < count; i += 2)
        mRepository->AddService(record(i, "1")); // identical
    EXPECT_EQ(count, CountingRecord::comparisons);
    EXPECT_EQ(count / 2, mChanged.count());

    for (int i = 0; i < count; ++i)
        mRepository->OnBye(("urn:uuid:" + std::to_string(i)).c_str(), {"service_name__MAINTENANCE"}, nullptr,
                           1, nullptr);
    EXPECT_EQ(0u, mRepository->GetServiceCount());
    EXPECT_EQ(count, mRemoved.count());
}

TEST_F(Repository, OnlyRequestedNamesAreTakenFromHelloAndProbeMatches)
{
    VyxTest::LogCapture log;
    Hello("urn:o", "service_name__OSTREL", "http://127.0.0.1:8011");
    Hello("urn:x", "", "http://127.0.0.1:8012");
    // The second match has its requested name last and after two blanks, so it is taken only if
    // the whole string is split and searched, not just its start.
    const ProbeMatches matches(
        {{"urn:p1", "service_name__DORNIK", nullptr, nullptr, "http://127.0.0.1:8013", 1},
         {"urn:p2", "host_name__h  service_name__MOS", nullptr, nullptr, "http://127.0.0.1:8014", 1}});
    mRepository->OnProbeMatch(matches, "urn:uuid:message");
    ASSERT_EQ(1, mAdded.count());
    EXPECT_EQ("urn:p2", RecordAt(mAdded, 0)->GetEndpoint());
    EXPECT_EQ(1u, mRepository->GetServiceCount());
    EXPECT_TRUE(log.Find(3, "", "Ignoring").empty()) << "unrequested names are dropped silently";

    // The answer to a Resolve that was asked for is taken whatever its name.
    Hello("urn:o", "service_name__MOS", nullptr);
    // The Hello without an address left a MOS record and asked for a Resolve. The answer names
    // another service, so it does not replace that record but is added as a second one, raising
    // the count from 1 to 2.
    mRepository->OnResolveMatch("urn:o", {"service_name__OSTREL"}, nullptr, 1, "http://127.0.0.1:8011");
    EXPECT_EQ(2, mAdded.count());

    mRepository->SetRequestedServices({});
    // An empty set of requested names matches nothing, not even the bare prefix with no name
    // behind it.
    EXPECT_FALSE(mRepository->IsMatch({"service_name__MOS"}, nullptr));
    EXPECT_FALSE(mRepository->IsMatch({"service_name__"}, nullptr));
}

// The white list is applied to what was stored, because a goodbye without addresses could not pass
// an address entry by itself.
TEST_F(Repository, ByeRemovesTheStoredServiceEvenWhenOnlyItsAddressIsListed)
{
    FakeWsddSettings settings;
    settings.whiteList = {"127.0.0.1:*"};
    mRepository->ReadSettings(settings);
    Hello("urn:a", "service_name__MAINTENANCE", "http://127.0.0.1:8011");
    Hello("urn:b", "service_name__MAINTENANCE", "http://127.0.0.1:8012");
    ASSERT_EQ(2, mAdded.count());

    VyxTest::LogCapture log;
    Bye("urn:unknown", "service_name__MAINTENANCE");
    Bye("urn:a", "service_name__MOS"); // another service of the same endpoint
    EXPECT_EQ(0, mRemoved.count());
    EXPECT_EQ(2u, mRepository->GetServiceCount());

    // A Bye carries no addresses; the stored record that the white list admitted decides.
    Bye("urn:a", "service_name__MAINTENANCE");
    ASSERT_EQ(1, mRemoved.count());
    EXPECT_EQ("urn:a", RecordAt(mRemoved, 0)->GetEndpoint());
    EXPECT_TRUE(RecordAt(mRemoved, 0)->GetUrls().isEmpty()) << "the notice carries the Bye's record";
    EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1:8012"}), StoredUrls());
    // The log names the URL of the stored record, although the notice carries the goodbye's own
    // record, which has no URL.
    EXPECT_TRUE(log.Contains(3, "WebServiceRepositoryWithFilter::OnServiceRemoved",
                             "Removed service http://127.0.0.1:8011"))
        << log.Dump();
}

// All cases announce the same URL, so only the lists and the description name decide. An address
// entry must fit host and port exactly, with * for any port: the longer and shorter hosts show
// that a common prefix is not enough. When both lists match, the black list wins.
TEST_F(Repository, ListsAdmitOrIgnoreByDescriptionNameOrExactAddress)
{
    struct Case
    {
        const char* name;
        QStringList whiteList;
        QStringList blackList;
        const char* types;
        bool added;
    };
    const char* const url = "http://192.0.2.5:8011";
    const Case cases[] = {
        {"no lists", {}, {}, "service_name__MOS", true},
        {"white: host, any port", {"192.0.2.5:*"}, {}, "service_name__MOS", true},
        {"white: host and port", {"192.0.2.5:8011"}, {}, "service_name__MOS", true},
        {"white: with scheme", {"http://192.0.2.5:8011"}, {}, "service_name__MOS", true},
        {"white: longer host only", {"192.0.2.50:*"}, {}, "service_name__MOS", false},
        {"white: shorter host only", {"192.0.2.:*"}, {}, "service_name__MOS", false},
        {"white: other port", {"192.0.2.5:80"}, {}, "service_name__MOS", false},
        {"white: host without port", {"192.0.2.5"}, {}, "service_name__MOS", false},
        {"white: UTF-8 description name",
         {QString::fromUtf8("Studio\xc3\x84")},
         {},
         "service_name__MOS description_name__Studio\xc3\x84",
         true},
        {"black: host", {}, {"192.0.2.5:*"}, "service_name__MOS", false},
        {"black: other host", {}, {"192.0.2.6:*"}, "service_name__MOS", true},
        {"black: description name", {}, {"Cam"}, "service_name__MOS description_name__Cam", false},
        {"black: empty entry, no name", {}, {""}, "service_name__MOS", false},
        {"black: empty entry, named", {}, {""}, "service_name__MOS description_name__Cam", true},
        {"white and black", {"192.0.2.5:*"}, {"Cam"}, "service_name__MOS description_name__Cam", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeWsddSettings settings;
        settings.whiteList = c.whiteList;
        settings.blackList = c.blackList;
        // The lists are read before the Hello because the filter acts when the record is
        // announced. Each call replaces the lists of the case before.
        mRepository->ReadSettings(settings);
        // The spy keeps its entries across cases, so without this the count would include earlier
        // announcements.
        mAdded.clear();
        VyxTest::LogCapture log;

        Hello("urn:a", c.types, url);
        EXPECT_EQ(c.added ? 1 : 0, mAdded.count());
        // Exactly one of the two log lines must appear, so a case fails both when the filter
        // decides wrongly and when it stays silent.
        EXPECT_EQ(!c.added, log.Contains(3, ADDED, std::string("Ignoring service ") + url)) << log.Dump();
        EXPECT_EQ(c.added, log.Contains(3, ADDED, std::string("Added service ") + url)) << log.Dump();
        EXPECT_EQ(1u, mRepository->GetServiceCount()) << "a rejected record is still stored";
        // Otherwise the next case's Hello would meet the stored urn:a and count as a repeat or a
        // change, not as an addition.
        mRepository->Clear();
    }
}

// The filter mutes the notice but not the storing. Each message here replaces the stored record,
// so a later change is reported against the last stored record, even if listeners never heard of
// that one.
TEST_F(Repository, ChangesAreFilteredOnTheNewRecordAndNeedAnAddress)
{
    FakeWsddSettings settings;
    settings.blackList = {"127.0.0.2:*"};
    mRepository->ReadSettings(settings);
    Hello("urn:a", "service_name__MOS", "http://127.0.0.1:8011");
    ASSERT_EQ(1, mAdded.count());

    VyxTest::LogCapture log;
    Hello("urn:a", "service_name__MOS", "http://127.0.0.2:8011");
    EXPECT_EQ(0, mChanged.count());
    EXPECT_TRUE(log.Contains(3, "WebServiceRepositoryWithFilter::OnServiceChanged",
                             "Ignoring service http://127.0.0.2:8011"))
        << log.Dump();

    Hello("urn:a", "service_name__MOS", nullptr);
    EXPECT_EQ(0, mChanged.count()) << "a record without address is not announced";
    EXPECT_EQ(1u, mRepository->GetServiceCount());

    Hello("urn:a", "service_name__MOS", "http://127.0.0.3:8011");
    ASSERT_EQ(1, mChanged.count());
    EXPECT_TRUE(RecordAt(mChanged, 0, 0)->GetUrls().isEmpty());
    EXPECT_EQ("http://127.0.0.3:8011", RecordAt(mChanged, 0, 1)->GetUrl().toStdString());
}

TEST_F(Repository, StaticEntriesAreAddedByReadSettingsAndAgainByEveryRefresh)
{
    Hello("urn:a", "service_name__MOS", "http://127.0.0.1:8011");
    Hello("urn:b", "service_name__MOS", "http://127.0.0.2:8011");

    FakeWsddSettings settings;
    settings.staticEntries = {
        {"192.0.2.7:8011", "CHANNEL"}, {"192.0.2.8:*", "ALL"}, {"192.0.2.9:8011", "MOS"}};
    settings.blackList = {"192.0.2.9:*"};
    mRepository->ReadSettings(settings);
    EXPECT_EQ((std::vector<std::string>{"white", "black", "muted", "static"}), settings.reads);
    // Two from the Hellos and two of the three static entries make 4 announcements, while all 5
    // records are stored.
    ASSERT_EQ(4, mAdded.count()) << "the black-listed static entry is stored, not announced";
    EXPECT_EQ(5u, mRepository->GetServiceCount()) << "reading settings clears nothing";
    // Indexes 0 and 1 are the two Hellos, so the static entries start at 2, in the order of the
    // settings.
    const WebServiceInfoPtr channel = RecordAt(mAdded, 2);
    EXPECT_TRUE(channel->IsStatic());
    EXPECT_EQ(WebServiceInfo::CHANNEL, channel->GetServiceType());
    EXPECT_EQ("192.0.2.7:8011", channel->GetUrl().toStdString());
    // The display name is the host without its port, here for a static entry with no description
    // name.
    EXPECT_EQ("192.0.2.7", channel->GetDisplayName().toStdString());
    EXPECT_EQ(WebServiceInfo::OTHER, RecordAt(mAdded, 3)->GetServiceType());

    // Both are emptied so that the checks below see only what the refresh raises.
    mRelay.order.clear();
    mAdded.clear();
    mRepository->RefreshServices();
    EXPECT_EQ((std::vector<std::string>{"removed", "removed", "removed", "removed", "added", "added"}),
              mRelay.order)
        << "every stored record leaves (the black-listed one silently), then the static ones come back";
    // The records leave in list order: urn:a, urn:b, then the first static one at index 2.
    EXPECT_EQ(channel, RecordAt(mRemoved, 2));
    EXPECT_EQ(channel, RecordAt(mAdded, 0)) << "the same static record";
    EXPECT_EQ(3u, mRepository->GetServiceCount());

    // Settings without static entries drop them for the next refresh.
    mRepository->ReadSettings(FakeWsddSettings());
    // The three static records from before are still stored at this point. The refresh clears them
    // and has no entries left to add again.
    mRepository->RefreshServices();
    EXPECT_EQ(0u, mRepository->GetServiceCount());
}

TEST_F(Repository, ClearAnnouncesEveryRecordAfterItLeft)
{
    Hello("urn:a", "service_name__MOS", "http://127.0.0.1:8011");
    Hello("urn:b", "service_name__MOS", "http://127.0.0.2:8011");
    Hello("urn:c", "service_name__MOS", "http://127.0.0.3:8011");
    // The handler runs inside each notice and records how many services are still stored. It
    // refers to this local vector, so no removal may be announced after the test body ends.
    std::vector<unsigned long> countsSeen;
    QObject::connect(&mRelay, &VyxTest::SignalRelay::ServiceRemoved,
                     [&] { countsSeen.push_back(mRepository->GetServiceCount()); });
    mRepository->Clear();
    ASSERT_EQ(3, mRemoved.count());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordAt(mAdded, i), RecordAt(mRemoved, i));
    // The counts 2, 1, 0 show that each record is taken out before its own notice, one at a time,
    // not all three up front.
    EXPECT_EQ((std::vector<unsigned long>{2, 1, 0}), countsSeen);

    // A null entry is ignored: nothing is stored.
    mRepository->AddService(VyxWsdd::WebServiceRepository::ServiceEntryPtr());
    EXPECT_EQ(0u, mRepository->GetServiceCount());
}

TEST_F(Repository, ResolveAnswersAreTakenOnlyForEndpointsAskedAboutWithinTheWindow)
{
    mRepository->SetResolveAnswerWindow(std::chrono::seconds(1));
    Hello("urn:a", "service_name__MOS", nullptr); // asked about
    ASSERT_EQ(1u, mRepository->GetServiceCount());

    const char* const others[] = {"urn:b", "", nullptr};
    for (const char* other : others)
        mRepository->OnResolveMatch(other, {"service_name__MOS"}, nullptr, 1, "http://127.0.0.1:8012");
    EXPECT_EQ(1u, mRepository->GetServiceCount()) << "nobody asked about them";
    EXPECT_EQ(0, mAdded.count());

    mRepository->OnResolveMatch("urn:a", {"service_name__MOS"}, nullptr, 1, "http://127.0.0.1:8011");
    // The answer replaces the stored record without address, so it arrives as a change although no
    // addition was ever announced.
    ASSERT_EQ(1, mChanged.count());

    // After the window even the endpoint asked about is no longer taken.
    QTest::qWait(1200);
    // The port differs from the stored 8011, so an answer taken by mistake would show both as a
    // second change and in the stored URL. The wait of 1200 ms exceeds the window of one second.
    mRepository->OnResolveMatch("urn:a", {"service_name__MOS"}, nullptr, 1, "http://127.0.0.1:8013");
    EXPECT_EQ(1, mChanged.count());
    EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1:8011"}), StoredUrls());
}

// An owner may let the repository go inside its own notification (it removes the observer and
// drops its pointer): the call that notified touches nothing of it afterwards, and it goes once
// that call has returned.
TEST(RepositoryReleasedByAReceiver, RefreshReadSettingsAndAddServiceLeaveItAlone)
{
    // This test has no fixture, so it checks for the namespace itself before a client exists.
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    const auto configured = [](const char* url)
    { return WebServiceInfoPtr(new WebServiceInfo(QString::fromLatin1(url), true, WebServiceInfo::MOS)); };
    FakeWsddSettings settings;
    // With two entries there is still one to add after the first notice has released the
    // repository, so ReadSettings must go on without its owner's pointer.
    settings.staticEntries = {{"192.0.2.7:8011", "MOS"}, {"192.0.2.8:8011", "MOS"}};
    struct Case
    {
        const char* name;
        bool onRemoval;
        std::function<void(VyxTest::TestRepository&)> call;
    };
    const Case cases[] = {
        {"RefreshServices", true, [](VyxTest::TestRepository& r) { r.RefreshServices(); }},
        {"ReadSettings", false, [&](VyxTest::TestRepository& r) { r.ReadSettings(settings); }},
        {"AddService", false,
         [&](VyxTest::TestRepository& r) { r.AddService(configured("192.0.2.9:8011")); }},
    };
    for (const Case& c : cases)
    {
        VyxWsdd::WSDDClient client("127.0.0.1", 0, 3702);
        boost::shared_ptr<VyxTest::TestRepository> repository(new VyxTest::TestRepository(&client));
        client.AddObserver(repository);
        // two stored records: the refresh's Clear has a second one to go on with
        repository->AddService(configured("192.0.2.5:8011"));
        // Both records are added before the handler is connected, so their notices neither release
        // the repository nor count.
        repository->AddService(configured("192.0.2.6:8011"));
        // A weak pointer sees when the last owner is gone without being an owner itself.
        const boost::weak_ptr<VyxTest::TestRepository> watched(repository);
        int notices = 0;
        // Further notices may follow the first, so the pointer is tested before use. The observer
        // is removed while the pointer still names it, and the test's own pointer is dropped last.
        const auto release = [&]
        {
            ++notices;
            if (repository)
            {
                client.RemoveObserver(repository);
                repository.reset();
            }
        };
        if (c.onRemoval)
        {
            // Connected straight to the repository's signal, not through a relay, so the release
            // happens in the middle of the call under test.
            QObject::connect(repository.get(), &VyxWsdd::WebServiceRepositoryWithFilter::ServiceRemoved,
                             release);
        }
        else
        {
            QObject::connect(repository.get(), &VyxWsdd::WebServiceRepositoryWithFilter::ServiceAdded,
                             release);
        }
        // The handler resets the owning pointer during the call, so the call is made through a
        // plain one that keeps nothing alive. It must not be used once the call has returned.
        VyxTest::TestRepository* const raw = repository.get();
        c.call(*raw);
        // A case without any notice would not have exercised the release, so at least one is
        // required; the exact number is left open.
        EXPECT_GE(notices, 1) << c.name;
        EXPECT_TRUE(watched.expired()) << c.name;
    }
}
