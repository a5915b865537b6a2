#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

#include <QString>

#include "zanderlin/source/LocaleText.h"

namespace vyxwsstreaming
{
namespace
{
const char* const PartSuffix = ".part";
// What StoreAs gives when the part file's name no longer leads to the file the target holds.
const int PartFileGone = -1;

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

// Six letters or digits, so that the part file of a second transfer of one collection gets a
// name of its own.
std::string RandomPartTag()
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device()()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(Letters) - 2);
    std::string tag;
    for (int i = 0; i < 6; ++i)
    {
        tag += Letters[pick(generator)];
    }
    return tag;
}

// Longest name of one directory entry.
const std::size_t NameMax = 255;

// The longest start of the name of at most `bytes` bytes that does not cut a UTF-8 sequence.
std::string Prefix(const std::string& name, std::size_t bytes)
{
    if (name.size() <= bytes)
    {
        return name;
    }
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    {
        --end;
    }
    return name.substr(0, end);
}

std::string PartName(const std::string& name, int attempt)
{
    const std::string suffix = attempt == 0 ? std::string(PartSuffix) : "." + RandomPartTag() + PartSuffix;
    return Prefix(name, NameMax - suffix.size()) + suffix;
}

// "coll (2).zip" for "coll.zip": the number goes before the extension ("coll (2).tar.gz"); a
// name without one (".hidden", "coll") ends with it.
std::string NumberedName(const std::string& name, int number)
{
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot > 16)
    {
        dot = name.size();
    }
    else if (dot > 4 && name.compare(dot - 4, 4, ".tar") == 0)
    {
        dot -= 4;
    }
    const std::string mark = " (" + std::to_string(number) + ")";
    const std::string extension = name.substr(dot);
    return Prefix(name.substr(0, dot), NameMax - mark.size() - extension.size()) + mark + extension;
}

// Creates a file that did not exist under the first free part name in the folder; never opens
// an existing file. -1 with errno when none was made.
int CreatePartFile(int folder, const std::string& finalName, std::string& partName)
{
    const int MaxAttempts = 100;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
    {
        const std::string candidate = PartName(finalName, attempt);
        const int fd =
            ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            partName = candidate;
            return fd;
        }
        if (errno != EEXIST)
        {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The folder's path now: the chosen one while it still leads to the open folder, else where the
// folder went since.
std::string FolderPathNow(int folder, const std::string& chosen)
{
    struct stat open;
    struct stat named;
    if (::fstat(folder, &open) != 0 || (::stat(chosen.c_str(), &named) == 0 && SameFile(open, named)))
    {
        return chosen;
    }
    char path[PATH_MAX];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), path, sizeof(path));
    return length > 0 && static_cast<std::size_t>(length) < sizeof(path) ? std::string(path, length) : chosen;
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? folder : folder + "/") + name;
}

// Whether the name leads to the file `identity` was taken from, unchanged in size.
bool NameLeadsTo(int folder, const std::string& name, const struct stat& identity)
{
    struct stat named;
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(identity, named) &&
           named.st_size == identity.st_size;
}

std::mutex storeSeamLock;
DownloadTarget::StoreSeamForTests storeSeam;

DownloadTarget::StoreSeamForTests StoreSeam()
{
    std::lock_guard<std::mutex> lock(storeSeamLock);
    return storeSeam;
}

// Removes the name when it still leads to the file `identity` was taken from, unchanged in size.
// Called only once that file is closed: a user-space file system (FUSE exFAT, FAT) removes an
// open file by first renaming it to a longer hidden name, for which a full volume has no room,
// so removing it while open could leave it in place. Closed, the file no longer pins its inode
// number: between the close and the check another program would have to remove the file, make
// one of the same size that the volume gives the same number and put it under this name, and
// between the check and the removal replace it under this name, each within a few system calls
// on a name that is this program's own (a part file, a reservation or a probe); only such a
// file could be removed in its stead.
bool RemoveIfStill(int folder, const std::string& name, const struct stat& identity)
{
    const DownloadTarget::StoreSeamForTests seam = StoreSeam();
    if (seam.beforeRemove)
    {
        seam.beforeRemove(folder, name);
    }
    return NameLeadsTo(folder, name, identity) && ::unlinkat(folder, name.c_str(), 0) == 0;
}

// Whether the folder's file system refused a name, rather than the folder any new file: some
// file systems (FUSE exFAT and FAT, Windows shares) refuse : ? * " < > | \ and control
// characters, FAT also a trailing dot or space and anything not ASCII, and answer "No such file
// or directory", "Invalid argument", "Operation not permitted" or an encoding error, which a
// removed folder or a volume that takes no new files may answer as well. Told apart by a file
// created exclusively under a plain name of letters, which is removed again at once.
bool NameRefused(int folder, int error)
{
    if (error != ENOENT && error != EINVAL && error != EPERM && error != EILSEQ && error != ENAMETOOLONG)
    {
        return false;
    }
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const std::string probe = RandomPartTag() + PartSuffix;
        const int fd =
            ::openat(folder, probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
            {
                continue;
            }
            return false;
        }
        struct stat created;
        const bool known = ::fstat(fd, &created) == 0;
        ::close(fd);
        if (known)
        {
            RemoveIfStill(folder, probe, created);
        }
        return true;
    }
    return false;
}

std::string RefusedNameText(const std::string& folder, const std::string& name, int error)
{
    return "The file system of " + folder + " refused the name \"" + name + "\" (" +
           zanderlin::LocaleText::ErrorMessage(error) + ").";
}

// The name under which the folder holds the file that takes `name`: `name` itself, or on a
// file system that ignores case the entry that differs from it only in case. Such a file
// system may give the two spellings different inode numbers (FUSE), so they are compared as
// text, and by identity only where several entries match.
std::string OnDiskName(int folder, const std::string& name)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries)
    {
        if (listing >= 0)
        {
            ::close(listing);
        }
        return name;
    }
    struct stat taken;
    const bool takenKnown = ::fstatat(folder, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0;
    const QString wanted = QString::fromUtf8(name.c_str());
    std::vector<std::string> alike;
    std::string same;
    bool exact = false;
    while (const struct dirent* entry = ::readdir(entries))
    {
        const std::string candidate = entry->d_name;
        if (candidate == name)
        {
            exact = true;
            break;
        }
        if (QString::fromUtf8(candidate.c_str()).compare(wanted, Qt::CaseInsensitive) != 0)
        {
            continue;
        }
        alike.push_back(candidate);
        struct stat found;
        if (takenKnown && same.empty() &&
            ::fstatat(folder, candidate.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(taken, found))
        {
            same = candidate;
        }
    }
    ::closedir(entries);
    if (exact)
    {
        return name;
    }
    if (!same.empty())
    {
        return same;
    }
    return alike.size() == 1 ? alike.front() : name;
}

} // namespace

DownloadTarget::DownloadTarget(const std::string& folder, const std::string& taskId)
    : mFolder(folder), mTaskId(taskId)
{
}

DownloadTarget::~DownloadTarget()
{
    if (!mCommitted)
    {
        ClosePartFile(true);
    }
    if (mFolderFd >= 0)
    {
        ::close(mFolderFd);
    }
}

void DownloadTarget::StoreByRenamingForTests(bool byRenaming)
{
    StoreSeamForTests seam;
    seam.linksFail = byRenaming;
    SetStoreSeamForTests(seam);
}

void DownloadTarget::SetStoreSeamForTests(const StoreSeamForTests& seam)
{
    std::lock_guard<std::mutex> lock(storeSeamLock);
    storeSeam = seam;
}

bool DownloadTarget::PartNameIsOwn() const
{
    struct stat own;
    struct stat named;
    return mPartFd >= 0 && ::fstat(mPartFd, &own) == 0 &&
           ::fstatat(mFolderFd, mPartName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(own, named);
}

bool DownloadTarget::ClosePartFile(bool removeName)
{
    if (mPartFd < 0)
    {
        return false;
    }
    // Whether the name is the file's is certain only while it is open; its removal waits for
    // the close (RemoveIfStill).
    struct stat own;
    const bool named = removeName && PartNameIsOwn() && ::fstat(mPartFd, &own) == 0;
    ::close(mPartFd);
    mPartFd = -1;
    return named && !RemoveIfStill(mFolderFd, mPartName, own) && NameLeadsTo(mFolderFd, mPartName, own);
}

void DownloadTarget::RemovePartFileNow(std::string& reason)
{
    const std::string partPath = PartPathNow();
    if (ClosePartFile(true))
    {
        reason += " The received data stays in the partial file " + partPath + ".";
    }
}

std::string DownloadTarget::Abandon()
{
    std::string note;
    if (!mCommitted)
    {
        RemovePartFileNow(note);
    }
    return note;
}

std::string DownloadTarget::PartPathNow() const
{
    return mFolderFd >= 0 ? InFolder(FolderPathNow(mFolderFd, mFolder), mPartName) : mPartPath;
}

bool DownloadTarget::Begin(const std::string& targetPath, int& partFile, std::string& reason)
{
    partFile = -1;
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
    if (name.size() > NameMax)
    {
        reason = "the target path names a file name longer than " + std::to_string(NameMax) + " bytes";
        return false;
    }
    const std::string finalPath = InFolder(folder, name);
    if (ExistsAsOtherThanPlainFile(finalPath) || ExistsAsOtherThanPlainFile(finalPath + PartSuffix))
    {
        reason = "the target path names something other than a plain file";
        return false;
    }
    mFolder = folder;
    mFinalName = name;
    mFinalPath = finalPath;
    mBegun = true;
    mFolderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mFolderFd < 0)
    {
        SetFailure(zanderlin::LocaleText::ErrorMessage(errno) + ": could not open the chosen folder " +
                   folder + ".");
        return true;
    }
    std::string partName;
    const int fd = CreatePartFile(mFolderFd, name, partName);
    if (fd < 0)
    {
        const int error = errno;
        SetFailure(NameRefused(mFolderFd, error)
                       ? RefusedNameText(folder, name, error)
                       : zanderlin::LocaleText::ErrorMessage(error) +
                             ": could not create a partial file for " + name + " in " + folder + ".");
        return true;
    }
    mPartFd = fd;
    mPartName = partName;
    mPartPath = InFolder(folder, partName);
    // The sink closes its own descriptor; this one keeps the file, so that nothing can take its
    // place until it is stored or removed.
    partFile = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (partFile < 0)
    {
        SetFailure(zanderlin::LocaleText::ErrorMessage(errno) + ": could not write the partial file " +
                   mPartPath + ".");
    }
    return true;
}

void DownloadTarget::Received(std::uint64_t bytesWritten)
{
    if (mReceiveReport)
    {
        mReceiveReport(bytesWritten, mExpectedSize);
    }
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

int DownloadTarget::StoreAs(const std::string& name)
{
    const StoreSeamForTests seam = StoreSeam();
    if (seam.nameTaken && seam.nameTaken(mFolderFd, name))
    {
        return EEXIST;
    }
    if (seam.linksFail)
    {
        errno = EPERM;
    }
    else
    {
        // A new name for the very file this target holds: it can neither replace a file nor
        // store one that took the part file's name.
        if (::linkat(mPartFd, "", mFolderFd, name.c_str(), AT_EMPTY_PATH) == 0)
        {
            return 0;
        }
        if (errno == EEXIST)
        {
            return EEXIST;
        }
        // Without the right to link by descriptor alone.
        const std::string self = "/proc/self/fd/" + std::to_string(mPartFd);
        if (::linkat(AT_FDCWD, self.c_str(), mFolderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        {
            return 0;
        }
        if (errno == EEXIST)
        {
            return EEXIST;
        }
    }
    // A file system without hard links: the part file's own name, while it is still ours. Its
    // link error (EPERM on FUSE exFAT and FAT) says nothing about the name then.
    if (!PartNameIsOwn())
    {
        return PartFileGone;
    }
    int renamed = -1;
    if (seam.noReplaceRenameFails)
    {
        errno = EINVAL;
    }
    else
    {
        if (seam.beforePartFileRename)
        {
            seam.beforePartFileRename(mFolderFd, mPartName);
        }
        renamed = ::renameat2(mFolderFd, mPartName.c_str(), mFolderFd, name.c_str(), RENAME_NOREPLACE);
    }
    if (renamed == 0)
    {
        return 0;
    }
    if (errno != EINVAL)
    {
        return errno;
    }
    return StoreOverReservation(name);
}

int DownloadTarget::StoreOverReservation(const std::string& name)
{
    // The exclusive create decides, atomically, that the name is free; it also meets a name
    // that differs only in case on a file system that ignores case.
    const int reservation =
        ::openat(mFolderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (reservation < 0)
    {
        return errno;
    }
    struct stat reserved;
    const int error = ::fstat(reservation, &reserved) == 0 ? 0 : errno;
    // Closed before anything is renamed onto it or it is removed: a user-space file system would
    // first rename the open file to a hidden name, for which a full volume has no room (see
    // RemoveIfStill for what may happen to a closed file's name meanwhile).
    ::close(reservation);
    if (error != 0)
    {
        return error;
    }
    // Whether the name still leads to the reservation, untouched (empty, one name): the only
    // file a rename onto the name may replace.
    const auto reservationIsOwn = [&]
    {
        struct stat named;
        return ::fstatat(mFolderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               SameFile(reserved, named) && named.st_size == 0 && named.st_nlink == 1;
    };
    const StoreSeamForTests seam = StoreSeam();
    if (seam.beforeRename)
    {
        seam.beforeRename(mFolderFd, name);
    }
    int result = 0;
    if (!reservationIsOwn())
    {
        // Someone else's now: theirs to keep.
        result = EEXIST;
    }
    else if (!PartNameIsOwn())
    {
        result = PartFileGone;
    }
    else
    {
        if (seam.beforePartFileRename)
        {
            seam.beforePartFileRename(mFolderFd, mPartName);
        }
        if (::renameat(mFolderFd, mPartName.c_str(), mFolderFd, name.c_str()) != 0)
        {
            result = errno;
        }
    }
    if (result != 0 && result != EEXIST)
    {
        RemoveIfStill(mFolderFd, name, reserved);
    }
    return result;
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
    const auto partFileGone = [this](const std::string& path)
    {
        return "The partial file was removed or replaced: the received log collection was not stored as " +
               path + " (partial file " + PartPathNow() + ").";
    };
    struct stat own;
    if (mPartFd < 0 || ::fstat(mPartFd, &own) != 0 || own.st_nlink == 0)
    {
        reason = partFileGone(InFolder(FolderPathNow(mFolderFd, mFolder), mFinalName));
        return false;
    }
    const int MaxNumber = 9999;
    for (int number = 1; number <= MaxNumber; ++number)
    {
        const std::string name = number == 1 ? mFinalName : NumberedName(mFinalName, number);
        const int error = StoreAs(name);
        if (error == EEXIST)
        {
            if (number == 1)
            {
                mTakenName = OnDiskName(mFolderFd, name);
            }
            continue;
        }
        const std::string folder = FolderPathNow(mFolderFd, mFolder);
        const std::string path = InFolder(folder, name);
        if (error != 0)
        {
            // Also a part file that went between the check and the rename (ENOENT).
            if (error == PartFileGone || !PartNameIsOwn())
            {
                reason = partFileGone(path);
                return false;
            }
            reason = NameRefused(mFolderFd, error)
                         ? RefusedNameText(folder, name, error)
                         : zanderlin::LocaleText::ErrorMessage(error) +
                               ": could not store the received log collection as " + path + ".";
            RemovePartFileNow(reason);
            return false;
        }
        ClosePartFile(true);
        mStoredPath = path;
        mStoredUnderAnotherName = number > 1;
        mCommitted = true;
        return true;
    }
    reason = "No free name is left: the received log collection was not stored, since " + mFinalPath +
             " and the names made from it up to " + NumberedName(mFinalName, MaxNumber) + " are taken.";
    RemovePartFileNow(reason);
    return false;
}

} // namespace vyxwsstreaming
