#pragma once

#include <string>
#include <vector>

#include <QStringList>
#include <boost/shared_ptr.hpp>

#include "vyxwsdd/vyxwsdd/IWSDDClientObserver.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

class WSDDClientThread;

// The discovery engine: one WS-Discovery listener per local IPv4 interface. Every operation is
// applied to all listeners in order; none stops at the first failure.
class SONDREL_EXPORT WSDDClient
{
public:
    struct ClientThreadParameter
    {
        std::string mInterfaceAddress;
        unsigned short mUnicastPort = 0;      // reply port; 0 lets the system choose
        unsigned short mMulticastPort = 3702; // destination port of Probe and Resolve only
    };

    explicit WSDDClient(const std::vector<ClientThreadParameter>& parameters);
    WSDDClient(const std::string& interfaceAddress, unsigned short unicastPort, unsigned short multicastPort);
    // Stops every listener (its observers hear OnStop) and releases them.
    ~WSDDClient();

    WSDDClient(const WSDDClient&) = delete;
    WSDDClient& operator=(const WSDDClient&) = delete;

    bool Start();
    // True only when every listener was running and has been stopped.
    bool Stop();
    // Waits for each listener in turn with the full time each; a listener that reports an
    // error ends its wait at once.
    bool WaitForThreadRunning(unsigned milliseconds) const;
    bool AddObserver(const boost::shared_ptr<IWSDDClientObserver>& observer);
    bool RemoveObserver(const boost::shared_ptr<IWSDDClientObserver>& observer);
    // Sent once from every interface, muted ones included.
    void SendProbe(const char* types, const char* scopes, const char* matchBy) const;
    void SendResolve(const char* endpointAddress) const;
    void StartAutoProbe(unsigned seconds);
    void StopAutoProbe();

    // Effective from each listener's next start.
    void SetMaxKeepAliveCalls(unsigned int calls);
    void SetIOTimeout(int timeout);
    void SetListenTimeout(int timeout);
    void SetSoapLoggingEnabled(bool enabled);

    bool IsRunning() const;
    bool IsAutoProbeActive() const;
    bool IsKeepAliveEnabled() const;
    bool HasIOTimeout() const;
    bool IsSoapLoggingEnabled() const;
    unsigned int GetMaxKeepAliveCalls() const;
    int GetIOTimeout() const;
    int GetListenTimeout() const;
    bool HasError() const;
    // Every listener's error text (UTF-8) followed by "\n", in order, also when it is empty.
    std::string GetErrorString() const;
    QStringList GetThreadListenIps() const;

    // Stops the listeners of the given addresses and starts the others. Answers -1 when nothing
    // changed (or there are no listeners), 1 when a stop or start failed, else 0.
    int MuteIps(const std::vector<std::string>& mutedAddresses);

private:
    std::vector<boost::shared_ptr<WSDDClientThread>> mThreads;
};

} // namespace VyxWsdd
