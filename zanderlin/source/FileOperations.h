#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

class FileOperationsImpl;

// The order of file names: shorter names first, names of one length by code point, so that
// img9 comes before img10.
struct SONDREL_EXPORT FileSortPredicate
{
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// The file and directory operations that the rest of the system calls. Checks and creation
// answer with a flag; rename, move, copy and the deletes that name the failure (DeleteF,
// DeleteD) pass the implementation's Exception::Generic on to the caller.
class SONDREL_EXPORT FileOperations
{
public:
    FileOperations();
    ~FileOperations();

    FileOperations(const FileOperations&) = delete;
    FileOperations& operator=(const FileOperations&) = delete;

    static bool CheckD(const std::wstring& path);
    static bool CheckF(const std::wstring& path);
    static bool IsFile(const std::wstring& path);
    static bool IsDirectory(const std::wstring& path);
    // Links followed: a dangling link answers false.
    static bool Exists(const std::wstring& path);
    static bool IsLink(const std::wstring& path);
    static bool IsHidden(const std::wstring& path);
    static bool IsReadOnly(const std::wstring& path);

    // Both create the directory with every missing parent and never throw. MakeD refuses to
    // pass through a symbolic link; CreateDirectory accepts one.
    static bool MakeD(const std::wstring& path);
    static bool CreateDirectory(const std::wstring& path);

    static bool RenameD(const std::wstring& from, const std::wstring& to);
    static bool MoveD(const std::wstring& from, const std::wstring& to);
    static bool RenameF(const std::wstring& from, const std::wstring& to);
    static bool MoveF(const std::wstring& from, const std::wstring& to);

    static bool DeleteF(const std::wstring& path);
    // DeleteF that answers false instead of throwing.
    static bool DeleteFile(const std::wstring& path);

    bool CopyF(const std::wstring& source, const std::wstring& destination, bool flush) const;

    static std::wstring Owner(const std::wstring& path);
    static std::wstring VolumeNameF(const std::wstring& path);
    static std::wstring VolumeNameD(const std::wstring& path);

    // Listings. Failures answer false (or the names gathered so far); the outputs keep every
    // readable entry and are sorted when asked, after a failure too: subfolders by less-than,
    // files by FileSortPredicate.
    static bool Read(std::vector<std::wstring>& directories, std::vector<std::wstring>& files,
                     const std::wstring& path, bool includeHidden, bool includeLinks, bool sort,
                     int* errorCode, std::vector<std::wstring>* failedPaths);
    static bool ReadDirs(std::vector<std::wstring>& directories, const std::wstring& path, bool includeHidden,
                         bool includeLinks, bool sort, int* errorCode,
                         std::vector<std::wstring>* failedPaths);
    static bool ReadFiles(std::vector<std::wstring>& files, const std::wstring& path, bool includeHidden,
                          bool includeLinks, bool sort, int* errorCode,
                          std::vector<std::wstring>* failedPaths);
    static std::vector<std::wstring> ReadD(const std::wstring& path, bool includeHidden, bool includeLinks);
    static std::vector<std::wstring> ReadF(const std::wstring& path, bool includeHidden, bool includeLinks);
    static void GetDirEntries(std::vector<std::wstring>& entries, const std::wstring& path, bool sort);
    // newestModification receives the newest file's local time as "YYYYMMDDhhmmss" and is left
    // as it is when the folder holds no dated file or cannot be read.
    static bool FolderProperties(const std::wstring& path, std::uint64_t& fileCount, std::uint64_t& byteCount,
                                 std::string& newestModification, std::vector<std::wstring>& directories);

    // Tree walks.
    static bool DeleteD(const std::wstring& path, bool recursive);
    // DeleteD that answers false instead of throwing.
    static bool DeleteDirectory(const std::wstring& path, bool recursive);
    bool CopyD(const std::wstring& source, const std::wstring& destination, bool flush) const;
    static std::uint64_t SizeD(const std::wstring& path);

    // Sizes of single files, links followed: 0 or -1 when the status cannot be read.
    static std::uint64_t SizeF(const std::wstring& path);
    static std::int64_t SizeOfFile(const std::wstring& path);

    // Answer false to stop the walk.
    typedef bool (*SizeErrorCallback)(const std::wstring& path, void* context);
    typedef bool (*SizeFolderCallback)(const std::wstring& folder, std::uint64_t total, void* context);
    // Adds up a folder tree depth first, links skipped: each folder's files, then the folder
    // callback with the running total, then its subfolders. A folder that cannot be listed and a
    // file without a size go to the error callback. False when the path is no folder (a link to
    // one included) or a callback stopped the walk.
    static bool PopulateSizeOfDirectory(std::uint64_t& total, const std::wstring& path,
                                        SizeErrorCallback errorCallback, SizeFolderCallback folderCallback,
                                        void* context);
    // Regular files in the folder (hidden ones and links to files included); -1 when it cannot
    // be read.
    static std::int64_t GetNumberOfFilesInDir(const std::wstring& path);

private:
    std::unique_ptr<FileOperationsImpl> mpImpl;
};

} // namespace zanderlin
