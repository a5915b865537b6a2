#include "testsupport/TestLink.h"

#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/TestEnvironment.h"

namespace VyxTest
{

bool RunIp(const std::vector<std::string>& arguments)
{
    if (!InPrivateNetworkNamespace())
    {
        return false;
    }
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
        // ip lives in sbin, which a plain user's PATH may lack.
        execv("/usr/sbin/ip", argv.data());
        execv("/sbin/ip", argv.data());
        execvp("ip", argv.data());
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
    mOk = RunIp({"tuntap", "add", "dev", mName, "mode", kind == Tap ? "tap" : "tun"});
    if (mOk && !hardwareAddress.empty())
    {
        mOk = RunIp({"link", "set", "dev", mName, "address", hardwareAddress});
    }
}

TestLink::~TestLink()
{
    if (mName.compare(0, 2, "vt") == 0)
    {
        RunIp({"link", "delete", "dev", mName});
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
