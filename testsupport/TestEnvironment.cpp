/*
 * Guards and scoped resources for tests that use the network, start children or write files. The
 * namespace check wants both the VYX_NETNS_PRIVATE variable and an interface list with nothing but
 * loopback and "vt" links. Temporary folders carry their maker's process id in the name, which
 * lets a later run tell leftovers of an ended process from folders still in use. The XDG_DATA_HOME
 * override owns such a folder and undoes its change when it is destroyed.
 */
#include "testsupport/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string.h>

#include <errno.h>
#include <net/if.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace VyxTest
{

bool InPrivateNetworkNamespace(std::string* why)
{
    if (!std::getenv("VYX_NETNS_PRIVATE"))
    {
        if (why)
            *why = "not started through scripts/netns-run";
        return false;
    }
    struct if_nameindex* names = if_nameindex();
    if (!names)
    {
        if (why)
            *why = "cannot list interfaces";
        return false;
    }
    bool onlyLoopbackOrTest = true;
    // An entry with index 0 ends the array. The loop goes on after a foreign interface, so `why`
    // names the last one found.
    for (struct if_nameindex* entry = names; entry->if_index != 0; ++entry)
    {
        // Test interfaces made inside the namespace carry a "vt" prefix (veth, tap).
        if (strcmp(entry->if_name, "lo") != 0 && strncmp(entry->if_name, "vt", 2) != 0)
        {
            onlyLoopbackOrTest = false;
            if (why)
                *why = std::string("foreign interface ") + entry->if_name;
        }
    }
    if_freenameindex(names);
    return onlyLoopbackOrTest;
}

std::string PathListEntry(const std::string& folder)
{
    if (folder.find(':') == std::string::npos)
        return folder;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return std::string();
    // In a working folder /home/u/a:b, the folder /home/u/a:b/tmp becomes "tmp" and the entry
    // "/proc/self/cwd/tmp". A relative path that still holds a ":" gives the empty string.
    const std::string relative = std::filesystem::relative(folder, here, error);
    if (error || relative.empty() || relative.find(':') != std::string::npos)
        return std::string();
    return "/proc/self/cwd/" + relative;
}

void EndWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the signal was set.
    if (getppid() != parent)
        _exit(126);
}

namespace
{
const char* const kTemporaryPrefix = "vyxtest-";

// Removes the temporary folders below `base` whose process has ended.
void RemoveFoldersOfEndedProcesses(const std::string& base)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(base, error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::string name = entry->path().filename().string();
        if (name.compare(0, strlen(kTemporaryPrefix), kTemporaryPrefix) != 0)
            continue;
        char* rest = nullptr;
        // For "vyxtest-1234-AbCdEf" this reads 1234 and stops at the "-" behind it. Signal 0 only
        // asks whether the process exists: the folder goes only on ESRCH, since EPERM means a live
        // process of another user.
        const long pid = std::strtol(name.c_str() + strlen(kTemporaryPrefix), &rest, 10);
        if (*rest != '-' || pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry->path(), ignored);
    }
}
} // namespace

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("VYX_TEST_TMPDIR");
    const std::string folder = base && *base ? base : "/tmp";
    std::filesystem::create_directories(folder);
    RemoveFoldersOfEndedProcesses(folder);
    std::string pattern = folder + "/" + kTemporaryPrefix + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it gets a copy and the error message can
    // still show the pattern.
    std::string buffer = pattern;
    if (!mkdtemp(buffer.data()))
    {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    mPath = buffer;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

ScopedDataHome::ScopedDataHome()
{
    // The old value is copied before setenv may invalidate the pointer. The flag tells an unset
    // variable from an empty one, so that the destructor can unset it again.
    if (const char* previous = std::getenv("XDG_DATA_HOME"))
    {
        mHadPrevious = true;
        mPrevious = previous;
    }
    setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
}

ScopedDataHome::~ScopedDataHome()
{
    // Members are destroyed after this body, so the variable no longer names the folder when the
    // folder is removed.
    if (mHadPrevious)
        setenv("XDG_DATA_HOME", mPrevious.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace VyxTest
