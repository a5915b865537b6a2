#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

// File and directory operations on the system. Every failure throws Exception::Generic with a
// message naming the path; the queries answer false, "" or "UNKNOWN" instead. Directory
// operations work on the path with "/" appended. A path whose UTF-8 form holds a NUL byte is
// refused, because the system would act on the shorter path.
class SONDREL_EXPORT FileOperationsImpl
{
public:
    // Checks; links are followed unless said otherwise.
    static bool CheckD(const std::wstring& path);
    static bool CheckF(const std::wstring& path);
    // The entry itself (one trailing "/" ignored); a link to a directory answers false.
    static bool IsDirectory(const std::wstring& path);
    static bool IsLink(const std::wstring& path);
    static bool IsHidden(const std::wstring& path);
    // True when the entry cannot be written, also when it is missing.
    static bool IsReadOnly(const std::wstring& path);

    // Creates one directory; its parent must exist. An existing directory is accepted.
    static bool MakeD(const std::wstring& path);

    static bool RenameD(const std::wstring& from, const std::wstring& to);
    static bool MoveD(const std::wstring& from, const std::wstring& to);
    static bool RenameF(const std::wstring& from, const std::wstring& to);
    static bool MoveF(const std::wstring& from, const std::wstring& to);

    // Removes a file, a link itself or an empty directory.
    static bool DeleteF(const std::wstring& path);

    // Copies the bytes of one file; an existing destination is overwritten and cut to the
    // source's length. With flush, each block is handed to the system before the next is read.
    bool CopyF(const std::wstring& source, const std::wstring& destination, bool flush);

    // The owner's login name; empty when unknown.
    static std::wstring Owner(const std::wstring& path);
    // "/Volumes/" followed by the name of the volume holding the path, or "UNKNOWN".
    static std::wstring VolumeNameF(const std::wstring& path);
    static std::wstring VolumeNameD(const std::wstring& path);

    // Folder scans. Names are appended to the vectors in byte order of their UTF-8 form.
    // An entry whose status cannot be read is left out and reported by a throw at the end,
    // after every readable entry was appended.
    static void Read(std::vector<std::wstring>& directories, std::vector<std::wstring>& files,
                     const std::wstring& path, bool includeHidden, bool includeLinks, int* errorCode,
                     std::vector<std::wstring>* failedPaths);
    static void ReadF(std::vector<std::wstring>& files, const std::wstring& path, bool includeHidden,
                      bool includeLinks);
    static void ReadD(std::vector<std::wstring>& directories, const std::wstring& path, bool includeHidden,
                      bool includeLinks);
    // Every entry name, "." and ".." included, in the directory's own order; nothing on failure.
    // A name that would not decode back to the same bytes is left out.
    static void GetDirEntries(std::vector<std::wstring>& entries, const std::wstring& path);
    // The folder's own regular files (hidden ones included, links skipped): their number, their
    // bytes and the newest modification time in seconds since 1970; subfolders are named only.
    static void FolderProperties(const std::wstring& path, std::uint64_t& fileCount, std::uint64_t& byteCount,
                                 std::int64_t& newestModification, std::vector<std::wstring>& directories);

    // Tree walks. Symbolic links inside the tree are never followed.
    static bool DeleteD(const std::wstring& path, bool recursive);
    // Refuses a destination that is or lies inside the source.
    bool CopyD(const std::wstring& source, const std::wstring& destination, bool flush);
    static std::uint64_t SizeD(const std::wstring& path);
    static void RecSizeD(const std::wstring& path, std::uint64_t& total);
    // 0 when the status cannot be read.
    static std::uint64_t SizeF(const std::wstring& path);
};

} // namespace zanderlin
