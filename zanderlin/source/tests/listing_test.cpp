/*
 * Builds small trees of files, folders and links on disk and checks what FileOperations reports
 * about them: listings, counts, dates and sizes. Entries are created through P and Write, and the
 * wide path from W goes to the code under test. Outputs are often preset to odd values to show
 * whether a call replaces, extends or keeps them, on failure as well as on success. The folder
 * walk is watched through onFolder and onError, which write into a Walk handed over as the void
 * context.
 */
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include "zanderlin/source/tests/FolderTest.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/Utilities.h"

namespace fs = std::filesystem;
using zanderlin::FileOperations;
typedef std::vector<std::wstring> Names;

namespace
{

class ListingTest : public FolderTest
{
protected:
    // Sets the access and the modification time to the same second. AT_SYMLINK_NOFOLLOW dates a
    // link itself; without it, touching props/link would redate props/older, the file it points
    // to. A failed assertion leaves only this helper, and the calling test goes on with the
    // failure recorded.
    void Touch(const std::string& name, time_t seconds) const
    {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(0, utimensat(AT_FDCWD, P(name).c_str(), times, AT_SYMLINK_NOFOLLOW)) << name;
    }
};

// Records the walk of PopulateSizeOfDirectory as text, one event a line.
struct Walk
{
    std::vector<std::string> events;
    // Calls count from 0, so 0 stops at the first folder; -1 matches no call.
    int stopAtFolder = -1; // the folder callback answers false on this call
    bool stopOnError = false;
    int folders = 0;
};

bool onError(const std::wstring& path, void* context)
{
    Walk* walk = static_cast<Walk*>(context);
    walk->events.push_back("error " + zanderlin::Utilities::convertWideToUtf8String(path));
    return !walk->stopOnError;
}

bool onFolder(const std::wstring& path, std::uint64_t total, void* context)
{
    Walk* walk = static_cast<Walk*>(context);
    walk->events.push_back("folder " + zanderlin::Utilities::convertWideToUtf8String(path) + " " +
                           std::to_string(total));
    // The count before the increment is compared. The event is already recorded by then, so a
    // stopped walk still shows the folder it stopped at.
    return walk->folders++ != walk->stopAtFolder;
}

} // namespace

TEST_F(ListingTest, ListingsAreSortedByTheirOwnOrders)
{
    for (const char* name : {"a", "bb", "b", "aa", "img10", "img9"})
        Write(std::string("files/") + name, "x");
    for (const char* name : {"dir9", "dir10", "B", "a"})
        fs::create_directories(P(std::string("dirs/") + name));

    // Files sort by length first and by character code within a length: img9 comes before img10
    // because it has four characters against five.
    EXPECT_EQ((Names{L"a", L"b", L"aa", L"bb", L"img9", L"img10"}),
              FileOperations::ReadF(W("files"), false, false));
    // Folders sort by character code alone: B (0x42) comes before a (0x61), and dir10 before dir9
    // because 1 is less than 9.
    EXPECT_EQ((Names{L"B", L"a", L"dir10", L"dir9"}), FileOperations::ReadD(W("dirs"), false, false));

    // Unsorted, the scan's byte order shows; sorting covers what the vector held before.
    Names directories;
    Names files{L"zzz"};
    EXPECT_TRUE(FileOperations::Read(directories, files, W("files"), false, false, false, nullptr, nullptr));
    EXPECT_EQ((Names{L"zzz", L"a", L"aa", L"b", L"bb", L"img10", L"img9"}), files);
    files = {L"zzz"};
    EXPECT_TRUE(FileOperations::ReadFiles(files, W("files"), false, false, true, nullptr, nullptr));
    // zzz has three characters and so lands between bb and img9.
    EXPECT_EQ((Names{L"a", L"b", L"aa", L"bb", L"zzz", L"img9", L"img10"}), files);
    directories.clear();
    EXPECT_TRUE(FileOperations::ReadDirs(directories, W("dirs"), false, false, true, nullptr, nullptr));
    EXPECT_EQ((Names{L"B", L"a", L"dir10", L"dir9"}), directories);
}

TEST_F(ListingTest, HiddenEntriesAndLinksFollowTheChoices)
{
    Write("mixed/file", "x");
    Write("mixed/.hidden", "x");
    fs::create_directories(P("mixed/sub"));
    fs::create_directories(P("mixed/.dotdir"));
    fs::create_symlink(P("mixed/file"), P("mixed/filelink"));
    fs::create_directory_symlink(P("mixed/sub"), P("mixed/sublink"));

    // Hidden names and links are chosen independently. A link is listed by what it points to:
    // filelink among the files, sublink among the folders. In the last case the files order by
    // their lengths 4, 7 and 8, while .dotdir leads the folders because a dot (0x2E) sorts before
    // letters.
    struct Case
    {
        bool hidden, links;
        Names directories, files;
    } cases[] = {
        {false, false, {L"sub"}, {L"file"}},
        {true, false, {L".dotdir", L"sub"}, {L"file", L".hidden"}},
        {false, true, {L"sub", L"sublink"}, {L"file", L"filelink"}},
        {true, true, {L".dotdir", L"sub", L"sublink"}, {L"file", L".hidden", L"filelink"}},
    };
    for (const Case& c : cases)
    {
        Names directories;
        Names files;
        EXPECT_TRUE(
            FileOperations::Read(directories, files, W("mixed"), c.hidden, c.links, true, nullptr, nullptr));
        EXPECT_EQ(c.directories, directories) << c.hidden << c.links;
        EXPECT_EQ(c.files, files) << c.hidden << c.links;
    }
}

TEST_F(ListingTest, FailedListingsKeepWhatTheyRead)
{
    Write("dangling/two", "2");
    Write("dangling/one", "1");
    // The target is not created, so following the link fails with ENOENT while the two regular
    // files stay readable.
    fs::create_symlink(P("nowhere"), P("dangling/link"));

    EXPECT_EQ((Names{L"one", L"two"}), FileOperations::ReadF(W("dangling"), false, true));
    Names directories;
    Names files;
    Names failed;
    int error = 0;
    // One bad entry makes the result false without emptying files. The link's full path goes to
    // failed and its errno to error.
    EXPECT_FALSE(FileOperations::Read(directories, files, W("dangling"), false, true, true, &error, &failed));
    EXPECT_EQ((Names{L"one", L"two"}), files);
    EXPECT_EQ(Names{W("dangling/link")}, failed);
    EXPECT_EQ(ENOENT, error);
    files.clear();
    EXPECT_FALSE(FileOperations::ReadFiles(files, W("dangling"), false, true, true, nullptr, nullptr));
    EXPECT_EQ((Names{L"one", L"two"}), files);

    // Cleared so that the ENOENT from the link above cannot satisfy the check for the missing
    // folder.
    error = 0;
    EXPECT_FALSE(FileOperations::Read(directories, files, W("missing"), true, true, true, &error, nullptr));
    EXPECT_EQ(ENOENT, error);
    EXPECT_TRUE(FileOperations::ReadF(W("missing"), true, true).empty());
    EXPECT_TRUE(FileOperations::ReadD(W("missing"), true, true).empty());
}

TEST_F(ListingTest, GetDirEntriesListsEveryName)
{
    Write("entries/bb", "x");
    Write("entries/a", "x");
    fs::create_directories(P("entries/c"));
    // Decodes to "a?", which would name another entry: left out.
    Write("entries/a\xC3"
          "b",
          "x");

    // Unlike Read, GetDirEntries replaces what the vector held. Files, folders and the two dot
    // entries come together, ordered by length and then by character code.
    Names entries{L"stale"};
    FileOperations::GetDirEntries(entries, W("entries"), true);
    EXPECT_EQ((Names{L".", L"a", L"c", L"..", L"bb"}), entries);
    FileOperations::GetDirEntries(entries, W("entries"), false);
    // The unsorted order is up to the file system, so only the number is checked. Five also shows
    // that the second call did not append to the first.
    EXPECT_EQ(5u, entries.size());
    FileOperations::GetDirEntries(entries, W("missing"), true);
    EXPECT_TRUE(entries.empty());
}

TEST_F(ListingTest, FolderPropertiesCountTheFolderItself)
{
    // The newest date comes back as local time text, so the zone is fixed to make the expected
    // string independent of the machine's own.
    setenv("TZ", "UTC", 1);
    tzset();
    Write("props/older", "12345");
    Write("props/.newer", "123");
    Write("props/sub/inside", "not counted");
    fs::create_symlink(P("props/older"), P("props/link"));
    Touch("props/older", 1700000000);
    Touch("props/.newer", 1704164645); // 2024-01-02 03:04:05 UTC
    Touch("props/link", 1800000000);   // a link's own date does not count
    fs::create_directories(P("empty"));

    std::uint64_t count = 99;
    std::uint64_t bytes = 99;
    std::string newest = "keep";
    Names directories{L"stale"};
    EXPECT_TRUE(FileOperations::FolderProperties(W("props"), count, bytes, newest, directories));
    // older and the hidden .newer count, 5 + 3 = 8 bytes. The link, the folder sub and the file
    // inside it do not; sub is merely named in directories.
    EXPECT_EQ(2u, count);
    EXPECT_EQ(8u, bytes);
    EXPECT_EQ("20240102030405", newest);
    EXPECT_EQ(Names{L"sub"}, directories);

    // With no file to take a date from, newest keeps its text, although the counters are set to 0
    // and directories is emptied.
    newest = "keep";
    EXPECT_TRUE(FileOperations::FolderProperties(W("empty"), count, bytes, newest, directories));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(0u, bytes);
    EXPECT_EQ("keep", newest);
    EXPECT_TRUE(directories.empty());
    EXPECT_FALSE(FileOperations::FolderProperties(W("missing"), count, bytes, newest, directories));
    EXPECT_EQ("keep", newest);
}

TEST_F(ListingTest, SizesOfSingleFiles)
{
    Write("five", "12345");
    fs::create_symlink(P("five"), P("link"));
    EXPECT_EQ(5, FileOperations::SizeOfFile(W("five")));
    // Links are followed: 5 is the size of the file, not the length of the link's target path. For
    // a missing file SizeOfFile answers -1 but SizeF answers 0.
    EXPECT_EQ(5u, FileOperations::SizeF(W("link")));
    EXPECT_EQ(5, FileOperations::SizeOfFile(W("link")));
    EXPECT_EQ(-1, FileOperations::SizeOfFile(W("missing")));
    EXPECT_EQ(0u, FileOperations::SizeF(W("missing")));
}

TEST_F(ListingTest, PopulateSizeOfDirectoryWalksDepthFirst)
{
    Write("tree/f1", "123");
    Write("tree/f2", "12345");
    Write("tree/sub1/g", "1234567");
    Write("tree/sub1/deep/h", "12345678901");
    Write("tree/sub2/i", "1234567890123");
    fs::create_directory_symlink(P("tree/sub1"), P("tree/zlink"));
    const std::string tree = P("tree/");

    Walk all;
    std::uint64_t total = 0;
    // The total runs on through the whole walk, and onFolder sees it after the folder's own files
    // are added: 3 + 5 = 8, + 7 = 15, + 11 = 26, + 13 = 39. zlink is not entered, or the 18 bytes
    // under sub1 would count twice.
    EXPECT_TRUE(FileOperations::PopulateSizeOfDirectory(total, W("tree"), onError, onFolder, &all));
    EXPECT_EQ(39u, total);
    EXPECT_EQ((std::vector<std::string>{"folder " + tree + " 8", "folder " + tree + "sub1/ 15",
                                        "folder " + tree + "sub1/deep/ 26", "folder " + tree + "sub2/ 39"}),
              all.events);

    Walk stopped;
    stopped.stopAtFolder = 0;
    EXPECT_FALSE(FileOperations::PopulateSizeOfDirectory(total, W("tree"), onError, onFolder, &stopped));
    EXPECT_EQ(8u, total);
    EXPECT_EQ(1u, stopped.events.size());

    Walk none;
    total = 99;
    // A link is refused as the starting folder although it leads to a real one. After this call
    // and the one on the missing folder, total is 0 and neither callback has run.
    EXPECT_FALSE(FileOperations::PopulateSizeOfDirectory(total, W("tree/zlink"), onError, onFolder, &none));
    EXPECT_FALSE(FileOperations::PopulateSizeOfDirectory(total, W("missing"), onError, onFolder, &none));
    EXPECT_EQ(0u, total);
    EXPECT_TRUE(none.events.empty());
    EXPECT_TRUE(FileOperations::PopulateSizeOfDirectory(total, W("tree"), nullptr, nullptr, nullptr));
    EXPECT_EQ(39u, total);

    // A folder that cannot be listed whole is reported, and the walk goes on with what it read.
    Write("broken/file", "1234");
    fs::create_symlink(P("nowhere"), P("broken/dangling"));
    Walk reported;
    EXPECT_TRUE(FileOperations::PopulateSizeOfDirectory(total, W("broken"), onError, onFolder, &reported));
    EXPECT_EQ((std::vector<std::string>{"error " + P("broken/"), "folder " + P("broken/") + " 4"}),
              reported.events);
    Walk stopOnError;
    // onError runs before onFolder for the same folder, so stopping there leaves one event and no
    // folder line.
    stopOnError.stopOnError = true;
    EXPECT_FALSE(
        FileOperations::PopulateSizeOfDirectory(total, W("broken"), onError, onFolder, &stopOnError));
    EXPECT_EQ(std::vector<std::string>{"error " + P("broken/")}, stopOnError.events);
}

TEST_F(ListingTest, GetNumberOfFilesInDirCountsRegularFiles)
{
    Write("count/one", "1");
    Write("count/.hidden", "1");
    fs::create_directories(P("count/sub"));
    fs::create_symlink(P("count/one"), P("count/filelink"));
    fs::create_directory_symlink(P("count/sub"), P("count/sublink"));
    fs::create_symlink(P("nowhere"), P("count/dangling"));
    // one, .hidden and filelink make three: a link counts when it leads to a regular file. sub,
    // sublink and the dangling link are passed over, the last without making the call fail.
    EXPECT_EQ(3, FileOperations::GetNumberOfFilesInDir(W("count")));
    EXPECT_EQ(3, FileOperations::GetNumberOfFilesInDir(W("count/")));
    EXPECT_EQ(-1, FileOperations::GetNumberOfFilesInDir(W("missing")));
    EXPECT_EQ(-1, FileOperations::GetNumberOfFilesInDir(W("count/one")));
}

// Every thread must look into its own folder while the others scan theirs.
TEST_F(ListingTest, GetNumberOfFilesInDirCountsEachThreadsOwnFolder)
{
    const int kThreads = 8;
    for (int folder = 0; folder < kThreads; ++folder)
    {
        // Folder n holds n + 1 files and subfolders named like the files of the others.
        for (int i = 0; i < kThreads; ++i)
        {
            // Apart from e0, a name is a file in some folders and a subfolder in others. Folder 2
            // has files e0 to e2 and subfolders e3 to e7, so its count must be 3; finding another
            // folder's e5 as a file would change it.
            const std::string entry = "threads/" + std::to_string(folder) + "/e" + std::to_string(i);
            if (i <= folder)
                Write(entry, "x");
            else
                fs::create_directories(P(entry));
        }
    }
    std::atomic<int> wrong(0);
    std::vector<std::thread> threads;
    for (int folder = 0; folder < kThreads; ++folder)
    {
        // folder is captured by value because the loop changes it while threads already run. What
        // is captured by reference stays alive until the joins below.
        threads.emplace_back(
            [&, folder]
            {
                const std::wstring path = W("threads/" + std::to_string(folder));
                for (int round = 0; round < 500; ++round)
                {
                    if (FileOperations::GetNumberOfFilesInDir(path) != folder + 1)
                        ++wrong;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

// A path holding NUL would reach the system cut short, naming "folder" itself.
TEST_F(ListingTest, PathsHoldingNulAreRefused)
{
    // The folder holds a file and a subfolder, so a path cut at the NUL would yield entries
    // instead of empty results.
    Write("folder/file", "123");
    fs::create_directories(P("folder/sub"));
    const std::wstring folder = W("folder") + std::wstring(1, L'\0') + L"x";
    const std::wstring file = W("folder/file") + std::wstring(1, L'\0') + L"x";

    Names directories;
    Names files;
    int error = 0;
    EXPECT_FALSE(FileOperations::Read(directories, files, folder, true, true, true, &error, nullptr));
    EXPECT_TRUE(directories.empty() && files.empty());
    EXPECT_TRUE(FileOperations::ReadF(folder, true, true).empty());
    EXPECT_TRUE(FileOperations::ReadD(folder, true, true).empty());
    FileOperations::GetDirEntries(files, folder, false);
    EXPECT_TRUE(files.empty());
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
    std::string newest;
    EXPECT_FALSE(FileOperations::FolderProperties(folder, count, bytes, newest, directories));
    EXPECT_EQ(-1, FileOperations::SizeOfFile(file));
    EXPECT_EQ(0u, FileOperations::SizeF(file));
    // Starts at 5 to show that a refused path still sets the total to 0.
    std::uint64_t total = 5;
    EXPECT_FALSE(FileOperations::PopulateSizeOfDirectory(total, folder, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, total);
    EXPECT_EQ(-1, FileOperations::GetNumberOfFilesInDir(folder));
}
