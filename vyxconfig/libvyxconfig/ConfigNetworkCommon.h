#pragma once

#include <string>
#include <vector>

#include <QDomDocument>
#include <QString>

#include "vyxconfig/libvyxconfig/ConfigBase.h"
#include "vyxcore/address/VyxAddress.h"
#include "zanderlin/source/NetworkInterface.h"
#include "zanderlin/source/SondrelExport.h"

class QSettings;

namespace VyxConfig
{

// Names of the network settings: INI group and keys, XML elements, and the defaults.
SONDREL_EXPORT extern const char* const pInterfaceTag;
SONDREL_EXPORT extern const char* const pQSettingTagIP;
SONDREL_EXPORT extern const char* const pQSettingTagMac;
SONDREL_EXPORT extern const char* const pXmlTagIP;
SONDREL_EXPORT extern const char* const pXmlTagMac;
SONDREL_EXPORT extern const char* const pDefaultIp;
SONDREL_EXPORT extern const char* const pDefaultMac;

// Network settings of the host's preferred interface, and the local interfaces that
// discovery listens on.
//   Network.conf  [Interface] IP=... MAC=...   (read only, never written here)
//   XML           <category type="network_common"><ip value=""/><macadress value=""/>
class SONDREL_EXPORT ConfigNetworkCommon : public ConfigBase
{
public:
    static const QString TYPE_NAME;

    ConfigNetworkCommon();
    ConfigNetworkCommon(const ConfigNetworkCommon& other);
    ConfigNetworkCommon& operator=(const ConfigNetworkCommon& other);
    ~ConfigNetworkCommon() override;

    void ReadConfigFromQSetting(QSettings& settings) override;
    // Removes every other key of the group first.
    void WriteConfigToQSetting(QSettings& settings) const override;
    void toXml(QDomDocument& document) const override;
    bool fromXml(const QDomDocument& document) override;
    QString GetConfigName() const override;
    ConfigBase* Clone() const override;
    ConfigBase* ShallowClone() const override;
    virtual QString GetConfigTypeString() const;

    // ", IP: <ip>, MacAddress: <mac>"
    QString toString() const;

    // Every local IPv4 interface in the system's order, except those whose address is exactly
    // "127.0.0.1"; the last of those only when nothing else is left, else the default interface
    // named "empty". Never empty.
    static std::vector<zanderlin::network::NetworkInterface> GetLocalIps();

    // The current address of the interface that Network.conf names (by hardware address, or
    // by address when it gives none). False, logged, when the file is missing or no interface
    // matches; the argument is assigned only on true.
    static bool ObtainUsableNetworkInterface(QString& address);
    static bool ObtainUsableNetworkInterface(std::string& address);
    static bool ObtainUsableNetworkInterface(std::wstring& address);

    // Address text of the preferred interface.
    QString mIp;
    // Hardware address text, in any form that MacAddress parses.
    QString mMac;
};

namespace Helper
{

// A settings URL "tcp:<address>:<port>" whose first "config" is replaced by the preferred
// interface's current address. Throws std::runtime_error when that address cannot be
// obtained and std::invalid_argument when the result is no valid address.
SONDREL_EXPORT VyxCore::VyxAddress ParseUrl(const std::string& url);

} // namespace Helper

} // namespace VyxConfig
