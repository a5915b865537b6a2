/*
 * Connects gSOAP's DIME hooks to files on disk. On receiving, the open hook checks the option
 * field, lets the DownloadTarget in soap->user create the part file and returns a sink as the
 * handle; the write hook feeds that sink, and the close hook deletes it and tells the target how
 * the transfer ended. On sending, the caller's source is itself the handle, and the close hook
 * deletes it. A receiving failure goes to the runtime through soap->error and to the target as a
 * sentence. The final file name is not given here but by DownloadTarget::Commit.
 */
#include "vyxmaintenance/wsstreaming/WebserviceStreamingFunctions.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include <stdsoap2.h>

#include "vyxcore/base/LogRecord.h"
#include "vyxmaintenance/CommandStatusList.h"
#include "vyxmaintenance/wsstreaming/DownloadTarget.h"
#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSink.h"
#include "vyxmaintenance/wsstreaming/WebServiceStreamIoWrapperSource.h"
#include "zanderlin/source/LocaleText.h"

namespace vyxwsstreaming
{
namespace
{
const char* const Component = "maintenance";
// Logged both for a missing option field and for an exception while opening; the sentence kept in
// the target tells the two apart. The tests look for this text literally.
const char* const OpenFailedText = "CallbackDimeWriteOpen - !pDimeOption. \n Abort file streaming.";
const char* const StreamingAbortedText = "Error while streaming file. Streaming aborted.";

// The task of a transfer, found in the process-wide list, which stays write-locked while this
// lives; an empty status when the list does not hold it.
struct TaskLookup
{
    explicit TaskLookup(const std::string& taskId)
        : list(vyxmaintenance::CommandStatusList::GetInstance()),
          status(list ? list->Find(QString::fromUtf8(taskId.c_str())) : vyxmaintenance::CommandStatusPtr())
    {
    }

    // Must stay declared before status: members are built in this order, so the list is locked
    // when Find runs, and on destruction status goes before the lock does.
    VyxCore::TWriteLockedPtr<vyxmaintenance::CommandStatusList> list;
    vyxmaintenance::CommandStatusPtr status;
};

// The status must not be null; the hooks check it before they call this.
void MarkFailed(const vyxmaintenance::CommandStatusPtr& status, const char* errorText)
{
    status->SetCommandState(vyxmaintenance::cs_failed);
    status->SetErrorDetails(errorText);
}

// Keeps the cause for the call's target, if any, so that the command can name it first.
void RecordFailure(struct soap* soap, const std::string& cause)
{
    DownloadTarget* target = static_cast<DownloadTarget*>(soap->user);
    if (target && !cause.empty())
    {
        target->SetFailure(cause);
    }
}

// "<the system's cause>: <what> <the part file>." for a write or close of the received file that
// failed; empty without a target (no file was asked for, so none was written).
std::string WriteFailure(struct soap* soap, int error, const std::string& what)
{
    const DownloadTarget* target = static_cast<const DownloadTarget*>(soap->user);
    if (!target)
    {
        return std::string();
    }
    // An error number of 0 becomes EIO, so that the sentence never starts with a success text.
    // PartPathNow is used because the folder may have been renamed since the transfer began.
    return zanderlin::LocaleText::ErrorMessage(error != 0 ? error : EIO) + ": " + what +
           target->PartPathNow() + ".";
}

void* RefuseOpen(struct soap* soap, int error, const std::string& why, const std::string& cause)
{
    VYX_LOG(3, 0, Component, "CallbackDimeWriteOpen - " + why + ". \n Abort file streaming.");
    RecordFailure(soap, cause);
    // Null alone is not a refusal: without an error set, gSOAP would go on and keep the attachment
    // in memory.
    soap->error = error;
    return nullptr;
}
} // namespace

void* CallbackDimeWriteOpen(struct soap* soap, const char* id, const char* type, const char* options)
{
    if (!options)
    {
        VYX_LOG(3, 0, Component, OpenFailedText);
        RecordFailure(soap, "The attachment named no target path.");
        soap->error = SOAP_DIME_ERROR;
        return nullptr;
    }
    // The path's length stands in bytes 2 and 3, high byte first: 0x01 0x00 gives 256. Without the
    // casts a byte of 0x80 or more would count as negative where char is signed.
    const std::size_t length =
        (static_cast<unsigned char>(options[2]) << 8) | static_cast<unsigned char>(options[3]);
    if (length < 3)
    {
        RecordFailure(soap, "The attachment's target path has a declared length of " +
                                std::to_string(length) + " bytes, below the least of 3.");
        soap->error = SOAP_EOF;
        return nullptr;
    }
    // Two bytes can declare up to 65535, so this has to come before the search below, which it
    // limits to MaxTargetPathLength bytes.
    if (length > MaxTargetPathLength)
    {
        return RefuseOpen(soap, SOAP_DIME_ERROR, "the declared path length exceeds the limit",
                          "The attachment's target path has a declared length of " + std::to_string(length) +
                              " bytes, beyond the limit of " + std::to_string(MaxTargetPathLength) + ".");
    }
    // The runtime ends the option field with a NUL of its own, so a declared length beyond the
    // field meets that NUL first, just like a NUL inside the path: which one it is cannot be told
    // without reading past the field.
    if (const void* nul = std::memchr(options + 4, '\0', length))
    {
        // Counted from 0 at the path's first byte: a 10-byte path declared as 50 bytes meets the
        // runtime's NUL at 10.
        const std::size_t position = static_cast<std::size_t>(static_cast<const char*>(nul) - (options + 4));
        return RefuseOpen(
            soap, SOAP_DIME_ERROR, "the target path holds a NUL byte within its declared length",
            "The attachment's target path holds a NUL byte at byte " + std::to_string(position) +
                " of its declared length of " + std::to_string(length) +
                " bytes (a NUL in the path or a length beyond the option data).");
    }
    DownloadTarget* target = static_cast<DownloadTarget*>(soap->user);
    if (!target)
    {
        return RefuseOpen(soap, SOAP_DIME_ERROR, "no file was asked for", std::string());
    }
    try
    {
        int partFile = -1;
        std::string reason;
        if (!target->Begin(std::string(options + 4, length), partFile, reason))
        {
            return RefuseOpen(soap, SOAP_DIME_ERROR, "refused the target path: " + reason,
                              "Refused the target path: " + reason + ".");
        }
        // The sink owns the descriptor from here on, so an exception further down closes the file
        // before the catch block runs.
        std::unique_ptr<WebServiceStreamIoWrapperSink> sink(
            new WebServiceStreamIoWrapperSink(partFile, target->TaskId()));
        {
            // The inner block gives the list's lock back before target->Received, which may lead
            // into the caller's ReceiveReport.
            TaskLookup task(sink->TaskId());
            if (task.status)
            {
                task.status->SetProgressDetails("Started streaming of file");
            }
        }
        // A record that is not chunked carries the whole file, so its length is the file's size;
        // a chunked one gives only its first chunk's.
        target->SetExpectedSize(
            (soap->dime.flags & SOAP_DIME_CF) ? -1 : static_cast<std::int64_t>(soap->dime.size));
        // Without a part file there is no progress to announce, yet the sink is still returned:
        // its first write fails the reply, and the target keeps the cause that Begin found.
        if (partFile >= 0)
        {
            target->Received(0);
        }
        // The runtime carries the sink as a plain pointer from here; CallbackDimeWriteClose takes
        // ownership back and deletes it.
        return sink.release();
    }
    catch (const std::exception& error)
    {
        VYX_LOG(3, 0, Component, OpenFailedText);
        target->SetFailure(zanderlin::LocaleText::ExceptionMessage(error) +
                           ": could not open the file for the log collection.");
        // No handle goes back, so the close hook will not run for this attachment and the target
        // has to be told of the end here.
        target->End(false, 0);
        soap->error = SOAP_EOF;
        return nullptr;
    }
}

int CallbackDimeWrite(struct soap* soap, void* handle, const char* bytes, std::size_t count)
{
    WebServiceStreamIoWrapperSink* sink = static_cast<WebServiceStreamIoWrapperSink*>(handle);
    if (!sink || count == 0)
    {
        return SOAP_OK;
    }
    while (count > 0)
    {
        // A count above LONG_MAX would turn negative in the cast, and the sink takes nothing for a
        // negative count, so such a block goes in several pieces.
        const long chunk = static_cast<long>(count < static_cast<std::size_t>(LONG_MAX) ? count : LONG_MAX);
        const long written = sink->WriteToFile(bytes, chunk);
        if (written <= 0)
        {
            VYX_LOG(3, 0, Component,
                    "CallbackDimeWrite - !nwritten. \n Could not write to file properly. Abort streaming.");
            RecordFailure(soap, WriteFailure(soap, sink->WriteError(),
                                             "could not write the received log collection to "));
            soap->error = SOAP_EOF;
            return SOAP_EOF;
        }
        // The system may take only part of a block: with room for 1808 bytes, a block of 8192
        // advances by 1808, and the next round, for the other 6384, meets the error.
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    if (DownloadTarget* target = static_cast<DownloadTarget*>(soap->user))
    {
        target->Received(sink->BytesWritten());
    }
    return SOAP_OK;
}

void CallbackDimeWriteClose(struct soap* soap, void* handle)
{
    WebServiceStreamIoWrapperSink* sink = static_cast<WebServiceStreamIoWrapperSink*>(handle);
    if (!sink)
    {
        VYX_LOG(3, 0, Component,
                "CallbackDimeWriteClose - !p_async_handler. \n Could not close written file properly.");
        return;
    }
    std::unique_ptr<WebServiceStreamIoWrapperSink> owned(sink);
    // The runtime closes after a failed transfer too; its error tells the two apart.
    const bool closed = owned->Close();
    const bool complete = closed && soap->error == SOAP_OK;
    if (DownloadTarget* target = static_cast<DownloadTarget*>(soap->user))
    {
        if (!closed)
        {
            // A failed close is named first, otherwise the failed write. The target keeps the
            // first cause it was given, so one recorded by CallbackDimeWrite or Begin stands.
            target->SetFailure(owned->CloseError() != 0
                                   ? WriteFailure(soap, owned->CloseError(),
                                                  "could not finish writing the received log collection to ")
                                   : WriteFailure(soap, owned->WriteError(),
                                                  "could not write the received log collection to "));
        }
        target->End(complete, owned->BytesWritten());
    }
    // Looked up only after target->End, so that whoever finds the task finished also finds the
    // target ended.
    TaskLookup task(owned->TaskId());
    if (task.status)
    {
        if (complete)
        {
            task.status->SetProgressDetails("Finished streaming of file");
            task.status->AdvanceCommandPhase();
        }
        else
        {
            MarkFailed(task.status, StreamingAbortedText);
        }
    }
    owned.reset();
}

// The handle must be a source made with new: it is passed through unchanged, and
// CallbackDimeReadClose deletes it.
void* CallbackDimeReadOpen(struct soap* soap, void* handle, const char* id, const char* type,
                           const char* options)
{
    WebServiceStreamIoWrapperSource* source = static_cast<WebServiceStreamIoWrapperSource*>(handle);
    if (!source)
    {
        VYX_LOG(3, 0, Component,
                "CallbackDimeReadOpen - !p_async_handler provided. Cancel streaming and transfer.");
        soap->error = SOAP_EOM;
        return nullptr;
    }
    TaskLookup task(source->TaskId());
    if (task.status)
    {
        task.status->SetProgressDetails("Started streaming of file");
    }
    return handle;
}

std::size_t CallbackDimeRead(struct soap* soap, void* handle, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
    {
        VYX_LOG(3, 0, Component,
                "CallbackDimeRead - !pSourceBuffer || bytesToRead <= 0. \n Abort file streaming.");
        return 0;
    }
    WebServiceStreamIoWrapperSource* source = static_cast<WebServiceStreamIoWrapperSource*>(handle);
    if (!source)
    {
        return 0;
    }
    const long read = source->ReadFromFile(
        buffer, static_cast<long>(size < static_cast<std::size_t>(LONG_MAX) ? size : LONG_MAX));
    // Looked up after the read, so that the process-wide list is not locked while the disk works.
    TaskLookup task(source->TaskId());
    if (read < 0)
    {
        VYX_LOG(3, 0, Component, "CallbackDimeRead - ReadFromFile()== -1. \n Abort file streaming.");
        if (task.status)
        {
            MarkFailed(task.status, "Error reading from log collection for streaming.");
        }
        // The return type is unsigned, so -1 would become an enormous count. Zero therefore stands
        // for a failed read as well as for the end of the file, and only the log and the task tell
        // them apart.
        return 0;
    }
    if (task.status)
    {
        task.status->SetProgressPercent(source->GetReadPercents());
    }
    return static_cast<std::size_t>(read);
}

void CallbackDimeReadClose(struct soap* soap, void* handle)
{
    WebServiceStreamIoWrapperSource* source = static_cast<WebServiceStreamIoWrapperSource*>(handle);
    if (!source)
    {
        VYX_LOG(
            3, 0, Component,
            "CallbackDimeReadClose - !p_async_handler provided. Transferred file won't be closed properly");
        return;
    }
    std::unique_ptr<WebServiceStreamIoWrapperSource> owned(source);
    TaskLookup task(owned->TaskId());
    if (task.status)
    {
        // Judged by the bytes read: a source of 10 bytes that stopped after 4 marks the task
        // failed, and so does a file that gave more than its stated size.
        if (owned->IsReadComplete())
        {
            task.status->SetProgressDetails("Finished streaming of file");
            task.status->AdvanceCommandPhase();
        }
        else
        {
            MarkFailed(task.status, StreamingAbortedText);
        }
    }
    // Closes the file while the list is still locked. Left to the end of the scope, task would go
    // first, and another thread could find the task finished in the list with the file still open.
    owned.reset();
}

} // namespace vyxwsstreaming
