/*
 * Puts a pointer-to-implementation front on the volume queries. The constructor builds one
 * VolumeInfoImpl, and the non-static methods read from it, so those getters cost no more than the
 * implementation makes them. The drive-type predicates compare its one stored code with one enum
 * value each. The static functions take a path of their own and need no object.
 */
#include "zanderlin/source/VolumeInfo.h"

#include "zanderlin/source/VolumeInfoImpl.h"

namespace zanderlin
{

// If copying the path throws, the implementation already held by mpImpl is deleted with it, so
// nothing leaks.
VolumeInfo::VolumeInfo(const std::wstring& path) : mpImpl(new VolumeInfoImpl(path)), mPath(path) {}

// Defaulted here and not in the header, because deleting VolumeInfoImpl needs its full definition,
// which the header only forward-declares.
VolumeInfo::~VolumeInfo() = default;

// The reference points into the implementation and is valid only while this object lives.
const std::wstring& VolumeInfo::FileSystem() const
{
    return mpImpl->FileSystem();
}

const std::wstring& VolumeInfo::VolumeName() const
{
    return mpImpl->VolumeName();
}

std::uint64_t VolumeInfo::FreeBytes() const
{
    return mpImpl->FreeBytes();
}

std::uint64_t VolumeInfo::TotalBytes() const
{
    return mpImpl->TotalBytes();
}

bool VolumeInfo::IsSupportingDMA() const
{
    return mpImpl->IsSupportingDMA();
}

bool VolumeInfo::IsSAN() const
{
    return mpImpl->IsSAN();
}

std::wstring VolumeInfo::SANSerialNum() const
{
    return mpImpl->SANSerialNum();
}

// A FUSE volume (code 10) answers false here and in the nine predicates below.
bool VolumeInfo::IsDriveTypeUnknown() const
{
    return mpImpl->DriveType() == DriveTypeUnknown;
}

bool VolumeInfo::IsDriveTypeHDD() const
{
    return mpImpl->DriveType() == DriveTypeHDD;
}

bool VolumeInfo::IsDriveTypeCDRom() const
{
    return mpImpl->DriveType() == DriveTypeCDRom;
}

bool VolumeInfo::IsDriveTypeFloppy() const
{
    return mpImpl->DriveType() == DriveTypeFloppy;
}

bool VolumeInfo::IsDriveTypeUSB() const
{
    return mpImpl->DriveType() == DriveTypeUSB;
}

bool VolumeInfo::IsDriveTypeFirewire() const
{
    return mpImpl->DriveType() == DriveTypeFirewire;
}

bool VolumeInfo::IsDriveTypeRemovable() const
{
    return mpImpl->DriveType() == DriveTypeRemovable;
}

bool VolumeInfo::IsDriveTypeNet() const
{
    return mpImpl->DriveType() == DriveTypeNet;
}

bool VolumeInfo::IsDriveTypeRAMDisk() const
{
    return mpImpl->DriveType() == DriveTypeRAMDisk;
}

bool VolumeInfo::IsDriveTypeTape() const
{
    return mpImpl->DriveType() == DriveTypeTape;
}

// Asked anew, as the volume may have changed since the object was built.
std::wstring VolumeInfo::DriveTypeStr() const
{
    // Bypasses the code stored at construction, so this text can differ from what the predicates
    // say.
    return VolumeInfoImpl::DriveTypeText(VolumeInfoImpl::GetTypeOfDrive(mpImpl->Path()));
}

bool VolumeInfo::IsSupportingDMA(const std::wstring& path)
{
    return VolumeInfoImpl::IsSupportingDMA(path);
}

bool VolumeInfo::IsTapeDrive(const std::wstring& path)
{
    return VolumeInfoImpl::IsTapeDrive(path);
}

std::wstring VolumeInfo::VolumePath(const std::wstring& path)
{
    return VolumeInfoImpl::VolumePath(path);
}

std::wstring VolumeInfo::VolumeDisplayName(const std::wstring& path)
{
    return VolumeInfoImpl::VolumeDisplayName(path);
}

std::vector<std::wstring> VolumeInfo::FileSystemRoot()
{
    return VolumeInfoImpl::FileSystemRoot();
}

std::vector<std::wstring> VolumeInfo::Volumes()
{
    return VolumeInfoImpl::Volumes();
}

std::vector<std::wstring> VolumeInfo::DeviceMountPoints()
{
    return VolumeInfoImpl::DeviceMountPoints();
}

std::map<std::wstring, std::wstring> VolumeInfo::NetworkDrives()
{
    return VolumeInfoImpl::NetworkDrives();
}

bool VolumeInfo::IsDeviceMountPoint(const std::wstring& path)
{
    return VolumeInfoImpl::IsDeviceMountPoint(path);
}

} // namespace zanderlin
