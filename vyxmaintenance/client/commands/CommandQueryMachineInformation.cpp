/*
 * Asks the server for its name and two version texts and keeps them in the command. The three are
 * taken over together, only after the call succeeded and the response passed the check for exact
 * texts.
 */
#include "vyxmaintenance/client/commands/CommandQueryMachineInformation.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandQueryMachineInformation::CommandQueryMachineInformation(const QString& serverUrl)
    : Command(serverUrl, ct_querymachinfo)
{
}

void CommandQueryMachineInformation::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__ServiceFetchInformationRequest request;
            vyx__ServiceFetchInformationResponse response;
            const int result = proxy.ServiceFetchInformation(endpoint, "", &request, response);
            if (result == SOAP_OK && !HasExactTexts(response))
            {
                // None of the three fields is touched on this path, so a new command keeps them
                // empty.
                FailUnreadable(InexactAnswerCause);
            }
            else if (result == SOAP_OK)
            {
                SetState(2);
                mServiceVersion = WireToQString(response.ServiceVersion);
                mSoftwareVersion = WireToQString(response.SoftwareVersion);
                mServerName = WireToQString(response.Name);
            }
            // Also SOAP_OK for an unreadable answer: ExecuteCall then skips its own failure
            // branch, and the one reported here remains.
            return result;
        });
}

CommandPtr CommandQueryMachineInformation::Clone() const
{
    return CommandPtr(new CommandQueryMachineInformation(*this));
}

} // namespace vyxmaintenance
