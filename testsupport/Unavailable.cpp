/*
 * Collects the cases that could not run and turns them into a closing report and an exit status.
 * Cases add to one list under a lock, the listener prints it when the test program ends, and
 * ProgramResult reads it afterwards. The listener has to be installed before the tests run, or the
 * status changes without the reasons being printed.
 */
#include "testsupport/Unavailable.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace VyxTest
{

namespace
{
std::mutex unavailableLock;
std::vector<std::pair<std::string, std::string>> unavailableCases;

class UnavailableReport : public ::testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override
    {
        std::lock_guard<std::mutex> hold(unavailableLock);
        // Only when none failed, so that a skip never hides a failure.
        if (!unit.Passed() || unavailableCases.empty())
        {
            return;
        }
        for (const auto& entry : unavailableCases)
        {
            std::printf("Could not run here: %s: %s\n", entry.first.c_str(), entry.second.c_str());
        }
        std::printf("%zu case(s) could not run on this machine, none failed: see the reasons above.\n",
                    unavailableCases.size());
        std::fflush(stdout);
    }
};
} // namespace

std::string NoteUnavailable(const std::string& reason)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // GoogleTest gives null here when no case is running, for example in a suite's set-up.
    const std::string name =
        test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("(outside a case)");
    std::lock_guard<std::mutex> hold(unavailableLock);
    unavailableCases.emplace_back(name, reason);
    return reason;
}

// GoogleTest's listener list takes ownership of the object and deletes it.
void InstallUnavailableReport()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnavailableReport);
}

int ProgramResult(int testsResult)
{
    std::lock_guard<std::mutex> hold(unavailableLock);
    // A result of 0 with noted cases becomes 77, 0 without them stays 0, and a failing 1 stays 1
    // whatever was noted.
    return testsResult == 0 && !unavailableCases.empty() ? UnavailableExitCode : testsResult;
}

std::string FindProgram(const std::string& name)
{
    // The first folder with an executable of that name wins, so the system's folders come before
    // /usr/local.
    for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin", "/usr/local/sbin", "/usr/local/bin"})
    {
        const std::string path = std::string(folder) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0)
        {
            return path;
        }
    }
    return std::string();
}

} // namespace VyxTest
