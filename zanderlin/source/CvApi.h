#pragma once

#include <stdint.h>

#include "zanderlin/source/SondrelExport.h"

// Control requests of the StorNext cluster file system, one request each, on an open
// descriptor of a file or of the volume root. Each answers 0 or the error number of the
// failed request and copies its answers to the caller only on success; CvApi_GetDiskInfo
// answers the raw result (0 or -1) and CvApi_BulkOpenTargetDir a descriptor. A host without
// the file system fails every request with EINVAL.
extern "C"
{

    SONDREL_EXPORT int CvApi_AllocSpace(int descriptor, uint64_t* first, uint64_t* second, uint64_t third,
                                        uint32_t fourth);
    SONDREL_EXPORT int CvApi_PunchHole(int descriptor, uint64_t* first, uint64_t* second, uint64_t* third,
                                       uint64_t* fourth);
    // With flag bit 0 set the group is named by number and its name (256 bytes) is answered;
    // otherwise by name and its number is answered.
    SONDREL_EXPORT int CvApi_GetSgName(int descriptor, uint32_t flags, uint32_t* number, char* name);
    SONDREL_EXPORT int CvApi_EnableRtio(int descriptor, int option);
    SONDREL_EXPORT int CvApi_DisableRtio(int descriptor);
    SONDREL_EXPORT int CvApi_SetConcWrite(int descriptor);
    SONDREL_EXPORT int CvApi_ClearConcWrite(int descriptor);
    SONDREL_EXPORT int CvApi_CvFstat(int descriptor, void* record);
    SONDREL_EXPORT int CvApi_GetAffinity(int descriptor, uint64_t* affinity);
    SONDREL_EXPORT int CvApi_SwapExtents(int descriptor, uint64_t value, uint32_t flags);
    // location receives the 72 bytes of the answer.
    SONDREL_EXPORT int CvApi_GetPhysLoc(int descriptor, uint64_t position, void* location);
    SONDREL_EXPORT int CvApi_SetRdHoleFail(int descriptor);
    SONDREL_EXPORT int CvApi_ClearRdHoleFail(int descriptor);
    SONDREL_EXPORT int CvApi_GetRtio(int descriptor, uint32_t value, uint32_t* first, uint32_t* second,
                                     uint32_t* third, uint32_t* fourth, uint32_t* size);
    SONDREL_EXPORT int CvApi_SetAffinity(int descriptor, uint64_t affinity);
    // Quota names must be shorter than 256 bytes; a longer one is refused with EINVAL.
    SONDREL_EXPORT int CvApi_SetQuota(int descriptor, const char* name, uint32_t first, uint32_t second,
                                      uint64_t third, uint64_t fourth);
    // quota receives the 32 bytes of the answer.
    SONDREL_EXPORT int CvApi_GetQuota(int descriptor, uint32_t type, const char* name, void* quota);
    SONDREL_EXPORT int CvApi_GetPerfectFitStatus(int descriptor, uint32_t* status);
    SONDREL_EXPORT int CvApi_LoadExtents(int descriptor, uint64_t first, uint64_t second);
    SONDREL_EXPORT int CvApi_CvOpenStat(int descriptor, void* record);
    SONDREL_EXPORT int CvApi_BulkCreate(int descriptor, void* record);
    SONDREL_EXPORT int CvApi_BulkFlush(int descriptor);
    SONDREL_EXPORT int CvApi_QosClientStats(int descriptor, uint32_t* inOut, uint32_t value, void* buffer);
    SONDREL_EXPORT int CvApi_SetFileSize(int descriptor, uint64_t size);
    SONDREL_EXPORT int CvApi_StatPlus(int descriptor, void* record);
    SONDREL_EXPORT int CvApi_StatFs(int descriptor, void* record);
    SONDREL_EXPORT int CvApi_VerifyAlloc(int descriptor, uint64_t second, uint64_t first, uint32_t third);
    SONDREL_EXPORT int CvApi_SetPerfectFitStatus(int descriptor, int enable);
    SONDREL_EXPORT int CvApi_SetRtio(int descriptor, uint32_t* inOut, uint32_t flags, uint32_t third);
    SONDREL_EXPORT int CvApi_GetExtList(int descriptor, uint64_t value, uint32_t* count, void* buffer);
    SONDREL_EXPORT int CvApi_GetVerInfo(int descriptor, void* record);
    SONDREL_EXPORT int CvApi_GetDiskInfo(int descriptor, int disk, void* records, uint32_t* count);
    // name receives at most 255 bytes and a NUL.
    SONDREL_EXPORT int CvApi_GetSgInfo(int descriptor, int group, uint64_t* first, uint64_t* second,
                                       uint32_t* third, uint32_t* fourth, uint32_t* status, uint32_t* sixth,
                                       char* name, void* listArea, int32_t* listCapacity);

    // The descriptor's synchronous-write status flag.
    SONDREL_EXPORT int CvSetUnixRtio(int descriptor);
    SONDREL_EXPORT int CvClearUnixRtio(int descriptor);

    SONDREL_EXPORT int CvApi_BulkOpenTargetDir(const char* path);
    SONDREL_EXPORT int CvApi_BulkCloseTargetDir(int descriptor);
}
