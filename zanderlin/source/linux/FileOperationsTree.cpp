// Folder scans and the operations that walk a folder tree.
#include "zanderlin/source/FileOperationsImpl.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zanderlin/source/linux/FileSystemCalls.h"
#include "zanderlin/source/linux/SystemText.h"

namespace zanderlin
{

using detail::directoryForm;
using detail::message;

namespace
{

// Byte order of the UTF-8 names: alphasort would follow the user's collation once Qt has
// set the locale from the environment.
int byteOrder(const struct dirent** a, const struct dirent** b)
{
    // Compares bytes, so "B" (0x42) comes before "a" (0x61).
    return std::strcmp((*a)->d_name, (*b)->d_name);
}

// Owns the array that scandir allocates, together with its entries, and frees both on every way
// out, exceptions included. Copying is disabled because two owners would free the same memory. Use
// one object per scan: a second Scan would overwrite the pointer without freeing the first result.
class ScanResult
{
public:
    ScanResult() = default;
    ~ScanResult()
    {
        for (int i = 0; i < mCount; ++i)
        {
            std::free(mpEntries[i]);
        }
        std::free(mpEntries);
    }
    ScanResult(const ScanResult&) = delete;
    ScanResult& operator=(const ScanResult&) = delete;

    // In byte order, or in the directory's own order when unsorted.
    bool Scan(const std::string& folder, bool sorted)
    {
        // A failure leaves -1 in mCount, so loops up to Count() and the destructor's loop do not
        // run.
        mCount = scandir(folder.c_str(), &mpEntries, nullptr, sorted ? byteOrder : nullptr);
        return mCount >= 0;
    }
    int Count() const { return mCount; }
    // The pointer stays valid only as long as this object, and i must lie between 0 and Count() -
    // 1.
    const char* Name(int i) const { return mpEntries[i]->d_name; }

private:
    struct dirent** mpEntries = nullptr;
    int mCount = 0;
};

// Receives each listed entry's name and status (links followed).
typedef std::function<void(const std::wstring& name, const struct stat& status)> EntryVisitor;

// The entry scan behind the listings: every entry whose status can be read and that the
// hidden and link choices keep goes to the visitor; the others are reported by a throw at the
// end.
void scanEntries(const std::wstring& path, bool includeHidden, bool includeLinks, int* errorCode,
                 std::vector<std::wstring>* failedPaths, const char* scanFailure, const EntryVisitor& visit)
{
    const std::wstring folder = directoryForm(path);
    std::string folderUtf8;
    ScanResult scan;
    int scanError = 0;
    if (!Utilities::systemPath(folder, folderUtf8))
    {
        // No system call has failed at this point, so errno says nothing; EINVAL stands for a path
        // that cannot be converted.
        scanError = EINVAL;
    }
    else if (!scan.Scan(folderUtf8, true))
    {
        // Saved at once, before another call can change errno.
        scanError = errno;
    }
    if (scanError != 0)
    {
        // Written only on failure, here and in the loop below. A caller that wants to read it
        // after a success must set it beforehand.
        if (errorCode)
        {
            *errorCode = scanError;
        }
        throw Exception::Generic(message(scanFailure, folder, "'."));
    }

    // Failures are collected so that the remaining entries are still visited. The exception and
    // errorCode describe only the last one; failedPaths receives them all.
    bool failed = false;
    std::wstring lastFailed;
    for (int i = 0; i < scan.Count(); ++i)
    {
        // The name is appended without a separator, so folderUtf8 must end with one. The raw bytes
        // are used for the system calls, the decoded name only for the visitor and the reports.
        const std::string entryUtf8 = folderUtf8 + scan.Name(i);
        std::wstring name;
        const bool decoded = detail::decodeSystemPath(scan.Name(i), name);
        const std::wstring fullPath = folder + name;
        struct stat status;
        // A name that cannot be decoded faithfully would address another entry.
        if (!decoded || stat(entryUtf8.c_str(), &status) != 0)
        {
            failed = true;
            lastFailed = fullPath;
            if (errorCode)
            {
                *errorCode = decoded ? errno : EILSEQ;
            }
            if (failedPaths)
            {
                failedPaths->push_back(fullPath);
            }
            continue;
        }
        // The choices come after the status check, so a link without a target is reported as
        // failed even when links are excluded. Excluding hidden names also drops "." and "..".
        if (!includeHidden && name[0] == L'.')
        {
            continue;
        }
        struct stat entryItself;
        // The status read above is that of the target, so a second call is needed to recognise the
        // link itself. If that call fails, the entry is kept.
        if (!includeLinks && lstat(entryUtf8.c_str(), &entryItself) == 0 && S_ISLNK(entryItself.st_mode))
        {
            continue;
        }
        visit(name, status);
    }
    // Thrown only after the last visit: a caller that catches it keeps every entry that could be
    // read.
    if (failed)
    {
        throw Exception::Generic(message("Could not stat '", lastFailed, "'."));
    }
}

bool isSubfolder(const std::wstring& name, const struct stat& status)
{
    // Without the two name checks, a recursive walk that includes hidden entries would enter the
    // same folder or its parent without end.
    return S_ISDIR(status.st_mode) && name != L"." && name != L"..";
}

// Read, ReadF and ReadD: regular files and subfolders (null vectors are not filled); other
// kinds are skipped.
void scanFolder(std::vector<std::wstring>* directories, std::vector<std::wstring>* files,
                const std::wstring& path, bool includeHidden, bool includeLinks, int* errorCode,
                std::vector<std::wstring>* failedPaths, const char* scanFailure)
{
    scanEntries(path, includeHidden, includeLinks, errorCode, failedPaths, scanFailure,
                [directories, files](const std::wstring& name, const struct stat& status)
                {
                    // For a link this is the kind of its target, so an included link to a file is
                    // listed among the files and one to a folder among the folders.
                    if (S_ISREG(status.st_mode))
                    {
                        if (files)
                        {
                            files->push_back(name);
                        }
                    }
                    else if (isSubfolder(name, status) && directories)
                    {
                        directories->push_back(name);
                    }
                });
}

// Whether a destination folder is the source folder or lies inside it; a copy into itself
// would recurse into its own output until the path grows too long.
bool insideOf(const std::wstring& source, const std::wstring& destination)
{
    namespace fs = std::filesystem;
    std::string sourceUtf8;
    std::string destinationUtf8;
    if (!Utilities::systemPath(source, sourceUtf8) || !Utilities::systemPath(destination, destinationUtf8))
    {
        // Paths that cannot be resolved count as not inside, here and below; the steps of the copy
        // that follow meet the same paths and report their own errors.
        return false;
    }
    std::error_code error;
    const fs::path outer = fs::canonical(sourceUtf8, error);
    if (error)
    {
        return false;
    }
    // The weak form accepts a path whose last parts do not exist yet, as is usual for a
    // destination. canonical needs an existing path, which the source is.
    const fs::path inner = fs::weakly_canonical(destinationUtf8, error);
    if (error)
    {
        return false;
    }
    // Compares whole components, because a text prefix would misjudge neighbours: for "/a/b" and
    // "/a/bc" the third components "b" and "bc" differ, so the answer is false. For "/a/b/c", or
    // "/a/b" itself, the source runs out first and the answer is true.
    fs::path::iterator in = inner.begin();
    for (const fs::path& component : outer)
    {
        if (in == inner.end() || *in != component)
        {
            return false;
        }
        ++in;
    }
    return true;
}

} // namespace

void FileOperationsImpl::Read(std::vector<std::wstring>& directories, std::vector<std::wstring>& files,
                              const std::wstring& path, bool includeHidden, bool includeLinks, int* errorCode,
                              std::vector<std::wstring>* failedPaths)
{
    // Appends to both vectors without clearing them, and throws when the folder or any entry could
    // not be read.
    scanFolder(&directories, &files, path, includeHidden, includeLinks, errorCode, failedPaths,
               "Could not read out the directories and files from '");
}

void FileOperationsImpl::ReadF(std::vector<std::wstring>& files, const std::wstring& path, bool includeHidden,
                               bool includeLinks)
{
    scanFolder(nullptr, &files, path, includeHidden, includeLinks, nullptr, nullptr,
               "Could not read out the files from '");
}

void FileOperationsImpl::ReadD(std::vector<std::wstring>& directories, const std::wstring& path,
                               bool includeHidden, bool includeLinks)
{
    scanFolder(&directories, nullptr, path, includeHidden, includeLinks, nullptr, nullptr,
               "Could not read out the directories from '");
}

void FileOperationsImpl::GetDirEntries(std::vector<std::wstring>& entries, const std::wstring& path)
{
    std::string folderUtf8;
    ScanResult scan;
    // Fails silently, unlike the other listings: the vector is left as it was. No status is read,
    // so links without a target are listed too, while names that cannot be decoded are dropped.
    if (!Utilities::systemPath(directoryForm(path), folderUtf8) || !scan.Scan(folderUtf8, false))
    {
        return;
    }
    for (int i = 0; i < scan.Count(); ++i)
    {
        std::wstring name;
        if (detail::decodeSystemPath(scan.Name(i), name))
        {
            entries.push_back(name);
        }
    }
}

void FileOperationsImpl::FolderProperties(const std::wstring& path, std::uint64_t& fileCount,
                                          std::uint64_t& byteCount, std::int64_t& newestModification,
                                          std::vector<std::wstring>& directories)
{
    // Reset before the scan, because a throw leaves the caller with whatever was gathered until
    // then. Only the folder's own entries count; its subfolders are returned by name for the
    // caller to visit.
    fileCount = 0;
    byteCount = 0;
    newestModification = 0;
    directories.clear();
    scanEntries(path, true, false, nullptr, nullptr, "Could not read out the directories and files from '",
                [&](const std::wstring& name, const struct stat& status)
                {
                    if (S_ISREG(status.st_mode))
                    {
                        ++fileCount;
                        byteCount += static_cast<std::uint64_t>(status.st_size);
                        // Starts from 0, so times before the epoch leave it unchanged.
                        if (status.st_mtim.tv_sec > newestModification)
                        {
                            newestModification = status.st_mtim.tv_sec;
                        }
                    }
                    else if (isSubfolder(name, status))
                    {
                        directories.push_back(name);
                    }
                });
}

bool FileOperationsImpl::DeleteD(const std::wstring& path, bool recursive)
{
    const std::wstring folder = directoryForm(path);
    // A link to a folder is never descended into; removing it as a folder then fails.
    if (recursive && !IsLink(folder))
    {
        std::vector<std::wstring> files;
        // rmdir accepts only an empty folder, so the files go first, then the subfolders, then the
        // folder itself. Hidden entries and links are included, as either would keep it from being
        // empty. An exception on the way leaves the earlier deletions in place.
        ReadF(files, folder, true, true);
        for (const std::wstring& name : files)
        {
            DeleteF(folder + name);
        }
        std::vector<std::wstring> directories;
        ReadD(directories, folder, true, true);
        for (const std::wstring& name : directories)
        {
            // The listing includes links to folders; the call for such a link does not touch the
            // target and ends in the exception below.
            DeleteD(folder + name, true);
        }
    }
    std::string utf8;
    if (!Utilities::systemPath(folder, utf8) || rmdir(utf8.c_str()) != 0)
    {
        throw Exception::Generic(message("Could not delete the directory '", folder, "'."));
    }
    return true;
}

bool FileOperationsImpl::CopyD(const std::wstring& source, const std::wstring& destination, bool flush)
{
    const std::wstring from = directoryForm(source);
    const std::wstring to = directoryForm(destination);
    const std::string head = message("Could not copy the directory '", from, "' to '", to, "', ");
    if (!CheckD(from))
    {
        throw Exception::Generic(head + detail::pathInMessage(from) + "' doesn't exist.");
    }
    // Must come before MakeD, which would otherwise create the new folder within the source, where
    // the listings below would find it.
    if (insideOf(from, to))
    {
        throw Exception::Generic(head + "the destination lies inside the source.");
    }
    // Creates one level only, so the destination's parent must exist. An existing folder is
    // accepted and merged into: files of the same name are overwritten, others stay.
    MakeD(to);
    std::vector<std::wstring> files;
    // Hidden files are copied, links are left out, both here and for the folders below. The first
    // failure throws and leaves the part copied so far.
    ReadF(files, from, true, false);
    for (const std::wstring& name : files)
    {
        CopyF(from + name, to + name, flush);
    }
    std::vector<std::wstring> directories;
    ReadD(directories, from, true, false);
    for (const std::wstring& name : directories)
    {
        CopyD(from + name, to + name, flush);
    }
    return true;
}

std::uint64_t FileOperationsImpl::SizeD(const std::wstring& path)
{
    std::uint64_t total = 0;
    // An unreadable entry or folder makes this throw and gives no partial sum, unlike the facade's
    // PopulateSizeOfDirectory, which can go on.
    RecSizeD(path, total);
    return total;
}

void FileOperationsImpl::RecSizeD(const std::wstring& path, std::uint64_t& total)
{
    const std::wstring folder = directoryForm(path);
    std::vector<std::wstring> files;
    ReadF(files, folder, true, false);
    for (const std::wstring& name : files)
    {
        // Adds to the one sum shared by all levels, which the caller must have set to zero. A file
        // that vanishes after the listing adds 0, because SizeF does not throw.
        total += SizeF(folder + name);
    }
    std::vector<std::wstring> directories;
    // Leaving out links keeps the walk within the tree and free of loops.
    ReadD(directories, folder, true, false);
    for (const std::wstring& name : directories)
    {
        RecSizeD(folder + name, total);
    }
}

std::uint64_t FileOperationsImpl::SizeF(const std::wstring& path)
{
    struct stat status;
    // This is the length in bytes, not the space taken on disk. Zero can mean an empty file or a
    // failed status call.
    return detail::statusOf(path, status, true) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

} // namespace zanderlin
