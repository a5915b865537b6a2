#pragma once

// gSOAP's DIME streaming hooks: received attachments are written to disk chunk by chunk, and a
// file can be sent the same way. Each hook reports on the task named by its handle's task id
// in the process-wide task status list, when that task is there.

#include <cstddef>

struct soap;

namespace vyxwsstreaming
{

// Longest target path accepted from the DIME options (PATH_MAX).
constexpr std::size_t MaxTargetPathLength = 4096;

// Receiving. The context's user field must be null or point to the call's DownloadTarget;
// without a target every attachment is refused.
void* CallbackDimeWriteOpen(struct soap* soap, const char* id, const char* type, const char* options);
int CallbackDimeWrite(struct soap* soap, void* handle, const char* bytes, std::size_t count);
void CallbackDimeWriteClose(struct soap* soap, void* handle);

// Sending; the handle is a WebServiceStreamIoWrapperSource.
void* CallbackDimeReadOpen(struct soap* soap, void* handle, const char* id, const char* type,
                           const char* options);
std::size_t CallbackDimeRead(struct soap* soap, void* handle, char* buffer, std::size_t size);
void CallbackDimeReadClose(struct soap* soap, void* handle);

} // namespace vyxwsstreaming
