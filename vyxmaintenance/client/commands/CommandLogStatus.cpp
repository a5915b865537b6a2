/*
 * Fetches the server's task statuses and converts them into a list guarded by a read-write lock.
 * Failed calls are left to ExecuteCall, while inexact texts and conversion errors are settled
 * here, each ending the command without state 2.
 */
#include "vyxmaintenance/client/commands/CommandLogStatus.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandLogStatus::CommandLogStatus(const QString& serverUrl)
    : Command(serverUrl, ct_logstatus), mStatusList(new CommandStatusList)
{
}

void CommandLogStatus::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogStatusRequest request;
            vyx__LogStatusResponse response;
            const int result = proxy.LogStatus(endpoint, "", &request, response);
            // Nothing is set here: ExecuteCall describes the failure from the soap context.
            if (result != SOAP_OK)
            {
                return result;
            }
            if (!HasExactTexts(response))
            {
                FailUnreadable(InexactAnswerCause);
                return result;
            }
            // Caught here and not in ExecuteCall, so that the record names the conversion as the
            // step that failed.
            try
            {
                // Lives only in this block, so the write lock is gone before the state becomes 2
                // or 3, also after a throw.
                VyxCore::TWriteLockedPtr<CommandStatusList> list(mStatusList);
                SoapListPointer2CommandStatusList(list, response.Status);
            }
            catch (const std::exception& error)
            {
                // A partly converted list is no answer: the statuses added so far stay, the
                // command fails.
                VYX_LOG_DOEXECUTE(
                    2, "Maintenance",
                    std::string("SoapListPointer2CommandStatusList() Could not create the task status "
                                "list from the SOAP answer. Error:\n") +
                        zanderlin::LocaleText::ExceptionMessage(error));
                SetState(3);
                // The result is still SOAP_OK, but ExecuteCall raises only state 1 to 2, so state
                // 3 stands.
                return result;
            }
            SetState(2);
            return result;
        });
}

CommandPtr CommandLogStatus::Clone() const
{
    return CommandPtr(new CommandLogStatus(*this));
}

} // namespace vyxmaintenance
