/*
 * Sends the log sources together with the command's status and gets no file back. The response is
 * not read: SOAP_OK alone lets ExecuteCall move the state from 1 to 2.
 */
#include "vyxmaintenance/client/commands/CommandCollectLog.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandCollectLog::CommandCollectLog(const QString& serverUrl, const LogEntryList& logSources)
    : Command(serverUrl, ct_collectlog), mLogSources(logSources)
{
}

void CommandCollectLog::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogCreateCollectionRequest request;
            // Both conversions take proxy.soap, so they can only run in here, where ExecuteCall's
            // proxy exists.
            LogEntryList2SoapListPointer(&request.Sources, proxy.soap, mLogSources);
            CommandStatusPtr2SoapCommandStatusPointer(&request.Status, proxy.soap, GetStatus());
            vyx__LogCreateCollectionResponse response;
            return proxy.LogCreateCollection(endpoint, "", &request, response);
        });
}

CommandPtr CommandCollectLog::Clone() const
{
    return CommandPtr(new CommandCollectLog(*this));
}

} // namespace vyxmaintenance
