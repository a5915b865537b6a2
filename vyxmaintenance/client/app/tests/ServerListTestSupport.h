#pragma once

// The server list and the workspace as the main window wires them, over two loopback test
// servers put into the controller's model by hand (no repository exists: no discovery runs).
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxmaintenance/client/app/CreateLogWidget.h"
#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/ListLogWidget.h"
#include "vyxmaintenance/client/app/LogEntryWidget.h"
#include "vyxmaintenance/client/app/MainWindow.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"

namespace ServerListTest
{

using VyxWsdd::WebServiceInfo;
using VyxWsdd::WebServiceInfoPtr;
typedef VyxTest::MaintenanceTestServer ListedServer;

inline WebServiceInfoPtr ListedRecord(const std::string& endpoint, const std::string& name,
                                      const std::string& url)
{
    const std::list<std::string> types = {"service_name__MAINTENANCE", "description_name__" + name,
                                          "software_version__2.1", "service_version__1.0"};
    const WebServiceInfoPtr record = boost::make_shared<WebServiceInfo>(endpoint.c_str(), types, url.c_str());
    VyxConfig::LocalIpMatcher matcher;
    record->DetermineMatchingUrls(&matcher);
    return record;
}

// An entry of the settings for the address: known by its address only, it shows its host.
inline WebServiceInfoPtr AddressEntry(const std::string& url)
{
    return boost::make_shared<WebServiceInfo>(QString::fromStdString(url), true, WebServiceInfo::MAINTENANCE);
}

// Starts the server serving as the fixture's servers do, under `name`: the same sources and
// collections.
inline bool StartServing(ListedServer& server, const std::string& name)
{
    if (!server.Start())
    {
        return false;
    }
    server.SetServiceInformation({"1.0", name, "3.0"});
    server.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
    server.SetCollections({"a.zip", "b.zip"});
    return true;
}

// What the server reports of a task it has served.
inline ListedServer::Status FinishedTask(const std::string& id, const char* type)
{
    ListedServer::Status task;
    task.commandId = id;
    task.commandType = type;
    task.commandStatus = "cs_finished";
    task.progressPercent = 100.0;
    task.finishedPhases = 1;
    task.progressDetails = "Finished streaming of file";
    return task;
}

inline void WriteListedFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadListedFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// How many information answers the controller has taken: the server it names is known by its
// name from then on.
inline std::size_t InformationTaken(const VyxTest::LogCapture& log)
{
    return log.Find(5, "Maintenance Client", "Got Server Infomation successfully").size();
}

inline int CountListedRequests(const ListedServer& server, ListedServer::Operation operation)
{
    int count = 0;
    for (const ListedServer::Request& request : server.Requests())
    {
        count += request.operation == operation;
    }
    return count;
}

// The server serves a 3 MiB package that stops after 1 MiB until released (and then breaks off
// with `dropOnRelease`); returns the empty folder made in `folder` for the transfers.
inline std::string HoldTransfers(ListedServer& server, const VyxTest::TemporaryFolder& folder,
                                 bool dropOnRelease = false)
{
    const std::string target = folder.Path() + "/downloads";
    EXPECT_TRUE(QDir().mkpath(QString::fromStdString(target)));
    WriteListedFile(folder.Path() + "/served.zip", std::string(3u << 20, 's'));
    ListedServer::Attachment held;
    held.form = ListedServer::Attachment::Form::Dime;
    held.filePath = folder.Path() + "/served.zip";
    held.holdAfterBytes = 1u << 20;
    if (dropOnRelease)
    {
        // the connection breaks once the transfer goes on
        held.dropAfterBytes = 2u << 20;
    }
    server.SetAttachment(held);
    return target;
}

// Takes the folder away under the transfers writing into it.
inline bool RemoveTransferFolder(const std::string& target)
{
    const QString path = QString::fromStdString(target);
    for (const QString& entry : QDir(path).entryList(QDir::Files | QDir::Hidden))
    {
        QFile::remove(path + "/" + entry);
    }
    return QDir().rmdir(path);
}

class ServerListAndWorkspace : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(StartServing(one, "srv-one"));
        ASSERT_TRUE(StartServing(two, "srv-two"));
        HoldNamesAsTheEnvironmentSays();
        recordOne = ListedRecord("urn:uuid:one", "srv-one", one.Url());
        recordTwo = ListedRecord("urn:uuid:two", "srv-two", two.Url());

        window = std::make_unique<vyxmaintenance::MainWindow>(QStringList{"127.0.0.1"});
        window->show();
        // An activation that reached the list after a click would be handled after the test's
        // first steps.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view = window->findChild<VyxWsdd::WsddConnectionView*>();
        workspace = window->findChild<vyxmaintenance::WorkspaceWidget*>();
        model = VyxWsdd::ConnectionController::GetInstance()->GetModel();
        model->AddSorted(recordOne);
        model->AddSorted(recordTwo);
    }

    void TearDown() override
    {
        if (folderDialogsAnswered)
        {
            vyxmaintenance::WorkspaceWidget::SetFolderChooser(previousChooser);
        }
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

    // A test mode: VYX_TEST_NAME_HOLD_POLLS=N holds every information answer of both servers N
    // poll intervals, unless a case sets its own reply (a slow name, not another machine).
    void HoldNamesAsTheEnvironmentSays()
    {
        const int polls = qEnvironmentVariableIntValue("VYX_TEST_NAME_HOLD_POLLS");
        for (ListedServer* server : {&one, &two})
        {
            if (polls > 0)
            {
                server->SetReply(ListedServer::Operation::ServiceFetchInformation,
                                 ListedServer::Reply::Answer(std::chrono::milliseconds(polls * kPollMs)));
            }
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

    // Presses the server's row and waits until the server has had the connection's three first
    // requests, the workspace lists the server's collections and sources, and the server's
    // information answer has been taken: it is known by its name. The sources are not waited
    // for when the test holds their answer.
    void PressAndConnect(const WebServiceInfoPtr& record, ListedServer& server, bool sourcesHeld = false)
    {
        const int row = RowOf(record);
        ASSERT_GE(row, 0);
        const std::size_t namedBefore = InformationTaken(log);
        const auto asked = [&server]
        {
            return std::vector<int>{
                CountListedRequests(server, ListedServer::Operation::ServiceFetchInformation),
                CountListedRequests(server, ListedServer::Operation::LogList),
                CountListedRequests(server, ListedServer::Operation::LogListCollections)};
        };
        const std::vector<int> before = asked();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const std::vector<int> now = asked();
                for (std::size_t i = 0; i < now.size(); ++i)
                {
                    if (now[i] <= before[i])
                    {
                        return false;
                    }
                }
                // The sources' answer may come last: "Save as" needs them.
                return Collections() == static_cast<int>(server.Collections().size()) &&
                       (sourcesHeld || !ShownSources().empty()) && InfoLabel().contains("srv-") &&
                       InformationTaken(log) > namedBefore;
            },
            10000));
    }

    // srv-two's address listed by an entry of the settings in place of its record.
    WebServiceInfoPtr ListTwoByItsAddress()
    {
        const WebServiceInfoPtr entry = AddressEntry(two.Url());
        model->Remove(recordTwo);
        model->AddSorted(entry);
        return entry;
    }

    // The record selected until its server is known by its name, then srv-one: the record's next
    // selection is of a server that answered here before.
    void ConnectThenSelectOne(const WebServiceInfoPtr& record, ListedServer& server)
    {
        ASSERT_NO_FATAL_FAILURE(PressAndConnect(record, server));
        ASSERT_NO_FATAL_FAILURE(PressAndConnect(recordOne, one));
    }

    // A machine at an address of its own, with its own sources, collections and no tasks.
    static void BecomeAnotherMachine(ListedServer& server, const std::string& name)
    {
        server.SetServiceInformation({"1.0", name, "5.0"});
        server.SetSources(std::vector<ListedServer::Source>{{"ostrelws_c", "2024-06-01T00:00:00Z", 600}});
        server.SetCollections({"c.zip"});
        server.SetStatuses(std::vector<std::optional<ListedServer::Status>>{});
    }

    // srv-c's record names the address of the selected srv-two: the server there is asked who it
    // is, and holds its answer `hold`.
    void AnnounceAnotherRecordAtTwo(std::chrono::milliseconds hold)
    {
        two.SetReply(ListedServer::Operation::ServiceFetchInformation, ListedServer::Reply::Answer(hold));
        const int asked = CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation);
        model->AddSorted(ListedRecord("urn:uuid:c", "srv-c", two.Url()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            { return CountListedRequests(two, ListedServer::Operation::ServiceFetchInformation) > asked; },
            10000))
            << "the server at the address was not asked who it is";
    }

    static QString Address(const ListedServer& server) { return QString::fromStdString(server.Url()).mid(7); }

    void ClickRow(const WebServiceInfoPtr& record)
    {
        const int row = RowOf(record);
        ASSERT_GE(row, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    // The source types the create page shows.
    std::vector<std::string> ShownSources() const
    {
        std::vector<std::string> types;
        for (const auto* entry : workspace->findChild<vyxmaintenance::CreateLogWidget*>()
                                     ->findChildren<vyxmaintenance::LogEntryWidget*>())
        {
            types.push_back(entry->GetLogEntry().GetLogType());
        }
        return types;
    }

    // The folder dialog answers with the folder `answer` gives, after what it does, until the
    // test ends.
    void AnswerFolderDialogs(const std::function<std::string()>& answer)
    {
        const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
            [answer](QWidget*, const QString&, const QString&) { return QString::fromStdString(answer()); });
        if (!folderDialogsAnswered)
        {
            previousChooser = previous;
            folderDialogsAnswered = true;
        }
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
    // The task page's kind, state and details of the command's rows.
    // Waits until two task polls of the server have shown on the page, each asked after the one
    // before had shown: a row the page showed before has stood through a whole poll. The
    // server reports `reported` besides their marks, which are new at every call.
    void WaitForTwoTaskPolls(ListedServer& server,
                             std::vector<std::optional<ListedServer::Status>> reported = {})
    {
        reported.emplace_back();
        for (int poll = 0; poll < 2; ++poll)
        {
            const std::string mark = "poll-mark-" + std::to_string(++pollMarks);
            reported.back() = FinishedTask(mark, "ct_loggather");
            server.SetStatuses(reported);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows(mark).empty(); }, 20000)) << mark;
        }
    }

    std::vector<std::vector<QString>> TaskRows(const std::string& commandId) const
    {
        const auto* tasks = workspace->findChild<vyxmaintenance::ListLogStatusModel*>();
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < tasks->rowCount(); ++row)
        {
            const vyxmaintenance::CommandStatusPtr status = tasks->GetStatusAtIndex(row);
            if (status && status->GetCommandId().toStdString() == commandId)
            {
                rows.push_back({tasks->index(row, 0).data().toString(),
                                tasks->index(row, 2).data().toString(),
                                tasks->index(row, 3).data().toString()});
            }
        }
        return rows;
    }
    // The command identifier of the server's last request of the kind.
    static std::string LastCommandId(const ListedServer& server, ListedServer::Operation operation)
    {
        std::string id;
        for (const ListedServer::Request& request : server.Requests())
        {
            if (request.operation == operation && request.status)
            {
                id = request.status->commandId;
            }
        }
        return id;
    }

    // The user's choices on the create page once the server's two sources are listed: the
    // first unticked (its type in `untickedType`), the span narrowed to 45 minutes from
    // NarrowedStart.
    void ChooseTheSecondSourceAndNarrowTheSpan(std::string& untickedType)
    {
        auto* page = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
        ASSERT_TRUE(QTest::qWaitFor(
            [page] { return page->findChildren<vyxmaintenance::LogEntryWidget*>().size() == 2; }, 10000));
        vyxmaintenance::LogEntryWidget* unticked =
            page->findChildren<vyxmaintenance::LogEntryWidget*>().at(0);
        untickedType = unticked->GetLogEntry().GetLogType();
        unticked->findChild<QCheckBox*>()->setChecked(false);
        page->findChild<QDateTimeEdit*>("LogStartEdit")->setDateTime(NarrowedStart());
        page->findChild<QDateTimeEdit*>("LogEndEdit")->setDateTime(NarrowedStart().addSecs(2700));
    }
    static QDateTime NarrowedStart() { return QDateTime(QDate(2024, 5, 6), QTime(8, 30), Qt::UTC); }

    // srv-two listing two sources, selected, with the user's work on it: the choices of
    // ChooseTheSecondSourceAndNarrowTheSpan and the Failed row of a download (`failed`).
    void SelectTwoWithTheUsersWork(std::string& untickedType, std::string& failed)
    {
        two.SetSources(std::vector<ListedServer::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                         {"dornikagentlogs", "2024-05-06T08:00:00Z", 7200}});
        PressAndConnect(recordTwo, two);
        ASSERT_NO_FATAL_FAILURE(ChooseTheSecondSourceAndNarrowTheSpan(untickedType));
        failed = FailedDownloadOfTwo();
        ASSERT_FALSE(failed.empty());
    }

    // The choices of ChooseTheSecondSourceAndNarrowTheSpan and the row of the failed download
    // `failed` are still there, and no box has opened.
    void ExpectTheUsersWorkKept(const std::string& untickedType, const std::string& failed)
    {
        const vyxmaintenance::LogEntryList chosen =
            workspace->findChild<vyxmaintenance::CreateLogWidget*>()->GetLogSources();
        ASSERT_EQ(1, chosen.size());
        EXPECT_NE(untickedType, chosen.at(0).GetLogType());
        EXPECT_EQ(NarrowedStart(), workspace->findChild<vyxmaintenance::CreateLogWidget*>()->GetLogStart());
        ASSERT_EQ(1u, TaskRows(failed).size());
        EXPECT_EQ("Failed", TaskRows(failed)[0][1]);
        EXPECT_TRUE(VyxTest::OpenBoxes("Connection Error").isEmpty());
        EXPECT_TRUE(boxes.Boxes().empty());
    }

    // Downloads a.zip from srv-two (or the server) into a folder that is not there, where it
    // fails at once; returns the command's identifier once its row says Failed, else an empty
    // text.
    std::string FailedDownloadOfTwo() { return FailedDownloadOf(two); }
    std::string FailedDownloadOf(ListedServer& server)
    {
        const auto previous = vyxmaintenance::WorkspaceWidget::SetFolderChooser(
            [this](QWidget*, const QString&, const QString&)
            { return QString::fromStdString(scratch.Path() + "/missing"); });
        workspace->SlotFetch({"a.zip"});
        vyxmaintenance::WorkspaceWidget::SetFolderChooser(previous);
        std::string failed;
        const bool shown = QTest::qWaitFor(
            [&]
            {
                failed = LastCommandId(server, ListedServer::Operation::LogFetchCollection);
                return !failed.empty() && TaskRows(failed).size() == 1 && TaskRows(failed)[0][1] == "Failed";
            },
            10000);
        return shown ? failed : std::string();
    }

    // srv-two serves a 3 MiB package that stops after 1 MiB until released (and then breaks off
    // with `dropOnRelease`); returns the empty folder made for the transfers.
    std::string HoldTransfersOfTwo(const VyxTest::TemporaryFolder& folder, bool dropOnRelease = false)
    {
        return HoldTransfers(two, folder, dropOnRelease);
    }

    // srv-two connected, its download of a.zip into the folder made in `folder` held after 1 MiB
    // (then broken off with `dropOnRelease`); `target` is that folder. Returns the download's
    // command identifier, empty when it did not start.
    std::string DownloadHeldByTwo(const VyxTest::TemporaryFolder& folder, bool dropOnRelease,
                                  std::string& target)
    {
        target = HoldTransfersOfTwo(folder, dropOnRelease);
        const std::string chosen = target;
        AnswerFolderDialogs([chosen] { return chosen; });
        PressAndConnect(recordTwo, two);
        workspace->SlotFetch({"a.zip"});
        if (!VyxTest::WaitForHeldTransfers(two, 1, 10000))
        {
            return std::string();
        }
        return LastCommandId(two, ListedServer::Operation::LogFetchCollection);
    }

    // srv-two connected, and a task poll of it shown: its next poll comes an interval later.
    void ConnectTwoAndShowATaskPoll()
    {
        PressAndConnect(recordTwo, two);
        two.SetStatuses(
            std::vector<std::optional<ListedServer::Status>>{FinishedTask("poll-mark", "ct_loggather")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !TaskRows("poll-mark").empty(); }, 15000));
    }

    // Another server answered at srv-two's address than the one the status line named at the
    // press (`shown`): nothing of the operation reached the machine there, and the one box says
    // why.
    void ExpectNothingSentToAnotherServerAtTwo(ListedServer::Operation operation,
                                               const QString& shown = "srv-two") const
    {
        EXPECT_EQ(0, CountListedRequests(two, operation));
        const QList<VyxGui::Messagebox*> told = VyxTest::OpenBoxes("Connection Error");
        ASSERT_EQ(1, told.size());
        EXPECT_EQ("Another server answers at " + Address(two) + " in place of " + shown +
                      ": nothing was started.",
                  told.first()->text());
    }

    // Waits until the status line says the server does not answer; `unread` is what it said of a
    // name that could not be read meanwhile, if anything.
    bool CalledSilent(QString& unread) const
    {
        return QTest::qWaitFor(
            [&]
            {
                if (InfoLabel().endsWith("could not be read.") && unread.isEmpty())
                {
                    unread = InfoLabel();
                }
                return InfoLabel().endsWith(" does not answer.");
            },
            10000);
    }

    // The list shows no row selected and none current, the workspace its empty state.
    void ExpectNothingSelected(const char* when) const
    {
        EXPECT_FALSE(view->selectionModel()->hasSelection()) << when << ": " << SelectedUrl().toStdString();
        EXPECT_FALSE(view->currentIndex().isValid()) << when;
        EXPECT_FALSE(ShowsCreatePage()) << when;
        EXPECT_EQ("Current server: ", InfoLabel()) << when;
    }

    // Polls every half second, the log sources every 10 s: the tests wait for polls, not for
    // the program's 5 s and 60 s.
    static constexpr int kPollMs = 500;
    VyxTest::PollIntervals pollIntervals{kPollMs, 10000};
    ListedServer one;
    ListedServer two;
    WebServiceInfoPtr recordOne;
    WebServiceInfoPtr recordTwo;
    VyxTest::LogCapture log;
    VyxTest::BoxRecorder boxes;
    VyxTest::ScopedDataHome dataHome;
    VyxTest::TemporaryFolder scratch;
    bool folderDialogsAnswered = false;
    int pollMarks = 0;
    vyxmaintenance::WorkspaceWidget::FolderChooser previousChooser;
    std::unique_ptr<vyxmaintenance::MainWindow> window;
    VyxWsdd::WsddConnectionView* view = nullptr;
    vyxmaintenance::WorkspaceWidget* workspace = nullptr;
    VyxWsdd::ConnectionModel* model = nullptr;
};

// Every operation of the server replies so: a machine that hangs, or one that drops every
// connection.
inline void ReplyToEverything(ListedServer& server, const ListedServer::Reply& reply)
{
    for (const ListedServer::Operation operation :
         {ListedServer::Operation::ServiceFetchInformation,
          ListedServer::Operation::LogCreateAndFetchCollection, ListedServer::Operation::LogCreateCollection,
          ListedServer::Operation::LogList, ListedServer::Operation::LogListCollections,
          ListedServer::Operation::LogFetchCollection, ListedServer::Operation::LogDeleteCollection,
          ListedServer::Operation::LogDeleteAllCollections, ListedServer::Operation::LogStatus})
    {
        server.SetReply(operation, reply);
    }
}

// Holds every answer far beyond the tests' waits.
inline void HangEveryAnswer(ListedServer& server)
{
    ReplyToEverything(server, ListedServer::Reply::Answer(std::chrono::seconds(600)));
}

// One case of a parameterised test: its name names the case in the test's name and output.
template <typename Case> struct Road
{
    const char* name;
    Case is;
};

template <typename Case> void PrintTo(const Road<Case>& road, std::ostream* os)
{
    *os << road.name;
}

template <typename Case> std::string RoadName(const testing::TestParamInfo<Road<Case>>& info)
{
    return info.param.name;
}

// The fixture of the cases of one road.
template <typename Case>
class ServerListRoads : public ServerListAndWorkspace, public testing::WithParamInterface<Road<Case>>
{
};

} // namespace ServerListTest
