// The DIME streaming hooks on their own: option parsing, where a received file may go, how it
// is written and committed, and what the hooks report on a registered task.
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/loop.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <stdsoap2.h>

#include "testsupport/LogCapture.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"
#include "vyxmaintenance/client/commands/tests/ClientTestSupport.h"
#include "vyxmaintenance/CommandStatusList.h"
#include "vyxmaintenance/wsstreaming/DownloadTarget.h"
#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSink.h"
#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSource.h"
#include "vyxmaintenance/wsstreaming/WebserviceStreamingFunctions.h"

using namespace vyxwsstreaming;
using ClientTest::Exists;
using ClientTest::ReadFile;
using vyxmaintenance::CommandStatus;
using vyxmaintenance::CommandStatusList;
using vyxmaintenance::CommandStatusPtr;

namespace
{
// The option field as the runtime hands it over: type, big-endian length, data and its own NUL.
std::string Options(const std::string& path, std::size_t declaredLength)
{
    std::string field("\0\0", 2);
    field += static_cast<char>(declaredLength >> 8);
    field += static_cast<char>(declaredLength & 0xFF);
    field += path;
    field += '\0';
    return field;
}

std::string Options(const std::string& path)
{
    return Options(path, path.size());
}

void Write(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

class StreamingTest : public ::testing::Test
{
protected:
    StreamingTest() : soap(soap_new()) {}
    ~StreamingTest() override { soap_free(soap); }

    // Opens with the given options for a fresh target in the folder; the error is reset first.
    void* Open(DownloadTarget& target, const std::string& options)
    {
        soap->error = SOAP_OK;
        soap->user = &target;
        return CallbackDimeWriteOpen(soap, "id1", "application/zip", options.data());
    }

    // A whole transfer of the chunks; returns whether the target ended complete.
    bool Transfer(DownloadTarget& target, const std::string& path, const std::vector<std::string>& chunks)
    {
        void* handle = Open(target, Options(path));
        EXPECT_NE(nullptr, handle) << path;
        for (const std::string& chunk : chunks)
        {
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, chunk.data(), chunk.size()));
        }
        CallbackDimeWriteClose(soap, handle);
        return target.IsComplete();
    }

    struct soap* soap;
    VyxTest::TemporaryFolder folder;
};
} // namespace

TEST_F(StreamingTest, ReceivedFileIsWrittenAsPartAndStoredBesideAnExistingFile)
{
    const std::string final = folder.Path() + "/coll.zip";
    DownloadTarget target(folder.Path() + "/", "");
    void* handle = Open(target, Options(final));
    ASSERT_NE(nullptr, handle);
    for (const std::string chunk : {"one ", "two ", "three"})
    {
        ASSERT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, chunk.data(), chunk.size()));
    }
    EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "", 0));
    CallbackDimeWriteClose(soap, handle);
    EXPECT_EQ("one two three", ReadFile(final + ".part"));
    // An earlier collection of the same name, stored while this one arrived.
    Write(final, "an older and longer collection");

    EXPECT_EQ(13u, target.BytesWritten());
    EXPECT_TRUE(target.Failure().empty());
    std::string reason;
    ASSERT_TRUE(target.Commit(reason)) << reason;
    EXPECT_EQ("an older and longer collection", ReadFile(final));
    EXPECT_EQ("one two three", ReadFile(folder.Path() + "/coll (2).zip"));
    EXPECT_FALSE(Exists(final + ".part"));
    EXPECT_EQ(final, target.FinalPath());
    EXPECT_EQ(folder.Path() + "/coll (2).zip", target.StoredPath());
    EXPECT_TRUE(target.StoredUnderAnotherName());
    EXPECT_EQ(2u, ClientTest::FolderEntries(folder.Path()).size());
}

// The first free name made from the server's, both when linking the received file and when
// renaming it (a file system without hard links): a number before the extension, cut to fit.
TEST_F(StreamingTest, ATakenNameGivesTheFirstFreeNumberedName)
{
    const std::string longStem(251, 's');
    // 250 bytes ending in a two-byte character, which a cut must not split
    const std::string wide = std::string(246, 'w') + "\xC3\xA9.zip";
    const struct
    {
        std::string name;
        std::vector<std::string> taken;
        std::string stored;
    } cases[] = {
        {"coll.zip", {}, "coll.zip"},
        {"coll.zip", {"coll.zip"}, "coll (2).zip"},
        {"coll.zip", {"coll.zip", "coll (2).zip", "coll (3).zip"}, "coll (4).zip"},
        {"coll.zip", {"coll.zip", "coll (3).zip"}, "coll (2).zip"},
        {"logs.tar.gz", {"logs.tar.gz"}, "logs (2).tar.gz"},
        {".hidden", {".hidden"}, ".hidden (2)"},
        {"plain", {"plain"}, "plain (2)"},
        {"a.b.c", {"a.b.c"}, "a.b (2).c"},
        {longStem + ".zip", {longStem + ".zip"}, std::string(247, 's') + " (2).zip"},
        {wide, {wide}, std::string(246, 'w') + " (2).zip"},
    };
    for (const bool byRenaming : {false, true})
    {
        DownloadTarget::StoreByRenamingForTests(byRenaming);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.stored + (byRenaming ? " (renaming)" : " (linking)"));
            VyxTest::TemporaryFolder into;
            for (const std::string& name : c.taken)
            {
                Write(into.Path() + "/" + name, "taken");
            }
            DownloadTarget target(into.Path(), "");
            ASSERT_TRUE(Transfer(target, into.Path() + "/" + c.name, {"new"}));
            std::string reason;
            ASSERT_TRUE(target.Commit(reason)) << reason;
            EXPECT_EQ(into.Path() + "/" + c.stored, target.StoredPath());
            EXPECT_EQ(!c.taken.empty(), target.StoredUnderAnotherName());
            EXPECT_EQ("new", ReadFile(into.Path() + "/" + c.stored));
            for (const std::string& name : c.taken)
            {
                EXPECT_EQ("taken", ReadFile(into.Path() + "/" + name)) << name;
            }
            EXPECT_EQ(c.taken.size() + 1, ClientTest::FolderEntries(into.Path()).size());
        }
    }
    DownloadTarget::StoreByRenamingForTests(false);
}

namespace
{
// `count` transfers of one collection into the folder, each with a package of its own, that
// store together once all have arrived. Gives each one's stored path, or why it was not stored.
std::vector<std::string> StoreTogether(const std::string& into, const std::string& name, int count)
{
    std::vector<std::string> outcomes(count);
    std::atomic<int> arrived{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                DownloadTarget target(into, "");
                int fd = -1;
                std::string reason;
                const std::string package = "package " + std::to_string(i);
                const bool begun = target.Begin(into + "/" + name, fd, reason);
                const bool written = begun && fd >= 0 &&
                                     ::write(fd, package.data(), package.size()) == ssize_t(package.size());
                if (fd >= 0)
                {
                    ::close(fd);
                }
                target.End(written, written ? package.size() : 0);
                ++arrived;
                while (arrived < count)
                {
                    std::this_thread::yield();
                }
                outcomes[i] = target.Commit(reason) ? target.StoredPath() : "not stored: " + reason;
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    return outcomes;
}

// Every transfer's package is in the file it names, and the folder holds those and `others`.
void ExpectEveryPackageKept(const std::string& into, const std::vector<std::string>& outcomes,
                            const std::map<std::string, std::string>& others)
{
    std::map<std::string, std::string> expected = others;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
    {
        const std::string package = "package " + std::to_string(i);
        EXPECT_EQ(package, ReadFile(outcomes[i])) << outcomes[i];
        EXPECT_TRUE(expected.emplace(outcomes[i].substr(outcomes[i].rfind('/') + 1), package).second)
            << outcomes[i] << " is named twice";
    }
    std::map<std::string, std::string> found;
    for (const std::string& entry : ClientTest::FolderEntries(into))
    {
        found[entry] = ReadFile(into + "/" + entry);
    }
    EXPECT_EQ(expected, found);
}

void WriteAt(int folderFd, const std::string& name, const std::string& content, int flags)
{
    const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | flags, 0666);
    ASSERT_GE(fd, 0) << name << ": " << std::strerror(errno);
    EXPECT_EQ(ssize_t(content.size()), ::write(fd, content.data(), content.size()));
    ::close(fd);
}

// Resets the store seam when a test ends, also an early one.
struct ScopedStoreSeam
{
    explicit ScopedStoreSeam(const DownloadTarget::StoreSeamForTests& seam)
    {
        DownloadTarget::SetStoreSeamForTests(seam);
    }
    ~ScopedStoreSeam() { DownloadTarget::SetStoreSeamForTests(DownloadTarget::StoreSeamForTests()); }
};
} // namespace

// Same-named transfers stored together on a file system with neither hard links nor a rename
// that refuses to replace (FUSE exFAT), while another writer takes the names being stored: no
// package replaces another or the other writer's file.
TEST_F(StreamingTest, SameNamedTransfersWithoutLinksKeepEveryPackage)
{
    std::mutex othersLock;
    std::map<std::string, std::string> others;
    int intrusions = 0;
    DownloadTarget::StoreSeamForTests seam;
    seam.linksFail = true;
    seam.noReplaceRenameFails = true;
    seam.beforeRename = [&](int folderFd, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(othersLock);
        if (intrusions >= 12)
        {
            return;
        }
        const std::string content = "another writer's " + std::to_string(intrusions++);
        const int fd = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            // A free name: taken by an exclusive create.
            EXPECT_EQ(ssize_t(content.size()), ::write(fd, content.data(), content.size()));
            ::close(fd);
        }
        else
        {
            // A reserved one: put over it by a rename, as a program that does not ask would.
            WriteAt(folderFd, name + ".other", content, O_EXCL);
            EXPECT_EQ(0, ::renameat(folderFd, (name + ".other").c_str(), folderFd, name.c_str()));
        }
        others[name] = content;
    };
    ScopedStoreSeam scoped(seam);
    const std::vector<std::string> outcomes = StoreTogether(folder.Path(), "coll.zip", 20);
    EXPECT_EQ(12, intrusions);
    ExpectEveryPackageKept(folder.Path(), outcomes, others);

    // A part file removed from outside while the name is reserved: nothing stored, and the
    // reservation goes too.
    VyxTest::TemporaryFolder into;
    DownloadTarget target(into.Path(), "");
    seam.beforeRename = [&](int, const std::string&) { std::remove(target.PartPath().c_str()); };
    DownloadTarget::SetStoreSeamForTests(seam);
    ASSERT_TRUE(Transfer(target, into.Path() + "/coll.zip", {"lost"}));
    std::string reason;
    EXPECT_FALSE(target.Commit(reason));
    EXPECT_NE(std::string::npos, reason.find("removed")) << reason;
    EXPECT_EQ(std::vector<std::string>(), ClientTest::FolderEntries(into.Path()));
}

// Another writer changes a reserved name between the check that it is free and the rename onto
// it, on a file system without links or a rename that refuses to replace: what it made there is
// its own to keep, whether it wrote into the reservation or put an empty file of its own in its
// place, and the package goes to the next free name.
TEST_F(StreamingTest, AReservationThatAnotherWriterChangedIsLeftToIt)
{
    const struct
    {
        const char* what;
        std::function<void(int, const std::string&)> intrude;
        std::string left;
    } cases[] = {
        {"writes into the reservation",
         [](int folderFd, const std::string& name) { WriteAt(folderFd, name, "theirs", 0); }, "theirs"},
        {"puts an empty file of its own in its place",
         [](int folderFd, const std::string& name)
         {
             WriteAt(folderFd, name + ".other", "", O_EXCL);
             EXPECT_EQ(0, ::renameat(folderFd, (name + ".other").c_str(), folderFd, name.c_str()));
         },
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::TemporaryFolder into;
        DownloadTarget::StoreSeamForTests seam;
        seam.linksFail = true;
        seam.noReplaceRenameFails = true;
        seam.beforeRename = [&](int folderFd, const std::string& name)
        {
            if (name == "coll.zip")
            {
                c.intrude(folderFd, name);
            }
        };
        ScopedStoreSeam scoped(seam);
        DownloadTarget target(into.Path(), "");
        ASSERT_TRUE(Transfer(target, into.Path() + "/coll.zip", {"ours"}));
        std::string reason;
        ASSERT_TRUE(target.Commit(reason)) << reason;
        EXPECT_EQ(into.Path() + "/coll (2).zip", target.StoredPath());
        EXPECT_EQ(c.left, ReadFile(into.Path() + "/coll.zip"));
        EXPECT_EQ("ours", ReadFile(into.Path() + "/coll (2).zip"));
        EXPECT_EQ((std::vector<std::string>{"coll (2).zip", "coll.zip"}),
                  ClientTest::FolderEntries(into.Path()));
    }
}

// A write or a close of the received file that fails leads with the system's cause and names
// the part file: a write beyond what this process may write (EFBIG, as a volume that fills; a
// real full volume is in MountedVolume), and a close of a descriptor taken away behind the
// sink's back. Nothing stays in the folder.
TEST_F(StreamingTest, AFailedWriteOrCloseNamesTheSystemsCauseAndThePartFile)
{
    VyxTest::LogCapture log;
    const std::string final = folder.Path() + "/coll.zip";
    {
        DownloadTarget target(folder.Path(), "");
        void* handle = Open(target, Options(final));
        ASSERT_NE(nullptr, handle);
        const std::string chunk(8192, 'x');
        {
            ClientTest::FileSizeLimit limit(10000);
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, chunk.data(), chunk.size()));
            EXPECT_EQ(SOAP_EOF, CallbackDimeWrite(soap, handle, chunk.data(), chunk.size()));
        }
        CallbackDimeWriteClose(soap, handle);
        const std::string cause =
            "File too large: could not write the received log collection to " + final + ".part.";
        EXPECT_EQ(cause, target.Failure());
        std::string reason;
        EXPECT_FALSE(target.Commit(reason));
        EXPECT_EQ(cause, reason);
        EXPECT_TRUE(log.Contains(
            3, "maintenance",
            "CallbackDimeWrite - !nwritten. \n Could not write to file properly. Abort streaming."));
    }
    EXPECT_EQ(std::vector<std::string>(), ClientTest::FolderEntries(folder.Path()));
    {
        DownloadTarget target(folder.Path(), "");
        soap->user = &target;
        soap->error = SOAP_OK;
        int fd = -1;
        std::string reason;
        ASSERT_TRUE(target.Begin(final, fd, reason)) << reason;
        ASSERT_GE(fd, 0);
        void* handle = new WebServiceStreamIoWrapperSink(fd, "");
        EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "abc", 3));
        ASSERT_EQ(0, ::close(fd));
        CallbackDimeWriteClose(soap, handle);
        EXPECT_FALSE(target.IsComplete());
        EXPECT_EQ("Bad file descriptor: could not finish writing the received log collection to " + final +
                      ".part.",
                  target.Failure());
    }
    EXPECT_EQ(std::vector<std::string>(), ClientTest::FolderEntries(folder.Path()));
}

TEST_F(StreamingTest, OptionLengthIsCheckedAgainstTheOptionData)
{
    VyxTest::LogCapture log;
    const std::string path = folder.Path() + "/x.zip";
    struct Case
    {
        std::string options;
        int error;
        std::string cause; // what the target keeps for the command
    };
    const std::string size = std::to_string(path.size());
    const Case refused[] = {
        {Options(path, 2), SOAP_EOF, "declared length of 2 bytes, below the least of 3"},
        {Options(path, path.size() + 40), SOAP_DIME_ERROR,
         "NUL byte at byte " + size + " of its declared length of " + std::to_string(path.size() + 40)},
        {Options(path + std::string("\0y", 2)), SOAP_DIME_ERROR,
         "NUL byte at byte " + size + " of its declared length of " + std::to_string(path.size() + 2)},
        {Options(std::string(MaxTargetPathLength + 1, 'a')), SOAP_DIME_ERROR,
         "declared length of " + std::to_string(MaxTargetPathLength + 1) + " bytes, beyond the limit"},
        {Options(folder.Path() + "/sub/x.zip"), SOAP_DIME_ERROR,
         "Refused the target path: the target path does not name a file directly inside the chosen folder."}};
    for (const Case& c : refused)
    {
        DownloadTarget target(folder.Path(), "");
        EXPECT_EQ(nullptr, Open(target, c.options));
        EXPECT_EQ(c.error, soap->error);
        EXPECT_FALSE(Exists(path + ".part"));
        EXPECT_NE(std::string::npos, target.Failure().find(c.cause)) << target.Failure();
        std::string reason;
        EXPECT_FALSE(target.Commit(reason));
        EXPECT_EQ(target.Failure(), reason);
    }
    soap->error = SOAP_OK;
    soap->user = nullptr; // the loop's targets are gone
    EXPECT_EQ(nullptr, CallbackDimeWriteOpen(soap, "id1", "t", nullptr));
    EXPECT_EQ(SOAP_DIME_ERROR, soap->error);
    EXPECT_TRUE(
        log.Contains(3, "maintenance", "CallbackDimeWriteOpen - !pDimeOption. \n Abort file streaming."));

    // A length whose low byte is 0: 256 bytes (0x01 0x00), or in a deeper folder the next multiple
    // of 256; "./" steps make up what a name may not hold (255 bytes).
    const std::size_t length = (folder.Path().size() + 2 + 255) / 256 * 256;
    std::string steps;
    std::size_t nameLength = length - folder.Path().size() - 1;
    for (; nameLength > 255; nameLength -= 2)
    {
        steps += "./";
    }
    const std::string name = "n" + std::string(nameLength - 1, 'x');
    const std::string longPath = folder.Path() + "/" + steps + name;
    ASSERT_EQ(length, longPath.size());
    DownloadTarget target(folder.Path(), "");
    EXPECT_TRUE(Transfer(target, longPath, {"z"}));
    EXPECT_EQ(folder.Path() + "/" + name, target.FinalPath());
}

TEST_F(StreamingTest, OnlyAPlainFileDirectlyInsideTheChosenFolderIsAccepted)
{
    const std::string f = folder.Path();
    ASSERT_EQ(0, ::mkdir((f + "/sub").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir((f + "/dir.zip").c_str(), 0755));
    ASSERT_EQ(0, ::symlink("/etc/passwd", (f + "/link.zip").c_str()));
    ASSERT_EQ(0, ::symlink("/etc/passwd", (f + "/l2.zip.part").c_str()));
    const std::string refused[] = {f + "/sub/x.zip", f + "/sub/../x.zip", "/etc/x.zip", "x.zip",
                                   f + "/",          f + "/..",           f + "/.",     f + "x.zip",
                                   f + "/dir.zip",   f + "/link.zip",     f + "/l2.zip"};
    for (const std::string& path : refused)
    {
        DownloadTarget target(f, "");
        EXPECT_EQ(nullptr, Open(target, Options(path))) << path;
        EXPECT_EQ(SOAP_DIME_ERROR, soap->error) << path;
    }
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath((f + "/link.zip").c_str(), nullptr),
                                                               &std::free);
    ASSERT_NE(nullptr, resolved);
    EXPECT_STREQ("/etc/passwd", resolved.get());

    const std::string accepted[] = {f + "/x.zip", f + "//./y.zip", f + "/.hidden"};
    for (const std::string& path : accepted)
    {
        DownloadTarget target(f + "/./", "");
        EXPECT_TRUE(Transfer(target, path, {"data"})) << path;
    }

    // Without a target (no file asked for) and a second attachment in one answer.
    soap->user = nullptr;
    const std::string options = Options(f + "/x.zip");
    EXPECT_EQ(nullptr, CallbackDimeWriteOpen(soap, "id1", "t", options.data()));
    DownloadTarget target(f, "");
    EXPECT_TRUE(Transfer(target, f + "/first.zip", {"1"}));
    EXPECT_EQ(nullptr, Open(target, Options(f + "/second.zip")));
    EXPECT_FALSE(Exists(f + "/second.zip.part"));
}

TEST_F(StreamingTest, FailedTransferLeavesNoFile)
{
    VyxTest::LogCapture log;
    const std::string final = folder.Path() + "/coll.zip";
    Write(final, "kept");
    {
        // The runtime closes after a broken reply too, with its error set.
        DownloadTarget target(folder.Path(), "");
        void* handle = Open(target, Options(final));
        ASSERT_NE(nullptr, handle);
        ASSERT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "abc", 3));
        soap->error = SOAP_EOF;
        CallbackDimeWriteClose(soap, handle);
        std::string reason;
        EXPECT_FALSE(target.Commit(reason));
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_EQ("kept", ReadFile(final));
    EXPECT_FALSE(Exists(final + ".part"));

    // A chosen folder that does not exist: the first write fails the reply.
    const std::string missing = folder.Path() + "/missing";
    DownloadTarget target(missing, "");
    void* handle = Open(target, Options(missing + "/coll.zip"));
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(SOAP_EOF, CallbackDimeWrite(soap, handle, "abc", 3));
    EXPECT_TRUE(
        log.Contains(3, "maintenance",
                     "CallbackDimeWrite - !nwritten. \n Could not write to file properly. Abort streaming."));
    CallbackDimeWriteClose(soap, handle);
    EXPECT_FALSE(target.IsComplete());
    EXPECT_EQ("No such file or directory: could not open the chosen folder " + missing + ".",
              target.Failure());

    log.Clear();
    CallbackDimeWriteClose(soap, nullptr);
    CallbackDimeReadClose(soap, nullptr);
    EXPECT_TRUE(log.Contains(3, "maintenance", "CallbackDimeWriteClose - !p_async_handler."));
    EXPECT_TRUE(log.Contains(3, "maintenance", "CallbackDimeReadClose - !p_async_handler provided."));
    EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, nullptr, "abc", 3));
}

TEST_F(StreamingTest, TransfersOfOneCollectionIntoOneFolderKeepTheirOwnPartFiles)
{
    // A second transfer of the same collection begins after `firstWritten` bytes of the first
    // and breaks off or completes, before or after the first ends. Each transfer reports only
    // what happened to its own file, and the folder ends with one whole file per complete
    // transfer, the one stored first under the collection's name.
    const std::string collection = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::size_t half = collection.size() / 2;
    struct Case
    {
        std::size_t firstWritten;
        bool secondCompletes;
        bool secondEndsLast;
    };
    const Case cases[] = {{0, false, false},   {half, false, false}, {collection.size(), false, false},
                          {0, true, false},    {half, true, false},  {collection.size(), true, false},
                          {half, false, true}, {half, true, true}};
    for (const Case& c : cases)
    {
        const std::string what = "first at " + std::to_string(c.firstWritten) + ", second " +
                                 (c.secondCompletes ? "completes" : "breaks off") +
                                 (c.secondEndsLast ? " last" : " first");
        const std::string final = folder.Path() + "/coll.zip";
        for (const std::string& name : ClientTest::FolderEntries(folder.Path()))
        {
            std::remove((folder.Path() + "/" + name).c_str());
        }
        struct soap* other = soap_new();
        soap->user = nullptr;
        {
            DownloadTarget first(folder.Path(), "");
            DownloadTarget second(folder.Path(), "");
            void* firstHandle = Open(first, Options(final));
            ASSERT_NE(nullptr, firstHandle) << what;
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, firstHandle, collection.data(), c.firstWritten));

            other->user = &second;
            const std::string options = Options(final);
            void* secondHandle = CallbackDimeWriteOpen(other, "id1", "application/zip", options.data());
            ASSERT_NE(nullptr, secondHandle) << what;
            const std::size_t secondWritten = c.secondCompletes ? collection.size() : half;
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(other, secondHandle, collection.data(), secondWritten));
            const auto endSecond = [&]
            {
                other->error = c.secondCompletes ? SOAP_OK : SOAP_EOF;
                CallbackDimeWriteClose(other, secondHandle);
                std::string reason;
                EXPECT_EQ(c.secondCompletes, second.Commit(reason)) << what << ": " << reason;
            };
            if (!c.secondEndsLast)
            {
                endSecond();
            }
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, firstHandle, collection.data() + c.firstWritten,
                                                 collection.size() - c.firstWritten));
            CallbackDimeWriteClose(soap, firstHandle);
            std::string reason;
            EXPECT_TRUE(first.Commit(reason)) << what << ": " << reason;
            if (c.secondEndsLast)
            {
                endSecond();
            }
            const bool firstStoredFirst = c.secondEndsLast || !c.secondCompletes;
            EXPECT_EQ(final, firstStoredFirst ? first.StoredPath() : second.StoredPath()) << what;
            if (c.secondCompletes)
            {
                EXPECT_EQ(folder.Path() + "/coll (2).zip",
                          firstStoredFirst ? second.StoredPath() : first.StoredPath())
                    << what;
            }
        }
        other->user = nullptr;
        soap_free(other);
        std::vector<std::string> expected{"coll.zip"};
        if (c.secondCompletes)
        {
            expected.insert(expected.begin(), "coll (2).zip");
        }
        EXPECT_EQ(expected, ClientTest::FolderEntries(folder.Path())) << what;
        for (const std::string& name : expected)
        {
            EXPECT_EQ(collection, ReadFile(folder.Path() + "/" + name)) << what << ": " << name;
        }
    }
}

TEST_F(StreamingTest, APartFileIsNeverOpenedByAnotherTransfer)
{
    // Left by a program that ended abruptly, or held by another one: kept as it is.
    const std::string final = folder.Path() + "/coll.zip";
    Write(final + ".part", "not ours");
    DownloadTarget target(folder.Path(), "");
    EXPECT_TRUE(Transfer(target, final, {"ours"}));
    std::string reason;
    ASSERT_TRUE(target.Commit(reason)) << reason;
    EXPECT_EQ("ours", ReadFile(final));
    EXPECT_EQ("not ours", ReadFile(final + ".part"));
    EXPECT_EQ(2u, ClientTest::FolderEntries(folder.Path()).size());

    // A part file that is taken away and replaced is neither renamed nor removed.
    DownloadTarget replaced(folder.Path(), "");
    void* handle = Open(replaced, Options(folder.Path() + "/other.zip"));
    ASSERT_NE(nullptr, handle);
    const std::string part = replaced.PartPath();
    ASSERT_EQ(folder.Path() + "/other.zip.part", part);
    ASSERT_EQ(0, std::remove(part.c_str()));
    Write(part, "someone else's");
    CallbackDimeWriteClose(soap, handle);
    EXPECT_FALSE(replaced.Commit(reason));
    EXPECT_NE(std::string::npos, reason.find("was removed or replaced")) << reason;
    EXPECT_FALSE(Exists(folder.Path() + "/other.zip"));
    EXPECT_EQ("someone else's", ReadFile(part));
}

// Something outside removes a running transfer's part file, and a second transfer of the same
// collection then makes a new one under the freed name (often on the freed inode): the first
// neither stores nor removes the second's file, whether it ends complete or broken.
TEST_F(StreamingTest, APartFileRemovedFromOutsideLeavesTheNextTransfersFileAlone)
{
    const std::string final = folder.Path() + "/coll.zip";
    for (const bool firstCompletes : {true, false})
    {
        SCOPED_TRACE(firstCompletes ? "first completes" : "first breaks off");
        struct soap* other = soap_new();
        {
            DownloadTarget second(folder.Path(), "");
            {
                DownloadTarget first(folder.Path(), "");
                void* firstHandle = Open(first, Options(final));
                ASSERT_NE(nullptr, firstHandle);
                EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, firstHandle, "first", 5));
                ASSERT_EQ(final + ".part", first.PartPath());
                ASSERT_EQ(0, std::remove(first.PartPath().c_str()));
                soap->error = firstCompletes ? SOAP_OK : SOAP_EOF;
                CallbackDimeWriteClose(soap, firstHandle);

                other->user = &second;
                const std::string options = Options(final);
                void* secondHandle = CallbackDimeWriteOpen(other, "id1", "application/zip", options.data());
                ASSERT_NE(nullptr, secondHandle);
                ASSERT_EQ(final + ".part", second.PartPath());
                EXPECT_EQ(SOAP_OK, CallbackDimeWrite(other, secondHandle, "second", 6));
                CallbackDimeWriteClose(other, secondHandle);

                std::string reason;
                EXPECT_FALSE(first.Commit(reason));
                if (firstCompletes)
                {
                    EXPECT_NE(std::string::npos, reason.find("was removed")) << reason;
                }
                EXPECT_EQ("second", ReadFile(final + ".part"));
                EXPECT_FALSE(Exists(final));
            }
            EXPECT_EQ("second", ReadFile(final + ".part")) << "removed by the first";
            std::string reason;
            ASSERT_TRUE(second.Commit(reason)) << reason;
            EXPECT_EQ(final, second.StoredPath());
        }
        soap_free(other);
        EXPECT_EQ("second", ReadFile(final));
        EXPECT_EQ(std::vector<std::string>{"coll.zip"}, ClientTest::FolderEntries(folder.Path()));
        ASSERT_EQ(0, std::remove(final.c_str()));
    }
}

// A collection named like another transfer's part file is stored beside it, never over it.
TEST_F(StreamingTest, ACollectionNamedLikeAPartFileLeavesThatPartFileAlone)
{
    const std::string final = folder.Path() + "/x.zip";
    DownloadTarget running(folder.Path(), "");
    void* handle = Open(running, Options(final));
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "running", 7));

    struct soap* other = soap_new();
    {
        DownloadTarget named(folder.Path(), "");
        other->user = &named;
        const std::string options = Options(final + ".part");
        void* namedHandle = CallbackDimeWriteOpen(other, "id1", "application/zip", options.data());
        ASSERT_NE(nullptr, namedHandle);
        EXPECT_EQ(SOAP_OK, CallbackDimeWrite(other, namedHandle, "named", 5));
        CallbackDimeWriteClose(other, namedHandle);
        std::string reason;
        ASSERT_TRUE(named.Commit(reason)) << reason;
        EXPECT_EQ(folder.Path() + "/x.zip (2).part", named.StoredPath());
    }
    soap_free(other);

    CallbackDimeWriteClose(soap, handle);
    std::string reason;
    ASSERT_TRUE(running.Commit(reason)) << reason;
    EXPECT_EQ("running", ReadFile(final));
    EXPECT_EQ("named", ReadFile(folder.Path() + "/x.zip (2).part"));
    EXPECT_EQ(2u, ClientTest::FolderEntries(folder.Path()).size());
}

// The chosen folder is renamed while the file arrives: the transfer goes on in the folder
// under its new name, a broken one leaves no part file there, and a write that fails names the
// part file where it is now.
TEST_F(StreamingTest, ATransferFollowsItsFolderWhenItIsRenamed)
{
    enum class End
    {
        Completes,
        BreaksOff,
        WriteFails
    };
    for (const End end : {End::Completes, End::BreaksOff, End::WriteFails})
    {
        const bool completes = end == End::Completes;
        SCOPED_TRACE(completes ? "completes" : end == End::BreaksOff ? "breaks off" : "a write fails");
        const std::string chosen = folder.Path() + "/chosen";
        const std::string renamed = folder.Path() + "/renamed";
        ASSERT_EQ(0, ::mkdir(chosen.c_str(), 0755));
        {
            DownloadTarget target(chosen, "");
            void* handle = Open(target, Options(chosen + "/coll.zip"));
            ASSERT_NE(nullptr, handle);
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "bytes", 5));
            ASSERT_EQ(0, std::rename(chosen.c_str(), renamed.c_str()));
            if (end == End::WriteFails)
            {
                ClientTest::FileSizeLimit limit(8);
                EXPECT_EQ(SOAP_EOF, CallbackDimeWrite(soap, handle, "more bytes", 10));
            }
            soap->error = end == End::BreaksOff ? SOAP_EOF : soap->error;
            CallbackDimeWriteClose(soap, handle);
            std::string reason;
            EXPECT_EQ(completes, target.Commit(reason)) << reason;
            if (completes)
            {
                EXPECT_EQ(renamed + "/coll.zip", target.StoredPath());
            }
            if (end == End::WriteFails)
            {
                EXPECT_EQ("File too large: could not write the received log collection to " + renamed +
                              "/coll.zip.part.",
                          reason);
            }
        }
        EXPECT_EQ(completes ? std::vector<std::string>{"coll.zip"} : std::vector<std::string>(),
                  ClientTest::FolderEntries(renamed));
        EXPECT_FALSE(Exists(chosen));
        for (const std::string& entry : ClientTest::FolderEntries(renamed))
        {
            std::remove((renamed + "/" + entry).c_str());
        }
        ASSERT_EQ(0, ::rmdir(renamed.c_str()));
    }
}

namespace
{
// Polls for up to 30 s; whether the condition came true.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What happens to a complete transfer's part file before it is stored, and what the folder
// holds besides afterwards. A part file moved aside is stored where a hard link reaches it by
// its descriptor; without links it is named as removed or replaced, as a removed one is.
// `beforeTheRename`: met in the store, between the check that the part file's name still leads
// to it and the rename of that name (which only a store without links makes).
struct PartFileFate
{
    const char* what;
    std::function<void(const std::string& into, const std::string& part)> act;
    std::map<std::string, std::string> left;
    bool storedByLink;
    bool beforeTheRename = false;
};

void RemovePartFile(const std::string&, const std::string& part)
{
    EXPECT_EQ(0, std::remove(part.c_str()));
}

void MovePartFileAside(const std::string& into, const std::string& part)
{
    EXPECT_EQ(0, std::rename(part.c_str(), (into + "/aside").c_str()));
}

const std::vector<PartFileFate>& PartFileFates()
{
    static const std::vector<PartFileFate> fates = {
        {"removed", RemovePartFile, {}, false},
        {"moved aside", MovePartFileAside, {{"aside", "ours"}}, true},
        {"moved aside, another file under its name",
         [](const std::string& into, const std::string& part)
         {
             EXPECT_EQ(0, std::rename(part.c_str(), (into + "/aside").c_str()));
             Write(part, "someone else's");
         },
         {{"aside", "ours"}, {"coll.zip.part", "someone else's"}},
         true},
        {"removed before the rename", RemovePartFile, {}, false, true},
        {"moved aside before the rename", MovePartFileAside, {{"aside", "ours"}}, false, true},
    };
    return fates;
}

// Runs each fate on a transfer of "ours" into the folder as "coll.zip", the store answering as
// `seam` says; `linksWork` tells whether the store can link the part file by its descriptor.
void ExpectEachPartFileFateNamed(const std::string& into, bool linksWork,
                                 DownloadTarget::StoreSeamForTests seam = {})
{
    struct soap* soap = soap_new();
    for (const PartFileFate& fate : PartFileFates())
    {
        if (linksWork && fate.beforeTheRename)
        {
            continue;
        }
        SCOPED_TRACE(fate.what);
        const std::string final = into + "/coll.zip";
        std::map<std::string, std::string> expected = fate.left;
        {
            DownloadTarget target(into, "");
            int renames = 0;
            seam.beforePartFileRename = [&](int, const std::string&)
            {
                if (renames++ == 0 && fate.beforeTheRename)
                {
                    fate.act(into, target.PartPath());
                }
            };
            ScopedStoreSeam scoped(seam);
            soap->user = &target;
            soap->error = SOAP_OK;
            const std::string options = Options(final);
            void* handle = CallbackDimeWriteOpen(soap, "id1", "application/zip", options.data());
            ASSERT_NE(nullptr, handle);
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "ours", 4));
            CallbackDimeWriteClose(soap, handle);
            ASSERT_TRUE(target.IsComplete()) << target.Failure();
            ASSERT_EQ(final + ".part", target.PartPath());
            if (!fate.beforeTheRename)
            {
                fate.act(into, target.PartPath());
            }
            std::string reason;
            if (linksWork && fate.storedByLink)
            {
                EXPECT_TRUE(target.Commit(reason)) << reason;
                EXPECT_EQ(final, target.StoredPath());
                expected["coll.zip"] = "ours";
            }
            else
            {
                EXPECT_FALSE(target.Commit(reason));
                EXPECT_EQ("The partial file was removed or replaced: the received log collection was not "
                          "stored as " +
                              final + " (partial file " + final + ".part).",
                          reason);
                EXPECT_EQ(fate.beforeTheRename ? 1 : 0, renames);
            }
            soap->user = nullptr;
        }
        // A FUSE volume keeps a removed file that was open under a hidden name until its daemon
        // has seen the close, which the kernel sends it after close() returned.
        EXPECT_TRUE(WaitFor(
            [&]
            {
                const std::vector<std::string> entries = ClientTest::FolderEntries(into);
                return std::none_of(entries.begin(), entries.end(),
                                    [](const std::string& entry)
                                    { return entry.rfind(".fuse_hidden", 0) == 0; });
            }));
        std::map<std::string, std::string> found;
        for (const std::string& entry : ClientTest::FolderEntries(into))
        {
            found[entry] = ReadFile(into + "/" + entry);
            std::remove((into + "/" + entry).c_str());
        }
        EXPECT_EQ(expected, found);
    }
    soap_free(soap);
}
} // namespace

// A complete transfer's part file that was removed, or moved aside, before the store or between
// the store's check of its name and its rename, whether the store links it, or finds neither
// links (FUSE FAT: the link fails with EPERM) nor a rename that refuses to replace (FUSE exFAT;
// a real one is in MountedVolume).
TEST_F(StreamingTest, APartFileThatWentBeforeTheStoreIsNamedAsRemovedOrReplaced)
{
    for (const bool renameRefusesToReplace : {true, false})
    {
        SCOPED_TRACE(renameRefusesToReplace ? "without links" : "without links or a rename that refuses");
        DownloadTarget::StoreSeamForTests seam;
        seam.linksFail = true;
        seam.noReplaceRenameFails = !renameRefusesToReplace;
        ExpectEachPartFileFateNamed(folder.Path(), false, seam);
    }
    SCOPED_TRACE("linking");
    ExpectEachPartFileFateNamed(folder.Path(), true);
}

// Another program changes a part file's name between its close and its removal (a transfer that
// broke off): a file put under the name, even of the same size, or the part file written to
// meanwhile, is left as it is.
TEST_F(StreamingTest, APartFileChangedBeforeItsRemovalIsLeftAlone)
{
    const struct
    {
        const char* what;
        std::function<void(int, const std::string&)> change;
        std::string left;
    } cases[] = {
        {"replaced by a file of the same size",
         [](int folderFd, const std::string& name)
         {
             WriteAt(folderFd, name + ".other", "theirs", O_EXCL);
             EXPECT_EQ(0, ::renameat(folderFd, (name + ".other").c_str(), folderFd, name.c_str()));
         },
         "theirs"},
        {"written to", [](int folderFd, const std::string& name) { WriteAt(folderFd, name, "oursmore", 0); },
         "oursmore"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::TemporaryFolder into;
        int changed = 0;
        DownloadTarget::StoreSeamForTests seam;
        seam.beforeRemove = [&](int folderFd, const std::string& name)
        {
            if (name == "coll.zip.part")
            {
                c.change(folderFd, name);
                ++changed;
            }
        };
        ScopedStoreSeam scoped(seam);
        {
            DownloadTarget target(into.Path(), "");
            void* handle = Open(target, Options(into.Path() + "/coll.zip"));
            ASSERT_NE(nullptr, handle);
            EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, handle, "ours!!", 6));
            soap->error = SOAP_EOF;
            CallbackDimeWriteClose(soap, handle);
        }
        EXPECT_EQ(1, changed);
        EXPECT_EQ(std::vector<std::string>{"coll.zip.part"}, ClientTest::FolderEntries(into.Path()));
        EXPECT_EQ(c.left, ReadFile(into.Path() + "/coll.zip.part"));
    }
}

namespace
{
std::atomic<int> interruptions{0};

// The system call a thread of this process is blocked in, as /proc shows it ("1 0x5 ..." for
// a write to descriptor 5), or "running".
std::string BlockedIn(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    std::string line;
    std::getline(file, line);
    return line;
}

} // namespace

// A signal whose handler does not restart system calls arrives while the sink's write waits (a
// full pipe stands for a slow file system): the write is tried again and takes every byte.
TEST_F(StreamingTest, AWriteInterruptedByASignalIsTriedAgain)
{
    struct sigaction counting;
    std::memset(&counting, 0, sizeof counting);
    counting.sa_handler = [](int) { ++interruptions; };
    ::sigemptyset(&counting.sa_mask);
    struct sigaction previous;
    ASSERT_EQ(0, ::sigaction(SIGUSR1, &counting, &previous));
    interruptions = 0;
    int ends[2];
    ASSERT_EQ(0, ::pipe2(ends, O_CLOEXEC | O_NONBLOCK));
    const std::string filler(4096, 'f');
    while (::write(ends[1], filler.data(), filler.size()) > 0)
    {
    }
    while (::write(ends[1], filler.data(), 1) > 0)
    {
    }
    ASSERT_EQ(0, ::fcntl(ends[1], F_SETFL, 0));
    // How /proc shows the write waiting: its number, then the descriptor in hexadecimal.
    char blocked[32];
    std::snprintf(blocked, sizeof blocked, "%ld 0x%x ", static_cast<long>(SYS_write), ends[1]);
    {
        WebServiceStreamIoWrapperSink sink(ends[1], "");
        std::atomic<pid_t> writer{0};
        std::atomic<long> written{-1};
        std::thread thread(
            [&]
            {
                writer = static_cast<pid_t>(::syscall(SYS_gettid));
                written = sink.WriteToFile("bytes", 5);
            });
        EXPECT_TRUE(WaitFor([&] { return writer != 0 && BlockedIn(writer).rfind(blocked, 0) == 0; }))
            << BlockedIn(writer);
        ::pthread_kill(thread.native_handle(), SIGUSR1);
        EXPECT_TRUE(WaitFor([] { return interruptions > 0; }));
        // Room in the pipe again.
        char drained[4096];
        EXPECT_TRUE(WaitFor(
            [&]
            {
                while (::read(ends[0], drained, sizeof drained) > 0)
                {
                }
                return written != -1;
            }));
        thread.join();
        EXPECT_EQ(1, interruptions);
        EXPECT_EQ(5, written);
        EXPECT_EQ(0, sink.WriteError()) << std::strerror(sink.WriteError());
        EXPECT_EQ(5u, sink.BytesWritten());
        EXPECT_TRUE(sink.Close());
    }
    ::close(ends[0]);
    ::sigaction(SIGUSR1, &previous, nullptr);
}

// Names that fill a directory entry get part names that fit; one that cannot be a file name
// is refused plainly.
TEST_F(StreamingTest, LongNamesGetPartNamesThatFit)
{
    for (const std::size_t length : {246u, 250u, 251u, 255u})
    {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".zip";
        const std::string final = folder.Path() + "/" + name;
        DownloadTarget first(folder.Path(), "");
        DownloadTarget second(folder.Path(), "");
        void* firstHandle = Open(first, Options(final));
        ASSERT_NE(nullptr, firstHandle);
        struct soap* other = soap_new();
        other->user = &second;
        const std::string options = Options(final);
        void* secondHandle = CallbackDimeWriteOpen(other, "id1", "application/zip", options.data());
        ASSERT_NE(nullptr, secondHandle);
        EXPECT_TRUE(second.Failure().empty()) << second.Failure();
        EXPECT_NE(first.PartPath(), second.PartPath());
        EXPECT_EQ(SOAP_OK, CallbackDimeWrite(other, secondHandle, "2", 1));
        CallbackDimeWriteClose(other, secondHandle);
        EXPECT_EQ(SOAP_OK, CallbackDimeWrite(soap, firstHandle, "1", 1));
        CallbackDimeWriteClose(soap, firstHandle);
        soap_free(other);
        std::string reason;
        ASSERT_TRUE(second.Commit(reason)) << reason;
        ASSERT_TRUE(first.Commit(reason)) << reason;
        EXPECT_EQ("2", ReadFile(final));
        EXPECT_EQ("1", ReadFile(first.StoredPath()));
        EXPECT_EQ(2u, ClientTest::FolderEntries(folder.Path()).size());
        for (const std::string& entry : ClientTest::FolderEntries(folder.Path()))
        {
            EXPECT_LE(entry.size(), 255u);
            std::remove((folder.Path() + "/" + entry).c_str());
        }
    }
    DownloadTarget target(folder.Path(), "");
    EXPECT_EQ(nullptr, Open(target, Options(folder.Path() + "/" + std::string(256, 'n'))));
    EXPECT_EQ("Refused the target path: the target path names a file name longer than 255 bytes.",
              target.Failure());
}

TEST_F(StreamingTest, TransfersReportOnTheirRegisteredTask)
{
    const QString id = "{streaming-task}";
    const CommandStatusPtr gather(
        new CommandStatus(id, "", vyxmaintenance::ct_loggather, vyxmaintenance::cs_running, 1, 50.0));
    {
        VyxCore::TWriteLockedPtr<CommandStatusList> list(CommandStatusList::GetInstance());
        list->Remove(id);
        list->Add(gather);
    }
    DownloadTarget target(folder.Path(), id.toStdString());
    void* handle = Open(target, Options(folder.Path() + "/a.zip"));
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ("Started streaming of file", gather->GetProgressDetails());
    CallbackDimeWriteClose(soap, handle);
    EXPECT_EQ("Finished streaming of file", gather->GetProgressDetails());
    EXPECT_DOUBLE_EQ(100.0, gather->GetProgressPercent());
    EXPECT_EQ(vyxmaintenance::cs_finished, gather->GetCommandState());

    gather->SetCommandState(vyxmaintenance::cs_running);
    DownloadTarget broken(folder.Path(), id.toStdString());
    handle = Open(broken, Options(folder.Path() + "/b.zip"));
    soap->error = SOAP_EOF;
    CallbackDimeWriteClose(soap, handle);
    EXPECT_EQ(vyxmaintenance::cs_failed, gather->GetCommandState());
    EXPECT_EQ("Error while streaming file. Streaming aborted.", gather->GetErrorDetails());

    // Sending ten bytes: every byte counted, the end of the file is no error.
    const std::string source = folder.Path() + "/ten";
    Write(source, "0123456789");
    const CommandStatusPtr send(
        new CommandStatus("{send}", "", vyxmaintenance::ct_fetchlog, vyxmaintenance::cs_running));
    VyxTest::LogCapture log;
    {
        VyxCore::TWriteLockedPtr<CommandStatusList> list(CommandStatusList::GetInstance());
        list->Remove(send->GetCommandId());
        list->Add(send);
    }
    void* reader = CallbackDimeReadOpen(soap, new WebServiceStreamIoWrapperSource(source, "{send}", 10),
                                        nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, reader);
    char buffer[64];
    EXPECT_EQ(4u, CallbackDimeRead(soap, reader, buffer, 4));
    EXPECT_DOUBLE_EQ(40.0, send->GetProgressPercent());
    EXPECT_EQ(6u, CallbackDimeRead(soap, reader, buffer, sizeof buffer));
    EXPECT_EQ(0u, CallbackDimeRead(soap, reader, buffer, sizeof buffer));
    EXPECT_EQ(vyxmaintenance::cs_running, send->GetCommandState());
    CallbackDimeReadClose(soap, reader);
    EXPECT_EQ(vyxmaintenance::cs_finished, send->GetCommandState());
    EXPECT_EQ("Finished streaming of file", send->GetProgressDetails());
    EXPECT_TRUE(log.Find(3, "maintenance", "").empty()) << log.Dump();
}

TEST_F(StreamingTest, SourceCountsOnlyBytesRead)
{
    EXPECT_THROW(WebServiceStreamIoWrapperSource(folder.Path() + "/none", "", 0), std::runtime_error);
    const std::string path = folder.Path() + "/ten";
    Write(path, "0123456789");
    WebServiceStreamIoWrapperSource source(path, "", 10);
    char buffer[16];
    EXPECT_EQ(10, source.ReadFromFile(buffer, sizeof buffer));
    EXPECT_TRUE(source.IsReadComplete());
    EXPECT_DOUBLE_EQ(100.0, source.GetReadPercents());
    EXPECT_EQ(0, source.ReadFromFile(buffer, sizeof buffer));
    EXPECT_TRUE(source.IsReadComplete());

    WebServiceStreamIoWrapperSource missing(folder.Path() + "/none", "", 10);
    EXPECT_EQ(-1, missing.ReadFromFile(buffer, sizeof buffer));
    EXPECT_DOUBLE_EQ(0.0, missing.GetReadPercents());
}

// Volumes that the tests mount: a small tmpfs that fills, and FUSE exFAT on a loop device. They
// run as a CTest test of their own, which shows as skipped where they cannot mount.
namespace
{
using VyxTest::FindProgram;

// The arguments as execv takes them, made before a fork: the child may not allocate.
std::vector<char*> ArgumentVector(const std::vector<std::string>& argv)
{
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
    {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    return arguments;
}

// Starts the program in the folder `in` with its output going to `output`; it is killed when the
// thread that started it ends, so that a test that is killed leaves it not running. Files are
// named to the tools relative to their folder: some cut a long path.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& in, int output)
{
    std::vector<char*> arguments = ArgumentVector(argv);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent || ::chdir(in.c_str()) != 0)
        {
            ::_exit(127);
        }
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    ::close(input);
    return child;
}

// Starts a FUSE daemon under a keeper process, in a session of their own (a signal to the test's
// process group reaches neither), that stays in the mount namespace until the daemon has ended.
// When the thread that started them ends, however the test ends, the keeper asks the daemon to
// end, which unmounts and closes its device first, and kills it after 10 s. A daemon of a block
// device volume that dropped the namespace's last hold itself would unmount its own volume on
// its way out and wait for its own answer forever. The daemon runs in the folder `in`. Returns
// the keeper, which ends with the daemon's exit status.
pid_t SpawnFuseDaemon(const std::vector<std::string>& argv, const std::string& in)
{
    std::vector<char*> arguments = ArgumentVector(argv);
    const int quiet = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t keeper = ::fork();
    if (keeper != 0)
    {
        ::close(quiet);
        return keeper;
    }
    // The keeper: only calls that are safe after a fork of a process with threads.
    sigset_t watched;
    ::sigemptyset(&watched);
    ::sigaddset(&watched, SIGTERM);
    ::sigaddset(&watched, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &watched, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::setsid();
    const pid_t self = ::getpid();
    const pid_t daemon = ::getppid() == parent ? ::fork() : -1;
    if (daemon == 0)
    {
        ::sigprocmask(SIG_UNBLOCK, &watched, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != self || ::chdir(in.c_str()) != 0)
        {
            ::_exit(127);
        }
        ::dup2(quiet, 0);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execv(arguments[0], arguments.data());
        ::_exit(127);
    }
    int status = 0;
    bool asked = false;
    int waited = 0;
    while (daemon > 0 && ::waitpid(daemon, &status, WNOHANG) != daemon)
    {
        const struct timespec slice = {0, 100 * 1000 * 1000};
        const int got = ::sigtimedwait(&watched, nullptr, &slice);
        if (got == SIGTERM && !asked)
        {
            asked = true;
            ::kill(daemon, SIGTERM);
        }
        if (asked && ++waited == 100)
        {
            ::kill(daemon, SIGKILL);
        }
    }
    ::_exit(daemon > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

// Runs the program in the folder `in` to its end; its exit status (-1 when it did not exit), its
// output in `output`.
int RunProgram(const std::vector<std::string>& argv, const std::string& in, std::string& output)
{
    output.clear();
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        return -1;
    }
    const pid_t child = Spawn(argv, in, pipeEnds[1]);
    ::close(pipeEnds[1]);
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    {
        output.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
    {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The folder of this process's volumes: <test folder>/wsstreaming-volumes/<process id>. Nothing
// mounted or attached outlives a run; a run that was killed leaves only its folder (an image at
// most), which the next run removes.
std::string VolumeRunFolder()
{
    const char* base = std::getenv("VYX_TEST_TMPDIR");
    const std::string area = std::string(base && *base ? base : "/tmp") + "/wsstreaming-volumes";
    std::error_code ignored;
    std::filesystem::create_directories(area, ignored);
    for (const std::string& entry : ClientTest::FolderEntries(area))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry.c_str(), &end, 10);
        if (*end == '\0' && pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
        {
            std::filesystem::remove_all(area + "/" + entry, ignored);
        }
    }
    const std::string run = area + "/" + std::to_string(::getpid());
    std::filesystem::create_directories(run, ignored);
    return run;
}

// Binds a free loop device to the image, set to detach itself once its last user closes it (as
// the kernel does when this process and the file system's daemon have ended). Its descriptor,
// or -1 with `why`.
int AttachLoopDevice(int image, std::string& device, std::string& why)
{
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
    {
        why = std::string("no usable /dev/loop-control (") + std::strerror(errno) + ")";
        return -1;
    }
    int fd = -1;
    for (int attempt = 0; attempt < 50 && fd < 0; ++attempt)
    {
        const int index = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (index < 0)
        {
            why = std::string("no free loop device (") + std::strerror(errno) + ")";
            break;
        }
        device = "/dev/loop" + std::to_string(index);
        fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
        {
            why = "cannot open " + device + " (" + std::strerror(errno) + ")";
            break;
        }
        struct loop_config config;
        std::memset(&config, 0, sizeof config);
        config.fd = static_cast<__u32>(image);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(fd, LOOP_CONFIGURE, &config) != 0)
        {
            // Taken by another process meanwhile: the next free one.
            const int error = errno;
            ::close(fd);
            fd = -1;
            if (error != EBUSY)
            {
                why = "cannot bind " + device + " (" + std::strerror(error) + ")";
                break;
            }
        }
    }
    ::close(control);
    return fd;
}

// The user-space file systems the tests mount: neither has hard links, FAT also refuses names
// with EPERM.
enum class FuseKind
{
    Exfat, // exfat-fuse on a loop device
    Fat    // fusefat, which reads and writes the image itself
};

// A FUSE volume of 8 MiB, mounted at MountPoint() while the object lives; Unmounted() says why
// not: what this machine lacks (a right, a device, a tool), or with Failed() a step that went
// wrong where it has all that. Made only inside InPrivateMountNamespace: the mount goes with that
// namespace, a loop device detaches itself, and the daemon's keeper ends it when the thread ends,
// so a test that is killed (SIGKILL or SIGTERM) leaves nothing mounted, attached or running.
class FuseVolume
{
public:
    explicit FuseVolume(FuseKind kind) : mKind(kind) { mUnmounted = Mount(); }

    ~FuseVolume()
    {
        if (mDaemon > 0)
        {
            // The daemon ends once its volume is unmounted; a file just closed may keep the
            // volume busy for a moment. Else the keeper ends it.
            for (int attempt = 0; attempt < 400 && ::umount2(mMountPoint.c_str(), 0) != 0 && errno == EBUSY;
                 ++attempt)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            int status = 0;
            for (int attempt = 0; attempt < 400 && ::waitpid(mDaemon, &status, WNOHANG) == 0; ++attempt)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            if (::waitpid(mDaemon, &status, WNOHANG) == 0)
            {
                ::kill(mDaemon, SIGTERM);
                ::waitpid(mDaemon, &status, 0);
            }
        }
        if (mLoop >= 0)
        {
            ::close(mLoop);
        }
        std::error_code ignored;
        if (!mFolder.empty())
        {
            std::filesystem::remove_all(mFolder, ignored);
            // The run's folder too, once its last volume has gone.
            ::rmdir(mFolder.substr(0, mFolder.rfind('/')).c_str());
        }
    }

    FuseVolume(const FuseVolume&) = delete;
    FuseVolume& operator=(const FuseVolume&) = delete;

    const std::string& Unmounted() const { return mUnmounted; }
    bool Failed() const { return mFailed; }
    const std::string& MountPoint() const { return mMountPoint; }

private:
    std::string Mount()
    {
        if (::geteuid() != 0)
        {
            return "mounting needs root";
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
        {
            return "no usable /dev/fuse";
        }
        const bool exfat = mKind == FuseKind::Exfat;
        const std::string mkfs = FindProgram(exfat ? "mkfs.exfat" : "mkfs.vfat");
        const std::string fuse = FindProgram(exfat ? "mount.exfat-fuse" : "fusefat");
        if (mkfs.empty() || fuse.empty())
        {
            return exfat ? "mkfs.exfat or mount.exfat-fuse is missing (Debian: exfatprogs, exfat-fuse)"
                         : "mkfs.vfat or fusefat is missing (Debian: dosfstools, fusefat)";
        }
        mDaemonName = fuse.substr(fuse.rfind('/') + 1);
        // From here on the machine has what the volume takes: a step that goes wrong is a fault.
        mFailed = true;
        std::string folder = VolumeRunFolder() + (exfat ? "/exfat-XXXXXX" : "/fat-XXXXXX");
        if (!::mkdtemp(&folder[0]))
        {
            return "cannot make a folder for the volume (" + std::string(std::strerror(errno)) + ")";
        }
        mFolder = folder;
        // The tools are given names relative to the volume's folder, where they run: a deep folder
        // makes a path longer than some of them take (mkfs.exfat cuts it at 254 bytes).
        const std::string imageName = "volume.img";
        const std::string image = mFolder + "/" + imageName;
        const int imageFd = ::open(image.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (imageFd < 0 || ::ftruncate(imageFd, 8 << 20) != 0)
        {
            if (imageFd >= 0)
            {
                ::close(imageFd);
            }
            return "cannot make the image " + image;
        }
        std::string output;
        if (RunProgram({mkfs, imageName}, mFolder, output) != 0)
        {
            ::close(imageFd);
            return mkfs + " failed: " + output;
        }
        std::string source = imageName;
        if (exfat)
        {
            std::string why;
            mLoop = AttachLoopDevice(imageFd, source, why);
            // The loop device holds the image from here on; the name is not needed.
            ::unlink(image.c_str());
            if (mLoop < 0)
            {
                ::close(imageFd);
                mFailed = false;
                return why;
            }
        }
        ::close(imageFd);
        const std::string mountPointName = "volume";
        mMountPoint = mFolder + "/" + mountPointName;
        if (::mkdir(mMountPoint.c_str(), 0755) != 0)
        {
            return "cannot make the mount point " + mMountPoint;
        }
        // In the foreground (exfat-fuse's -d, whose debug output goes nowhere), so that it stays
        // the keeper's child.
        mDaemon =
            SpawnFuseDaemon(exfat ? std::vector<std::string>{fuse, "-d", source, mountPointName}
                                  : std::vector<std::string>{fuse, "-f", "-o", "rw+", source, mountPointName},
                            mFolder);
        if (mDaemon < 0)
        {
            return "cannot start " + mDaemonName + " (" + std::string(std::strerror(errno)) + ")";
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;)
        {
            struct statfs mounted;
            if (::statfs(mMountPoint.c_str(), &mounted) == 0 && mounted.f_type == 0x65735546) // FUSE
            {
                mFailed = false;
                return std::string();
            }
            int status = 0;
            if (::waitpid(mDaemon, &status, WNOHANG) == mDaemon)
            {
                mDaemon = -1;
                return mDaemonName + " ended without mounting (exit status " +
                       std::to_string(WEXITSTATUS(status)) + ")";
            }
            if (std::chrono::steady_clock::now() > deadline)
            {
                return mDaemonName + " did not mount within 60 s";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    FuseKind mKind;
    std::string mDaemonName;
    std::string mFolder;
    std::string mMountPoint;
    std::string mUnmounted;
    bool mFailed = false;
    int mLoop = -1;
    pid_t mDaemon = -1;
};

// Runs `body` with the mount point of a fresh FUSE volume; empty, or why this machine cannot
// mount one (the body then does not run). A volume that the machine can mount but that could not
// be made fails the case.
std::string OnFuseVolume(FuseKind kind, const std::function<void(const std::string&)>& body)
{
    std::string unavailable;
    const std::string why = ClientTest::InPrivateMountNamespace(
        [&]
        {
            FuseVolume volume(kind);
            if (volume.Failed())
            {
                ADD_FAILURE() << "This machine can mount the volume, but it could not be made: "
                              << volume.Unmounted();
                return;
            }
            unavailable = volume.Unmounted();
            if (unavailable.empty())
            {
                body(volume.MountPoint());
            }
        });
    return why.empty() ? unavailable : why;
}

std::string OnExfat(const std::function<void(const std::string&)>& body)
{
    return OnFuseVolume(FuseKind::Exfat, body);
}

// Fills the volume's free clusters with the file; false if the volume was not full after.
bool FillVolume(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return false;
    }
    // A write that does not fit takes nothing there: smaller ones fill the rest.
    const std::string block(1 << 20, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 8)
    {
        while (::write(fd, block.data(), size) == ssize_t(size))
        {
        }
    }
    ::close(fd);
    struct statvfs volume;
    return ::statvfs(path.c_str(), &volume) == 0 && volume.f_bfree == 0;
}

class MountedVolume : public StreamingTest
{
};
} // namespace

// A tmpfs of a few pages that fills while the collection arrives: the transfer fails with the
// system's cause and the part file's path, and the folder keeps only what was there.
TEST_F(MountedVolume, AVolumeThatFillsNamesItsCauseAndKeepsOnlyWhatWasThere)
{
    std::string unmounted;
    const std::string why = ClientTest::InPrivateMountNamespace(
        [&]
        {
            unmounted = ClientTest::MountSmallTmpfs(folder.Path(), 16384);
            if (!unmounted.empty())
            {
                return;
            }
            Write(folder.Path() + "/kept", "kept");
            const std::string final = folder.Path() + "/coll.zip";
            {
                DownloadTarget target(folder.Path(), "");
                void* handle = Open(target, Options(final));
                ASSERT_NE(nullptr, handle);
                const std::string chunk(4096, 'x');
                int written = 0;
                while (written < 16 && CallbackDimeWrite(soap, handle, chunk.data(), chunk.size()) == SOAP_OK)
                {
                    ++written;
                }
                EXPECT_LT(written, 16);
                CallbackDimeWriteClose(soap, handle);
                const std::string cause =
                    "No space left on device: could not write the received log collection to " + final +
                    ".part.";
                EXPECT_EQ(cause, target.Failure());
                std::string reason;
                EXPECT_FALSE(target.Commit(reason));
                EXPECT_EQ(cause, reason);
            }
            EXPECT_EQ(std::vector<std::string>{"kept"}, ClientTest::FolderEntries(folder.Path()));
        });
    if (!why.empty() || !unmounted.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a small tmpfs: " + why + unmounted);
    }
}

// The same-named transfers of StoreTogether on a real FUSE exFAT volume, whose names ignore case.
TEST_F(MountedVolume, SameNamedTransfersOnExfatKeepEveryPackage)
{
    const std::string why = OnExfat(
        [&](const std::string& into)
        {
            Write(into + "/COLL.ZIP", "an older collection");
            const std::vector<std::string> outcomes = StoreTogether(into, "coll.zip", 20);
            ExpectEveryPackageKept(into, outcomes, {{"COLL.ZIP", "an older collection"}});
        });
    if (!why.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a FUSE exFAT volume: " + why);
    }
}

// FUSE exFAT filled to its last cluster, beside folders of so many files that the directory has
// room for a few, none or one more name: the collection either is stored whole, or the store
// fails with the system's cause and the folder holds only what was there (neither the
// reservation of the name nor the part file stays). A transfer into the full volume fails the
// same way.
TEST_F(MountedVolume, AFullExfatVolumeKeepsOnlyWhatWasThere)
{
    const std::string why = OnExfat(
        [&](const std::string& volume)
        {
            struct statvfs info;
            ASSERT_EQ(0, ::statvfs(volume.c_str(), &info));
            // A file with a short name takes three 32-byte directory entries.
            const int filesPerCluster = static_cast<int>(info.f_frsize / 32 / 3);
            const std::string collection(3 * info.f_frsize + 100, 'c');
            int stored = 0;
            int failed = 0;
            for (int files = filesPerCluster - 8; files <= filesPerCluster + 1; ++files)
            {
                for (const bool fullBeforeTransfer : {false, true})
                {
                    const std::string what = std::to_string(files) + " files, full " +
                                             (fullBeforeTransfer ? "before" : "after") + " the transfer";
                    SCOPED_TRACE(what);
                    const std::string into =
                        volume + "/" + std::to_string(files) + (fullBeforeTransfer ? "-before" : "-after");
                    ASSERT_EQ(0, ::mkdir(into.c_str(), 0755));
                    for (int i = 0; i < files; ++i)
                    {
                        Write(into + "/f" + std::to_string(i), "");
                    }
                    const std::vector<std::string> before = ClientTest::FolderEntries(into);
                    const std::string filler = volume + "/filler";
                    if (fullBeforeTransfer)
                    {
                        ASSERT_TRUE(FillVolume(filler));
                    }
                    std::string reason;
                    bool committed = false;
                    {
                        DownloadTarget target(into, "");
                        void* handle = Open(target, Options(into + "/coll.zip"));
                        ASSERT_NE(nullptr, handle);
                        CallbackDimeWrite(soap, handle, collection.data(), collection.size());
                        CallbackDimeWriteClose(soap, handle);
                        if (!fullBeforeTransfer)
                        {
                            ASSERT_TRUE(target.IsComplete()) << target.Failure();
                            ASSERT_TRUE(FillVolume(filler));
                        }
                        committed = target.Commit(reason);
                    }
                    if (committed)
                    {
                        std::vector<std::string> expected = before;
                        expected.push_back("coll.zip");
                        std::sort(expected.begin(), expected.end());
                        EXPECT_EQ(expected, ClientTest::FolderEntries(into));
                        EXPECT_EQ(collection, ReadFile(into + "/coll.zip"));
                        ++stored;
                    }
                    else
                    {
                        EXPECT_EQ(0u, reason.find("No space left on device: could not ")) << reason;
                        EXPECT_NE(std::string::npos, reason.find(into)) << reason;
                        EXPECT_EQ(before, ClientTest::FolderEntries(into));
                        failed += fullBeforeTransfer ? 0 : 1;
                    }
                    EXPECT_FALSE(fullBeforeTransfer && committed) << "stored into a full volume";
                    ASSERT_EQ(0, std::remove(filler.c_str()));
                }
            }
            // Folder sizes where the store has room and where it has none both came up.
            EXPECT_GT(stored, 0);
            EXPECT_GT(failed, 0);
        });
    if (!why.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a FUSE exFAT volume: " + why);
    }
}

// Names that FUSE exFAT refuses, whether the part file's name already holds the refused
// character or only the final name does (a long name whose part name is cut before it): the
// failure says that the file system refused the name, then the system's text, and the folder
// stays empty (also of the probe that told the refusal apart).
TEST_F(MountedVolume, NamesThatExfatRefusesAreNamedAsRefused)
{
    const std::string why = OnExfat(
        [&](const std::string& volume)
        {
            std::vector<std::string> names;
            for (const char refused : std::string(":?*\"<>|\\"))
            {
                names.push_back(std::string("coll") + refused + "1.zip");
            }
            names.push_back(std::string(250, 'n') + ".z:ip");
            for (const std::string& name : names)
            {
                SCOPED_TRACE(name);
                {
                    DownloadTarget target(volume, "");
                    void* handle = Open(target, Options(volume + "/" + name));
                    ASSERT_NE(nullptr, handle);
                    CallbackDimeWrite(soap, handle, "bytes", 5);
                    CallbackDimeWriteClose(soap, handle);
                    std::string reason;
                    EXPECT_FALSE(target.Commit(reason));
                    EXPECT_EQ("The file system of " + volume + " refused the name \"" + name +
                                  "\" (No such file or directory).",
                              reason);
                }
                EXPECT_EQ(std::vector<std::string>(), ClientTest::FolderEntries(volume));
            }
        });
    if (!why.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a FUSE exFAT volume: " + why);
    }
}

// On FUSE exFAT "COLL.ZIP" is taken by "coll.zip": the package is numbered, and the taken name
// is the one the folder holds.
TEST_F(MountedVolume, ACaseOnlyClashOnExfatNamesTheFileThatIsThere)
{
    const std::string why = OnExfat(
        [&](const std::string& volume)
        {
            Write(volume + "/coll.zip", "older");
            DownloadTarget target(volume, "");
            ASSERT_TRUE(Transfer(target, volume + "/COLL.ZIP", {"newer"}));
            std::string reason;
            ASSERT_TRUE(target.Commit(reason)) << reason;
            EXPECT_EQ(volume + "/COLL (2).ZIP", target.StoredPath());
            EXPECT_TRUE(target.StoredUnderAnotherName());
            EXPECT_EQ("coll.zip", target.TakenName());
            EXPECT_EQ((std::vector<std::string>{"COLL (2).ZIP", "coll.zip"}),
                      ClientTest::FolderEntries(volume));
            EXPECT_EQ("older", ReadFile(volume + "/coll.zip"));
            EXPECT_EQ("newer", ReadFile(volume + "/COLL (2).ZIP"));
        });
    if (!why.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a FUSE exFAT volume: " + why);
    }
}

// A part file removed or moved aside on real FUSE exFAT and FAT volumes before the store: there
// the link fails with EPERM (which FAT also gives for a name it refuses) and a removed file that
// is still open may stay under a hidden name; either is named as removed or replaced, not as a
// name the volume refused.
TEST_F(MountedVolume, APartFileThatWentBeforeTheStoreOnExfatOrFatIsNamedAsRemovedOrReplaced)
{
    std::string unavailable;
    for (const FuseKind kind : {FuseKind::Exfat, FuseKind::Fat})
    {
        const char* name = kind == FuseKind::Exfat ? "exFAT" : "FAT";
        const std::string why = OnFuseVolume(kind,
                                             [&](const std::string& volume)
                                             {
                                                 // On the namespace's thread, where the failures are.
                                                 SCOPED_TRACE(name);
                                                 ExpectEachPartFileFateNamed(volume, false);
                                             });
        if (!why.empty())
        {
            unavailable +=
                std::string(unavailable.empty() ? "" : "; ") + "a FUSE " + name + " volume: " + why;
        }
    }
    if (!unavailable.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount " + unavailable);
    }
}

// A folder that takes no changes any more, on a tmpfs (whose mount goes with the test, also
// when it is killed). Made read-only (for a thread without root's rights) or immutable while the
// collection arrives: the complete part file has to stay, and the failure says where the
// received data is; so before the transfer, no part file can be made. Neither is a name the file
// system refused (EPERM is told apart by a probe file). Only root may set the immutable
// attribute: elsewhere the read-only folder stands for it.
TEST_F(MountedVolume, AFolderThatTakesNoChangesKeepsTheReceivedDataAndNamesIt)
{
    std::string unmounted;
    const std::string why = ClientTest::InPrivateMountNamespace(
        [&]
        {
            unmounted = ClientTest::MountSmallTmpfs(folder.Path(), 1 << 20);
            if (!unmounted.empty())
            {
                return;
            }
            const std::string into = folder.Path() + "/into";
            const std::string final = into + "/coll.zip";
            const std::string stays = " The received data stays in the partial file " + final + ".part.";
            const std::string noPartFile = ": could not create a partial file for coll.zip in " + into + ".";
            const std::function<void()> readOnly = [&] { ASSERT_EQ(0, ::chmod(into.c_str(), 0555)); };
            const std::function<void()> immutable = [&]
            { ASSERT_EQ("", ClientTest::SetImmutable(into, true)); };
            const std::function<void()> nothing = [] {};
            const struct
            {
                const char* what;
                bool immutable;
                std::function<void()> before;
                std::function<void()> during;
                std::string reason;
                std::vector<std::string> left;
            } cases[] = {
                {"made read-only during the transfer",
                 false,
                 nothing,
                 readOnly,
                 "Permission denied: could not store the received log collection as " + final + "." + stays,
                 {"coll.zip.part"}},
                {"read-only before the transfer",
                 false,
                 readOnly,
                 nothing,
                 "Permission denied" + noPartFile,
                 {}},
                {"made immutable during the transfer",
                 true,
                 nothing,
                 immutable,
                 "Operation not permitted: could not store the received log collection as " + final + "." +
                     stays,
                 {"coll.zip.part"}},
                {"immutable before the transfer",
                 true,
                 immutable,
                 nothing,
                 "Operation not permitted" + noPartFile,
                 {}},
            };
            ASSERT_EQ(0, ::mkdir(into.c_str(), 0755));
            const std::string noImmutable = ClientTest::ImmutableUnavailable(into);
            ASSERT_EQ(0, ::rmdir(into.c_str()));
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.what);
                if (c.immutable && !noImmutable.empty())
                {
                    std::cout << "Not tested here, " << c.what << ": " << noImmutable
                              << "; the read-only folder stands for it." << std::endl;
                    continue;
                }
                ASSERT_EQ(0, ::mkdir(into.c_str(), 0755));
                c.before();
                const auto transfer = [&]
                {
                    SCOPED_TRACE(c.what);
                    DownloadTarget target(into, "");
                    void* handle = Open(target, Options(final));
                    ASSERT_NE(nullptr, handle);
                    CallbackDimeWrite(soap, handle, "received", 8);
                    CallbackDimeWriteClose(soap, handle);
                    c.during();
                    std::string reason;
                    EXPECT_FALSE(target.Commit(reason));
                    EXPECT_EQ(c.reason, reason);
                };
                if (c.immutable)
                {
                    transfer();
                    EXPECT_EQ("", ClientTest::SetImmutable(into, false));
                }
                else
                {
                    EXPECT_EQ("", ClientTest::WithoutRootsFileRights(transfer));
                }
                ASSERT_EQ(0, ::chmod(into.c_str(), 0755));
                EXPECT_EQ(c.left, ClientTest::FolderEntries(into));
                if (!c.left.empty())
                {
                    EXPECT_EQ("received", ReadFile(final + ".part"));
                }
                std::error_code ignored;
                std::filesystem::remove_all(into, ignored);
            }
        });
    if (!why.empty() || !unmounted.empty())
    {
        VYX_SKIP_UNAVAILABLE("Cannot mount a small tmpfs: " + why + unmounted);
    }
}
