/*
 * Sets up gSOAP contexts with shared timeouts and a plugin that wraps their open, close, send and
 * receive callbacks. ApplyProxyConventions registers the plugin, which saves the runtime's
 * functions and forwards to them. Sockets that open are recorded by context in one process-wide
 * map, and its lock also guards the state of CallCancel. Another thread can thus shut down one
 * call's connection or all recorded ones, while the descriptor itself is closed by the call that
 * owns it. Receives also note how they ended, so a caller can tell silence from a closed
 * connection.
 */
#include "vyxmaintenance/gsoap/ProxyConventions.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>

namespace vyxmaintenance
{
namespace
{
// Read and swapped one by one, so a reader running beside SetProxyTimeouts can see one new and one
// old value.
std::atomic<int> ConnectTimeout{ProxyConnectTimeoutSeconds};
std::atomic<int> SendReceiveTimeout{ProxySendReceiveTimeoutSeconds};

const char* const ReceiveWatchId = "vyx-receive-watch";

// Plugin data: the runtime's own receive, send, open and close functions and how the last receive
// ended.
struct ReceiveWatch
{
    size_t (*frecv)(struct soap*, char*, size_t) = nullptr;
    SOAP_SOCKET (*fopen)(struct soap*, const char*, const char*, int) = nullptr;
    int (*fclosesocket)(struct soap*, SOAP_SOCKET) = nullptr;
    int (*fsend)(struct soap*, const char*, size_t) = nullptr;
    // Worked out afresh by each receive, whereas ended stays true once set.
    bool timedOut = false;
    // A receive found the end of the connection, an error or silence.
    bool ended = false;
    // Ends the call from another thread, if the proxy was made under one.
    std::shared_ptr<CallCancel> cancel;
};

// The open connection of every watched context. A socket is closed only while this lock is
// held, so a shutdown never meets a descriptor number that has been given to another file.
// Never destroyed: a call's thread may still close its socket while the process ends.
std::mutex& OpenConnectionsLock()
{
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

std::map<const struct soap*, SOAP_SOCKET>& OpenConnections()
{
    static std::map<const struct soap*, SOAP_SOCKET>* const connections =
        new std::map<const struct soap*, SOAP_SOCKET>;
    return *connections;
}

} // namespace

struct CallCancelAccess
{
    // With the lock of the open connections held.
    static void Opened(CallCancel& cancel, const struct soap* soap, SOAP_SOCKET socket)
    {
        cancel.mpOpen = soap;
        // A cancel that came before or during the connect found no open connection to shut down,
        // so it takes effect here.
        if (cancel.mCancelled)
        {
            ::shutdown(socket, SHUT_RDWR);
        }
    }
    static void Closed(CallCancel& cancel, const struct soap* soap)
    {
        // A copied context shares the same CallCancel, so a context may clear only its own record.
        if (cancel.mpOpen == soap)
        {
            cancel.mpOpen = nullptr;
        }
    }
};

namespace
{

SOAP_SOCKET WatchedOpen(struct soap* soap, const char* endpoint, const char* host, int port)
{
    ReceiveWatch* watch = static_cast<ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    if (!watch || !watch->fopen)
    {
        return SOAP_INVALID_SOCKET;
    }
    // Connecting can block, so it runs before the lock is taken; otherwise one slow connect would
    // hold up the closes and cancels of other calls.
    const SOAP_SOCKET socket = watch->fopen(soap, endpoint, host, port);
    if (soap_valid_socket(socket))
    {
        std::lock_guard<std::mutex> lock(OpenConnectionsLock());
        OpenConnections()[soap] = socket;
        if (watch->cancel)
        {
            CallCancelAccess::Opened(*watch->cancel, soap, socket);
        }
    }
    return socket;
}

int WatchedCloseSocket(struct soap* soap, SOAP_SOCKET socket)
{
    ReceiveWatch* watch = static_cast<ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    std::lock_guard<std::mutex> lock(OpenConnectionsLock());
    const auto open = OpenConnections().find(soap);
    // Closing some other socket of this context leaves the recorded connection in place.
    if (open != OpenConnections().end() && open->second == socket)
    {
        OpenConnections().erase(open);
    }
    if (watch && watch->cancel)
    {
        CallCancelAccess::Closed(*watch->cancel, soap);
    }
    if (watch && watch->fclosesocket)
    {
        return watch->fclosesocket(soap, socket);
    }
    // The watch is gone before the context's last close: close as the runtime does.
    return ::close(socket) == 0 ? SOAP_OK : SOAP_EOF;
}

int WatchedSend(struct soap* soap, const char* data, size_t length)
{
    ReceiveWatch* watch = static_cast<ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    if (!watch || !watch->fsend)
    {
        return SOAP_EOF;
    }
    // The gate is looked up on the sending thread at each send, unlike cancel, which is fixed when
    // the plugin is registered.
    const std::shared_ptr<SendGate> gate = ThreadSetting<SendGate>();
    if (!gate)
    {
        return watch->fsend(soap, data, length);
    }
    return gate->Pass([&] { return watch->fsend(soap, data, length); });
}

// Takes the lock itself, so it must not be called with that lock held.
void ForgetConnection(const struct soap* soap)
{
    std::lock_guard<std::mutex> lock(OpenConnectionsLock());
    OpenConnections().erase(soap);
}

size_t WatchedReceive(struct soap* soap, char* buffer, size_t length)
{
    ReceiveWatch* watch = static_cast<ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    if (!watch || !watch->frecv)
    {
        return 0;
    }
    const size_t received = watch->frecv(soap, buffer, length);
    watch->timedOut = false;
    watch->ended = watch->ended || received == 0;
    // The runtime's receive gives 0 with errnum 0 both for a timeout and for an orderly close, so
    // the socket is probed without waiting or consuming data. With the peer closed, recv gives 0
    // and timedOut stays false; with an open, silent peer it gives -1 and EAGAIN, and timedOut
    // becomes true.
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

// Drops both records of the context, so a later context at the same address is not mistaken for
// this one. ForgetConnection must finish before the lock is taken here, because the mutex is not
// recursive.
void DeleteReceiveWatch(struct soap* soap, struct soap_plugin* plugin)
{
    ForgetConnection(soap);
    ReceiveWatch* watch = static_cast<ReceiveWatch*>(plugin->data);
    if (watch && watch->cancel)
    {
        std::lock_guard<std::mutex> lock(OpenConnectionsLock());
        CallCancelAccess::Closed(*watch->cancel, soap);
    }
    delete static_cast<ReceiveWatch*>(plugin->data);
    plugin->data = nullptr;
}

int CreateReceiveWatch(struct soap* soap, struct soap_plugin* plugin, void*)
{
    ReceiveWatch* watch = new ReceiveWatch;
    // The runtime's functions must be saved before the callbacks are replaced below, or the
    // wrappers would call themselves.
    watch->frecv = soap->frecv;
    watch->fopen = soap->fopen;
    watch->fclosesocket = soap->fclosesocket;
    watch->fsend = soap->fsend;
    watch->cancel = ThreadSetting<CallCancel>();
    plugin->id = ReceiveWatchId;
    plugin->data = watch;
    plugin->fcopy = CopyReceiveWatch;
    plugin->fdelete = DeleteReceiveWatch;
    soap->frecv = WatchedReceive;
    soap->fopen = WatchedOpen;
    soap->fclosesocket = WatchedCloseSocket;
    soap->fsend = WatchedSend;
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

// Returns the former values, so a caller can restore them later. Contexts already set up keep the
// timeouts they were given.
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
    // Zero sets no limit on the whole transfer; only the connect and the single waits to send or
    // receive are bounded.
    soap->transfer_timeout = 0;
    // Sending on a connection that was shut down then fails with an error instead of raising
    // SIGPIPE, which by default ends the process.
    soap->socket_flags = MSG_NOSIGNAL;
    // A second registration would save the wrappers as the runtime's functions, and they would
    // recurse without end.
    if (!soap_lookup_plugin(soap, ReceiveWatchId))
    {
        soap_register_plugin(soap, CreateReceiveWatch);
    }
}

// Waits for a send in progress, since Pass holds the same lock throughout; once this returns, no
// further send passes the gate.
void SendGate::Close()
{
    std::lock_guard<std::mutex> lock(mLock);
    mClosed = true;
}

int SendGate::Pass(const std::function<int()>& send)
{
    std::lock_guard<std::mutex> lock(mLock);
    return mClosed ? SOAP_EOF : send();
}

bool ReceiveTimedOut(struct soap* soap)
{
    const ReceiveWatch* watch = static_cast<const ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    return watch && watch->timedOut;
}

bool ReceiveEnded(struct soap* soap)
{
    const ReceiveWatch* watch = static_cast<const ReceiveWatch*>(soap_lookup_plugin(soap, ReceiveWatchId));
    return watch && watch->ended;
}

// The flag is set even with no connection open, so one opened later under this object is shut down
// at once. Shutdown wakes a thread blocked on the socket, which then closes it itself.
void CallCancel::Cancel()
{
    std::lock_guard<std::mutex> lock(OpenConnectionsLock());
    mCancelled = true;
    if (mpOpen)
    {
        const auto open = OpenConnections().find(mpOpen);
        if (open != OpenConnections().end())
        {
            ::shutdown(open->second, SHUT_RDWR);
        }
    }
}

bool CallCancel::IsCancelled() const
{
    std::lock_guard<std::mutex> lock(OpenConnectionsLock());
    return mCancelled;
}

// Returns the number of connections recorded, not of successful shutdowns. Entries stay until
// their owners close them, so a repeated call may count them again; connections opened afterwards
// are unaffected.
int CancelOpenConnections()
{
    std::lock_guard<std::mutex> lock(OpenConnectionsLock());
    for (const auto& connection : OpenConnections())
    {
        ::shutdown(connection.second, SHUT_RDWR);
    }
    return static_cast<int>(OpenConnections().size());
}

} // namespace vyxmaintenance
