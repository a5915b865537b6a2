#pragma once

#include <string>

#include <sys/types.h>

namespace VyxTest
{

// Called in a child between fork and exec: the child (and what it execs) is killed when the
// thread that forked ends, however the test ends, so no daemon or helper outlives a killed test.
// Fork from a thread that lives as long as the child should (the main thread). `parent` is
// getpid() taken before the fork; a child whose parent already ended leaves at once.
// Async-signal-safe.
void EndWithParent(pid_t parent);

// True only inside the private network namespace that scripts/netns-run makes: loopback is
// the one interface there. Tests that send anything check this first and fail otherwise,
// so they can never put traffic on a real network.
bool InPrivateNetworkNamespace(std::string* why = nullptr);

// A fresh, empty folder below the build tree's test folder (or /tmp), removed with the object.
// Its name holds the process id; making one removes the folders of processes that have ended
// without removing theirs (a killed test).
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Absolute path, without a trailing "/".
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// A name of the folder that a list split at ":" (such as PATH) can hold: the folder's path, or,
// where that holds a ":" (a build in a folder named so), the same folder reached through the
// process's working folder ("/proc/self/cwd/../tests/tmp/..."), which children that keep the
// working folder resolve alike. Empty when no such name exists.
std::string PathListEntry(const std::string& folder);

// Points XDG_DATA_HOME at a fresh temporary folder for the object's lifetime.
class ScopedDataHome
{
public:
    ScopedDataHome();
    ~ScopedDataHome();

    const std::string& Path() const { return mFolder.Path(); }

private:
    TemporaryFolder mFolder;
    bool mHadPrevious = false;
    std::string mPrevious;
};

} // namespace VyxTest
