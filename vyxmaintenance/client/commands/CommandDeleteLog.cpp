/*
 * Sends the stored file name in a delete request, within the frame of ExecuteCall. The response is
 * not read, so SOAP_OK alone counts as success and any other result ends in ExecuteCall's failure
 * branch.
 */
#include "vyxmaintenance/client/commands/CommandDeleteLog.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandDeleteLog::CommandDeleteLog(const QString& serverUrl, const QString& fileName)
    : Command(serverUrl, ct_deletelog), mFileName(fileName)
{
}

void CommandDeleteLog::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogDeleteCollectionRequest request;
            request.LogFileName = QStringToWire(mFileName);
            vyx__LogDeleteCollectionResponse response;
            return proxy.LogDeleteCollection(endpoint, "", &request, response);
        });
}

CommandPtr CommandDeleteLog::Clone() const
{
    return CommandPtr(new CommandDeleteLog(*this));
}

} // namespace vyxmaintenance
