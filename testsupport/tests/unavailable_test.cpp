// A program whose cases passed but for some that could not run here exits with the code CTest
// shows as skipped, and names them; a failure, or a fault at exit, is never taken for a skip.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/Unavailable.h"

extern char** environ;

namespace
{

// Runs the probe with the filter, its output and errors caught; with faultAtExit its fault at exit
// is asked for. The probe's path is an argument, never shell text: a build folder may hold any
// character. Answers the wait status, or -1 when it could not start.
int RunProbe(const std::string& filter, bool faultAtExit, std::string& output)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        if (std::strncmp(*entry, "VYX_PROBE_FAULT_AT_EXIT=", 24) != 0)
            environment.push_back(*entry);
    }
    if (faultAtExit)
        environment.push_back("VYX_PROBE_FAULT_AT_EXIT=1");
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string program = VYX_UNAVAILABLE_PROBE;
    std::string filterArgument = "--gtest_filter=" + filter;
    char* argv[] = {program.data(), filterArgument.data(), nullptr};

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char chunk[4096];
    for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (started != 0)
        return -1;
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
}

} // namespace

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
        std::string output;
        const int status = RunProbe(c.cases, c.faultAtExit, output);
        ASSERT_NE(-1, status) << VYX_UNAVAILABLE_PROBE << " did not start";
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(c.code, WEXITSTATUS(status)) << output;
        EXPECT_EQ(c.namesTheCase, output.find(named) != std::string::npos) << output;
    }
}
