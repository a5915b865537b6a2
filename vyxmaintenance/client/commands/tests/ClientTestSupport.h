#pragma once

// Helpers of the maintenance client tests.

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <QString>
#include <QTest>

namespace ClientTest
{

// Nothing listens on port 1 inside the test's own network namespace.
inline QString DeadUrl()
{
    return QStringLiteral("http://127.0.0.1:1");
}

// Processes events until the condition holds; false when the time ran out first.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Anything under the path, a dangling link included.
inline bool Exists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* folder = ::opendir(path.c_str()))
    {
        while (const struct dirent* entry = ::readdir(folder))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
            {
                names.push_back(name);
            }
        }
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A file of pseudo-random bytes, so that a misplaced chunk shows.
inline void WriteNoise(const std::string& path, std::size_t size)
{
    std::ofstream file(path, std::ios::binary);
    std::string block(1 << 16, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ull ^ size;
    for (std::size_t written = 0; written < size; written += block.size())
    {
        for (char& byte : block)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            byte = static_cast<char>(state >> 56);
        }
        file.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), size - written)));
    }
}

inline bool SameContent(const std::string& first, const std::string& second)
{
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    if (!a || !b)
    {
        return false;
    }
    std::string blockA(1 << 16, '\0');
    std::string blockB(1 << 16, '\0');
    for (;;)
    {
        a.read(&blockA[0], static_cast<std::streamsize>(blockA.size()));
        b.read(&blockB[0], static_cast<std::streamsize>(blockB.size()));
        if (a.gcount() != b.gcount() || blockA.compare(0, a.gcount(), blockB, 0, b.gcount()) != 0)
        {
            return false;
        }
        if (a.gcount() == 0)
        {
            return true;
        }
    }
}

// Runs `body` on a thread of its own in a private mount namespace: what it mounts is seen only
// by that thread and the processes it starts, and goes with them, also when the test is killed.
// Empty, or why no such namespace could be made (`body` then does not run). The namespace is the
// thread's alone: assertions in `body` count, but a skip must be decided by the caller.
inline std::string InPrivateMountNamespace(const std::function<void()>& body)
{
    std::string why;
    std::thread thread(
        [&]
        {
            if (::unshare(CLONE_NEWNS) != 0)
            {
                why = std::string("no private mount namespace (") + std::strerror(errno) + ")";
                return;
            }
            // Copies of shared mounts would carry new mounts back to the system's namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            {
                why = std::string("the namespace's mounts cannot be made private (") + std::strerror(errno) +
                      ")";
                return;
            }
            body();
        });
    thread.join();
    return why;
}

// A tmpfs of `bytes` (a few pages) mounted at the folder, inside InPrivateMountNamespace; empty
// or why not.
inline std::string MountSmallTmpfs(const std::string& at, std::size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("vyxtest", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    {
        return std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
    }
    return std::string();
}

// Sets or clears the immutable attribute of the folder (chattr +i), which keeps even root from
// adding, renaming or removing a name in it: 0, or the failing call's errno with `why`.
inline int ChangeImmutable(const std::string& path, bool immutable, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        const int error = errno;
        why = std::string("cannot open ") + path + " (" + std::strerror(error) + ")";
        return error;
    }
    int flags = 0;
    int error = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
    {
        error = errno;
        why = std::string("cannot read the attributes of ") + path + " (" + std::strerror(error) + ")";
    }
    else
    {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        {
            error = errno;
            why = std::string("cannot set the attributes of ") + path + " (" + std::strerror(error) + ")";
        }
    }
    ::close(fd);
    return error;
}

// The same; empty or why not.
inline std::string SetImmutable(const std::string& path, bool immutable)
{
    std::string why;
    ChangeImmutable(path, immutable, why);
    return why;
}

// Empty where this process may make the folder immutable, else why not. It takes
// CAP_LINUX_IMMUTABLE in the system's own user namespace: root has it, an ordinary user never
// does, not even as root of a private namespace. Any other failure is left to the case.
inline std::string ImmutableUnavailable(const std::string& folder)
{
    std::string why;
    const int error = ChangeImmutable(folder, true, why);
    if (error == 0)
    {
        ChangeImmutable(folder, false, why);
        return std::string();
    }
    return error == EPERM ? why + ": only root may set it" : std::string();
}

// Runs `body` on a thread of its own without root's rights over files (a thread's capabilities
// are its own): there a folder without write permission takes no changes, as for an ordinary
// user. Started inside InPrivateMountNamespace, the thread sees that namespace's mounts. Empty,
// or why the rights could not be dropped (`body` then does not run).
inline std::string WithoutRootsFileRights(const std::function<void()>& body)
{
    std::string why;
    std::thread thread(
        [&]
        {
            struct __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
            struct __user_cap_data_struct data[2];
            if (::syscall(SYS_capget, &header, data) != 0)
            {
                why = std::string("cannot read the thread's capabilities (") + std::strerror(errno) + ")";
                return;
            }
            for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            {
                data[0].effective &= ~(1u << capability);
            }
            if (::syscall(SYS_capset, &header, data) != 0)
            {
                why = std::string("cannot drop the thread's capabilities (") + std::strerror(errno) + ")";
                return;
            }
            body();
        });
    thread.join();
    return why;
}

// While it lives no file of this process may grow beyond `bytes`: a write past that fails with
// EFBIG ("File too large"), the way a write to a full volume fails, without mounting anything.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &mPrevious);
        mPreviousSignal = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = mPrevious;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &mPrevious);
        ::signal(SIGXFSZ, mPreviousSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit mPrevious;
    sighandler_t mPreviousSignal;
};

// One DIME record: version 1, the given flags (0x04 first, 0x02 last) and type format (0x10
// media type, 0x20 absolute URI); every field padded to four bytes.
inline std::string DimeRecord(unsigned flags, unsigned typeFormat, const std::string& options,
                              const std::string& id, const std::string& type, const std::string& data)
{
    std::string record;
    record += static_cast<char>(0x08 | flags);
    record += static_cast<char>(typeFormat);
    for (const std::size_t length : {options.size(), id.size(), type.size()})
    {
        record += static_cast<char>(length >> 8);
        record += static_cast<char>(length & 0xFF);
    }
    for (const int shift : {24, 16, 8, 0})
    {
        record += static_cast<char>((data.size() >> shift) & 0xFF);
    }
    for (const std::string* field : {&options, &id, &type, &data})
    {
        record += *field + std::string((4 - field->size() % 4) % 4, '\0');
    }
    return record;
}

// The option field naming a target path, with a declared length of the caller's choice.
inline std::string DimePathOption(const std::string& path, std::size_t declaredLength)
{
    std::string option("\0\0", 2);
    option += static_cast<char>(declaredLength >> 8);
    option += static_cast<char>(declaredLength & 0xFF);
    return option + path;
}

// A SOAP 1.1 envelope with the response element of the maintenance schema.
inline std::string ResponseEnvelope(const std::string& responseElement)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
           " xmlns:vyx=\"http://schemas.vyx.invalid/vyxmaintenance.xsd\"><SOAP-ENV:Body>" +
           responseElement + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

} // namespace ClientTest
