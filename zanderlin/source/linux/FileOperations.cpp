/*
 * Hands most file and folder questions and changes on to FileOperationsImpl; the two copy calls go
 * through the instance held in mpImpl, the other forwarded calls are made on the class itself. The
 * implementation's changing operations throw when they fail. MakeD, DeleteFile and DeleteDirectory
 * turn such an exception into false, while the rename, move, copy, DeleteF and DeleteD calls let
 * it reach the caller. MakeD and CreateDirectory build whole paths: they take the positions from
 * componentEnds from left to right, so that a parent exists before its child is made.
 */
#include "zanderlin/source/FileOperations.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "zanderlin/source/FileOperationsImpl.h"
#include "zanderlin/source/Utilities.h"

namespace zanderlin
{
namespace
{

// Positions of the "/" that end the components to create. The component before the first
// "/" (the root, or a relative path's first folder) is taken as existing.
template <class C> std::vector<std::size_t> componentEnds(const std::basic_string<C>& path)
{
    const C slash = static_cast<C>('/');
    std::vector<std::size_t> ends;
    const std::size_t first = path.find(slash);
    if (first == std::basic_string<C>::npos)
    {
        return ends;
    }
    // The search starts behind the first slash. "/a/b/" has slashes at 0, 2 and 4 and yields 2 and
    // 4, so the prefixes are "/a" and "/a/b"; "a/b/" yields only 3, the end of "a/b". A last
    // component without a closing slash is not reported, so callers must append one.
    for (std::size_t next = path.find(slash, first + 1); next != std::basic_string<C>::npos;
         next = path.find(slash, next + 1))
    {
        ends.push_back(next);
    }
    return ends;
}

bool isDirectoryFollowingLinks(const std::string& path)
{
    struct stat status;
    // The mode is read only after stat succeeded, since status is uninitialised until then.
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

FileOperations::FileOperations() : mpImpl(new FileOperationsImpl) {}

FileOperations::~FileOperations() = default;

bool FileOperations::CheckD(const std::wstring& path)
{
    return FileOperationsImpl::CheckD(path);
}

bool FileOperations::CheckF(const std::wstring& path)
{
    return FileOperationsImpl::CheckF(path);
}

// Same test as CheckF: only a regular file counts, so a folder gives false.
bool FileOperations::IsFile(const std::wstring& path)
{
    return FileOperationsImpl::CheckF(path);
}

bool FileOperations::IsDirectory(const std::wstring& path)
{
    return FileOperationsImpl::IsDirectory(path);
}

bool FileOperations::Exists(const std::wstring& path)
{
    std::string utf8;
    // Accepts an entry of any kind. access follows links, so a link whose target is missing counts
    // as not existing, as does a path that cannot be converted.
    return Utilities::systemPath(path, utf8) && access(utf8.c_str(), F_OK) == 0;
}

bool FileOperations::IsLink(const std::wstring& path)
{
    return FileOperationsImpl::IsLink(path);
}

bool FileOperations::IsHidden(const std::wstring& path)
{
    return FileOperationsImpl::IsHidden(path);
}

bool FileOperations::IsReadOnly(const std::wstring& path)
{
    return FileOperationsImpl::IsReadOnly(path);
}

// Creates each missing component in turn; an existing component must be a real directory,
// not a link to one.
bool FileOperations::MakeD(const std::wstring& path)
{
    try
    {
        if (path.empty())
        {
            return false;
        }
        std::wstring folder(path);
        if (folder.back() != L'/')
        {
            folder.push_back(L'/');
        }
        // A folder that is already there ends the call before its components are inspected, so the
        // rule about links applies only when something has to be created.
        if (FileOperationsImpl::CheckD(folder))
        {
            return true;
        }
        const std::vector<std::size_t> ends = componentEnds(folder);
        // "new" becomes "new/", whose single slash closes the component taken as existing; nothing
        // is left to create and the answer is false.
        if (ends.empty())
        {
            return false;
        }
        for (std::size_t end : ends)
        {
            const std::wstring prefix = folder.substr(0, end);
            if (FileOperationsImpl::CheckD(prefix))
            {
                if (!FileOperationsImpl::IsDirectory(prefix))
                {
                    return false;
                }
            }
            else
            {
                // The result needs no check, because the implementation throws when the folder
                // cannot be made and the handler below turns that into false. Components created
                // before the failure stay on disk.
                FileOperationsImpl::MakeD(prefix);
            }
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Like MakeD on the UTF-8 form, but a link to a directory is accepted as a component.
bool FileOperations::CreateDirectory(const std::wstring& path)
{
    std::string folder;
    if (!Utilities::systemPath(path, folder) || folder.empty())
    {
        return false;
    }
    Utilities::unifyPath(folder, true);
    if (access(folder.c_str(), F_OK) != 0)
    {
        for (std::size_t end : componentEnds(folder))
        {
            const std::string prefix = folder.substr(0, end);
            // access also fails for a link without a target; mkdir then reports EEXIST, which is
            // let through here because the final check rejects the path. The same tolerance covers
            // another process creating the folder between the two calls.
            if (access(prefix.c_str(), F_OK) == 0)
            {
                if (!isDirectoryFollowingLinks(prefix))
                {
                    return false;
                }
            }
            else if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            {
                return false;
            }
        }
    }
    // The answer comes from the finished path, not from the steps above, which prove only that
    // something of that name exists.
    return isDirectoryFollowingLinks(folder);
}

bool FileOperations::RenameD(const std::wstring& from, const std::wstring& to)
{
    return FileOperationsImpl::RenameD(from, to);
}

bool FileOperations::MoveD(const std::wstring& from, const std::wstring& to)
{
    return FileOperationsImpl::MoveD(from, to);
}

bool FileOperations::RenameF(const std::wstring& from, const std::wstring& to)
{
    return FileOperationsImpl::RenameF(from, to);
}

bool FileOperations::MoveF(const std::wstring& from, const std::wstring& to)
{
    return FileOperationsImpl::MoveF(from, to);
}

// Returns true or throws; callers that want a plain false use DeleteFile.
bool FileOperations::DeleteF(const std::wstring& path)
{
    return FileOperationsImpl::DeleteF(path);
}

bool FileOperations::DeleteFile(const std::wstring& path)
{
    try
    {
        return FileOperationsImpl::DeleteF(path);
    }
    catch (...)
    {
        return false;
    }
}

bool FileOperations::CopyF(const std::wstring& source, const std::wstring& destination, bool flush) const
{
    return mpImpl->CopyF(source, destination, flush);
}

std::wstring FileOperations::Owner(const std::wstring& path)
{
    return FileOperationsImpl::Owner(path);
}

std::wstring FileOperations::VolumeNameF(const std::wstring& path)
{
    return FileOperationsImpl::VolumeNameF(path);
}

std::wstring FileOperations::VolumeNameD(const std::wstring& path)
{
    return FileOperationsImpl::VolumeNameD(path);
}

bool FileOperations::DeleteD(const std::wstring& path, bool recursive)
{
    return FileOperationsImpl::DeleteD(path, recursive);
}

// DeleteD with its exceptions turned into false. After a failed recursive call, part of the tree
// may already be gone.
bool FileOperations::DeleteDirectory(const std::wstring& path, bool recursive)
{
    try
    {
        return FileOperationsImpl::DeleteD(path, recursive);
    }
    catch (...)
    {
        return false;
    }
}

bool FileOperations::CopyD(const std::wstring& source, const std::wstring& destination, bool flush) const
{
    return mpImpl->CopyD(source, destination, flush);
}

std::uint64_t FileOperations::SizeD(const std::wstring& path)
{
    return FileOperationsImpl::SizeD(path);
}

} // namespace zanderlin
