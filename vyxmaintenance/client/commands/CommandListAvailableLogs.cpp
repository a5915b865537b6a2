/*
 * Asks the server for its log sources and converts the answer into the command's own list. An
 * answer passes two hurdles after SOAP_OK: its texts must be exact, and each source must convert.
 */
#include "vyxmaintenance/client/commands/CommandListAvailableLogs.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandListAvailableLogs::CommandListAvailableLogs(const QString& serverUrl)
    : Command(serverUrl, ct_listlogfiles)
{
}

void CommandListAvailableLogs::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogListRequest request;
            vyx__LogListResponse response;
            const int result = proxy.LogList(endpoint, "", &request, response);
            if (result == SOAP_OK && !HasExactTexts(response))
            {
                FailUnreadable(InexactAnswerCause);
            }
            else if (result == SOAP_OK)
            {
                // Set before the conversion: if that throws, the catch in ExecuteCall still
                // replaces state 2 with 3.
                SetState(2);
                // A source without a type throws: the command then fails, keeping those before it.
                AppendSoapSources(response.Sources, mAvailableLogSources);
            }
            // Still SOAP_OK after an unreadable answer; the failure lies in the state.
            return result;
        });
}

CommandPtr CommandListAvailableLogs::Clone() const
{
    return CommandPtr(new CommandListAvailableLogs(*this));
}

} // namespace vyxmaintenance
