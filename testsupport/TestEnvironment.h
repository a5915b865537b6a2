#pragma once

#include <string>

namespace VyxTest
{

// True only inside the private network namespace that scripts/netns-run makes: loopback is
// the one interface there. Tests that send anything check this first and fail otherwise,
// so they can never put traffic on a real network.
bool InPrivateNetworkNamespace(std::string* why = nullptr);

// A fresh, empty folder below the build tree's test folder (or /tmp), removed with the object.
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
