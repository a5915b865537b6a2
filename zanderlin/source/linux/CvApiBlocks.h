#pragma once

#include <cstdint>

#include "zanderlin/source/SondrelExport.h"

// The argument blocks of the StorNext control requests in this layer's own layout, the request
// codes, and the one function through which every descriptor control call goes.
namespace zanderlin
{
namespace cvapi
{

enum eRequest : int
{
    AllocSpaceRequest = 0x20000A00,
    PunchHoleRequest = 0x20000A01,
    GetSgNameRequest = 0x20000A02,
    EnableRtioRequest = 0x20000A04,
    DisableRtioRequest = 0x20000A05,
    SetConcWriteRequest = 0x20000A06,
    ClearConcWriteRequest = 0x20000A07,
    CvFstatRequest = 0x20000A08,
    GetAffinityRequest = 0x20000A0A,
    SwapExtentsRequest = 0x20000A0B,
    GetPhysLocRequest = 0x20000A0C,
    SetRdHoleFailRequest = 0x20000A0D,
    ClearRdHoleFailRequest = 0x20000A0E,
    GetRtioRequest = 0x20000A0F,
    SetAffinityRequest = 0x20000A10,
    SetQuotaRequest = 0x20000A13,
    GetQuotaRequest = 0x20000A14,
    GetPerfectFitStatusRequest = 0x20000A16,
    LoadExtentsRequest = 0x20000A17,
    CvOpenStatRequest = 0x20000A18,
    BulkCreateRequest = 0x20000A19,
    BulkFlushRequest = 0x20000A1A,
    QosClientStatsRequest = 0x20000A1B,
    SetFileSizeRequest = 0x20000A1C,
    StatPlusRequest = 0x20000A1D,
    StatFsRequest = 0x20000A1E,
    VerifyAllocRequest = 0x20000A1F,
    SetPerfectFitStatusRequest = 0x20000A20,
    SetRtioRequest = 0x20000B03,
    GetExtListRequest = 0x20000B09,
    GetVerInfoRequest = 0x20000B12,
    GetDiskInfoRequest = 0x20000B15,
    GetSgInfoRequest = 0x20000C11
};

// The status flag that the Rtio requests set and clear (synchronous writes where the file
// system lives).
const int kSyncWriteFlag = 0x80;

const unsigned kNameSize = 256;

struct AllocSpaceBlock
{
    std::uint64_t first;  // in and out
    std::uint64_t second; // in and out
    std::uint64_t third;
    std::uint32_t fourth;
};

struct PunchHoleBlock
{
    std::uint64_t first;  // in and out
    std::uint64_t second; // in and out
    std::uint64_t third;
    std::uint64_t fourth;
};

struct GetSgNameBlock
{
    std::uint32_t flags;
    std::uint32_t number;
    char name[kNameSize];
};

struct EnableRtioBlock
{
    std::uint32_t words[4];
};

struct AffinityBlock
{
    std::uint64_t affinity;
};

struct SwapExtentsBlock
{
    std::uint64_t value;
    std::uint32_t flags;
};

struct GetPhysLocBlock
{
    std::uint64_t position;
    unsigned char answer[64];
};

struct GetRtioBlock
{
    std::uint32_t first;
    std::uint32_t size; // 64 on the way in
    std::uint32_t value;
    std::uint32_t second;
    std::uint32_t third;
    std::uint32_t fourth;
};

struct SetQuotaBlock
{
    char name[kNameSize];
    std::uint32_t first;
    std::uint32_t second;
    std::uint64_t third;
    std::uint64_t fourth;
};

struct GetQuotaBlock
{
    std::uint32_t type;
    char name[kNameSize];
    unsigned char quota[32];
};

struct PerfectFitBlock
{
    std::uint32_t status;
    std::uint32_t reserved;
};

struct LoadExtentsBlock
{
    std::uint64_t first;
    std::uint64_t second;
};

struct QosClientStatsBlock
{
    std::uint32_t inOut;
    std::uint32_t value;
    void* buffer;
};

struct FileSizeBlock
{
    std::uint64_t size;
};

struct VerifyAllocBlock
{
    std::uint64_t first;
    std::uint64_t second;
    std::uint32_t third;
};

struct SetPerfectFitStatusBlock
{
    std::uint32_t enable;
};

struct SetRtioBlock
{
    std::uint32_t inOut;
    std::uint32_t flags;
    std::uint32_t third;
};

struct GetExtListBlock
{
    std::uint64_t value;
    std::uint32_t count; // in and out
    void* buffer;
};

struct GetDiskInfoBlock
{
    std::int32_t disk;
    void* records;
    std::uint32_t* count;
};

struct GetSgInfoBlock
{
    std::int32_t group;
    void* listArea;
    std::int32_t* listCapacity;
    std::uint64_t first;
    std::uint64_t second;
    std::uint32_t third;
    std::uint32_t fourth;
    std::uint32_t status;
    std::uint32_t sixth;
    char name[kNameSize];
};

// One descriptor control call, shaped like fcntl: the call's result, or -1 with errno set.
// The argument is the block's address for a request, the flags for F_SETFL.
typedef int (*ControlFunction)(int descriptor, int command, std::intptr_t argument);

// Replaces the control function and answers the one it replaces; null restores the stand-in,
// which fails every call with EINVAL without asking the system.
SONDREL_EXPORT ControlFunction SetControlFunction(ControlFunction function);

} // namespace cvapi
} // namespace zanderlin
