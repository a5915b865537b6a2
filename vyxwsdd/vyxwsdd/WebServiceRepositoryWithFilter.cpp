/*
 * Decides which discovered services reach the application and reports them through Qt signals. The
 * base class creates, stores and compares entries, then calls the OnService handlers here with its
 * recursive lock held. These handlers turn the entry into a record, put it through the white and
 * black lists and emit the signal. A record without addresses is kept silently while a Resolve is
 * sent, and its answer comes back through OnResolveMatch as a change. The lists, the requested
 * names and the Resolve bookkeeping share the base class's lock, which is released before
 * listeners are muted or Probes are sent.
 */
#include "vyxwsdd/vyxwsdd/WebServiceRepositoryWithFilter.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include <QMetaObject>
#include <QMetaType>

#include "vyxcore/base/LogRecord.h"
#include "vyxwsdd/vyxwsdd/QNameList.h"
#include "vyxwsdd/vyxwsdd/VyxTypesMaster.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

namespace VyxWsdd
{

namespace
{
// Runs inside the constructor's initializer list, so a null client is refused before any member
// function can use mpClient.
WSDDClient* CheckedClient(WSDDClient* client)
{
    if (client == nullptr)
    {
        throw std::invalid_argument("pClient==0");
    }
    return client;
}

// Gives an empty pointer for a null entry or one of another type; the notification handlers test
// for that and return without a signal.
WebServiceInfoPtr AsRecord(const WebServiceRepository::ServiceEntryPtr& service)
{
    return boost::dynamic_pointer_cast<WebServiceInfo>(service);
}

// The repository whose ResolveMatches this thread is handling: a record made from an answer is
// never resolved again, whatever the answer window says by the time it is stored.
thread_local const void* tAnswerHandledBy = nullptr;

// Marks this thread as handling an answer for one repository until the scope ends, also when the
// handling throws. The earlier mark is put back rather than cleared, so an answer handled within
// another one leaves the outer mark intact. Copying is disabled because a second destructor would
// restore the mark twice.
class AnswerScope
{
public:
    explicit AnswerScope(const void* repository) : mPrevious(tAnswerHandledBy)
    {
        tAnswerHandledBy = repository;
    }
    ~AnswerScope() { tAnswerHandledBy = mPrevious; }
    AnswerScope(const AnswerScope&) = delete;
    AnswerScope& operator=(const AnswerScope&) = delete;

private:
    const void* mPrevious;
};
} // namespace

WebServiceRepositoryWithFilter::WebServiceRepositoryWithFilter(WSDDClient* client)
    : QObject(nullptr), mpClient(CheckedClient(client))
{
    // Signals from the listener threads are queued to receivers in other threads.
    qRegisterMetaType<WebServiceInfoPtr>("WebServiceInfoPtr");
}

WebServiceRepositoryWithFilter::~WebServiceRepositoryWithFilter() = default;

void WebServiceRepositoryWithFilter::SetRequestedServices(const std::vector<std::string>& serviceNames)
{
    RepositoryLock lock(mLock);
    mRequestedServices = serviceNames;
}

void WebServiceRepositoryWithFilter::ReadSettings(const VyxConfig::IConfigWsddClient& settings)
{
    // The settings are read into locals before the lock is taken, so no call into the settings
    // object runs while listener threads wait for the repository.
    QStringList whiteList = settings.GetWhiteListUrls();
    QStringList blackList = settings.GetBlackListUrls();
    std::vector<std::string> mutedLocalIps = settings.GetMutedLocalIps();
    const QList<VyxConfig::StaticListEntries> staticEntries = settings.GetStaticListUrls();

    // A receiver of the additions may release the repository.
    const auto alive = KeepAlive();
    // Under the lock, so that no notification sees the lists half replaced.
    RepositoryLock lock(mLock);
    // After the swaps the locals hold the old lists. They were declared before the lock and so are
    // destroyed after it is released.
    mWhiteList.swap(whiteList);
    mBlackList.swap(blackList);
    mMutedLocalIps.swap(mutedLocalIps);
    mStaticServices.clear();
    for (const VyxConfig::StaticListEntries& entry : staticEntries)
    {
        const WebServiceInfoPtr service(new WebServiceInfo(
            entry.mUrl, true,
            WebServiceInfo::ServiceTypeFromString(entry.mServiceType.toUtf8().toStdString())));
        mStaticServices.push_back(service);
        // The lock is recursive, so AddService may take it again. The new lists are already in
        // place, so the addition is filtered by them. A static service that is already stored with
        // the same content causes no notification.
        AddService(service);
    }
}

void WebServiceRepositoryWithFilter::RefreshServices()
{
    // A receiver of the removals or additions may release the repository.
    const auto alive = KeepAlive();
    // Clearing comes first so that the static services added below count as new and are announced
    // again; an equal stored entry with the same content would be passed over.
    Clear();

    std::vector<std::string> mutedLocalIps;
    std::list<WebServiceInfoPtr> staticServices;
    std::vector<std::string> requestedServices;
    {
        // Copies are taken because the loops below run without the lock, and a receiver of an
        // addition may call ReadSettings, which empties mStaticServices.
        RepositoryLock lock(mLock);
        mutedLocalIps = mMutedLocalIps;
        staticServices = mStaticServices;
        requestedServices = mRequestedServices;
    }

    // Without the lock: stopping a listener joins its thread, which may be waiting for the lock.
    if (mpClient->MuteIps(mutedLocalIps) == 1)
    {
        VYX_LOG(2, 0, "WebServiceRepositoryWithFilter::RefreshServices", "Unable to Mute all/any ips!");
    }

    for (const WebServiceInfoPtr& service : staticServices)
    {
        AddService(service);
    }

    // One Probe goes out for each requested name, after muting, so that the answers meet listeners
    // already in their new state. With no requested names nothing is sent.
    for (const std::string& serviceName : requestedServices)
    {
        VyxTypesMaster::TypesList types;
        VyxTypesMaster::SetServiceName(types, serviceName);
        mpClient->SendProbe(JoinQNames(types).c_str(), nullptr, nullptr);
    }

    if (mpClient->HasError())
    {
        // The listeners' errors hold the system's messages, which need not be ASCII.
        emit WSDDError(QString::fromStdString(mpClient->GetErrorString()));
    }
}

void WebServiceRepositoryWithFilter::PostRefreshServices()
{
    // The queued connection makes this return at once even on the object's own thread. The call is
    // dropped if the object is destroyed before its event loop gets to it.
    QMetaObject::invokeMethod(this, &WebServiceRepositoryWithFilter::RefreshServices, Qt::QueuedConnection);
}

void WebServiceRepositoryWithFilter::SetResolveAnswerWindow(std::chrono::steady_clock::duration window)
{
    // Expiry is worked out from the current window at each check, so a new value also applies to
    // Resolves already sent.
    RepositoryLock lock(mLock);
    mResolveAnswerWindow = window;
}

bool WebServiceRepositoryWithFilter::IsResolveOutstanding(const std::string& endpoint)
{
    // With a window of 10 s and a check at 25 s, sends made at 15 s or earlier are forgotten. The
    // deque is in time order, so the loop can stop at the first younger send.
    const auto expired = std::chrono::steady_clock::now() - mResolveAnswerWindow;
    while (!mResolveSends.empty() && mResolveSends.front().first <= expired)
    {
        const auto known = mOutstandingResolves.find(mResolveSends.front().second);
        // a later send of the same endpoint keeps it outstanding
        if (known != mOutstandingResolves.end() && known->second == mResolveSends.front().first)
        {
            mOutstandingResolves.erase(known);
        }
        mResolveSends.pop_front();
    }
    return mOutstandingResolves.count(endpoint) != 0;
}

void WebServiceRepositoryWithFilter::SendResolve(const std::string& endpoint)
{
    // The caller must hold the lock; OnServiceAdded does, as notifications run under it.
    if (IsResolveOutstanding(endpoint))
    {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The same time value goes into the map and the deque, because expiry erases a map entry only
    // when the two are equal. Reading the clock twice would leave endpoints outstanding for good.
    mOutstandingResolves[endpoint] = now;
    mResolveSends.emplace_back(now, endpoint);
    mpClient->SendResolve(endpoint.c_str());
}

void WebServiceRepositoryWithFilter::OnResolveMatch(const char* endpointAddress,
                                                    const std::list<std::string>& types, const char* scopes,
                                                    unsigned int metadataVersion, const char* xAddrs)
{
    {
        // The lock covers only this check and is released before the base class goes on, since
        // CreateWsddService is to be called without it. The endpoint is not forgotten here, so
        // further answers within the window are accepted too. A null endpoint is looked up as an
        // empty string.
        RepositoryLock lock(mLock);
        if (!IsResolveOutstanding(endpointAddress ? endpointAddress : ""))
        {
            return;
        }
    }
    AnswerScope scope(this);
    WebServiceRepository::OnResolveMatch(endpointAddress, types, scopes, metadataVersion, xAddrs);
}

bool WebServiceRepositoryWithFilter::IsWhiteListed(const WebServiceInfo& service) const
{
    RepositoryLock lock(mLock);
    return mWhiteList.isEmpty() || IsInList(service, mWhiteList.cbegin(), mWhiteList.cend());
}

bool WebServiceRepositoryWithFilter::IsBlackListed(const WebServiceInfo& service) const
{
    RepositoryLock lock(mLock);
    // The lock is held until the search returns, because the iterators point into the member list
    // that ReadSettings swaps. An empty black list holds nothing back.
    return IsInList(service, mBlackList.cbegin(), mBlackList.cend());
}

bool WebServiceRepositoryWithFilter::IsInList(const WebServiceInfo& service,
                                              QStringList::const_iterator begin,
                                              QStringList::const_iterator end)
{
    const QString descriptionName = QString::fromUtf8(service.GetDescriptionName());
    return std::any_of(begin, end,
                       [&](const QString& entry)
                       { return entry == descriptionName || service.HasXAddress(entry); });
}

IWebServiceSpecification*
WebServiceRepositoryWithFilter::CreateWsddService(const char* endpointAddress,
                                                  const std::list<std::string>& types, const char* /*scopes*/,
                                                  unsigned int /*metadataVersion*/, const char* xAddrs)
{
    // If there is no memory for the object the result is null, which the base class takes as a
    // message that yields no entry.
    WebServiceInfo* service = new (std::nothrow) WebServiceInfo(endpointAddress, types, xAddrs);
    if (service != nullptr)
    {
        service->DetermineMatchingUrls(&mLocalIpMatcher);
    }
    return service;
}

bool WebServiceRepositoryWithFilter::IsMatch(const std::list<std::string>& types,
                                             const char* /*scopes*/) const
{
    const std::string serviceName = VyxTypesMaster::GetServiceName(types);
    RepositoryLock lock(mLock);
    // With no requested names set, nothing matches and Hellos and ProbeMatches are ignored.
    return std::find(mRequestedServices.begin(), mRequestedServices.end(), serviceName) !=
           mRequestedServices.end();
}

void WebServiceRepositoryWithFilter::OnServiceAdded(const ServiceEntryPtr& service)
{
    const WebServiceInfoPtr record = AsRecord(service);
    if (!record)
    {
        return;
    }
    if (record->GetUrls().isEmpty())
    {
        // Its ResolveMatches replaces the record later and is announced as a change. One Resolve
        // per endpoint and answer window, and none for an answer: a peer that keeps answering
        // with endpoints without addresses must not turn the program into an amplifier.
        if (tAnswerHandledBy != this)
        {
            SendResolve(record->GetEndpoint());
        }
        // The record stays in the repository without a signal, so that the answer finds an equal
        // entry to replace.
        return;
    }
    static const char* const component = "WebServiceRepositoryWithFilter::OnServiceAdded";
    if (PassesFilter(*record, component))
    {
        VYX_LOG(3, 0, component, QStringLiteral("Added service %1").arg(record->GetUrl()));
        emit ServiceAdded(record);
    }
}

void WebServiceRepositoryWithFilter::OnServiceChanged(const ServiceEntryPtr& oldService,
                                                      const ServiceEntryPtr& newService)
{
    const WebServiceInfoPtr oldRecord = AsRecord(oldService);
    const WebServiceInfoPtr newRecord = AsRecord(newService);
    if (!oldRecord || !newRecord || newRecord->GetUrls().isEmpty())
    {
        return;
    }
    // Only the new record is filtered. The old one may have had no addresses and never been
    // announced, as happens when a Resolve is answered, so a receiver can get a change for a
    // service it does not know yet.
    if (PassesFilter(*newRecord, "WebServiceRepositoryWithFilter::OnServiceChanged"))
    {
        emit ServiceChanged(oldRecord, newRecord);
    }
}

void WebServiceRepositoryWithFilter::OnServiceRemoved(const ServiceEntryPtr& service,
                                                      const ServiceEntryPtr& stored)
{
    const WebServiceInfoPtr record = AsRecord(service);
    const WebServiceInfoPtr storedRecord = AsRecord(stored);
    if (!record || !storedRecord)
    {
        return;
    }
    static const char* const component = "WebServiceRepositoryWithFilter::OnServiceRemoved";
    if (PassesFilter(*storedRecord, component))
    {
        VYX_LOG(3, 0, component, QStringLiteral("Removed service %1").arg(storedRecord->GetUrl()));
        // For a Bye this is the record built from the message, not the stored object, so receivers
        // must find their entry by comparing content and not pointers.
        emit ServiceRemoved(record);
    }
}

bool WebServiceRepositoryWithFilter::PassesFilter(const WebServiceInfo& service, const char* component) const
{
    // The black list wins: a service named in both lists is ignored.
    if (IsWhiteListed(service) && !IsBlackListed(service))
    {
        return true;
    }
    VYX_LOG(3, 0, component, QStringLiteral("Ignoring service %1").arg(service.GetUrl()));
    return false;
}

} // namespace VyxWsdd
