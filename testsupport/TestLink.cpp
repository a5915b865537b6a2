/*
 * Makes and deletes network interfaces by running the ip program in a child process. Both the
 * link's set-up and its removal go through RunIp, which starts nothing outside the private network
 * namespace. The constructor's outcome decides whether addresses can be added later.
 */
#include "testsupport/TestLink.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testsupport/TestEnvironment.h"
#include "testsupport/Unavailable.h"

namespace VyxTest
{

bool RunIp(const std::vector<std::string>& arguments, bool quiet)
{
    if (!InPrivateNetworkNamespace())
    {
        return false;
    }
    // ip lives in sbin on some systems, which a plain user's PATH lacks.
    std::string ip = FindProgram("ip");
    // With the bare name execvp searches PATH instead. If that fails too, the child exits with 127
    // and the caller gets false.
    if (ip.empty())
    {
        ip = "ip";
    }
    // The pointers refer to the caller's strings, which outlive the call. The array is built
    // before the fork so that the child allocates nothing before exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("ip"));
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
    {
        return false;
    }
    if (child == 0)
    {
        if (quiet)
        {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
        }
        execvp(ip.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
    {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TestLink::TestLink(const std::string& name, Kind kind, const std::string& hardwareAddress) : mName(name)
{
    if (mName.compare(0, 2, "vt") != 0)
    {
        return;
    }
    // Opened only to learn whether this process may use the device; ip opens it for itself.
    const int tun = open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (tun >= 0)
    {
        close(tun);
        mOk = RunIp({"tuntap", "add", "dev", mName, "mode", kind == Tap ? "tap" : "tun"});
    }
    else if (kind == Tap)
    {
        mOk = RunIp({"link", "add", mName, "type", "veth", "peer", "name", mName + "p"});
    }
    else
    {
        mUnavailable =
            std::string("cannot open /dev/net/tun (") + std::strerror(errno) + ") for the tun link " + mName;
    }
    // If only this step fails, Ok() is false although the link exists.
    if (mOk && !hardwareAddress.empty())
    {
        mOk = RunIp({"link", "set", "dev", mName, "address", hardwareAddress});
    }
}

TestLink::~TestLink()
{
    // Does not ask mOk, since a link whose address could not be set must go as well. It is quiet
    // because there may be nothing to delete. Deleting one end of a veth pair removes its peer
    // too.
    if (mName.compare(0, 2, "vt") == 0)
    {
        RunIp({"link", "delete", "dev", mName}, true);
    }
}

bool TestLink::AddAddress(const std::string& cidr, const std::string& label)
{
    if (!mOk)
    {
        return false;
    }
    std::vector<std::string> arguments = {"address", "add", cidr, "dev", mName};
    if (!label.empty())
    {
        arguments.push_back("label");
        arguments.push_back(label);
    }
    return RunIp(arguments);
}

} // namespace VyxTest
