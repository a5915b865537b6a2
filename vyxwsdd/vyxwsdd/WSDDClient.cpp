/*
 * Spreads one discovery client over several network interfaces: a call made here is passed to one
 * WSDDClientThread per interface, and their answers are folded into one. Commands that report
 * success answer true if no listener refused, while the yes/no queries answer true as soon as one
 * listener does. The list of listeners is filled in the constructor and emptied in the destructor,
 * and no method in between changes it, so the methods walk it without a lock. Observers, timers
 * and sockets belong to the listeners; nothing is kept here but the list.
 */
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

#include <algorithm>

#include "vyxcore/base/LogRecord.h"
#include "vyxwsdd/vyxwsdd/WSDDClientThread.h"

namespace VyxWsdd
{

WSDDClient::WSDDClient(const std::vector<ClientThreadParameter>& parameters)
{
    mThreads.reserve(parameters.size());
    for (const ClientThreadParameter& parameter : parameters)
        mThreads.push_back(boost::shared_ptr<WSDDClientThread>(new WSDDClientThread(
            parameter.mInterfaceAddress, parameter.mUnicastPort, parameter.mMulticastPort)));
}

WSDDClient::WSDDClient(const std::string& interfaceAddress, unsigned short unicastPort,
                       unsigned short multicastPort)
    : WSDDClient(std::vector<ClientThreadParameter>{{interfaceAddress, unicastPort, multicastPort}})
{
}

WSDDClient::~WSDDClient()
{
    // The listener's own destructor joins its worker without telling the observers, so the
    // explicit Stop is what lets them hear OnStop.
    for (const auto& thread : mThreads)
        thread->Stop();
    mThreads.clear();
}

bool WSDDClient::Start()
{
    bool all = true;
    // The call stands left of && so that it is made even after an earlier listener has failed.
    // With "all && thread->Start()" the first failure would leave the remaining interfaces
    // unstarted. An empty list answers true.
    for (const auto& thread : mThreads)
        all = thread->Start() && all;
    return all;
}

bool WSDDClient::Stop()
{
    bool all = true;
    for (const auto& thread : mThreads)
        all = thread->Stop() && all;
    return all;
}

bool WSDDClient::WaitForThreadRunning(unsigned milliseconds) const
{
    bool all = true;
    // The waits add up: with three listeners and 1000 ms the caller can be held for about three
    // seconds.
    for (const auto& thread : mThreads)
        all = thread->WaitForThreadRunning(milliseconds) && all;
    return all;
}

bool WSDDClient::AddObserver(const boost::shared_ptr<IWSDDClientObserver>& observer)
{
    bool all = true;
    for (const auto& thread : mThreads)
        all = thread->AddObserver(observer) && all;
    return all;
}

bool WSDDClient::RemoveObserver(const boost::shared_ptr<IWSDDClientObserver>& observer)
{
    bool all = true;
    for (const auto& thread : mThreads)
        all = thread->RemoveObserver(observer) && all;
    return all;
}

void WSDDClient::SendProbe(const char* types, const char* scopes, const char* matchBy) const
{
    for (const auto& thread : mThreads)
        thread->SendProbe(types, scopes, matchBy);
}

void WSDDClient::SendResolve(const char* endpointAddress) const
{
    for (const auto& thread : mThreads)
        thread->SendResolve(endpointAddress);
}

void WSDDClient::StartAutoProbe(unsigned seconds)
{
    for (const auto& thread : mThreads)
        thread->StartAutoProbe(seconds);
}

void WSDDClient::StopAutoProbe()
{
    for (const auto& thread : mThreads)
        thread->StopAutoProbe();
}

void WSDDClient::SetMaxKeepAliveCalls(unsigned int calls)
{
    for (const auto& thread : mThreads)
        thread->SetMaxKeepAliveCalls(static_cast<int>(calls));
}

void WSDDClient::SetIOTimeout(int timeout)
{
    for (const auto& thread : mThreads)
        thread->SetIOTimeout(timeout);
}

void WSDDClient::SetListenTimeout(int timeout)
{
    for (const auto& thread : mThreads)
        thread->SetListenTimeout(timeout);
}

void WSDDClient::SetSoapLoggingEnabled(bool enabled)
{
    for (const auto& thread : mThreads)
        thread->SetSoapLoggingEnabled(enabled);
}

bool WSDDClient::IsRunning() const
{
    return std::any_of(mThreads.begin(), mThreads.end(),
                       [](const auto& thread) { return thread->IsRunning(); });
}

bool WSDDClient::IsAutoProbeActive() const
{
    return std::any_of(mThreads.begin(), mThreads.end(),
                       [](const auto& thread) { return thread->IsAutoProbeActive(); });
}

bool WSDDClient::IsKeepAliveEnabled() const
{
    // A limit of 0 calls counts as keep-alive switched off.
    return std::any_of(mThreads.begin(), mThreads.end(),
                       [](const auto& thread) { return thread->GetMaxKeepAliveCalls() != 0; });
}

bool WSDDClient::HasIOTimeout() const
{
    return std::any_of(mThreads.begin(), mThreads.end(),
                       [](const auto& thread) { return thread->GetIOTimeout() != 0; });
}

bool WSDDClient::IsSoapLoggingEnabled() const
{
    return std::any_of(mThreads.begin(), mThreads.end(),
                       [](const auto& thread) { return thread->IsSoapLoggingEnabled(); });
}

unsigned int WSDDClient::GetMaxKeepAliveCalls() const
{
    // The setters write one value to all listeners, so the first can speak for the rest. Without
    // listeners the answer is 5, the value a new listener starts with.
    return mThreads.empty() ? 5 : static_cast<unsigned int>(mThreads.front()->GetMaxKeepAliveCalls());
}

int WSDDClient::GetIOTimeout() const
{
    return mThreads.empty() ? 0 : mThreads.front()->GetIOTimeout();
}

int WSDDClient::GetListenTimeout() const
{
    return mThreads.empty() ? 0 : mThreads.front()->GetListenTimeout();
}

bool WSDDClient::HasError() const
{
    // Use this to test for errors: GetErrorString is not empty even when two listeners are both
    // fine, since it then returns "\n\n".
    return std::any_of(mThreads.begin(), mThreads.end(),
                       [](const auto& thread) { return !thread->GetErrorString().empty(); });
}

std::string WSDDClient::GetErrorString() const
{
    std::string text;
    for (const auto& thread : mThreads)
        text += thread->GetErrorString() + "\n";
    return text;
}

QStringList WSDDClient::GetThreadListenIps() const
{
    QStringList addresses;
    for (const auto& thread : mThreads)
        addresses << QString::fromLatin1(thread->GetInterfaceAddress().c_str());
    return addresses;
}

int WSDDClient::MuteIps(const std::vector<std::string>& mutedAddresses)
{
    if (mThreads.empty())
        return -1;
    // Counts the listeners that were already in the wanted state. Example: A runs, B is stopped.
    // Muting A stops A and starts B, so the count stays 0 and the answer is 0 or 1. Muting B
    // instead finds both as wanted, the count reaches 2 and the answer is -1.
    std::size_t unchanged = 0;
    bool failed = false;
    for (const auto& thread : mThreads)
    {
        const std::string& address = thread->GetInterfaceAddress();
        // The addresses are compared as text, so a muted address must be spelled exactly as it was
        // given to the constructor.
        const bool listed =
            std::find(mutedAddresses.begin(), mutedAddresses.end(), address) != mutedAddresses.end();
        const bool running = thread->IsRunning();
        if (listed && running)
        {
            if (!thread->Stop())
            {
                VYX_LOG(2, 0, "WSDDClient::MuteIps", "Unable to stop thread with ip: " + address);
                // A failed attempt is remembered but does not end the loop, and it is not counted
                // as unchanged, so the answer is 1 rather than -1.
                failed = true;
            }
        }
        else if (!listed && !running)
        {
            if (!thread->Start())
            {
                VYX_LOG(2, 0, "WSDDClient::MuteIps", "Unable to start thread with ip: " + address);
                failed = true;
            }
        }
        else
        {
            ++unchanged;
        }
    }
    if (unchanged == mThreads.size())
        return -1;
    return failed ? 1 : 0;
}

} // namespace VyxWsdd
