// The workspace against loopback test servers: connecting, the pages' requests, switching
// servers and falling back to the empty state.
#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/client/app/CreateLogWidget.h"
#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/ListLogWidget.h"
#include "vyxmaintenance/client/app/LogEntryWidget.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

using vyxmaintenance::WorkspaceWidget;
using VyxWsdd::WebServiceInfo;
using VyxWsdd::WebServiceInfoPtr;
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

namespace
{

WebServiceInfoPtr Record(const std::string& name, const std::string& urls, bool local = true)
{
    return VyxTest::ServerRecord(name, urls, local);
}

int CountRequests(const Server& server, Operation operation)
{
    int count = 0;
    for (const Server::Request& request : server.Requests())
    {
        count += request.operation == operation;
    }
    return count;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// The non-modal connection error boxes that are open.
QList<VyxGui::Messagebox*> OpenConnectionErrors()
{
    return VyxTest::OpenBoxes("Connection Error");
}

VyxGui::Messagebox* OpenConnectionError()
{
    return OpenConnectionErrors().value(0);
}

QString ConnectionErrorText(const std::string& url)
{
    return "Could not request log list from server: " + QString::fromStdString(url) +
           ".\nNo connection to server available.";
}

class WorkspaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        // The info label drops this port.
        ASSERT_TRUE(server.Start(8070));
        server.SetServiceInformation({"1.0", "Server A", "3.0"});
        server.SetSources(std::vector<Server::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200},
                                                      {"ostrelchannel1", "2024-05-06T09:00:00Z", 7200}});
        server.SetCollections({"a.zip", "b.zip"});
        // The information answer comes first, so the label shows the server's own name.
        server.SetReply(Operation::LogList, Server::Reply::Answer(std::chrono::milliseconds(300)));
        previousChooser = WorkspaceWidget::SetFolderChooser(
            [this](QWidget*, const QString& title, const QString& startFolder)
            {
                chooserCalls.emplace_back(title, startFolder);
                if (whileChoosing)
                {
                    whileChoosing();
                }
                return chosenFolder;
            });
        NewWorkspace();
    }

    void NewWorkspace()
    {
        workspace = new WorkspaceWidget;
        workspace->resize(900, 600);
        workspace->show();
        createPage = workspace->findChild<vyxmaintenance::CreateLogWidget*>();
        stack = qobject_cast<QStackedWidget*>(createPage->parentWidget());
        listPage = workspace->findChild<vyxmaintenance::ListLogWidget*>();
        statusPage = workspace->findChild<vyxmaintenance::ListLogStatusWidget*>();
    }

    void TearDown() override
    {
        delete workspace.data();
        for (VyxGui::Messagebox* box : OpenConnectionErrors())
        {
            box->close();
        }
        server.Stop();
        WorkspaceWidget::SetFolderChooser(previousChooser);
        // Let finished command threads hand their objects back for deletion.
        QTest::qWait(200);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 5000));
        while (QApplication::overrideCursor())
        {
            QApplication::restoreOverrideCursor();
        }
    }

    // Gathers and downloads stream this file as a DIME attachment.
    void ServeFile(const std::string& path, const std::string& content)
    {
        WriteFile(path, content);
        Server::Attachment attachment;
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = path;
        server.SetAttachment(attachment);
    }

    void Select(const QList<WebServiceInfoPtr>& entries) { workspace->SlotActiveUrlChanged(entries); }

    // Selects the record and waits for its first list of log sources.
    void Connect(const WebServiceInfoPtr& record)
    {
        Select({record});
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Sources().isEmpty(); }, 10000));
    }

    QString InfoLabel() const
    {
        return workspace->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text();
    }
    bool ShowsCreatePage() const
    {
        const QLabel* placeholder = qobject_cast<QLabel*>(stack->currentWidget());
        EXPECT_TRUE(stack->currentWidget() == createPage ||
                    (placeholder && placeholder->text() == "Choose a server to start log collecting."));
        return stack->currentWidget() == createPage;
    }

    QStringList Sources() const
    {
        QStringList names;
        for (QCheckBox* box : createPage->findChildren<QCheckBox*>())
        {
            if (!box->text().isEmpty())
            {
                names << box->text();
            }
        }
        names.sort();
        return names;
    }

    QStringList Collections() const
    {
        QTableWidget* table = listPage->findChild<QTableWidget*>();
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
        {
            names << table->item(row, 0)->text();
        }
        return names;
    }

    // Task states as the filter leaves them, sorted: the server's list has no order.
    QStringList Tasks() const
    {
        const QAbstractItemModel* model = statusPage->findChild<QTableView*>()->model();
        QStringList states;
        for (int row = 0; row < model->rowCount(); ++row)
        {
            states << model->index(row, 2).data().toString();
        }
        states.sort();
        return states;
    }

    static QPushButton* Button(QWidget* page, const QString& text)
    {
        for (QPushButton* button : page->findChildren<QPushButton*>())
        {
            if (button->text() == text)
            {
                return button;
            }
        }
        return nullptr;
    }

    // Polls every half second, the log sources every 10 s: the tests wait for polls, not for
    // the program's 5 s and 60 s.
    VyxTest::PollIntervals pollIntervals{500, 10000};
    Server server;
    VyxTest::LogCapture log;
    VyxTest::BoxRecorder boxes;
    VyxTest::TemporaryFolder folder;
    QString chosenFolder = QString::fromStdString(folder.Path());
    std::vector<std::pair<QString, QString>> chooserCalls;
    // What happens while the folder chooser is open.
    std::function<void()> whileChoosing;
    WorkspaceWidget::FolderChooser previousChooser;
    QPointer<WorkspaceWidget> workspace;
    QStackedWidget* stack = nullptr;
    vyxmaintenance::CreateLogWidget* createPage = nullptr;
    vyxmaintenance::ListLogWidget* listPage = nullptr;
    vyxmaintenance::ListLogStatusWidget* statusPage = nullptr;
};

Server::Status Task(const std::string& id, const std::string& state, double percent)
{
    Server::Status status;
    status.commandId = id;
    status.clientIp = "127.0.0.1";
    status.commandType = "ct_fetchlog";
    status.commandStatus = state;
    status.progressPercent = percent;
    status.progressDetails = "details of " + id;
    return status;
}

// One session: connect, follow the server, switch to another one, lose it at its next poll
// of the log sources.
TEST_F(WorkspaceTest, FollowsTheSelectedServerUntilItStopsAnswering)
{
    server.SetStatuses(std::vector<std::optional<Server::Status>>{Task("1", "cs_finished", 100),
                                                                  Task("2", "cs_running", 40)});
    EXPECT_EQ("", InfoLabel());
    EXPECT_FALSE(ShowsCreatePage());

    // The first URL lies in no local subnet; the loopback one does.
    Select({Record("Server A", "http://10.255.0.1:8070 http://127.0.0.1:8070")});
    EXPECT_TRUE(ShowsCreatePage());
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::BusyCursor, QApplication::overrideCursor()->shape());
    // Named at once: a press is for the name the status line shows.
    EXPECT_EQ("Current server: Server A (127.0.0.1)", InfoLabel());

    ASSERT_TRUE(QTest::qWaitFor([this] { return !Sources().isEmpty(); }, 10000));
    EXPECT_EQ(QStringList({"Channel 1", "Logs"}), Sources());
    EXPECT_EQ("Current server: Server A (127.0.0.1)", InfoLabel());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_FALSE(log.Contains(3, "Maintenance", "fallback")) << log.Dump();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Collections().isEmpty(); }, 10000));
    EXPECT_EQ(QStringList({"a.zip", "b.zip"}), Collections());

    // Task statuses come with the polls.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Tasks().isEmpty(); }, 12000));
    EXPECT_EQ(QStringList({"Finished", "Running"}), Tasks());
    server.SetStatuses(
        std::vector<std::optional<Server::Status>>{Task("2", "cs_finished", 100), Task("3", "cs_failed", 0)});
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tasks().contains("Failed"); }, 12000));
    EXPECT_EQ(2, Tasks().size());
    Button(statusPage, "Filter finished")->click();
    EXPECT_EQ(QStringList({"Failed"}), Tasks());

    // Another server: its label at once, the old server's rows gone.
    Server other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation({"1.0", "Server B", "3.0"});
    other.SetSources(std::vector<Server::Source>{{"dornikagentlogs", "2024-05-06T08:00:00Z", 60}});
    other.SetCollections({"c.zip"});
    other.SetReply(Operation::LogList, Server::Reply::Answer(std::chrono::milliseconds(300)));
    const QString otherUrl = QString::fromStdString(other.Url());
    Select({Record("Server B", other.Url())});
    EXPECT_EQ("Current server: Server B (" + otherUrl.mid(7) + ")", InfoLabel());
    EXPECT_TRUE(Collections().isEmpty());
    EXPECT_TRUE(Tasks().isEmpty());
    EXPECT_NE(nullptr, QApplication::overrideCursor());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Sources() == QStringList({"Agent logs"}); }, 10000));
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    ASSERT_TRUE(QTest::qWaitFor([this] { return Collections() == QStringList({"c.zip"}); }, 10000));

    // The pollers ask the server only once it has answered its information query.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return log.Contains(5, "Maintenance Client", "Got Server Infomation successfully Name: Server B");
        },
        10000));
    // Failed polls of the tasks leave the pages alone; the failed poll of the log sources drops
    // the server.
    log.Clear();
    other.Stop();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return log.Contains(3, "Maintenance Client", "Command Failed"); }, 10000));
    EXPECT_EQ(nullptr, OpenConnectionError());
    EXPECT_TRUE(ShowsCreatePage());
    EXPECT_EQ(QStringList({"c.zip"}), Collections());
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenConnectionError() != nullptr; }, 75000));
    EXPECT_EQ("Could not request log list from server: " + otherUrl + ".\nNo connection to server available.",
              OpenConnectionError()->text());
    EXPECT_FALSE(ShowsCreatePage());
    EXPECT_EQ("Current server: ", InfoLabel());
    EXPECT_TRUE(Collections().isEmpty());
    OpenConnectionError()->close();
    EXPECT_TRUE(boxes.Boxes().empty());

    // A new selection of the server connects from scratch: it asks who the server is (and again
    // after every poll, so the count only grows).
    server.ClearRequests();
    Select({Record("Server A", server.Url())});
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return CountRequests(server, Operation::ServiceFetchInformation) > 0; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Sources() == QStringList({"Channel 1", "Logs"}); }, 10000));
}

TEST_F(WorkspaceTest, SaveAsGathersTheShownSpanIntoTheChosenFolder)
{
    QDir().mkpath(QString::fromStdString(folder.Path() + "/server-side"));
    ServeFile(folder.Path() + "/server-side/collection_2024.zip", std::string(100000, 'z'));
    const QString target = chosenFolder + "/target";
    QDir().mkpath(target);
    // A chooser answer naming a new "untitled" entry stands for its folder.
    chosenFolder = target + "/untitled";

    Connect(Record("Server A", server.Url()));
    createPage->findChild<vyxmaintenance::LogEntryWidget*>("Channel 1")
        ->findChild<QCheckBox*>()
        ->setChecked(false);
    QDateTimeEdit* start = createPage->findChild<QDateTimeEdit*>("LogStartEdit");
    QDateTimeEdit* end = createPage->findChild<QDateTimeEdit*>("LogEndEdit");
    start->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 30, 15), Qt::UTC));
    end->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(10, 45), Qt::UTC));

    Button(createPage, "Save as")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(target + "/collection_2024.zip"); }, 10000));

    ASSERT_EQ(1u, chooserCalls.size());
    EXPECT_EQ("Save log file into", chooserCalls[0].first);
    EXPECT_EQ(QDir::homePath(), chooserCalls[0].second);
    std::vector<Server::Request> gathers;
    for (const Server::Request& request : server.Requests())
    {
        if (request.operation == Operation::LogCreateAndFetchCollection)
        {
            gathers.push_back(request);
        }
    }
    ASSERT_EQ(1u, gathers.size());
    EXPECT_EQ(target.toStdString(), gathers[0].folder);
    ASSERT_TRUE(gathers[0].sources.has_value());
    ASSERT_EQ(1u, gathers[0].sources->size());
    const Server::Source& sent = gathers[0].sources->at(0);
    EXPECT_EQ("systemlogs", sent.type);
    // What the editors hold, in the server's own time spec.
    EXPECT_EQ(start->dateTime().toString(Qt::ISODate).toStdString(), sent.startTime);
    EXPECT_EQ("2024-05-06T08:30:15Z", sent.startTime);
    EXPECT_EQ(start->dateTime().secsTo(end->dateTime()), sent.durationSeconds);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ReadFile(target.toStdString() + "/collection_2024.zip") == std::string(100000, 'z'); },
        5000));
    EXPECT_TRUE(boxes.Boxes().empty());

    // The next chooser starts in the folder used last; a cancel sends nothing.
    chosenFolder.clear();
    Button(createPage, "Save as")->click();
    ASSERT_EQ(2u, chooserCalls.size());
    EXPECT_EQ(target, chooserCalls[1].second);
    QTest::qWait(300);
    EXPECT_EQ(1, CountRequests(server, Operation::LogCreateAndFetchCollection));
}

TEST_F(WorkspaceTest, DownloadSkipsLocalFilesAndRefusesNamesThatAreNoPlainFileName)
{
    ServeFile(folder.Path() + "/served.zip", "served content");
    server.SetCollections({"a.zip", "b.zip", "../escape.zip", "sub/c.zip", "..", "c.zip"});
    const QString target = chosenFolder + "/downloads";
    QDir().mkpath(target);
    chosenFolder = target;
    WriteFile(target.toStdString() + "/b.zip", "mine");

    Connect(Record("Server A", server.Url()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Collections().size() == 6; }, 10000));
    listPage->findChild<QTableWidget*>()->selectAll();
    Button(listPage, "Download")->click();

    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Download Error", boxes.Boxes()[0].title);
    EXPECT_EQ("The following files already exists locally.\nb.zip\n"
              "The following file names are not allowed.\n../escape.zip\nsub/c.zip\n..",
              boxes.Boxes()[0].text);
    EXPECT_EQ(VyxGui::Messagebox::Warning, boxes.Boxes()[0].icon);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(target + "/a.zip") && QFile::exists(target + "/c.zip"); }, 10000));
    QTest::qWait(300);
    std::vector<std::string> fetched;
    for (const Server::Request& request : server.Requests())
    {
        if (request.operation == Operation::LogFetchCollection)
        {
            fetched.push_back(request.logFileName);
        }
    }
    std::sort(fetched.begin(), fetched.end());
    EXPECT_EQ(std::vector<std::string>({"a.zip", "c.zip"}), fetched);
    EXPECT_EQ("mine", ReadFile(target.toStdString() + "/b.zip"));
    EXPECT_FALSE(QFile::exists(chosenFolder + "/../escape.zip"));
    for (const char* name : {"../escape.zip", "sub/c.zip", ".."})
    {
        EXPECT_TRUE(log.Contains(3, "Maintenance",
                                 std::string("logfile with invalid name requested. Ignore: ") + name))
            << name;
    }

    // Empty names from the page are logged and skipped, without a box.
    boxes.Clear();
    workspace->SlotFetch({""});
    workspace->SlotDelete("");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(log.Contains(3, "Maintenance", "logfile with empty name requested. Ignore."));
    EXPECT_TRUE(log.Contains(3, "Maintenance", "delete logfile with empty name requested. Ignore."));
}

TEST_F(WorkspaceTest, FailedFirstListOfLogSourcesDropsTheServer)
{
    server.SetReply(Operation::LogList, Server::Reply::Fault(Server::Reply::Kind::ReceiverFault, "no logs"));
    Select({Record("Server A", server.Url())});
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenConnectionError() != nullptr; }, 10000));
    EXPECT_EQ("Could not request log list from server: " + QString::fromStdString(server.Url()) +
                  ".\nNo connection to server available.",
              OpenConnectionError()->text());
    EXPECT_FALSE(ShowsCreatePage());
    EXPECT_EQ("Current server: ", InfoLabel());

    // The box took the place of the busy cursor on the stack: the busy one shows until it closes.
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::BusyCursor, QApplication::overrideCursor()->shape());
    OpenConnectionError()->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 5000));
}

TEST_F(WorkspaceTest, RefusedUrlGivesTheConnectionErrorAndTheEmptyState)
{
    Connect(Record("Server A", server.Url()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Collections().isEmpty(); }, 10000));

    // None of them lies in a local subnet: the first URL is taken, then prefixed.
    struct Case
    {
        std::string urls;
        std::string taken;
        std::string url;
    };
    const Case cases[] = {
        {"http://maintenance-host:8070 http://127.0.0.1:8070", "http://maintenance-host:8070",
         "http://maintenance-host:8070"},
        {"HTTP://127.0.0.1:8070", "HTTP://127.0.0.1:8070", "http://HTTP://127.0.0.1:8070"},
        {"", "", "http://"},
    };
    for (const Case& c : cases)
    {
        boxes.Clear();
        log.Clear();
        Select({Record("Refused", c.urls, false)});
        ASSERT_EQ(1u, boxes.Boxes().size()) << c.url;
        EXPECT_EQ("Connection Error", boxes.Boxes()[0].title);
        EXPECT_EQ("Could not determine server for chosen URL.", boxes.Boxes()[0].text);
        EXPECT_TRUE(log.Contains(3, "Maintenance",
                                 "Could not determine common subnet IP with server use fallback: " + c.taken))
            << log.Dump();
        EXPECT_TRUE(log.Contains(3, "Maintenance",
                                 "Could not connect to server with IP " + c.url +
                                     " - exception: Your URL is not formatted correctly!"))
            << log.Dump();
        EXPECT_FALSE(ShowsCreatePage());
        EXPECT_EQ("Current server: ", InfoLabel());
        EXPECT_TRUE(Collections().isEmpty());
        EXPECT_EQ(nullptr, QApplication::overrideCursor());
    }
}

TEST_F(WorkspaceTest, SelectionOfNoneOrSeveralServers)
{
    const WebServiceInfoPtr record = Record("Server A", server.Url());
    Connect(record);
    // The information request may arrive after the lists.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !Collections().isEmpty() && CountRequests(server, Operation::ServiceFetchInformation) == 1;
        },
        10000));

    Select({record, Record("Server B", "http://127.0.0.1:9")});
    EXPECT_FALSE(ShowsCreatePage());
    EXPECT_EQ("Current server: Server A (127.0.0.1)", InfoLabel());
    EXPECT_FALSE(Collections().isEmpty());

    // The connected server alone again changes nothing, not even the page shown.
    Select({record});
    EXPECT_FALSE(ShowsCreatePage());
    // A reconnection would ask at once, before the next status poll's request arrives.
    const int polls = CountRequests(server, Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountRequests(server, Operation::LogStatus) > polls; }, 10000));
    EXPECT_EQ(1, CountRequests(server, Operation::ServiceFetchInformation));

    Select({});
    EXPECT_FALSE(ShowsCreatePage());
    EXPECT_EQ("Current server: ", InfoLabel());
    EXPECT_TRUE(Collections().isEmpty());
}

TEST_F(WorkspaceTest, ControllerGoesWhenTheApplicationQuits)
{
    const WebServiceInfoPtr record = Record("Server A", server.Url());
    Connect(record);
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));

    // Without a controller the same server connects anew: a new controller asks who it is. Every
    // poll asks again, so the count only grows from what it was when the old one went.
    const int asked = CountRequests(server, Operation::ServiceFetchInformation);
    Select({record});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return CountRequests(server, Operation::ServiceFetchInformation) > asked; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 10000));
}

// While the file of a download or gather still arrives, held by the server, its row says so with
// the bytes on disk (of how many, where the server said), although the server reports the task
// finished, as a real server does once it has sent; once the file is stored, the server's report
// shows.
TEST_F(WorkspaceTest, ARowSaysThatItsFileIsStillArrivingUntilItIsStored)
{
    const struct
    {
        bool gather;
        bool chunked; // the server does not say how large the file is
    } cases[] = {{false, false}, {true, true}};
    const std::string served = folder.Path() + "/served.zip";
    const qint64 size = 3 << 20;
    WriteFile(served, std::string(size, 's'));
    Connect(Record("Server A", server.Url()));
    const auto* tasks = statusPage->findChild<vyxmaintenance::ListLogStatusModel*>();
    const auto row = [&](const std::string& id)
    {
        QStringList cells;
        for (int row = 0; row < tasks->rowCount(); ++row)
        {
            if (tasks->GetStatusAtIndex(row)->GetCommandId().toStdString() == id)
            {
                for (int column = 0; column < tasks->columnCount(); ++column)
                {
                    cells << tasks->index(row, column).data().toString();
                }
            }
        }
        return cells;
    };
    int held = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gather ? "gather" : "download");
        Server::Attachment attachment;
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = served;
        attachment.chunked = c.chunked;
        attachment.holdAfterBytes = 1u << 20;
        server.SetAttachment(attachment);
        chosenFolder = QString::fromStdString(folder.Path()) + (c.gather ? "/gathered" : "/downloaded");
        ASSERT_TRUE(QDir().mkpath(chosenFolder));
        c.gather ? workspace->SlotGather() : workspace->SlotFetch({"a.zip"});
        ASSERT_TRUE(VyxTest::WaitForHeldTransfers(server, ++held, 10000));
        std::string id;
        for (const Server::Request& request : server.Requests())
        {
            if (request.operation != Operation::LogStatus && request.status)
            {
                id = request.status->commandId;
            }
        }
        ASSERT_FALSE(id.empty());
        Server::Status reported = Task(id, "cs_finished", 100);
        reported.commandType = c.gather ? "ct_loggather" : "ct_fetchlog";
        reported.progressDetails = "Finished streaming of file";
        server.SetStatuses(std::vector<std::optional<Server::Status>>{reported});
        const int polls = CountRequests(server, Operation::LogStatus);

        const QString kind = c.gather ? "Gather logs" : "Download log collection";
        const QString name = c.gather ? "served.zip" : "a.zip";
        const QString part = chosenFolder + "/" + name + ".part";
        const qint64 total = c.chunked ? -1 : size;
        QStringList receiving;
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const qint64 arrived = QFileInfo(part).size();
                receiving = {kind, c.chunked ? QString() : QVariant(arrived * 100.0 / size).toString(),
                             "Running", vyxmaintenance::ListLogStatusModel::ReceivingDetails(arrived, total)};
                // after a poll that reported the task finished
                return CountRequests(server, Operation::LogStatus) >= polls + 2 && arrived > 0 &&
                       row(id) == receiving;
            },
            10000))
            << row(id).join(" | ").toStdString() << ", expected " << receiving.join(" | ").toStdString();

        server.ReleaseHeld();
        const QStringList finished = {kind, "100", "Finished", "Finished streaming of file"};
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QFile::exists(chosenFolder + "/" + name) && row(id) == finished; }, 10000))
            << row(id).join(" | ").toStdString();
        EXPECT_FALSE(QFile::exists(part));
    }
}

// The page shows the tasks in the order of the server's answer, with enough of them that a hash
// of their identifiers would order them otherwise; a task that comes moves none of the others.
TEST_F(WorkspaceTest, TheTaskPageShowsTheServersOrder)
{
    std::vector<std::optional<Server::Status>> reported;
    QStringList order;
    for (int task = 0; task < 29; ++task)
    {
        const std::string id = "{" + std::to_string(task * 7919 % 1000) + "-task}";
        reported.push_back(Task(id, "cs_running", task));
        order << QString::fromStdString("details of " + id);
    }
    server.SetStatuses(reported);
    Connect(Record("Server A", server.Url()));
    const QAbstractItemModel* shown = statusPage->findChild<QTableView*>()->model();
    const auto details = [&]
    {
        QStringList texts;
        for (int row = 0; row < shown->rowCount(); ++row)
        {
            texts << shown->index(row, 3).data().toString();
        }
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return details() == order; }, 10000))
        << details().join(", ").toStdString();
    std::vector<QPersistentModelIndex> rows;
    for (int row = 0; row < shown->rowCount(); ++row)
    {
        rows.emplace_back(shown->index(row, 0));
    }

    reported.push_back(Task("{30th}", "cs_pending", 0));
    order << "details of {30th}";
    server.SetStatuses(reported);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details() == order; }, 10000))
        << details().join(", ").toStdString();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    {
        EXPECT_EQ(row, rows[row].row());
    }
}

// Once a gather's or download's file is stored, its row goes from the bytes received straight to
// the outcome, never back to what the server reported while the file arrived and never gone; the
// server's report of the task finished shows after. Also where the server's name comes late: a
// poll answered while the file arrived waits for it and is applied after the file was stored.
TEST_F(WorkspaceTest, AStoredTransfersRowGoesFromItsBytesStraightToItsOutcome)
{
    const std::string served = folder.Path() + "/served.zip";
    const qint64 size = 3 << 20;
    WriteFile(served, std::string(size, 's'));
    server.SetStatuses(std::vector<std::optional<Server::Status>>{Task("other", "cs_running", 5)});
    server.SetReportServedTasks(true);
    Connect(Record("Server A", server.Url()));
    const auto* tasks = statusPage->findChild<vyxmaintenance::ListLogStatusModel*>();
    const struct
    {
        bool gather;
        int nameMs; // how late the server's name answers
    } cases[] = {{false, 0}, {true, 0}, {false, 1500}, {true, 1500}};
    int held = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.gather ? "gather" : "download") << ", names in " << c.nameMs << " ms");
        // The press is decided by a prompt name (a name late by more than two polls refuses it);
        // the name slows down once the file is on its way.
        server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Answer());
        const int names = CountRequests(server, Operation::ServiceFetchInformation);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return CountRequests(server, Operation::ServiceFetchInformation) >= names + 2; }, 10000));
        Server::Attachment attachment;
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = served;
        attachment.chunked = c.gather;
        attachment.holdAfterBytes = 1u << 20;
        server.SetAttachment(attachment);
        chosenFolder = QString::fromStdString(folder.Path()) + "/" + QString::number(held);
        ASSERT_TRUE(QDir().mkpath(chosenFolder));
        // Every row the task shows, as it shows it, and where it shows none once it showed one.
        QString id;
        QStringList shown;
        const auto look = [&]
        {
            QString now = "no row";
            for (int row = 0; row < tasks->rowCount(); ++row)
            {
                const vyxmaintenance::CommandStatusPtr status = tasks->GetStatusAtIndex(row);
                if (id.isEmpty() || status->GetCommandId() != id)
                {
                    continue;
                }
                QStringList cells;
                for (int column = 0; column < tasks->columnCount(); ++column)
                {
                    cells << tasks->index(row, column).data().toString();
                }
                now = cells.join(" | ");
            }
            if (!id.isEmpty() && (shown.isEmpty() ? now != "no row" : shown.last() != now))
            {
                shown << now;
            }
        };
        const std::vector<QMetaObject::Connection> watches = {
            QObject::connect(tasks, &QAbstractItemModel::dataChanged, look),
            QObject::connect(tasks, &QAbstractItemModel::rowsInserted, look),
            QObject::connect(tasks, &QAbstractItemModel::rowsRemoved, look),
            QObject::connect(tasks, &QAbstractItemModel::layoutChanged, look)};
        c.gather ? workspace->SlotGather() : workspace->SlotFetch({"a.zip"});
        ASSERT_TRUE(VyxTest::WaitForHeldTransfers(server, ++held, 10000));
        server.SetReply(Operation::ServiceFetchInformation,
                        Server::Reply::Answer(std::chrono::milliseconds(c.nameMs)));
        for (const Server::Request& request : server.Requests())
        {
            if (request.operation != Operation::LogStatus && request.status)
            {
                id = QString::fromStdString(request.status->commandId);
            }
        }
        ASSERT_FALSE(id.isEmpty());
        const QString name = c.gather ? "served.zip" : "a.zip";
        // The server reports it running while its file arrives; with a late name, the file is
        // stored while a poll that reports it so waits for the name.
        const int polls = CountRequests(server, Operation::LogStatus);
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                look();
                return CountRequests(server, Operation::LogStatus) >= polls + (c.nameMs > 0 ? 1 : 2) &&
                       !shown.isEmpty() && shown.last().contains("Receiving file: ");
            },
            10000))
            << shown.join("\n").toStdString();
        server.ReleaseHeld();
        const QString kind = c.gather ? "Gather logs" : "Download log collection";
        const QString finished = kind + " | 100 | Finished | Finished streaming of file";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() && shown.last() == finished; }, 15000))
            << shown.join("\n").toStdString();
        for (const QMetaObject::Connection& watch : watches)
        {
            QObject::disconnect(watch);
        }
        const auto receiving = std::find_if(
            shown.begin(), shown.end(), [](const QString& row) { return row.contains("Receiving file: "); });
        ASSERT_NE(shown.end(), receiving);
        const auto last = std::find_if(shown.rbegin(), shown.rend(),
                                       [](const QString& row) { return row.contains("Receiving file: "); });
        QStringList after;
        for (auto row = last.base(); row != shown.end(); ++row)
        {
            after << *row;
        }
        const QString stored = kind + " | 100 | Finished | Stored as \"" + name + "\" in " + chosenFolder;
        EXPECT_EQ(QStringList({stored, finished}), after) << shown.join("\n").toStdString();
        for (auto row = receiving; row != shown.end(); ++row)
        {
            EXPECT_TRUE(row->contains("Receiving file: ") || !row->contains("| Running |"))
                << row->toStdString();
        }
    }
}

TEST_F(WorkspaceTest, QuittingEndsRunningTransfersAndTheirThreads)
{
    // A download and a gather stay in progress, a poll waits for its answer, and one more
    // download runs from a server that was deselected before.
    Server other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation({"1.0", "Server B", "3.0"});
    other.SetSources(std::vector<Server::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
    other.SetCollections({"a.zip"});
    const std::string served = folder.Path() + "/served.zip";
    WriteFile(served, std::string(3u << 20, 'c'));
    Server::Attachment attachment;
    attachment.form = Server::Attachment::Form::Dime;
    attachment.filePath = served;
    attachment.holdAfterBytes = 1u << 20;
    server.SetAttachment(attachment);
    other.SetAttachment(attachment);
    const QString downloads = chosenFolder + "/downloads";
    const QString gathered = chosenFolder + "/gathered";
    const QString earlier = chosenFolder + "/earlier";
    for (const QString& path : {downloads, gathered, earlier})
    {
        ASSERT_TRUE(QDir().mkpath(path));
    }

    Connect(Record("Server B", other.Url()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Collections().size() == 1; }, 10000));
    chosenFolder = earlier;
    workspace->SlotFetch({"a.zip"});
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(other, 1, 10000));
    Select({});
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::seconds(60)));
    Connect(Record("Server A", server.Url()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return CountRequests(server, Operation::LogStatus) > 0; }, 10000));
    chosenFolder = downloads;
    workspace->SlotFetch({"a.zip"});
    chosenFolder = gathered;
    workspace->SlotGather();
    ASSERT_TRUE(VyxTest::WaitForHeldTransfers(server, 2, 10000));
    for (const QString& path : {downloads, gathered, earlier})
    {
        ASSERT_EQ(1, QDir(path).entryList(QDir::Files).size()) << path.toStdString();
    }

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_EQ(0, VyxTest::RunningQThreadsAfter(5000)) << VyxTest::ThreadNames().join(", ").toStdString();
    for (const QString& path : {downloads, gathered, earlier})
    {
        EXPECT_EQ(QStringList(), QDir(path).entryList(QDir::Files | QDir::Hidden)) << path.toStdString();
    }
}

// Until the server switched to lists its sources, the create page shows nothing of the former
// one: "Save as" then gathers nothing, also from a box that was open over the switch, and
// afterwards only what the new server listed, with the span shown for it.
TEST_F(WorkspaceTest, SaveAsAfterASwitchSendsNothingOfTheFormerServer)
{
    Server other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation({"1.0", "Server B", "3.0"});
    other.SetSources(std::vector<Server::Source>{{"dornikagentlogs", "2024-06-01T10:00:00Z", 600}});
    other.SetCollections({"c.zip"});
    other.SetReply(Operation::LogList, Server::Reply::Answer(std::chrono::seconds(3)));
    QDateTimeEdit* start = createPage->findChild<QDateTimeEdit*>("LogStartEdit");
    QDateTimeEdit* end = createPage->findChild<QDateTimeEdit*>("LogEndEdit");
    const QDateTime firstStart = start->dateTime();

    // A box about corrected times is open while the user switches.
    Connect(Record("Server A", server.Url()));
    end->setDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    boxes.whileOpen = [&](VyxGui::Messagebox&) { Select({Record("Server B", other.Url())}); };
    Button(createPage, "Save as")->click();
    boxes.whileOpen = nullptr;
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Log times corrected", boxes.Boxes()[0].title);
    EXPECT_TRUE(chooserCalls.empty());

    // Server B has not listed its sources yet.
    EXPECT_TRUE(Sources().isEmpty());
    EXPECT_EQ(firstStart.toString(Qt::ISODate), start->dateTime().toString(Qt::ISODate));
    EXPECT_EQ(firstStart.toString(Qt::ISODate), end->dateTime().toString(Qt::ISODate));
    Button(createPage, "Save as")->click();
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ("No server or no logs found", boxes.Boxes()[1].title);
    EXPECT_TRUE(chooserCalls.empty());

    ASSERT_TRUE(QTest::qWaitFor([this] { return Sources() == QStringList({"Agent logs"}); }, 10000));
    Button(createPage, "Save as")->click();
    ASSERT_EQ(1u, chooserCalls.size());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return CountRequests(other, Operation::LogCreateAndFetchCollection) == 1; }, 10000));
    EXPECT_EQ(0, CountRequests(server, Operation::LogCreateAndFetchCollection));
    for (const Server::Request& request : other.Requests())
    {
        if (request.operation == Operation::LogCreateAndFetchCollection)
        {
            ASSERT_TRUE(request.sources.has_value());
            ASSERT_EQ(1u, request.sources->size());
            EXPECT_EQ("dornikagentlogs", request.sources->at(0).type);
            EXPECT_EQ("2024-06-01T10:00:00Z", request.sources->at(0).startTime);
            EXPECT_EQ(600, request.sources->at(0).durationSeconds);
        }
    }
}

// A former server that accepts and never answers holds up nothing of the current one: its task
// rows and a change of its collections arrive within a tick of the polls.
TEST_F(WorkspaceTest, ASilentFormerServerDelaysNothingOfTheCurrentOne)
{
    Connect(Record("Server A", server.Url()));
    for (const Operation operation :
         {Operation::LogStatus, Operation::LogListCollections, Operation::LogList})
    {
        server.SetReply(operation, Server::Reply::Answer(std::chrono::seconds(60)));
    }
    const int polls = CountRequests(server, Operation::LogStatus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountRequests(server, Operation::LogStatus) > polls; }, 10000));

    Server other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation({"1.0", "Server B", "3.0"});
    other.SetSources(std::vector<Server::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
    other.SetCollections({"c.zip"});
    other.SetStatuses(std::vector<std::optional<Server::Status>>{Task("b", "cs_running", 40)});
    Connect(Record("Server B", other.Url()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Collections() == QStringList({"c.zip"}); }, 10000));
    other.SetCollections({"d.zip"});
    // The fault waits for the former server's time-out of 60 s.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Tasks() == QStringList({"Running"}); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Collections() == QStringList({"d.zip"}); }, 20000));
}

// Asking for the folder runs an event loop. Whatever becomes of the server or the workspace
// there, nothing starts on a server the user did not act on, and the user learns why.
TEST_F(WorkspaceTest, GatherAndDownloadStartNothingOnceTheirServerIsGone)
{
    const std::string gone = "http://127.0.0.1:9"; // refuses: every request fails at once
    enum class During
    {
        ServerFails,
        OtherServerSelected,
        NoneSelected,
        WorkspaceDeleted
    };
    const struct
    {
        const char* name;
        bool gather;
        During during;
    } cases[] = {
        {"gather, server fails", true, During::ServerFails},
        {"download, server fails", false, During::ServerFails},
        {"gather, other server", true, During::OtherServerSelected},
        {"download, other server", false, During::OtherServerSelected},
        {"gather, none selected", true, During::NoneSelected},
        {"download, none selected", false, During::NoneSelected},
        {"gather, workspace deleted", true, During::WorkspaceDeleted},
        {"download, workspace deleted", false, During::WorkspaceDeleted},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!workspace)
        {
            NewWorkspace();
        }
        Select({Record("Gone", gone)});
        whileChoosing = [&]
        {
            switch (c.during)
            {
            case During::ServerFails: // its first list of log sources fails
                EXPECT_TRUE(QTest::qWaitFor([] { return OpenConnectionError() != nullptr; }, 5000));
                break;
            case During::OtherServerSelected:
                Select({Record("Server A", server.Url())});
                break;
            case During::NoneSelected:
                Select({});
                break;
            case During::WorkspaceDeleted:
                delete workspace.data();
                break;
            }
        };
        c.gather ? workspace->SlotGather() : workspace->SlotFetch({"a.zip"});
        whileChoosing = nullptr;
        QTest::qWait(200);
        EXPECT_EQ(0, CountRequests(server, Operation::LogCreateAndFetchCollection));
        EXPECT_EQ(0, CountRequests(server, Operation::LogFetchCollection));
        const QList<VyxGui::Messagebox*> errors = OpenConnectionErrors();
        if (c.during == During::WorkspaceDeleted)
        {
            EXPECT_TRUE(workspace.isNull());
            EXPECT_TRUE(errors.isEmpty());
            QApplication::restoreOverrideCursor(); // the selection's busy cursor
            continue;
        }
        // The request is told as refused, blaming the server for nothing, also beside the box
        // of the failure that let the server go.
        QStringList told;
        for (VyxGui::Messagebox* error : errors)
        {
            told << error->text();
        }
        QStringList expected{"Gone (127.0.0.1:9) is no longer the current server: nothing was started."};
        if (c.during == During::ServerFails)
        {
            expected.prepend(ConnectionErrorText(gone));
        }
        std::sort(told.begin(), told.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, told);
        EXPECT_EQ(c.during == During::OtherServerSelected, ShowsCreatePage());
        for (VyxGui::Messagebox* error : errors)
        {
            error->close();
        }
        QTest::qWait(50);
    }
}

// Without the chooser the file dialog asks; the workspace may go while it is open.
TEST_F(WorkspaceTest, WorkspaceDeletedWhileTheFolderDialogIsOpen)
{
    WorkspaceWidget::SetFolderChooser(WorkspaceWidget::FolderChooser());
    for (const bool gather : {true, false})
    {
        if (!workspace)
        {
            NewWorkspace();
        }
        Select({Record("Gone", "http://127.0.0.1:9")});
        const int level = QThread::currentThread()->loopLevel();
        QTimer poll;
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout,
                         [&]
                         {
                             QWidget* dialog = QApplication::activeModalWidget();
                             if (!qobject_cast<QFileDialog*>(dialog) ||
                                 QThread::currentThread()->loopLevel() <= level)
                             {
                                 if (++tries == 500 && dialog) // never hang
                                 {
                                     dialog->close();
                                 }
                                 return;
                             }
                             poll.stop();
                             delete workspace.data();
                         });
        poll.start(10);
        gather ? workspace->SlotGather() : workspace->SlotFetch({"a.zip"});
        EXPECT_TRUE(workspace.isNull()) << gather;
        EXPECT_EQ(nullptr, QApplication::activeModalWidget()) << gather;
        QTest::qWait(100);
        while (QApplication::overrideCursor()) // the selection's busy cursor
        {
            QApplication::restoreOverrideCursor();
        }
    }
}

// The warning about a refused URL runs an event loop: a selection handled there stays, and a
// workspace that goes there is left alone.
TEST_F(WorkspaceTest, SelectionOrDeletionWhileTheRefusedUrlWarningIsOpenIsLeftAlone)
{
    const WebServiceInfoPtr refused = Record("Refused", "http://maintenance-host:8070", false);
    boxes.whileOpen = [&](VyxGui::Messagebox&) { Select({Record("Server A", server.Url())}); };
    Select({refused});
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(ShowsCreatePage());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Sources().isEmpty(); }, 10000));
    EXPECT_EQ("Current server: Server A (127.0.0.1)", InfoLabel());

    // The box leaves its parent first: it lives on the helper's stack.
    boxes.whileOpen = [&](VyxGui::Messagebox& box)
    {
        box.setParent(nullptr, box.windowFlags());
        delete workspace.data();
    };
    Select({refused});
    EXPECT_EQ(2u, boxes.Boxes().size());
    EXPECT_TRUE(workspace.isNull());
}

} // namespace
