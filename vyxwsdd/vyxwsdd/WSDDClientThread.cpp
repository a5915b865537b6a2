/*
 * Links gSOAP's WS-Discovery plug-in with the observers of one interface. On the way in, the
 * plug-in calls the global wsdd_event functions at the end, which find the client thread through
 * the context's user pointer and pass the message to its On... method, and that calls the
 * observers through Notify. On the way out, Send builds and sends a message on the caller's thread
 * under the sender lock. The auto-probe timer has no thread of its own: Tick polls it from the
 * worker, so it fires while the listener runs. Sender, observers and timer have separate locks,
 * which lets an observer send or stop the timer from within a callback.
 */
#include "vyxwsdd/vyxwsdd/WSDDClientThread.h"

#include <algorithm>
#include <cstdio>

#include <boost/asio/error.hpp>

#include "vyxcore/base/LogRecord.h"
#include "vyxwsdd/vyxwsdd/QNameList.h"
#include "vyxwsdd/vyxwsdd/WsddSoap.h"

namespace VyxWsdd
{

namespace
{

// View of the plug-in's ProbeMatches structure, valid only during the callback.
class WSDDProbeMatches : public IWSDDProbeMatches
{
public:
    // Keeps the bare pointer, which may be null; GetCount then answers 0.
    explicit WSDDProbeMatches(const wsdd__ProbeMatchesType* matches) : mpMatches(matches) {}

    unsigned long GetCount() const override
    {
        return mpMatches && mpMatches->__sizeProbeMatch > 0
                   ? static_cast<unsigned long>(mpMatches->__sizeProbeMatch)
                   : 0;
    }

    bool GetAt(unsigned long index, ServiceDesc& out) const override
    {
        // An index below the count already proves that mpMatches is not null, so just the array
        // needs its own test. On failure out is left untouched.
        if (index >= GetCount() || !mpMatches->ProbeMatch)
            return false;
        const wsdd__ProbeMatchType& match = mpMatches->ProbeMatch[index];
        out.mpEndpointAddress = match.wsa5__EndpointReference.Address;
        out.mpTypes = match.Types;
        // Scopes is an optional element. When it is absent, both the scopes and the matching rule
        // are handed on as null.
        out.mpScopes = match.Scopes ? match.Scopes->__item : nullptr;
        out.mpMatchBy = match.Scopes ? match.Scopes->MatchBy : nullptr;
        out.mpXAddrs = match.XAddrs;
        out.mMetadataVersion = match.MetadataVersion;
        return true;
    }

private:
    const wsdd__ProbeMatchesType* mpMatches;
};

} // namespace

// The timer is built on mTimerService, so the service must stay declared before the timer in the
// class.
WSDDClientThread::WSDDClientThread(const std::string& interfaceAddress, unsigned short unicastPort,
                                   unsigned short multicastPort)
    : WSDDBaseThread(interfaceAddress, true, unicastPort, multicastPort), mAutoProbeTimer(mTimerService)
{
}

WSDDClientThread::~WSDDClientThread()
{
    // The worker calls into this class (Tick, the callbacks); it must be gone before the
    // observers and the timer are.
    JoinWorker();
}

bool WSDDClientThread::AddObserver(const boost::shared_ptr<IWSDDClientObserver>& observer)
{
    // Null is refused here because Notify dereferences the stored pointers without a test.
    if (!observer)
        return false;
    boost::lock_guard<boost::mutex> lock(mObserverLock);
    // A second registration is refused, otherwise the observer would hear each event twice and one
    // RemoveObserver would not silence it.
    if (std::find(mObservers.begin(), mObservers.end(), observer) != mObservers.end())
        return false;
    mObservers.push_back(observer);
    return true;
}

bool WSDDClientThread::RemoveObserver(const boost::shared_ptr<IWSDDClientObserver>& observer)
{
    if (!observer)
        return false;
    // Notify holds this lock while it calls the observers, so a removal from another thread waits
    // for a running callback. Once this method has returned, the removed observer is not called
    // again.
    boost::lock_guard<boost::mutex> lock(mObserverLock);
    auto position = std::find(mObservers.begin(), mObservers.end(), observer);
    if (position == mObservers.end())
        return false;
    mObservers.erase(position);
    return true;
}

void WSDDClientThread::SendProbe(const char* types, const char* scopes, const char* matchBy)
{
    Send(Message::Probe, types, scopes, matchBy, nullptr);
}

void WSDDClientThread::SendResolve(const char* endpointAddress)
{
    Send(Message::Resolve, nullptr, nullptr, nullptr, endpointAddress);
}

void WSDDClientThread::Send(Message message, const char* types, const char* scopes, const char* matchBy,
                            const char* endpointAddress)
{
    // Held from here through the cleanup: the context serves one message at a time, and mReplyTo
    // is guarded by the same lock.
    boost::lock_guard<boost::mutex> lock(mSenderLock);
    // Without a sender context the message is dropped silently.
    if (!mpSender)
        return;
    const std::string messageId = NewMessageId();
    // Without a bound reply address, ask for replies to the sender rather than to an empty one.
    const char* replyTo = mReplyTo.empty() ? nullptr : mReplyTo.c_str();
    const char* destination = GetMulticastAddress().c_str();
    const int result = message == Message::Probe
                           ? soap_wsdd_Probe(mpSender, SOAP_WSDD_ADHOC, SOAP_WSDD_TO_TS, destination,
                                             messageId.c_str(), replyTo, types, scopes, matchBy)
                           : soap_wsdd_Resolve(mpSender, SOAP_WSDD_ADHOC, SOAP_WSDD_TO_TS, destination,
                                               messageId.c_str(), replyTo, endpointAddress);
    if (result != SOAP_OK)
    {
        // The fault must be reported before the cleanup below, which releases the memory that
        // holds its text.
        soap_print_fault(mpSender, stderr);
        VYX_LOG(2, mpSender->error, "WSDDClientThread",
                message == Message::Probe ? "SendProbe failed with error" : "SendResolve failed with error");
        VYX_LOG(2, mpSender->error, "WSDDClientThread", ExtractErrorFromSoap(mpSender));
    }
    // Every send allocates its addressing header in the context: release it all, or the
    // sender grows with every message.
    soap_destroy(mpSender);
    // Has to follow soap_destroy: that call runs the destructors of the context's C++ objects,
    // this one frees its remaining memory.
    soap_end(mpSender);
}

std::string WSDDClientThread::GetReplyToAddress() const
{
    boost::lock_guard<boost::mutex> lock(mSenderLock);
    return mReplyTo;
}

void WSDDClientThread::StartAutoProbe(unsigned seconds)
{
    // Stored even when auto-probing is already active; the new period then applies from the next
    // arming. Example: after a start with 5 and, two seconds later, another with 30, the pending
    // wait still ends at 5 seconds and the next one lasts 30.
    mAutoProbePeriod = seconds;
    boost::lock_guard<boost::mutex> lock(mTimerLock);
    if (mAutoProbeActive)
        return;
    mAutoProbeActive = true;
    ArmAutoProbe();
}

void WSDDClientThread::StopAutoProbe()
{
    boost::lock_guard<boost::mutex> lock(mTimerLock);
    if (!mAutoProbeActive)
        return;
    // The cancelled wait completes with operation_aborted at a later poll. Tick does not poll
    // while the flag is false, so that may happen after a new start; the handler ignores it by its
    // error code and not by the flag.
    mAutoProbeTimer.cancel();
    mAutoProbeActive = false;
}

void WSDDClientThread::ArmAutoProbe()
{
    // Setting a new expiry cancels a wait that is still pending, so two chains of waits cannot run
    // side by side. Callers hold the timer lock.
    mAutoProbeTimer.expires_from_now(boost::posix_time::seconds(static_cast<long>(mAutoProbePeriod.load())));
    mAutoProbeTimer.async_wait([this](const boost::system::error_code& error) { OnAutoProbeTimer(error); });
}

void WSDDClientThread::OnAutoProbeTimer(const boost::system::error_code& error)
{
    // A wait that expired just before StopAutoProbe still completes without an error.
    if (error == boost::asio::error::operation_aborted || !mAutoProbeActive)
        return;
    // Called without the timer lock, so that an observer may call StopAutoProbe from OnAutoProbe
    // without blocking itself.
    Notify([](IWSDDClientObserver& observer) { observer.OnAutoProbe(); });
    // The flag is tested again under the lock, since an observer or another thread may have
    // stopped auto-probing during the notification.
    boost::lock_guard<boost::mutex> lock(mTimerLock);
    if (mAutoProbeActive)
        ArmAutoProbe();
}

void WSDDClientThread::Tick()
{
    if (!mAutoProbeActive)
        return;
    // poll() without pending work leaves the service stopped, and a stopped service runs nothing.
    if (mTimerService.stopped())
        mTimerService.restart();
    // Runs the handlers that are due and returns without waiting. A period is therefore exact to
    // about one listen cycle.
    mTimerService.poll();
}

void WSDDClientThread::Notify(const std::function<void(IWSDDClientObserver&)>& call)
{
    // The mutex is not recursive, so an observer must not call AddObserver or RemoveObserver from
    // within a callback. A slow observer also holds up the thread that delivers the event.
    boost::lock_guard<boost::mutex> lock(mObserverLock);
    for (const auto& observer : mObservers)
        call(*observer);
}

void WSDDClientThread::OnThreadStarted()
{
    {
        // The port is read now and not in the constructor because with port 0 the system chooses
        // it during binding. The address is built once and kept over later starts. The inner block
        // frees the sender lock before the observers are told, so OnStart may send a Probe, which
        // needs the same lock.
        boost::lock_guard<boost::mutex> lock(mSenderLock);
        if (mReplyTo.empty() && !GetInterfaceAddress().empty())
            mReplyTo = CreateSoapUdpAddress(GetInterfaceAddress().c_str(), GetUnicastPort());
    }
    Notify([&](IWSDDClientObserver& observer) { observer.OnStart(); });
}

void WSDDClientThread::OnThreadStopping()
{
    Notify([&](IWSDDClientObserver& observer) { observer.OnStop(); });
}

void WSDDClientThread::OnHello(const char* endpointAddress, const char* types, const char* scopes,
                               unsigned int metadataVersion, const char* xAddrs)
{
    // Split once, before the observer lock is taken; all observers share the list. Null types give
    // an empty list.
    const std::list<std::string> typeList = SplitQNames(types);
    Notify([&](IWSDDClientObserver& observer)
           { observer.OnHello(endpointAddress, typeList, scopes, metadataVersion, xAddrs); });
}

void WSDDClientThread::OnBye(const char* endpointAddress, const char* types, const char* scopes,
                             unsigned int metadataVersion, const char* xAddrs)
{
    const std::list<std::string> typeList = SplitQNames(types);
    Notify([&](IWSDDClientObserver& observer)
           { observer.OnBye(endpointAddress, typeList, scopes, metadataVersion, xAddrs); });
}

void WSDDClientThread::OnProbeMatches(const IWSDDProbeMatches& matches, const char* messageId)
{
    // The types stay unsplit here: an observer reads each match through GetAt as the announced
    // text.
    Notify([&](IWSDDClientObserver& observer) { observer.OnProbeMatch(matches, messageId); });
}

void WSDDClientThread::OnResolveMatches(const char* endpointAddress, const char* types, const char* scopes,
                                        unsigned int metadataVersion, const char* xAddrs)
{
    const std::list<std::string> typeList = SplitQNames(types);
    Notify([&](IWSDDClientObserver& observer)
           { observer.OnResolveMatch(endpointAddress, typeList, scopes, metadataVersion, xAddrs); });
}

namespace
{

WSDDClientThread* ClientThreadOf(struct soap* soap)
{
    if (!soap || !soap->user)
        return nullptr;
    // A void pointer must be cast back to the type it was stored as, here the base class;
    // dynamic_cast then finds the derived object. A listener of another derived class gives null,
    // and its message is skipped.
    return dynamic_cast<WSDDClientThread*>(static_cast<WSDDBaseThread*>(soap->user));
}

} // namespace

} // namespace VyxWsdd

// The event callbacks that gSOAP's WS-Discovery plug-in calls from soap_wsdd_listen. This library
// defines them once for the process.
using VyxWsdd::ClientThreadOf;

void wsdd_event_Hello(struct soap* soap, unsigned int /*InstanceId*/, const char* /*SequenceId*/,
                      unsigned int /*MessageNumber*/, const char* /*MessageID*/, const char* /*RelatesTo*/,
                      const char* EndpointReference, const char* Types, const char* Scopes,
                      const char* /*MatchBy*/, const char* XAddrs, unsigned int MetadataVersion)
{
    if (VyxWsdd::WSDDClientThread* thread = ClientThreadOf(soap))
        thread->OnHello(EndpointReference, Types, Scopes, MetadataVersion, XAddrs);
    // Releases the message's objects. It comes after the notification because the texts handed to
    // the observers belong to that message.
    soap_delete(soap, nullptr);
}

void wsdd_event_Bye(struct soap* soap, unsigned int /*InstanceId*/, const char* /*SequenceId*/,
                    unsigned int /*MessageNumber*/, const char* /*MessageID*/, const char* /*RelatesTo*/,
                    const char* EndpointReference, const char* Types, const char* Scopes,
                    const char* /*MatchBy*/, const char* XAddrs, unsigned int* MetadataVersion)
{
    // Bye carries its version by pointer, unlike Hello; a missing one is reported as 0.
    if (VyxWsdd::WSDDClientThread* thread = ClientThreadOf(soap))
        thread->OnBye(EndpointReference, Types, Scopes, MetadataVersion ? *MetadataVersion : 0, XAddrs);
    soap_delete(soap, nullptr);
}

soap_wsdd_mode wsdd_event_Probe(struct soap* soap, const char* /*MessageID*/, const char* /*ReplyTo*/,
                                const char* /*Types*/, const char* /*Scopes*/, const char* /*MatchBy*/,
                                struct wsdd__ProbeMatchesType* /*matches*/)
{
    // A client answers nobody: ad-hoc mode with no matches sends nothing back.
    soap_delete(soap, nullptr);
    return SOAP_WSDD_ADHOC;
}

void wsdd_event_ProbeMatches(struct soap* soap, unsigned int /*InstanceId*/, const char* /*SequenceId*/,
                             unsigned int /*MessageNumber*/, const char* MessageID, const char* /*RelatesTo*/,
                             struct wsdd__ProbeMatchesType* matches)
{
    if (VyxWsdd::WSDDClientThread* thread = ClientThreadOf(soap))
        thread->OnProbeMatches(VyxWsdd::WSDDProbeMatches(matches), MessageID);
    soap_delete(soap, nullptr);
}

soap_wsdd_mode wsdd_event_Resolve(struct soap* soap, const char* /*MessageID*/, const char* /*ReplyTo*/,
                                  const char* /*EndpointReference*/, struct wsdd__ResolveMatchType* /*match*/)
{
    // Treated like a Probe: nothing is filled in and no answer goes out.
    soap_delete(soap, nullptr);
    return SOAP_WSDD_ADHOC;
}

void wsdd_event_ResolveMatches(struct soap* soap, unsigned int /*InstanceId*/, const char* /*SequenceId*/,
                               unsigned int /*MessageNumber*/, const char* /*MessageID*/,
                               const char* /*RelatesTo*/, struct wsdd__ResolveMatchType* match)
{
    VyxWsdd::WSDDClientThread* thread = ClientThreadOf(soap);
    // A ResolveMatches message may arrive without a match. The observers then hear nothing, but
    // the cleanup below still runs.
    if (thread && match)
        thread->OnResolveMatches(match->wsa5__EndpointReference.Address, match->Types,
                                 match->Scopes ? match->Scopes->__item : nullptr, match->MetadataVersion,
                                 match->XAddrs);
    soap_delete(soap, nullptr);
}
