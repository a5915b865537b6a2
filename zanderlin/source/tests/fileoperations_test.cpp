/*
 * Runs the file and folder operations on small trees in the test's folder, then checks both their
 * answers and what is left on disk. Some operations report failure by returning false and others
 * by throwing Exception::Generic; messageOf turns the second kind into text, so that whole
 * messages can be compared. Many checks after a failure look at the files that must have survived
 * it, since a refused operation may not leave half its work behind. Copies go through the
 * fixture's mOperations, while the other operations are called without an object.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "testsupport/TestEnvironment.h"
#include "zanderlin/source/tests/FolderTest.h"
#include "zanderlin/source/Exception.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/FileOperationsImpl.h"
#include "zanderlin/source/Utilities.h"

namespace fs = std::filesystem;
using zanderlin::FileOperations;
using zanderlin::FileOperationsImpl;
using zanderlin::Utilities::convertUtf8ToWideString;

namespace
{

// Returns the text of a Generic exception, or "no exception" if the operation ends normally, which
// lets a test ask merely whether something was thrown. An exception of another type passes through
// and fails the test.
std::string messageOf(const std::function<void()>& operation)
{
    try
    {
        operation();
    }
    catch (const zanderlin::Exception::Generic& error)
    {
        return error.what();
    }
    return "no exception";
}

class FileOperationsTest : public FolderTest
{
protected:
    // CopyF and CopyD are called on an object. Each test gets a new fixture and with it a new one
    // of these.
    FileOperations mOperations;
};

} // namespace

TEST_F(FileOperationsTest, ChecksTellKindsApartAndFollowLinksAsDocumented)
{
    Write("f", "x");
    fs::create_directories(P("d/inner"));
    fs::create_directory_symlink(P("d"), P("ld"));
    fs::create_symlink(P("f"), P("lf"));
    fs::create_symlink(P("missing"), P("dl"));

    struct Case
    {
        const char* name;
        // The link rows tell the checks apart. CheckD, CheckF and Exists look at a link's target,
        // so "ld" passes CheckD and the dangling "dl" does not exist. IsDirectory looks at the
        // entry itself and says no to "ld", and IsLink says yes even to "dl". A closing slash, as
        // in "d/", changes nothing.
        bool checkD, checkF, isDirectory, exists, isLink;
    } cases[] = {
        {"f", false, true, false, true, false},         {"d", true, false, true, true, false},
        {"d/", true, false, true, true, false},         {"ld", true, false, false, true, true},
        {"lf", false, true, false, true, true},         {"dl", false, false, false, false, true},
        {"missing", false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        const std::wstring path = W(c.name);
        EXPECT_EQ(c.checkD, FileOperations::CheckD(path)) << c.name;
        EXPECT_EQ(c.checkF, FileOperations::CheckF(path)) << c.name;
        EXPECT_EQ(c.checkF, FileOperations::IsFile(path)) << c.name;
        EXPECT_EQ(c.isDirectory, FileOperations::IsDirectory(path)) << c.name;
        EXPECT_EQ(c.exists, FileOperations::Exists(path)) << c.name;
        EXPECT_EQ(c.isLink, FileOperations::IsLink(path)) << c.name;
    }

    // The last component decides, with a closing slash ignored, and only a leading dot hides it:
    // ".b" is hidden, "b.c" is not.
    EXPECT_TRUE(FileOperations::IsHidden(L"/a/.b/"));
    EXPECT_FALSE(FileOperations::IsHidden(L"/a/b.c"));
    // A path that does not exist counts as read-only, so a caller cannot take false from this
    // check for a missing file.
    EXPECT_TRUE(FileOperations::IsReadOnly(W("missing")));
    EXPECT_FALSE(FileOperations::IsReadOnly(W("f")));

    // New files belong to the effective user, hence geteuid and not getuid.
    EXPECT_EQ(convertUtf8ToWideString(getpwuid(geteuid())->pw_name), FileOperations::Owner(W("d/")));
    EXPECT_EQ(L"", FileOperations::Owner(W("missing")));
    // The volume's name depends on the machine. Only the nine characters of "/Volumes/", a name
    // after them, and agreement between the folder and a file beside it can be checked.
    const std::wstring volume = FileOperations::VolumeNameD(W("d"));
    EXPECT_EQ(L"/Volumes/", volume.substr(0, 9));
    EXPECT_GT(volume.size(), 9u);
    EXPECT_EQ(volume, FileOperations::VolumeNameF(W("f")));
    EXPECT_EQ(L"UNKNOWN", FileOperations::VolumeNameF(W("missing")));
}

// Each of these would reach the system as another, shorter path: "f" itself.
TEST_F(FileOperationsTest, PathsTheSystemWouldMisreadAreRefused)
{
    Write("f", "keep");
    fs::create_directory(P("d"));
    // The explicit length of 1 puts a real NUL into the path; a plain literal would end before it.
    for (const std::wstring& path : {W("f") + std::wstring(1, L'\0') + L"x", W("f") + L"\U0001F600"})
    {
        EXPECT_FALSE(FileOperations::CheckF(path));
        EXPECT_FALSE(FileOperations::Exists(path));
        EXPECT_FALSE(FileOperations::DeleteFile(path));
        // Only the first 25 characters, up to and including the opening quote, are compared,
        // because the path that follows differs between the two rounds.
        EXPECT_EQ("Could not stat the file '",
                  messageOf([&] { mOperations.CopyF(path, W("copy"), false); }).substr(0, 25));
        EXPECT_NE("no exception", messageOf([&] { FileOperations::RenameF(path, W("g")); }));
        EXPECT_NE("no exception", messageOf([&] { mOperations.CopyF(W("f"), path, false); }));
        EXPECT_FALSE(FileOperations::MakeD(path));
        EXPECT_FALSE(FileOperations::CreateDirectory(path));
        // The folder is empty, so a path cut to "d" would delete it even without the recursive
        // flag. The checks after the loop show that it and "f" are still there.
        EXPECT_FALSE(FileOperations::DeleteDirectory(W("d") + L"\U0001F600", false));
    }
    EXPECT_EQ("keep", Contents("f"));
    EXPECT_TRUE(fs::is_directory(P("d")));
    EXPECT_FALSE(fs::exists(P("copy")));
}

TEST_F(FileOperationsTest, MakeDAndCreateDirectoryBuildMissingParents)
{
    fs::create_directories(P("a"));
    fs::create_directories(P("real"));
    fs::create_directory_symlink(P("real"), P("a/link"));
    Write("file", "x");
    // One component of 300 characters exceeds the 255 bytes that Linux file systems commonly allow
    // for a name, so building the parents fails in the middle of the path.
    const std::wstring tooLong = W("a/" + std::string(300, 'n') + "/x");

    EXPECT_FALSE(FileOperations::MakeD(L""));
    EXPECT_FALSE(FileOperations::CreateDirectory(L""));

    EXPECT_TRUE(FileOperations::MakeD(W("a/b/c")));
    EXPECT_TRUE(fs::is_directory(P("a/b/c")));
    EXPECT_TRUE(FileOperations::CreateDirectory(W("a/x/y/")));
    EXPECT_TRUE(fs::is_directory(P("a/x/y")));

    // MakeD will not pass through a link; CreateDirectory will.
    EXPECT_TRUE(FileOperations::MakeD(W("a/link")));
    // A link is accepted as the last component, as the call before shows, but not as a parent.
    // CreateDirectory goes through it and puts the new folder into the target, real/c.
    EXPECT_FALSE(FileOperations::MakeD(W("a/link/c")));
    EXPECT_FALSE(fs::exists(P("real/c")));
    EXPECT_TRUE(FileOperations::CreateDirectory(W("a/link/c")));
    EXPECT_TRUE(fs::is_directory(P("real/c")));

    for (const std::wstring& path : {W("file/x"), tooLong})
    {
        EXPECT_FALSE(FileOperations::MakeD(path));
        EXPECT_FALSE(FileOperations::CreateDirectory(path));
    }
    // The check for an overlong name fails with an error of its own. Without the error code,
    // exists would throw here.
    std::error_code tooLongName;
    EXPECT_FALSE(fs::exists(P("a/" + std::string(300, 'n')), tooLongName));

    // The working folder belongs to the whole process. Only EXPECT is used until it is restored,
    // because an ASSERT would leave the test and skip that step.
    const fs::path previous = fs::current_path();
    fs::current_path(mFolder.Path());
    // A bare name is refused even where it could be created, while a relative path with a
    // separator is built from the working folder.
    EXPECT_FALSE(FileOperations::MakeD(L"single"));
    EXPECT_FALSE(fs::exists(P("single")));
    EXPECT_TRUE(FileOperations::MakeD(L"a/relative/two"));
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_directory(P("a/relative/two")));

    // The Impl version throws instead of returning false, and it does not build the missing
    // parent. Its message shows the folder with a closing slash, though none was passed.
    EXPECT_EQ("Could not create the new directory '" + P("missing/x/") + "'.",
              messageOf([&] { FileOperationsImpl::MakeD(W("missing/x")); }));
}

TEST_F(FileOperationsTest, RenameMoveAndDeleteReportFailuresWithTheirMessages)
{
    Write("f", "1");
    Write("d/inside", "2");
    fs::create_directory(P("target"));

    // The steps depend on one another: f becomes g and then target/g, d becomes e and then
    // target/e. The content checks prove that the data moved along with the names.
    EXPECT_TRUE(FileOperations::RenameF(W("f"), W("g")));
    EXPECT_TRUE(FileOperations::MoveF(W("g"), W("target/g")));
    EXPECT_TRUE(FileOperations::RenameD(W("d"), W("e")));
    EXPECT_TRUE(FileOperations::MoveD(W("e"), W("target/e/")));
    EXPECT_EQ("1", Contents("target/g"));
    EXPECT_EQ("2", Contents("target/e/inside"));
    EXPECT_TRUE(FileOperations::DeleteF(W("target/g")));
    EXPECT_FALSE(fs::exists(P("target/g")));
    EXPECT_TRUE(FileOperations::DeleteF(W("target/e/inside")));
    EXPECT_TRUE(FileOperations::DeleteF(W("target/e"))); // an empty folder goes too
    EXPECT_FALSE(fs::exists(P("target/e")));

    struct Case
    {
        // Every source here is missing, so each operation must throw. Folder messages add a
        // closing slash to both paths, and file messages show them as given.
        std::function<void()> operation;
        std::string expected;
    } cases[] = {
        {[&] { FileOperations::RenameD(W("a/x"), W("a/y")); },
         "Could not rename the directory '" + P("a/x/") + "' to '" + P("a/y/") + "'."},
        {[&] { FileOperations::MoveD(W("a/x"), W("a/y")); },
         "Could not move the directory '" + P("a/x/") + "' to '" + P("a/y/") + "'."},
        {[&] { FileOperations::RenameF(W("x"), W("y")); },
         "Could not rename the file '" + P("x") + "' to '" + P("y") + "'."},
        {[&] { FileOperations::MoveF(W("x"), W("y")); },
         "Could not move the file '" + P("x") + "' to '" + P("y") + "'."},
        {[&] { FileOperations::DeleteF(W("x")); }, "Could not delete the file '" + P("x") + "'."},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, messageOf(c.operation));
    }
    // DeleteFile answers false for the same missing file for which DeleteF throws.
    EXPECT_FALSE(FileOperations::DeleteFile(W("x")));
}

// A message names its path whole, in UTF-8, whatever letters the path holds: a user's folder may
// be "R&D, 2026 - Studio Köln's servers". What no text can hold (a NUL, a value beyond Unicode)
// shows as U+FFFD; a character beyond the BMP, which the layer cannot hand to the system, is
// still named.
TEST_F(FileOperationsTest, MessagesNameOddPathsWhole)
{
    const std::wstring folder = W("");
    struct Case
    {
        // Each pair holds the wide name passed in and the UTF-8 bytes the message must show:
        // U+00F6 becomes C3 B6, while a NUL and 0x110000 each become EF BF BD, which is U+FFFD.
        // The literals are split before "b" because b is a hex digit and would join the escape.
        // The name with the NUL needs its length of 3, or it would end after "a".
        std::wstring name;
        std::string shown;
    } names[] = {
        {L"R&D, 2026 - Studio K\u00f6ln's servers", "R&D, 2026 - Studio K\xc3\xb6ln's servers"},
        {L"\u65e5\u672c\u8a9e \u00fc\u00eb", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xc3\xbc\xc3\xab"},
        {L"a\U0001F600b", "a\xf0\x9f\x98\x80"
                          "b"},
        {std::wstring(L"a\0b", 3), "a\xef\xbf\xbd"
                                   "b"},
        {std::wstring(L"a") + static_cast<wchar_t>(0x110000) + L"b", "a\xef\xbf\xbd"
                                                                     "b"},
    };
    for (const Case& c : names)
    {
        // The name is appended to the folder's wide path because W takes narrow text, which could
        // not carry a value such as 0x110000.
        const std::wstring path = folder + c.name;
        const std::string shown = P(c.shown);
        EXPECT_EQ("Could not delete the file '" + shown + "'.",
                  messageOf([&] { FileOperations::DeleteF(path); }));
        EXPECT_EQ("Could not rename the file '" + shown + "' to '" + P("y") + "'.",
                  messageOf([&] { FileOperations::RenameF(path, W("y")); }));
        EXPECT_EQ("Could not copy the directory '" + shown + "/' to '" + P("x/") + "', " + shown +
                      "/' doesn't exist.",
                  messageOf([&] { mOperations.CopyD(path, W("x"), false); }));
    }
}

TEST_F(FileOperationsTest, CopyFCopiesEveryByte)
{
    // Larger than two copy blocks, with a remainder.
    std::string large(2 * 15728640 + 12345, '\0');
    // The fixed seed gives the same bytes on each run. Since the blocks differ from each other,
    // one that is repeated, lost or swapped would show in the 31469625 bytes.
    std::mt19937 random(7);
    for (char& byte : large)
        byte = static_cast<char>(random());
    Write("large", large);
    EXPECT_TRUE(mOperations.CopyF(W("large"), W("copy"), false));
    // Compared inside EXPECT_TRUE, so that a failure does not print both contents of over 31
    // million bytes.
    EXPECT_TRUE(Contents("copy") == large);
    Write("short", "abc");
    EXPECT_TRUE(mOperations.CopyF(W("short"), W("copy"), true)); // the old tail is cut
    EXPECT_EQ("abc", Contents("copy"));

    Write("empty", "");
    // An empty source has no byte to write, but it must still cut an existing destination and
    // create a missing one.
    EXPECT_TRUE(mOperations.CopyF(W("empty"), W("copy"), false));
    EXPECT_EQ("", Contents("copy"));
    EXPECT_TRUE(mOperations.CopyF(W("empty"), W("new"), false));
    EXPECT_TRUE(fs::is_regular_file(P("new")));
}

TEST_F(FileOperationsTest, CopyFReportsEveryFailure)
{
    Write("source", "hello");
    Write("kept", "old content");
    fs::create_directory(P("folder"));
    // Builds the expected message. The side names the end that failed, and the blank after the
    // full stop belongs to the text.
    const auto copyError = [this](const std::string& from, const std::string& to, const char* side)
    { return "Could not copy from '" + from + "' to '" + to + "' (" + side + " error). "; };

    // The source is checked before the destination is opened, so a missing source costs the
    // existing file nothing.
    EXPECT_EQ("Could not stat the file '" + P("missing") + "'.",
              messageOf([&] { mOperations.CopyF(W("missing"), W("kept"), false); }));
    EXPECT_EQ("old content", Contents("kept"));
    EXPECT_EQ(copyError(P("source"), P("no/where"), "destination"),
              messageOf([&] { mOperations.CopyF(W("source"), W("no/where"), false); }));
    // A folder opens for reading but cannot be read.
    EXPECT_EQ(copyError(P("folder"), P("kept"), "source"),
              messageOf([&] { mOperations.CopyF(W("folder"), W("kept"), false); }));

    // A full device accepts the open but no byte: a buffered write fails only at the close.
    Write("large", std::string(20000000, 'x'));
    // Five bytes fit in one copy block and 20000000 need a second one. In all four combinations
    // the error must be blamed on the destination, whether it comes from a write, a flush or the
    // close.
    for (const char* source : {"source", "large"})
    {
        for (bool flush : {false, true})
        {
            EXPECT_EQ(copyError(P(source), "/dev/full", "destination"),
                      messageOf([&] { mOperations.CopyF(W(source), L"/dev/full", flush); }))
                << source << " flush " << flush;
        }
    }
}

TEST_F(FileOperationsTest, TreeOperationsCopySizeAndDelete)
{
    Write("src/a.txt", "abc");
    Write("src/.hidden", "hidden");
    Write("src/sub/b.bin", "1234567");
    fs::create_symlink(P("src/a.txt"), P("src/link"));
    fs::create_directory_symlink(P("src/sub"), P("src/sublink"));

    // 3 bytes in a.txt, 6 in .hidden and 7 in b.bin make 16. Following the links would count a.txt
    // and b.bin a second time.
    EXPECT_EQ(16u, FileOperations::SizeD(W("src"))); // hidden files count, links do not
    EXPECT_TRUE(mOperations.CopyD(W("src"), W("src-copy"), false));
    EXPECT_EQ("abc", Contents("src-copy/a.txt"));
    EXPECT_EQ("hidden", Contents("src-copy/.hidden"));
    EXPECT_EQ("1234567", Contents("src-copy/sub/b.bin"));
    // symlink_status looks at the entry itself, so even a copied link that points nowhere would be
    // noticed. Links are left out of the copy.
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("src-copy/link"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(P("src-copy/sublink"))));

    // Without the recursive flag a folder with content is kept: DeleteD throws and DeleteDirectory
    // returns false.
    EXPECT_EQ("Could not delete the directory '" + P("src-copy/") + "'.",
              messageOf([&] { FileOperations::DeleteD(W("src-copy"), false); }));
    EXPECT_FALSE(FileOperations::DeleteDirectory(W("src-copy"), false));
    EXPECT_TRUE(FileOperations::DeleteD(W("src-copy"), true));
    EXPECT_FALSE(fs::exists(P("src-copy")));

    // A link to a folder is not descended into: its target keeps its content.
    EXPECT_EQ("Could not delete the directory '" + P("src/sublink/") + "'.",
              messageOf([&] { FileOperations::DeleteD(W("src/sublink"), true); }));
    EXPECT_EQ("1234567", Contents("src/sub/b.bin"));

    EXPECT_EQ("Could not copy the directory '" + P("missing/") + "' to '" + P("x/") + "', " + P("missing/") +
                  "' doesn't exist.",
              messageOf([&] { mOperations.CopyD(W("missing"), W("x"), false); }));
    EXPECT_EQ("Could not read out the files from '" + P("missing/") + "'.",
              messageOf([&] { FileOperations::SizeD(W("missing")); }));
}

// Copying a folder into itself would recurse into its own output.
TEST_F(FileOperationsTest, CopyDRefusesADestinationInsideTheSource)
{
    Write("src/sub/b", "b");
    fs::create_directory_symlink(P("src/sub"), P("alias"));
    // The source itself, a folder below it, a way in through a link from outside, and a path with
    // ".." whose last parts do not exist yet. Comparing the texts alone would miss the alias.
    for (const char* destination : {"src", "src/sub/copy", "alias/copy", "src/../src/new/deeper"})
    {
        // The message repeats the destination as the caller wrote it, not its resolved form.
        EXPECT_EQ("Could not copy the directory '" + P("src/") + "' to '" + P(destination) + "/', " +
                      "the destination lies inside the source.",
                  messageOf([&] { mOperations.CopyD(W("src"), W(destination), false); }))
            << destination;
    }
    // The refusal comes before any folder is made, including the missing parent "new".
    EXPECT_FALSE(fs::exists(P("src/sub/copy")));
    EXPECT_FALSE(fs::exists(P("src/new")));
    // "src/sub-copy" begins with the text "src/sub" but lies beside it, so the comparison has to
    // respect whole components.
    EXPECT_TRUE(mOperations.CopyD(W("src/sub"), W("src/sub-copy"), false)); // a sibling, not inside
    EXPECT_EQ("b", Contents("src/sub-copy/b"));
}

// An entry that cannot be read stops a walk before it deletes or skips anything silently.
TEST_F(FileOperationsTest, WalksStopAtEntriesTheyCannotAddress)
{
    Write("dangling/one", "1");
    Write("dangling/two", "2");
    fs::create_symlink(P("nowhere"), P("dangling/link"));
    // The failing stat has to come before the first deletion. Folder entries come in no fixed
    // order, so both files are checked: a walk that deletes as it goes could have removed either
    // one.
    EXPECT_EQ("Could not stat '" + P("dangling/link") + "'.",
              messageOf([&] { FileOperations::DeleteD(W("dangling"), true); }));
    EXPECT_EQ("1", Contents("dangling/one"));
    EXPECT_EQ("2", Contents("dangling/two"));

    // "a\xC3" "b" decodes to "a?", the name of another file: the copy must not report success.
    Write("odd/a?", "question");
    // The literal is split so that b does not join the hex escape. The byte C3 opens a two-byte
    // UTF-8 sequence that "b" cannot finish.
    Write("odd/a\xC3"
          "b",
          "undecodable");
    EXPECT_EQ("Could not stat '" + P("odd/a?") + "'.",
              messageOf([&] { mOperations.CopyD(W("odd"), W("odd-copy"), false); }));
    EXPECT_EQ("question", Contents("odd/a?"));
}
