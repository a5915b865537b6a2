#pragma once

// Shared by the commands' sources: the frame of DoExecute around one proxy call.

#include <exception>
#include <string>

#include <QByteArray>

#include "vyxcore/base/LogRecord.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxmaintenance/client/commands/ServiceProxyFactory.h"
#include "vyxmaintenance/gsoap/SoapHelper.h"
#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

// Log records of the commands name DoExecute, whichever helper writes them.
#define VYX_LOG_DOEXECUTE(level, component, message)                                                         \
    ::VyxCore::LogRecord((level), 0, (component), (message), __FILE__, __LINE__, "DoExecute")

namespace vyxmaintenance
{

template <typename Call> void Command::ExecuteCall(Call call)
{
    try
    {
        SetState(1);
        const ServiceProxyPtr proxy = ServiceProxyFactory::GenerateGSoapMaintenanceClient();
        const QByteArray endpoint = mServerUrl.toUtf8();
        if (call(*proxy, endpoint.constData()) != SOAP_OK)
        {
            Fail(ExtractErrorFromSoap(proxy->soap));
        }
        else if (GetState() == 1)
        {
            SetState(2); // a call with nothing to take over
        }
    }
    catch (const std::exception& error)
    {
        VYX_LOG_DOEXECUTE(2, "Maintenance", std::string("Caught an exception.") + error.what());
        SetState(3);
    }
}

template <typename Proxy, typename Call>
int Command::CallWithDownload(Proxy& proxy, const std::string& folder, Call call)
{
    vyxwsstreaming::DownloadTarget target(folder, QStringToWire(mpStatus->GetCommandId()));
    proxy.soap->user = &target;
    const int result = call();
    proxy.soap->user = nullptr;
    if (result == SOAP_OK)
    {
        std::string reason;
        if (target.Commit(reason))
        {
            SetState(2);
        }
        else
        {
            Fail(reason);
        }
    }
    return result;
}

} // namespace vyxmaintenance
