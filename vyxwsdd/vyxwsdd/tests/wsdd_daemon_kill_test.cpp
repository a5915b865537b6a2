// The daemon test killed while both of its wsdd daemons run, as CTest's run of it (through
// scripts/netns-run): nothing it started may be left, neither a daemon, nor a network namespace
// (the test's own with the veth pair's first end, the neighbour's with the other), nor, once the
// next test has made its temporary folder, the killed test's folder.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"

extern char** environ;

namespace
{

// wsdd is a Python program: two of them may take long to come up on a busy machine.
constexpr auto kDaemonsUpBound = std::chrono::seconds(240);
// Only a process that outlives the test reaches it.
constexpr auto kEndBound = std::chrono::seconds(30);

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string LinkOf(const std::string& path)
{
    char target[256];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

std::string NamespaceOf(pid_t pid, const std::string& kind)
{
    return LinkOf("/proc/" + std::to_string(pid) + "/ns/" + kind);
}

// A process as long as it lives: its number and its start time (in clock ticks after boot),
// which a later process given the same number does not share.
struct Process
{
    pid_t pid = 0;
    unsigned long long start = 0;

    bool operator<(const Process& other) const
    {
        return pid != other.pid ? pid < other.pid : start < other.start;
    }
};

// The running process with that number; its start is 0 once no process has it.
Process ProcessNow(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t end = stat.rfind(')');
    Process process{pid, 0};
    if (end != std::string::npos)
    {
        // The fields after the name, from the state (the third): the start time is the 22nd.
        std::istringstream rest(stat.substr(end + 1));
        std::string field;
        for (int i = 3; i < 22 && rest >> field; ++i)
        {
        }
        rest >> process.start;
    }
    return process;
}

bool StillRuns(const Process& process)
{
    return process.start != 0 && ProcessNow(process.pid).start == process.start;
}

// The processes that keep the namespace (such as "net:[4026532000]") now: a thread in it, or a
// descriptor of it. The kernel gives a namespace's number to a new one as soon as it is gone: a
// holder found after the namespace's end may hold another that has that number.
std::set<Process> Holders(const std::string& space, const std::string& kind)
{
    std::set<Process> holders;
    for (const std::string& pid : Entries("/proc"))
    {
        if (!IsNumber(pid))
            continue;
        const std::string process = "/proc/" + pid;
        bool holds = false;
        for (const std::string& task : Entries(process + "/task"))
        {
            holds = holds || LinkOf(process + "/task/" + task + "/ns/" + kind) == space;
        }
        for (const std::string& fd : Entries(process + "/fd"))
        {
            holds = holds || LinkOf(process + "/fd/" + fd) == space;
        }
        if (holds)
            holders.insert(ProcessNow(static_cast<pid_t>(std::stol(pid))));
    }
    return holders;
}

std::string CommandLine(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (char& c : text)
        c = c == '\0' ? ' ' : c;
    return text;
}

// This process's children (after the test ended: what the test left, re-parented here).
std::vector<pid_t> Children()
{
    std::vector<pid_t> children;
    for (const std::string& pid : Entries("/proc"))
    {
        if (!IsNumber(pid))
            continue;
        std::ifstream file("/proc/" + pid + "/stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(end + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid())
            children.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return children;
}

// Reaps every descendant; false when some did not end within the bound.
bool AllDescendantsEnded()
{
    const auto deadline = std::chrono::steady_clock::now() + kEndBound;
    for (;;)
    {
        const pid_t reaped = waitpid(-1, nullptr, WNOHANG);
        if (reaped < 0 && errno == ECHILD)
            return true;
        if (reaped == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct HeldRun
{
    pid_t test = 0;
    pid_t local = 0;
    pid_t neighbour = 0;
    std::string folder;
};

} // namespace

class WsddDaemonKilled : public ::testing::TestWithParam<int>
{
};

TEST_P(WsddDaemonKilled, LeavesNoDaemonNamespaceOrFolder)
{
    if (VyxTest::FindProgram("wsdd").empty())
    {
        VYX_SKIP_UNAVAILABLE("Debian's wsdd package is missing (scripts/setup)");
    }
    // What the killed test leaves is re-parented here, where it can be seen and reaped.
    ASSERT_EQ(0, prctl(PR_SET_CHILD_SUBREAPER, 1));
    VyxTest::TemporaryFolder own;
    const std::string area = own.Path() + "/tmp";
    const std::string logPath = own.Path() + "/test.log";
    std::filesystem::create_directory(area);
    const std::vector<std::string> namedBefore = Entries("/run/netns");

    int hold[2];
    ASSERT_EQ(0, pipe(hold));
    ASSERT_EQ(0, fcntl(hold[0], F_SETFD, FD_CLOEXEC));
    // Made before the fork: the child may not allocate.
    std::vector<std::string> strings = {VYX_NETNS_RUN_SCRIPT, VYX_WSDD_DAEMON_TEST,
                                        "--gtest_filter=WsddDaemon.*"};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        if (strncmp(*entry, "VYX_TEST_TMPDIR=", 16) != 0)
            environment.push_back(*entry);
    }
    environment.push_back("VYX_TEST_TMPDIR=" + area);
    environment.push_back("VYX_WSDD_DAEMON_HOLD_FD=" + std::to_string(hold[1]));
    std::vector<char*> argv;
    for (std::string& text : strings)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(log, 0);

    const pid_t parent = getpid();
    const pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0)
    {
        VyxTest::EndWithParent(parent);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(hold[1]);
    close(log);

    // Held where both daemons run, or ended.
    std::string line;
    pollfd wait = {hold[0], POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(kDaemonsUpBound).count())) == 1)
    {
        // One line; the daemons hold the pipe's other end as well.
        char c = 0;
        while (read(hold[0], &c, 1) == 1 && c != '\n')
            line.push_back(c);
    }
    close(hold[0]);
    if (line.empty())
    {
        kill(run, SIGKILL);
        int status = 0;
        waitpid(run, &status, 0);
        AllDescendantsEnded();
        const std::string output = FileText(logPath);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 97)
        {
            VYX_SKIP_UNAVAILABLE("no private network namespace can be made here: " + output);
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == VyxTest::UnavailableExitCode)
        {
            VYX_SKIP_UNAVAILABLE("the daemon test could not run here: " + output);
        }
        FAIL() << "the daemon test never held with both daemons running:\n" << output;
    }
    HeldRun held;
    // The folder is the rest of the line: its path may hold blanks.
    std::istringstream fields(line);
    fields >> held.test >> held.local >> held.neighbour;
    fields.get();
    std::getline(fields, held.folder);
    ASSERT_EQ(run, held.test) << line;
    ASSERT_TRUE(std::filesystem::is_directory(held.folder)) << line;
    const std::string testNet = NamespaceOf(held.test, "net");
    const std::string neighbourNet = NamespaceOf(held.neighbour, "net");
    ASSERT_FALSE(testNet.empty());
    ASSERT_NE(NamespaceOf(getpid(), "net"), testNet);
    ASSERT_NE(testNet, neighbourNet);
    ASSERT_EQ(testNet, NamespaceOf(held.local, "net"));
    // Who holds the two namespaces while the test runs: the test's own processes, each of which
    // must end with it. Any process the test starts later is its descendant, reaped below.
    const std::set<Process> testHolders = Holders(testNet, "net");
    const std::set<Process> neighbourHolders = Holders(neighbourNet, "net");
    const Process daemons[] = {ProcessNow(held.local), ProcessNow(held.neighbour)};
    EXPECT_TRUE(testHolders.count(daemons[0]) == 1 && neighbourHolders.count(daemons[1]) == 1) << line;

    const int signal = GetParam();
    ASSERT_EQ(0, kill(run, signal));
    int status = 0;
    ASSERT_EQ(run, waitpid(run, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

    // The daemons and their namespaces end with the test.
    if (!AllDescendantsEnded())
    {
        for (const pid_t left : Children())
        {
            ADD_FAILURE() << "still running after the test was killed: " << left << " " << CommandLine(left);
            kill(left, SIGKILL);
        }
        AllDescendantsEnded();
    }
    for (const Process& daemon : daemons)
    {
        EXPECT_FALSE(StillRuns(daemon)) << "daemon " << daemon.pid;
    }
    // The veth pair's ends lay in these two namespaces: gone with them, once none of those who
    // held them runs.
    for (const auto& [space, before] :
         {std::make_pair(testNet, testHolders), std::make_pair(neighbourNet, neighbourHolders)})
    {
        std::set<pid_t> left;
        for (const Process& holder : before)
        {
            if (StillRuns(holder))
                left.insert(holder.pid);
        }
        EXPECT_TRUE(left.empty()) << space << " still held by " << left.size() << " of its processes, e.g. "
                                  << *left.begin() << " " << CommandLine(*left.begin());
    }
    EXPECT_EQ(namedBefore, Entries("/run/netns"));

    // The next test removes the killed one's folder.
    const char* previous = std::getenv("VYX_TEST_TMPDIR");
    const std::string restore = previous ? previous : "";
    setenv("VYX_TEST_TMPDIR", area.c_str(), 1);
    {
        VyxTest::TemporaryFolder next;
        EXPECT_FALSE(std::filesystem::exists(held.folder)) << held.folder;
    }
    if (previous)
        setenv("VYX_TEST_TMPDIR", restore.c_str(), 1);
    else
        unsetenv("VYX_TEST_TMPDIR");
    EXPECT_TRUE(Entries(area).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, WsddDaemonKilled, ::testing::Values(SIGKILL, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return std::string(info.param == SIGKILL ? "SIGKILL" : "SIGTERM"); });
