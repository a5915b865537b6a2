#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

class FileOperationsImpl;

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

    // Tree walks.
    static bool DeleteD(const std::wstring& path, bool recursive);
    // DeleteD that answers false instead of throwing.
    static bool DeleteDirectory(const std::wstring& path, bool recursive);
    bool CopyD(const std::wstring& source, const std::wstring& destination, bool flush) const;
    static std::uint64_t SizeD(const std::wstring& path);

private:
    std::unique_ptr<FileOperationsImpl> mpImpl;
};

} // namespace zanderlin
