/*
 * Queries an SNFS volume through the CvApi calls on an open descriptor. The volume query walks the
 * stripe groups in ascending order, checks that they form a supported layout and adds up the
 * figures of the data groups. Allocation and disk requests hand back the API's own result code,
 * where 0 counts as success. The serial number lookup opens and closes its own descriptor, while
 * the other requests work on one that the caller owns.
 */
#include "zanderlin/source/Snfs.h"

#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "zanderlin/source/CvApi.h"
#include "zanderlin/source/Utilities.h"

namespace zanderlin
{
namespace
{

// The highest number probed. A group that answers here fails the query, so groups 0 to 127 are the
// most a volume may have, yet the buffer needs room for index 128 as well.
const int kLastStripeGroup = 128;
const std::uint32_t kMetadataGroup = 4;
// Two bits, both of which must be set: a status with only one of them counts as offline.
const std::uint32_t kOnline = 3;

bool failWith(std::wstring& error, const wchar_t* reason)
{
    error = std::wstring(L"Error obtaining SNFS information: ") + reason;
    return false;
}

} // namespace

void Snfs::InitBuffer(SNFS_VOLUME_DATA_BUFFER& buffer)
{
    buffer.totalFirst = 0;
    buffer.totalSecond = 0;
    buffer.largestThird = 0;
    buffer.blockSize = 0;
    buffer.count = 0;
    for (SNFS_SG_DATA& group : buffer.groups)
    {
        InitBuffer(group);
    }
}

void Snfs::InitBuffer(SNFS_SG_DATA& group)
{
    group.first = 0;
    group.second = 0;
    group.offset = 0;
    group.third = 0;
    group.status = 0;
    group.blockSize = 0;
    group.listCapacity = 0;
}

bool Snfs::CheckStripeGroup(int descriptor, int group, SNFS_SG_DATA& data)
{
    // The capacity goes to the call by address, so it is set again before each request.
    data.listCapacity = 32;
    return CvApi_GetSgInfo(descriptor, group, &data.first, &data.second, &data.third, &data.fourth,
                           &data.status, &data.blockSize, data.name, data.listArea, &data.listCapacity) == 0;
}

bool Snfs::VolumeQuery(int descriptor, SNFS_VOLUME_DATA_BUFFER& buffer, std::wstring& error)
{
    InitBuffer(buffer);
    for (int number = 0; number <= kLastStripeGroup; ++number)
    {
        SNFS_SG_DATA& group = buffer.groups[number];
        if (number >= 2)
        {
            // Each data group starts where the one before it ends. If groups 1 and 2 have first
            // values of 100 and 50, group 2 gets offset 100 and group 3 gets 150; groups 0 and 1
            // keep 0.
            const SNFS_SG_DATA& previous = buffer.groups[number - 1];
            group.offset = previous.offset + previous.first;
        }
        if (!CheckStripeGroup(descriptor, number, group))
        {
            // The first number that does not answer ends the list. That is an error for 0 and 1,
            // because a volume needs its metadata group and at least one data group.
            if (number == 0)
            {
                return failWith(error, L"No valid stripe group.");
            }
            if (number == 1)
            {
                return failWith(error, L"Invalid or unsupported number of stripe groups.");
            }
            break;
        }
        if (number == kLastStripeGroup)
        {
            return failWith(error, L"Invalid or unsupported number of stripe groups.");
        }
        if (number == 0)
        {
            if ((group.status & kMetadataGroup) == 0)
            {
                return failWith(error, L"Invalid or unsupported stripe group configuration.");
            }
            // The metadata group is counted but adds nothing to the totals, so the count is one
            // more than the number of data groups.
            ++buffer.count;
            continue;
        }
        if ((group.status & kMetadataGroup) != 0)
        {
            return failWith(error, L"Invalid or unsupported stripe group configuration.");
        }
        if ((group.status & kOnline) != kOnline)
        {
            return failWith(error, L"Stripe group invalid or offline.");
        }
        ++buffer.count;
        buffer.totalFirst += group.first;
        buffer.totalSecond += group.second;
        // The last data group decides the block size.
        buffer.blockSize = group.blockSize;
        if (group.third > buffer.largestThird)
        {
            buffer.largestThird = group.third;
        }
    }
    if (buffer.blockSize == 0)
    {
        return failWith(error, L"Invalid blocksize (0 bytes).");
    }
    return true;
}

int Snfs::Alloc(int descriptor, std::uint64_t size, bool verify)
{
    if (verify)
    {
        return CvApi_VerifyAlloc(descriptor, 0, size, 0);
    }
    std::uint64_t first = size;
    std::uint64_t second = 0;
    return CvApi_AllocSpace(descriptor, &first, &second, 0, 0);
}

int Snfs::DiskInfo(int descriptor, int disk, SNFS_DISK_INFO& info)
{
    info.count = kDiskRecords;
    return CvApi_GetDiskInfo(descriptor, disk, info.records, &info.count);
}

std::wstring Snfs::SerialNum(const std::wstring& volumePath)
{
    std::wstring serial;
    std::string utf8;
    if (!Utilities::systemPath(volumePath, utf8))
    {
        return serial;
    }
    // Non-blocking, so that a FIFO given by mistake cannot stall the caller.
    const int descriptor = open(utf8.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        return serial;
    }
    std::unique_ptr<SNFS_DISK_INFO> info(new SNFS_DISK_INFO());
    if (DiskInfo(descriptor, 0, *info) == 0 && info->count != 0)
    {
        // The record is the file system's: its text need not be terminated.
        const char* text = reinterpret_cast<const char*>(info->records[0]) + kSerialOffset;
        // The length is limited to what is left of the record after the offset, so the read cannot
        // run into the next record.
        serial = Utilities::convertNarrowToWideString(
            std::string(text, strnlen(text, kDiskRecordSize - kSerialOffset)));
    }
    close(descriptor);
    return serial;
}

} // namespace zanderlin
