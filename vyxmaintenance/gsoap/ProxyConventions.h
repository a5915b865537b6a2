#pragma once

#include <stdsoap2.h>

namespace vyxmaintenance
{

// Input and output mode of every proxy: chunked transfer both ways; texts travel as UTF-8.
constexpr soap_mode ProxyMode = SOAP_IO_CHUNK | SOAP_C_UTFSTRING;

// Bounds of one call: a silent or unreachable server must not block a thread for good.
constexpr int ProxyConnectTimeoutSeconds = 10;
constexpr int ProxySendReceiveTimeoutSeconds = 60;

// Gives a proxy's context the call conventions: the modes above, connect, send and receive
// time-outs (no limit on a whole transfer, so large downloads keep going while data flows)
// and no SIGPIPE when the server has closed the connection.
void ApplyProxyConventions(struct soap* soap);

} // namespace vyxmaintenance
