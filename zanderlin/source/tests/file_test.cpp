/*
 * Drives File against real files in the test's folder and checks the outcome from outside the
 * object: by the content on disk, by stat and std::filesystem, and by the process's own descriptor
 * list. WriteTo and ReadFrom go through the open File, while Write prepares a file and Contents
 * reads it back by name. W makes the wide path that File takes, P the narrow one for the system's
 * calls. Two tests change state of the whole process, the umask and the mount table file, and undo
 * that before an ASSERT can leave the test.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "zanderlin/source/File.h"
#include "zanderlin/source/linux/MountTable.h"
#include "zanderlin/source/tests/FolderTest.h"
#include "zanderlin/source/tests/MountTableText.h"

namespace fs = std::filesystem;
using zanderlin::File;
namespace Mode = zanderlin::FileOpenMode;
namespace Seek = zanderlin::FileSeekMode;

namespace
{

// The descriptors of this process that refer to the file.
std::vector<int> descriptorsOf(const std::string& path)
{
    // The links in /proc/self/fd show resolved paths, so the wanted path is resolved too before
    // comparing. The file must exist, because canonical throws for a missing one.
    std::vector<int> found;
    const fs::path target = fs::canonical(path);
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    {
        // With an error code, an entry whose link cannot be read is skipped instead of ending the
        // test with an exception.
        std::error_code error;
        const fs::path link = fs::read_symlink(entry.path(), error);
        if (!error && link == target)
            found.push_back(std::stoi(entry.path().filename().string()));
    }
    return found;
}

std::uint32_t WriteTo(File& file, const std::string& text)
{
    // Returns the count that File reports, which is 0 when the write is refused.
    return file.writeRaw(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::string ReadFrom(File& file, std::uint32_t count)
{
    // The buffer starts at full size and is cut to what readRaw reports: asking for 100 bytes with
    // 4 left gives a string of 4, and a refused read or the end of the file gives an empty one.
    std::string buffer(count, '\0');
    buffer.resize(file.readRaw(&buffer[0], count));
    return buffer;
}

class FileTest : public FolderTest
{
};

} // namespace

TEST_F(FileTest, ModeZeroOpensReadOnlyButNeitherReadsNorWrites)
{
    Write("a", "abc");
    File file(W("a"));
    ASSERT_TRUE(file.open(0));
    char buffer[4];
    // The open succeeds, yet both directions report 0 bytes. The content check after the close
    // proves that the open did not truncate either.
    EXPECT_EQ(0u, file.readRaw(buffer, sizeof(buffer)));
    EXPECT_EQ(0u, WriteTo(file, "xyz"));
    file.close();
    EXPECT_EQ("abc", Contents("a"));
}

TEST_F(FileTest, ReadsWritesAndSeeks)
{
    File file(W("a"));
    ASSERT_TRUE(file.open(Mode::eRead | Mode::eWrite | Mode::eCreate));
    EXPECT_EQ(10u, WriteTo(file, "0123456789"));
    EXPECT_TRUE(file.flush());
    // Four before the end of ten bytes is offset 6, so a request for 100 bytes returns only
    // "6789".
    EXPECT_TRUE(file.seek(-4, Seek::eEnd));
    EXPECT_EQ("6789", ReadFrom(file, 100));
    EXPECT_EQ("", ReadFrom(file, 100)) << "end of file";
    // The second seek adds to the first: 2 + 3 = 5, where "56" begins.
    EXPECT_TRUE(file.seek(2, Seek::eBegin));
    EXPECT_TRUE(file.seek(3, Seek::eCurrent));
    EXPECT_EQ("56", ReadFrom(file, 2));
    EXPECT_EQ(0u, file.readRaw(nullptr, 5));
    EXPECT_EQ(0u, file.writeRaw(nullptr, 5));

    // An origin outside the known ones and a position before the start are both refused, as are
    // seek and flush once the file is closed.
    EXPECT_FALSE(file.seek(0, static_cast<Seek::eMode>(3)));
    EXPECT_FALSE(file.seek(-1, Seek::eBegin));
    file.close();
    EXPECT_FALSE(file.seek(0, Seek::eBegin));
    EXPECT_FALSE(file.flush());
    EXPECT_EQ("0123456789", Contents("a"));

    // write-only leaves nothing to read; truncation cuts an existing file
    ASSERT_TRUE(file.open(Mode::eWrite | Mode::eTruncate));
    EXPECT_EQ("", ReadFrom(file, 4));
    EXPECT_EQ(2u, WriteTo(file, "ab"));
    file.close();
    EXPECT_EQ("ab", Contents("a"));
}

TEST_F(FileTest, CreatesOnlyWhenAskedWithTheProcessMask)
{
    // The mask belongs to the process, so it is put back right after the open and before the
    // ASSERT, which would leave the test early. 0666 without the bits of 027 is 0640.
    const mode_t mask = umask(027);
    File created(W("new"));
    const bool opened = created.open(Mode::eWrite | Mode::eCreate);
    umask(mask);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(created.exists());
    struct stat status;
    ASSERT_EQ(0, stat(P("new").c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 0777u) << "0666 less the mask";

    File missing(W("missing"));
    // Without eCreate a missing file makes the open fail, and no empty file is left behind.
    EXPECT_FALSE(missing.open(Mode::eWrite));
    EXPECT_FALSE(fs::exists(P("missing")));
    // a failed open leaves the object closed
    EXPECT_EQ(0u, WriteTo(missing, "x"));
}

TEST_F(FileTest, CreatesTheMissingFoldersFirst)
{
    File deep(W("x/y/z.bin"));
    ASSERT_TRUE(deep.open(Mode::eWrite | Mode::eCreate | Mode::eCreateFolder));
    EXPECT_TRUE(fs::is_directory(P("x/y")));
    EXPECT_TRUE(fs::is_regular_file(P("x/y/z.bin")));

    Write("plain", "x");
    // The parent exists but is a regular file, so no folder can be made there and the open has to
    // fail.
    File underFile(W("plain/z.bin"));
    EXPECT_FALSE(underFile.open(Mode::eWrite | Mode::eCreate | Mode::eCreateFolder));

    // a bare name has no folder to create, so nothing is opened in the working folder
    File bare(L"vyx-file-test-bare.bin");
    EXPECT_FALSE(bare.open(Mode::eWrite | Mode::eCreate | Mode::eCreateFolder));
    EXPECT_FALSE(fs::exists("vyx-file-test-bare.bin"));
}

TEST_F(FileTest, ReopeningClosesTheFirstDescriptorAndChildrenInheritNone)
{
    Write("a", "");
    File file(W("a"));
    ASSERT_TRUE(file.open(Mode::eWrite));
    // Exactly one descriptor is expected, and its close-on-exec flag keeps it out of programs that
    // this process starts.
    std::vector<int> open = descriptorsOf(P("a"));
    ASSERT_EQ(1u, open.size());
    EXPECT_NE(0, fcntl(open[0], F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(3u, WriteTo(file, "abc"));

    // There is no close before this open. A first descriptor left open would make the count 2.
    ASSERT_TRUE(file.open(Mode::eRead));
    EXPECT_EQ(1u, descriptorsOf(P("a")).size());
    EXPECT_EQ("abc", ReadFrom(file, 10));
    ASSERT_TRUE(file.open(Mode::eRead));
    EXPECT_EQ(1u, descriptorsOf(P("a")).size());

    file.close();
    EXPECT_TRUE(descriptorsOf(P("a")).empty());
    {
        File scoped(W("a"));
        ASSERT_TRUE(scoped.open(Mode::eRead));
    }
    EXPECT_TRUE(descriptorsOf(P("a")).empty()) << "the destructor closes";
}

TEST_F(FileTest, TruncateCountsFromItsOrigin)
{
    struct Case
    {
        // The position is set before the call, and the length counts from the origin, backwards
        // for eEnd. With 100 bytes, eEnd and 10 leave 100 - 10 = 90, and eCurrent at 20 with 10
        // leaves 30. Results below zero are refused (100 - 200, 20 - 30), and so are sums that do
        // not fit in 64 bits (20 + INT64_MAX, 100 - INT64_MIN). A refusal leaves the size at 100.
        std::int64_t position, length;
        Seek::eMode origin;
        bool ok;
        std::int64_t size;
    } cases[] = {
        {0, 10, Seek::eEnd, true, 90},
        {20, 10, Seek::eCurrent, true, 30},
        {50, 10, Seek::eBegin, true, 10},
        {0, 150, Seek::eBegin, true, 150},
        {0, 200, Seek::eEnd, false, 100},
        {20, -30, Seek::eCurrent, false, 100},
        {20, INT64_MAX, Seek::eCurrent, false, 100},
        {0, INT64_MIN, Seek::eEnd, false, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.length) + " " +
                     std::to_string(c.origin));
        Write("a", std::string(100, 'x'));
        File file(W("a"));
        ASSERT_TRUE(file.open(Mode::eRead | Mode::eWrite));
        ASSERT_TRUE(file.seek(c.position, Seek::eBegin));
        EXPECT_EQ(c.ok, file.truncate(c.length, c.origin));
        file.close();
        EXPECT_EQ(c.size, File::size(W("a")));
    }

    // measuring the end leaves the position at the old end
    Write("a", std::string(100, 'x'));
    File file(W("a"));
    ASSERT_TRUE(file.open(Mode::eWrite));
    ASSERT_TRUE(file.truncate(10, Seek::eEnd));
    // The file now has 90 bytes but the position is 100, so this byte lands at offset 100 and the
    // size becomes 101. The gap from 90 to 99 reads as zeros.
    EXPECT_EQ(1u, WriteTo(file, "y"));
    file.close();
    EXPECT_EQ(101, File::size(W("a")));

    // A descriptor opened for reading cannot cut the file, nor can a closed object. The size stays
    // 101 throughout.
    ASSERT_TRUE(file.open(Mode::eRead));
    EXPECT_FALSE(file.truncate(10, Seek::eBegin));
    EXPECT_FALSE(file.truncate(10, static_cast<Seek::eMode>(3)));
    file.close();
    EXPECT_FALSE(file.truncate(10, Seek::eBegin));
    EXPECT_EQ(101, File::size(W("a")));
}

TEST_F(FileTest, RenameStaysInTheFolder)
{
    Write("a", "first");
    Write("b", "sibling");
    fs::create_directory(P("sub"));
    File file(W("a"));
    for (const wchar_t* name : {L"sub/c", L"sub\\c", L"../c", L"/c"})
    {
        // Replacing is allowed here, so the refusal comes from the separator in the name and not
        // from a target that exists. Both kinds of slash count as separators.
        EXPECT_FALSE(file.rename(name, true)) << std::wstring(name).size();
    }
    EXPECT_EQ("first", Contents("a"));
    EXPECT_FALSE(fs::exists(P("sub/c")));

    // Without permission to replace, an existing target stops the rename, and the object keeps its
    // old name.
    EXPECT_FALSE(file.rename(L"b", false));
    EXPECT_EQ("sibling", Contents("b"));
    EXPECT_EQ(L"a", file.name());

    // The truncation removes "first", so that b can later hold only what is written through this
    // descriptor after the rename.
    ASSERT_TRUE(file.open(Mode::eWrite | Mode::eTruncate));
    ASSERT_TRUE(file.rename(L"b", true));
    EXPECT_EQ(L"b", file.name());
    EXPECT_FALSE(fs::exists(P("a")));
    // the open descriptor writes to the renamed file
    EXPECT_EQ(7u, WriteTo(file, "renamed"));
    file.close();
    EXPECT_EQ("renamed", Contents("b"));

    File missing(W("missing"));
    EXPECT_FALSE(missing.rename(L"other", false));
    EXPECT_EQ(L"missing", missing.name());
}

TEST_F(FileTest, PathsAreUnifiedAndSplit)
{
    struct Case
    {
        // Backslashes become slashes, except the two that open a server path. The folder keeps its
        // closing slash and is empty for a bare name: "\\server\share\f" splits into "f" and
        // "\\server/share/".
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* folder;
    } cases[] = {
        {L"D:\\dir\\file.txt", L"file.txt", L"D:/dir/"},
        {L"file.txt", L"file.txt", L""},
        {L"/top.txt", L"top.txt", L"/"},
        {L"\\\\server\\share\\f", L"f", L"\\\\server/share/"},
    };
    for (const Case& c : cases)
    {
        const File file(c.path);
        EXPECT_EQ(c.name, file.name()) << c.path;
        EXPECT_EQ(c.folder, file.folderPath()) << c.path;
    }
    File file;
    EXPECT_EQ(L"", file.name());
    file.setToFile(L"a\\b");
    EXPECT_EQ(L"b", file.name());
}

TEST_F(FileTest, PathQueriesAnswerWithoutThrowing)
{
    Write("a", "12345");
    fs::create_directories(P("d/inner"));
    fs::create_symlink(P("a"), P("link"));

    EXPECT_EQ(5, File(W("a")).size());
    // Size, existence and time follow a link to its target, while a folder does not count as an
    // existing file. A missing file has size 0 like an empty one, so only exists tells them apart.
    EXPECT_EQ(5, File::size(W("link")));
    EXPECT_EQ(0, File(W("missing")).size());
    EXPECT_TRUE(File::exists(W("a")));
    EXPECT_TRUE(File(W("link")).exists());
    EXPECT_FALSE(File(W("d")).exists());
    EXPECT_FALSE(File::exists(W("missing")));

    // The first value is the access time and the second the modification time. They differ so that
    // reading the wrong one would show.
    utimbuf times{1000000000, 1234567890};
    ASSERT_EQ(0, utime(P("a").c_str(), &times));
    std::int64_t seconds = 42;
    EXPECT_TRUE(File::lastModified(W("link"), seconds));
    EXPECT_EQ(1234567890, seconds);
    // The value 42 marks the output as untouched: a failed query must not overwrite the caller's
    // variable.
    seconds = 42;
    EXPECT_FALSE(File::lastModified(W("missing"), seconds));
    EXPECT_EQ(42, seconds);

    File file(W("a"));
    ASSERT_TRUE(file.open(Mode::eWrite));
    // Deleting removes the name only. The open descriptor still accepts a byte, but a second
    // delete finds no name to remove.
    EXPECT_TRUE(file.del());
    EXPECT_FALSE(fs::exists(P("a")));
    EXPECT_EQ(1u, WriteTo(file, "x")) << "the descriptor stays open";
    EXPECT_FALSE(file.del());
    EXPECT_FALSE(File::del(W("d")));
    // The link's target is already gone by now, so this shows that del removes the link itself and
    // does not need what it points to.
    EXPECT_TRUE(File::del(W("link")));
}

// The system would see the path cut at the NUL, which names another file.
TEST_F(FileTest, APathHoldingNulIsRefused)
{
    Write("x", "content");
    std::wstring path = W("x");
    path.push_back(L'\0');
    path += L"y";

    File file(path);
    EXPECT_FALSE(file.open(Mode::eRead));
    // Had the path been cut to "x", this open would have emptied that file, which the content
    // check at the end would reveal.
    EXPECT_FALSE(file.open(Mode::eWrite | Mode::eTruncate));
    EXPECT_EQ(0, file.size());
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.del());
    std::int64_t seconds = 42;
    EXPECT_FALSE(File::lastModified(path, seconds));
    EXPECT_EQ(42, seconds);
    EXPECT_EQ("content", Contents("x"));
}

TEST_F(FileTest, TheVolumeRuleKeepsNoCacheOnlyOnDmaVolumes)
{
    const std::uint32_t asked = Mode::eNoCacheIfDma | Mode::eNoCache | Mode::eRead;
    Write("a", "abc");
    File file(W("a"));
    EXPECT_EQ(0x201001u, asked);
    // On an ordinary volume the rule takes out the no-cache bit, 0x1000, even though it was asked
    // for: 0x201001 becomes 0x200001.
    EXPECT_EQ(0x200001u, file.patch_mode(asked));
    EXPECT_EQ(0x1001u, file.patch_mode(0x1001u)) << "without the rule the mode stays";
    ASSERT_TRUE(file.open(asked));
    EXPECT_EQ("abc", ReadFrom(file, 10));
    file.close();

    // a table that mounts the test's folder as a StorNext volume
    {
        // The block closes the stream, so the whole table is on disk before it is used. Blanks
        // separate the fields of a table line, which is why the folder's path has to be escaped.
        std::ofstream table(P("mountinfo"));
        table << "21 1 8:2 / / rw,relatime shared:1 - ext4 /dev/vda2 rw\n"
              << "30 21 0:30 / " << mountTableText(fs::canonical(mFolder.Path()).string())
              << " rw,relatime - acfs snfs1 rw\n";
    }
    // The table setting holds for the whole process. The results are therefore collected first and
    // the setting is changed back before anything is asserted.
    zanderlin::detail::SetMountTableFile(P("mountinfo"));
    const std::uint32_t onSan = file.patch_mode(asked);
    const std::uint32_t withoutNoCache = file.patch_mode(Mode::eNoCacheIfDma | Mode::eRead);
    const bool opened = file.open(asked);
    zanderlin::detail::SetMountTableFile(std::string());
    // On the mounted volume the result is the same whether or not no-cache was asked for: 0x1000
    // and 0x2000 are both set.
    EXPECT_EQ(0x203001u, onSan);
    EXPECT_EQ(0x203001u, withoutNoCache);
    ASSERT_TRUE(opened);
    EXPECT_EQ("abc", ReadFrom(file, 10)) << "the cache advice does not stop reading";
}
