/*
 * Ties one path to at most one open descriptor. The path is brought into stored form when set, and
 * open() then adjusts the mode, makes the folder if asked, and keeps the mode that reading,
 * writing and truncating check later. Those calls report failure as 0 or false. Deleting,
 * renaming, sizes and existence checks work on the path through the file operations and need no
 * open file.
 */
#include "zanderlin/source/File.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zanderlin/source/Exception.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/FileOperationsImpl.h"
#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/VolumeInfo.h"
#include "zanderlin/source/linux/FileSystemCalls.h"

namespace zanderlin
{
namespace
{

std::wstring storedForm(std::wstring path)
{
    return Utilities::platformPath(path, false);
}

// O_RDWR needs its own case, because O_RDONLY is 0 on Linux and combining it with O_WRONLY would
// still only write. With neither bit set the file is opened for reading.
int accessFlags(std::uint32_t mode)
{
    const bool reading = (mode & FileOpenMode::eRead) != 0;
    const bool writing = (mode & FileOpenMode::eWrite) != 0;
    if (reading && writing)
    {
        return O_RDWR;
    }
    return writing ? O_WRONLY : O_RDONLY;
}

} // namespace

File::File() = default;

File::File(const std::wstring& path) : mPath(storedForm(path)) {}

File::~File()
{
    close();
}

bool File::open(std::uint32_t mode)
{
    // Comes first so that an earlier file is synced under its own mode and its descriptor is not
    // lost.
    close();
    mode = patch_mode(mode);
    // O_CREAT makes the file but not its folder, so the folder must exist before the open.
    if ((mode & FileOpenMode::eCreateFolder) != 0 && !FileOperations::CreateDirectory(folderPath()))
    {
        return false;
    }
    std::string utf8;
    if (!Utilities::systemPath(mPath, utf8))
    {
        mDescriptor = -1;
        return false;
    }
    // The program starts other programs, which must not inherit the descriptor.
    int flags = accessFlags(mode) | O_CLOEXEC;
    if ((mode & FileOpenMode::eCreate) != 0)
    {
        flags |= O_CREAT;
    }
    if ((mode & FileOpenMode::eTruncate) != 0)
    {
        flags |= O_TRUNC;
    }
    do
    {
        // A signal can interrupt the open, which is then simply repeated. The process's umask
        // reduces the 0666.
        mDescriptor = ::open(utf8.c_str(), flags, 0666);
    } while (mDescriptor < 0 && errno == EINTR);
    if (mDescriptor < 0)
    {
        return false;
    }
    if ((mode & FileOpenMode::eNoCache) != 0)
    {
        // Linux has no per-descriptor cache switch; dropping the cached pages is the advisory
        // equivalent. O_DIRECT is no option: callers pass unaligned buffers.
        posix_fadvise(mDescriptor, 0, 0, POSIX_FADV_DONTNEED);
    }
    // Stored only after success and as patched, so later checks see the mode in force.
    mMode = mode;
    mOpen = true;
    return true;
}

void File::close()
{
    if (!mOpen)
    {
        return;
    }
    // The result of this sync is lost; a caller who must know that the data reached the disk calls
    // flush() first.
    if ((mMode & FileOpenMode::eWrite) != 0)
    {
        fsync(mDescriptor);
    }
    mOpen = false;
    ::close(mDescriptor);
    mDescriptor = -1;
}

bool File::flush()
{
    return mOpen && fsync(mDescriptor) == 0;
}

std::uint32_t File::readRaw(void* buffer, std::uint32_t count)
{
    if (!mOpen || (mMode & FileOpenMode::eRead) == 0 || buffer == nullptr || count == 0)
    {
        return 0;
    }
    ssize_t done;
    do
    {
        done = ::read(mDescriptor, buffer, count);
    } while (done < 0 && errno == EINTR);
    // End of file and an error both give 0, and fewer bytes than asked for may arrive, so callers
    // must use the returned count.
    return done > 0 ? static_cast<std::uint32_t>(done) : 0;
}

std::uint32_t File::writeRaw(const void* buffer, std::uint32_t count)
{
    if (!mOpen || (mMode & FileOpenMode::eWrite) == 0 || buffer == nullptr || count == 0)
    {
        return 0;
    }
    ssize_t done;
    do
    {
        done = ::write(mDescriptor, buffer, count);
    } while (done < 0 && errno == EINTR);
    // A write may be partial too; the rest is left to the caller.
    return done > 0 ? static_cast<std::uint32_t>(done) : 0;
}

bool File::seek(std::int64_t offset, FileSeekMode::eMode origin)
{
    if (!mOpen)
    {
        return false;
    }
    int whence;
    switch (origin)
    {
    case FileSeekMode::eBegin:
        whence = SEEK_SET;
        break;
    case FileSeekMode::eCurrent:
        whence = SEEK_CUR;
        break;
    case FileSeekMode::eEnd:
        whence = SEEK_END;
        break;
    default:
        return false;
    }
    return lseek(mDescriptor, static_cast<off_t>(offset), whence) >= 0;
}

// From the end, the length is taken off: 100 bytes with length 30 leaves 70. From the current
// position it is added: position 40 with length 10 leaves 50. An overflowing sum or difference
// gives false, and a negative target makes ftruncate fail.
bool File::truncate(std::int64_t length, FileSeekMode::eMode origin)
{
    if (!mOpen || (mMode & FileOpenMode::eWrite) == 0)
    {
        return false;
    }
    std::int64_t target;
    switch (origin)
    {
    case FileSeekMode::eBegin:
        target = length;
        break;
    case FileSeekMode::eCurrent:
    {
        const off_t position = lseek(mDescriptor, 0, SEEK_CUR);
        if (position < 0 || __builtin_add_overflow(static_cast<std::int64_t>(position), length, &target))
        {
            return false;
        }
        break;
    }
    case FileSeekMode::eEnd:
    {
        const off_t end = lseek(mDescriptor, 0, SEEK_END);
        if (end < 0 || __builtin_sub_overflow(static_cast<std::int64_t>(end), length, &target))
        {
            return false;
        }
        break;
    }
    default:
        return false;
    }
    return ftruncate(mDescriptor, static_cast<off_t>(target)) == 0;
}

void File::setToFile(const std::wstring& path)
{
    close();
    mPath = storedForm(path);
}

// Without eNoCacheIfDma the mode passes unchanged. With it, the volume decides: eNoCache is added
// on a DMA volume and removed on any other, even if the caller set it.
std::uint32_t File::patch_mode(std::uint32_t mode) const
{
    if ((mode & FileOpenMode::eNoCacheIfDma) == 0)
    {
        return mode;
    }
    if (VolumeInfo::IsSupportingDMA(mPath))
    {
        return mode | FileOpenMode::eNoCache | FileOpenMode::eVolumeDma;
    }
    return mode & ~static_cast<std::uint32_t>(FileOpenMode::eNoCache);
}

std::wstring File::name() const
{
    const std::wstring::size_type last = mPath.rfind(L'/');
    return last == std::wstring::npos ? mPath : mPath.substr(last + 1);
}

// Keeps the final slash, so "/a/b.txt" gives "/a/" and name() gives "b.txt"; rename() relies on
// this to join the two.
std::wstring File::folderPath() const
{
    const std::wstring::size_type last = mPath.rfind(L'/');
    return last == std::wstring::npos ? std::wstring() : mPath.substr(0, last + 1);
}

bool File::del()
{
    return FileOperations::DeleteFile(mPath);
}

bool File::del(const std::wstring& path)
{
    return FileOperations::DeleteFile(storedForm(path));
}

std::int64_t File::size() const
{
    return size(mPath);
}

std::int64_t File::size(const std::wstring& path)
{
    const std::int64_t bytes = FileOperations::SizeOfFile(storedForm(path));
    // A negative size becomes 0.
    return bytes > 0 ? bytes : 0;
}

bool File::exists() const
{
    return FileOperations::IsFile(mPath);
}

bool File::exists(const std::wstring& path)
{
    return FileOperations::IsFile(storedForm(path));
}

bool File::rename(const std::wstring& newName, bool overwrite)
{
    // Only a bare name is accepted, so the file stays in its folder.
    if (newName.find_first_of(L"/\\") != std::wstring::npos)
    {
        return false;
    }
    const std::wstring target = folderPath() + newName;
    if (!overwrite && FileOperations::Exists(target))
    {
        return false;
    }
    try
    {
        FileOperationsImpl::RenameF(mPath, target);
    }
    catch (const Exception::Generic&)
    {
        return false;
    }
    // Changed only once the rename has succeeded, so after a failure the object still names the
    // old file.
    mPath = target;
    return true;
}

bool File::lastModified(const std::wstring& path, std::int64_t& seconds)
{
    // The path is taken as given here, not unified.
    struct stat status;
    if (!detail::statusOf(path, status, true))
    {
        return false;
    }
    // Whole seconds only; on failure the caller's value is left untouched.
    seconds = static_cast<std::int64_t>(status.st_mtime);
    return true;
}

} // namespace zanderlin
