/*
 * Combines creating a collection and downloading it in one call. The request carries sources,
 * target folder and status; the answer's file goes into a DownloadTarget, which CallWithDownload
 * commits or abandons. ExecuteCall around it handles failed calls and exceptions.
 */
#include "vyxmaintenance/client/commands/CommandLogGather.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandLogGather::CommandLogGather(const QString& serverUrl, const QString& targetFolder,
                                   const LogEntryList& logSources)
    : Command(serverUrl, ct_loggather), mTargetFolder(targetFolder), mLogSources(logSources)
{
}

void CommandLogGather::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogCreateAndFetchCollectionRequest request;
            LogEntryList2SoapListPointer(&request.Sources, proxy.soap, mLogSources);
            request.LogFilePath = QStringToWire(mTargetFolder);
            CommandStatusPtr2SoapCommandStatusPointer(&request.Status, proxy.soap, GetStatus());
            vyx__LogCreateAndFetchCollectionResponse response;

            // Takes the folder in the same wire form as the request, plus the command's id. It has
            // to outlive CallWithDownload, since the bytes written are read from it for the log
            // record.
            vyxwsstreaming::DownloadTarget target(request.LogFilePath,
                                                  QStringToWire(GetStatus()->GetCommandId()));
            const int result = CallWithDownload(
                proxy, target,
                [&] { return proxy.LogCreateAndFetchCollection(endpoint, "", &request, response); });
            // A streamed attachment leaves its size field at 0: the record gives the bytes stored.
            if (GetState() == 2 && response.LogFile && response.LogFile->id)
            {
                // State 2 here means that Commit stored the file; SOAP_OK alone would also let a
                // failed Commit through. The type may be null and is then logged as an empty text.
                VYX_LOG_DOEXECUTE(5, "maintenance",
                                  "Got logfile " + request.LogFilePath +
                                      " size=" + std::to_string(target.BytesWritten()) +
                                      " type=" + (response.LogFile->type ? response.LogFile->type : "") +
                                      " through streaming DIME\n");
            }
            return result;
        });
}

CommandPtr CommandLogGather::Clone() const
{
    return CommandPtr(new CommandLogGather(*this));
}

} // namespace vyxmaintenance
