#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{

// Queries of StorNext volumes over the file system's control requests (CvApi.h), made on an
// open descriptor of a file or of the volume root.
class SONDREL_EXPORT Snfs
{
public:
    // One stripe group as the stripe-group request answers it.
    struct SNFS_SG_DATA
    {
        std::uint64_t first;
        std::uint64_t second;
        // Where a data stripe group begins: the sum of the first figures before it.
        std::uint64_t offset;
        std::uint32_t third;
        std::uint32_t fourth;
        // Group 0 must have bit 2 set; data groups bits 0 and 1 and not bit 2.
        std::uint32_t status;
        std::uint32_t blockSize;
        char name[256];
        unsigned char listArea[256];
        std::int32_t listCapacity;
    };

    // A whole volume: totals over its data stripe groups and every group read.
    struct SNFS_VOLUME_DATA_BUFFER
    {
        std::uint64_t totalFirst;
        std::uint64_t totalSecond;
        std::uint32_t largestThird;
        // The block size of the last data stripe group read.
        std::uint32_t blockSize;
        unsigned char reserved[200];
        std::uint32_t count;
        SNFS_SG_DATA groups[129];
    };

    static constexpr std::size_t kDiskRecords = 32;
    static constexpr std::size_t kDiskRecordSize = 520;
    // Where a disk record holds the disk's serial number, a NUL-terminated text.
    static constexpr std::size_t kSerialOffset = 264;

    struct SNFS_DISK_INFO
    {
        std::uint32_t count;
        unsigned char records[kDiskRecords][kDiskRecordSize];
    };

    static void InitBuffer(SNFS_VOLUME_DATA_BUFFER& buffer);
    // Leaves the fourth figure, the name and the list area as they are.
    static void InitBuffer(SNFS_SG_DATA& group);

    static bool CheckStripeGroup(int descriptor, int group, SNFS_SG_DATA& data);
    // Reads stripe groups 0 to 128 until one does not answer and adds up the data groups.
    // On failure the error text says why; the buffer keeps what was read.
    static bool VolumeQuery(int descriptor, SNFS_VOLUME_DATA_BUFFER& buffer, std::wstring& error);
    // Reserves space for the file, or with verify only checks that it could; 0 or an error number.
    static int Alloc(int descriptor, std::uint64_t size, bool verify);
    // 0 on success, -1 otherwise.
    static int DiskInfo(int descriptor, int disk, SNFS_DISK_INFO& info);
    // The serial number of the volume's first disk; empty when it cannot be read.
    static std::wstring SerialNum(const std::wstring& volumePath);
};

} // namespace zanderlin
