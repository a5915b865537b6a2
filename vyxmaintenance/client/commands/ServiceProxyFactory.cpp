#include "vyxmaintenance/client/commands/ServiceProxyFactory.h"

#include <cstring>
#include <new>
#include <sstream>

#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/wsstreaming/WebserviceStreamingFunctions.h"
#include "zanderlin/source/LocaleText.h"

namespace vyxmaintenance
{

namespace
{
// Whether the answer's envelope was read to its closing tag: the runtime counts the elements it
// is inside of, and a whole envelope leaves none open.
bool EnvelopeEnded(const struct soap* soap)
{
    return soap->level == 0;
}
} // namespace

std::string ExtractErrorFromSoap(struct soap* soap)
{
    std::ostringstream text;
    soap_stream_fault(soap, text);
    // A failure of the system is told in its message, in the locale's encoding; a server's fault
    // arrives as UTF-8.
    return soap->errnum != 0 ? zanderlin::LocaleText::ToUtf8(text.str()) : text.str();
}

std::string DescribeCallFailure(struct soap* soap)
{
    const int error = soap->error;
    if (error == SOAP_EOF && ReceiveTimedOut(soap))
    {
        return soap->recv_timeout > 0 ? "The server sent nothing within the time-out of " +
                                            std::to_string(soap->recv_timeout) + " s."
                                      : std::string("The server sent nothing within the time-out.");
    }
    if (error == SOAP_EOF)
    {
        return soap->errnum ? "The connection to the server broke: " +
                                  zanderlin::LocaleText::ErrorMessage(soap->errnum) + "."
                            : std::string("The server closed the connection before its answer was complete.");
    }
    if (error == SOAP_TCP_ERROR)
    {
        return soap->errnum
                   ? "Could not connect to the server: " + zanderlin::LocaleText::ErrorMessage(soap->errnum) +
                         "."
                   : std::string("Could not connect to the server.");
    }
    if (soap_soap_error_check(error) && EnvelopeEnded(soap))
    {
        const char* text = soap_fault_string(soap);
        return std::string("The server reported a fault: ") + (text && *text ? text : "(no text)") + ".";
    }
    if (ReceiveEnded(soap))
    {
        return "The server's answer broke off before it was complete.";
    }
    if (error >= 200 && error < 300)
    {
        return "The server's answer could not be read.";
    }
    if (error >= 100 && error < 600)
    {
        return "The server answered with HTTP status " + std::to_string(error) + ".";
    }
    if (error == SOAP_DIME_HREF)
    {
        return "The answer referred to an attachment that it did not carry.";
    }
    if (soap_dime_error_check(error))
    {
        return "The answer's attachment could not be read.";
    }
    if (error == SOAP_SSL_ERROR)
    {
        return "Could not open a secure connection to the server.";
    }
    return "The server's answer could not be read.";
}

bool IsNotNow(int httpStatus)
{
    // Request Timeout, Too Many Requests, Bad Gateway, Service Unavailable, Gateway Timeout: the
    // server, or a proxy before it, says to ask again later.
    return httpStatus == 408 || httpStatus == 429 || httpStatus == 502 || httpStatus == 503 ||
           httpStatus == 504;
}

bool IsLostAnswer(struct soap* soap)
{
    const int error = soap->error;
    if (soap_soap_error_check(error))
    {
        // The runtime takes a fault read up to its own end, whatever follows: only a whole
        // envelope is the server's word.
        return !EnvelopeEnded(soap);
    }
    if (IsNotNow(error))
    {
        return true;
    }
    const bool httpRefusal = (error >= 100 && error < 200) || (error >= 300 && error < 600);
    return !httpRefusal || ReceiveEnded(soap);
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
