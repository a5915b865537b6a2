// The maintenance controller against test servers: which URLs it accepts, what it makes of
// results, the version warning, and how it ends.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxgui/Messagebox.h"
#include "vyxmaintenance/client/commands/CommandPollWorker.h"
#include "vyxmaintenance/client/commands/MaintenanceController.h"
#include "vyxmaintenance/client/commands/ServerConnection.h"
#include "vyxmaintenance/client/commands/tests/ClientTestSupport.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

using namespace vyxmaintenance;
using ClientTest::WaitUntil;
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

namespace
{
const char* const BadUrl = "Your URL is not formatted correctly!";

// Answers the blocking warnings, recording them; an extra action may run before the answer.
class WarningAnswerer
{
public:
    WarningAnswerer()
    {
        mPrevious = VyxGui::Messagebox::SetAnswerHook(
            [this](VyxGui::Messagebox& box)
            {
                titles.push_back(box.windowTitle());
                texts.push_back(box.text());
                if (beforeAnswer)
                {
                    beforeAnswer();
                }
                box.done(0);
                return true;
            });
    }
    ~WarningAnswerer() { VyxGui::Messagebox::SetAnswerHook(mPrevious); }

    std::vector<QString> titles;
    std::vector<QString> texts;
    std::function<void()> beforeAnswer;

private:
    VyxGui::Messagebox::AnswerHook mPrevious;
};

// Everything the controller emitted, and whether all of it came on the GUI thread.
struct Emitted
{
    std::vector<LogEntryList> sources;
    std::vector<QStringList> collections;
    std::vector<std::pair<QString, QList<CommandStatusPtr>>> statuses;
    std::vector<CommandPtr> failures;
    bool onGuiThread = true;

    void Watch(MaintenanceController* controller)
    {
        const auto check = [this]
        { onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread(); };
        QObject::connect(controller, &MaintenanceController::SignalListAvailableLogsFinished,
                         [=](const LogEntryList& list)
                         {
                             check();
                             sources.push_back(list);
                         });
        QObject::connect(controller, &MaintenanceController::SignalListLogConnectionsFinished,
                         [=](const QStringList& list)
                         {
                             check();
                             collections.push_back(list);
                         });
        QObject::connect(controller, &MaintenanceController::SignalCommandStatusListUpdate,
                         [=](const QString& url, const QList<CommandStatusPtr>& list)
                         {
                             check();
                             statuses.emplace_back(url, list);
                         });
        QObject::connect(controller, &MaintenanceController::SignalCommandHandlingFailed,
                         [=](CommandPtr command)
                         {
                             check();
                             failures.push_back(command);
                         });
    }

    std::size_t Count() const
    {
        return sources.size() + collections.size() + statuses.size() + failures.size();
    }
};

bool HasRequest(const Server& server, Operation operation)
{
    for (const Server::Request& request : server.Requests())
    {
        if (request.operation == operation)
        {
            return true;
        }
    }
    return false;
}

int CountRequests(const Server& server, Operation operation)
{
    int requests = 0;
    for (const Server::Request& request : server.Requests())
    {
        requests += request.operation == operation;
    }
    return requests;
}

// A controller of the server whose pollers tick every `pollMs`, its sources every `lazyMs`.
std::unique_ptr<MaintenanceController> PolledEvery(const QString& url, int pollMs, int lazyMs)
{
    const int formerPollMs = CommandPollWorker::PollInterval();
    const int formerLazyMs = CommandPollWorker::LazyPollInterval();
    CommandPollWorker::SetIntervals(pollMs, lazyMs);
    std::unique_ptr<MaintenanceController> polled(new MaintenanceController(url, "Given name", "sw", "sv"));
    CommandPollWorker::SetIntervals(formerPollMs, formerLazyMs);
    return polled;
}

class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(server.Start());
        url = QString::fromStdString(server.Url());
        controller = new MaintenanceController(url, "Given name", "sw", "sv");
        emitted.Watch(controller);
    }

    void TearDown() override
    {
        delete controller.data();
        server.Stop();
        // Let finished threads hand their objects back for deletion.
        WaitUntil([] { return false; }, 200);
    }

    // Waits for the step 1 record of a handled command.
    bool WaitHandled(const std::string& description, int state, int timeoutMs = 5000)
    {
        const std::string text = "Command: " + description + " processed " + std::to_string(state);
        return WaitUntil([&] { return log.Contains(5, "Maintenance Client", text); }, timeoutMs);
    }

    Server server;
    QString url;
    VyxTest::LogCapture log;
    WarningAnswerer warnings;
    QPointer<MaintenanceController> controller;
    Emitted emitted;
};
} // namespace

TEST(ServerConnectionTest, AcceptsANumericHostWithAPortOfUpToFourDigits)
{
    const char* const accepted[] = {"http://192.168.1.10:8080", "https://10.0.0.1:443",
                                    "http://1.2.3.4:1",         "http://:8080",
                                    "http://1.2.3.4.:80",       "http://123456789:9999"};
    for (const char* url : accepted)
    {
        EXPECT_TRUE(ServerConnection::IsValidUrl(url)) << url;
    }
    const QString rejected[] = {"http://server:8080",
                                "http://1.2.3.4",
                                "http://1.2.3.4:8080/path",
                                "http://1.2.3.4:10000",
                                "ftp://1.2.3.4:21",
                                "HTTP://1.2.3.4:80",
                                " http://1.2.3.4:80",
                                "http://1.2.3.4:80 ",
                                "http://.1:80",
                                "http://1..2:80",
                                "http://1.2.3.4:",
                                "",
                                QString::fromUtf8("http://\xEF\xBC\x91.2.3.4:80"), // a full-width digit
                                QStringLiteral("http://1.2.3.4:80") + QChar(0) + "0"};
    for (const QString& url : rejected)
    {
        EXPECT_FALSE(ServerConnection::IsValidUrl(url)) << url.toStdString();
    }

    // Long digit runs from the network are answered at once, either way.
    const QString digits(10000, '7');
    EXPECT_FALSE(ServerConnection::IsValidUrl("http://" + digits + "x:80"));
    EXPECT_FALSE(ServerConnection::IsValidUrl("http://" + QString("1.").repeated(5000) + ".:80"));
    EXPECT_TRUE(ServerConnection::IsValidUrl("http://" + digits + ":80"));
    try
    {
        ServerConnection("http://" + digits + ":80/", "", "", "");
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(BadUrl, error.what());
    }
}

TEST_F(ControllerTest, ServerRecordChangesOnlyForAnotherValidUrl)
{
    try
    {
        MaintenanceController("http://server:8080", "", "", "");
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(BadUrl, error.what());
    }
    EXPECT_EQ(url, controller->GetUrl());
    EXPECT_EQ("Given name", controller->GetServerName());
    controller->ResetServerConnection(url, "Other name", "", "");
    EXPECT_EQ("Given name", controller->GetServerName());
    EXPECT_THROW(controller->ResetServerConnection("http://1.2.3.4:12345", "x", "", ""), std::runtime_error);
    EXPECT_EQ(url, controller->GetUrl());
    controller->ResetServerConnection("http://1.2.3.4:1234", "Third", "", "");
    EXPECT_EQ("http://1.2.3.4:1234", controller->GetUrl());
    EXPECT_EQ("Third", controller->GetServerName());
}

TEST_F(ControllerTest, AnsweredInformationQueryStartsThePollsOfThatServer)
{
    Server::ServiceInformation information;
    information.name = "Alpha";
    server.SetServiceInformation(information);
    server.SetCollections({"a.zip"});
    std::vector<std::optional<Server::Status>> statuses;
    for (const char* id : {"t1", "t2", "t3"})
    {
        Server::Status status;
        status.commandId = id;
        status.commandType = "ct_fetchlog";
        status.commandStatus = "cs_running";
        status.progressPercent = 40.0;
        statuses.push_back(status);
    }
    server.SetStatuses(statuses);

    // Nothing is polled before a server has answered its information query.
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return controller->GetServerName() == "Alpha"; }, 5000)) << log.Dump();
    EXPECT_TRUE(warnings.titles.empty());
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_TRUE(log.Contains(5, "Maintenance Client",
                             "Got Server Infomation successfully Name: Alpha Server Version 1.0"));

    // The first polls come after the program's 5 s, which a busy machine may stretch.
    ASSERT_TRUE(WaitUntil([&] { return !emitted.statuses.empty() && !emitted.collections.empty(); }, 15000));
    EXPECT_FALSE(HasRequest(server, Operation::LogList)); // every 60 s only
    EXPECT_EQ(url, emitted.statuses[0].first);
    const QList<CommandStatusPtr>& received = emitted.statuses[0].second;
    ASSERT_EQ(3, received.size());
    for (const CommandStatusPtr& status : received)
    {
        EXPECT_EQ(cs_running, status->GetCommandState());
        EXPECT_DOUBLE_EQ(40.0, status->GetProgressPercent());
    }
    EXPECT_EQ(QStringList{"a.zip"}, emitted.collections[0]);
    EXPECT_TRUE(emitted.onGuiThread);
    EXPECT_TRUE(emitted.failures.empty());
}

TEST_F(ControllerTest, ForeignServiceVersionWarnsAndTheServerStaysUsable)
{
    Server::ServiceInformation information;
    information.serviceVersion = "1.0.1"; // merely begins with "1.0"
    information.name = "Beta";
    server.SetServiceInformation(information);
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return controller->GetServerName() == "Beta"; }, 5000));
    ASSERT_EQ(1u, warnings.titles.size());
    EXPECT_EQ("Server Version Mismatch", warnings.titles[0]);
    EXPECT_EQ("Server and Client Version differ. Server: 1.0.1 Client: 1.0", warnings.texts[0]);
}

TEST_F(ControllerTest, ControllerDeletedWhileTheWarningIsOpenIsLeftAlone)
{
    Server::ServiceInformation information;
    information.serviceVersion = "2.0";
    information.name = "Gamma";
    server.SetServiceInformation(information);
    // A failed request for the log sources, handled inside the warning's own loop, makes the
    // receiver delete the controller, as the workspace does.
    server.SetReply(Operation::LogList, Server::Reply::Fault(Server::Reply::Kind::ReceiverFault, "down"));
    QObject::connect(controller, &MaintenanceController::SignalCommandHandlingFailed, controller,
                     [this](CommandPtr) { delete controller.data(); });
    warnings.beforeAnswer = [this]
    {
        controller->StartListAvailableLogs();
        EXPECT_TRUE(WaitUntil([this] { return controller.isNull(); }, 5000));
    };
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return !warnings.titles.empty(); }, 5000));
    EXPECT_TRUE(controller.isNull());
    EXPECT_TRUE(log.Contains(3, "Maintenance Client", "Command Failed. reasons: Error  ListAvailableLogs  "));
    WaitUntil([] { return false; }, 100); // nothing more runs on the deleted controller
}

TEST_F(ControllerTest, ServerSwitchedWhileTheWarningIsOpenKeepsTheNewServersName)
{
    Server::ServiceInformation information;
    information.serviceVersion = "2.0";
    information.name = "Gamma";
    server.SetServiceInformation(information);
    Server other;
    ASSERT_TRUE(other.Start());
    warnings.beforeAnswer = [&]
    { controller->ResetServerConnection(QString::fromStdString(other.Url()), "Other", "", ""); };
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return !warnings.titles.empty(); }, 5000));
    EXPECT_EQ("Other", controller->GetServerName());
}

// The server answers at another address: it is polled there, keeps its name, and a version
// mismatch it was warned of is not warned of again; another server is.
TEST_F(ControllerTest, AServerThatMovesIsFollowedAndWarnedOfOnce)
{
    Server::ServiceInformation information;
    information.serviceVersion = "2.0";
    information.name = "Gamma";
    server.SetServiceInformation(information);
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return controller->GetServerName() == "Gamma"; }, 5000));
    ASSERT_EQ(1u, warnings.titles.size());

    Server moved;
    ASSERT_TRUE(moved.Start());
    moved.SetServiceInformation(information);
    const QString movedUrl = QString::fromStdString(moved.Url());
    EXPECT_THROW(controller->MoveServerConnection("http://maintenance-host:8070"), std::runtime_error);
    EXPECT_EQ(url, controller->GetUrl());
    controller->MoveServerConnection(movedUrl);
    EXPECT_EQ(movedUrl, controller->GetUrl());
    EXPECT_EQ("Gamma", controller->GetServerName());
    log.Clear();
    controller->StartQueryMachineInformation();
    const std::size_t before = emitted.statuses.size();
    ASSERT_TRUE(WaitUntil([&] { return emitted.statuses.size() > before; }, 10000));
    EXPECT_EQ(movedUrl, emitted.statuses.back().first);
    ASSERT_TRUE(WaitHandled("QueryMachineInformation", 2));
    EXPECT_EQ(1u, warnings.titles.size()) << "warned again after the move";

    Server other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation(information);
    controller->ResetServerConnection(QString::fromStdString(other.Url()), "Other", "", "");
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return warnings.titles.size() == 2; }, 5000));
}

TEST_F(ControllerTest, ResultsReachTheSignalsOnlyForTheCurrentServer)
{
    server.SetSources(std::vector<Server::Source>{{"systemlogs", "t0", 60}, {"ostrelws1", "t1", 5}});
    server.SetCollections({"a.zip", "b.zip"});
    controller->StartListAvailableLogs();
    controller->StartListLogCollections();
    // Each command runs on a thread of its own: the deletions wait until the lists are in, or
    // "delete all" could empty the server's list before it is read. The lists wait for the
    // server's first name, which they have asked; its answer starts the polls, whose statuses
    // are not counted here.
    const auto lists = [&] { return emitted.sources.size() + emitted.collections.size() + emitted.failures.size(); };
    ASSERT_TRUE(WaitUntil([&] { return lists() == 2; }, 10000)) << log.Dump();
    controller->StartDeleteLog("missing.zip");
    controller->StartClearLogEntries();
    ASSERT_TRUE(WaitHandled("Delete all gathered Maintenance log files.", 2));
    ASSERT_TRUE(WaitUntil([&] { return lists() == 3; }, 10000)) << log.Dump();
    ASSERT_EQ(1u, emitted.sources.size());
    ASSERT_EQ(2, emitted.sources[0].size());
    EXPECT_EQ("ostrelws1", emitted.sources[0][1].GetLogType());
    ASSERT_EQ(1u, emitted.collections.size());
    EXPECT_EQ(QStringList({"a.zip", "b.zip"}), emitted.collections[0]);
    ASSERT_EQ(1u, emitted.failures.size());
    EXPECT_EQ(ct_deletelog, emitted.failures[0]->GetType());
    EXPECT_EQ(url, emitted.failures[0]->GetServerUrl());
    EXPECT_TRUE(log.Contains(3, "Maintenance Client",
                             "Command Failed. reasons: Error  Delete stored log file  The server reported a "
                             "fault: No such log collection.\nSOAP 1.1"));
    EXPECT_TRUE(emitted.onGuiThread);

    // Answers that arrive after a switch to another server are dropped; failures only logged.
    Server other;
    ASSERT_TRUE(other.Start());
    server.SetReply(Operation::LogListCollections, Server::Reply::Answer(std::chrono::milliseconds(300)));
    server.SetReply(Operation::LogList, Server::Reply::Fault(Server::Reply::Kind::ReceiverFault, "late"));
    log.Clear();
    controller->StartListLogCollections();
    controller->StartListAvailableLogs();
    controller->ResetServerConnection(QString::fromStdString(other.Url()), "Other", "", "");
    ASSERT_TRUE(WaitHandled("ListLogCollections", 2));
    ASSERT_TRUE(WaitHandled("ListAvailableLogs", 3));
    EXPECT_EQ(3u, lists());
    EXPECT_TRUE(log.Contains(3, "Maintenance Client", "Command Failed. reasons: Error  ListAvailableLogs  "));
}

TEST_F(ControllerTest, EveryRequestToADeadServerFailsWithOneError)
{
    delete controller.data();
    controller = new MaintenanceController(ClientTest::DeadUrl(), "", "", "");
    emitted.Watch(controller);
    LogEntryList sources;
    sources << LogEntry("systemlogs", "t0", 60);
    controller->StartQueryMachineInformation();
    controller->StartGatherLogs("/tmp", sources);
    controller->StartFetchLogs("/tmp", "a.zip");
    controller->StartListAvailableLogs();
    controller->StartListLogCollections();
    controller->StartDeleteLog("a.zip");
    controller->StartClearLogEntries();
    controller->StartCollectLog(sources);
    ASSERT_TRUE(WaitUntil([&] { return emitted.failures.size() == 8; }, 10000));
    for (const CommandPtr& command : emitted.failures)
    {
        EXPECT_EQ(3, command->GetState());
        ASSERT_EQ(1, command->Messages().size());
        EXPECT_EQ(command->Description().toStdString(), command->Messages().front().Title());
    }
    EXPECT_EQ(8u, emitted.Count());
}

TEST_F(ControllerTest, DestructorReturnsAtOnceWhileAPollWaitsForTheServer)
{
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::seconds(60)));
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return HasRequest(server, Operation::LogStatus); }, 10000));

    QElapsedTimer timer;
    timer.start();
    // The other polls go on beside the stalled one until then.
    const std::size_t before = emitted.Count();
    delete controller.data();
    EXPECT_LT(timer.elapsed(), 2000);
    server.Stop(); // ends the stalled poll; its result goes nowhere
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(before, emitted.Count());
}

// A poll that hangs holds up no other poll: while the name asked with the poll of the sources
// gets no answer, the tasks are still polled at their interval.
TEST_F(ControllerTest, AStalledPollHoldsUpNoOtherPoll)
{
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 100, 300);
    MaintenanceController& polled = *controlled;
    const auto count = [this](Operation operation) { return CountRequests(server, operation); };
    polled.StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return count(Operation::LogStatus) > 0; }, 10000));
    server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Answer(std::chrono::seconds(60)));
    const int asked = count(Operation::ServiceFetchInformation);
    ASSERT_TRUE(WaitUntil([&] { return count(Operation::ServiceFetchInformation) > asked; }, 10000));
    const int polls = count(Operation::LogStatus);
    EXPECT_TRUE(WaitUntil([&] { return count(Operation::LogStatus) >= polls + 3; }, 10000))
        << "task polls stalled behind the name";
}

// A name check vouches only for the poll results that came before it was asked: what came while
// it ran, from whoever holds the address by then, waits for a name asked after it.
TEST_F(ControllerTest, ANameCheckVouchesOnlyForWhatCameBeforeItWasAsked)
{
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 100, 60000);
    MaintenanceController& polled = *controlled;
    Emitted shown;
    shown.Watch(&polled);
    server.SetCollections({"a.zip"});
    polled.StartQueryMachineInformation();
    const auto named = [this]
    { return log.Find(5, "Maintenance Client", "Got Server Infomation successfully").size(); };
    ASSERT_TRUE(WaitUntil([&] { return named() > 1 && !shown.collections.empty(); }, 10000));

    const auto asked = [this] { return CountRequests(server, Operation::ServiceFetchInformation); };
    const int before = asked();
    const std::size_t answered = named();
    server.SetReply(Operation::ServiceFetchInformation,
                    Server::Reply::Answer(std::chrono::milliseconds(1500)));
    ASSERT_TRUE(WaitUntil([&] { return asked() > before; }, 10000));
    // Another machine from now on; the check under way still answers with the server's name.
    server.SetCollections({"c.zip"});
    server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Drop());
    ASSERT_TRUE(WaitUntil([&] { return named() > answered; }, 10000));
    WaitUntil([] { return false; }, 500);
    for (const QStringList& collections : shown.collections)
    {
        EXPECT_FALSE(collections.contains("c.zip"));
    }
}

// A healthy server is asked its name once per task poll at most: with the tasks and the
// collections every 5 s, that keeps it under 40 requests a minute.
TEST_F(ControllerTest, AHealthyServerIsAskedItsNameOncePerTaskPollAtMost)
{
    const int pollMs = 100;
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, pollMs, 60000);
    MaintenanceController& polled = *controlled;
    polled.StartQueryMachineInformation();
    const auto count = [](const std::vector<Server::Request>& requests, Operation operation)
    {
        return std::count_if(requests.cbegin(), requests.cend(),
                             [operation](const Server::Request& request)
                             { return request.operation == operation; });
    };
    // Counted once the first name has come and the polls run: on a busy machine it may come late.
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            const std::vector<Server::Request> requests = server.Requests();
            return count(requests, Operation::ServiceFetchInformation) > 0 &&
                   count(requests, Operation::LogStatus) > 3;
        },
        10000));
    QElapsedTimer counting;
    counting.start();
    server.ClearRequests();
    ASSERT_TRUE(WaitUntil([&] { return count(server.Requests(), Operation::LogStatus) >= 30; }, 30000));
    // One look at what was asked: the pollers go on meanwhile.
    const std::vector<Server::Request> requests = server.Requests();
    const qint64 elapsedMs = counting.elapsed();
    const auto polls = count(requests, Operation::LogStatus);
    // One name per poll interval: for each task poll, or for the collections where the task polls
    // fall behind on a busy machine; at each edge of the count, a name may belong to a poll
    // counted on the other side of it.
    EXPECT_LE(count(requests, Operation::ServiceFetchInformation),
              std::max<qint64>(polls, elapsedMs * 20 / (pollMs * 19)) + 2);
    // One at a time.
    EXPECT_EQ(1, server.MostUnderWay(Operation::ServiceFetchInformation));
    // Each poller waits its interval after its call ends, so the collections' own calls may run
    // ahead of the tasks' on a busy machine, never more often than the interval (which a coarse
    // timer may end up to a twentieth early).
    EXPECT_LE(count(requests, Operation::LogListCollections), elapsedMs * 20 / (pollMs * 19) + 1);
    EXPECT_EQ(0, count(requests, Operation::LogList));
}

// Of the addresses a silent server's record names, only one that answers with the server's name
// is taken for it: another machine there is no trace of it.
TEST_F(ControllerTest, AProbedAddressIsTakenOnlyWhereTheServerAnswersWithItsName)
{
    server.SetServiceInformation({"1.0", "srv-a", "1.0.0"});
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitHandled("QueryMachineInformation", 2));
    ASSERT_EQ("srv-a", controller->GetServerName());
    Server other;
    ASSERT_TRUE(other.Start());
    other.SetServiceInformation({"1.0", "srv-b", "1.0.0"});
    Server same;
    ASSERT_TRUE(same.Start());
    same.SetServiceInformation({"1.0", "srv-a", "1.0.0"});
    std::vector<QString> answered;
    int silent = 0;
    QObject::connect(controller, &MaintenanceController::SignalAddressAnswered,
                     [&](const QString& at) { answered.push_back(at); });
    QObject::connect(controller, &MaintenanceController::SignalAddressesSilent, [&] { ++silent; });

    controller->ProbeAddresses({QString::fromStdString(other.Url())});
    ASSERT_TRUE(WaitUntil([&] { return silent == 1; }, 10000));
    EXPECT_TRUE(answered.empty());
    controller->ProbeAddresses({QString::fromStdString(other.Url()), QString::fromStdString(same.Url())});
    ASSERT_TRUE(WaitUntil([&] { return !answered.empty(); }, 10000));
    EXPECT_EQ(std::vector<QString>{QString::fromStdString(same.Url())}, answered);
}

// A switch ends the polls of the former server: it is asked nothing more, and a poll of it that
// was under way when the user came back to it is not taken for the server's new polls.
TEST_F(ControllerTest, ASwitchEndsThePollsOfTheFormerServer)
{
    std::vector<std::optional<Server::Status>> statuses{Server::Status()};
    statuses[0]->commandId = "t";
    statuses[0]->commandType = "ct_fetchlog";
    statuses[0]->commandStatus = "cs_running";
    server.SetStatuses(statuses);
    controller->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return !emitted.statuses.empty(); }, 10000));
    // The next poll of the server stalls, then fails once the user is back.
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::seconds(60)));
    const auto statusPolls = [&]
    {
        int polls = 0;
        for (const Server::Request& request : server.Requests())
        {
            polls += request.operation == Operation::LogStatus;
        }
        return polls;
    };
    const int polls = statusPolls();
    ASSERT_TRUE(WaitUntil([&] { return statusPolls() > polls; }, 10000));

    Server other;
    ASSERT_TRUE(other.Start());
    other.SetStatuses(statuses);
    const QString otherUrl = QString::fromStdString(other.Url());
    controller->ResetServerConnection(otherUrl, "Other", "", "");
    controller->StartQueryMachineInformation();
    const std::size_t before = emitted.statuses.size();
    ASSERT_TRUE(WaitUntil([&] { return emitted.statuses.size() > before; }, 15000));
    EXPECT_EQ(otherUrl, emitted.statuses.back().first);
    EXPECT_EQ(polls + 1, statusPolls()) << "the former server was polled again";

    controller->ResetServerConnection(url, "Given name", "", "");
    log.Clear();
    server.Stop(); // the stalled poll fails
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return log.Contains(
                3, "Maintenance Client",
                "Command Failed. reasons: Error  Fetch status of running requests from server.");
        },
        5000))
        << log.Dump();
    EXPECT_TRUE(emitted.failures.empty());
}

// Every gather and download ends at TransferOutcomes, for a server that is no longer current and
// after its controller is gone as well.
TEST_F(ControllerTest, TransfersReachTheirOutcomeWhicheverServerIsCurrent)
{
    std::vector<CommandPtr> outcomes;
    QObject receiver;
    QObject::connect(TransferOutcomes::Instance(), &TransferOutcomes::SignalTransferFinished, &receiver,
                     [&](CommandPtr command) { outcomes.push_back(command); });
    server.SetReply(Operation::LogFetchCollection, Server::Reply::Answer(std::chrono::milliseconds(500)));
    LogEntryList sources;
    sources << LogEntry("systemlogs", "t0", 60);
    controller->StartFetchLogs("/tmp", "a.zip");
    controller->StartListLogCollections();
    controller->ResetServerConnection(ClientTest::DeadUrl(), "Other", "", "");
    controller->StartGatherLogs("/tmp", sources);
    ASSERT_TRUE(WaitUntil([&] { return outcomes.size() == 2; }, 10000));
    for (const CommandPtr& command : outcomes)
    {
        EXPECT_EQ(3, command->GetState());
        EXPECT_EQ(command->IsType(ct_fetchlog) ? url : ClientTest::DeadUrl(), command->GetServerUrl());
    }
    EXPECT_TRUE(emitted.failures.size() == 1 && emitted.failures[0]->IsType(ct_loggather))
        << "only the current server's failure is signalled";

    controller->StartFetchLogs("/tmp", "b.zip");
    delete controller.data();
    ASSERT_TRUE(WaitUntil([&] { return outcomes.size() == 3; }, 10000));
    EXPECT_EQ(ct_fetchlog, outcomes[2]->GetType());
    EXPECT_EQ(3, outcomes[2]->GetState());
}

namespace
{

// Stands in for the workspace: each failure of the current server moves the link, as the
// workspace has it do; the doubts are driven by the test. Keeps what the task polls showed and
// the link at that moment.
class HeldResults
{
public:
    HeldResults(Server& server, MaintenanceController& controller) : mServer(server), mController(controller)
    {
        QObject::connect(&controller, &MaintenanceController::SignalCommandHandlingFailed, &mReceiver,
                         [this](CommandPtr command) { mController.NoticeFailure(*command); });
        QObject::connect(&controller, &MaintenanceController::SignalCommandStatusListUpdate, &mReceiver,
                         [this](const QString&, const QList<CommandStatusPtr>& statuses)
                         {
                             shown.push_back(statuses.isEmpty() ? QString()
                                                                : statuses.first()->GetCommandId());
                             linkWhenShown.push_back(mController.Link().state);
                         });
        QObject::connect(&controller, &MaintenanceController::SignalListLogConnectionsFinished, &mReceiver,
                         [this](const QStringList&) { ++collectionsShown; });
    }

    int Count(Operation operation) const { return CountRequests(mServer, operation); }

    // The server reports the task `mark` from now on; returns once a task poll was asked
    // after that and has answered.
    bool Report(const std::string& mark)
    {
        Server::Status status;
        status.commandId = mark;
        status.commandType = "ct_loggather";
        status.commandStatus = "cs_running";
        mServer.SetStatuses(std::vector<std::optional<Server::Status>>{status});
        const int polls = Count(Operation::LogStatus);
        // The poll after it has been asked: that one has answered.
        return WaitUntil([&] { return Count(Operation::LogStatus) > polls + 1; }, 10000);
    }

    // Waits until the server was connected and its task polls are shown.
    bool Connected()
    {
        mController.StartQueryMachineInformation();
        return WaitUntil([&] { return !shown.empty(); }, 10000);
    }

    bool Shown(const std::string& mark) const
    {
        return std::find(shown.begin(), shown.end(), QString::fromStdString(mark)) != shown.end();
    }

    std::vector<QString> shown;
    std::vector<ServerLink::State> linkWhenShown;
    int collectionsShown = 0;

private:
    Server& mServer;
    MaintenanceController& mController;
    QObject mReceiver;
};

} // namespace

// Task polls answered in a doubt wait for its name; the name that ends it, asked after them,
// shows the last of them at once.
TEST_F(ControllerTest, TheNameThatEndsADoubtShowsTheLastResultHeldForIt)
{
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 200, 60000);
    HeldResults results(server, *controlled);
    ASSERT_TRUE(results.Connected());
    controlled->Notice(ServerLink::Event::RequestUnanswered);
    ASSERT_EQ(ServerLink::State::InDoubt, controlled->Link().state);
    const std::size_t before = results.shown.size();
    for (const char* mark : {"held-1", "held-2", "held-3"})
    {
        ASSERT_TRUE(results.Report(mark)) << mark;
    }
    // No later task poll answers; what came in the doubt is still held.
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::seconds(600)));
    const int polls = results.Count(Operation::LogStatus);
    ASSERT_TRUE(WaitUntil([&] { return results.Count(Operation::LogStatus) > polls; }, 10000));
    ASSERT_EQ(before, results.shown.size());
    // The doubt's name answers after a moment; names asked after it hang.
    server.SetReply(Operation::ServiceFetchInformation,
                    Server::Reply::Answer(std::chrono::milliseconds(300)));
    const int asked = results.Count(Operation::ServiceFetchInformation);
    controlled->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return results.Count(Operation::ServiceFetchInformation) > asked; }, 10000));
    server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Answer(std::chrono::seconds(600)));
    ASSERT_TRUE(WaitUntil([&] { return results.shown.size() > before; }, 10000));
    EXPECT_EQ("held-3", results.shown[before].toStdString());
    EXPECT_EQ(ServerLink::State::Answering, results.linkWhenShown[before])
        << "shown only once its name was late";
}

// The name asked for a task poll hangs: the poll is shown all the same, just short of a poll
// interval after it was asked, while its name is still on its way.
TEST_F(ControllerTest, ATaskPollIsShownWhileItsNameIsOnItsWay)
{
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 200, 60000);
    HeldResults results(server, *controlled);
    ASSERT_TRUE(results.Connected());
    server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Answer(std::chrono::seconds(600)));
    ASSERT_TRUE(results.Report("name-on-its-way"));
    ASSERT_TRUE(WaitUntil([&] { return results.Shown("name-on-its-way"); }, 20000));
    const auto shown = std::find(results.shown.begin(), results.shown.end(), QString("name-on-its-way"));
    const ServerLink::State when =
        results.linkWhenShown[static_cast<std::size_t>(shown - results.shown.begin())];
    EXPECT_TRUE(when == ServerLink::State::Answering || when == ServerLink::State::NameLate)
        << "shown only once its name was lost: " << static_cast<int>(when);
}

// The name asked for the task polls hangs and is ended at its bound, and the one asked again
// hangs too: every task the server reports meanwhile is shown, also those whose polls were held
// when the late name was ended.
TEST_F(ControllerTest, NoTaskPollIsLostWhenALateNameIsEnded)
{
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 200, 60000);
    HeldResults results(server, *controlled);
    ASSERT_TRUE(results.Connected());
    server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Answer(std::chrono::seconds(600)));
    const auto ended = [this] { return log.Find(4, "Maintenance Client", "has not come within").size(); };
    std::vector<std::string> reported;
    // Until a little after the late name was ended.
    std::size_t afterTheEnd = 0;
    while (afterTheEnd < 10)
    {
        reported.push_back("mark-" + std::to_string(reported.size()));
        ASSERT_TRUE(results.Report(reported.back())) << reported.back();
        afterTheEnd += ended() > 0;
        ASSERT_LT(reported.size(), 200u) << "the late name was never ended";
    }
    ASSERT_TRUE(WaitUntil([&] { return results.Shown(reported.back()); }, 20000));
    for (const std::string& mark : reported)
    {
        EXPECT_TRUE(results.Shown(mark)) << mark;
    }
}

namespace
{

enum class AfterTheLostCheck
{
    ItsNameAnswers, // the doubt's name shows what the lost check was asked for
    ItGoesSilent    // nothing held in the doubt is shown when it answers again
};

void PrintTo(AfterTheLostCheck after, std::ostream* os)
{
    *os << (after == AfterTheLostCheck::ItsNameAnswers ? "ItsNameAnswers" : "ItGoesSilent");
}

class ResultsHeldForALostCheck : public ControllerTest, public testing::WithParamInterface<AfterTheLostCheck>
{
};

} // namespace

// A task poll waits for the name asked after it, which gets no answer: the poll is kept for the
// doubt that begins, shown by its name, and dropped if the server goes silent instead.
TEST_P(ResultsHeldForALostCheck, WaitForTheDoubtsName)
{
    const bool silent = GetParam() == AfterTheLostCheck::ItGoesSilent;
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 1500, 60000);
    HeldResults results(server, *controlled);
    ASSERT_TRUE(results.Connected());
    // The next task poll answers a moment late; nothing answers after it, and its name is lost,
    // or hangs while a poll is lost.
    server.SetReply(Operation::LogStatus, Server::Reply::Answer(std::chrono::milliseconds(300)));
    Server::Status status;
    status.commandId = "held";
    status.commandType = "ct_loggather";
    status.commandStatus = "cs_running";
    server.SetStatuses(std::vector<std::optional<Server::Status>>{status});
    const int polls = results.Count(Operation::LogStatus);
    ASSERT_TRUE(WaitUntil([&] { return results.Count(Operation::LogStatus) > polls; }, 10000));
    const int asked = results.Count(Operation::ServiceFetchInformation);
    for (const Operation operation : {Operation::LogStatus, Operation::LogListCollections})
    {
        server.SetReply(operation, Server::Reply::Answer(std::chrono::seconds(600)));
    }
    server.SetReply(Operation::ServiceFetchInformation,
                    silent ? Server::Reply::Answer(std::chrono::seconds(600)) : Server::Reply::Drop());
    ASSERT_TRUE(WaitUntil([&] { return results.Count(Operation::ServiceFetchInformation) > asked; }, 10000));
    if (silent)
    {
        controlled->Notice(ServerLink::Event::RequestUnanswered);
    }
    ASSERT_TRUE(WaitUntil([&] { return controlled->Link().state == ServerLink::State::InDoubt; }, 10000));
    EXPECT_FALSE(results.Shown("held"));
    if (silent)
    {
        // The retry, asked once the hanging name is ended at its bound, is lost too; the polls
        // hang, and are given an interval more to tell.
        controlled->Notice(ServerLink::Event::RetryDue);
        server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Drop());
        controlled->AskAgain();
        ASSERT_TRUE(WaitUntil([&] { return controlled->Link().lostAgain; }, 15000));
        controlled->Notice(ServerLink::Event::RetryDue);
        ASSERT_EQ(ServerLink::State::InDoubt, controlled->Link().state);
        controlled->Notice(ServerLink::Event::RetryDue);
        ASSERT_EQ(ServerLink::State::Silent, controlled->Link().state);
        // It answers again, a list first, and then its name.
        server.SetReply(Operation::LogListCollections, Server::Reply::Answer());
        controlled->StartListLogCollections();
        ASSERT_TRUE(WaitUntil([&] { return controlled->Link().state == ServerLink::State::InDoubt; }, 10000));
    }
    server.SetReply(Operation::ServiceFetchInformation, Server::Reply::Answer());
    controlled->StartQueryMachineInformation();
    ASSERT_TRUE(WaitUntil([&] { return controlled->Link().state == ServerLink::State::Answering; }, 10000));
    if (silent)
    {
        EXPECT_FALSE(results.Shown("held")) << "shown after the server was silent";
        return;
    }
    EXPECT_TRUE(results.Shown("held"));
}

INSTANTIATE_TEST_SUITE_P(Roads, ResultsHeldForALostCheck,
                         testing::Values(AfterTheLostCheck::ItsNameAnswers, AfterTheLostCheck::ItGoesSilent),
                         [](const testing::TestParamInfo<AfterTheLostCheck>& info) {
                             return info.param == AfterTheLostCheck::ItsNameAnswers ? "ItsNameAnswers"
                                                                                    : "ItGoesSilent";
                         });

// The collections' poll hangs: a task poll has its name asked after a tenth of an interval all
// the same, and is shown by it, not only once the name counts as late.
TEST_F(ControllerTest, ATaskPollHasItsNameAskedWhileTheCollectionsHang)
{
    const std::unique_ptr<MaintenanceController> controlled = PolledEvery(url, 500, 60000);
    HeldResults results(server, *controlled);
    ASSERT_TRUE(results.Connected());
    server.SetReply(Operation::LogListCollections, Server::Reply::Answer(std::chrono::seconds(600)));
    const int listed = results.Count(Operation::LogListCollections);
    ASSERT_TRUE(WaitUntil([&] { return results.Count(Operation::LogListCollections) > listed; }, 10000));
    const std::size_t before = results.shown.size();
    for (const char* mark : {"task-1", "task-2"})
    {
        ASSERT_TRUE(results.Report(mark)) << mark;
        EXPECT_TRUE(WaitUntil([&] { return results.Shown(mark); }, 10000)) << mark;
    }
    for (std::size_t i = before; i < results.shown.size(); ++i)
    {
        EXPECT_EQ(ServerLink::State::Answering, results.linkWhenShown[i]) << results.shown[i].toStdString();
    }
}
