#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "vyxwsdd/vyxwsdd/DatagramDropReport.h"
#include "zanderlin/source/SondrelExport.h"

struct soap;

namespace VyxWsdd
{

class DatagramReader;

// The network end of discovery on one local IPv4 interface: a worker thread that listens on a
// multicast socket (group 239.255.255.250, port 3702, joined on this interface) and on a unicast
// socket for replies to this interface's own Probe and Resolve messages, plus the sender context
// through which the derived client thread sends them. Received messages are dispatched by
// gSOAP's WS-Discovery plug-in to the library's callbacks, which find the thread again through
// the listening context's user pointer.
class WSDDBaseThread
{
public:
    WSDDBaseThread(const std::string& interfaceAddress, bool unicastEnabled, unsigned short unicastPort,
                   unsigned short multicastPort);
    virtual ~WSDDBaseThread();

    WSDDBaseThread(const WSDDBaseThread&) = delete;
    WSDDBaseThread& operator=(const WSDDBaseThread&) = delete;

    // False while a worker exists that has not ended (running or still binding).
    bool Start();
    // True when a running listener was stopped. Any worker is interrupted and joined; on the
    // worker thread itself the interruption is only requested.
    bool Stop();
    // Polls every 25 ms until the listener runs, reports an error or the time is used up.
    bool WaitForThreadRunning(unsigned milliseconds) const;
    std::string GetErrorString() const;
    // A fresh "urn:uuid:" text from a real random source; empty without a sender context.
    std::string GenerateUUID() const;

    bool IsRunning() const { return mRunning; }
    const std::string& GetInterfaceAddress() const { return mInterfaceAddress; }
    const std::string& GetMulticastAddress() const { return mMulticastAddress; }
    unsigned short GetUnicastPort() const { return mUnicastPort; }

    // Read by the listening contexts at the next start; the sender context read them once, at
    // construction.
    void SetMaxKeepAliveCalls(int calls) { mMaxKeepAliveCalls = calls; }
    int GetMaxKeepAliveCalls() const { return mMaxKeepAliveCalls; }
    void SetIOTimeout(int timeout) { mIOTimeout = timeout; }
    int GetIOTimeout() const { return mIOTimeout; }
    // gSOAP's convention (> 0 seconds, < 0 microseconds); 0, which gSOAP takes for a wait without
    // end, listens for the default 100 ms. See ListenTimePerSocket.
    void SetListenTimeout(int timeout) { mListenTimeout = timeout; }
    int GetListenTimeout() const { return mListenTimeout; }
    void SetSoapLoggingEnabled(bool enabled) { mSoapLoggingEnabled = enabled; }
    bool IsSoapLoggingEnabled() const { return mSoapLoggingEnabled; }

    // The time of one listen call on each of the given number of sockets (1 or 2), so that one
    // cycle over them takes the listen timeout: halved with truncation toward zero, but never 0,
    // which would wait without end. One second becomes 500 ms each, -1 µs stays -1 µs each.
    static int ListenTimePerSocket(int listenTimeout, int sockets);
    static std::string CreateSoapUdpAddress(const char* host, unsigned short port);
    static std::string GetPeerHostNameAndPort(const struct soap* soap);
    static bool GetIPAddressFromString(const char* host, unsigned long& address);

protected:
    // Worker thread, once both sockets are bound and the running flag is set.
    virtual void OnThreadStarted() {}
    // Stopping thread, before the worker is interrupted.
    virtual void OnThreadStopping() {}
    // Records a failure as the error text.
    virtual void OnThreadFailed(const std::string& text);
    virtual void ConfigureSOAPServer(struct soap* soap);
    virtual void RunSOAPServer(struct soap* multicast, struct soap* unicast);
    // Worker thread, after every listen cycle.
    virtual void Tick() {}

    // Interrupts and joins the worker without telling anyone; derived classes call it in their
    // destructor so that the worker never runs into a half-destroyed object.
    void JoinWorker();

    // A fresh random "urn:uuid:" message identifier.
    static std::string NewMessageId();

    // Guards the sender context.
    mutable boost::mutex mSenderLock;
    struct soap* mpSender = nullptr;

private:
    void CreateSender();
    // The worker's failure: records the text as the error text; the worker is on its way out.
    void Fail(const std::string& text);
    void ThreadFunction();
    bool BindMulticast(struct soap* soap);
    bool BindUnicast(struct soap* soap);
    // Serves the socket's messages until one listen time passes without any.
    void Listen(struct soap* soap, int listenTime, const char* failureText);
    // The worker's socket readers: stopping the worker wakes a listen call that waits on one.
    void AttachReaders(std::initializer_list<DatagramReader*> readers);
    void DetachReaders();
    void InterruptReaders();

    const std::string mInterfaceAddress;
    const std::string mMulticastAddress;
    std::atomic<unsigned short> mUnicastPort;
    const unsigned short mMulticastPort;

    boost::mutex mThreadLock; // guards the thread handle
    boost::thread mThread;
    std::atomic<bool> mWorkerEnded{true};
    std::atomic<bool> mWorkerLeaving{false}; // past its run: failed, or about to end
    // IPv4 address in network byte order; the sender context's multicast interface points here.
    std::uint32_t mInterfaceAddressValue = 0;

    std::atomic<int> mMaxKeepAliveCalls{5};
    std::atomic<int> mIOTimeout{0};
    std::atomic<int> mListenTimeout{-100000};
    std::atomic<bool> mSoapLoggingEnabled{false};

    boost::mutex mReadersLock;
    std::vector<DatagramReader*> mReaders;
    bool mReadersInterrupted = false; // until the next worker starts

    mutable boost::mutex mErrorLock;
    std::string mErrorText;
    std::atomic<bool> mRunning{false};
    const bool mUnicastEnabled;
    DatagramDropReport mDropReport;
};

// The text that gSOAP's fault printer writes for the context's current error, as UTF-8.
std::string ExtractErrorFromSoap(struct soap* soap);

} // namespace VyxWsdd
