// Whose the address in use is, with the server list fed by discovery on the wire: a raw-UDP peer
// announces the maintenance test servers on loopback, inside the private network namespace.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "vyxmaintenance/client/app/tests/ServerListTestSupport.h"
#include "vyxwsdd/libclientview/tests/ListTestSupport.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"

using namespace ServerListTest;

namespace
{

enum class OnTheWire
{
    Renamed,                 // the server's Hello announces a new name, then a new address
    ReplacedDuringATransfer, // another machine's Hello names the address while a download runs
    // a download breaks off and the server still answers its name; then its Bye, and its Hello
    // under a new endpoint at another address
    RestartedElsewhereDuringATransfer
};

// A maintenance service's Hello or Bye as the servers send them.
VyxTest::WsddService Announced(const std::string& endpoint, const std::string& name, const std::string& url,
                               unsigned version)
{
    return {endpoint,
            "service_name__MAINTENANCE description_name__" + name +
                " software_version__2.1 service_version__1.0",
            {},
            {},
            url,
            version};
}

class ServerIdentityOnTheWire : public testing::TestWithParam<Road<OnTheWire>>
{
protected:
    // The controller connects to the first repository of the process for good: one for the run.
    static void SetUpTestSuite()
    {
        discovery = std::make_unique<VyxViewTest::ProgramRepository>(
            std::make_unique<VyxWsdd::WSDDClient>("127.0.0.1", 0, 3702));
    }
    static void TearDownTestSuite() { discovery.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        if (!discovery->Client().IsRunning())
        {
            ASSERT_TRUE(discovery->Client().Start());
        }
        // Bounds of waits for what must come: only a hang reaches them, however loaded the machine.
        ASSERT_TRUE(discovery->Client().WaitForThreadRunning(30000)) << discovery->Client().GetErrorString();
        ASSERT_TRUE(StartServing(server, "srv-w"));
        window = std::make_unique<vyxmaintenance::MainWindow>(QStringList{"127.0.0.1"});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view = window->findChild<VyxWsdd::WsddConnectionView*>();
        workspace = window->findChild<vyxmaintenance::WorkspaceWidget*>();
    }

    void TearDown() override
    {
        for (const VyxTest::WsddService& service : announced)
        {
            peer.SendToGroup(VyxTest::ByeEnvelope(service));
        }
        EXPECT_TRUE(QTest::qWaitFor([this] { return view->model()->rowCount() == 0; }, 30000));
        window.reset();
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (qobject_cast<VyxGui::Messagebox*>(widget))
            {
                widget->close();
            }
        }
        server.Stop();
        while (QApplication::overrideCursor())
        {
            QApplication::restoreOverrideCursor();
        }
    }

    void Announce(const VyxTest::WsddService& service)
    {
        ASSERT_TRUE(peer.SendToGroup(VyxTest::HelloEnvelope(service)));
        announced.push_back(service);
    }

    QString InfoLabel() const
    {
        return workspace->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text();
    }
    static QString Address(const ListedServer& at) { return QString::fromStdString(at.Url()).mid(7); }

    // Clicks the row of the address once discovery has listed it, and waits for the server's lists
    // and its name, and for its first task poll where asked.
    void ClickAndConnect(const ListedServer& at, const QString& name, bool polled = true)
    {
        int row = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                for (row = 0; row < view->model()->rowCount(); ++row)
                {
                    if (view->model()->index(row, 0).data(VyxWsdd::ConnectionModel::RoleUrl).toString() ==
                        QString::fromStdString(at.Url()))
                    {
                        return true;
                    }
                }
                return false;
            },
            30000));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return InfoLabel() == "Current server: " + name + " (" + Address(at) + ")" &&
                       CountListedRequests(at, polled ? ListedServer::Operation::LogStatus
                                                      : ListedServer::Operation::LogListCollections) > 0;
            },
            10000))
            << InfoLabel().toStdString();
    }

    static std::unique_ptr<VyxViewTest::ProgramRepository> discovery;
    // Polls every half second: the tests wait for polls, not for the program's 5 s and 60 s.
    VyxTest::PollIntervals pollIntervals{500, 60000};
    VyxTest::ScopedDataHome dataHome;
    VyxTest::BoxRecorder boxes;
    VyxTest::LogCapture log;
    VyxTest::WsddTestPeer peer;
    std::vector<VyxTest::WsddService> announced;
    ListedServer server;
    std::unique_ptr<vyxmaintenance::MainWindow> window;
    VyxWsdd::WsddConnectionView* view = nullptr;
    vyxmaintenance::WorkspaceWidget* workspace = nullptr;
};

std::unique_ptr<VyxViewTest::ProgramRepository> ServerIdentityOnTheWire::discovery;

} // namespace

// What the list learns by discovery reaches the workspace as by hand: a renamed server is known
// by its new name where it moves, and a download that breaks off as another machine takes the
// address, or as the server restarts elsewhere, is told in the box.
TEST_P(ServerIdentityOnTheWire, FollowsWhatTheServersAnnounce)
{
    const bool restarts = GetParam().is == OnTheWire::RestartedElsewhereDuringATransfer;
    // Where the server restarts, no task poll shows the failure before its Bye.
    const VyxTest::PollIntervals polling{restarts ? 600000 : 500, 60000};
    Announce(Announced("urn:uuid:wire-w", "srv-w", server.Url(), 1));
    ASSERT_NO_FATAL_FAILURE(ClickAndConnect(server, "srv-w", !restarts));

    if (GetParam().is == OnTheWire::Renamed)
    {
        server.SetServiceInformation({"1.0", "srv-w2", "3.0"});
        Announce(Announced("urn:uuid:wire-w", "srv-w2", server.Url(), 2));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return InfoLabel() == "Current server: srv-w2 (" + Address(server) + ")"; }, 30000))
            << InfoLabel().toStdString();
        ListedServer moved;
        ASSERT_TRUE(StartServing(moved, "srv-w2"));
        Announce(Announced("urn:uuid:wire-w", "srv-w2", moved.Url(), 3));
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                return InfoLabel() == "Current server: srv-w2 (" + Address(moved) + ")" &&
                       CountListedRequests(moved, ListedServer::Operation::LogList) > 0;
            },
            30000))
            << InfoLabel().toStdString();
        return;
    }

    VyxTest::TemporaryFolder folder;
    const std::string target = HoldTransfers(server, folder, restarts);
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&) { return QString::fromStdString(target); });
    workspace->SlotFetch({"a.zip"});
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(server, 1, 10000));

    if (restarts)
    {
        const std::size_t namedBefore = InformationTaken(log);
        server.ReleaseHeld();
        ASSERT_TRUE(QTest::qWaitFor([&] { return InformationTaken(log) > namedBefore; }, 30000));
        ASSERT_TRUE(peer.SendToGroup(VyxTest::ByeEnvelope(announced.front())));
        announced.clear();
        ListedServer restarted;
        ASSERT_TRUE(StartServing(restarted, "srv-w"));
        Announce(Announced("urn:uuid:wire-w2", "srv-w", restarted.Url(), 1));
        ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 30000))
            << InfoLabel().toStdString();
        const QString text = VyxTest::OpenBoxes("Transfer Failed").first()->text();
        EXPECT_EQ(1, text.count("The download of a.zip from srv-w (" + Address(server) + ")"))
            << text.toStdString();
        EXPECT_EQ("Current server: ", InfoLabel());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 1; }, 30000));
        return;
    }

    // The machine there becomes srv-c once its name is answered late: the polls ask it too, and
    // one answered as srv-c before the announcement would be a takeover of its own.
    const int asked = CountListedRequests(server, ListedServer::Operation::ServiceFetchInformation);
    server.SetReply(ListedServer::Operation::ServiceFetchInformation,
                    ListedServer::Reply::Answer(std::chrono::seconds(4)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountListedRequests(server, ListedServer::Operation::ServiceFetchInformation) > asked; },
        10000));
    server.SetServiceInformation({"1.0", "srv-c", "5.0"});
    Announce(Announced("urn:uuid:wire-c", "srv-c", server.Url(), 1));
    // The name is asked with the polls as well: the status line tells that the announcement is
    // being checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return InfoLabel().contains("another server is announced"); }, 30000))
        << InfoLabel().toStdString();
    ASSERT_TRUE(RemoveTransferFolder(target));
    server.ReleaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([] { return !VyxTest::OpenBoxes("Transfer Failed").isEmpty(); }, 15000))
        << InfoLabel().toStdString();
    EXPECT_TRUE(
        VyxTest::OpenBoxes("Transfer Failed").first()->text().contains("The download of a.zip from srv-w ("))
        << VyxTest::OpenBoxes("Transfer Failed").first()->text().toStdString();
    EXPECT_EQ("Current server: srv-c (" + Address(server) + ")", InfoLabel());
}

INSTANTIATE_TEST_SUITE_P(Roads, ServerIdentityOnTheWire,
                         testing::Values(Road<OnTheWire>{"Renamed", OnTheWire::Renamed},
                                         Road<OnTheWire>{"ReplacedDuringATransfer",
                                                         OnTheWire::ReplacedDuringATransfer},
                                         Road<OnTheWire>{"RestartedElsewhereDuringATransfer",
                                                         OnTheWire::RestartedElsewhereDuringATransfer}),
                         RoadName<OnTheWire>);
