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
            const int result = proxy.LogDeleteAllCollections(endpoint, "", &request, response);
            if (result == SOAP_OK)
            {
                SetState(2);
            }
            return result;
        });
}

CommandPtr CommandClearLogEntries::Clone() const
{
    return CommandPtr(new CommandClearLogEntries(*this));
}

} // namespace vyxmaintenance
