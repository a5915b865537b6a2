#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zanderlin
{

// Drive type codes of VolumeInfo's predicates and texts.
enum eDriveType
{
    DriveTypeUnknown = 0,
    DriveTypeHDD = 1,
    DriveTypeCDRom = 2,
    DriveTypeFloppy = 3,
    DriveTypeUSB = 4,
    DriveTypeFirewire = 5,
    DriveTypeRemovable = 6,
    DriveTypeNet = 7,
    DriveTypeRAMDisk = 8,
    DriveTypeTape = 9,
    DriveTypeFuse = 10
};

// The volume of one path, read once from the mount table and the file system.
class VolumeInfoImpl
{
public:
    explicit VolumeInfoImpl(const std::wstring& path);

    const std::wstring& Path() const { return mPath; }
    const std::wstring& VolumeName() const { return mVolumeName; }
    const std::wstring& FileSystem() const { return mFileSystem; }
    int DriveType() const { return mDriveType; }

    std::uint64_t FreeBytes() const;
    std::uint64_t TotalBytes() const;
    bool IsSupportingDMA() const;
    bool IsSAN() const;
    std::wstring SANSerialNum() const;

    static int GetTypeOfDrive(const std::wstring& path);
    static std::wstring DriveTypeText(int driveType);

    static bool IsSupportingDMA(const std::wstring& path);
    static bool IsTapeDrive(const std::wstring& path);
    static std::wstring VolumePath(const std::wstring& path);
    static std::wstring VolumeDisplayName(const std::wstring& path);
    static std::vector<std::wstring> FileSystemRoot();
    static std::vector<std::wstring> Volumes();
    static std::vector<std::wstring> DeviceMountPoints();
    static std::map<std::wstring, std::wstring> NetworkDrives();
    static bool IsDeviceMountPoint(const std::wstring& path);

private:
    std::wstring mPath;
    std::wstring mVolumeName;
    std::wstring mFileSystem;
    int mDriveType;
    // Where the volume is mounted; the StorNext requests go to its root.
    std::wstring mMountPoint;
};

} // namespace zanderlin
