/*
 * Requests one stored collection and receives it through a DownloadTarget. ExecuteCall frames the
 * call, and CallWithDownload inside it ties the target to the proxy and decides the outcome.
 */
#include "vyxmaintenance/client/commands/CommandLogFetch.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"

namespace vyxmaintenance
{

CommandLogFetch::CommandLogFetch(const QString& serverUrl, const QString& targetFolder,
                                 const QString& fileName)
    : Command(serverUrl, ct_fetchlog), mTargetFolder(targetFolder), mFileName(fileName)
{
}

void CommandLogFetch::DoExecute()
{
    ExecuteCall(
        [this](ServiceProxy& proxy, const char* endpoint)
        {
            vyx__LogFetchCollectionRequest request;
            request.ClientPath = QStringToWire(mTargetFolder);
            request.LogFileName = QStringToWire(mFileName);
            CommandStatusPtr2SoapCommandStatusPointer(&request.Status, proxy.soap, GetStatus());
            vyx__LogFetchCollectionResponse response;

            // A local is enough: CallWithDownload points soap->user at it only for the length of
            // the call, and commits or abandons it before returning.
            vyxwsstreaming::DownloadTarget target(request.ClientPath,
                                                  QStringToWire(GetStatus()->GetCommandId()));
            // SOAP_OK does not yet mean success, as Commit can still fail; the state then tells,
            // not this result.
            return CallWithDownload(
                proxy, target, [&] { return proxy.LogFetchCollection(endpoint, "", &request, response); });
        });
}

CommandPtr CommandLogFetch::Clone() const
{
    return CommandPtr(new CommandLogFetch(*this));
}

} // namespace vyxmaintenance
