#pragma once

// The proxy of one call and its fault text; only the commands' own sources include this.

#include <string>

#include <boost/shared_ptr.hpp>

#include "vyxmaintenanceServiceProxy.h"

namespace vyxmaintenance
{

typedef boost::shared_ptr<ServiceProxy> ServiceProxyPtr;

// The runtime's fault report of the context's last error, as UTF-8.
std::string ExtractErrorFromSoap(struct soap* soap);

// What the client makes of the context's last error, as one sentence for the user: a time-out,
// a refused or broken connection, an HTTP status, the server's fault text, or an unreadable
// answer. The fault report follows it in a command's failure reason.
std::string DescribeCallFailure(struct soap* soap);

// Whether the context's failed call got no answer the server meant: none came (the server could
// not be reached, went silent, or broke the connection), or what came was cut off or could not
// be read, or it was an HTTP status that says "not now" (IsNotNow). A SOAP fault in a whole
// envelope, or another HTTP error status that came whole, is the server's answer.
bool IsLostAnswer(struct soap* soap);
// Whether an HTTP status asks the client to try again later: 408, 429, 502, 503 and 504.
bool IsNotNow(int httpStatus);

// Releases what the last call left in the context, then the proxy; null is ignored.
void DeleteServiceProxy(ServiceProxy* proxy);

class ServiceProxyFactory
{
public:
    // A proxy for exactly one call: chunked UTF-8 both ways, the call time-outs, no SIGPIPE,
    // and the DIME hooks that stream a received file to disk. No endpoint is stored.
    static ServiceProxyPtr GenerateGSoapMaintenanceClient();
};

} // namespace vyxmaintenance
