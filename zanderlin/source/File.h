#pragma once

#include <cstdint>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

namespace FileOpenMode
{
enum eMode
{
    eRead = 0x1,
    eWrite = 0x2, // the file is synchronised to the device before it is closed
    eCreate = 0x10,
    eTruncate = 0x20,
    eCreateFolder = 0x40,
    eNoCache = 0x1000,
    eVolumeDma = 0x2000, // set with eNoCache by the volume rule
    eNoCacheIfDma = 0x200000
};
} // namespace FileOpenMode

namespace FileSeekMode
{
enum eMode
{
    eBegin = 0,
    eCurrent = 1,
    eEnd = 2
};
} // namespace FileSeekMode

// One file on a system descriptor. Paths are stored unified ("/" for backslashes) without a
// trailing separator. Nothing throws or logs: failures answer false, 0 or leave outputs alone.
class SONDREL_EXPORT File
{
public:
    File();
    explicit File(const std::wstring& path);
    ~File();

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Closes an open descriptor first. Read and write bits: neither or eRead alone open
    // read-only, eWrite alone write-only, both read-write. Other bits are only kept.
    bool open(std::uint32_t mode);
    // Ignores a failed synchronisation; flush reports one.
    void close();
    bool flush();

    // 0 at the end of the file, on error, or when the mode lacks eRead / eWrite.
    std::uint32_t readRaw(void* buffer, std::uint32_t count);
    std::uint32_t writeRaw(const void* buffer, std::uint32_t count);

    bool seek(std::int64_t offset, FileSeekMode::eMode origin);
    // Sets the length to `length` (eBegin), the position plus `length` (eCurrent) or the end
    // minus `length` (eEnd, which leaves the position at the old end). Needs eWrite.
    bool truncate(std::int64_t length, FileSeekMode::eMode origin);

    void setToFile(const std::wstring& path);

    // With eNoCacheIfDma: adds eNoCache and eVolumeDma on a volume that supports DMA, otherwise
    // removes eNoCache. Any other mode is returned as it is.
    std::uint32_t patch_mode(std::uint32_t mode) const;

    std::wstring name() const;
    // Up to and including the last "/"; empty for a bare name.
    std::wstring folderPath() const;

    // An open descriptor stays open.
    bool del();
    static bool del(const std::wstring& path);
    // 0 when the size cannot be read.
    std::int64_t size() const;
    static std::int64_t size(const std::wstring& path);
    // A regular file, links followed.
    bool exists() const;
    static bool exists(const std::wstring& path);

    // Renames within the folder: the new name must hold neither "/" nor "\". An open descriptor
    // keeps writing to the file under its new name.
    bool rename(const std::wstring& newName, bool overwrite);

    // Seconds since 1970-01-01 UTC of the path as given, links followed; false leaves the
    // argument unchanged.
    static bool lastModified(const std::wstring& path, std::int64_t& seconds);

private:
    std::wstring mPath;
    bool mOpen = false;
    std::uint32_t mMode = 0;
    std::int32_t mDescriptor = -1;
};

} // namespace zanderlin
