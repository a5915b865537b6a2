#include "vyxmaintenance/client/commands/CommandLogFetch.h"

#include "vyxmaintenance/client/commands/CommandExecution_p.h"
#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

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

            vyxwsstreaming::DownloadTarget target(request.ClientPath,
                                                  QStringToWire(GetStatus()->GetCommandId()));
            proxy.soap->user = &target;
            const int result = proxy.LogFetchCollection(endpoint, "", &request, response);
            proxy.soap->user = nullptr;
            if (result == SOAP_OK)
            {
                FinishDownload(target);
            }
            return result;
        });
}

CommandPtr CommandLogFetch::Clone() const
{
    return CommandPtr(new CommandLogFetch(*this));
}

} // namespace vyxmaintenance
