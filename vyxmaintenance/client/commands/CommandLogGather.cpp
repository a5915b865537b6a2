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

            const int result = CallWithDownload(
                proxy, request.LogFilePath,
                [&] { return proxy.LogCreateAndFetchCollection(endpoint, "", &request, response); });
            if (result == SOAP_OK && response.LogFile && response.LogFile->id)
            {
                VYX_LOG_DOEXECUTE(5, "maintenance",
                                  "Got logfile " + request.LogFilePath +
                                      " size=" + std::to_string(response.LogFile->__size) +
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
