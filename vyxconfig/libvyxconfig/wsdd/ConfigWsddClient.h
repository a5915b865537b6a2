#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDomDocument>
#include <QString>

#include "vyxconfig/libvyxconfig/ConfigBase.h"
#include "vyxconfig/libvyxconfig/IConfigWsddClient.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClientEntryList.h"

namespace VyxConfig
{

// The discovery settings: black list, white list, static entries and muted local addresses.
// The settings name keeps one program's lists apart from another's in the same file:
//   INI  <version>/WsddClient[_<name>]/{blacklist,whitelist,static,mutedlocalips}
//   XML  <category type="wsddclient[_<name>]"><blacklist><entry IP Port Type DornikIP/>...
// Copies share their entry objects.
class ConfigWsddClient : public ConfigBase, public IConfigWsddClient
{
public:
    static const char* const TYPE_NAME;

    explicit ConfigWsddClient(const QString& configName);
    ConfigWsddClient(const QDomDocument& document, const QString& configName);
    ConfigWsddClient(const ConfigWsddClient& other);
    // Lists and product type; the settings name stays.
    ConfigWsddClient& operator=(const ConfigWsddClient& other);
    ~ConfigWsddClient() override;

    // The base name alone for an empty settings name, else base name + "_" + settings name.
    static QString AppendConfigName(const QString& baseName, const QString& configName);

    bool IsValidCopy(const ConfigWsddClient& other) const;

    void AddBlackListEntry(const ConfigWsddClientEntryPtr& entry);
    void AddWhiteListEntry(const ConfigWsddClientEntryPtr& entry);
    void AddStaticEntry(const ConfigWsddClientEntryPtr& entry);
    void AddMutedLocalIpEntry(const ConfigWsddClientEntryPtr& entry);
    void ClearBlackList();
    void ClearWhiteList();
    void ClearStaticList();
    void ClearMutedLocalIpList();

    const ConfigWsddClientEntryList& GetBlackList() const { return mBlackList; }
    const ConfigWsddClientEntryList& GetWhiteList() const { return mWhiteList; }
    const ConfigWsddClientEntryList& GetStaticList() const { return mStaticList; }
    const ConfigWsddClientEntryList& GetMutedLocalIpList() const { return mMutedLocalIpList; }
    const QString& GetSettingsName() const { return mConfigName; }

    // ConfigBase
    void ReadConfigFromQSetting(QSettings& settings) override;
    // Removes the group's keys first, so dropped entries do not survive.
    void WriteConfigToQSetting(QSettings& settings) const override;
    void toXml(QDomDocument& document) const override;
    bool fromXml(const QDomDocument& document) override;
    QString GetConfigName() const override;
    ConfigBase* Clone() const override;
    // Empty settings name, empty lists, product type 0.
    ConfigBase* ShallowClone() const override;

    // IConfigWsddClient: URL texts without "http://".
    QStringList GetBlackListUrls() const override;
    QStringList GetWhiteListUrls() const override;
    QList<StaticListEntries> GetStaticListUrls() const override;
    std::vector<std::string> GetMutedLocalIps() const override;

private:
    ConfigWsddClientEntryList mBlackList;
    ConfigWsddClientEntryList mWhiteList;
    ConfigWsddClientEntryList mStaticList;
    ConfigWsddClientEntryList mMutedLocalIpList;
    QString mConfigName;
};

typedef std::shared_ptr<ConfigWsddClient> ConfigWsddClientPtr;

} // namespace VyxConfig
