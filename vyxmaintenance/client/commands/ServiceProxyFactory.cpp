#include "vyxmaintenance/client/commands/ServiceProxyFactory.h"

#include <new>
#include <sstream>

#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/wsstreaming/WebserviceStreamingFunctions.h"

namespace vyxmaintenance
{

std::string ExtractErrorFromSoap(struct soap* soap)
{
    std::ostringstream text;
    soap_stream_fault(soap, text);
    return text.str();
}

void DeleteServiceProxy(ServiceProxy* proxy)
{
    if (!proxy)
    {
        return;
    }
    proxy->destroy();
    delete proxy;
}

ServiceProxyPtr ServiceProxyFactory::GenerateGSoapMaintenanceClient()
{
    ServiceProxyPtr proxy(new ServiceProxy(ProxyMode), DeleteServiceProxy);
    if (!proxy->soap)
    {
        throw std::bad_alloc();
    }
    ApplyProxyConventions(proxy->soap);
    proxy->soap->fdimewriteopen = vyxwsstreaming::CallbackDimeWriteOpen;
    proxy->soap->fdimewriteclose = vyxwsstreaming::CallbackDimeWriteClose;
    proxy->soap->fdimewrite = vyxwsstreaming::CallbackDimeWrite;
    return proxy;
}

} // namespace vyxmaintenance
