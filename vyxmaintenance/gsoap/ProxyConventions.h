#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <stdsoap2.h>

namespace vyxmaintenance
{

// Input and output mode of every proxy: chunked transfer both ways; texts travel as UTF-8.
constexpr soap_mode ProxyMode = SOAP_IO_CHUNK | SOAP_C_UTFSTRING;

// Bounds of one call: a silent or unreachable server must not block a thread for good.
constexpr int ProxyConnectTimeoutSeconds = 10;
constexpr int ProxySendReceiveTimeoutSeconds = 60;

// The time-outs that ApplyProxyConventions gives; tests shorten them.
struct ProxyTimeouts
{
    int connectSeconds = ProxyConnectTimeoutSeconds;
    int sendReceiveSeconds = ProxySendReceiveTimeoutSeconds;
};
ProxyTimeouts GetProxyTimeouts();
// Applies to proxies made from now on; returns the previous values.
ProxyTimeouts SetProxyTimeouts(const ProxyTimeouts& timeouts);

// Gives a proxy's context the call conventions: the modes above, connect, send and receive
// time-outs (no limit on a whole transfer, so large downloads keep going while data flows),
// no SIGPIPE when the server has closed the connection, and a watch on its receives and on
// its connection (for CancelOpenConnections).
void ApplyProxyConventions(struct soap* soap);

// Any thread: shuts down the connection of every proxy call that has one open now, so that a
// blocked send or receive returns and the call fails at once. A call that is still connecting
// is not reached; one that connects later is not affected. Returns how many were shut down.
int CancelOpenConnections();

// A gate that the proxy calls of the threads it is set on pass before each send. Once it is
// closed, none of them sends another byte: a stopped poller falls silent at once, also when its
// call had already begun. Any thread.
class SendGate
{
public:
    void Close();
    // Sends through `send` unless the gate is closed; the close waits for a send under way.
    int Pass(const std::function<int()>& send);

private:
    std::mutex mLock;
    bool mClosed = false;
};

// Ends one call from any thread: its connection is shut down as CancelOpenConnections does, at
// once or as soon as it is open, so that its send or receive returns and the call fails. A call
// still connecting ends by its connect time-out.
class CallCancel
{
public:
    void Cancel();
    bool IsCancelled() const;

private:
    friend struct CallCancelAccess;
    // Guarded by the lock of the open connections.
    bool mCancelled = false;
    const struct soap* mpOpen = nullptr;
};

// This thread's setting of the kind (SendGate, CallCancel) that its proxy calls follow.
template <typename Setting> std::shared_ptr<Setting>& ThreadSetting()
{
    thread_local std::shared_ptr<Setting> setting;
    return setting;
}

// While it lives, this thread's setting of the kind is `setting`; the former one is back after.
template <typename Setting> class ScopedThreadSetting
{
public:
    explicit ScopedThreadSetting(std::shared_ptr<Setting> setting)
        : mpPrevious(std::exchange(ThreadSetting<Setting>(), std::move(setting)))
    {
    }
    ~ScopedThreadSetting() { ThreadSetting<Setting>() = std::move(mpPrevious); }
    ScopedThreadSetting(const ScopedThreadSetting&) = delete;
    ScopedThreadSetting& operator=(const ScopedThreadSetting&) = delete;

private:
    std::shared_ptr<Setting> mpPrevious;
};

// While it lives, the proxy calls of this thread pass the gate.
typedef ScopedThreadSetting<SendGate> ScopedSendGate;
// While it lives, the proxies made on this thread can be ended through the cancel.
typedef ScopedThreadSetting<CallCancel> ScopedCallCancel;

// Whether the context's last receive ended because the server sent nothing within the receive
// time-out, while the connection stayed open. The runtime reports this and a connection the
// server closed with the same error and text.
bool ReceiveTimedOut(struct soap* soap);

// Whether a receive of the context's call found no more data: the connection closed or broke,
// or the server went silent. An answer that the runtime had read whole needs no such receive.
bool ReceiveEnded(struct soap* soap);

} // namespace vyxmaintenance
