// The StorNext requests. Linux has no StorNext client here: every control call goes through a
// replaceable function whose stand-in fails without a system call, so no foreign command
// number ever reaches fcntl and the status flag 0x80 (O_EXCL here) is never written.
#include "zanderlin/source/CvApi.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "zanderlin/source/linux/CvApiBlocks.h"

using namespace zanderlin::cvapi;

namespace
{

// Fails the way fcntl does, with errno set before the -1, because failure() reads errno to build
// the caller's result. With this function in place, a request made through request() returns
// EINVAL.
int unsupported(int, int, std::intptr_t)
{
    errno = EINVAL;
    return -1;
}

// A static inside the function is built on first use, so other static initialisers may already
// make calls. The atomic lets one thread swap the function while others are calling it.
std::atomic<ControlFunction>& controlFunction()
{
    static std::atomic<ControlFunction> function(&unsupported);
    return function;
}

// Loads the pointer anew for each call, so a replacement takes effect with the next control call,
// even between the two calls of changeSyncWriteFlag.
int control(int descriptor, int command, std::intptr_t argument)
{
    return controlFunction().load()(descriptor, command, argument);
}

// The error number of a failed call; never 0, so a failure cannot pass for success.
int failure()
{
    return errno != 0 ? errno : EIO;
}

// 0 or the error number of the failed request.
int request(int descriptor, int code, void* block)
{
    // Only -1 counts as failure; any other result, a positive one too, is reported as 0.
    return control(descriptor, code, reinterpret_cast<std::intptr_t>(block)) == -1 ? failure() : 0;
}

// F_SETFL replaces the whole set of status flags, so the present ones are read first and only the
// one bit is changed: 0x8002 becomes 0x8082 when setting and 0x8002 again when clearing. If the
// read fails, nothing is written. The two calls are not one atomic step, so changes to the flags
// of one descriptor must not overlap.
int changeSyncWriteFlag(int descriptor, bool set)
{
    const int flags = control(descriptor, F_GETFL, 0);
    if (flags == -1)
    {
        return failure();
    }
    const int changed = set ? (flags | kSyncWriteFlag) : (flags & ~kSyncWriteFlag);
    return control(descriptor, F_SETFL, changed) == -1 ? failure() : 0;
}

// At most size - 1 bytes and a NUL: the answer need not be terminated.
void copyName(char* target, const char* answer, std::size_t size)
{
    // With size 256, an answer that fills all 256 bytes is cut to 255 and index 255 takes the NUL.
    // The size must be at least 1, or size - 1 wraps around.
    const std::size_t length = strnlen(answer, size - 1);
    std::memcpy(target, answer, length);
    target[length] = '\0';
}

// Fields that a function does not fill go out as 0 and not as leftover stack bytes. The block must
// be a plain structure, since memset overwrites it bytewise.
template <class Block> Block zeroed()
{
    Block block;
    std::memset(&block, 0, sizeof(block));
    return block;
}

} // namespace

namespace zanderlin
{
namespace cvapi
{

ControlFunction SetControlFunction(ControlFunction function)
{
    return controlFunction().exchange(function ? function : &unsupported);
}

} // namespace cvapi
} // namespace zanderlin

// C linkage keeps the names unmangled. Where answers come back inside a block, they are copied to
// the caller only when the result is 0, so a failed request leaves those outputs as they were.
extern "C"
{

    // Both pointers are read before the request and written after it, so the caller must set the
    // values first.
    int CvApi_AllocSpace(int descriptor, uint64_t* first, uint64_t* second, uint64_t third, uint32_t fourth)
    {
        AllocSpaceBlock block = zeroed<AllocSpaceBlock>();
        block.first = *first;
        block.second = *second;
        block.third = third;
        block.fourth = fourth;
        const int result = request(descriptor, AllocSpaceRequest, &block);
        if (result == 0)
        {
            *first = block.first;
            *second = block.second;
        }
        return result;
    }

    // Only first and second are inputs; third and fourth are not read, so they may be
    // uninitialised.
    int CvApi_PunchHole(int descriptor, uint64_t* first, uint64_t* second, uint64_t* third, uint64_t* fourth)
    {
        PunchHoleBlock block = zeroed<PunchHoleBlock>();
        block.first = *first;
        block.second = *second;
        const int result = request(descriptor, PunchHoleRequest, &block);
        if (result == 0)
        {
            *first = block.first;
            *second = block.second;
            *third = block.third;
            *fourth = block.fourth;
        }
        return result;
    }

    // Bit 0 of the flags chooses the direction: set, the number goes in and the name comes out;
    // clear, the name goes in and the number comes out. When the name comes out, its buffer must
    // have room for 256 bytes.
    int CvApi_GetSgName(int descriptor, uint32_t flags, uint32_t* number, char* name)
    {
        GetSgNameBlock block = zeroed<GetSgNameBlock>();
        block.flags = flags;
        const bool byNumber = (flags & 1) != 0;
        if (byNumber)
        {
            block.number = *number;
        }
        else
        {
            // Copies the characters without the NUL; for a shorter name the zeroed field already
            // supplies it.
            std::memcpy(block.name, name, strnlen(name, kNameSize));
        }
        const int result = request(descriptor, GetSgNameRequest, &block);
        if (result == 0)
        {
            if (byNumber)
            {
                copyName(name, block.name, kNameSize);
            }
            else
            {
                *number = block.number;
            }
        }
        return result;
    }

    // The status flag is set before the request, and if that fails the request is not sent. A
    // nonzero option sends a block with the words 0, 256, 0, 0; option 0 sends a null argument.
    int CvApi_EnableRtio(int descriptor, int option)
    {
        const int flagError = CvSetUnixRtio(descriptor);
        if (flagError != 0)
        {
            return flagError;
        }
        EnableRtioBlock block = zeroed<EnableRtioBlock>();
        block.words[1] = 256;
        const int result = request(descriptor, EnableRtioRequest, option != 0 ? &block : nullptr);
        if (result != 0)
        {
            // The result of this step is dropped, so the caller learns why the request itself
            // failed.
            CvClearUnixRtio(descriptor);
        }
        return result;
    }

    // Mirrors CvApi_EnableRtio: the flag is cleared first, and set again if the request fails.
    int CvApi_DisableRtio(int descriptor)
    {
        const int flagError = CvClearUnixRtio(descriptor);
        if (flagError != 0)
        {
            return flagError;
        }
        const int result = request(descriptor, DisableRtioRequest, nullptr);
        if (result != 0)
        {
            // A failed restore outranks the first error: if the request gives EINVAL and setting
            // the flag gives EBADF, the caller gets EBADF.
            const int restoreError = CvSetUnixRtio(descriptor);
            return restoreError != 0 ? restoreError : result;
        }
        return 0;
    }

    // The request code says it all, so the argument is null; the other calls with a null argument
    // work alike.
    int CvApi_SetConcWrite(int descriptor)
    {
        return request(descriptor, SetConcWriteRequest, nullptr);
    }

    int CvApi_ClearConcWrite(int descriptor)
    {
        return request(descriptor, ClearConcWriteRequest, nullptr);
    }

    // The caller's record is itself the argument, with no block between. Its size and layout must
    // therefore be what the control function expects, and nothing is copied or checked here.
    int CvApi_CvFstat(int descriptor, void* record)
    {
        return request(descriptor, CvFstatRequest, record);
    }

    int CvApi_GetAffinity(int descriptor, uint64_t* affinity)
    {
        AffinityBlock block = zeroed<AffinityBlock>();
        const int result = request(descriptor, GetAffinityRequest, &block);
        if (result == 0)
        {
            *affinity = block.affinity;
        }
        return result;
    }

    int CvApi_SwapExtents(int descriptor, uint64_t value, uint32_t flags)
    {
        SwapExtentsBlock block = zeroed<SwapExtentsBlock>();
        block.value = value;
        block.flags = flags;
        return request(descriptor, SwapExtentsRequest, &block);
    }

    // The location must have room for 72 bytes: the 8-byte position, as the request left it, and
    // then the 64-byte answer.
    int CvApi_GetPhysLoc(int descriptor, uint64_t position, void* location)
    {
        // Stops the build if a changed block would make the copy below write a different number of
        // bytes into the caller's buffer.
        static_assert(sizeof(GetPhysLocBlock) == 72, "the answer is 72 bytes");
        GetPhysLocBlock block = zeroed<GetPhysLocBlock>();
        block.position = position;
        const int result = request(descriptor, GetPhysLocRequest, &block);
        if (result == 0)
        {
            std::memcpy(location, &block, sizeof(block));
        }
        return result;
    }

    int CvApi_SetRdHoleFail(int descriptor)
    {
        return request(descriptor, SetRdHoleFailRequest, nullptr);
    }

    int CvApi_ClearRdHoleFail(int descriptor)
    {
        return request(descriptor, ClearRdHoleFailRequest, nullptr);
    }

    // The size goes in as 64 and comes back through the last pointer, so it still reads 64 if the
    // control function leaves that field alone.
    int CvApi_GetRtio(int descriptor, uint32_t value, uint32_t* first, uint32_t* second, uint32_t* third,
                      uint32_t* fourth, uint32_t* size)
    {
        GetRtioBlock block = zeroed<GetRtioBlock>();
        block.size = 64;
        block.value = value;
        const int result = request(descriptor, GetRtioRequest, &block);
        if (result == 0)
        {
            *first = block.first;
            *second = block.second;
            *third = block.third;
            *fourth = block.fourth;
            *size = block.size;
        }
        return result;
    }

    // Uses the same block as CvApi_GetAffinity, but the value only travels inwards.
    int CvApi_SetAffinity(int descriptor, uint64_t affinity)
    {
        AffinityBlock block = zeroed<AffinityBlock>();
        block.affinity = affinity;
        return request(descriptor, SetAffinityRequest, &block);
    }

    int CvApi_SetQuota(int descriptor, const char* name, uint32_t first, uint32_t second, uint64_t third,
                       uint64_t fourth)
    {
        // The name must fit together with its NUL: 255 bytes pass, 256 are refused before any
        // request is made. This check keeps the strcpy below inside the field.
        if (strnlen(name, kNameSize) >= kNameSize)
        {
            return EINVAL;
        }
        SetQuotaBlock block = zeroed<SetQuotaBlock>();
        std::strcpy(block.name, name);
        block.first = first;
        block.second = second;
        block.third = third;
        block.fourth = fourth;
        return request(descriptor, SetQuotaRequest, &block);
    }

    int CvApi_GetQuota(int descriptor, uint32_t type, const char* name, void* quota)
    {
        // Same limit as in CvApi_SetQuota, for the same strcpy.
        if (strnlen(name, kNameSize) >= kNameSize)
        {
            return EINVAL;
        }
        GetQuotaBlock block = zeroed<GetQuotaBlock>();
        block.type = type;
        std::strcpy(block.name, name);
        const int result = request(descriptor, GetQuotaRequest, &block);
        if (result == 0)
        {
            // The caller's buffer must hold 32 bytes, the size of the quota field.
            std::memcpy(quota, block.quota, sizeof(block.quota));
        }
        return result;
    }

    int CvApi_GetPerfectFitStatus(int descriptor, uint32_t* status)
    {
        PerfectFitBlock block = zeroed<PerfectFitBlock>();
        const int result = request(descriptor, GetPerfectFitStatusRequest, &block);
        if (result == 0)
        {
            *status = block.status;
        }
        return result;
    }

    int CvApi_LoadExtents(int descriptor, uint64_t first, uint64_t second)
    {
        LoadExtentsBlock block = zeroed<LoadExtentsBlock>();
        block.first = first;
        block.second = second;
        return request(descriptor, LoadExtentsRequest, &block);
    }

    int CvApi_CvOpenStat(int descriptor, void* record)
    {
        return request(descriptor, CvOpenStatRequest, record);
    }

    int CvApi_BulkCreate(int descriptor, void* record)
    {
        return request(descriptor, BulkCreateRequest, record);
    }

    int CvApi_BulkFlush(int descriptor)
    {
        return request(descriptor, BulkFlushRequest, nullptr);
    }

    // Only inOut is copied back; the buffer is handed on as a pointer, so it must stay valid
    // during the call.
    int CvApi_QosClientStats(int descriptor, uint32_t* inOut, uint32_t value, void* buffer)
    {
        QosClientStatsBlock block = zeroed<QosClientStatsBlock>();
        block.inOut = *inOut;
        block.value = value;
        block.buffer = buffer;
        const int result = request(descriptor, QosClientStatsRequest, &block);
        if (result == 0)
        {
            *inOut = block.inOut;
        }
        return result;
    }

    int CvApi_SetFileSize(int descriptor, uint64_t size)
    {
        FileSizeBlock block = zeroed<FileSizeBlock>();
        block.size = size;
        return request(descriptor, SetFileSizeRequest, &block);
    }

    int CvApi_StatPlus(int descriptor, void* record)
    {
        return request(descriptor, StatPlusRequest, record);
    }

    int CvApi_StatFs(int descriptor, void* record)
    {
        return request(descriptor, StatFsRequest, record);
    }

    // The parameters come as second, then first, the reverse of the block's order. A call with 10
    // and 20 puts 20 into block.first and 10 into block.second.
    int CvApi_VerifyAlloc(int descriptor, uint64_t second, uint64_t first, uint32_t third)
    {
        VerifyAllocBlock block = zeroed<VerifyAllocBlock>();
        block.first = first;
        block.second = second;
        block.third = third;
        return request(descriptor, VerifyAllocRequest, &block);
    }

    int CvApi_SetPerfectFitStatus(int descriptor, int enable)
    {
        SetPerfectFitStatusBlock block = zeroed<SetPerfectFitStatusBlock>();
        // Any nonzero value is sent as 1, so 5 and -1 both mean 1.
        block.enable = enable != 0 ? 1 : 0;
        return request(descriptor, SetPerfectFitStatusRequest, &block);
    }

    // The status flag follows the request's flags: bit 3 asks to set or clear it by the value,
    // bit 7 forces it. A failed request turns the flag the other way.
    int CvApi_SetRtio(int descriptor, uint32_t* inOut, uint32_t flags, uint32_t third)
    {
        const bool force = (flags & 0x80) != 0;
        bool setFlag = false;
        int flagError = 0;
        // With flags 8, a value of 5 sets the status flag and 0 clears it; with 0x88, 0 sets it
        // too. Without bit 3, a value of 0 or the force bit clears it, and a value of 5 with flags
        // 0 leaves it alone.
        if ((flags & 8) != 0)
        {
            setFlag = *inOut != 0 || force;
            flagError = setFlag ? CvSetUnixRtio(descriptor) : CvClearUnixRtio(descriptor);
        }
        else if (*inOut == 0 || force)
        {
            flagError = CvClearUnixRtio(descriptor);
        }
        // The request is not sent when the status flag could not be changed, and the caller's
        // value stays as it was.
        if (flagError != 0)
        {
            return flagError;
        }
        SetRtioBlock block = zeroed<SetRtioBlock>();
        block.inOut = *inOut;
        block.flags = flags;
        block.third = third;
        const int result = request(descriptor, SetRtioRequest, &block);
        if (result != 0)
        {
            // Whether turning the flag worked is not reported; the caller gets the request's own
            // error.
            if (setFlag)
            {
                CvClearUnixRtio(descriptor);
            }
            else
            {
                CvSetUnixRtio(descriptor);
            }
            return result;
        }
        *inOut = block.inOut;
        return 0;
    }

    // The count is read before the request and overwritten after a successful one, so a caller
    // that repeats the call must set it again.
    int CvApi_GetExtList(int descriptor, uint64_t value, uint32_t* count, void* buffer)
    {
        GetExtListBlock block = zeroed<GetExtListBlock>();
        block.value = value;
        block.count = *count;
        block.buffer = buffer;
        const int result = request(descriptor, GetExtListRequest, &block);
        if (result == 0)
        {
            *count = block.count;
        }
        return result;
    }

    int CvApi_GetVerInfo(int descriptor, void* record)
    {
        return request(descriptor, GetVerInfoRequest, record);
    }

    // Returns the raw control result, unlike its neighbours: a failure is -1 with the reason in
    // errno, not an error number. The count is passed on as a pointer, so nothing is copied back
    // here.
    int CvApi_GetDiskInfo(int descriptor, int disk, void* records, uint32_t* count)
    {
        GetDiskInfoBlock block = zeroed<GetDiskInfoBlock>();
        block.disk = disk;
        block.records = records;
        block.count = count;
        return control(descriptor, GetDiskInfoRequest, reinterpret_cast<std::intptr_t>(&block));
    }

    // The list area and its capacity are passed on as pointers, while the other answers return
    // through the block. The name buffer must have room for 256 bytes.
    int CvApi_GetSgInfo(int descriptor, int group, uint64_t* first, uint64_t* second, uint32_t* third,
                        uint32_t* fourth, uint32_t* status, uint32_t* sixth, char* name, void* listArea,
                        int32_t* listCapacity)
    {
        GetSgInfoBlock block = zeroed<GetSgInfoBlock>();
        block.group = group;
        block.listArea = listArea;
        block.listCapacity = listCapacity;
        const int result = request(descriptor, GetSgInfoRequest, &block);
        if (result == 0)
        {
            *first = block.first;
            *second = block.second;
            *third = block.third;
            *fourth = block.fourth;
            *status = block.status;
            *sixth = block.sixth;
            copyName(name, block.name, kNameSize);
        }
        return result;
    }

    // Returns 0 or an error number, which the Rtio functions above pass on unchanged.
    int CvSetUnixRtio(int descriptor)
    {
        return changeSyncWriteFlag(descriptor, true);
    }

    int CvClearUnixRtio(int descriptor)
    {
        return changeSyncWriteFlag(descriptor, false);
    }

    // Goes straight to the system, not through the control function. It returns a descriptor, or
    // -1 with errno set, so 0 is no success code here. The caller owns the descriptor and gives it
    // back through CvApi_BulkCloseTargetDir.
    int CvApi_BulkOpenTargetDir(const char* path)
    {
        return open(path, O_RDONLY | O_CLOEXEC);
    }

    int CvApi_BulkCloseTargetDir(int descriptor)
    {
        // Not repeated after EINTR: Linux has already released the number, and a second close
        // could hit a descriptor that another thread has just opened.
        return close(descriptor) == 0 ? 0 : failure();
    }
}
