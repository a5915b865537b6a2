#include "vyxmaintenance/gsoap/ProxyConventions.h"

#include <sys/socket.h>

namespace vyxmaintenance
{

void ApplyProxyConventions(struct soap* soap)
{
    soap_imode(soap, ProxyMode);
    soap_omode(soap, ProxyMode);
    soap->connect_timeout = ProxyConnectTimeoutSeconds;
    soap->send_timeout = ProxySendReceiveTimeoutSeconds;
    soap->recv_timeout = ProxySendReceiveTimeoutSeconds;
    soap->transfer_timeout = 0;
    soap->socket_flags = MSG_NOSIGNAL;
}

} // namespace vyxmaintenance
