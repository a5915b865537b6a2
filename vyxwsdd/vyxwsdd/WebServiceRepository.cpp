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
    const ServiceEntryPtr departed(
        CreateWsddService(endpointAddress, types, scopes, metadataVersion, xAddrs));
    if (!departed)
    {
        return;
    }
    RepositoryLock lock(mLock);
    const ServiceEntryPtr stored = FindEqual(departed);
    if (stored)
    {
        mServices.remove(stored);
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
    RepositoryLock lock(mLock);
    while (!mServices.empty())
    {
        const ServiceEntryPtr service = mServices.front();
        mServices.pop_front();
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
    return mServices;
}

WebServiceRepository::ServiceEntryPtr WebServiceRepository::FindEqual(const ServiceEntryPtr& service) const
{
    if (!service)
    {
        return ServiceEntryPtr();
    }
    RepositoryLock lock(mLock);
    for (const ServiceEntryPtr& stored : mServices)
    {
        if (service->Equals(*stored))
        {
            return stored;
        }
    }
    return ServiceEntryPtr();
}

void WebServiceRepository::HandleNewService(ServiceEntryPtr service)
{
    if (!service)
    {
        return;
    }
    RepositoryLock lock(mLock);
    const ServiceEntryPtr stored = FindEqual(service);
    if (!stored)
    {
        mServices.push_back(service);
        OnServiceAdded(service);
        return;
    }
    if (service->IsIdentical(*stored))
    {
        return;
    }
    mServices.remove(stored);
    mServices.push_back(service);
    OnServiceChanged(stored, service);
}

void WebServiceRepository::HandleMessage(const char* endpointAddress, const std::list<std::string>& types,
                                         const char* scopes, unsigned int metadataVersion, const char* xAddrs)
{
    // Adopted at once, so that nothing leaks when the repository's own steps throw.
    HandleNewService(
        ServiceEntryPtr(CreateWsddService(endpointAddress, types, scopes, metadataVersion, xAddrs)));
}

} // namespace VyxWsdd
