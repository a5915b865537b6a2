/*
 * Drives the repository by calling its notice handlers directly, mostly from a short-lived thread,
 * while the client behind it has no listeners and sends nothing. That thread is joined before the
 * checks, so whatever the repository queued for the main thread waits until the test runs the
 * event loop. The tests follow a notice from acceptance by service name, through the added,
 * removed and changed signals, to the rows of a connected ConnectionModel. Each test owns its
 * repository, and the process-wide instance pointer has to be null again when the first test
 * starts, so a repository must not outlive its test.
 */
#include <memory>
#include <stdexcept>
#include <thread>

#include <QMetaType>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"
#include "vyxwsdd/libclientmodel/tests/ModelTestSupport.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "vyxwsdd/vyxwsdd/tests/RepositoryTestSupport.h"

using namespace ModelTest;
using VyxWsdd::ClientWebServiceRepository;
using VyxWsdd::WSDDClient;

namespace
{
// A client without listeners: nothing is ever sent.
WSDDClient& SilentClient()
{
    // A function-local static lives until the program ends, so the address handed to the
    // repositories stays valid for as long as they live.
    static WSDDClient client{std::vector<WSDDClient::ClientThreadParameter>()};
    return client;
}

// The notices of one thread, in order, as the listener threads deliver them.
void OnListenerThread(const std::function<void()>& work)
{
    // The join completes the calls before the test goes on and keeps the locals captured by
    // reference alive for the thread. Signals queued for the main thread are still undelivered at
    // that point.
    std::thread listener(work);
    listener.join();
}

Types Announced(const std::string& serviceName, const Types& extra = {})
{
    // The service name comes first and the extra types follow: "MOS" with {"status_name__free"}
    // gives {"service_name__MOS", "status_name__free"}.
    Types types = {"service_name__" + serviceName};
    types.insert(types.end(), extra.begin(), extra.end());
    return types;
}
} // namespace

TEST(ClientWebServiceRepository, FirstInstanceIsTheProcessWideOne)
{
    ASSERT_EQ(nullptr, ClientWebServiceRepository::mpInstance);
    EXPECT_THROW(
        {
            try
            {
                // The inner handler checks the message and rethrows, so that EXPECT_THROW still
                // sees the exception and can check its type.
                ClientWebServiceRepository refused(nullptr);
            }
            catch (const std::invalid_argument& error)
            {
                EXPECT_STREQ("pClient==0", error.what());
                throw;
            }
        },
        std::invalid_argument);
    // A refused construction must not leave the pointer set to an object that does not exist.
    EXPECT_EQ(nullptr, ClientWebServiceRepository::mpInstance);

    auto first = std::make_unique<ClientWebServiceRepository>(&SilentClient());
    EXPECT_EQ(first.get(), ClientWebServiceRepository::mpInstance);
    // Queued connections made with SIGNAL and SLOT look up their argument types by the name
    // written there, so the unqualified name has to be registered by the time a repository exists.
    EXPECT_EQ(QMetaType::fromType<WebServiceInfoPtr>(), QMetaType::fromName("WebServiceInfoPtr"));

    // While the first instance lives, neither another instance, a refused one nor the end of the
    // second may touch the pointer.
    auto second = std::make_unique<ClientWebServiceRepository>(&SilentClient());
    EXPECT_THROW(ClientWebServiceRepository(nullptr), std::invalid_argument);
    EXPECT_EQ(first.get(), ClientWebServiceRepository::mpInstance);
    second.reset();
    EXPECT_EQ(first.get(), ClientWebServiceRepository::mpInstance);

    // The pointer is not handed on: when the first instance goes it becomes null, although the
    // second is still alive.
    second = std::make_unique<ClientWebServiceRepository>(&SilentClient());
    first.reset();
    EXPECT_EQ(nullptr, ClientWebServiceRepository::mpInstance);
    second.reset();
    EXPECT_EQ(nullptr, ClientWebServiceRepository::mpInstance);
}

TEST(ClientWebServiceRepository, AcceptsItsEightServiceNamesOnly)
{
    ClientWebServiceRepository repository(&SilentClient());
    VyxTest::SignalRelay relay(&repository);
    QSignalSpy added(&relay, &VyxTest::SignalRelay::ServiceAdded);

    // The first eight names are accepted. The other four are not: the comparison is exact, so
    // "mos" fails where "MOS" passes, and CHANNEL is refused as well.
    const std::vector<std::string> names = {"MOS",           "DORNIK",         "MAINTENANCE", "FIMS_capture",
                                            "FIMS_transfer", "FIMS_transform", "MORVANTO",    "OSTREL",
                                            "CHANNEL",       "MACHINE",        "mos",         "XYZ"};
    OnListenerThread(
        [&]
        {
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                const std::string url = "http://10.0.0." + std::to_string(i + 1) + ":80";
                repository.OnHello(("urn:uuid:" + std::to_string(i)).c_str(), Announced(names[i]), nullptr, 1,
                                   url.c_str());
            }
        });
    ASSERT_TRUE(VyxTest::WaitForSignals(added, 8));
    // The wait above ends at the eighth signal. This extra time lets a wrongly accepted ninth
    // service show up before the count is checked.
    QTest::qWait(50);
    ASSERT_EQ(8, added.count());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(names[static_cast<std::size_t>(i)], VyxTest::RecordAt(added, i)->GetServiceName());
    }
    EXPECT_TRUE(relay.allOnMainThread);
}

TEST(ClientWebServiceRepository, StartAndStopChangeNothingAndTheAutomaticProbeRefreshes)
{
    ClientWebServiceRepository repository(&SilentClient());
    VyxTest::FakeWsddSettings settings;
    settings.staticEntries.append(VyxConfig::StaticListEntries{"10.0.0.9:8080", "MAINTENANCE"});
    repository.ReadSettings(settings);
    repository.OnHello("urn:uuid:m", Announced("MAINTENANCE"), nullptr, 1, "http://10.0.0.1:80");
    // One entry comes from the settings and one from the Hello.
    ASSERT_EQ(2u, repository.GetServiceCount());

    // Attached after both entries are in, so the order it records starts empty.
    VyxTest::SignalRelay relay(&repository);
    OnListenerThread(
        [&]
        {
            repository.OnStart();
            repository.OnStop();
        });
    repository.OnStop();
    // Delivers anything the listener thread may have queued; without it an empty record would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(relay.order.empty());
    EXPECT_EQ(2u, repository.GetServiceCount());

    // as RefreshServices: both leave, the configured one comes back
    OnListenerThread([&] { repository.OnAutoProbe(); });
    EXPECT_EQ(2u, repository.GetServiceCount()) << "runs on the repository's own thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.order.size() >= 3; }, 3000));
    // Two entries leave and the configured one returns: 2 - 2 + 1 leaves the single service
    // expected below.
    EXPECT_EQ(std::vector<std::string>({"removed", "removed", "added"}), relay.order);
    EXPECT_EQ(1u, repository.GetServiceCount());
    EXPECT_TRUE(relay.allOnMainThread);
}

// The program's road: a listener thread hears the services, the repository announces them with
// automatic connections by name, and the model changes on the GUI thread only.
TEST(ClientWebServiceRepository, FeedsTheServerListModelFromListenerThreads)
{
    ClientWebServiceRepository repository(&SilentClient());
    CheckedModel checked;
    ConnectionModel& model = checked.model;
    // An automatic connection picks its way at each emission: the emitting thread is not the
    // model's, so the slot call is queued for the GUI thread.
    QObject::connect(&repository, SIGNAL(ServiceAdded(WebServiceInfoPtr)), &model,
                     SLOT(AddSorted(WebServiceInfoPtr)));
    QObject::connect(&repository, SIGNAL(ServiceRemoved(WebServiceInfoPtr)), &model,
                     SLOT(Remove(WebServiceInfoPtr)));
    QObject::connect(&repository, SIGNAL(ServiceChanged(WebServiceInfoPtr, WebServiceInfoPtr)), &model,
                     SLOT(Changed(WebServiceInfoPtr, WebServiceInfoPtr)));
    bool onlyGuiThread = true;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                     [&] { onlyGuiThread = onlyGuiThread && QThread::currentThread() == qApp->thread(); });
    const QString channel = "http://10.0.0.10:8011";

    OnListenerThread(
        [&]
        {
            repository.OnHello("urn:uuid:maint", Announced("MAINTENANCE"), nullptr, 1,
                               "http://10.0.0.20:8080");
            repository.OnHello("urn:uuid:mos", Announced("MOS", {"status_name__free"}), nullptr, 1,
                               "http://10.0.0.10:8011");
            repository.OnHello("urn:uuid:ostrel", Announced("OSTREL", {"status_name__free"}), nullptr, 1,
                               "http://10.0.0.10:8011");
            repository.OnHello("urn:uuid:xyz", Announced("XYZ"), nullptr, 1, "http://10.0.0.1:80");
            // no address yet: resolved later, and then a change the model takes as an addition
            repository.OnHello("urn:uuid:dornik", Announced("DORNIK"), nullptr, 1, nullptr);
            repository.OnResolveMatch("urn:uuid:dornik", Announced("DORNIK"), nullptr, 1,
                                      "http://10.0.0.5:80");
        });
    EXPECT_EQ(0, model.rowCount()) << "nothing before the GUI thread runs its events";
    // MAINTENANCE, MOS, OSTREL and DORNIK give four rows, the aggregate of the shared channel
    // address a fifth; XYZ is not accepted and gives none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 5; }, 3000));
    // URLs compare as text
    EXPECT_EQ(QStringList({"Channel " + channel, "MOS " + channel, "Ostrel " + channel,
                           "Maintenance http://10.0.0.20:8080", "Dornik http://10.0.0.5:80"}),
              Rows(model));
    // The pointer is kept because the model updates the aggregate in place; the later check of its
    // active service reads this same object.
    const WebServiceInfoPtr aggregate = model.GetWebServiceInfo(0);
    EXPECT_EQ(QList<WebServiceInfo::ServiceType>({WebServiceInfo::MOS, WebServiceInfo::OSTREL}),
              aggregate->GetServiceTypeList());

    OnListenerThread(
        [&]
        {
            repository.OnHello("urn:uuid:mos",
                               Announced("MOS", {"status_name__active", "software_version__2"}), nullptr, 1,
                               "http://10.0.0.10:8011");
            repository.OnBye("urn:uuid:maint", Announced("MAINTENANCE"), nullptr, 1, nullptr);
        });
    // Notices arrive in the order they were announced, so once the maintenance row is gone the
    // earlier MOS change has been applied too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 4; }, 3000));
    EXPECT_EQ("2", model.GetWebServiceInfo(1)->GetSoftwareVersion());
    EXPECT_EQ("MOS", aggregate->GetStatusBlockedBy());

    // the channel dissolves with its last service, though a Bye names no address
    OnListenerThread(
        [&]
        {
            repository.OnBye("urn:uuid:mos", Announced("MOS"), nullptr, 1, nullptr);
            repository.OnBye("urn:uuid:ostrel", Announced("OSTREL"), nullptr, 1, nullptr);
        });
    // Of Channel, MOS, Ostrel and Dornik, the two Byes take the two services and, with the last of
    // them, the aggregate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 1; }, 3000));
    EXPECT_EQ(QStringList({"Dornik http://10.0.0.5:80"}), Rows(model));
    EXPECT_TRUE(onlyGuiThread);
}
