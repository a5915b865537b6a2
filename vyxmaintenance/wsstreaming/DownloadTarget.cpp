#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace vyxwsstreaming
{
namespace
{
const char* const PartSuffix = ".part";

std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        const std::string component = path.substr(start, end - start);
        if (!component.empty() && component != ".")
        {
            components.push_back(component);
        }
        start = end + 1;
    }
    return components;
}

// The same folder written plainly: repeated "/" and "." components dropped, no trailing "/".
// ".." is kept as it is: it is never resolved, since a symbolic link makes that unsound.
std::string PlainFolder(const std::string& folder)
{
    std::string plain;
    for (const std::string& component : Components(folder))
    {
        plain += "/" + component;
    }
    if (folder.compare(0, 1, "/") != 0)
    {
        return plain.empty() ? plain : plain.substr(1);
    }
    return plain.empty() ? "/" : plain;
}

bool ExistsAsOtherThanPlainFile(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Six letters or digits, so that the part file of a second transfer of one collection gets a
// name of its own.
std::string RandomPartTag()
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device()()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(Letters) - 2);
    std::string tag;
    for (int i = 0; i < 6; ++i)
    {
        tag += Letters[pick(generator)];
    }
    return tag;
}

// Creates a file that did not exist under the first free name of "<final>.part",
// "<final>.<tag>.part", ...; never opens an existing file. -1 with errno when none was made.
int CreatePartFile(const std::string& finalPath, std::string& partPath)
{
    const int MaxAttempts = 100;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
    {
        const std::string candidate =
            attempt == 0 ? finalPath + PartSuffix : finalPath + "." + RandomPartTag() + PartSuffix;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            partPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
        {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}
} // namespace

DownloadTarget::DownloadTarget(const std::string& folder, const std::string& taskId)
    : mFolder(folder), mTaskId(taskId)
{
}

DownloadTarget::~DownloadTarget()
{
    if (!mPartPath.empty() && !mCommitted && PartFileIsOwn())
    {
        ::unlink(mPartPath.c_str());
    }
}

bool DownloadTarget::PartFileIsOwn() const
{
    struct stat status;
    return !mPartPath.empty() && ::lstat(mPartPath.c_str(), &status) == 0 && status.st_dev == mPartDevice &&
           status.st_ino == mPartInode;
}

bool DownloadTarget::Begin(const std::string& targetPath, int& partFile, std::string& reason)
{
    partFile = -1;
    if (mBegun)
    {
        reason = "only one file is received per request";
        return false;
    }
    const std::string folder = PlainFolder(mFolder);
    if (folder.empty() || folder[0] != '/')
    {
        reason = "no absolute target folder was chosen";
        return false;
    }
    const std::size_t slash = targetPath.rfind('/');
    if (targetPath.empty() || targetPath[0] != '/' || slash == std::string::npos)
    {
        reason = "the target path is not absolute";
        return false;
    }
    const std::string name = targetPath.substr(slash + 1);
    const std::string parent = targetPath.substr(0, slash + 1);
    bool climbs = false;
    for (const std::string& component : Components(parent))
    {
        climbs = climbs || component == "..";
    }
    if (name.empty() || name == "." || name == ".." || climbs || PlainFolder(parent) != folder)
    {
        reason = "the target path does not name a file directly inside the chosen folder";
        return false;
    }
    const std::string finalPath = (folder == "/" ? folder : folder + "/") + name;
    if (ExistsAsOtherThanPlainFile(finalPath) || ExistsAsOtherThanPlainFile(finalPath + PartSuffix))
    {
        reason = "the target path names something other than a plain file";
        return false;
    }
    mFinalPath = finalPath;
    mBegun = true;
    std::string partPath;
    const int fd = CreatePartFile(finalPath, partPath);
    struct stat status;
    if (fd < 0)
    {
        return true;
    }
    if (::fstat(fd, &status) != 0)
    {
        ::close(fd);
        return true;
    }
    mPartPath = partPath;
    mPartDevice = status.st_dev;
    mPartInode = status.st_ino;
    partFile = fd;
    return true;
}

void DownloadTarget::End(bool complete, std::uint64_t bytesWritten)
{
    mComplete = mBegun && complete;
    mBytesWritten = bytesWritten;
}

void DownloadTarget::SetFailure(const std::string& cause)
{
    if (mFailure.empty())
    {
        mFailure = cause;
    }
}

bool DownloadTarget::Commit(std::string& reason)
{
    if (!mComplete)
    {
        if (!mFailure.empty())
        {
            reason = mFailure;
        }
        else if (!mBegun)
        {
            reason = "The answer carried no log collection file as an attachment.";
        }
        else
        {
            reason = "No complete log collection file was received.";
        }
        return false;
    }
    if (!PartFileIsOwn())
    {
        reason = "The received log collection could not be stored as " + mFinalPath + ": its partial file " +
                 mPartPath + " was removed or replaced.";
        return false;
    }
    // Replaces a file of the final name, never a part file: a collection fetched twice at once
    // ends as one whole file, whichever transfer is the last to finish.
    if (std::rename(mPartPath.c_str(), mFinalPath.c_str()) != 0)
    {
        reason = "Could not store the received log collection as " + mFinalPath + ": " + std::strerror(errno);
        return false;
    }
    mCommitted = true;
    return true;
}

} // namespace vyxwsstreaming
