/*
 * Checks the folders and names that the program learns from its surroundings: the environment, the
 * user database and the place of its own executable. The expected values are built independently,
 * from a data folder set for the test, from the user database, or from a probe program that is
 * copied to a chosen folder and run there. outputOf starts that probe and collects its lines, and
 * messageOf turns a failed query into text. The environment is shared by the whole process, so the
 * order of the settings within a test matters.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/TestEnvironment.h"
#include "zanderlin/source/Application.h"
#include "zanderlin/source/Exception.h"
#include "zanderlin/source/PwdHelper.h"
#include "zanderlin/source/System.h"
#include "zanderlin/source/Utilities.h"

namespace fs = std::filesystem;
using zanderlin::Utilities::convertUtf8ToWideString;

namespace
{

// Calls the query only for its exception: the path it returns is dropped, and "no exception"
// stands for success.
std::string messageOf(std::wstring (*query)())
{
    try
    {
        query();
    }
    catch (const zanderlin::Exception::Generic& error)
    {
        return error.what();
    }
    return "no exception";
}

std::string homeFromUserDatabase()
{
    // As with getpwuid_r, the strings of the entry lie in the buffer. The return value copies the
    // home folder while the buffer still exists.
    passwd entry;
    std::vector<char> buffer;
    EXPECT_TRUE(zanderlin::PwdHelper::getPwdFromUid(getuid(), &entry, buffer));
    return entry.pw_dir;
}

// Runs a program without a shell and returns what it printed.
std::string outputOf(const std::string& program)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0)
    {
        // The child's standard output becomes the pipe, and the new program inherits it.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which could otherwise print its pending output twice.
        _exit(127);
    }
    // The parent must give up its own writing end, or read would wait forever for an end of file
    // after the child has finished.
    close(pipeEnds[1]);
    std::string output;
    char chunk[4096];
    // Read until the pipe ends before waiting for the child. A child with more output than the
    // pipe holds would block, and waiting first would then never return.
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof(chunk))) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return output;
}

} // namespace

TEST(System, CommonApplicationDataFollowsXdgDataHomeWithOneSeparator)
{
    VyxTest::ScopedDataHome dataHome;
    const std::wstring expected = convertUtf8ToWideString(dataHome.Path() + "/");
    EXPECT_EQ(expected, zanderlin::System::commonApplicationDataPath());
    // The second call must give the same text, with no further separator added.
    EXPECT_EQ(expected, zanderlin::System::commonApplicationDataPath());

    // Two closing slashes in the setting still give a single one in the result.
    setenv("XDG_DATA_HOME", (dataHome.Path() + "//").c_str(), 1);
    EXPECT_EQ(expected, zanderlin::System::commonApplicationDataPath());

    // A relative or empty setting is ignored: the home folder's data folder stands in.
    const std::wstring homeData = convertUtf8ToWideString(homeFromUserDatabase() + "/.local/share/");
    for (const char* setting : {"relative/data", ""})
    {
        setenv("XDG_DATA_HOME", setting, 1);
        EXPECT_EQ(homeData, zanderlin::System::commonApplicationDataPath()) << setting;
    }
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(homeData, zanderlin::System::commonApplicationDataPath());

    // Bytes that the layer cannot decode faithfully would name another folder.
    setenv("XDG_DATA_HOME", "/tmp/data\xFF", 1);
    EXPECT_EQ("Retrieving the common application path failed!",
              messageOf(&zanderlin::System::commonApplicationDataPath));
}

TEST(System, FixedFolders)
{
    EXPECT_EQ(L"/opt/", zanderlin::System::genericInstallationPath());
    EXPECT_EQ(L"/home/", zanderlin::System::genericUsersPath());
    EXPECT_EQ(L"/tmp/", zanderlin::System::userApplicationTempDir());

    const std::vector<std::wstring> restricted = zanderlin::System::restrictedPaths();
    // The size is asserted first because the fixed index 18 and back() need a filled list. The
    // first and the last two entries then pin the order.
    ASSERT_EQ(20u, restricted.size());
    EXPECT_EQ(L"/Applications", restricted.front());
    EXPECT_EQ(L"/mach_kernel", restricted[18]);
    EXPECT_EQ(L"/Desktop ", restricted.back());
}

TEST(Application, ReportsTheRunningExecutableWhereverItLies)
{
    VyxTest::TemporaryFolder folder;
    // Four names of 250 characters with their slashes add 1004 to the path. Each name and the
    // whole path stay within the usual Linux limits, so the folder can be made, yet the query for
    // the executable must report failure.
    const std::string deep = folder.Path() + "/" + std::string(250, 'd') + "/" + std::string(250, 'e') + "/" +
                             std::string(250, 'f') + "/" + std::string(250, 'g');
    struct Case
    {
        // The probe prints one line for the folder, with its closing slash, and one for the name.
        // When both queries fail, each prints its own error line.
        std::string folder;
        std::string expected;
    } cases[] = {
        {folder.Path() + "/bin", folder.Path() + "/bin/\nprobe\n"},
        {folder.Path() + "/j\xC3\xBCrgen", folder.Path() + "/j\xC3\xBCrgen/\nprobe\n"},
        {deep, "error: Retrieving the executable path failed!\n"
               "error: Retrieving the executable path failed!\n"},
    };
    for (const Case& c : cases)
    {
        fs::create_directories(c.folder);
        // The program is copied, not linked, because a link would resolve to the place where it
        // was built.
        fs::copy_file(VYX_EXECUTABLE_PROBE, c.folder + "/probe");
        // Its libraries beside it, as the program takes them from its own folder.
        for (const fs::path library : {VYX_SONDREL_LIBRARY, VYX_VYXLOG_LIBRARY})
        {
            // The target is made absolute, since a relative one would be looked up from the new
            // folder. The link keeps the library's own file name, by which the loader searches for
            // it.
            fs::create_symlink(fs::canonical(library), c.folder + "/" + library.filename().string());
        }
        EXPECT_EQ(c.expected, outputOf(c.folder + "/probe")) << c.folder;
    }
}

TEST(PwdHelper, FindsKnownUsersWithAFreshBuffer)
{
    passwd entry;
    // A buffer far too large, and later one of 10 bytes, must both come back with 4096: the helper
    // sets the size itself, whatever the caller passes.
    std::vector<char> buffer(100000, 'x');
    ASSERT_TRUE(zanderlin::PwdHelper::getPwdFromUid(0u, &entry, buffer));
    EXPECT_STREQ("root", entry.pw_name);
    EXPECT_EQ(4096u, buffer.size());

    buffer.assign(10, 'x');
    ASSERT_TRUE(zanderlin::PwdHelper::getPwdFromUsername("root", &entry, buffer));
    EXPECT_EQ(0u, entry.pw_uid);
    EXPECT_EQ(4096u, buffer.size());
}

TEST(PwdHelper, AnswersFalseForUnknownUsers)
{
    passwd entry;
    std::vector<char> buffer;
    EXPECT_FALSE(zanderlin::PwdHelper::getPwdFromUid(3999999999u, &entry, buffer));
    // The buffer is sized even when no user is found.
    EXPECT_EQ(4096u, buffer.size());
    EXPECT_FALSE(zanderlin::PwdHelper::getPwdFromUsername("no-such-user-vyx", &entry, buffer));
    // The system would look up "root", another user than the one asked for.
    EXPECT_FALSE(zanderlin::PwdHelper::getPwdFromUsername(std::string("root\0x", 6), &entry, buffer));
}
