#pragma once

#include <list>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include "vyxcore/channelstate/ChannelStateGroupInfo.h"
#include "vyxwsdd/vyxwsdd/IWebServiceSpecification.h"
#include "vyxwsdd/vyxwsdd/VyxTypesMaster.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxConfig
{
class LocalIpMatcher;
}

namespace VyxWsdd
{

// One discovered or statically configured service: endpoint, transport URLs and those of them
// in a local subnet, Types entries, display and host name, service type and channel group.
// Filled on one thread before it is published and not changed afterwards, so it has no lock.
class SONDREL_EXPORT WebServiceInfo : public IWebServiceSpecification, public VyxTypesMaster
{
public:
    // Fixed underlying type: ConvertServiceTypeToQString defines what a value outside the table
    // gives.
    enum ServiceType : int
    {
        MOS = 0,
        FIMS_CAPTURE = 1,
        FIMS_TRANSFER = 2,
        FIMS_TRANSFORM = 3,
        DORNIK = 4,
        OSTREL = 5,
        MORVANTO = 6,
        MAINTENANCE = 7,
        OTHER = 8,   // any other service_name text, and a cleared record
        CHANNEL = 9, // an aggregate entry for one channel of a machine
        MACHINE = 10
    };

    static const char* const mpTypeKey_HostName;
    static const char* const mpTypeKey_GroupType;
    static const char* const mpTypeKey_GroupName;
    static const char* const mpTypeKey_GroupMaster;
    static const char* const mpTypeKey_GroupMembers;
    static const char* const mpGroupMembersSeparator;
    static const char* const mpGroupAttributeSeparator;

    WebServiceInfo();
    // From the fields of a Hello, Bye, ProbeMatches or ResolveMatches entry: the endpoint
    // address, the split Types list and the blank-separated XAddrs text (null pointers for
    // missing elements). Bad input is logged and the rest is still built; nothing throws.
    WebServiceInfo(const char* endpoint, const std::list<std::string>& types, const char* xAddrs);
    // From a static entry of the settings.
    WebServiceInfo(const QString& url, bool isStatic, ServiceType serviceType);
    WebServiceInfo(const WebServiceInfo& other);
    ~WebServiceInfo() override;

    WebServiceInfo& operator=(const WebServiceInfo& other);

    // Empties everything but the matching URLs, the gathered service types and the static flag.
    void Clear();
    // "host:port" (after removing "http://") sets both names to the host; other forms change
    // nothing.
    void SetDisplayNameFromUrl(const QString& url);
    // Reads the group_* entries; an inconsistent group is logged and cleared.
    void ParseGroupInformation(const std::list<std::string>& types);

    QString GetUrl() const;
    QStringList GetUrls() const { return mUrls; }
    QStringList GetMatchingUrls() const { return mMatchingUrls; }
    QString GetIp() const;
    QStringList GetIps() const;
    // Whether a URL has the host and port of a white or black list entry ("host:port" or
    // "scheme://host:port", "*" for any port).
    bool HasXAddress(const QString& address) const;
    QStringList GetBroadcastChannelUrls() const;
    int GetChannelNumber() const;
    ServiceType GetActiveType() const;
    bool IsChannelService() const;
    bool IsMachineService() const;

    void AddServiceTypeToList(ServiceType serviceType);
    void RemoveServiceTypeFromList(ServiceType serviceType);
    // Removes every entry equal to the whole text.
    void RemoveType(const std::string& entry);
    // Appends the URLs that lie in a local subnet; nothing for a null matcher.
    void DetermineMatchingUrls(const VyxConfig::LocalIpMatcher* matcher);

    // Same endpoint when both have one, else the same first URL.
    bool IsSameServer(const WebServiceInfo& other) const;
    bool Equals(const IWebServiceSpecification& other) const override;
    bool IsIdentical(const IWebServiceSpecification& other) const override;
    boost::shared_ptr<IWebServiceSpecification> Clone() const override;
    void Update(const IWebServiceSpecification& other) override;
    // Filed by service type with the endpoint, or with the first URL when there is no endpoint,
    // and with the first URL in any case; looked up by what IsSameServer compares.
    std::vector<std::string> IndexKeys() const override;
    std::vector<std::string> LookupKeys() const override;

    const TypesList& GetTypesList() const override { return mTypes; }
    void SetTypesList(const TypesList& types) override { mTypes = types; }

    // Writes the record as child elements of the element.
    void ToXml(QDomElement& element) const;
    // Rebuilds the record from what ToXml wrote; a null element leaves it unchanged. Status,
    // service type and group indices outside their ranges read as none, OTHER and no index.
    void FromXml(const QDomElement& element, const VyxConfig::LocalIpMatcher* matcher);

    static ServiceType ServiceTypeFromString(const std::string& text);
    // Display text; null for OTHER and values outside the table.
    static QString ConvertServiceTypeToQString(ServiceType serviceType);

    const QString& GetDisplayName() const { return mDisplayName; }
    void SetDisplayName(const QString& name) { mDisplayName = name; }
    const QString& GetHostName() const { return mHostName; }
    void SetHostName(const QString& name) { mHostName = name; }
    ServiceType GetServiceType() const { return mServiceType; }
    void SetServiceType(ServiceType serviceType) { mServiceType = serviceType; }
    const std::string& GetEndpoint() const { return mEndpoint; }
    VyxCore::ChannelStateGroupInfo GetGroupInformation() const { return mGroupInformation; }
    QList<ServiceType> GetServiceTypeList() const { return mServiceTypes; }
    bool IsStatic() const { return mIsStatic; }
    void SetStatic(bool isStatic) { mIsStatic = isStatic; }

private:
    QString mDisplayName;
    QString mHostName;
    QStringList mUrls;
    QStringList mMatchingUrls;
    TypesList mTypes;
    std::string mEndpoint;
    ServiceType mServiceType = OTHER;
    VyxCore::ChannelStateGroupInfo mGroupInformation;
    QList<ServiceType> mServiceTypes;
    bool mIsStatic = false;
};

typedef boost::shared_ptr<WebServiceInfo> WebServiceInfoPtr;

} // namespace VyxWsdd
