// Debian's wsdd (Samba's WS-Discovery daemon, in host mode) beside the engine inside the private
// network namespace. One daemon runs on the engine's own interface, as two discovery programs on
// one host: they share port 3702 and neither may fail. Another runs as a neighbour host behind a
// veth pair: its messages must reach the observer as it sent them. (wsdd turns multicast loopback
// off, so the one on our own interface is never heard, as on a real host.)
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestLink.h"
#include "testsupport/Unavailable.h"
#include "vyxwsdd/testpeer/WsddTestPeer.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"
#include "vyxwsdd/vyxwsdd/tests/RecordingObserver.h"

using namespace std::chrono_literals;
using VyxTest::ObservedEvent;
using VyxWsdd::WSDDClient;

namespace
{

// The bound of a wait for what must come: only a hang reaches it, however loaded the machine.
constexpr unsigned kHangBoundMs = 30000;

const char* const HOST_ADDRESS = "192.0.2.1";
const char* const NEIGHBOUR_ADDRESS = "192.0.2.2";
const char* const LOCAL_UUID = "0c6f7d52-91e3-4a0b-8f27-5d3e1b9a4c60";
const char* const NEIGHBOUR_UUID = "5f0b3c2e-8d4a-4b6e-9c1f-2a7d6e8b0c31";

// wsdd run in the background, here or in a network namespace of its own that receives one end of
// the veth pair; its output is kept for failure messages.
class Daemon
{
public:
    Daemon(const std::string& wsdd, const std::string& logPath, const std::string& interface,
           const char* uuid, const char* ownAddress)
        : mLogPath(logPath)
    {
        // The programs and values are the script's arguments, never part of its text.
        static const char script[] = "if [ -n \"$5\" ]; then\n"
                                     "    \"$1\" link set lo up && \"$1\" addr add \"$5/24\" dev \"$3\" && "
                                     "\"$1\" link set \"$3\" up || exit 1\n"
                                     "fi\n"
                                     "exec \"$2\" --interface \"$3\" --ipv4only --verbose --uuid \"$4\"\n";
        std::vector<std::string> strings = {"/bin/sh",
                                            "-c",
                                            script,
                                            "sh",
                                            VyxTest::FindProgram("ip"),
                                            wsdd,
                                            interface,
                                            uuid,
                                            ownAddress ? ownAddress : ""};
        std::vector<char*> argv;
        for (std::string& text : strings)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        int ready[2];
        int go[2];
        if (pipe(ready) != 0 || pipe(go) != 0)
            throw std::runtime_error("pipe failed");
        const pid_t parent = getpid();
        mPid = fork();
        if (mPid == 0)
        {
            // only async-signal-safe calls until exec: the test has threads
            VyxTest::EndWithParent(parent);
            const int log = open(mLogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            char byte = 0;
            if (ownAddress && unshare(CLONE_NEWNET) != 0)
                _exit(126);
            if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1)
                _exit(125);
            execv(argv[0], argv.data());
            _exit(127);
        }
        char byte = 0;
        const bool childReady = read(ready[0], &byte, 1) == 1;
        if (childReady && ownAddress)
        {
            if (!VyxTest::RunIp({"link", "set", interface, "netns", std::to_string(mPid)}))
                ADD_FAILURE() << "cannot move " << interface << " into the daemon's namespace";
        }
        if (write(go[1], &byte, 1) != 1)
            ADD_FAILURE() << "cannot start the daemon";
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            close(fd);
    }
    ~Daemon() { Stop(); }

    pid_t Pid() const { return mPid; }

    bool Alive() const { return mPid > 0 && waitpid(mPid, nullptr, WNOHANG) == 0; }

    // wsdd is a Python program: on a busy machine it may take many seconds to come up.
    bool WaitForLog(const std::string& text, std::chrono::seconds limit = 60s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Log().find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        return Log().find(text) != std::string::npos;
    }

    // SIGTERM makes wsdd say Bye before it leaves.
    void Stop()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        for (int i = 0; i < 100 && waitpid(mPid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(50ms);
        if (waitpid(mPid, nullptr, WNOHANG) == 0)
        {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        mPid = -1;
    }

    std::string Log() const
    {
        std::ifstream file(mLogPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string mLogPath;
    pid_t mPid = -1;
};

// With VYX_WSDD_DAEMON_HOLD_FD set (by the test that kills this program), tells that descriptor
// this process's id, the daemons' and the temporary folder, then waits to be killed.
void HoldWhereBothDaemonsRun(pid_t local, pid_t neighbour, const std::string& folder)
{
    const char* hold = std::getenv("VYX_WSDD_DAEMON_HOLD_FD");
    if (!hold)
        return;
    const std::string line = std::to_string(getpid()) + " " + std::to_string(local) + " " +
                             std::to_string(neighbour) + " " + folder + "\n";
    const int fd = std::atoi(hold);
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return;
    close(fd);
    for (;;)
        pause();
}

} // namespace

TEST(WsddDaemon, SharesThePortAndItsMessagesArriveUnchanged)
{
    std::string why;
    ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    // Debian installs it in /usr/sbin, which a user's PATH lacks.
    const std::string wsdd = VyxTest::FindProgram("wsdd");
    if (wsdd.empty())
    {
        VYX_SKIP_UNAVAILABLE("Debian's wsdd package is missing (scripts/setup)");
    }
    VyxTest::TestVethPair link("vteth0", "vteth1", HOST_ADDRESS, NEIGHBOUR_ADDRESS);
    VyxTest::TemporaryFolder folder;

    auto observer = boost::shared_ptr<VyxTest::RecordingObserver>(new VyxTest::RecordingObserver);
    WSDDClient before(HOST_ADDRESS, 0, 3702);
    ASSERT_TRUE(before.AddObserver(observer));
    ASSERT_TRUE(before.Start());
    ASSERT_TRUE(before.WaitForThreadRunning(kHangBoundMs)) << before.GetErrorString();

    Daemon local(wsdd, folder.Path() + "/local.log", "vteth0", LOCAL_UUID, nullptr);
    Daemon neighbour(wsdd, folder.Path() + "/neighbour.log", "vteth1", NEIGHBOUR_UUID, NEIGHBOUR_ADDRESS);

    // The Hello goes out once the daemon is up; its start is the daemon's own business.
    ASSERT_TRUE(neighbour.WaitForLog("scheduling Hello message")) << neighbour.Log();
    // wsdd speaks WS-Discovery 2005/04 with WS-Addressing 2004/08 and repeats each message; its
    // Hello names the endpoint, the transport address and the metadata version, no Types.
    const std::vector<ObservedEvent> hellos = observer->Wait(1, "Hello");
    ASSERT_FALSE(hellos.empty()) << neighbour.Log();
    for (const ObservedEvent& hello : hellos)
    {
        EXPECT_EQ(std::string("urn:uuid:") + NEIGHBOUR_UUID, hello.endpoint);
        EXPECT_TRUE(hello.types.empty());
        EXPECT_FALSE(hello.scopes.has_value());
        EXPECT_EQ(std::string("http://") + NEIGHBOUR_ADDRESS + ":5357/" + NEIGHBOUR_UUID, hello.xAddrs);
        EXPECT_EQ(1u, hello.metadataVersion);
    }

    // A listener that binds after the local daemon does not fail either.
    ASSERT_TRUE(local.WaitForLog("joined multicast group")) << local.Log();
    WSDDClient after(HOST_ADDRESS, 0, 3702);
    ASSERT_TRUE(after.Start());
    EXPECT_TRUE(after.WaitForThreadRunning(kHangBoundMs)) << after.GetErrorString();

    EXPECT_TRUE(local.Alive()) << local.Log();
    HoldWhereBothDaemonsRun(local.Pid(), neighbour.Pid(), folder.Path());
    EXPECT_EQ(std::string::npos, local.Log().find("ERROR")) << local.Log();
    // The neighbour's namespace, and with it the veth pair, goes with the neighbour.
    neighbour.Stop();
    const std::vector<ObservedEvent> byes = observer->Wait(1, "Bye");
    ASSERT_FALSE(byes.empty());
    for (const ObservedEvent& bye : byes)
    {
        EXPECT_EQ(std::string("urn:uuid:") + NEIGHBOUR_UUID, bye.endpoint);
        EXPECT_FALSE(bye.xAddrs.has_value());
    }

    EXPECT_TRUE(before.IsRunning());
    EXPECT_FALSE(before.HasError()) << before.GetErrorString();
    EXPECT_FALSE(after.HasError()) << after.GetErrorString();
}
