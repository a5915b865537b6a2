#pragma once

#include <chrono>
#include <deque>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "vyxconfig/libvyxconfig/IConfigWsddClient.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"
#include "vyxwsdd/vyxwsdd/WebServiceRepository.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxWsdd
{

class WSDDClient;

// The repository of discovered-service records: it accepts only the requested service names,
// applies the discovery settings (white list, black list, static services, muted local
// addresses), asks for the address of a service that announced none, and reports additions,
// changes, removals and listener errors through Qt signals.
//
// Signals from messages are emitted on the listener thread that handled the message (queued to
// receivers elsewhere, which needs the "WebServiceInfoPtr" meta type that the constructor
// registers); those of ReadSettings and RefreshServices on the calling thread. The program
// derives its own repository and fills OnStart, OnStop and OnAutoProbe.
class SONDREL_EXPORT WebServiceRepositoryWithFilter : public QObject, public WebServiceRepository
{
    Q_OBJECT

public:
    // Throws std::invalid_argument "pClient==0" for a null client, which is not owned.
    explicit WebServiceRepositoryWithFilter(WSDDClient* client);
    ~WebServiceRepositoryWithFilter() override;

    // The service_name values that are accepted, in the order in which Probes are sent.
    void SetRequestedServices(const std::vector<std::string>& serviceNames);
    // Takes the lists, muted addresses and static services, and adds the static services at
    // once. Neither clears the repository nor mutes anything.
    void ReadSettings(const VyxConfig::IConfigWsddClient& settings);

    // True when the white list is empty or holds the record.
    bool IsWhiteListed(const WebServiceInfo& service) const;
    bool IsBlackListed(const WebServiceInfo& service) const;
    // Whether an entry equals the record's description name or names one of its addresses.
    static bool IsInList(const WebServiceInfo& service, QStringList::const_iterator begin,
                         QStringList::const_iterator end);

    // Taken only for an endpoint that this repository sent a Resolve for within the answer window
    // (10 s): answers nobody asked for, or naming other endpoints, would list services that no
    // one announced and could make every answer ask again.
    void OnResolveMatch(const char* endpointAddress, const std::list<std::string>& types, const char* scopes,
                        unsigned int metadataVersion, const char* xAddrs) override;

    IWebServiceSpecification* CreateWsddService(const char* endpointAddress,
                                                const std::list<std::string>& types, const char* scopes,
                                                unsigned int metadataVersion, const char* xAddrs) override;
    bool IsMatch(const std::list<std::string>& types, const char* scopes) const override;

public slots:
    // Clears the repository, mutes and unmutes the listeners, adds the static services again,
    // sends one Probe per requested name and reports listener errors.
    void RefreshServices();

signals:
    void ServiceAdded(WebServiceInfoPtr pWebServiceInfo);
    void ServiceRemoved(WebServiceInfoPtr pWebServiceInfo);
    void ServiceChanged(WebServiceInfoPtr pOldState, WebServiceInfoPtr pNewState);
    void WSDDError(QString error);

protected:
    void OnServiceAdded(const ServiceEntryPtr& service) override;
    void OnServiceChanged(const ServiceEntryPtr& oldService, const ServiceEntryPtr& newService) override;
    // Filtered on the stored record, which carries the addresses the lists name: a Bye seldom
    // does, and a server that leaves must leave the application's list too.
    void OnServiceRemoved(const ServiceEntryPtr& service, const ServiceEntryPtr& stored) override;

    // Runs RefreshServices later on this object's thread. For the automatic probe, which comes
    // on a listener thread holding that listener's observer lock: a refresh there could stop
    // that very listener and deadlock.
    void PostRefreshServices();

    // How long a Resolve stays outstanding; tests shorten it.
    void SetResolveAnswerWindow(std::chrono::steady_clock::duration window);

private:
    // Whether the lists let the record through; logs it as ignored otherwise.
    bool PassesFilter(const WebServiceInfo& service, const char* component) const;
    // Under the lock. Forgets the Resolves older than the window first.
    bool IsResolveOutstanding(const std::string& endpoint);
    void SendResolve(const std::string& endpoint);

    WSDDClient* mpClient;
    std::vector<std::string> mRequestedServices;
    std::list<WebServiceInfoPtr> mStaticServices;
    QStringList mWhiteList;
    QStringList mBlackList;
    std::vector<std::string> mMutedLocalIps;
    VyxConfig::LocalIpMatcher mLocalIpMatcher;

    // Resolves sent within the answer window, guarded by the repository lock: the send time by
    // endpoint, and the sends in time order so that expired ones are forgotten cheaply.
    std::chrono::steady_clock::duration mResolveAnswerWindow = std::chrono::seconds(10);
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> mOutstandingResolves;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> mResolveSends;
};

} // namespace VyxWsdd
