/*
 * Describes the volume behind a path and lists the mounted volumes. The constructor finds the
 * mount and keeps its name, file system, drive type and mount point as they are at that moment,
 * while the sizes are asked from the system on each call. The static queries need no object and
 * read the mount table anew. A failed lookup shows as UNKNOWN, 0 or an empty result, so callers
 * cannot tell its cause.
 */
#include "zanderlin/source/VolumeInfoImpl.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "zanderlin/source/FileOperationsImpl.h"
#include "zanderlin/source/Snfs.h"
#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/linux/MountTable.h"
#include "zanderlin/source/linux/SystemText.h"

namespace zanderlin
{
namespace
{

const wchar_t* const kUnknown = L"UNKNOWN";

// Fails for a path that does not exist, since the mount lookup has to resolve its links first.
bool mountOf(const std::wstring& path, detail::MountEntry& mount)
{
    std::string utf8;
    return Utilities::systemPath(path, utf8) && detail::mountOfPath(utf8, mount);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because an empty one matches at every
// position.
void replaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (std::wstring::size_type at = text.find(from); at != std::wstring::npos;
         at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

// Only ASCII: the result must not depend on the locale that Qt sets from the environment.
std::wstring upperCase(std::wstring text)
{
    for (wchar_t& character : text)
    {
        if (character >= L'a' && character <= L'z')
        {
            character = static_cast<wchar_t>(character - L'a' + L'A');
        }
    }
    return text;
}

std::wstring fileSystemName(const std::wstring& type)
{
    // Upper case comes first because the patterns below are in upper case: "acfs" becomes "ACFS"
    // and then "SNFS", "msdos" becomes "FAT32", and "ext4" ends as "EXT4".
    std::wstring name = upperCase(type);
    replaceAll(name, L"ACFS", L"SNFS");
    replaceAll(name, L"PDUDF", L"ProDiscVFS");
    replaceAll(name, L"MSDOS", L"FAT32");
    return name;
}

// Linux tells a drive's kind only through the file-system type and the mount's source.
int driveTypeOf(const detail::MountEntry& mount)
{
    static const char* const networkTypes[] = {
        "nfs", "nfs4", "cifs", "smb3",      "smbfs",          "ncpfs",
        "afs", "coda", "ceph", "glusterfs", "fuse.glusterfs", "fuse.sshfs"};
    // The type is tested before the source: a disc mounted from a device under "/dev/" would
    // otherwise count as a hard disk.
    for (const char* type : networkTypes)
    {
        if (mount.fileSystemType == type)
        {
            return DriveTypeNet;
        }
    }
    if (mount.fileSystemType == "iso9660" || mount.fileSystemType == "udf")
    {
        return DriveTypeCDRom;
    }
    // Any other device under "/dev/" counts as a hard disk, a USB stick included. Mounts such as
    // proc or tmpfs, whose source is no device path, stay unknown.
    if (mount.source.compare(0, 5, "/dev/") == 0)
    {
        return DriveTypeHDD;
    }
    return DriveTypeUnknown;
}

// Sizes as df reports them: statvfs counts in fragment-size units.
bool volumeStatus(const std::wstring& path, struct statvfs& volume)
{
    std::string utf8;
    struct stat status;
    return Utilities::systemPath(path, utf8) && stat(utf8.c_str(), &status) == 0 &&
           statvfs(utf8.c_str(), &volume) == 0;
}

} // namespace

VolumeInfoImpl::VolumeInfoImpl(const std::wstring& path)
    : mVolumeName(kUnknown), mFileSystem(kUnknown), mDriveType(DriveTypeUnknown)
{
    mPath = path;
    Utilities::unifyPath(mPath, false);
    // This call makes its own mount lookup, so constructing an object searches the table twice.
    mDriveType = GetTypeOfDrive(mPath);

    detail::MountEntry mount;
    if (!mountOf(mPath, mount))
    {
        // The defaults set above stay in place, and the mount point is not filled in.
        return;
    }
    std::wstring text;
    // A type that is empty or cannot be decoded without loss keeps UNKNOWN; the volume name below
    // follows the same rule.
    if (detail::decodeSystemPath(mount.fileSystemType, text) && !text.empty())
    {
        mFileSystem = fileSystemName(text);
    }
    if (detail::decodeSystemPath(detail::volumeName(mount), text) && !text.empty())
    {
        mVolumeName = text;
    }
    if (detail::decodeSystemPath(mount.mountPoint, text))
    {
        mMountPoint = text;
    }
}

// Returns 0 on failure, which looks the same as a full volume.
std::uint64_t VolumeInfoImpl::FreeBytes() const
{
    struct statvfs volume;
    if (!volumeStatus(mPath, volume))
    {
        return 0;
    }
    // f_bavail leaves out the blocks reserved for privileged users. Both factors are widened
    // before multiplying, so the product is computed in 64 bits: 4096 * 1000 gives 4096000.
    return static_cast<std::uint64_t>(volume.f_frsize) * static_cast<std::uint64_t>(volume.f_bavail);
}

std::uint64_t VolumeInfoImpl::TotalBytes() const
{
    struct statvfs volume;
    if (!volumeStatus(mPath, volume))
    {
        return 0;
    }
    // f_blocks includes the reserved blocks, so the total minus the free bytes can be more than
    // what files occupy.
    return static_cast<std::uint64_t>(volume.f_frsize) * static_cast<std::uint64_t>(volume.f_blocks);
}

bool VolumeInfoImpl::IsSupportingDMA() const
{
    // Compares with the name after its renaming, so a mount of type "acfs" counts as SNFS here.
    return mFileSystem == L"HFS" || mFileSystem == L"SNFS";
}

bool VolumeInfoImpl::IsSAN() const
{
    // Upper-cased again because the renaming can bring in small letters. SNFS must be the whole
    // name, while CXFS may stand anywhere in it.
    const std::wstring name = upperCase(mFileSystem);
    return name == L"SNFS" || name.find(L"CXFS") != std::wstring::npos;
}

// The requests go to the volume's root: the macOS "/Volumes/" path names nothing here.
std::wstring VolumeInfoImpl::SANSerialNum() const
{
    if (mFileSystem != L"SNFS")
    {
        return std::wstring();
    }
    return Snfs::SerialNum(mMountPoint);
}

int VolumeInfoImpl::GetTypeOfDrive(const std::wstring& path)
{
    detail::MountEntry mount;
    return mountOf(path, mount) ? driveTypeOf(mount) : DriveTypeUnknown;
}

// Covers more kinds than the mount lookup in this code can tell apart. Removable and USB drives
// share one text, and a kind without a case gives an empty one.
std::wstring VolumeInfoImpl::DriveTypeText(int driveType)
{
    switch (driveType)
    {
    case DriveTypeHDD:
        return L"HDD";
    case DriveTypeCDRom:
        return L"CDROM";
    case DriveTypeFloppy:
        return L"FDD";
    case DriveTypeUSB:
    case DriveTypeRemovable:
        return L"USB";
    case DriveTypeFirewire:
        return L"FW";
    case DriveTypeNet:
        return L"NET";
    case DriveTypeRAMDisk:
        return L"RAM";
    case DriveTypeTape:
        return L"TAPE";
    case DriveTypeFuse:
        return L"Fuse(AVIDFOS)";
    default:
        return std::wstring();
    }
}

bool VolumeInfoImpl::IsSupportingDMA(const std::wstring& path)
{
    // Builds a whole object for one answer, so each call searches the mount table again; keep an
    // object when asking several questions.
    return VolumeInfoImpl(path).IsSupportingDMA();
}

bool VolumeInfoImpl::IsTapeDrive(const std::wstring& path)
{
    return !path.empty() && GetTypeOfDrive(path) == DriveTypeTape;
}

std::wstring VolumeInfoImpl::VolumePath(const std::wstring& path)
{
    std::wstring unified(path);
    return FileOperationsImpl::VolumeNameF(Utilities::unifyPath(unified, false));
}

std::wstring VolumeInfoImpl::VolumeDisplayName(const std::wstring& path)
{
    return path;
}

std::vector<std::wstring> VolumeInfoImpl::FileSystemRoot()
{
    return std::vector<std::wstring>(1, L"/");
}

// A mount hidden by a later one on the same point is left out.
std::vector<std::wstring> VolumeInfoImpl::Volumes()
{
    std::vector<detail::MountEntry> mounts;
    std::vector<std::wstring> names;
    if (!detail::readMountTable(mounts))
    {
        return names;
    }
    for (auto mount = mounts.begin(); mount != mounts.end(); ++mount)
    {
        const std::string& point = mount->mountPoint;
        // Only entries after this one can hide it. With two mounts on "/mnt/a", the first is left
        // out and the second is listed.
        const bool hidden =
            std::any_of(mount + 1, mounts.end(),
                        [&point](const detail::MountEntry& later) { return later.mountPoint == point; });
        std::wstring name;
        // Dropping the unknown kinds keeps system mounts such as proc out of the list. Names are
        // not made unique: mounts on "/mnt/disk" and "/media/disk" both appear as "disk".
        if (!hidden && driveTypeOf(*mount) != DriveTypeUnknown &&
            detail::decodeSystemPath(detail::volumeName(*mount), name) && !name.empty())
        {
            names.push_back(name);
        }
    }
    return names;
}

// Built from the display names, not from the real mount points: a volume mounted on "/media/disk"
// gives "/Volumes/disk".
std::vector<std::wstring> VolumeInfoImpl::DeviceMountPoints()
{
    std::vector<std::wstring> points;
    for (const std::wstring& name : Volumes())
    {
        points.push_back(L"/Volumes/" + name);
    }
    return points;
}

std::map<std::wstring, std::wstring> VolumeInfoImpl::NetworkDrives()
{
    return std::map<std::wstring, std::wstring>();
}

bool VolumeInfoImpl::IsDeviceMountPoint(const std::wstring& path)
{
    const std::vector<std::wstring> points = DeviceMountPoints();
    // The path must end with exactly one slash: "/Volumes/disk/" matches, "/Volumes/disk" does
    // not.
    return std::any_of(points.begin(), points.end(),
                       [&path](const std::wstring& point) { return path == point + L"/"; });
}

} // namespace zanderlin
