#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
} // namespace

DownloadTarget::DownloadTarget(const std::string& folder, const std::string& taskId)
    : mFolder(folder), mTaskId(taskId)
{
}

DownloadTarget::~DownloadTarget()
{
    if (mBegun && !mCommitted)
    {
        std::remove(mPartPath.c_str());
    }
}

bool DownloadTarget::Begin(const std::string& targetPath, std::string& partPath, std::string& reason)
{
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
    mPartPath = finalPath + PartSuffix;
    mBegun = true;
    partPath = mPartPath;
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
    if (std::rename(mPartPath.c_str(), mFinalPath.c_str()) != 0)
    {
        reason = "Could not store the received log collection as " + mFinalPath + ": " + std::strerror(errno);
        return false;
    }
    mCommitted = true;
    return true;
}

} // namespace vyxwsstreaming
