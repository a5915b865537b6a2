#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "vyxwsdd/vyxwsdd/IWSDDClientObserver.h"
#include "vyxwsdd/vyxwsdd/IWebServiceSpecification.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

// Turns what the discovery client hears into a list of services: a new service is appended, a
// changed one replaces the stored entry at the end of the list, a Bye removes it. What an entry
// is, which messages are wanted and what an addition, change or removal means is left to the
// derived class.
//
// Messages arrive on every listener thread at once; the list is guarded by one recursive lock,
// held during every notification (a directly connected receiver may use the repository again).
// A notification must therefore not wait for a thread that needs the repository.
//
// Stored entries are filed under their index keys, so that a message is compared only with the
// entries that may describe the same service: a burst of new services costs n log n, not n².
//
// Owned through boost::shared_ptr (as the client's observers are), a repository may be released
// by a receiver of its own notifications: the call that notified keeps it until it returns. An
// owner that holds it otherwise must not delete it inside a notification.
class SONDREL_EXPORT WebServiceRepository : public IWSDDClientObserver,
                                            public boost::enable_shared_from_this<WebServiceRepository>
{
public:
    typedef boost::shared_ptr<IWebServiceSpecification> ServiceEntryPtr;
    typedef std::list<ServiceEntryPtr> ServiceEntryList;

    WebServiceRepository();
    // Releases every entry without notifications.
    ~WebServiceRepository() override;

    WebServiceRepository(const WebServiceRepository&) = delete;
    WebServiceRepository& operator=(const WebServiceRepository&) = delete;

    void OnHello(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
                 unsigned int metadataVersion, const char* xAddrs) override;
    void OnBye(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
               unsigned int metadataVersion, const char* xAddrs) override;
    void OnProbeMatch(const IWSDDProbeMatches& matches, const char* messageId) override;
    void OnResolveMatch(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
                        unsigned int metadataVersion, const char* xAddrs) override;

    // Handles the entry as if it had arrived by message (used for configured services); a null
    // pointer changes nothing.
    void AddService(const ServiceEntryPtr& service);
    // Removes every entry, each notified after it has left the list, in list order.
    void Clear();
    unsigned long GetServiceCount() const;
    ServiceEntryList GetAllServices() const;
    // The first stored entry that the given one Equals; empty when none or for a null pointer.
    ServiceEntryPtr FindEqual(const ServiceEntryPtr& service) const;
    // Appends a new service, or replaces an equal stored one whose content differs.
    void HandleNewService(ServiceEntryPtr service);

    // A new entry, owned by the caller from then on, or null when the message is not to become
    // one. Called without the lock.
    virtual IWebServiceSpecification* CreateWsddService(const char* endpointAddress,
                                                        const std::list<std::string>& types,
                                                        const char* scopes, unsigned int metadataVersion,
                                                        const char* xAddrs) = 0;
    // Whether a Hello or a ProbeMatches entry is wanted. Called without the lock.
    virtual bool IsMatch(const std::list<std::string>& types, const char* scopes) const = 0;

protected:
    virtual void OnServiceAdded(const ServiceEntryPtr& service) = 0;
    virtual void OnServiceChanged(const ServiceEntryPtr& oldService, const ServiceEntryPtr& newService) = 0;
    // An entry left the list. For a Bye, service is the entry built from the message and stored
    // the one that was in the list; for Clear both are the stored entry.
    virtual void OnServiceRemoved(const ServiceEntryPtr& service, const ServiceEntryPtr& stored) = 0;

    typedef boost::lock_guard<boost::recursive_mutex> RepositoryLock;

    // Keeps a repository owned through shared pointers alive until the caller returns (empty
    // for one owned otherwise). Taken before the lock, so that it is released after it.
    boost::shared_ptr<const WebServiceRepository> KeepAlive() const { return weak_from_this().lock(); }

    // Guards the list; derived classes guard what their notifications read with it too.
    mutable boost::recursive_mutex mLock;

private:
    // A stored entry and the keys it is filed under.
    struct StoredEntry
    {
        ServiceEntryPtr service;
        std::vector<std::string> keys;
    };
    // By position: ascending positions are the list order, a new or replacing entry takes the
    // next one, so it lands at the end.
    typedef std::map<std::uint64_t, StoredEntry> StoredEntries;

    void HandleMessage(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
                       unsigned int metadataVersion, const char* xAddrs);
    // Under the lock: the first stored entry in list order that the given one Equals.
    StoredEntries::const_iterator Find(const IWebServiceSpecification& service) const;
    // Under the lock.
    void Append(const ServiceEntryPtr& service);
    void Erase(StoredEntries::const_iterator entry);

    StoredEntries mServices;
    std::uint64_t mNextPosition = 0;
    // Positions of the stored entries by index key, and of those that have no key.
    std::map<std::string, std::set<std::uint64_t>> mIndex;
    std::set<std::uint64_t> mUnindexed;
};

} // namespace VyxWsdd
