/*
 * Keeps four lists of discovery entries and moves them between memory, an INI group and an XML
 * category. The group or category name is built from a fixed base name and the settings name, so
 * data is found again only under the settings name it was written with. Within that group each
 * list reads and writes its own part. The URL getters give plain texts for callers that do not
 * want the entry objects.
 */
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"

#include <new>

#include <QSettings>

namespace VyxConfig
{

const char* const ConfigWsddClient::TYPE_NAME = "wsddclient";

namespace
{

const QString HttpPrefix = QStringLiteral("http://");

QStringList urlsOf(const ConfigWsddClientEntryList& list)
{
    QStringList urls;
    for (const ConfigWsddClientEntryPtr& entry : list.GetEntries())
    {
        urls << entry->GetUrl().remove(HttpPrefix);
    }
    return urls;
}

} // namespace

// These list names are part of the stored layout in INI and XML; with a changed name, lists
// already saved would no longer be found.
ConfigWsddClient::ConfigWsddClient(const QString& configName)
    : mBlackList(QStringLiteral("blacklist")), mWhiteList(QStringLiteral("whitelist")),
      mStaticList(QStringLiteral("static")), mMutedLocalIpList(QStringLiteral("mutedlocalips")),
      mConfigName(configName)
{
}

// The delegated constructor must run first, since fromXml uses the settings name to find its
// category. The result is dropped: without a matching category the lists simply stay empty.
ConfigWsddClient::ConfigWsddClient(const QDomDocument& document, const QString& configName)
    : ConfigWsddClient(configName)
{
    fromXml(document);
}

// Copies the settings name too, unlike the assignment below.
ConfigWsddClient::ConfigWsddClient(const ConfigWsddClient& other) = default;

// An object named "a" that is assigned from one named "b" takes over its lists but still reads and
// writes WsddClient_a.
ConfigWsddClient& ConfigWsddClient::operator=(const ConfigWsddClient& other)
{
    if (this != &other)
    {
        ConfigBase::operator=(other);
        mBlackList = other.mBlackList;
        mWhiteList = other.mWhiteList;
        mStaticList = other.mStaticList;
        mMutedLocalIpList = other.mMutedLocalIpList;
    }
    return *this;
}

ConfigWsddClient::~ConfigWsddClient() = default;

// "WsddClient" with the settings name "Viewer" gives "WsddClient_Viewer".
QString ConfigWsddClient::AppendConfigName(const QString& baseName, const QString& configName)
{
    return configName.isEmpty() ? baseName : baseName + QLatin1Char('_') + configName;
}

// Compares the lists pair by pair and stops at the first mismatch; settings name and product type
// play no part.
bool ConfigWsddClient::IsValidCopy(const ConfigWsddClient& other) const
{
    return mBlackList.IsValidCopy(other.mBlackList) && mWhiteList.IsValidCopy(other.mWhiteList) &&
           mStaticList.IsValidCopy(other.mStaticList) &&
           mMutedLocalIpList.IsValidCopy(other.mMutedLocalIpList);
}

void ConfigWsddClient::AddBlackListEntry(const ConfigWsddClientEntryPtr& entry)
{
    mBlackList.Append(entry);
}

void ConfigWsddClient::AddWhiteListEntry(const ConfigWsddClientEntryPtr& entry)
{
    mWhiteList.Append(entry);
}

void ConfigWsddClient::AddStaticEntry(const ConfigWsddClientEntryPtr& entry)
{
    mStaticList.Append(entry);
}

void ConfigWsddClient::AddMutedLocalIpEntry(const ConfigWsddClientEntryPtr& entry)
{
    mMutedLocalIpList.Append(entry);
}

void ConfigWsddClient::ClearBlackList()
{
    mBlackList.Clear();
}

void ConfigWsddClient::ClearWhiteList()
{
    mWhiteList.Clear();
}

void ConfigWsddClient::ClearStaticList()
{
    mStaticList.Clear();
}

void ConfigWsddClient::ClearMutedLocalIpList()
{
    mMutedLocalIpList.Clear();
}

// The group opens inside whatever group the caller has open, normally the version group, and must
// be closed again so that the caller's own endGroup matches.
void ConfigWsddClient::ReadConfigFromQSetting(QSettings& settings)
{
    settings.beginGroup(AppendConfigName(QStringLiteral("WsddClient"), mConfigName));
    mBlackList.FromQSettings(settings);
    mWhiteList.FromQSettings(settings);
    mStaticList.FromQSettings(settings);
    mMutedLocalIpList.FromQSettings(settings);
    settings.endGroup();
}

void ConfigWsddClient::WriteConfigToQSetting(QSettings& settings) const
{
    settings.beginGroup(AppendConfigName(QStringLiteral("WsddClient"), mConfigName));
    // An empty key removes everything in the current group. It therefore has to come after
    // beginGroup, or it would clear the caller's group, and before the lists are written.
    settings.remove(QString());
    mBlackList.ToQSettings(settings);
    mWhiteList.ToQSettings(settings);
    mStaticList.ToQSettings(settings);
    mMutedLocalIpList.ToQSettings(settings);
    settings.endGroup();
}

void ConfigWsddClient::toXml(QDomDocument& document) const
{
    QDomElement category =
        CreateElement(AppendConfigName(QLatin1String(TYPE_NAME), mConfigName), document, false);
    mBlackList.ToXml(category);
    mWhiteList.ToXml(category);
    mStaticList.ToXml(category);
    mMutedLocalIpList.ToXml(category);
}

bool ConfigWsddClient::fromXml(const QDomDocument& document)
{
    const QDomElement category =
        FindElement(AppendConfigName(QLatin1String(TYPE_NAME), mConfigName), document);
    // Returning before any list is touched keeps the present settings when the document holds none
    // for this name.
    if (category.isNull())
    {
        return false;
    }
    mBlackList.FromXml(category);
    mWhiteList.FromXml(category);
    mStaticList.FromXml(category);
    mMutedLocalIpList.FromXml(category);
    return true;
}

// The settings name is left out, so objects that differ only in that name report the same config
// name.
QString ConfigWsddClient::GetConfigName() const
{
    return QLatin1String(TYPE_NAME);
}

// The caller owns the result and has to expect null, because the nothrow form returns that when
// memory for the object runs out.
ConfigBase* ConfigWsddClient::Clone() const
{
    return new (std::nothrow) ConfigWsddClient(*this);
}

// The settings name is not passed on, so ConfigHandlerBase::GetConfig with a pointer reads the
// group "WsddClient" even for a named object. The GetConfig template takes a name instead.
ConfigBase* ConfigWsddClient::ShallowClone() const
{
    return new (std::nothrow) ConfigWsddClient(QString());
}

QStringList ConfigWsddClient::GetBlackListUrls() const
{
    return urlsOf(mBlackList);
}

QStringList ConfigWsddClient::GetWhiteListUrls() const
{
    return urlsOf(mWhiteList);
}

QList<StaticListEntries> ConfigWsddClient::GetStaticListUrls() const
{
    QList<StaticListEntries> entries;
    for (const ConfigWsddClientEntryPtr& entry : mStaticList.GetEntries())
    {
        entries.append(StaticListEntries{entry->GetUrl().remove(HttpPrefix), entry->GetType()});
    }
    return entries;
}

std::vector<std::string> ConfigWsddClient::GetMutedLocalIps() const
{
    std::vector<std::string> ips;
    for (const ConfigWsddClientEntryPtr& entry : mMutedLocalIpList.GetEntries())
    {
        // Uses the entry's IP field, not its URL, so there is no prefix to strip.
        ips.push_back(entry->GetIP().toLatin1().toStdString());
    }
    return ips;
}

} // namespace VyxConfig
