/*
 * Describes one web service, built from a discovery announcement, from a plain URL or from XML. An
 * announcement's type entries carry most of the data: the constructor reads display name, host
 * name, service type and group from them and falls back on the first URL for the names. That first
 * URL also stands in for the endpoint when two descriptions are compared. IndexKeys and LookupKeys
 * express the same comparison as strings, so that equal services can be found by key, and must be
 * changed together with Equals. ToXml and FromXml use the same element names and have to stay in
 * step.
 */
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

#include <cstdint>

#include <QDomDocument>

#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"
#include "vyxcore/base/LogRecord.h"
#include "vyxcore/xml/XmlPixie.h"
#include "vyxwsdd/vyxwsdd/QNameList.h"

namespace VyxWsdd
{

using VyxCore::ChannelStateGroupInfo;
using VyxCore::XmlPixie;

namespace
{
// One service type with its two spellings. The table is searched by name for announcements and by
// type for display.
struct ServiceTypeRow
{
    WebServiceInfo::ServiceType type;
    const char* name;        // service_name value
    const char* displayText; // for people
};

// OTHER has no row, so it is the answer for an unknown name and has no display text. A new service
// type needs a row here to be recognised.
const ServiceTypeRow ServiceTypeRows[] = {
    {WebServiceInfo::MOS, "MOS", "MOS"},
    {WebServiceInfo::FIMS_CAPTURE, "FIMS_capture", "FIMS capture"},
    {WebServiceInfo::FIMS_TRANSFER, "FIMS_transfer", "FIMS transfer"},
    {WebServiceInfo::FIMS_TRANSFORM, "FIMS_transform", "FIMS transform"},
    {WebServiceInfo::DORNIK, "DORNIK", "Dornik"},
    {WebServiceInfo::OSTREL, "OSTREL", "Ostrel"},
    {WebServiceInfo::MORVANTO, "MORVANTO", "Morvanto"},
    {WebServiceInfo::MAINTENANCE, "MAINTENANCE", "Maintenance"},
    {WebServiceInfo::CHANNEL, "CHANNEL", "Channel"},
    {WebServiceInfo::MACHINE, "MACHINE", "Machine"},
};

// URLs, display and host names travel as 8-bit text; characters beyond Latin-1 become "?".
QString FromAscii(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToAscii(const QString& text)
{
    return text.toLatin1().toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An optional sign and one or more decimal digits, nothing else, within 32 bits; a minus sign
// gives the two's complement.
bool ReadUInt32(const std::string& text, std::uint32_t& value)
{
    std::string::size_type pos = 0;
    // The sign is remembered and skipped, so that the loop below sees digits alone.
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        pos = 1;
    }
    // Catches both an empty text and a lone sign.
    if (pos == text.size())
    {
        return false;
    }
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos)
    {
        const char c = text[pos];
        if (c < '0' || c > '9')
        {
            return false;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value stays far from overflowing however long the
        // text is. "4294967295" passes and "4294967296" is refused. On a refusal value is left
        // untouched.
        if (magnitude > 0xFFFFFFFFu)
        {
            return false;
        }
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // Example: "-1" has the magnitude 1 and gives 4294967295, which a cast to a signed 32-bit
    // number turns back into -1.
    value = negative ? 0u - bits : bits;
    return true;
}

// The text before the first ":" once every "http://" is gone.
QString IpOf(const QString& url)
{
    QString rest = url;
    rest.remove(QLatin1String("http://"));
    const int colon = rest.indexOf(QChar(':'));
    return colon < 0 ? rest : rest.left(colon);
}

// Host and port of a URL such as "http://host:port/path" or "host:port".
struct HostPort
{
    QString host;
    QString port;
    // Tells "host:" (true, with an empty port) from "host" (false).
    bool hasPort = false;
};

HostPort SplitHostPort(const QString& url)
{
    QString rest = url;
    const int schemeEnd = rest.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0)
    {
        rest = rest.mid(schemeEnd + 3);
    }
    // The end is the nearest of the three characters, or the end of the text. This cut must come
    // before the search for "@", which may also occur in a path or query.
    int authorityEnd = rest.size();
    for (const QChar end : {QChar('/'), QChar('?'), QChar('#')})
    {
        const int at = rest.indexOf(end);
        if (at >= 0 && at < authorityEnd)
        {
            authorityEnd = at;
        }
    }
    rest = rest.left(authorityEnd);
    // Without an "@" the index is -1, and mid(0) keeps the whole text.
    rest = rest.mid(rest.lastIndexOf(QChar('@')) + 1);

    HostPort result;
    int portSeparator = -1;
    // Colons inside brackets belong to an IPv6 address, so the port can begin only right after the
    // closing bracket. In "[::1]:8011" the bracket closes at 4 and the separator is at 5; the host
    // keeps its brackets.
    if (rest.startsWith(QChar('[')))
    {
        const int close = rest.indexOf(QChar(']'));
        if (close >= 0 && close + 1 < rest.size() && rest.at(close + 1) == QChar(':'))
        {
            portSeparator = close + 1;
        }
    }
    else
    {
        portSeparator = rest.indexOf(QChar(':'));
    }
    result.host = portSeparator < 0 ? rest : rest.left(portSeparator);
    if (portSeparator >= 0)
    {
        result.port = rest.mid(portSeparator + 1);
        result.hasPort = true;
    }
    return result;
}
} // namespace

const char* const WebServiceInfo::mpTypeKey_HostName = "host_name";
const char* const WebServiceInfo::mpTypeKey_GroupType = "group_type";
const char* const WebServiceInfo::mpTypeKey_GroupName = "group_name";
const char* const WebServiceInfo::mpTypeKey_GroupMaster = "group_master";
const char* const WebServiceInfo::mpTypeKey_GroupMembers = "group_members";
// A members text reads "urlA;color_urlB;color", where the color may be left out. Neither separator
// may occur inside a member's URL, or the text is split in the wrong place.
const char* const WebServiceInfo::mpGroupMembersSeparator = "_";
const char* const WebServiceInfo::mpGroupAttributeSeparator = ";";

WebServiceInfo::WebServiceInfo() = default;

// The order of steps matters: the URLs come first, because the names and the search for the
// service's own place in its group use the first one. A null endpoint is stored as empty, which
// makes comparisons fall back on the URL.
WebServiceInfo::WebServiceInfo(const char* endpoint, const std::list<std::string>& types, const char* xAddrs)
    : mTypes(types), mEndpoint(endpoint == nullptr ? "" : endpoint)
{
    for (const std::string& url : SplitQNames(xAddrs))
    {
        mUrls.append(FromAscii(url));
    }

    // The announced description name wins, then the host part of the first URL. "<unknown>" is
    // left for a service that has neither a name nor a URL.
    const std::string descriptionName = GetDescriptionName();
    if (!descriptionName.empty())
    {
        mDisplayName = FromUtf8(descriptionName);
    }
    else if (mUrls.isEmpty())
    {
        mDisplayName = QStringLiteral("<unknown>");
    }
    else
    {
        SetDisplayNameFromUrl(mUrls.first());
    }

    mServiceType = ServiceTypeFromString(GetServiceName());
    ParseGroupInformation(mTypes);

    mHostName = FromUtf8(GetGenericType(mpTypeKey_HostName));
    if (mHostName.isEmpty() && !mUrls.isEmpty())
    {
        mHostName = mUrls.first();
    }
    UpdateStatus();
}

WebServiceInfo::WebServiceInfo(const QString& url, bool isStatic, ServiceType serviceType)
    : mServiceType(serviceType), mIsStatic(isStatic)
{
    // There are no type entries here, so the service type is the caller's and the names can come
    // from the URL alone.
    mUrls.append(url);
    SetDisplayNameFromUrl(url);
    SetStatus(eStatusNone, nullptr);
}

WebServiceInfo::WebServiceInfo(const WebServiceInfo& other) = default;
WebServiceInfo& WebServiceInfo::operator=(const WebServiceInfo& other) = default;
WebServiceInfo::~WebServiceInfo() = default;

void WebServiceInfo::Clear()
{
    mDisplayName = QString();
    mHostName = QString();
    mUrls.clear();
    mTypes.clear();
    mEndpoint.clear();
    mServiceType = OTHER;
    mGroupInformation.Clear();
    SetStatus(eStatusNone, nullptr);
    for (int name = 0; name < TypeNamesCount; ++name)
    {
        // The cast relies on eTypeNames numbering its entries from 0 without gaps.
        SetTypeValue(static_cast<eTypeNames>(name), std::string());
    }
}

void WebServiceInfo::SetDisplayNameFromUrl(const QString& url)
{
    QString rest = url;
    rest.remove(QLatin1String("http://"));
    const QStringList pieces = rest.split(QChar(':'), Qt::KeepEmptyParts);
    if (pieces.size() == 2)
    {
        mDisplayName = pieces.first();
        mHostName = pieces.first();
    }
}

void WebServiceInfo::ParseGroupInformation(const std::list<std::string>& types)
{
    const ChannelStateGroupInfo::eGroupType type = ChannelStateGroupInfo::TypeOrlo::mInstance.TextToEnum(
        GetTypeValue(types, mpTypeKey_GroupType), ChannelStateGroupInfo::GroupNone);
    const QString name = FromUtf8(GetTypeValue(types, mpTypeKey_GroupName));

    const std::string masterText = GetTypeValue(types, mpTypeKey_GroupMaster);
    std::uint32_t masterIndex = 0;
    // A missing master entry means index 0. One that is present but not a number makes the whole
    // group invalid.
    bool valid = masterText.empty() || ReadUInt32(masterText, masterIndex);

    ChannelStateGroupInfo::Members members;
    // Stays at this value unless a member's URL equals the service's first URL.
    std::uint32_t ownIndex = ChannelStateGroupInfo::NotAMember;
    if (type != ChannelStateGroupInfo::GroupNone)
    {
        const QString firstUrl = GetUrl();
        const QStringList pieces = FromAscii(GetTypeValue(types, mpTypeKey_GroupMembers))
                                       .split(QLatin1String(mpGroupMembersSeparator), Qt::KeepEmptyParts);
        for (const QString& piece : pieces)
        {
            // Keeping empty parts guarantees at least one part, so parts.first() is valid even for
            // an empty piece.
            const QStringList parts =
                piece.split(QLatin1String(mpGroupAttributeSeparator), Qt::KeepEmptyParts);
            const VyxCore::Color color =
                parts.size() > 1 ? ChannelStateGroupInfo::GroupMember::ColorFromString(parts.at(1))
                                 : VyxCore::Color();
            if (parts.first() == firstUrl)
            {
                // Taken before the append, so the present size is the index this member is about
                // to get. In "urlA;c1_urlB;c2" a service whose first URL is urlB finds one member
                // already stored and gets 1.
                ownIndex = static_cast<std::uint32_t>(members.size());
            }
            members.append(ChannelStateGroupInfo::GroupMember(parts.first(), color));
        }
    }

    if (valid)
    {
        mGroupInformation.SetName(name);
        // The group information has the last word on whether type, members and the two indexes fit
        // together.
        valid = mGroupInformation.Set(type, members, masterIndex, ownIndex);
    }
    if (!valid)
    {
        VYX_LOG(2, 0, "WebServiceInfo",
                QStringLiteral("Failed to set group info: Type = %1, members count = %2")
                    .arg(QString::fromStdString(ChannelStateGroupInfo::TypeOrlo::mInstance.Text(type)))
                    .arg(members.size()));
        // Drops the name set above as well, so a refused group leaves nothing half filled behind.
        mGroupInformation.Clear();
    }
}

QString WebServiceInfo::GetUrl() const
{
    // The first URL counts as the service's main address; without URLs the answer is a null
    // string.
    return mUrls.isEmpty() ? QString() : mUrls.first();
}

QString WebServiceInfo::GetIp() const
{
    return IpOf(GetUrl());
}

QStringList WebServiceInfo::GetIps() const
{
    QStringList ips;
    for (const QString& url : mUrls)
    {
        ips.append(IpOf(url));
    }
    return ips;
}

bool WebServiceInfo::HasXAddress(const QString& address) const
{
    const QStringList pieces = address.split(QChar(':'), Qt::KeepEmptyParts);
    if (pieces.size() != 2 && pieces.size() != 3)
    {
        return false;
    }
    QString host = pieces.at(pieces.size() - 2).trimmed();
    if (pieces.size() == 3 && host.startsWith(QLatin1String("//")))
    {
        host = host.mid(2);
    }
    const QString port = pieces.last().trimmed();
    if (host.isEmpty())
    {
        return false;
    }
    // Host and port must be equal, not merely contained: "10.0.0.5:*" must not select 10.0.0.50,
    // nor "10.0.0.5:80" a service on port 8011.
    for (const QString& url : mUrls)
    {
        const HostPort candidate = SplitHostPort(url);
        // "*" also accepts a URL that names no port; a definite port needs one in the URL. Ports
        // are compared as text.
        if (candidate.host == host &&
            (port == QLatin1String("*") || (candidate.hasPort && candidate.port == port)))
        {
            return true;
        }
    }
    return false;
}

QStringList WebServiceInfo::GetBroadcastChannelUrls() const
{
    QStringList urls;
    for (const ChannelStateGroupInfo::GroupMember& member : mGroupInformation.GetMembers())
    {
        urls.append(member.GetUrlText());
    }
    // A service without group members answers for itself. The list therefore has at least one
    // entry, which is empty when the service has no URL.
    if (urls.isEmpty())
    {
        urls.append(GetUrl());
    }
    return urls;
}

int WebServiceInfo::GetChannelNumber() const
{
    std::uint32_t number = 0;
    // An announced number takes precedence over the port and is returned unchecked, so "-1" comes
    // back as -1.
    if (ReadUInt32(GetDescriptionNumber(), number))
    {
        return static_cast<std::int32_t>(number);
    }
    bool ok = false;
    const int port = GetUrl().split(QChar(':'), Qt::KeepEmptyParts).last().toInt(&ok);
    // Ports 8011 to 8026 stand for channels 1 to 16: port 8013 gives 3, port 8027 gives 0. Text
    // after the port, as in "8013/mos", fails the conversion and also gives 0.
    return ok && port >= 8011 && port <= 8026 ? port - 8010 : 0;
}

WebServiceInfo::ServiceType WebServiceInfo::GetActiveType() const
{
    // The blocking text is matched against the service names of the table. Names outside the cases
    // below, though known, are reported as OTHER.
    const ServiceType active = ServiceTypeFromString(GetStatusBlockedBy());
    switch (active)
    {
    case MOS:
    case FIMS_CAPTURE:
    case FIMS_TRANSFER:
    case FIMS_TRANSFORM:
    case OSTREL:
        return active;
    default:
        return OTHER;
    }
}

bool WebServiceInfo::IsChannelService() const
{
    // The same five types that GetActiveType lets through; a new channel service belongs in both
    // places.
    return mServiceType == MOS || mServiceType == FIMS_CAPTURE || mServiceType == FIMS_TRANSFER ||
           mServiceType == FIMS_TRANSFORM || mServiceType == OSTREL;
}

bool WebServiceInfo::IsMachineService() const
{
    return mServiceType == DORNIK || mServiceType == MAINTENANCE;
}

void WebServiceInfo::AddServiceTypeToList(ServiceType serviceType)
{
    // Keeps the list free of duplicates, in the order of first addition.
    if (!mServiceTypes.contains(serviceType))
    {
        mServiceTypes.append(serviceType);
    }
}

void WebServiceInfo::RemoveServiceTypeFromList(ServiceType serviceType)
{
    mServiceTypes.removeAll(serviceType);
}

void WebServiceInfo::RemoveType(const std::string& entry)
{
    // Works on a local list and hands it back through SetTypesList. All entries equal to the text
    // are removed, and an unknown one changes nothing.
    TypesList types = GetTypesList();
    types.remove(entry);
    SetTypesList(types);
}

void WebServiceInfo::DetermineMatchingUrls(const VyxConfig::LocalIpMatcher* matcher)
{
    if (matcher == nullptr)
    {
        // Without a matcher the matching URLs stay as they are.
        return;
    }
    std::list<std::string> urls;
    for (const QString& url : mUrls)
    {
        urls.push_back(ToAscii(url));
    }
    for (const std::string& url : matcher->DetermineMatchingUrls(urls))
    {
        mMatchingUrls.append(FromAscii(url));
    }
}

bool WebServiceInfo::IsSameServer(const WebServiceInfo& other) const
{
    // Endpoints decide when both sides have one, whatever the URLs say; otherwise the first URLs
    // do. The relation is not transitive: with the same URL, a service without an endpoint equals
    // both one with endpoint e1 and one with e2, though those two differ. A single key per service
    // could not express this.
    if (!mEndpoint.empty() && !other.mEndpoint.empty())
    {
        return mEndpoint == other.mEndpoint;
    }
    return GetUrl() == other.GetUrl();
}

bool WebServiceInfo::Equals(const IWebServiceSpecification& other) const
{
    const WebServiceInfo* info = dynamic_cast<const WebServiceInfo*>(&other);
    // An object of another class is unequal, since the cast then gives null.
    return info != nullptr && IsSameServer(*info) && mServiceType == info->mServiceType;
}

bool WebServiceInfo::IsIdentical(const IWebServiceSpecification& other) const
{
    const WebServiceInfo* info = dynamic_cast<const WebServiceInfo*>(&other);
    // Stricter about content than Equals: the same server with a changed type entry or URL is no
    // longer identical. The order of the entries counts too.
    return info != nullptr && IsSameServer(*info) && mTypes == info->mTypes && mUrls == info->mUrls;
}

namespace
{
// "u": first URL, any endpoint; "n": first URL, no endpoint; "e": endpoint. The service type
// goes into every key, since Equals needs it too.
std::string IdentityKey(char kind, int serviceType, const std::string& identity)
{
    // The bar ends the number: without it type 1 with identity "2x" and type 12 with identity "x"
    // would share a key. Type 3 with an endpoint gives "e3|" followed by the endpoint.
    return kind + std::to_string(serviceType) + '|' + identity;
}
} // namespace

std::vector<std::string> WebServiceInfo::IndexKeys() const
{
    const std::string url = GetUrl().toStdString();
    const std::string server =
        mEndpoint.empty() ? IdentityKey('n', mServiceType, url) : IdentityKey('e', mServiceType, mEndpoint);
    // A stored service is filed under two keys: "u" for searches without an endpoint, and "e" or
    // "n" for searches with one.
    return {IdentityKey('u', mServiceType, url), server};
}

// With an endpoint: a stored entry with the same one, or one without an endpoint and the same
// first URL. Without: any stored entry with the same first URL.
std::vector<std::string> WebServiceInfo::LookupKeys() const
{
    const std::string url = GetUrl().toStdString();
    if (mEndpoint.empty())
    {
        return {IdentityKey('u', mServiceType, url)};
    }
    // Together with IndexKeys this finds exactly what Equals accepts. A search with endpoint e1
    // and URL u meets a stored e1 through its "e" key and a stored service without an endpoint
    // through "n". A stored e2 with the same URL has just "u" and "e" keys, so it is not found.
    return {IdentityKey('e', mServiceType, mEndpoint), IdentityKey('n', mServiceType, url)};
}

boost::shared_ptr<IWebServiceSpecification> WebServiceInfo::Clone() const
{
    return boost::shared_ptr<IWebServiceSpecification>(new WebServiceInfo(*this));
}

void WebServiceInfo::Update(const IWebServiceSpecification& other)
{
    const WebServiceInfo* info = dynamic_cast<const WebServiceInfo*>(&other);
    if (info == nullptr)
    {
        return;
    }
    // The fields are copied one by one, so unlike an assignment this leaves the base class part
    // alone. A field added to the class must be added here too.
    mDisplayName = info->mDisplayName;
    mHostName = info->mHostName;
    mUrls = info->mUrls;
    mMatchingUrls = info->mMatchingUrls;
    mTypes = info->mTypes;
    mEndpoint = info->mEndpoint;
    mServiceType = info->mServiceType;
    mGroupInformation = info->mGroupInformation;
    mServiceTypes = info->mServiceTypes;
    mIsStatic = info->mIsStatic;
    // Comes after the copying, so that the status is updated with the new data in place.
    UpdateStatus();
}

void WebServiceInfo::ToXml(QDomElement& element) const
{
    XmlPixie pixie(element);
    if (!pixie.IsValidForWrite())
    {
        return;
    }
    const XmlPixie::StorageType asElement = XmlPixie::StorageElement;
    // Status and service type are written as numbers, so renumbering their enumerators would
    // change the meaning of XML that already exists.
    pixie.InsertValue("status", static_cast<int>(GetStatus()), asElement);
    pixie.InsertValue("statusblockedby", GetStatusBlockedBy(), asElement);
    pixie.InsertValue("servicename", GetServiceName(), asElement);
    pixie.InsertValue("serviceversion", GetServiceVersion(), asElement);
    pixie.InsertValue("descriptionnumber", GetDescriptionNumber(), asElement);
    pixie.InsertValue("descriptionname", GetDescriptionName(), asElement);
    pixie.InsertValue("hardwaremanufacturer", GetHardwareManufacturer(), asElement);
    pixie.InsertValue("hardwarename", GetHardwareName(), asElement);
    pixie.InsertValue("hardwarerevision", GetHardwareRevision(), asElement);
    pixie.InsertValue("softwaremanufacturer", GetSoftwareManufacturer(), asElement);
    pixie.InsertValue("softwarename", GetSoftwareName(), asElement);
    pixie.InsertValue("softwareversion", GetSoftwareVersion(), asElement);
    // Names and URLs are written whole: host and group names come from UTF-8 announcements.
    pixie.InsertValue("displayname", mDisplayName, asElement);
    pixie.InsertValue("hostname", mHostName, asElement);

    // Each EnterContainer needs its LeaveContainer, or the elements that follow would end up
    // nested in the wrong place.
    pixie.EnterContainer("xaddresses");
    for (const QString& url : mUrls)
    {
        pixie.EnterContainer("xaddress");
        pixie.InsertValue("url", url, XmlPixie::StorageAttribute);
        pixie.LeaveContainer();
    }
    pixie.LeaveContainer();

    pixie.EnterContainer("types");
    for (const std::string& entry : mTypes)
    {
        pixie.EnterContainer("type");
        pixie.InsertValue("typeattribute", entry, XmlPixie::StorageAttribute);
        pixie.LeaveContainer();
    }
    pixie.LeaveContainer();

    pixie.InsertValue("endpoint", mEndpoint, asElement);
    pixie.InsertValue("servicetype", static_cast<int>(mServiceType), asElement);

    // Created by the element's own document, to which the new node must belong. The matching URLs
    // are not written; FromXml works them out again.
    QDomElement group = element.ownerDocument().createElement(QStringLiteral("groupinformation"));
    mGroupInformation.ToXml(group);
    pixie.InsertElement(group);
}

void WebServiceInfo::FromXml(const QDomElement& element, const VyxConfig::LocalIpMatcher* matcher)
{
    // An unreadable element leaves the object as it was, because Clear comes after this test.
    XmlPixie pixie(element);
    if (!pixie.IsValidForRead())
    {
        return;
    }
    Clear();

    const XmlPixie::StorageType asElement = XmlPixie::StorageElement;
    // Drag data may come from another program: out-of-range numbers read as "none".
    const int status = pixie.ReadValue("status", static_cast<int>(eStatusNone), asElement);
    // The range test relies on the status values running without gaps from eStatusFree to
    // eStatusNone.
    SetStatus(status >= eStatusFree && status <= eStatusNone ? static_cast<eStatus>(status) : eStatusNone,
              nullptr);

    const std::string none;
    SetStatusBlockedBy(pixie.ReadValue("statusblockedby", none, asElement));
    SetServiceName(pixie.ReadValue("servicename", none, asElement));
    SetServiceVersion(pixie.ReadValue("serviceversion", none, asElement));
    SetDescriptionNumber(pixie.ReadValue("descriptionnumber", none, asElement));
    SetDescriptionName(pixie.ReadValue("descriptionname", none, asElement));
    SetHardwareManufacturer(pixie.ReadValue("hardwaremanufacturer", none, asElement));
    SetHardwareName(pixie.ReadValue("hardwarename", none, asElement));
    SetHardwareRevision(pixie.ReadValue("hardwarerevision", none, asElement));
    SetSoftwareManufacturer(pixie.ReadValue("softwaremanufacturer", none, asElement));
    SetSoftwareName(pixie.ReadValue("softwarename", none, asElement));
    SetSoftwareVersion(pixie.ReadValue("softwareversion", none, asElement));

    mDisplayName = pixie.ReadValue("displayname", QString(""), asElement);
    mHostName = pixie.ReadValue("hostname", QString(""), asElement);

    if (pixie.EnterContainer("xaddresses"))
    {
        // Leaving an entry lets the next EnterContainer move on to the one after it; the loop ends
        // when there are no more.
        while (pixie.EnterContainer("xaddress"))
        {
            mUrls.append(pixie.ReadValue("url", QString(""), XmlPixie::StorageAttribute));
            pixie.LeaveContainer();
        }
        pixie.LeaveContainer();
    }
    if (pixie.EnterContainer("types"))
    {
        while (pixie.EnterContainer("type"))
        {
            mTypes.push_back(pixie.ReadValue("typeattribute", none, XmlPixie::StorageAttribute));
            pixie.LeaveContainer();
        }
        pixie.LeaveContainer();
    }

    mEndpoint = pixie.ReadValue("endpoint", none, asElement);
    const int serviceType = pixie.ReadValue("servicetype", static_cast<int>(OTHER), asElement);
    // The stored number decides, not the type entries read above. As with the status, the service
    // types from MOS to MACHINE must be numbered without gaps.
    mServiceType =
        serviceType >= MOS && serviceType <= MACHINE ? static_cast<ServiceType>(serviceType) : OTHER;

    const QDomElement group = pixie.ReadElement("groupinformation", QDomElement());
    // Without a group element the group stays empty, as Clear left it.
    if (!group.isNull())
    {
        mGroupInformation.FromXml(group);
    }
    // Needs the URLs read above, so it comes last.
    DetermineMatchingUrls(matcher);
}

WebServiceInfo::ServiceType WebServiceInfo::ServiceTypeFromString(const std::string& text)
{
    for (const ServiceTypeRow& row : ServiceTypeRows)
    {
        // The comparison is exact and case-sensitive: "MOS" is found, "mos" gives OTHER.
        if (text == row.name)
        {
            return row.type;
        }
    }
    return OTHER;
}

QString WebServiceInfo::ConvertServiceTypeToQString(ServiceType serviceType)
{
    for (const ServiceTypeRow& row : ServiceTypeRows)
    {
        if (row.type == serviceType)
        {
            return QString::fromLatin1(row.displayText);
        }
    }
    // Reached for OTHER, which has no row; callers get a null string and must supply their own
    // wording.
    return QString();
}

} // namespace VyxWsdd
