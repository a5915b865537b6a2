// The nine commands against the test server: what each sends, what it keeps of the answer, and
// how it fails.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/client/commands/CommandClearLogEntries.h"
#include "vyxmaintenance/client/commands/CommandCollectLog.h"
#include "vyxmaintenance/client/commands/CommandDeleteLog.h"
#include "vyxmaintenance/client/commands/CommandListAvailableLogs.h"
#include "vyxmaintenance/client/commands/CommandListLogCollections.h"
#include "vyxmaintenance/client/commands/CommandLogFetch.h"
#include "vyxmaintenance/client/commands/CommandLogGather.h"
#include "vyxmaintenance/client/commands/CommandLogStatus.h"
#include "vyxmaintenance/client/commands/CommandQueryMachineInformation.h"
#include "vyxmaintenance/client/commands/tests/ClientTestSupport.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

using namespace vyxmaintenance;
// The tests script what the test server answers, run commands through DoExecute and read the
// outcome from the command itself: its state, its kept fields, its messages and its task status.
// State 0 is expected before a run, 2 after a success and 3 after a failure. What went over the
// wire is checked from the other end, through the requests the server recorded. IsUnanswered is a
// separate verdict beside the state: it tells a server that gave no usable answer from one that
// refused.
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

namespace
{
// One command of each kind for the URL.
std::vector<CommandPtr> AllCommands(const QString& url, const QString& folder)
{
    // One entry serves both commands that send sources. Its type must not be empty, because a log
    // entry refuses that with an exception.
    LogEntryList sources;
    sources << LogEntry("systemlogs", "2024-01-01T00:00:00Z", 60);
    // The order is part of the contract: the dead-server test pairs these with its table by index.
    // Fetch and delete both name a.zip, so a test that wants them answered must put that file on
    // the server first.
    return {CommandPtr(new CommandQueryMachineInformation(url)),
            CommandPtr(new CommandLogGather(url, folder, sources)),
            CommandPtr(new CommandListAvailableLogs(url)),
            CommandPtr(new CommandListLogCollections(url)),
            CommandPtr(new CommandLogFetch(url, folder, "a.zip")),
            CommandPtr(new CommandCollectLog(url, sources)),
            CommandPtr(new CommandClearLogEntries(url)),
            CommandPtr(new CommandDeleteLog(url, "a.zip")),
            CommandPtr(new CommandLogStatus(url))};
}

// gtest builds a new fixture object for each test, so scripted replies, recorded requests and
// files in the folder do not carry over from one test to the next.
class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This has to hold before the server starts: a socket belongs to the network namespace it
        // was created in, and DeadUrl counts on nobody listening on port 1 there. A failed ASSERT
        // in SetUp also keeps the test body from running.
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(server.Start());
        url = QString::fromStdString(server.Url());
    }

    // Takes ownership of the new command before running it, so that it is released even if
    // DoExecute throws. The concrete type is returned, which lets a test call getters such as
    // GetServerName without a cast.
    template <typename T> boost::shared_ptr<T> Run(T* command)
    {
        boost::shared_ptr<T> owned(command);
        owned->DoExecute();
        return owned;
    }

    Server server;
    QString url;
    VyxTest::TemporaryFolder folder;
};
} // namespace

// Each command is looked at on both sides of DoExecute: pending, without undo and without a client
// address before, failed with a single error after. The fixture's own server plays no part, since
// the commands get the dead URL.
TEST_F(CommandsTest, EveryCommandAgainstADeadServerFailsWithOneErrorTitledWithItsDescription)
{
    // Row i describes command i of AllCommands, so a new command needs its row at the same
    // position. The text serves twice, as the command's description and as the title of its error
    // message.
    const std::vector<std::pair<eCommandType, const char*>> expected = {
        {ct_querymachinfo, "QueryMachineInformation"},
        {ct_loggather, "GatherLogs"},
        {ct_listlogfiles, "ListAvailableLogs"},
        {ct_listcollections, "ListLogCollections"},
        {ct_fetchlog, "FetchLogs"},
        {ct_collectlog, "Create log collection on server."},
        {ct_cleanlogs, "Delete all gathered Maintenance log files."},
        {ct_deletelog, "Delete stored log file"},
        {ct_logstatus, "Fetch status of running requests from server."}};
    const std::vector<CommandPtr> commands =
        AllCommands(ClientTest::DeadUrl(), QString::fromStdString(folder.Path()));
    // Fatal on purpose: the loop runs over the commands and indexes this table, so a shorter table
    // would be read past its end.
    ASSERT_EQ(expected.size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        const CommandPtr& command = commands[i];
        EXPECT_EQ(0, command->GetState());
        EXPECT_EQ(expected[i].first, command->GetType());
        EXPECT_TRUE(command->IsType(expected[i].first));
        EXPECT_EQ(expected[i].second, command->Description());
        EXPECT_FALSE(command->CreateUndo());
        EXPECT_EQ(cs_pending, command->GetStatus()->GetCommandState());
        EXPECT_TRUE(command->GetStatus()->GetClientIp().isEmpty());

        command->DoExecute();
        EXPECT_EQ(3, command->GetState()) << expected[i].second;
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(1, command->Messages().size()) << expected[i].second;
        const VyxCore::Message& message = command->Messages().front();
        EXPECT_EQ(VyxCore::Message::Error, message.Type());
        EXPECT_EQ(expected[i].second, message.Title());
        // The cause first, then the runtime's report.
        EXPECT_EQ(0u, message.Text().find("Could not connect to the server: Connection refused.\n"
                                          "SOAP 1.1 fault SOAP-ENV:Server[no subcode]\n"))
            << message.Text();
        // Only the presence of the detail is checked, while the comparison above with position 0
        // demands that the text begins with the cause.
        EXPECT_NE(std::string::npos, message.Text().find("Detail: connect failed in tcp_connect()\n"))
            << message.Text();
        EXPECT_EQ(cs_failed, command->GetStatus()->GetCommandState());
        // The task status gets the cause sentence alone; the runtime's report stays in the
        // message.
        EXPECT_EQ("Could not connect to the server: Connection refused.",
                  command->GetStatus()->GetErrorDetails());
    }
    EXPECT_EQ(ClientTest::DeadUrl(), commands.front()->GetServerUrl());
}

// Three rounds on one server: full answers, empty answers, then a fault. An empty answer must end
// in state 2 and a fault in state 3, though both leave the fields empty.
TEST_F(CommandsTest, QueriesKeepWhatTheServerAnswered)
{
    Server::ServiceInformation information;
    information.serviceVersion = "1.1";
    // The two bytes are the UTF-8 form of one letter, U+0438. Read as Latin-1 they would become
    // two characters, and the comparison with fromUtf8 below would fail.
    information.name = "Server \xD0\xB8";
    information.softwareVersion = "7.2";
    server.SetServiceInformation(information);
    server.SetSources(
        std::vector<Server::Source>{{"systemlogs", "t0", 60}, {"ostrelws1", "t1", 5}, {"x", "t2", 0}});
    // Deliberately not in alphabetical order: the list is expected back as sent, so a sort in the
    // client would show.
    server.SetCollections({"b.zip", "a.zip"});

    const auto info = Run(new CommandQueryMachineInformation(url));
    EXPECT_EQ(2, info->GetState());
    EXPECT_EQ("1.1", info->GetServiceVersion());
    EXPECT_EQ(QString::fromUtf8("Server \xD0\xB8"), info->GetServerName());
    EXPECT_EQ("7.2", info->GetSoftwareVersion());

    const auto sources = Run(new CommandListAvailableLogs(url));
    EXPECT_EQ(2, sources->GetState());
    // Guards the indexing below. The middle entry is the one compared, with a value of its own in
    // each field, so a mix-up of entries or fields shows.
    ASSERT_EQ(3, sources->GetAvailableLogSources().size());
    EXPECT_EQ("ostrelws1", sources->GetAvailableLogSources()[1].GetLogType());
    EXPECT_EQ("t1", sources->GetAvailableLogSources()[1].GetStartTime());
    EXPECT_EQ(5, sources->GetAvailableLogSources()[1].GetDurationSeconds());

    const auto collections = Run(new CommandListLogCollections(url));
    EXPECT_EQ(2, collections->GetState());
    EXPECT_EQ(QStringList({"b.zip", "a.zip"}), collections->GetLogCollections());

    // Empty answers succeed with empty results.
    server.SetSources(std::nullopt);
    // Sources and statuses are set to nullopt, which is no list at all, whereas the collections
    // become a list without entries. Both kinds must read as empty and not as a failure.
    server.SetCollections({});
    server.SetStatuses(std::nullopt);
    // The command returned by Run is a temporary that lives to the end of the full expression, so
    // even a reference from the getter stays valid for isEmpty().
    EXPECT_TRUE(Run(new CommandListAvailableLogs(url))->GetAvailableLogSources().isEmpty());
    const auto noCollections = Run(new CommandListLogCollections(url));
    EXPECT_EQ(2, noCollections->GetState());
    EXPECT_TRUE(noCollections->GetLogCollections().isEmpty());
    const auto noStatuses = Run(new CommandLogStatus(url));
    EXPECT_EQ(2, noStatuses->GetState());
    EXPECT_TRUE(VyxCore::TReadLockedPtr<CommandStatusList>(noStatuses->GetCommandStatusList())->IsEmpty());

    // A failed query keeps its fields empty.
    server.SetReply(Operation::ServiceFetchInformation,
                    Server::Reply::Fault(Server::Reply::Kind::ReceiverFault, "not now", "<busy/>"));
    // The server still holds the information set at the top, so an empty name here comes from the
    // fault and not from a lack of data.
    const auto failed = Run(new CommandQueryMachineInformation(url));
    EXPECT_EQ(3, failed->GetState());
    EXPECT_TRUE(failed->GetServerName().isEmpty());
    ASSERT_EQ(1, failed->Messages().size());
    // The quotation marks matter: DescribeCallFailure writes the fault text without them, so this
    // finds it in the runtime's report that follows.
    EXPECT_NE(std::string::npos, failed->Messages().front().Text().find("\"not now\""))
        << failed->Messages().front().Text();
}

// For each of four answers a readable text goes first, as a control: it shows that the envelope
// around it is sound, so the failures after it can only come from the text put in.
TEST_F(CommandsTest, AnswersThatCannotBeReadExactlyFailTheCommand)
{
    // One row per answer: `element` wraps a text into the response element of the operation, and
    // `make` builds the command that reads it. The pointer from `make` belongs to the caller.
    struct Answer
    {
        Operation operation;
        std::function<std::string(const std::string& text)> element;
        std::function<Command*()> make;
    };
    const Answer answers[] = {
        {Operation::LogListCollections,
         [](const std::string& text)
         {
             // The good name comes before the doubtful one, so the check after the loop can show
             // that entries already read are dropped with the rest.
             return "<vyx:LogListCollectionsResponse><LogCollection>ok.zip</LogCollection><LogCollection>" +
                    text + "</LogCollection></vyx:LogListCollectionsResponse>";
         },
         [this] { return new CommandListLogCollections(url); }},
        {Operation::ServiceFetchInformation,
         [](const std::string& text)
         {
             return "<vyx:ServiceFetchInformationResponse><ServiceVersion>1.0</ServiceVersion><Name>" + text +
                    "</Name><SoftwareVersion>1</SoftwareVersion></vyx:ServiceFetchInformationResponse>";
         },
         [this] { return new CommandQueryMachineInformation(url); }},
        {Operation::LogList,
         [](const std::string& text)
         {
             // The text goes into the start time while the type stays filled, because an empty
             // type would fail the command in another way, without a message.
             return "<vyx:LogListResponse><Sources><Source><Type>systemlogs</Type><StartTime>" + text +
                    "</StartTime><DurationSeconds>5</DurationSeconds></Source></Sources></"
                    "vyx:LogListResponse>";
         },
         [this] { return new CommandListAvailableLogs(url); }},
        {Operation::LogStatus,
         [](const std::string& text)
         {
             // The text goes into the error details; the fields before it hold plain values, so
             // that they give no reason to refuse the status.
             return "<vyx:LogStatusResponse><Status><Status><CommandID>1</CommandID><ClientIP>10.0.0.1</"
                    "ClientIP>"
                    "<CommandType>ct_fetchlog</CommandType><CommandStatus>cs_failed</CommandStatus>"
                    "<ProgressPercent>5</ProgressPercent><FinishedPhases>0</FinishedPhases><ErrorDetails>" +
                    text + "</ErrorDetails></Status></Status></vyx:LogStatusResponse>";
         },
         [this] { return new CommandLogStatus(url); }}};
    // The runtime reads all of these without an error, into texts the server never sent.
    const char* const inexact[] = {"c&undefined;.zip", "c&foo;.zip",    "c\x01.zip",
                                   "c&#1;.zip",        "c&#x7F;.zip",   "c\x7F.zip",
                                   "c&#xFFFE;.zip",    "c&#xD800;.zip", "c&#x0B;.zip"};
    for (const Answer& answer : answers)
    {
        const std::string name = Server::OperationName(answer.operation);
        // Covers the forms that must pass: the predefined entities &amp; and &lt;, a numeric
        // reference (233 is U+00E9), raw UTF-8 bytes (U+00FC), and U+1F600, which lies beyond 16
        // bits and takes two QChars in a QString.
        server.SetReply(answer.operation, Server::Reply::Envelope(ClientTest::ResponseEnvelope(
                                              answer.element("a&amp;b&lt;c&#233;\xC3\xBC&#x1F600;.zip"))));
        std::unique_ptr<Command> exact(answer.make());
        exact->DoExecute();
        EXPECT_EQ(2, exact->GetState()) << name << exact->Messages().GetAsString().toStdString();

        // The nine texts hold an undefined entity, control character 1, DEL, U+FFFE, a lone
        // surrogate (U+D800) or U+000B. Character 1 and DEL come both raw and as a reference, so a
        // check of the references alone would let some through.
        for (const char* text : inexact)
        {
            server.SetReply(answer.operation,
                            Server::Reply::Envelope(ClientTest::ResponseEnvelope(answer.element(text))));
            std::unique_ptr<Command> command(answer.make());
            command->DoExecute();
            EXPECT_EQ(3, command->GetState()) << name << " " << text;
            ASSERT_EQ(1, command->Messages().size()) << name << " " << text;
            // The whole text is compared. The runtime saw no error in these answers, so no fault
            // report follows the sentence as it does after a failed connection.
            EXPECT_EQ("The server's answer holds an undefined entity reference or a character that XML does "
                      "not allow.",
                      command->Messages().front().Text());
        }
    }

    // Nothing of a refused answer is kept; an exact one arrives as sent.
    server.SetReply(Operation::LogListCollections,
                    Server::Reply::Envelope(ClientTest::ResponseEnvelope(answers[0].element("c&foo;.zip"))));
    // Row 0 is the collection list. Its ok.zip was readable, yet the list must stay empty: a
    // refused answer is refused as a whole.
    EXPECT_TRUE(Run(new CommandListLogCollections(url))->GetLogCollections().isEmpty());
    server.SetReply(Operation::LogListCollections, Server::Reply::Envelope(ClientTest::ResponseEnvelope(
                                                       answers[0].element("a&amp;b&lt;c&#233;.zip"))));
    EXPECT_EQ(QStringList({"ok.zip", QString::fromUtf8("a&b<c\xC3\xA9.zip")}),
              Run(new CommandListLogCollections(url))->GetLogCollections());
}

// The entry with the empty type makes the log entry throw. The record shows that DoExecute caught
// it: the command fails, but the reason goes to the log and not to the user's messages.
TEST_F(CommandsTest, ASourceWithoutTypeFailsTheListWithoutAMessage)
{
    server.SetSources(std::vector<Server::Source>{{"systemlogs", "t0", 60}, {"", "t1", 5}, {"x", "t2", 0}});
    // Has to exist before the command runs, or the record would be written before anyone listens.
    VyxTest::LogCapture log;
    const auto command = Run(new CommandListAvailableLogs(url));
    EXPECT_EQ(3, command->GetState());
    EXPECT_TRUE(command->Messages().isEmpty());
    // Entries are added one at a time: "systemlogs" came before the exception and stays, "x" after
    // it is never reached.
    ASSERT_EQ(1, command->GetAvailableLogSources().size());
    // The expected text is the fixed prefix and the exception's own message joined without a
    // space.
    const auto records =
        log.Find(2, "Maintenance", "Caught an exception.empty logtype is not allowed for log entries.");
    ASSERT_EQ(1u, records.size()) << log.Dump();
    EXPECT_EQ("DoExecute", records.front().function);
}

// The four slots hold a status, nothing, a second status with the first one's id, and another
// task. The odd slots stand before the last one, so a reader that stopped at either would lose
// id-2.
TEST_F(CommandsTest, TaskStatusesAreAddedToTheCommandsOwnList)
{
    Server::Status running;
    running.commandId = "id-1";
    running.commandType = "ct_loggather";
    running.commandStatus = "cs_running";
    running.progressPercent = 25.0;
    running.progressDetails = "copying";
    // Same id but another state, so the result tells which of the two was kept.
    Server::Status duplicate = running;
    duplicate.commandStatus = "cs_failed";
    Server::Status other;
    other.commandId = "id-2";
    other.commandType = "ct_fetchlog";
    other.commandStatus = "cs_finished";
    server.SetStatuses(std::vector<std::optional<Server::Status>>{running, std::nullopt, duplicate, other});

    const auto command = Run(new CommandLogStatus(url));
    EXPECT_EQ(2, command->GetState());
    const VyxCore::TReadLockedPtr<CommandStatusList> list(command->GetCommandStatusList());
    // Of the four slots the empty one and the repeated id-1 add nothing, which leaves two.
    EXPECT_EQ(2, std::distance(list->GetFirstEntry(), list->GetLastEntry()));
    const CommandStatusPtr first = list->Find("id-1");
    ASSERT_TRUE(first);
    // The first status for an id wins: a later one would have turned this into cs_failed.
    EXPECT_EQ(cs_running, first->GetCommandState());
    // The test gives the server no phase count, so the 2 does not come from a value set above.
    EXPECT_EQ(2, first->GetPhaseCount());
    EXPECT_EQ("copying", first->GetProgressDetails());
    EXPECT_EQ(cs_finished, list->Find("id-2")->GetCommandState());
    // Both lists are alive while their addresses are compared, as the temporary command lasts to
    // the end of the statement. Different addresses therefore prove that commands do not share one
    // list.
    EXPECT_NE(list.get(),
              VyxCore::TReadLockedPtr<CommandStatusList>(CommandLogStatus(url).GetCommandStatusList()).get());
}

// The commands run one after the other, so the recorded requests have fixed places: 0 collect, 1
// delete, 2 clear, 3 gather. Moving a Run call means renumbering the checks below.
TEST_F(CommandsTest, RequestsCarryTheArgumentsAndAFreshTaskStatus)
{
    server.SetCollections({"a.zip", "b.zip"});
    LogEntryList sources;
    // Two entries of the same type with different start times: both must arrive, so the type alone
    // must not be taken as a key.
    sources << LogEntry("systemlogs", "t0", 60) << LogEntry("systemlogs", "t1", 5);
    const auto collect = Run(new CommandCollectLog(url, sources));
    const auto remove = Run(new CommandDeleteLog(url, "a.zip"));
    const auto clear = Run(new CommandClearLogEntries(url));
    // Without an attachment in the answer the gather fails, but its request went out whole.
    const auto gather = Run(new CommandLogGather(url, QString::fromStdString(folder.Path()), LogEntryList()));
    // The gather is left out here because it is expected to fail. The casts give the three
    // different pointer types one common type for the list.
    for (const CommandPtr& command : {CommandPtr(collect), CommandPtr(remove), CommandPtr(clear)})
    {
        EXPECT_EQ(2, command->GetState()) << command->Description().toStdString();
        EXPECT_TRUE(command->Messages().isEmpty());
    }
    // The delete names only a.zip; b.zip is gone because of the clear that ran after it.
    EXPECT_TRUE(server.Collections().empty());

    const std::vector<Server::Request> requests = server.Requests();
    // Fatal, since the checks below index up to requests[3].
    ASSERT_EQ(4u, requests.size());
    // Each call opens a connection of its own, so four requests make four connections.
    EXPECT_EQ(static_cast<int>(requests.size()), server.ConnectionCount());
    EXPECT_EQ(Operation::LogCreateCollection, requests[0].operation);
    ASSERT_TRUE(requests[0].sources);
    ASSERT_EQ(2u, requests[0].sources->size());
    EXPECT_EQ("t1", (*requests[0].sources)[1].startTime);
    ASSERT_TRUE(requests[0].status);
    // The request carries the id of the command's own status object, which ties the task on the
    // server to this command.
    EXPECT_EQ(collect->GetStatus()->GetCommandId().toStdString(), requests[0].status->commandId);
    EXPECT_EQ("ct_collectlog", requests[0].status->commandType);
    // The status goes out as it stands before any work is done: pending, without progress. The
    // client address is sent as an empty string, while the two detail texts are left out
    // altogether.
    EXPECT_EQ("cs_pending", requests[0].status->commandStatus);
    EXPECT_EQ("", requests[0].status->clientIp);
    EXPECT_EQ(0.0, requests[0].status->progressPercent);
    EXPECT_FALSE(requests[0].status->progressDetails);
    EXPECT_FALSE(requests[0].status->errorDetails);
    EXPECT_EQ("a.zip", requests[1].logFileName);
    EXPECT_EQ(Operation::LogDeleteAllCollections, requests[2].operation);

    EXPECT_EQ(Operation::LogCreateAndFetchCollection, requests[3].operation);
    EXPECT_FALSE(requests[3].sources); // an empty list goes out as nil
    // Looks at the raw body because an empty optional alone does not tell whether the element was
    // there and marked nil.
    EXPECT_NE(std::string::npos, requests[3].body.find("<Sources xsi:nil=\"true\"/>")) << requests[3].body;
    EXPECT_EQ(folder.Path(), requests[3].folder);
    ASSERT_TRUE(requests[3].status);
    EXPECT_EQ("ct_loggather", requests[3].status->commandType);
    EXPECT_EQ(3, gather->GetState());
}

// Nothing is executed here: the task id exists from construction on. Two commands with equal
// arguments still get different ids, so the id belongs to the object and not to what it asks for.
TEST_F(CommandsTest, CommandsHaveTheirOwnTaskAndClonesShareIt)
{
    CommandLogFetch first(url, "/tmp", "a.zip");
    CommandLogFetch second(url, "/tmp", "a.zip");
    EXPECT_NE(first.GetStatus()->GetCommandId(), second.GetStatus()->GetCommandId());
    EXPECT_TRUE(first.GetStatus()->GetCommandId().startsWith('{'));

    const CommandPtr clone = first.Clone();
    // Compares the pointers, not the contents: the clone refers to the same status object, so
    // progress recorded through one is seen through the other.
    EXPECT_EQ(first.GetStatus(), clone->GetStatus());
    EXPECT_EQ(first.GetServerUrl(), clone->GetServerUrl());
    // The static cast checks nothing at run time; it relies on Clone returning a command of the
    // same class.
    EXPECT_EQ("a.zip", boost::static_pointer_cast<CommandLogFetch>(clone)->GetFileName());
}

// Only a failure without an answer the server meant counts as the server's silence: no answer,
// one cut off anywhere, one that cannot be read, or a 503 (ask again later). A fault, another
// HTTP refusal that came whole, or the client's own failure to store what came, is an answer.
TEST_F(CommandsTest, OnlyACallThatGotNoAnswerIsUnanswered)
{
    // This folder is never created; the download at the end of the test needs it to be absent.
    const QString missing = QString::fromStdString(folder.Path() + "/missing");
    // Some rows traced through IsLostAnswer: 503 is in IsNotNow, so it is lost. 404 and 301 fall
    // into the range 300 to 599 and count as answers if they came whole. A 200 with an empty body
    // is no refusal, so it is lost. The cut fault leaves its envelope open, so it is lost although
    // the server had begun to speak.
    const struct
    {
        const char* name;
        QString url;
        Server::Reply reply;
        bool unanswered;
    } cases[] = {
        {"refused", ClientTest::DeadUrl(), Server::Reply::Answer(), true},
        {"dropped", url, Server::Reply::Drop(), true},
        {"cut in its head", url, Server::Reply::Cut(40), true},
        {"cut in its envelope", url, Server::Reply::Cut(300), true},
        {"cut in its last tag", url, Server::Reply::CutShort(8), true},
        {"an empty body", url, Server::Reply::Http(200, "OK", "text/xml", ""), true},
        {"no XML", url, Server::Reply::Http(200, "OK", "text/xml", "busy"), true},
        {"a cut fault", url,
         Server::Reply::Http(500, "Internal Server Error", "text/xml",
                             "<SOAP-ENV:Envelope xmlns:SOAP-ENV="
                             "\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"),
         true},
        {"an undefined entity", url,
         Server::Reply::Envelope(
             "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
             "xmlns:vyx=\"http://schemas.vyx.invalid/vyxmaintenance.xsd\"><SOAP-ENV:Body>"
             "<vyx:LogStatusResponse><Status><Status><CommandID>&bogus;</CommandID>"
             "</Status></Status></vyx:LogStatusResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>"),
         true},
        {"fault", url, Server::Reply::Fault(Server::Reply::Kind::ReceiverFault, "busy"), false},
        // "Not now", from the server or a proxy before it: asked again before it counts.
        {"request time-out", url, Server::Reply::Http(408, "Request Timeout", "text/plain", "slow"), true},
        {"too many requests", url, Server::Reply::Http(429, "Too Many Requests", "text/plain", "busy"), true},
        {"bad gateway", url, Server::Reply::Http(502, "Bad Gateway", "text/plain", "down"), true},
        {"service unavailable", url, Server::Reply::Http(503, "Service Unavailable", "text/plain", "busy"),
         true},
        {"gateway time-out", url, Server::Reply::Http(504, "Gateway Timeout", "text/plain", "slow"), true},
        {"bad request", url, Server::Reply::Http(400, "Bad Request", "text/plain", "no"), false},
        {"internal error", url, Server::Reply::Http(500, "Internal Server Error", "text/plain", "broken"),
         false},
        {"not found", url, Server::Reply::Http(404, "Not Found", "text/plain", "gone"), false},
        {"moved", url, Server::Reply::Http(301, "Moved Permanently", "text/plain", "elsewhere"), false},
        {"redirected", url,
         Server::Reply::Raw("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + server.Url() +
                            "/other\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"),
         false},
        {"answered", url, Server::Reply::Answer(), false},
    };
    for (const auto& c : cases)
    {
        server.SetReply(Operation::LogStatus, c.reply);
        const CommandPtr command(new CommandLogStatus(c.url));
        command->DoExecute();
        // Only the row "answered" may succeed. The row "refused" carries an Answer reply as well,
        // but its URL is the dead one, hence the comparison of the URL.
        EXPECT_EQ(c.url == url && c.reply.kind == Server::Reply::Kind::Answer ? 2 : 3, command->GetState())
            << c.name;
        // Checked for the success too: a command that got its answer must not count as unanswered.
        EXPECT_EQ(c.unanswered, command->IsUnanswered())
            << c.name << ": " << command->Messages().GetAsString().toStdString();
    }
    // Every request, poll or the user's, counts a cut answer as none.
    const Operation operations[] = {Operation::ServiceFetchInformation,
                                    Operation::LogCreateAndFetchCollection,
                                    Operation::LogCreateCollection,
                                    Operation::LogList,
                                    Operation::LogListCollections,
                                    Operation::LogFetchCollection,
                                    Operation::LogDeleteCollection,
                                    Operation::LogDeleteAllCollections,
                                    Operation::LogStatus};
    // ... and a "not now" as none.
    for (const Server::Reply& reply :
         {Server::Reply::CutShort(8), Server::Reply::Http(502, "Bad Gateway", "text/plain", "down")})
    {
        // Replies are set per operation, so all nine are switched before the commands run,
        // whichever operation a command uses.
        for (const Operation operation : operations)
        {
            server.SetReply(operation, reply);
        }
        // Fresh commands for each reply, because a command keeps its state and messages from the
        // run before. The collection is put back each time, as a delete or clear may have taken
        // it.
        for (const CommandPtr& command : AllCommands(url, QString::fromStdString(folder.Path())))
        {
            // Each would be answered, fetch and delete included.
            server.SetCollections({"a.zip"});
            command->DoExecute();
            EXPECT_EQ(3, command->GetState()) << command->Description().toStdString();
            EXPECT_TRUE(command->IsUnanswered()) << command->Description().toStdString();
            // Only the cut has this sentence, from the branch for a closed connection without a
            // system error. The 502 is described by its HTTP status instead.
            if (reply.kind == Server::Reply::Kind::Cut)
            {
                EXPECT_TRUE(command->Messages().GetAsString().contains("before its answer was complete"))
                    << command->Description().toStdString() << ": "
                    << command->Messages().GetAsString().toStdString();
            }
        }
    }
    // Puts the normal answers back; otherwise the fetch below would still meet the 502 and fail
    // for the wrong reason.
    for (const Operation operation : operations)
    {
        server.SetReply(operation, Server::Reply::Answer());
    }
    // A download into a folder that is not there fails in the client.
    Server::Attachment attachment;
    attachment.form = Server::Attachment::Form::Dime;
    attachment.filePath = folder.Path() + "/served.zip";
    // The served file lies in the fixture's folder, which exists, so only the target of the
    // download can fail.
    ClientTest::WriteNoise(attachment.filePath, 1024);
    server.SetAttachment(attachment);
    server.SetCollections({"a.zip"});
    const CommandPtr fetch(new CommandLogFetch(url, missing, "a.zip"));
    fetch->DoExecute();
    EXPECT_EQ(3, fetch->GetState());
    // The server did its part and the failure is local, so asking it again would not help.
    EXPECT_FALSE(fetch->IsUnanswered());
}

// A fault that breaks off anywhere before the end of its envelope, also after its own closing
// tag, is no answer; only the whole one is the server's fault. Sent with a length and chunked.
TEST_F(CommandsTest, AFaultCutAnywhereInItsEnvelopeIsNoAnswer)
{
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><SOAP-ENV:Fault>"
        "<faultcode>SOAP-ENV:Server</faultcode><faultstring>busy</faultstring></SOAP-ENV:Fault>"
        "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    const std::string head =
        "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml; charset=utf-8\r\n";
    // A chunk starts with its size in hexadecimal: the envelope has 270 bytes, so the line reads
    // 10e. The chunk of size 0 after it ends the body.
    const std::string chunk = [&]
    {
        char size[16];
        std::snprintf(size, sizeof size, "%zx", envelope.size());
        return std::string(size) + "\r\n" + envelope + "\r\n0\r\n\r\n";
    }();
    // The declared length is one more than the envelope, for the newline behind it: 271. A cut
    // right after the closing tag thus leaves the HTTP body incomplete while the envelope is
    // whole, which is the case that must still count as an answer.
    const struct
    {
        const char* form;
        std::string answer;
    } forms[] = {
        {"with a length", head + "Content-Length: " + std::to_string(envelope.size() + 1) +
                              "\r\nConnection: close\r\n\r\n" + envelope + "\n"},
        {"chunked", head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunk},
    };
    for (const auto& form : forms)
    {
        // 20 is the length of the closing tag, so `end` is the shortest cut that contains the
        // whole envelope.
        const std::size_t end = form.answer.find("</SOAP-ENV:Envelope>") + 20;
        // Used only to label failures: cuts from here up to `end` hold a complete fault inside an
        // envelope that is still open.
        const std::size_t faultEnd = form.answer.find("</SOAP-ENV:Fault>") + 17;
        // The first cut falls before the blank line that ends the headers. The comparison includes
        // the full size, so the last round sends the answer uncut.
        for (std::size_t cut = form.answer.find("\r\n\r\n"); cut <= form.answer.size(); ++cut)
        {
            server.SetReply(Operation::LogStatus, Server::Reply::Raw(form.answer.substr(0, cut)));
            const CommandPtr command(new CommandLogStatus(url));
            command->DoExecute();
            // State 3 is right for each cut, the uncut fault included; only IsUnanswered tells
            // them apart. Being fatal, it ends the test at the first wrong state instead of
            // repeating it for hundreds of cuts.
            ASSERT_EQ(3, command->GetState()) << form.form << ", cut at " << cut;
            // At end - 1 the last ">" is not there, the runtime still counts an open element, and
            // the answer is lost. At `end` the count is back to 0 and the fault is the server's
            // word.
            EXPECT_EQ(cut < end, command->IsUnanswered())
                << form.form << ", cut at " << cut << (cut >= faultEnd ? " (after the fault)" : "") << ": "
                << command->Messages().GetAsString().toStdString();
            // From here on the user must read the server's own text, even where the newline or the
            // last chunk did not arrive.
            if (cut >= end)
            {
                EXPECT_TRUE(command->Messages().GetAsString().contains("The server reported a fault: busy."))
                    << form.form << ", cut at " << cut;
            }
        }
    }
}
