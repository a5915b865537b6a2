/*
 * Tests how command text is split into arguments and how programs are started with them. The
 * splitting tests call the parser directly. The starting tests run real processes: a fixture puts
 * a small script in place of the desktop opener, the script writes the arguments it received to a
 * file, and the test reads them back. Calls that wait can be checked at once, while the one that
 * does not wait has to poll for the file.
 */
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "zanderlin/source/System.h"
#include "zanderlin/source/Utilities.h"

using zanderlin::System;

namespace
{
std::vector<std::string> Parse(const std::string& text)
{
    std::vector<std::string> arguments;
    System::parseArguments(text, arguments);
    return arguments;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts a recording xdg-open first on PATH for the fixture's lifetime. Each call leaves its
// arguments, NUL-terminated, in <folder>/record.
class RecordingOpener : public testing::Test
{
protected:
    void SetUp() override
    {
        mScript = mFolder.Path() + "/xdg-open";
        mRecord = mFolder.Path() + "/record";
        std::ofstream script(mScript);
        // Arguments go to a temporary name that is renamed at the end, so a polling test never
        // sees a half-written record. A NUL after each argument keeps blanks and empty arguments
        // distinguishable.
        script << "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$(dirname \"$0\")/record.part\"\n"
                  "mv \"$(dirname \"$0\")/record.part\" \"$(dirname \"$0\")/record\"\n";
        // Closing flushes the script and gives up the write handle; the system can refuse to run a
        // file that is still open for writing.
        script.close();
        ::chmod(mScript.c_str(), 0755);

        const char* path = std::getenv("PATH");
        // Saved before the assertion below, because TearDown runs even when SetUp fails and would
        // otherwise restore an empty PATH.
        mOldPath = path ? path : "";
        const std::string entry = VyxTest::PathListEntry(mFolder.Path());
        ASSERT_FALSE(entry.empty()) << mFolder.Path() << " cannot stand in PATH";
        // A relative entry in front must not win over the absolute one.
        const std::string newPath = "relative-folder:" + entry + ":" + mOldPath;
        ::setenv("PATH", newPath.c_str(), 1);
    }

    void TearDown() override { ::setenv("PATH", mOldPath.c_str(), 1); }

    // A missing record reads as empty text and gives no arguments, so a program that never ran
    // fails the comparison.
    std::vector<std::string> Recorded() const
    {
        const std::string text = ReadFile(mRecord);
        std::vector<std::string> arguments;
        std::string::size_type start = 0;
        for (std::string::size_type end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        {
            arguments.push_back(text.substr(start, end - start));
        }
        return arguments;
    }

    bool WaitForRecord() const
    {
        struct stat info;
        // Polls up to 500 times with 10 ms pauses, so it gives up after about five seconds.
        for (int i = 0; i < 500; ++i)
        {
            if (::stat(mRecord.c_str(), &info) == 0)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    VyxTest::TemporaryFolder mFolder;
    std::string mScript;
    std::string mRecord;
    std::string mOldPath;
};
} // namespace

TEST(ParseArguments, SplitsLikeTheCommandLine)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> expected;
    };
    // The texts are C++ literals, so each backslash appears doubled. The row starting with x and
    // four backslashes really holds two before the quote: they give one backslash, and the quote
    // opens a quoted part that keeps the blank in "y z".
    const Case cases[] = {
        {"", {}},
        {"\"/tmp/a folder/file name.pdf\"", {"/tmp/a folder/file name.pdf"}},
        {"a  b", {"a", "", "b"}},
        {"a b ", {"a", "b"}},
        {"a b  ", {"a", "b", ""}},
        {"a\tb", {"a", "b"}},
        {"\"a\tb\"", {"a\tb"}},
        {"x\\\\\"y z\"", {"x\\y z"}},
        {"x\\\\\\\"y", {"x\\\"y"}},
        {"C:\\dir\\file", {"C:\\dir\\file"}},
        {"a\\\\ b", {"a\\\\", "b"}},
        {"end\\\\", {"end\\\\"}},
        {"\"in quotes\\\\ x\"", {"in quotes\\\\ x"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Parse(c.text)) << "text: " << c.text;
    }
}

TEST(ParseArguments, AppendsToWhatIsThere)
{
    // forkProcess relies on this: it puts the program first in the list and lets the parser add
    // the rest.
    std::vector<std::string> arguments{"program"};
    System::parseArguments("one two", arguments);
    EXPECT_EQ((std::vector<std::string>{"program", "one", "two"}), arguments);
}

TEST_F(RecordingOpener, PassesAQuotedPathAsOneArgumentAndWaits)
{
    const std::wstring target = L"\"/tmp/Gr\u00fc\u00dfe und \u65e5\u672c/Bericht f\u00fcr alle.pdf\"";
    System::openWithDefaultProgram(target, true, true);
    // The expected text is UTF-8. The literal is split after \x9f because a hex escape would
    // otherwise take the following letter e as another digit.
    EXPECT_EQ((std::vector<std::string>{"/tmp/Gr\xc3\xbc\xc3\x9f"
                                        "e und \xe6\x97\xa5\xe6\x9c\xac/Bericht f\xc3\xbcr alle.pdf"}),
              Recorded());
}

TEST_F(RecordingOpener, ReturnsAtOnceWithoutWaitingAndStillRuns)
{
    // The call may return before the script has run, so the record is polled for before it is
    // read.
    System::openWithDefaultProgram(L"/tmp/plain.txt", true, false);
    ASSERT_TRUE(WaitForRecord());
    EXPECT_EQ((std::vector<std::string>{"/tmp/plain.txt"}), Recorded());
}

TEST_F(RecordingOpener, ExplicitProgramGetsItsArgumentsUnchanged)
{
    const std::wstring program = zanderlin::Utilities::convertUtf8ToWideString(mScript);
    // The quotes group the words and are removed, so the script receives two arguments.
    System::executeShellCommand(program, L"one \"two three\"", false, true);
    EXPECT_EQ((std::vector<std::string>{"one", "two three"}), Recorded());
}

TEST_F(RecordingOpener, RefusesATextWithANulAndSurvivesAMissingProgram)
{
    // The explicit length of 18 (6 characters, the NUL, then 11) keeps the text from ending at the
    // NUL. Waiting makes the missing record meaningful, as nothing can still be running.
    System::openWithDefaultProgram(std::wstring(L"/tmp/a\0/etc/passwd", 18), true, true);
    // The exec fails in the child, which exits, and the call returns normally without reporting
    // it.
    System::executeShellCommand(L"/nonexistent/program", L"x", false, true);
    struct stat info;
    EXPECT_NE(0, ::stat(mRecord.c_str(), &info)) << "the opener ran";
}
