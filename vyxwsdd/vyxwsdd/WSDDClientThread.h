#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_service.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "vyxwsdd/vyxwsdd/IWSDDClientObserver.h"
#include "vyxwsdd/vyxwsdd/WSDDBaseThread.h"

namespace VyxWsdd
{

// The discovery client of one interface: hands every received Hello, Bye, ProbeMatches and
// ResolveMatches to its observers, sends Probe and Resolve messages that ask for replies on the
// interface's unicast socket, and can ask its observers to probe again at a fixed period.
class WSDDClientThread : public WSDDBaseThread
{
public:
    WSDDClientThread(const std::string& interfaceAddress, unsigned short unicastPort,
                     unsigned short multicastPort);
    ~WSDDClientThread() override;

    bool AddObserver(const boost::shared_ptr<IWSDDClientObserver>& observer);
    bool RemoveObserver(const boost::shared_ptr<IWSDDClientObserver>& observer);

    // Sent on the caller's thread; failures are logged, not returned.
    void SendProbe(const char* types, const char* scopes, const char* matchBy);
    void SendResolve(const char* endpointAddress);

    void StartAutoProbe(unsigned seconds);
    void StopAutoProbe();
    bool IsAutoProbeActive() const { return mAutoProbeActive; }

    // "soap.udp://" + interface address + ":" + bound unicast port; empty until the first start.
    std::string GetReplyToAddress() const;

    // Entry points of the WS-Discovery callbacks (listener thread).
    void OnHello(const char* endpointAddress, const char* types, const char* scopes,
                 unsigned int metadataVersion, const char* xAddrs);
    void OnBye(const char* endpointAddress, const char* types, const char* scopes,
               unsigned int metadataVersion, const char* xAddrs);
    void OnProbeMatches(const IWSDDProbeMatches& matches, const char* messageId);
    void OnResolveMatches(const char* endpointAddress, const char* types, const char* scopes,
                          unsigned int metadataVersion, const char* xAddrs);

protected:
    void OnThreadStarted() override;
    void OnThreadStopping() override;
    void Tick() override;

private:
    enum class Message
    {
        Probe,
        Resolve
    };
    void Send(Message message, const char* types, const char* scopes, const char* matchBy,
              const char* endpointAddress);
    // Calls every observer in registration order under the observer lock.
    void Notify(const std::function<void(IWSDDClientObserver&)>& call);
    void ArmAutoProbe();
    void OnAutoProbeTimer(const boost::system::error_code& error);

    std::string mReplyTo; // guarded by the sender lock
    boost::mutex mObserverLock;
    std::vector<boost::shared_ptr<IWSDDClientObserver>> mObservers;
    std::atomic<std::uint32_t> mAutoProbePeriod{5};
    boost::mutex mTimerLock; // the timer object is not safe for concurrent use
    boost::asio::io_service mTimerService;
    boost::asio::deadline_timer mAutoProbeTimer;
    std::atomic<bool> mAutoProbeActive{false};
};

} // namespace VyxWsdd
