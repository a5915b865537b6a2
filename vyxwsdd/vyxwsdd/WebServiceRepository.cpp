/*
 * Keeps a list of discovered services and reports each addition, change and removal through the
 * OnService calls. Hello, probe and resolve messages are turned into service objects and meet in
 * HandleNewService, as do services passed to AddService, while OnBye and Clear take entries out.
 * Entries sit in mServices under a rising position number, and mIndex and mUnindexed hold those
 * positions for lookup. Append and Erase keep the three containers in step, and they and Find
 * expect the caller to hold mLock.
 */
#include "vyxwsdd/vyxwsdd/WebServiceRepository.h"

#include "vyxwsdd/vyxwsdd/QNameList.h"

namespace VyxWsdd
{

WebServiceRepository::WebServiceRepository() = default;

WebServiceRepository::~WebServiceRepository() = default;

void WebServiceRepository::OnHello(const char* endpointAddress, const std::list<std::string>& types,
                                   const char* scopes, unsigned int metadataVersion, const char* xAddrs)
{
    if (!IsMatch(types, scopes))
    {
        return;
    }
    HandleMessage(endpointAddress, types, scopes, metadataVersion, xAddrs);
}

void WebServiceRepository::OnBye(const char* endpointAddress, const std::list<std::string>& types,
                                 const char* scopes, unsigned int metadataVersion, const char* xAddrs)
{
    // A Bye is not filtered by IsMatch; the temporary object built here serves to find the stored
    // equal and is handed on with it.
    const ServiceEntryPtr departed(
        CreateWsddService(endpointAddress, types, scopes, metadataVersion, xAddrs));
    if (!departed)
    {
        return;
    }
    // Declared before the lock and so destroyed after it, on every way out of the function.
    const auto alive = KeepAlive();
    RepositoryLock lock(mLock);
    const StoredEntries::const_iterator found = Find(*departed);
    if (found != mServices.end())
    {
        // Copied out first, because Erase destroys the map node that found points to.
        const ServiceEntryPtr stored = found->second.service;
        Erase(found);
        OnServiceRemoved(departed, stored);
    }
}

void WebServiceRepository::OnProbeMatch(const IWSDDProbeMatches& matches, const char* /*messageId*/)
{
    for (unsigned long index = 0; index < matches.GetCount(); ++index)
    {
        IWSDDProbeMatches::ServiceDesc match;
        if (!matches.GetAt(index, match))
        {
            // An entry that cannot be read or does not match is skipped alone; the later ones are
            // still handled.
            continue;
        }
        const std::list<std::string> types = SplitQNames(match.mpTypes);
        if (!IsMatch(types, match.mpScopes))
        {
            continue;
        }
        HandleMessage(match.mpEndpointAddress, types, match.mpScopes, match.mMetadataVersion, match.mpXAddrs);
    }
}

// A Resolve answer is not matched: it was asked for, so it always reaches the list.
void WebServiceRepository::OnResolveMatch(const char* endpointAddress, const std::list<std::string>& types,
                                          const char* scopes, unsigned int metadataVersion,
                                          const char* xAddrs)
{
    HandleMessage(endpointAddress, types, scopes, metadataVersion, xAddrs);
}

void WebServiceRepository::AddService(const ServiceEntryPtr& service)
{
    if (service)
    {
        HandleNewService(service);
    }
}

void WebServiceRepository::Clear()
{
    const auto alive = KeepAlive();
    RepositoryLock lock(mLock);
    // The first entry is fetched anew each round, since Erase invalidates the iterator. With no
    // departure message at hand, the stored object fills both arguments.
    while (!mServices.empty())
    {
        const ServiceEntryPtr service = mServices.begin()->second.service;
        Erase(mServices.begin());
        OnServiceRemoved(service, service);
    }
}

unsigned long WebServiceRepository::GetServiceCount() const
{
    RepositoryLock lock(mLock);
    return static_cast<unsigned long>(mServices.size());
}

WebServiceRepository::ServiceEntryList WebServiceRepository::GetAllServices() const
{
    RepositoryLock lock(mLock);
    ServiceEntryList services;
    for (const auto& entry : mServices)
    {
        services.push_back(entry.second.service);
    }
    return services;
}

// Returns the stored object, not the argument, or an empty pointer when the argument is null or
// has no equal.
WebServiceRepository::ServiceEntryPtr WebServiceRepository::FindEqual(const ServiceEntryPtr& service) const
{
    if (!service)
    {
        return ServiceEntryPtr();
    }
    RepositoryLock lock(mLock);
    const StoredEntries::const_iterator found = Find(*service);
    return found == mServices.end() ? ServiceEntryPtr() : found->second.service;
}

void WebServiceRepository::HandleNewService(ServiceEntryPtr service)
{
    if (!service)
    {
        return;
    }
    const auto alive = KeepAlive();
    RepositoryLock lock(mLock);
    const StoredEntries::const_iterator found = Find(*service);
    if (found == mServices.end())
    {
        Append(service);
        OnServiceAdded(service);
        return;
    }
    const ServiceEntryPtr stored = found->second.service;
    // A repeated announcement with identical content raises no event and leaves the stored object
    // in place.
    if (service->IsIdentical(*stored))
    {
        return;
    }
    // The replacement gets a new position, so a changed service moves to the end of the list and
    // is reported as one change, not as a removal and an addition.
    Erase(found);
    Append(service);
    OnServiceChanged(stored, service);
}

void WebServiceRepository::HandleMessage(const char* endpointAddress, const std::list<std::string>& types,
                                         const char* scopes, unsigned int metadataVersion, const char* xAddrs)
{
    // Adopted at once, so that nothing leaks when the repository's own steps throw.
    HandleNewService(
        ServiceEntryPtr(CreateWsddService(endpointAddress, types, scopes, metadataVersion, xAddrs)));
}

WebServiceRepository::StoredEntries::const_iterator
WebServiceRepository::Find(const IWebServiceSpecification& service) const
{
    const std::vector<std::string> keys = service.LookupKeys();
    // Without lookup keys the index cannot help, so every entry is compared in list order.
    if (keys.empty())
    {
        for (StoredEntries::const_iterator entry = mServices.begin(); entry != mServices.end(); ++entry)
        {
            if (service.Equals(*entry->second.service))
            {
                return entry;
            }
        }
        return mServices.end();
    }

    // The earliest equal entry among those filed under the keys and those without keys; each
    // set is walked in list order, so it stops at its first equal entry.
    StoredEntries::const_iterator best = mServices.end();
    const auto search = [this, &service, &best](const std::set<std::uint64_t>& positions)
    {
        for (const std::uint64_t position : positions)
        {
            // Positions from here on cannot beat the best so far. With best at 7 and a set of 3
            // and 9, 3 is still compared, and if it differs, 9 ends the search.
            if (best != mServices.end() && position >= best->first)
            {
                return;
            }
            const StoredEntries::const_iterator entry = mServices.find(position);
            if (service.Equals(*entry->second.service))
            {
                best = entry;
                return;
            }
        }
    };
    for (const std::string& key : keys)
    {
        const auto filed = mIndex.find(key);
        if (filed != mIndex.end())
        {
            search(filed->second);
        }
    }
    // Entries that gave no index keys are absent from mIndex and would otherwise be missed.
    search(mUnindexed);
    return best;
}

void WebServiceRepository::Append(const ServiceEntryPtr& service)
{
    std::vector<std::string> keys = service->IndexKeys();
    // Numbers are not reused after an Erase, so a higher position means a later append, which Find
    // relies on.
    const std::uint64_t position = mNextPosition++;
    // The keys are stored beside the service so that Erase removes exactly what was filed here,
    // without asking the service again.
    const StoredEntries::const_iterator entry =
        mServices.emplace(position, StoredEntry{service, std::move(keys)}).first;
    if (entry->second.keys.empty())
    {
        mUnindexed.insert(position);
    }
    for (const std::string& key : entry->second.keys)
    {
        mIndex[key].insert(position);
    }
}

void WebServiceRepository::Erase(StoredEntries::const_iterator entry)
{
    const std::uint64_t position = entry->first;
    if (entry->second.keys.empty())
    {
        mUnindexed.erase(position);
    }
    for (const std::string& key : entry->second.keys)
    {
        const auto filed = mIndex.find(key);
        if (filed != mIndex.end())
        {
            filed->second.erase(position);
            // Dropping emptied sets keeps keys of departed services from piling up in the index.
            if (filed->second.empty())
            {
                mIndex.erase(filed);
            }
        }
    }
    // Must come last, as the loop above reads the keys held in this entry.
    mServices.erase(entry);
}

} // namespace VyxWsdd
