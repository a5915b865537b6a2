// Gather and fetch streaming collections from the test server into the chosen folder: a large
// file arrives byte for byte, and every broken or unsafe answer fails without leaving a file.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <fstream>
#include <chrono>
#include <cstring>
#include <iostream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "testsupport/JoiningThread.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"
#include "vyxmaintenance/client/commands/CommandLogFetch.h"
#include "vyxmaintenance/client/commands/CommandLogGather.h"
#include "vyxmaintenance/client/commands/CommandLogStatus.h"
#include "vyxmaintenance/client/commands/tests/ClientTestSupport.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/testserver/MaintenanceTestServer.h"
#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

using namespace vyxmaintenance;
typedef VyxTest::MaintenanceTestServer Server;
typedef Server::Operation Operation;

using ClientTest::Exists;

namespace
{
const std::size_t LargeSize = 48u * 1024 * 1024 + 12345; // not a multiple of any buffer

class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace());
        ASSERT_TRUE(server.Start());
        url = QString::fromStdString(server.Url());
        target = source.Path() + "/into";
        ASSERT_EQ(0, ::mkdir(target.c_str(), 0755));
        collection = source.Path() + "/coll.zip";
        std::ofstream(collection, std::ios::binary) << "a small collection";
        server.SetCollections({"coll.zip"});
        attachment.form = Server::Attachment::Form::Dime;
        attachment.filePath = collection;
    }

    CommandPtr Fetch(const std::string& folder)
    {
        server.SetAttachment(attachment);
        CommandPtr command(new CommandLogFetch(url, QString::fromStdString(folder), "coll.zip"));
        command->DoExecute();
        return command;
    }

    CommandPtr Gather(const std::string& folder)
    {
        server.SetAttachment(attachment);
        LogEntryList sources;
        sources << LogEntry("systemlogs", "t0", 60);
        CommandPtr command(new CommandLogGather(url, QString::fromStdString(folder), sources));
        command->DoExecute();
        return command;
    }

    // Failed with one Error message, and nothing in the folder but what was there before.
    void ExpectFailedWithoutFile(const CommandPtr& command, const std::string& what)
    {
        EXPECT_EQ(3, command->GetState()) << what;
        ASSERT_EQ(1, command->Messages().size()) << what;
        EXPECT_EQ(command->Description().toStdString(), command->Messages().front().Title());
        EXPECT_FALSE(Exists(target + "/coll.zip")) << what;
        EXPECT_FALSE(Exists(target + "/coll.zip.part")) << what;
    }

    Server server;
    QString url;
    VyxTest::TemporaryFolder source;
    std::string target;
    std::string collection;
    Server::Attachment attachment;
};
} // namespace

TEST_F(DownloadTest, LargeCollectionsArriveWholeInTheChosenFolder)
{
    ClientTest::WriteNoise(collection, LargeSize);
    VyxTest::LogCapture log;

    const CommandPtr fetch = Fetch(target);
    EXPECT_EQ(2, fetch->GetState()) << fetch->Messages().GetAsString().toStdString();
    EXPECT_TRUE(ClientTest::SameContent(collection, target + "/coll.zip"));
    EXPECT_FALSE(Exists(target + "/coll.zip.part"));

    // The gather's answer in chunked DIME records of unknown size, beside an older file of the
    // same name, which stays.
    attachment.chunked = true;
    const std::string other = source.Path() + "/gathered";
    ASSERT_EQ(0, ::mkdir(other.c_str(), 0755));
    std::ofstream(other + "/coll.zip") << "older";
    const CommandPtr gather = Gather(other);
    EXPECT_EQ(2, gather->GetState()) << gather->Messages().GetAsString().toStdString();
    EXPECT_EQ("older", ClientTest::ReadFile(other + "/coll.zip"));
    EXPECT_TRUE(ClientTest::SameContent(collection, other + "/coll (2).zip"));
    EXPECT_EQ((std::vector<std::string>{"coll (2).zip", "coll.zip"}), ClientTest::FolderEntries(other));
    EXPECT_TRUE(log.Contains(5, "maintenance",
                             "Got logfile " + other + " size=" + std::to_string(LargeSize) +
                                 " type=application/zip through streaming DIME\n"))
        << log.Dump();
    // The command, its task and the log name the file written: the task the new name first,
    // since its column cuts the end, the log the whole path.
    EXPECT_EQ(QString::fromStdString(other + "/coll (2).zip"), gather->GetStoredFile());
    EXPECT_TRUE(gather->IsStoredUnderAnotherName());
    EXPECT_EQ(QString::fromStdString("Stored as \"coll (2).zip\" (coll.zip is there) in " + other),
              gather->GetStatus()->GetProgressDetails());
    EXPECT_EQ(vyxmaintenance::cs_finished, gather->GetStatus()->GetCommandState());
    EXPECT_TRUE(
        log.Contains(5, "maintenance",
                     "Stored as " + other + "/coll (2).zip: a file named coll.zip already exists there."))
        << log.Dump();
    EXPECT_EQ(QString::fromStdString(target + "/coll.zip"), fetch->GetStoredFile());
    EXPECT_FALSE(fetch->IsStoredUnderAnotherName());
    EXPECT_EQ(QString::fromStdString("Stored as \"coll.zip\" in " + target),
              fetch->GetStatus()->GetProgressDetails());
    EXPECT_TRUE(log.Contains(5, "maintenance", "Stored as " + target + "/coll.zip.")) << log.Dump();
}

// Two servers name their packages alike; gathered one after the other into one folder, both
// are kept, and the second is reported under the name it got.
TEST_F(DownloadTest, PackagesOfTwoServersInOneFolderAreBothKept)
{
    Server second;
    ASSERT_TRUE(second.Start());
    const std::string secondCollection = source.Path() + "/second/coll.zip";
    ASSERT_EQ(0, ::mkdir((source.Path() + "/second").c_str(), 0755));
    std::ofstream(secondCollection, std::ios::binary) << "the second server's collection";
    Server::Attachment secondAttachment = attachment;
    secondAttachment.filePath = secondCollection;
    second.SetAttachment(secondAttachment);

    const CommandPtr first = Gather(target);
    ASSERT_EQ(2, first->GetState()) << first->Messages().GetAsString().toStdString();
    LogEntryList sources;
    sources << LogEntry("systemlogs", "t0", 60);
    const CommandPtr next(
        new CommandLogGather(QString::fromStdString(second.Url()), QString::fromStdString(target), sources));
    next->DoExecute();
    ASSERT_EQ(2, next->GetState()) << next->Messages().GetAsString().toStdString();
    EXPECT_EQ("a small collection", ClientTest::ReadFile(target + "/coll.zip"));
    EXPECT_EQ("the second server's collection", ClientTest::ReadFile(target + "/coll (2).zip"));
    EXPECT_EQ(QString::fromStdString(target + "/coll (2).zip"), next->GetStoredFile());
    EXPECT_TRUE(next->IsStoredUnderAnotherName());
}

TEST_F(DownloadTest, TwoFetchesOfOneCollectionIntoOneFolder)
{
    // The first fetch stays in progress after `firstHeldAt` bytes while a second fetch of the
    // same collection into the same folder (from a second server) breaks off or completes.
    // Neither may spoil the other's file or report what did not happen to its own; each that
    // completes is kept, the second to end under a name of its own.
    const std::size_t size = 8u * 1024 * 1024 + 4321;
    ClientTest::WriteNoise(collection, size);
    Server second;
    ASSERT_TRUE(second.Start());
    second.SetCollections({"coll.zip"});
    const struct
    {
        std::size_t firstHeldAt;
        bool secondCompletes;
        bool secondGathers; // a gather names the file the same way
    } cases[] = {{1u << 20, false, false}, {7u << 20, false, false}, {1u << 20, true, false},
                 {7u << 20, true, false},  {7u << 20, false, true},  {1u << 20, true, true}};
    std::size_t held = 0;
    for (const auto& c : cases)
    {
        const std::string what = "first held at " + std::to_string(c.firstHeldAt) + ", second " +
                                 (c.secondGathers ? "gather " : "") +
                                 (c.secondCompletes ? "completes" : "drops");
        for (const std::string& name : ClientTest::FolderEntries(target))
        {
            std::remove((target + "/" + name).c_str());
        }
        Server::Attachment holding = attachment;
        holding.holdAfterBytes = c.firstHeldAt;
        server.SetAttachment(holding);
        CommandPtr first(new CommandLogFetch(url, QString::fromStdString(target), "coll.zip"));
        VyxTest::JoiningThread firstThread([&] { first->DoExecute(); }, [&] { server.ReleaseHeld(); });
        ASSERT_TRUE(server.WaitForHeld(++held, std::chrono::seconds(30))) << what;

        Server::Attachment other = attachment;
        if (!c.secondCompletes)
        {
            other.dropAfterBytes = 1u << 20;
        }
        second.SetAttachment(other);
        const QString secondUrl = QString::fromStdString(second.Url());
        LogEntryList sources;
        sources << LogEntry("systemlogs", "t0", 60);
        CommandPtr next(
            c.secondGathers
                ? CommandPtr(new CommandLogGather(secondUrl, QString::fromStdString(target), sources))
                : CommandPtr(new CommandLogFetch(secondUrl, QString::fromStdString(target), "coll.zip")));
        next->DoExecute();
        EXPECT_EQ(c.secondCompletes ? 2 : 3, next->GetState())
            << what << ": " << next->Messages().GetAsString().toStdString();
        server.ReleaseHeld();
        firstThread.join();

        EXPECT_EQ(2, first->GetState()) << what << ": " << first->Messages().GetAsString().toStdString();
        EXPECT_TRUE(ClientTest::SameContent(collection, target + "/coll.zip")) << what;
        if (c.secondCompletes)
        {
            EXPECT_EQ(QString::fromStdString(target + "/coll.zip"), next->GetStoredFile()) << what;
            EXPECT_EQ(QString::fromStdString(target + "/coll (2).zip"), first->GetStoredFile()) << what;
            EXPECT_TRUE(ClientTest::SameContent(collection, target + "/coll (2).zip")) << what;
            EXPECT_EQ((std::vector<std::string>{"coll (2).zip", "coll.zip"}),
                      ClientTest::FolderEntries(target))
                << what;
        }
        else
        {
            EXPECT_EQ(std::vector<std::string>{"coll.zip"}, ClientTest::FolderEntries(target)) << what;
        }
        // Every closed connection has been forgotten: nothing is left to shut down.
        EXPECT_EQ(0, CancelOpenConnections()) << what;
    }
}

// The test server reports the task of a gather or fetch it answers as a real server does: running
// while it sends the file, also while it holds it, with the share sent as progress; finished
// once all of it went out; failed when the connection dropped before.
TEST_F(DownloadTest, TheTestServerReportsAStreamItHoldsAsRunning)
{
    ClientTest::WriteNoise(collection, 4u << 20);
    server.SetReportServedTasks(true);
    const struct
    {
        const char* what;
        bool gather;
        bool drops;
        double heldPercent; // a quarter of the file sent
        int heldPhases;
    } cases[] = {{"fetch", false, false, 25.0, 0},
                 {"gather", true, false, 62.5, 1},
                 {"dropped fetch", false, true, 25.0, 0}};
    std::size_t held = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string& name : ClientTest::FolderEntries(target))
        {
            std::remove((target + "/" + name).c_str());
        }
        Server::Attachment holding = attachment;
        holding.holdAfterBytes = 1u << 20;
        if (c.drops)
        {
            holding.dropAfterBytes = 2u << 20;
        }
        attachment = holding;
        CommandPtr transfer;
        std::thread transferThread([&] { transfer = c.gather ? Gather(target) : Fetch(target); });
        const bool isHeld = server.WaitForHeld(++held, std::chrono::seconds(30));
        // The server's report of the transfer's task.
        const auto reported = [&]() -> CommandStatusPtr
        {
            CommandLogStatus status(url);
            status.DoExecute();
            EXPECT_EQ(2, status.GetState());
            const VyxCore::TReadLockedPtr<CommandStatusList> list(status.GetCommandStatusList());
            std::string last;
            for (const Server::Request& request : server.Requests())
            {
                if ((request.operation == Operation::LogFetchCollection ||
                     request.operation == Operation::LogCreateAndFetchCollection) &&
                    request.status)
                {
                    last = request.status->commandId;
                }
            }
            return list->Find(QString::fromStdString(last));
        };
        const CommandStatusPtr whileHeld = isHeld ? reported() : CommandStatusPtr();
        server.ReleaseHeld();
        transferThread.join();
        ASSERT_TRUE(whileHeld);
        EXPECT_EQ(cs_running, whileHeld->GetCommandState());
        EXPECT_DOUBLE_EQ(c.heldPercent, whileHeld->GetProgressPercent());
        EXPECT_EQ(c.heldPhases, whileHeld->GetFinishedPhases());
        EXPECT_EQ("Started streaming of file", whileHeld->GetProgressDetails().toStdString());

        EXPECT_EQ(c.drops ? 3 : 2, transfer->GetState());
        const CommandStatusPtr after = reported();
        ASSERT_TRUE(after);
        if (c.drops)
        {
            EXPECT_EQ(cs_failed, after->GetCommandState());
            EXPECT_EQ("Error while streaming file. Streaming aborted.", after->GetErrorDetails().toStdString());
        }
        else
        {
            EXPECT_EQ(cs_finished, after->GetCommandState());
            EXPECT_DOUBLE_EQ(100.0, after->GetProgressPercent());
            EXPECT_EQ("Finished streaming of file", after->GetProgressDetails().toStdString());
        }
    }
}

TEST_F(DownloadTest, FolderNamesTravelAsUtf8)
{
    const std::string folder = source.Path() + "/\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0 caf\xC3\xA9";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    const CommandPtr fetch = Fetch(folder);
    EXPECT_EQ(2, fetch->GetState()) << fetch->Messages().GetAsString().toStdString();
    EXPECT_EQ("a small collection", ClientTest::ReadFile(folder + "/coll.zip"));
    EXPECT_EQ(folder, server.Requests().back().folder);
}

TEST_F(DownloadTest, UnsafeOrBrokenAnswersFailWithoutLeavingAFile)
{
    ClientTest::WriteNoise(collection, 4u * 1024 * 1024);
    struct Case
    {
        const char* what;
        std::function<void(Server::Attachment&)> change;
    };
    const Case cases[] = {
        {"target outside the folder",
         [&](Server::Attachment& a) { a.targetPath = source.Path() + "/coll.zip"; }},
        {"target in a sub-folder", [&](Server::Attachment& a) { a.targetPath = target + "/sub/coll.zip"; }},
        {"target climbing out", [&](Server::Attachment& a) { a.targetPath = target + "/../coll.zip"; }},
        {"relative target", [&](Server::Attachment& a) { a.targetPath = std::string("coll.zip"); }},
        {"no options", [&](Server::Attachment& a) { a.withoutOptions = true; }},
        {"connection dropped mid-stream", [&](Server::Attachment& a) { a.dropAfterBytes = 1500000; }},
        {"dropped in chunked records",
         [&](Server::Attachment& a)
         {
             a.chunked = true;
             a.dropAfterBytes = 1u << 20; // a whole number of read chunks: a short read would end the file
                                          // early but well-formed
         }},
        {"inline collection, no attachment",
         [&](Server::Attachment& a) { a.form = Server::Attachment::Form::Inline; }},
        {"no collection at all", [&](Server::Attachment& a) { a.form = Server::Attachment::Form::Nil; }}};
    for (const Case& c : cases)
    {
        for (const bool gather : {false, true})
        {
            Server::Attachment broken = attachment;
            c.change(broken);
            std::swap(broken, attachment);
            const CommandPtr command = gather ? Gather(target) : Fetch(target);
            std::swap(broken, attachment);
            ExpectFailedWithoutFile(command, std::string(c.what) + (gather ? " (gather)" : " (fetch)"));
            EXPECT_FALSE(Exists(source.Path() + "/coll.zip.part")) << c.what;
        }
    }
    EXPECT_TRUE(ClientTest::SameContent(collection, source.Path() + "/coll.zip"))
        << "the source was overwritten";
}

TEST_F(DownloadTest, ForgedDimeAnswersFailWithoutLeavingAFile)
{
    using ClientTest::DimeRecord;
    const std::string envelopeType = "http://schemas.xmlsoap.org/soap/envelope/";
    const std::string envelope = ClientTest::ResponseEnvelope(
        "<vyx:LogFetchCollectionResponse><LogFile href=\"cid:id1\"/></vyx:LogFetchCollectionResponse>");
    const std::string path = target + "/coll.zip";
    const std::string data = "collection bytes";
    const auto reply = [&](const std::string& records)
    {
        server.SetReply(Operation::LogFetchCollection,
                        Server::Reply::Http(200, "OK", "application/dime", records));
    };

    // As a server would send it, the file arrives: the forged replies below differ only where named.
    reply(DimeRecord(0x04, 0x20, "", "", envelopeType, envelope) +
          DimeRecord(0x02, 0x10, ClientTest::DimePathOption(path, path.size()), "id1", "application/zip",
                     data));
    CommandPtr command = Fetch(target);
    ASSERT_EQ(2, command->GetState()) << command->Messages().GetAsString().toStdString();
    EXPECT_EQ(data, ClientTest::ReadFile(path));
    ASSERT_EQ(0, std::remove(path.c_str()));

    const struct
    {
        const char* what;
        std::string records;
    } cases[] = {{"declared option length beyond the option data",
                  DimeRecord(0x04, 0x20, "", "", envelopeType, envelope) +
                      DimeRecord(0x02, 0x10, ClientTest::DimePathOption(path, path.size() + 200), "id1",
                                 "application/zip", data)},
                 {"option length below 3", DimeRecord(0x04, 0x20, "", "", envelopeType, envelope) +
                                               DimeRecord(0x02, 0x10, ClientTest::DimePathOption(path, 2),
                                                          "id1", "application/zip", data)},
                 {"href to a missing attachment", DimeRecord(0x06, 0x20, "", "", envelopeType, envelope)},
                 {"a second attachment",
                  DimeRecord(0x04, 0x20, "", "", envelopeType, envelope) +
                      DimeRecord(0x00, 0x10, ClientTest::DimePathOption(path, path.size()), "id1",
                                 "application/zip", data) +
                      DimeRecord(0x02, 0x10, ClientTest::DimePathOption(target + "/b.zip", target.size() + 6),
                                 "id2", "application/zip", data)},
                 {"answer cut inside the attachment",
                  (DimeRecord(0x04, 0x20, "", "", envelopeType, envelope) +
                   DimeRecord(0x02, 0x10, ClientTest::DimePathOption(path, path.size()), "id1",
                              "application/zip", std::string(100000, 'x')))
                      .substr(0, 60000)}};
    for (const auto& c : cases)
    {
        reply(c.records);
        command = Fetch(target);
        ExpectFailedWithoutFile(command, c.what);
        EXPECT_FALSE(Exists(target + "/b.zip")) << c.what;
        EXPECT_FALSE(Exists(target + "/b.zip.part")) << c.what;
    }
}

// Every descriptor a download or gather opens (the folder, the part file, the connection) is
// closed once it has ended, stored or failed.
TEST_F(DownloadTest, NoDescriptorOutlivesATransfer)
{
    ClientTest::WriteNoise(collection, 3u * 1024 * 1024);
    const auto openDescriptors = [] { return ClientTest::FolderEntries("/proc/self/fd").size(); };
    const auto clearTarget = [&]
    {
        for (const std::string& entry : ClientTest::FolderEntries(target))
        {
            std::remove((target + "/" + entry).c_str());
        }
    };
    const auto dropped = [&](bool gather)
    {
        Server::Attachment broken = attachment;
        broken.dropAfterBytes = 1u << 20;
        std::swap(broken, attachment);
        const CommandPtr command = gather ? Gather(target) : Fetch(target);
        std::swap(broken, attachment);
        return command;
    };
    struct Case
    {
        const char* what;
        std::function<CommandPtr()> run;
        int state;
    };
    const Case cases[] = {
        {"download", [&] { return Fetch(target); }, 2},
        {"gather beside a taken name", [&] { return Gather(target); }, 2},
        {"download into a missing folder", [&] { return Fetch(target + "/missing"); }, 3},
        {"gather into a missing folder", [&] { return Gather(target + "/missing"); }, 3},
        {"download dropped by the server", [&] { return dropped(false); }, 3},
        {"gather dropped by the server", [&] { return dropped(true); }, 3},
    };
    // Whatever the first call opens for good (the runtime's, the library's) is not the transfer's.
    EXPECT_EQ(2, Fetch(target)->GetState());
    clearTarget();
    for (const Case& c : cases)
    {
        const std::size_t before = openDescriptors();
        EXPECT_EQ(c.state, c.run()->GetState()) << c.what;
        // The server closes its side of the connection on its own thread.
        EXPECT_TRUE(ClientTest::WaitUntil([&] { return openDescriptors() <= before; }, 10000))
            << c.what << ": " << openDescriptors() << " descriptors open, " << before << " before";
    }
}

// A volume that fills while the collection arrives: download and gather fail with the system's
// cause and the part file's path, which the task (the row and the failure box show its error
// details) and the message (the "Command Failed" record) carry, and leave the folder empty. A
// tmpfs of a few pages where the test may mount one, else a limit on the size of the files this
// process writes.
TEST_F(DownloadTest, AVolumeThatFillsNamesItsCauseInTheTaskAndTheMessage)
{
    ClientTest::WriteNoise(collection, 1u << 20);
    const auto check = [&](const std::string& systemCause)
    {
        for (const bool gather : {false, true})
        {
            SCOPED_TRACE(gather ? "gather" : "download");
            const CommandPtr command = gather ? Gather(target) : Fetch(target);
            const std::string cause = systemCause + ": could not write the received log collection to " +
                                      target + "/coll.zip.part.";
            EXPECT_EQ(3, command->GetState());
            EXPECT_EQ(cause, command->GetStatus()->GetErrorDetails().toStdString());
            ASSERT_EQ(1, command->Messages().size());
            EXPECT_EQ(0u, command->Messages().front().Text().find(cause))
                << command->Messages().front().Text();
            EXPECT_EQ(std::vector<std::string>(), ClientTest::FolderEntries(target));
        }
    };
    std::string unmounted;
    const std::string why = ClientTest::InPrivateMountNamespace(
        [&]
        {
            unmounted = ClientTest::MountSmallTmpfs(target, 65536);
            if (unmounted.empty())
            {
                check("No space left on device");
            }
        });
    if (!why.empty() || !unmounted.empty())
    {
        std::cout << "No small tmpfs (" << why << unmounted << "): a file size limit instead." << std::endl;
        ClientTest::FileSizeLimit limit(65536);
        check("File too large");
    }
}

// A transfer that breaks off after its folder stopped taking changes: made immutable (chattr +i
// keeps even root from removing a name) where this process may set the attribute, and made
// read-only for a thread without root's rights over files, as for an ordinary user. The part
// file has to stay, and the task and the message say where the received data is. On a tmpfs in a
// private mount namespace, gone with the test.
TEST_F(DownloadTest, ATransferThatBreaksOffInAFolderThatTakesNoChangesNamesThePartFile)
{
    ClientTest::WriteNoise(collection, 3u << 20);
    attachment.holdAfterBytes = 1u << 20;
    attachment.dropAfterBytes = 1500000;
    std::string unmounted;
    const std::string why = ClientTest::InPrivateMountNamespace(
        [&]
        {
            unmounted = ClientTest::MountSmallTmpfs(target, 8u << 20);
            if (!unmounted.empty())
            {
                return;
            }
            const std::string noImmutable = ClientTest::ImmutableUnavailable(target);
            const auto chmodTarget = [&](mode_t mode)
            { return ::chmod(target.c_str(), mode) == 0 ? std::string() : std::strerror(errno); };
            const struct
            {
                const char* what;
                bool immutable;
                std::function<std::string()> lock;
                std::function<std::string()> unlock;
            } roads[] = {
                {"immutable", true, [&] { return ClientTest::SetImmutable(target, true); },
                 [&] { return ClientTest::SetImmutable(target, false); }},
                {"read-only", false, [&] { return chmodTarget(0555); }, [&] { return chmodTarget(0755); }},
            };
            std::size_t held = 0;
            for (const auto& road : roads)
            {
                SCOPED_TRACE(road.what);
                if (road.immutable && !noImmutable.empty())
                {
                    std::cout << "Not tested here, an immutable folder: " << noImmutable
                              << "; a read-only one stands for it." << std::endl;
                    continue;
                }
                ++held;
                const auto fetchWhileLocked = [&]
                {
                    SCOPED_TRACE(road.what);
                    std::string locked = "not reached";
                    // Started here, the thread sees this namespace's mount.
                    std::thread folderLocked(
                        [&]
                        {
                            if (server.WaitForHeld(held, std::chrono::seconds(30)))
                            {
                                locked = road.lock();
                            }
                            server.ReleaseHeld();
                        });
                    const CommandPtr fetch = Fetch(target);
                    folderLocked.join();
                    ASSERT_EQ("", locked);
                    const std::string stays =
                        " The received data stays in the partial file " + target + "/coll.zip.part.";
                    EXPECT_EQ(3, fetch->GetState());
                    const std::string details = fetch->GetStatus()->GetErrorDetails().toStdString();
                    EXPECT_TRUE(details.size() > stays.size() &&
                                details.compare(details.size() - stays.size(), stays.size(), stays) == 0)
                        << details;
                    ASSERT_EQ(1, fetch->Messages().size());
                    EXPECT_NE(std::string::npos, fetch->Messages().front().Text().find(stays))
                        << fetch->Messages().front().Text();
                };
                if (road.immutable)
                {
                    fetchWhileLocked();
                }
                else
                {
                    EXPECT_EQ("", ClientTest::WithoutRootsFileRights(fetchWhileLocked));
                }
                EXPECT_EQ("", road.unlock());
                EXPECT_EQ(std::vector<std::string>{"coll.zip.part"}, ClientTest::FolderEntries(target));
                ::unlink((target + "/coll.zip.part").c_str());
            }
        });
    if (!why.empty() || !unmounted.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a small tmpfs: " + why + unmounted);
    }
}

// On a file system that ignores case (here a store that counts a name as taken when an entry
// differs from it only in case), "COLL.ZIP" is numbered beside "coll.zip": the task's row and the
// log name the file that is there as the folder holds it.
TEST_F(DownloadTest, ACaseOnlyClashNamesTheFileThatIsThere)
{
    std::ofstream(target + "/coll.zip") << "older";
    attachment.targetPath = target + "/COLL.ZIP";
    vyxwsstreaming::DownloadTarget::StoreSeamForTests seam;
    seam.nameTaken = [](int folder, const std::string& name)
    {
        bool taken = false;
        DIR* entries = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        while (const struct dirent* entry = entries ? ::readdir(entries) : nullptr)
        {
            taken = taken || ::strcasecmp(entry->d_name, name.c_str()) == 0;
        }
        if (entries)
        {
            ::closedir(entries);
        }
        return taken;
    };
    vyxwsstreaming::DownloadTarget::SetStoreSeamForTests(seam);
    VyxTest::LogCapture log;
    const CommandPtr gather = Gather(target);
    vyxwsstreaming::DownloadTarget::SetStoreSeamForTests(vyxwsstreaming::DownloadTarget::StoreSeamForTests());
    ASSERT_EQ(2, gather->GetState()) << gather->Messages().GetAsString().toStdString();
    EXPECT_EQ("Stored as \"COLL (2).ZIP\" (coll.zip is there) in " + target,
              gather->GetStatus()->GetProgressDetails().toStdString());
    EXPECT_TRUE(
        log.Contains(5, "maintenance",
                     "Stored as " + target + "/COLL (2).ZIP: a file named coll.zip already exists there."))
        << log.Dump();
    EXPECT_EQ("older", ClientTest::ReadFile(target + "/coll.zip"));
    EXPECT_EQ((std::vector<std::string>{"COLL (2).ZIP", "coll.zip"}), ClientTest::FolderEntries(target));
}
