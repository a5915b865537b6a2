#include "vyxmaintenance/gsoap/ProxyConventions.h"

#include <sys/socket.h>

#include <atomic>
#include <cerrno>

namespace vyxmaintenance
{
namespace
{
std::atomic<int> ConnectTimeout{ProxyConnectTimeoutSeconds};
std::atomic<int> SendReceiveTimeout{ProxySendReceiveTimeoutSeconds};

const char* const ReceiveWatchId = "vyx-receive-watch";

// Plugin data: the runtime's own receive function and how the last receive ended.
struct ReceiveWatch
{
    size_t (*frecv)(struct soap*, char*, size_t) = nullptr;
    bool timedOut = false;
};

size_t WatchedReceive(struct soap* soap, char* buffer, size_t length)
{
    ReceiveWatch* watch = static_cast<ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    if (!watch || !watch->frecv)
    {
        return 0;
    }
    const size_t received = watch->frecv(soap, buffer, length);
    watch->timedOut = false;
    if (received == 0 && soap->errnum == 0 && soap_valid_socket(soap->socket))
    {
        // A closed connection has its end of file waiting; an open, silent one has nothing.
        char byte;
        const ssize_t peeked = ::recv(soap->socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        watch->timedOut = peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return received;
}

int CopyReceiveWatch(struct soap*, struct soap_plugin* destination, struct soap_plugin* source)
{
    destination->data = new ReceiveWatch(*static_cast<ReceiveWatch*>(source->data));
    return SOAP_OK;
}

void DeleteReceiveWatch(struct soap*, struct soap_plugin* plugin)
{
    delete static_cast<ReceiveWatch*>(plugin->data);
    plugin->data = nullptr;
}

int CreateReceiveWatch(struct soap* soap, struct soap_plugin* plugin, void*)
{
    ReceiveWatch* watch = new ReceiveWatch;
    watch->frecv = soap->frecv;
    plugin->id = ReceiveWatchId;
    plugin->data = watch;
    plugin->fcopy = CopyReceiveWatch;
    plugin->fdelete = DeleteReceiveWatch;
    soap->frecv = WatchedReceive;
    return SOAP_OK;
}
} // namespace

ProxyTimeouts GetProxyTimeouts()
{
    ProxyTimeouts timeouts;
    timeouts.connectSeconds = ConnectTimeout;
    timeouts.sendReceiveSeconds = SendReceiveTimeout;
    return timeouts;
}

ProxyTimeouts SetProxyTimeouts(const ProxyTimeouts& timeouts)
{
    ProxyTimeouts previous;
    previous.connectSeconds = ConnectTimeout.exchange(timeouts.connectSeconds);
    previous.sendReceiveSeconds = SendReceiveTimeout.exchange(timeouts.sendReceiveSeconds);
    return previous;
}

void ApplyProxyConventions(struct soap* soap)
{
    soap_imode(soap, ProxyMode);
    soap_omode(soap, ProxyMode);
    const ProxyTimeouts timeouts = GetProxyTimeouts();
    soap->connect_timeout = timeouts.connectSeconds;
    soap->send_timeout = timeouts.sendReceiveSeconds;
    soap->recv_timeout = timeouts.sendReceiveSeconds;
    soap->transfer_timeout = 0;
    soap->socket_flags = MSG_NOSIGNAL;
    if (!soap_lookup_plugin(soap, ReceiveWatchId))
    {
        soap_register_plugin(soap, CreateReceiveWatch);
    }
}

bool ReceiveTimedOut(struct soap* soap)
{
    const ReceiveWatch* watch = static_cast<const ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    return watch && watch->timedOut;
}

} // namespace vyxmaintenance
