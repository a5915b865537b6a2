/*
 * Asks the server for the names of its collections and takes them over in the order of the answer.
 * Names are converted only after the whole response has passed the check for exact texts.
 */
#include "vyxmaintenance/client/commands/CommandListLogCollections.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandListLogCollections::CommandListLogCollections(const QString& serverUrl)
    : Command(serverUrl, ct_listcollections)
{
}

void CommandListLogCollections::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogListCollectionsRequest request;
            vyx__LogListCollectionsResponse response;
            const int result = proxy.LogListCollections(endpoint, "", &request, response);
            if (result == SOAP_OK && !HasExactTexts(response))
            {
                FailUnreadable(InexactAnswerCause);
            }
            else if (result == SOAP_OK)
            {
                SetState(2);
                for (const std::string& name : response.LogCollection)
                {
                    // Appends without clearing, so a second run of the same object would list the
                    // names twice; CommandPollWorkerListLogCollections makes a new command per URL
                    // and tick.
                    mLogCollections << WireToQString(name);
                }
            }
            return result;
        });
}

CommandPtr CommandListLogCollections::Clone() const
{
    return CommandPtr(new CommandListLogCollections(*this));
}

} // namespace vyxmaintenance
