/*
 * Sends one parameterless request that deletes the server's collections. The answer holds nothing
 * to take over, so the lambda leaves the state at 1 and ExecuteCall raises it to 2 once the call
 * returns SOAP_OK.
 */
#include "vyxmaintenance/client/commands/CommandClearLogEntries.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandClearLogEntries::CommandClearLogEntries(const QString& serverUrl) : Command(serverUrl, ct_cleanlogs) {}

void CommandClearLogEntries::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogDeleteAllCollectionsRequest request;
            vyx__LogDeleteAllCollectionsResponse response;
            return proxy.LogDeleteAllCollections(endpoint, "", &request, response);
        });
}

CommandPtr CommandClearLogEntries::Clone() const
{
    return CommandPtr(new CommandClearLogEntries(*this));
}

} // namespace vyxmaintenance
