// The server list and the workspace as the main window wires them, over two loopback test
// servers put into the controller's model by hand (no repository exists: no discovery runs).
// Whatever the list shows selected, the workspace holds the same server or none.
#include <functional>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxmaintenance/client/app/CreateLogWidget.h"
#include "vyxmaintenance/client/app/ListLogWidget.h"
#include "vyxmaintenance/client/app/MainWindow.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"

using VyxWsdd::WebServiceInfo;
using VyxWsdd::WebServiceInfoPtr;
typedef VyxTest::MaintenanceTestServer ListedServer;

namespace
{

WebServiceInfoPtr ListedRecord(const std::string& endpoint, const std::string& name, const std::string& url)
{
    const std::list<std::string> types = {"service_name__MAINTENANCE", "description_name__" + name,
                                          "software_version__2.1", "service_version__1.0"};
    const WebServiceInfoPtr record = boost::make_shared<WebServiceInfo>(endpoint.c_str(), types, url.c_str());
    VyxConfig::LocalIpMatcher matcher;
    record->DetermineMatchingUrls(&matcher);
    return record;
}

int CountListedRequests(const ListedServer& server, ListedServer::Operation operation)
{
    int count = 0;
    for (const ListedServer::Request& request : server.Requests())
    {
        count += request.operation == operation;
    }
    return count;
}

class ServerListAndWorkspace : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        for (ListedServer* server : {&one, &two})
        {
            ASSERT_TRUE(server->Start());
            server->SetSources(
                std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
            server->SetCollections({"a.zip", "b.zip"});
        }
        one.SetServiceInformation({"1.0", "srv-one", "3.0"});
        two.SetServiceInformation({"1.0", "srv-two", "3.0"});
        recordOne = ListedRecord("urn:uuid:one", "srv-one", one.Url());
        recordTwo = ListedRecord("urn:uuid:two", "srv-two", two.Url());

        window = std::make_unique<vyxmaintenance::MainWindow>(QStringList{"127.0.0.1"});
        window->show();
        view = window->findChild<VyxWsdd::WsddConnectionView*>();
        workspace = window->findChild<vyxmaintenance::WorkspaceWidget*>();
        model = VyxWsdd::ConnectionController::GetInstance()->GetModel();
        model->AddSorted(recordOne);
        model->AddSorted(recordTwo);
    }

    void TearDown() override
    {
        window.reset();
        model->Clear();
        model->SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (qobject_cast<VyxGui::Messagebox*>(widget))
            {
                widget->close();
            }
        }
        one.Stop();
        two.Stop();
        QTest::qWait(200);
        while (QApplication::overrideCursor())
        {
            QApplication::restoreOverrideCursor();
        }
    }

    int RowOf(const WebServiceInfoPtr& record) const
    {
        for (int row = 0; row < view->model()->rowCount(); ++row)
        {
            if (view->model()->index(row, 0).data(VyxWsdd::ConnectionModel::RoleUrl).toString() ==
                record->GetUrl())
            {
                return row;
            }
        }
        return -1;
    }

    // Presses the server's row and waits until the workspace lists the server's collections.
    void PressAndConnect(const WebServiceInfoPtr& record)
    {
        const int row = RowOf(record);
        ASSERT_GE(row, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return Collections() == 2 && InfoLabel().contains("srv-"); }, 10000));
    }

    QString SelectedUrl() const
    {
        const QModelIndexList rows = view->selectionModel()->selectedRows(0);
        return rows.size() == 1 ? rows.first().data(VyxWsdd::ConnectionModel::RoleUrl).toString() : QString();
    }
    QString InfoLabel() const
    {
        return workspace->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text();
    }
    bool ShowsCreatePage() const
    {
        const auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
        return qobject_cast<QStackedWidget*>(page->parentWidget())->currentWidget() == page;
    }
    int Collections() const
    {
        return workspace->findChild<vyxmaintenance::ListLogWidget*>()->findChild<QTableWidget*>()->rowCount();
    }
    void PressDeleteAll() const
    {
        for (QPushButton* button :
             workspace->findChild<vyxmaintenance::ListLogWidget*>()->findChildren<QPushButton*>())
        {
            if (button->text() == "Delete all")
            {
                button->click();
            }
        }
    }
    // The list shows no row selected and none current, the workspace its empty state.
    void ExpectNothingSelected(const char* when) const
    {
        EXPECT_FALSE(view->selectionModel()->hasSelection()) << when << ": " << SelectedUrl().toStdString();
        EXPECT_FALSE(view->currentIndex().isValid()) << when;
        EXPECT_FALSE(ShowsCreatePage()) << when;
        EXPECT_EQ("Current server: ", InfoLabel()) << when;
    }

    ListedServer one;
    ListedServer two;
    WebServiceInfoPtr recordOne;
    WebServiceInfoPtr recordTwo;
    VyxTest::BoxRecorder boxes;
    VyxTest::ScopedDataHome dataHome;
    std::unique_ptr<vyxmaintenance::MainWindow> window;
    VyxWsdd::WsddConnectionView* view = nullptr;
    vyxmaintenance::WorkspaceWidget* workspace = nullptr;
    VyxWsdd::ConnectionModel* model = nullptr;
};

struct LeavingRoad
{
    const char* name;
    // Takes srv-two's row out of the list; then puts it back.
    std::function<void(VyxWsdd::ConnectionModel&, const WebServiceInfoPtr&)> leave;
    std::function<void(VyxWsdd::ConnectionModel&, const WebServiceInfoPtr&)> comeBack;
};

void PrintTo(const LeavingRoad& road, std::ostream* os)
{
    *os << road.name;
}

class SelectedServerLeaves : public ServerListAndWorkspace, public testing::WithParamInterface<LeavingRoad>
{
};

} // namespace

// The selected server's row goes (its Bye, a filter of types, the refresh's Clear): no other row
// becomes selected, the workspace goes to its empty state and asks no server anything more, and
// "Delete all" reaches no server. The server coming back is not selected by itself.
TEST_P(SelectedServerLeaves, TheListSelectsNothingAndTheWorkspaceLetsTheServerGo)
{
    PressAndConnect(recordTwo);
    ASSERT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
    ASSERT_TRUE(ShowsCreatePage());

    GetParam().leave(*model, recordTwo);
    ExpectNothingSelected("after leaving");
    const std::size_t asked = two.Requests().size();
    PressDeleteAll();
    // longer than the pages' 5 s polls
    QTest::qWait(6000);
    EXPECT_EQ(asked, two.Requests().size()) << "requests to the server that left";
    EXPECT_EQ(0, CountListedRequests(one, ListedServer::Operation::LogDeleteAllCollections));
    EXPECT_EQ(0, CountListedRequests(two, ListedServer::Operation::LogDeleteAllCollections));

    GetParam().comeBack(*model, recordTwo);
    EXPECT_GE(RowOf(recordTwo), 0);
    ExpectNothingSelected("after coming back");
}

INSTANTIATE_TEST_SUITE_P(
    Roads, SelectedServerLeaves,
    testing::Values(
        LeavingRoad{"Bye", [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr& r) { m.Remove(r); },
                    [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr& r) { m.AddSorted(r); }},
        LeavingRoad{"TypeFilter",
                    [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr&)
                    {
                        m.SetShownServiceTypes({WebServiceInfo::DORNIK});
                        m.ResetGeometry();
                    },
                    [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr&)
                    {
                        m.SetShownServiceTypes({WebServiceInfo::MAINTENANCE});
                        m.ResetGeometry();
                    }},
        LeavingRoad{"RefreshClear", [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr&) { m.Clear(); },
                    [](VyxWsdd::ConnectionModel& m, const WebServiceInfoPtr& r) { m.AddSorted(r); }}),
    [](const testing::TestParamInfo<LeavingRoad>& info) { return std::string(info.param.name); });

// The folder dialog of "Save as" is open while the selected server leaves: nothing is gathered.
TEST_F(ServerListAndWorkspace, SaveAsStartsNothingWhenTheServerLeftWhileTheDialogWasOpen)
{
    VyxTest::TemporaryFolder folder;
    const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
        [&](QWidget*, const QString&, const QString&)
        {
            model->Remove(recordTwo);
            return QString::fromStdString(folder.Path());
        });
    PressAndConnect(recordTwo);
    for (QPushButton* button : workspace->findChildren<QPushButton*>())
    {
        if (button->text() == "Save as")
        {
            button->click();
        }
    }
    vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
    QTest::qWait(500);
    EXPECT_EQ(0, CountListedRequests(two, ListedServer::Operation::LogCreateAndFetchCollection));
    EXPECT_EQ(0, CountListedRequests(one, ListedServer::Operation::LogCreateAndFetchCollection));
    ExpectNothingSelected("after the dialog");
}

// Rows that stay keep the workspace on its server without reconnecting: a changed record, and a
// row moved by a server listed before it. The moved row stays selected.
TEST_F(ServerListAndWorkspace, ARowThatStaysKeepsTheWorkspaceConnected)
{
    PressAndConnect(recordTwo);
    // the connection's one request for the server's information, which may come after its lists
    const auto informationAsked = [this]
    { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return informationAsked() == 1; }, 10000));

    const WebServiceInfoPtr earlier = ListedRecord("urn:uuid:zero", "srv-zero", "http://127.0.0.1:1");
    const int rowBefore = RowOf(recordTwo);
    model->AddSorted(earlier);
    EXPECT_EQ(rowBefore + 1, RowOf(recordTwo));
    EXPECT_EQ(QString::fromStdString(two.Url()), SelectedUrl());

    const WebServiceInfoPtr changed = ListedRecord("urn:uuid:two", "srv-two again", two.Url());
    model->Changed(recordTwo, changed);
    EXPECT_GE(RowOf(changed), 0);

    QTest::qWait(1000);
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_TRUE(InfoLabel().contains("srv-two")) << InfoLabel().toStdString();
    EXPECT_EQ(1, informationAsked()) << "connected again";
}

// The workspace lets the server go by itself (its list of log sources failed): the list's
// selection goes too.
TEST_F(ServerListAndWorkspace, AServerTheWorkspaceDropsIsNoLongerSelected)
{
    two.SetReply(ListedServer::Operation::LogList,
                 ListedServer::Reply::Fault(ListedServer::Reply::Kind::ReceiverFault, "no logs"));
    const int row = RowOf(recordTwo);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
    ASSERT_EQ(QString::fromStdString(two.Url()), SelectedUrl());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return InfoLabel() == "Current server: " && !ShowsCreatePage(); }, 10000));
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_FALSE(view->currentIndex().isValid());
}
