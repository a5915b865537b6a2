// Downloads and gathers that fail in the client, against a loopback test server that
// misbehaves: each shows up on the task page as a failed row with the client's reason, whatever
// the server reports for its command, no file keeps the final name, and the "Command Failed"
// record names the cause first. A list answer the parser cannot read exactly fails as well.
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/ListLogWidget.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxmaintenance/client/commands/tests/ClientTestSupport.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"

using vyxmaintenance::CommandStatusPtr;
using vyxmaintenance::WorkspaceWidget;
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

namespace
{

// How a case makes the server misbehave; the test server answers normally otherwise.
struct Mode
{
    const char* what;
    // Gets the attachment Served() built and the target folder. A mode edits the attachment, which
    // RunModes hands to the server afterwards, or sets a reply for the operation that `gather`
    // selects.
    std::function<void(Server&, Server::Attachment&, const std::string& folder, bool gather)> set;
    // Compared as a prefix, so a cause may stop before a part that varies, such as the byte number
    // in the NUL byte case.
    std::string cause; // the start of the client's reason
    bool shortTimeout = false;
};

// The element must fit the operation whose reply is replaced, so callers pass the same `gather`
// flag that picks the operation.
std::string ResponseElement(bool gather)
{
    return gather ? "vyx:LogCreateAndFetchCollectionResponse" : "vyx:LogFetchCollectionResponse";
}

// A DIME answer as a server would send it, but with the given option field.
Server::Reply ForgedDimeAnswer(bool gather, const std::string& option)
{
    using ClientTest::DimeRecord;
    const std::string element = ResponseElement(gather);
    // The href names "id1", the id of the second record below, so the client finds the attachment
    // and gets as far as its option field. With another id the case would fail as a dangling
    // reference instead.
    const std::string envelope =
        ClientTest::ResponseEnvelope("<" + element + "><LogFile href=\"cid:id1\"/></" + element + ">");
    return Server::Reply::Http(
        200, "OK", "application/dime",
        DimeRecord(0x04, 0x20, "", "", "http://schemas.xmlsoap.org/soap/envelope/", envelope) +
            DimeRecord(0x02, 0x10, option, "id1", "application/zip", "collection bytes"));
}

// A task as the server reports it.
Server::Status Task(const std::string& id, const std::string& type, const std::string& state, double percent)
{
    // Fields not set here keep their defaults; the tests that need progress details fill them in
    // on the returned status.
    Server::Status task;
    task.commandId = id;
    task.clientIp = "127.0.0.1";
    task.commandType = type;
    task.commandStatus = state;
    task.progressPercent = percent;
    return task;
}

// Shared by the nil, inline and absent modes: to the client all three are an answer without a
// file. A reference that leads nowhere has a reason of its own.
const std::string NoAttachment = "The answer carried no log collection file as an attachment.";

// Built at the first call and shared by the fetch and the gather test, so the entries hold no
// state of a run. Each mode must end in one failed row, because RunModes counts them: ten modes
// leave ten failed rows.
const std::vector<Mode>& Modes()
{
    static const std::vector<Mode> modes = {
        {"attachment nil",
         [](Server&, Server::Attachment& a, const std::string&, bool)
         { a.form = Server::Attachment::Form::Nil; },
         NoAttachment},
        {"attachment inline",
         [](Server&, Server::Attachment& a, const std::string&, bool)
         { a.form = Server::Attachment::Form::Inline; },
         NoAttachment},
        {"attachment absent",
         [](Server& s, Server::Attachment&, const std::string&, bool gather)
         {
             const std::string element = ResponseElement(gather);
             s.SetReply(gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection,
                        Server::Reply::Envelope(ClientTest::ResponseEnvelope("<" + element + "/>")));
         },
         NoAttachment},
        {"dangling href",
         [](Server& s, Server::Attachment&, const std::string&, bool gather)
         {
             // The same reference as in a good answer, but in a plain envelope with no record
             // behind it. The absent case differs in that its element is empty and refers to
             // nothing.
             const std::string element = ResponseElement(gather);
             s.SetReply(gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection,
                        Server::Reply::Envelope(ClientTest::ResponseEnvelope(
                            "<" + element + "><LogFile href=\"cid:id1\"/></" + element + ">")));
         },
         "The answer referred to an attachment that it did not carry."},
        {"target path outside the folder",
         [](Server&, Server::Attachment& a, const std::string& folder, bool)
         { a.targetPath = folder + "/../outside.zip"; },
         "Refused the target path: the target path does not name a file directly inside the chosen folder."},
        {"declared option length beyond the option data",
         [](Server& s, Server::Attachment&, const std::string& folder, bool gather)
         {
             // The path itself names a file directly inside the folder, so the declared length,
             // 200 more than the path has, is what the client has to refuse.
             const std::string path = folder + "/coll.zip";
             s.SetReply(gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection,
                        ForgedDimeAnswer(gather, ClientTest::DimePathOption(path, path.size() + 200)));
         },
         "The attachment's target path holds a NUL byte at byte "},
        {"connection dropped before the answer",
         [](Server& s, Server::Attachment&, const std::string&, bool gather)
         {
             s.SetReply(gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection,
                        Server::Reply::Drop());
         },
         "The server closed the connection before its answer was complete."},
        {"connection dropped in the attachment",
         [](Server&, Server::Attachment& a, const std::string&, bool) { a.dropAfterBytes = 1u << 20; },
         "The server closed the connection before its answer was complete."},
        {"HTTP 500",
         [](Server& s, Server::Attachment&, const std::string&, bool gather)
         {
             s.SetReply(gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection,
                        Server::Reply::Http(500, "Internal Server Error", "text/html",
                                            "<html><body>Internal error</body></html>"));
         },
         "The server answered with HTTP status 500."},
        {"time-out",
         [](Server& s, Server::Attachment&, const std::string&, bool gather)
         {
             // Six seconds of silence against the 2 s that RunModes allows when the last field is
             // true. The expected reason quotes that limit, so the text and the value set in
             // RunModes must change together.
             s.SetReply(gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection,
                        Server::Reply::Answer(std::chrono::seconds(6)));
         },
         "The server sent nothing within the time-out of 2 s.", true}};
    return modes;
}

// Drives a real WorkspaceWidget against the loopback server. Start() triggers a transfer and
// returns its command identifier, Row() reads what the task page shows for that identifier, and
// the log capture gives the client's record. NextPollArrived() puts a check after a further report
// of the server.
class FailedDownloadsTest : public testing::Test
{
protected:
    // The server has its sources, collections and statuses before Select() makes the client talk
    // to it, and the folder chooser is replaced before anything can ask for a folder. The last
    // wait ends once the first report is on the page.
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(server.Start());
        server.SetSources(std::vector<Server::Source>{{"systemlogs", "2024-05-06T08:00:00Z", 7200}});
        server.SetCollections({"coll.zip"});
        // Another client's task, so that a poll that has arrived shows.
        server.SetStatuses(std::vector<std::optional<Server::Status>>{OtherTask()});
        // Three MiB, more than the 1 MiB (1,048,576 bytes) after which one mode drops the
        // connection, so that cut falls inside the file and not after its end.
        ClientTest::WriteNoise(collection, 3u * 1024 * 1024);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
        // The chooser is static, so it outlives this fixture while its lambda captures `this`:
        // TearDown has to put the previous one back.
        previousChooser = WorkspaceWidget::SetFolderChooser([this](QWidget*, const QString&, const QString&)
                                                            { return QString::fromStdString(target); });
        workspace = new WorkspaceWidget;
        statusModel = workspace->findChild<vyxmaintenance::ListLogStatusModel*>();
        Select({VyxTest::ServerRecord("Server A", server.Url())});
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Row("other").empty(); }, 15000));
    }

    // Runs also when an ASSERT in SetUp failed. The widget is deleted while the server still runs;
    // the chooser and the time-outs are shared by the whole process and would otherwise reach the
    // next test.
    void TearDown() override
    {
        delete workspace;
        server.Stop();
        WorkspaceWidget::SetFolderChooser(previousChooser);
        vyxmaintenance::SetProxyTimeouts(vyxmaintenance::ProxyTimeouts());
        // Lets the event loop handle what is still queued before the cursors are looked at.
        QTest::qWait(200);
        // Override cursors form a stack and each restore takes off one, so the loop runs until
        // none is left for the next test.
        while (QApplication::overrideCursor())
        {
            QApplication::restoreOverrideCursor();
        }
    }

    // Has to be in every status list a test sets: SetUp and NextPollArrived() wait for the row
    // with this identifier and would time out without it.
    static Server::Status OtherTask() { return Task("other", "ct_collectlog", "cs_running", 10); }

    void Select(const QList<VyxWsdd::WebServiceInfoPtr>& entries)
    {
        workspace->SlotActiveUrlChanged(entries);
    }

    // A fresh, well-formed attachment at each call, so that what one mode changes in it does not
    // reach the next mode.
    Server::Attachment Served() const
    {
        Server::Attachment attachment;
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = collection;
        return attachment;
    }

    // The task page's texts of the command's rows: kind, state, details.
    std::vector<std::vector<QString>> Row(const std::string& commandId) const
    {
        // A list rather than one row, so that a command shown twice is noticed; it is empty when
        // the page has no row for the identifier.
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < statusModel->rowCount(); ++row)
        {
            const CommandStatusPtr status = statusModel->GetStatusAtIndex(row);
            if (status && status->GetCommandId().toStdString() == commandId)
            {
                // Column 1, the progress, is left out: in the result, index 1 is the state and
                // index 2 the details.
                rows.push_back({statusModel->index(row, 0).data().toString(),
                                statusModel->index(row, 2).data().toString(),
                                statusModel->index(row, 3).data().toString()});
            }
        }
        return rows;
    }

    // Starts a download or a gather; the command identifier it sent, once the server has it.
    std::string Start(bool gather)
    {
        const Operation operation =
            gather ? Operation::LogCreateAndFetchCollection : Operation::LogFetchCollection;
        // Taken before the slot is called. Requests of earlier modes stay in the server's list, so
        // only a count above this one proves that the new command has arrived.
        const std::size_t before = Count(operation);
        if (gather)
        {
            workspace->SlotGather();
        }
        else
        {
            workspace->SlotFetch({"coll.zip"});
        }
        std::string id;
        if (QTest::qWaitFor([&] { return Count(operation) > before; }, 10000))
        {
            // The last match wins: in the third mode the list holds three requests of this
            // operation, and the third one's identifier is wanted. If the wait above ran out, the
            // identifier stays empty and the callers assert on it.
            for (const Server::Request& request : server.Requests())
            {
                if (request.operation == operation && request.status)
                {
                    id = request.status->commandId;
                }
            }
        }
        return id;
    }

    std::size_t Count(Operation operation) const
    {
        std::size_t count = 0;
        for (const Server::Request& request : server.Requests())
        {
            count += request.operation == operation;
        }
        return count;
    }

    // Waits for the next status poll to reach the page.
    bool NextPollArrived()
    {
        const std::size_t polls = Count(Operation::LogStatus);
        return QTest::qWaitFor([&] { return Count(Operation::LogStatus) > polls; }, 10000) &&
               QTest::qWaitFor([&] { return !Row("other").empty(); }, 5000);
    }

    // All modes run on one page, one after the other, so the failed rows pile up; the second half
    // then checks them together against later reports, the filter and a change of server.
    void RunModes(bool gather)
    {
        // The task page and the log name the same command differently, so both spellings are kept.
        const QString kind = gather ? "Gather logs" : "Download log collection";
        const std::string description = gather ? "GatherLogs" : "FetchLogs";
        std::vector<std::pair<std::string, std::string>> failed; // command id, cause
        for (const Mode& mode : Modes())
        {
            SCOPED_TRACE(std::string(mode.what) + (gather ? " (gather)" : " (fetch)"));
            // After a dropped connection the server is asked who it is before anything more is
            // sent: its pages take requests again once it has answered.
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return workspace->findChild<vyxmaintenance::ListLogWidget*>()->isEnabled(); },
                10000));
            // Takes back the reply an earlier mode may have set for either operation. It must come
            // before mode.set(), which would otherwise lose its own reply.
            server.SetReply(Operation::LogFetchCollection, Server::Reply::Answer());
            server.SetReply(Operation::LogCreateAndFetchCollection, Server::Reply::Answer());
            Server::Attachment attachment = Served();
            mode.set(server, attachment, target, gather);
            server.SetAttachment(attachment);
            if (mode.shortTimeout)
            {
                vyxmaintenance::ProxyTimeouts timeouts;
                timeouts.sendReceiveSeconds = 2;
                vyxmaintenance::SetProxyTimeouts(timeouts);
            }
            // Several modes share a cause, so a record left from the mode before could satisfy the
            // log check below.
            log.Clear();

            const std::string id = Start(gather);
            // The server has the request by now, and the expected reason still names 2 s: the
            // command has to keep the limit it was started with.
            vyxmaintenance::SetProxyTimeouts(vyxmaintenance::ProxyTimeouts());
            ASSERT_FALSE(id.empty());
            // The row that told the file arriving gives way to the outcome.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !Row(id).empty() && Row(id)[0][1] != "Running"; }, 20000))
                << log.Dump();
            const auto rows = Row(id);
            ASSERT_EQ(1u, rows.size());
            EXPECT_EQ(kind, rows[0][0]);
            EXPECT_EQ("Failed", rows[0][1]);
            // indexOf() gives 0 only where the details begin with the cause, and -1 where it is
            // missing.
            EXPECT_EQ(0, rows[0][2].indexOf(QString::fromStdString(mode.cause))) << rows[0][2].toStdString();
            EXPECT_TRUE(log.Contains(3, "Maintenance Client",
                                     "Command Failed. reasons: Error  " + description + "  " + mode.cause))
                << log.Dump();
            EXPECT_FALSE(ClientTest::Exists(target + "/coll.zip"));
            EXPECT_FALSE(ClientTest::Exists(target + "/coll.zip.part"));
            // Where the escaping target path leads: the target is "downloads" inside the folder,
            // so "downloads/../outside.zip" is "outside.zip" beside it.
            EXPECT_FALSE(ClientTest::Exists(folder.Path() + "/outside.zip"));
            EXPECT_FALSE(ClientTest::Exists(folder.Path() + "/outside.zip.part"));
            // Keeps the page's whole text, not only the cause, so that the later comparison also
            // notices a change after the prefix.
            failed.emplace_back(id, rows[0][2].toStdString());
        }

        // The server reports one of them finished and knows nothing of the others: every row
        // stays failed with its reason, once.
        Server::Status finished =
            Task(failed.front().first, gather ? "ct_loggather" : "ct_fetchlog", "cs_finished", 100);
        finished.progressDetails = "Finished streaming of file";
        server.SetStatuses(std::vector<std::optional<Server::Status>>{finished, OtherTask()});
        // Count() tells which requests the server has had, not which answers the page has applied;
        // a second poll leaves the first answer time to take effect.
        ASSERT_TRUE(NextPollArrived());
        ASSERT_TRUE(NextPollArrived());
        for (const auto& command : failed)
        {
            const auto rows = Row(command.first);
            ASSERT_EQ(1u, rows.size()) << command.second;
            EXPECT_EQ("Failed", rows[0][1]);
            EXPECT_EQ(command.second, rows[0][2].toStdString());
        }

        // The finished filter hides only successfully finished tasks.
        QPushButton* filter = nullptr;
        for (QPushButton* button : workspace->findChildren<QPushButton*>())
        {
            // Keeps the button found so far unless the text matches, so the pointer stays null
            // when no button has it.
            filter = button->text() == "Filter finished" ? button : filter;
        }
        ASSERT_NE(nullptr, filter);
        filter->click();
        const QAbstractItemModel* shown =
            workspace->findChild<vyxmaintenance::ListLogStatusWidget*>()->findChild<QTableView*>()->model();
        // Ten failed commands and the other client's running task make 11. The command the server
        // calls finished counts among them; had the server's report won, the filter would leave
        // 10.
        EXPECT_EQ(static_cast<int>(failed.size()) + 1, shown->rowCount());
        filter->click();

        // Switching away drops the server's rows, the client's included.
        Select({});
        EXPECT_EQ(0, statusModel->rowCount());
    }

    // Polls every half second, the log sources every 10 s: the tests wait for polls, not for
    // the program's 5 s and 60 s.
    VyxTest::PollIntervals pollIntervals{500, 10000};
    Server server;
    VyxTest::LogCapture log;
    VyxTest::BoxRecorder boxes;
    VyxTest::TemporaryFolder folder;
    // Initialized from `folder`, as is the next member, so both must stay declared after it.
    const std::string target = folder.Path() + "/downloads";
    // Lies outside the target folder, so a "coll.zip" in the target can only come from the client.
    const std::string collection = folder.Path() + "/coll.zip";
    WorkspaceWidget::FolderChooser previousChooser;
    // Null until SetUp creates it, so that TearDown may delete it even if SetUp stopped earlier.
    WorkspaceWidget* workspace = nullptr;
    vyxmaintenance::ListLogStatusModel* statusModel = nullptr;
};

TEST_F(FailedDownloadsTest, FailedDownloadsShowTheirCauseOnTheTaskPage)
{
    RunModes(false);
}

TEST_F(FailedDownloadsTest, FailedGathersShowTheirCauseOnTheTaskPage)
{
    RunModes(true);
}

// A successful download is as quiet as the server's own row: none but its outcome, which shows
// until the server reports the task past running, also while the server does not list it (a
// poll that does not may have been made before the server listed it).
TEST_F(FailedDownloadsTest, ASuccessfulDownloadShowsItsOutcomeUntilTheServerReportsItsTask)
{
    server.SetAttachment(Served());
    const std::string id = Start(false);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return ClientTest::Exists(target + "/coll.zip"); }, 10000));
    // Compared without a further wait: once the file has its final name, its content must be
    // complete.
    EXPECT_TRUE(ClientTest::SameContent(collection, target + "/coll.zip"));
    // This report lists only the other client's task, so the outcome row has to survive a poll
    // that does not know the command.
    ASSERT_TRUE(NextPollArrived());
    const auto rows = Row(id);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("Finished", rows[0][1]);
    EXPECT_TRUE(rows[0][2].startsWith("Stored as \"coll.zip\"")) << rows[0][2].toStdString();
    EXPECT_FALSE(log.Contains(3, "Maintenance Client", "Command Failed")) << log.Dump();

    Server::Status finished = Task(id, "ct_fetchlog", "cs_finished", 100);
    finished.progressDetails = "Finished streaming of file";
    server.SetStatuses(std::vector<std::optional<Server::Status>>{finished, OtherTask()});
    // The server's own details replace "Stored as ...", still in a single row.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]
        {
            const auto now = Row(id);
            return now.size() == 1 && now[0][2] == "Finished streaming of file";
        },
        10000));
}

// The first name is valid and would read "a&b.zip"; the second uses an entity that is not defined.
// One unreadable name has to fail the whole list.
TEST_F(FailedDownloadsTest, ACollectionListThatCannotBeReadExactlyFails)
{
    // SetUp has already selected the server and its good list. Leaving it first makes the second
    // Select() a new arrival that asks again, now with the forged reply in place and the log
    // empty.
    Select({});
    server.SetReply(Operation::LogListCollections,
                    Server::Reply::Envelope(ClientTest::ResponseEnvelope(
                        "<vyx:LogListCollectionsResponse><LogCollection>a&amp;b.zip</LogCollection>"
                        "<LogCollection>c&undefined;.zip</LogCollection></vyx:LogListCollectionsResponse>")));
    log.Clear();
    Select({VyxTest::ServerRecord("Server A", server.Url())});
    ASSERT_TRUE(QTest::qWaitFor(
        [this]
        {
            return log.Contains(
                3, "Maintenance Client",
                "Command Failed. reasons: Error  ListLogCollections  The server's answer holds an "
                "undefined entity reference or a character that XML does not allow.");
        },
        10000))
        << log.Dump();
    // A few polls later still nothing has reached the page.
    ASSERT_TRUE(NextPollArrived());
    QTableWidget* table = workspace->findChild<vyxmaintenance::ListLogWidget*>()->findChild<QTableWidget*>();
    // Not even the readable first name may be shown.
    EXPECT_EQ(0, table->rowCount());
}

} // namespace
