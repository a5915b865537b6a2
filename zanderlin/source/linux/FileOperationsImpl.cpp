/*
 * Tests, creates, renames, deletes and copies single files and folders through POSIX and stdio
 * calls. Paths are converted by Utilities::systemPath before they reach the system, and a path
 * that cannot be converted is treated like a failed call. The queries express failure as an
 * ordinary answer, such as false, an empty name or "UNKNOWN", whereas the changing operations
 * throw Exception::Generic and otherwise return true. Renames and moves share one helper, and
 * folder paths pass through directoryForm first. CopyF keeps a fixed order of writing, closing and
 * only then cutting the destination.
 */
#include "zanderlin/source/FileOperationsImpl.h"

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "zanderlin/source/PwdHelper.h"
#include "zanderlin/source/linux/FileSystemCalls.h"
#include "zanderlin/source/linux/MountTable.h"
#include "zanderlin/source/linux/SystemText.h"

namespace zanderlin
{

using detail::directoryForm;
using detail::entryForm;
using detail::message;
using detail::statusOf;

namespace
{

// Closes streams when a copy is abandoned by an exception. The result of fclose is lost here, so
// the normal path uses closeChecked instead.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> FilePointer;

// Closes the stream and reports whether everything written reached the system.
bool closeChecked(FilePointer& file)
{
    // release gives up ownership first, so the deleter cannot close the stream a second time.
    // fclose writes out what is still buffered and can therefore fail even when each fwrite
    // succeeded.
    return std::fclose(file.release()) == 0;
}

// At least 15 MiB, a multiple of the file system's preferred block size.
off_t copyBlockSize(blksize_t preferred)
{
    const off_t smallest = 15728640;
    // Also keeps a zero from reaching the division below.
    if (preferred <= 0)
    {
        return smallest;
    }
    if (preferred < smallest)
    {
        // Rounds up to whole blocks: for 2097152 the division gives 8 and the result is 16777216,
        // while 4096 divides the minimum exactly and leaves 15728640.
        return ((smallest + preferred - 1) / preferred) * preferred;
    }
    return preferred;
}

void renameOrThrow(const std::wstring& from, const std::wstring& to, const char* head)
{
    std::string fromUtf8;
    std::string toUtf8;
    // rename replaces an existing destination file without asking, and a destination folder only
    // if it is empty. It cannot cross file systems, and there is no fallback to copy and delete,
    // so such a move ends in the exception.
    if (!Utilities::systemPath(from, fromUtf8) || !Utilities::systemPath(to, toUtf8) ||
        std::rename(fromUtf8.c_str(), toUtf8.c_str()) != 0)
    {
        throw Exception::Generic(message(head, from, "' to '", to, "'."));
    }
}

} // namespace

bool FileOperationsImpl::CheckD(const std::wstring& path)
{
    struct stat status;
    return statusOf(directoryForm(path), status, true) && S_ISDIR(status.st_mode);
}

bool FileOperationsImpl::CheckF(const std::wstring& path)
{
    struct stat status;
    return statusOf(path, status, true) && S_ISREG(status.st_mode);
}

bool FileOperationsImpl::IsDirectory(const std::wstring& path)
{
    std::string utf8;
    struct stat status;
    // lstat describes the entry itself, so a link to a folder is not a directory here. Given a
    // trailing slash, lstat would look through the link, so the form of the path handed to it
    // matters.
    return Utilities::systemPath(path, utf8) && lstat(entryForm(utf8).c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

bool FileOperationsImpl::IsLink(const std::wstring& path)
{
    std::string utf8;
    struct stat status;
    return Utilities::systemPath(directoryForm(path), utf8) && lstat(entryForm(utf8).c_str(), &status) == 0 &&
           S_ISLNK(status.st_mode);
}

bool FileOperationsImpl::IsHidden(const std::wstring& path)
{
    // Judges the name alone; the entry need not exist.
    const std::wstring name = Utilities::fileName(path);
    return !name.empty() && name[0] == L'.';
}

bool FileOperationsImpl::IsReadOnly(const std::wstring& path)
{
    std::string utf8;
    // True means that writing is not possible for whatever reason: a missing entry or a path that
    // cannot be converted counts as read-only too.
    return !Utilities::systemPath(directoryForm(path), utf8) || access(entryForm(utf8).c_str(), W_OK) != 0;
}

bool FileOperationsImpl::MakeD(const std::wstring& path)
{
    const std::wstring folder = directoryForm(path);
    std::string utf8;
    // mkdir also fails when the folder is already there, so CheckD turns that case into success.
    // Only one level is made: the parent must exist.
    if (Utilities::systemPath(folder, utf8) && (mkdir(utf8.c_str(), 0777) == 0 || CheckD(folder)))
    {
        return true;
    }
    throw Exception::Generic(message("Could not create the new directory '", folder, "'."));
}

bool FileOperationsImpl::RenameD(const std::wstring& from, const std::wstring& to)
{
    renameOrThrow(directoryForm(from), directoryForm(to), "Could not rename the directory '");
    return true;
}

bool FileOperationsImpl::MoveD(const std::wstring& from, const std::wstring& to)
{
    renameOrThrow(directoryForm(from), directoryForm(to), "Could not move the directory '");
    return true;
}

bool FileOperationsImpl::RenameF(const std::wstring& from, const std::wstring& to)
{
    renameOrThrow(from, to, "Could not rename the file '");
    return true;
}

bool FileOperationsImpl::MoveF(const std::wstring& from, const std::wstring& to)
{
    renameOrThrow(from, to, "Could not move the file '");
    return true;
}

bool FileOperationsImpl::DeleteF(const std::wstring& path)
{
    std::string utf8;
    // remove deletes a link itself and not its target, which DeleteD relies on for linked files.
    // It also removes a folder if that is empty.
    if (!Utilities::systemPath(path, utf8) || std::remove(utf8.c_str()) != 0)
    {
        throw Exception::Generic(message("Could not delete the file '", path, "'."));
    }
    return true;
}

// Every read, write, flush and close is checked: a short read or a full disk must not leave a
// cut copy behind a true answer.
bool FileOperationsImpl::CopyF(const std::wstring& source, const std::wstring& destination, bool flush)
{
    // Only the content is copied; the mode, owner and times of the source are not applied to the
    // destination.
    const std::string sourceError =
        message("Could not copy from '", source, "' to '", destination, "' (source error). ");
    const std::string destinationError =
        message("Could not copy from '", source, "' to '", destination, "' (destination error). ");

    std::string sourceUtf8;
    struct stat sourceStatus;
    if (!Utilities::systemPath(source, sourceUtf8) || stat(sourceUtf8.c_str(), &sourceStatus) != 0)
    {
        throw Exception::Generic(message("Could not stat the file '", source, "'."));
    }
    const off_t blockSize = copyBlockSize(sourceStatus.st_blksize);

    std::string destinationUtf8;
    if (!Utilities::systemPath(destination, destinationUtf8))
    {
        throw Exception::Generic(destinationError);
    }
    struct stat destinationStatus;
    // An existing regular file is opened with "r+b", which keeps its content, and is overwritten
    // in place. Copying a file onto itself thus rewrites the same bytes, where "wb" would empty it
    // before it was read.
    const bool overwrite =
        stat(destinationUtf8.c_str(), &destinationStatus) == 0 && S_ISREG(destinationStatus.st_mode);
    FilePointer out(std::fopen(destinationUtf8.c_str(), overwrite ? "r+b" : "wb"));
    if (!out)
    {
        throw Exception::Generic(destinationError);
    }
    FilePointer in(std::fopen(sourceUtf8.c_str(), "rb"));
    if (!in)
    {
        throw Exception::Generic(sourceError);
    }

    // The length is fixed before the loop. Data appended to the source later is not copied, and a
    // source that shrinks shows up as a short read.
    off_t length = -1;
    if (fseeko(in.get(), 0, SEEK_END) != 0 || (length = ftello(in.get())) < 0 ||
        fseeko(in.get(), 0, SEEK_SET) != 0)
    {
        throw Exception::Generic(sourceError);
    }

    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(blockSize)]);
    for (off_t remaining = length; remaining > 0;)
    {
        // With a block of 15728640, a source of 20000000 bytes is copied in two steps, of 15728640
        // and 4271360 bytes. An empty source skips the loop and still gives an empty destination.
        const std::size_t count = static_cast<std::size_t>(remaining < blockSize ? remaining : blockSize);
        if (std::fread(buffer.get(), 1, count, in.get()) != count)
        {
            throw Exception::Generic(sourceError);
        }
        // The flush hands stdio's buffer to the system after each block, so a write error shows up
        // at once instead of at the close. It does not force the data onto the disk.
        if (std::fwrite(buffer.get(), 1, count, out.get()) != count || (flush && std::fflush(out.get()) != 0))
        {
            throw Exception::Generic(destinationError);
        }
        remaining -= static_cast<off_t>(count);
    }
    buffer.reset();
    if (!closeChecked(in))
    {
        throw Exception::Generic(sourceError);
    }
    // Must come before the truncation, so that a failure to write the last buffered bytes is
    // noticed while the old tail is still in place.
    if (!closeChecked(out))
    {
        throw Exception::Generic(destinationError);
    }

    // An overwritten file keeps its old tail until it is cut to the source's length.
    if (overwrite && truncate(destinationUtf8.c_str(), length) != 0)
    {
        throw Exception::Generic(message("Could not truncate file '", destination, "'."));
    }
    return true;
}

std::wstring FileOperationsImpl::Owner(const std::wstring& path)
{
    std::string utf8;
    struct stat status;
    // stat follows links, so for a link the owner of its target is reported.
    if (!Utilities::systemPath(directoryForm(path), utf8) || stat(entryForm(utf8).c_str(), &status) != 0)
    {
        return std::wstring();
    }
    passwd entry;
    std::vector<char> buffer;
    std::wstring name;
    // A user id without an account entry gives an empty name, not the number. passwd holds
    // pointers rather than text, so the name is copied into a string of its own before entry and
    // buffer go away.
    if (!PwdHelper::getPwdFromUid(status.st_uid, &entry, buffer) || !entry.pw_name ||
        !detail::decodeSystemPath(entry.pw_name, name))
    {
        return std::wstring();
    }
    return name;
}

std::wstring FileOperationsImpl::VolumeNameF(const std::wstring& path)
{
    const std::wstring unknown(L"UNKNOWN");
    std::string utf8;
    if (!Utilities::systemPath(path, utf8))
    {
        return unknown;
    }
    detail::MountEntry mount;
    std::wstring name;
    // An empty name is refused as well, since it would give a bare "/Volumes/". The fallback
    // carries no such prefix, so callers can tell the two apart.
    if (!detail::mountOfPath(utf8, mount) || !detail::decodeSystemPath(detail::volumeName(mount), name) ||
        name.empty())
    {
        return unknown;
    }
    return L"/Volumes/" + name;
}

std::wstring FileOperationsImpl::VolumeNameD(const std::wstring& path)
{
    return VolumeNameF(directoryForm(path));
}

} // namespace zanderlin
