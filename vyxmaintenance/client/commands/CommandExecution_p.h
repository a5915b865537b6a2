#pragma once

// Shared by the commands' sources: the frame of DoExecute around one proxy call.

#include <exception>
#include <string>

#include <QByteArray>

#include "vyxcore/base/LogRecord.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxmaintenance/client/commands/ServiceProxyFactory.h"
#include "vyxmaintenance/gsoap/SoapHelper.h"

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
    }
    catch (const std::exception& error)
    {
        VYX_LOG_DOEXECUTE(2, "Maintenance", std::string("Caught an exception.") + error.what());
        SetState(3);
    }
}

} // namespace vyxmaintenance
