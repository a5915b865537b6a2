#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

class VolumeInfoImpl;

// The volume on which a path lies: file-system name, display name, kind of drive, free and
// total space, and whether it is a storage-area-network volume. A path that cannot be queried
// gives "UNKNOWN" names, drive type 0 and zero sizes.
class SONDREL_EXPORT VolumeInfo
{
public:
    explicit VolumeInfo(const std::wstring& path);
    virtual ~VolumeInfo();

    VolumeInfo(const VolumeInfo&) = delete;
    VolumeInfo& operator=(const VolumeInfo&) = delete;

    const std::wstring& FileSystem() const;
    const std::wstring& VolumeName() const;
    std::uint64_t FreeBytes() const;
    std::uint64_t TotalBytes() const;

    bool IsSupportingDMA() const;
    bool IsSAN() const;
    // The StorNext serial number of the volume's first disk; empty for any other volume.
    std::wstring SANSerialNum() const;

    bool IsDriveTypeUnknown() const;
    bool IsDriveTypeHDD() const;
    bool IsDriveTypeCDRom() const;
    bool IsDriveTypeFloppy() const;
    bool IsDriveTypeUSB() const;
    bool IsDriveTypeFirewire() const;
    bool IsDriveTypeRemovable() const;
    bool IsDriveTypeNet() const;
    bool IsDriveTypeRAMDisk() const;
    bool IsDriveTypeTape() const;
    std::wstring DriveTypeStr() const;

    static bool IsSupportingDMA(const std::wstring& path);
    static bool IsTapeDrive(const std::wstring& path);
    // "/Volumes/" followed by the display name of the volume holding the path, or "UNKNOWN".
    static std::wstring VolumePath(const std::wstring& path);
    static std::wstring VolumeDisplayName(const std::wstring& path);
    static std::vector<std::wstring> FileSystemRoot();
    // Display names of the mounted drives (drive type not 0), in the mount table's order.
    static std::vector<std::wstring> Volumes();
    static std::vector<std::wstring> DeviceMountPoints();
    static std::map<std::wstring, std::wstring> NetworkDrives();
    // The path must end with "/" to match.
    static bool IsDeviceMountPoint(const std::wstring& path);

private:
    std::unique_ptr<VolumeInfoImpl> mpImpl;
    std::wstring mPath;
};

} // namespace zanderlin
