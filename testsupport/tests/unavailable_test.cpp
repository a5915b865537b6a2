// A program whose cases passed but for some that could not run here exits with the code CTest
// shows as skipped, and names them; a failure, or a fault at exit, is never taken for a skip.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/Unavailable.h"

TEST(Unavailable, OnlyAProgramWithoutFailuresEndsAsSkipped)
{
    const std::string named = "Could not run here: Probe.CannotRunHere: no such device here\n";
    const struct
    {
        const char* cases;
        bool faultAtExit;
        int code;
        bool namesTheCase;
    } cases[] = {
        {"Probe.Runs", false, 0, false},
        {"Probe.Runs:Probe.CannotRunHere", false, VyxTest::UnavailableExitCode, true},
        {"Probe.CannotRunHere:Probe.Fails", false, 1, false},
        {"Probe.Runs:Probe.CannotRunHere", true, 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.cases) + (c.faultAtExit ? ", fault at exit" : ""));
        const std::string command = std::string(c.faultAtExit ? "VYX_PROBE_FAULT_AT_EXIT=1 " : "") +
                                    VYX_UNAVAILABLE_PROBE + " --gtest_filter=" + c.cases + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        std::string output;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        {
            output.append(chunk, n);
        }
        const int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(c.code, WEXITSTATUS(status)) << output;
        EXPECT_EQ(c.namesTheCase, output.find(named) != std::string::npos) << output;
    }
}
