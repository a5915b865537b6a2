// The facade's listings, folder properties and sizes.
#include "zanderlin/source/FileOperations.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/FileOperationsImpl.h"
#include "zanderlin/source/Utilities.h"

namespace zanderlin
{
namespace
{

void sortFolders(std::vector<std::wstring>& directories)
{
    // Plain character order, unlike that of the files: folders "b" and "aa" come out as "aa", "b",
    // files of those names as "b", "aa".
    std::sort(directories.begin(), directories.end());
}

void sortFiles(std::vector<std::wstring>& files)
{
    std::sort(files.begin(), files.end(), FileSortPredicate());
}

// The implementation's scan; false when it failed, with what it read kept.
bool readKeeping(std::vector<std::wstring>& directories, std::vector<std::wstring>& files,
                 const std::wstring& path, bool includeHidden, bool includeLinks, int* errorCode,
                 std::vector<std::wstring>* failedPaths)
{
    try
    {
        // The vectors are filled through references, so names pushed before the throw survive it.
        // The scan throws for unreadable entries only after visiting the rest, so one bad entry
        // costs no others. Exceptions of other types pass through to the caller.
        FileOperationsImpl::Read(directories, files, path, includeHidden, includeLinks, errorCode,
                                 failedPaths);
        return true;
    }
    catch (const Exception::Generic&)
    {
        return false;
    }
}

// The folder that GetNumberOfFilesInDir_Filter looks into. One per thread: scandir hands the
// filter nothing but the entry, and threads count different folders at once.
thread_local int tCountedFolder = -1;

} // namespace

bool FileSortPredicate::operator()(const std::wstring& a, const std::wstring& b) const
{
    // Shorter names come first, which puts "file2" before "file10" without parsing the digits.
    // Names of equal length are compared by character; wmemcmp needs that equality, as it reads
    // the same count from both.
    if (a.size() != b.size())
    {
        return a.size() < b.size();
    }
    return std::wmemcmp(a.data(), b.data(), a.size()) < 0;
}

bool FileOperations::Read(std::vector<std::wstring>& directories, std::vector<std::wstring>& files,
                          const std::wstring& path, bool includeHidden, bool includeLinks, bool sort,
                          int* errorCode, std::vector<std::wstring>* failedPaths)
{
    // Names are appended: whatever the vectors held before stays and is sorted together with the
    // new names.
    const bool complete =
        readKeeping(directories, files, path, includeHidden, includeLinks, errorCode, failedPaths);
    if (sort)
    {
        sortFolders(directories);
        sortFiles(files);
    }
    return complete;
}

bool FileOperations::ReadDirs(std::vector<std::wstring>& directories, const std::wstring& path,
                              bool includeHidden, bool includeLinks, bool sort, int* errorCode,
                              std::vector<std::wstring>* failedPaths)
{
    // Needed only to receive the files, which are then dropped. The scan still covers them, so an
    // unreadable entry of any kind makes the result false.
    std::vector<std::wstring> files;
    const bool complete =
        readKeeping(directories, files, path, includeHidden, includeLinks, errorCode, failedPaths);
    if (sort)
    {
        sortFolders(directories);
    }
    return complete;
}

bool FileOperations::ReadFiles(std::vector<std::wstring>& files, const std::wstring& path, bool includeHidden,
                               bool includeLinks, bool sort, int* errorCode,
                               std::vector<std::wstring>* failedPaths)
{
    std::vector<std::wstring> directories;
    const bool complete =
        readKeeping(directories, files, path, includeHidden, includeLinks, errorCode, failedPaths);
    if (sort)
    {
        sortFiles(files);
    }
    return complete;
}

std::vector<std::wstring> FileOperations::ReadD(const std::wstring& path, bool includeHidden,
                                                bool includeLinks)
{
    std::vector<std::wstring> directories;
    try
    {
        // The caller gets no sign of a failure here: an empty answer can mean an empty folder or
        // one that could not be read. ReadDirs reports the difference.
        FileOperationsImpl::ReadD(directories, path, includeHidden, includeLinks);
    }
    catch (const Exception::Generic&)
    {
        // the names read so far are the answer
    }
    sortFolders(directories);
    return directories;
}

std::vector<std::wstring> FileOperations::ReadF(const std::wstring& path, bool includeHidden,
                                                bool includeLinks)
{
    std::vector<std::wstring> files;
    try
    {
        FileOperationsImpl::ReadF(files, path, includeHidden, includeLinks);
    }
    catch (const Exception::Generic&)
    {
        // the names read so far are the answer
    }
    sortFiles(files);
    return files;
}

void FileOperations::GetDirEntries(std::vector<std::wstring>& entries, const std::wstring& path, bool sort)
{
    // Unlike Read, this starts from an empty vector. The names cover entries of every kind,
    // including "." and "..", and are sorted by the file rule even where they name folders.
    entries.clear();
    FileOperationsImpl::GetDirEntries(entries, path);
    if (sort)
    {
        sortFiles(entries);
    }
}

bool FileOperations::FolderProperties(const std::wstring& path, std::uint64_t& fileCount,
                                      std::uint64_t& byteCount, std::string& newestModification,
                                      std::vector<std::wstring>& directories)
{
    std::int64_t newest = 0;
    try
    {
        // The counts and folders are written straight into the caller's variables, so after a
        // false result they may hold a partial scan. The time goes into a local first and leaves
        // newestModification untouched on failure.
        FileOperationsImpl::FolderProperties(path, fileCount, byteCount, newest, directories);
    }
    catch (const Exception::Generic&)
    {
        return false;
    }
    // Zero means that no regular file with a later time was found; the caller's string then keeps
    // its old value.
    if (newest > 0)
    {
        const std::time_t time = static_cast<std::time_t>(newest);
        struct tm local;
        char text[32];
        // Local time from year to second, fourteen digits for a four-digit year, so comparing two
        // such texts as strings orders them by local time.
        if (localtime_r(&time, &local) && std::strftime(text, sizeof(text), "%Y%m%d%H%M%S", &local) > 0)
        {
            newestModification = text;
        }
    }
    return true;
}

std::uint64_t FileOperations::SizeF(const std::wstring& path)
{
    return FileOperationsImpl::SizeF(path);
}

std::int64_t FileOperations::SizeOfFile(const std::wstring& path)
{
    std::string utf8;
    struct stat status;
    // The value -1 keeps a failure apart from an empty file, which SizeF cannot do because it
    // answers 0 for both. Links are followed.
    if (!Utilities::systemPath(path, utf8) || stat(utf8.c_str(), &status) != 0)
    {
        return -1;
    }
    return static_cast<std::int64_t>(status.st_size);
}

namespace func_
{

// One folder of the walk: its files, the folder callback, then its subfolders. The folder path
// ends with "/".
bool process_populating_size_of_directory(std::uint64_t& total, const std::wstring& folder,
                                          FileOperations::SizeErrorCallback errorCallback,
                                          FileOperations::SizeFolderCallback folderCallback, void* context)
{
    std::vector<std::wstring> directories;
    std::vector<std::wstring> files;
    try
    {
        // Hidden entries are included and links left out, so the walk cannot loop through a link
        // back to a parent.
        FileOperationsImpl::Read(directories, files, folder, true, false, nullptr, nullptr);
    }
    catch (const std::exception&)
    {
        // Without a callback the error is passed over. A callback that returns true lets the walk
        // go on with the names read before the failure; false ends the whole walk.
        if (errorCallback && !errorCallback(folder, context))
        {
            return false;
        }
    }
    for (const std::wstring& name : files)
    {
        const std::wstring file = folder + name;
        const std::int64_t size = FileOperations::SizeOfFile(file);
        if (size >= 0)
        {
            total += static_cast<std::uint64_t>(size);
        }
        else if (errorCallback && !errorCallback(file, context))
        {
            return false;
        }
    }
    // total is the running sum of the whole walk, not this folder's own size: with 30 bytes in the
    // start folder and 5 in its subfolder, the calls see 30 and then 35. Calling before the
    // descent lets the callback stop it.
    if (folderCallback && !folderCallback(folder, total, context))
    {
        return false;
    }
    for (const std::wstring& name : directories)
    {
        // A false from any depth is passed up through every level, and total keeps what was added
        // until then.
        if (!process_populating_size_of_directory(total, folder + name + L"/", errorCallback, folderCallback,
                                                  context))
        {
            return false;
        }
    }
    return true;
}

} // namespace func_

bool FileOperations::PopulateSizeOfDirectory(std::uint64_t& total, const std::wstring& path,
                                             SizeErrorCallback errorCallback,
                                             SizeFolderCallback folderCallback, void* context)
{
    // Reset before the checks, so a refused path leaves 0 and not an old sum.
    total = 0;
    std::wstring folder(path);
    Utilities::unifyPath(folder, true);
    if (!FileOperationsImpl::IsDirectory(folder))
    {
        return false;
    }
    return func_::process_populating_size_of_directory(total, folder, errorCallback, folderCallback, context);
}

// Accepts an entry of the folder being counted when it is a regular file, links followed.
int GetNumberOfFilesInDir_Filter(const struct dirent* entry);

int GetNumberOfFilesInDir_Filter(const struct dirent* entry)
{
    struct stat status;
    // The name is resolved relative to the open folder, so no path has to be built. A link counts
    // if its target is a regular file; one without a target fails the call and is left out.
    return fstatat(tCountedFolder, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode) ? 1 : 0;
}

std::int64_t FileOperations::GetNumberOfFilesInDir(const std::wstring& path)
{
    std::wstring folder(path);
    std::string utf8;
    if (!Utilities::systemPath(Utilities::unifyPath(folder, true), utf8))
    {
        return -1;
    }
    // O_DIRECTORY makes the call fail for anything but a folder, and O_CLOEXEC keeps the
    // descriptor from programs started meanwhile.
    const int descriptor = open(utf8.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
    {
        return -1;
    }
    // Scanning through the same descriptor keeps the listing and the status calls on one folder.
    tCountedFolder = descriptor;
    struct dirent** entries = nullptr;
    // The filter runs inside this call, so tCountedFolder must be set before it. It is reset
    // before the close so that no later use meets a stale descriptor number.
    const int count = scandirat(descriptor, ".", &entries, GetNumberOfFilesInDir_Filter, nullptr);
    tCountedFolder = -1;
    close(descriptor);
    if (count < 0)
    {
        return -1;
    }
    // scandirat allocates each entry and the array separately, so both must be freed, the entries
    // first.
    for (int i = 0; i < count; ++i)
    {
        std::free(entries[i]);
    }
    std::free(entries);
    return count;
}

} // namespace zanderlin
