#include "testsupport/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string.h>

#include <net/if.h>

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

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("VYX_TEST_TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vyxtest-XXXXXX";
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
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
    if (const char* previous = std::getenv("XDG_DATA_HOME"))
    {
        mHadPrevious = true;
        mPrevious = previous;
    }
    setenv("XDG_DATA_HOME", mFolder.Path().c_str(), 1);
}

ScopedDataHome::~ScopedDataHome()
{
    if (mHadPrevious)
        setenv("XDG_DATA_HOME", mPrevious.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace VyxTest
