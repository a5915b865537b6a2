/*
 * Stores the address and hardware address of the preferred network interface, moves them between
 * an INI group, an XML category and memory, and turns them into an address that is usable now.
 * ObtainUsableNetworkInterface reads Network.conf into a temporary settings object and lets the
 * interface list pick the current address. ParseUrl builds on that to fill in the "config"
 * placeholder of a settings URL. GetLocalIps is independent of the stored settings and asks the
 * system directly.
 */
#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"

#include <new>
#include <stdexcept>

#include <QByteArray>
#include <QDomElement>
#include <QSettings>

#include "vyxcore/base/LogRecord.h"
#include "zanderlin/source/File.h"
#include "zanderlin/source/NetworkInterfacesInfo.h"

namespace VyxConfig
{

const char* const pInterfaceTag = "Interface";
const char* const pQSettingTagIP = "IP";
const char* const pQSettingTagMac = "MAC";
const char* const pXmlTagIP = "ip";
// The spelling is part of the XML format: with another one, fromXml would find no hardware address
// in documents already written.
const char* const pXmlTagMac = "macadress";
const char* const pDefaultIp = "";
const char* const pDefaultMac = "";

const QString ConfigNetworkCommon::TYPE_NAME = QStringLiteral("network_common");

namespace
{

const char* const kLogComponent = "Networkconf";

// These records name no source position.
void logWithoutSource(int level, const QString& message)
{
    // The bytes need a named variable, because constData points into them and they must outlive
    // the log call.
    const QByteArray utf8 = message.toUtf8();
    VyxCore::Log(level, 0, kLogComponent, utf8.constData(), nullptr, 0, nullptr, nullptr);
}

// The element must come from the same document that it is later appended to, hence the document
// parameter.
QDomElement valueElement(QDomDocument& document, const char* tag, const QString& value)
{
    QDomElement element = document.createElement(QString::fromLatin1(tag));
    element.setAttribute(QString::fromLatin1(ConfigBase::pTagValue), value);
    return element;
}

// A missing child gives a null element, whose attribute reads as an empty string, so absent and
// empty values look the same to the caller.
QString valueOf(const QDomElement& category, const char* tag)
{
    return category.firstChildElement(QString::fromLatin1(tag))
        .attribute(QString::fromLatin1(ConfigBase::pTagValue));
}

} // namespace

ConfigNetworkCommon::ConfigNetworkCommon()
    : mIp(QString::fromLatin1(pDefaultIp)), mMac(QString::fromLatin1(pDefaultMac))
{
}

ConfigNetworkCommon::ConfigNetworkCommon(const ConfigNetworkCommon& other) = default;

ConfigNetworkCommon& ConfigNetworkCommon::operator=(const ConfigNetworkCommon& other)
{
    if (this != &other)
    {
        mIp = other.mIp;
        mMac = other.mMac;
        // The base part carries the product type, which would otherwise keep its old value.
        ConfigBase::operator=(other);
    }
    return *this;
}

ConfigNetworkCommon::~ConfigNetworkCommon() = default;

void ConfigNetworkCommon::ReadConfigFromQSetting(QSettings& settings)
{
    // The group is opened relative to the caller's current group and must be closed again, or the
    // caller's next keys would land below "Interface".
    settings.beginGroup(QString::fromLatin1(pInterfaceTag));
    mIp = settings.value(QString::fromLatin1(pQSettingTagIP), QString::fromLatin1(pDefaultIp)).toString();
    mMac = settings.value(QString::fromLatin1(pQSettingTagMac), QString::fromLatin1(pDefaultMac)).toString();
    settings.endGroup();
}

void ConfigNetworkCommon::WriteConfigToQSetting(QSettings& settings) const
{
    settings.beginGroup(QString::fromLatin1(pInterfaceTag));
    // An empty key means the whole current group to QSettings. This has to come before the two
    // setValue calls, or it would delete what they wrote.
    settings.remove(QString());
    settings.setValue(QString::fromLatin1(pQSettingTagIP), mIp);
    settings.setValue(QString::fromLatin1(pQSettingTagMac), mMac);
    settings.endGroup();
}

void ConfigNetworkCommon::toXml(QDomDocument& document) const
{
    // False makes a newly created root a "result", the kind that fromXml can find again.
    QDomElement category = CreateElement(GetConfigName(), document, false);
    category.appendChild(valueElement(document, pXmlTagIP, mIp));
    category.appendChild(valueElement(document, pXmlTagMac, mMac));
}

bool ConfigNetworkCommon::fromXml(const QDomDocument& document)
{
    const QDomElement category = FindElement(GetConfigName(), document);
    // This check comes before the assignments, so a failed lookup leaves both members untouched.
    // Once the category exists, a missing child does not fail the read; it just empties its
    // member.
    if (category.isNull())
    {
        return false;
    }
    mIp = valueOf(category, pXmlTagIP);
    mMac = valueOf(category, pXmlTagMac);
    return true;
}

QString ConfigNetworkCommon::GetConfigName() const
{
    return TYPE_NAME;
}

QString ConfigNetworkCommon::GetConfigTypeString() const
{
    return TYPE_NAME;
}

ConfigBase* ConfigNetworkCommon::Clone() const
{
    return new (std::nothrow) ConfigNetworkCommon(*this);
}

ConfigBase* ConfigNetworkCommon::ShallowClone() const
{
    // The new object has the same type but default values: neither the addresses nor the product
    // type are carried over.
    return new (std::nothrow) ConfigNetworkCommon();
}

QString ConfigNetworkCommon::toString() const
{
    return QStringLiteral(", IP: ") + mIp + QStringLiteral(", MacAddress: ") + mMac;
}

std::vector<zanderlin::network::NetworkInterface> ConfigNetworkCommon::GetLocalIps()
{
    using zanderlin::network::NetworkInterface;
    std::vector<NetworkInterface> local;
    NetworkInterface loopback;
    for (const NetworkInterface& entry : zanderlin::network::NetworkInterfacesInfo().getList())
    {
        if (entry.getAddress().getStdString() == "127.0.0.1")
        {
            loopback = entry;
        }
        else
        {
            local.push_back(entry);
        }
    }
    // Discovery needs at least one listener; loopback serves a host without a network.
    if (local.empty())
    {
        local.push_back(loopback);
    }
    return local;
}

// The file is only read: a changed address is logged, not written back.
bool ConfigNetworkCommon::ObtainUsableNetworkInterface(QString& address)
{
    const QString path = ConfigPath::GetPath(ConfigPath::NetworkConf, ConfigPath::ProductBase);
    if (!zanderlin::File::exists(path.toStdWString()))
    {
        VYX_LOG(0, 0, kLogComponent, "Network.conf does not exist!");
        return false;
    }

    // A temporary object takes the values, so no caller's settings change. The store closes with
    // the inner block, after both texts have been read from it.
    ConfigNetworkCommon settings;
    {
        QSettings store(path, QSettings::IniFormat);
        settings.ReadConfigFromQSetting(store);
    }
    const QByteArray hardwareAddress = settings.mMac.toLatin1();
    const QByteArray oldAddress = settings.mIp.toLatin1();
    // Goes into the search as the configured address and afterwards holds the chosen one;
    // oldAddress keeps the configured text for the comparison and the log.
    std::string chosen = oldAddress.toStdString();

    if (!zanderlin::network::NetworkInterfacesInfo().determineFavouriteInterface(
            chosen, hardwareAddress.toStdString()))
    {
        logWithoutSource(0, QStringLiteral("ObtainUsableNetworkInterface(): no ip found for interface ") +
                                QString::fromLatin1(hardwareAddress) + QStringLiteral(" with old ip ") +
                                QString::fromLatin1(oldAddress));
        return false;
    }
    const QString chosenAddress = QString::fromLatin1(chosen.c_str(), static_cast<int>(chosen.size()));
    // A changed address is still a success: it is logged and handed to the caller.
    if (chosen != oldAddress.toStdString())
    {
        logWithoutSource(3, QStringLiteral("ObtainUsableNetworkInterface(): found new ip for interface ") +
                                QString::fromLatin1(hardwareAddress) + QStringLiteral(": new ip ") +
                                chosenAddress + QStringLiteral(", old ip ") +
                                QString::fromLatin1(oldAddress));
    }
    address = chosenAddress;
    return true;
}

bool ConfigNetworkCommon::ObtainUsableNetworkInterface(std::string& address)
{
    // The result goes through a local string, so the caller's text survives a failure.
    QString obtained;
    if (!ObtainUsableNetworkInterface(obtained))
    {
        return false;
    }
    address = obtained.toLatin1().toStdString();
    return true;
}

bool ConfigNetworkCommon::ObtainUsableNetworkInterface(std::wstring& address)
{
    QString obtained;
    if (!ObtainUsableNetworkInterface(obtained))
    {
        return false;
    }
    const QByteArray text = obtained.toLatin1();
    std::wstring widened;
    for (char c : text)
    {
        // The step through unsigned char prevents sign extension: where char is signed, byte 0xE9
        // would be -23 and widen to a huge or negative value instead of 0xE9.
        widened.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    address = widened;
    return true;
}

namespace Helper
{

VyxCore::VyxAddress ParseUrl(const std::string& url)
{
    static const std::string placeholder = "config";
    std::string text(url);
    // In "tcp:config:80" the placeholder is found at 4 and its 6 characters give way to the
    // address. The search is case-sensitive, and a URL without the word never touches
    // Network.conf.
    const std::string::size_type at = text.find(placeholder);
    if (at != std::string::npos)
    {
        std::string address;
        if (!ConfigNetworkCommon::ObtainUsableNetworkInterface(address))
        {
            VYX_LOG(0, 0, kLogComponent,
                    "ConfigNetworkCommon::ObtainUsableNetworkInterface failed! throwing runtime_error...");
            throw std::runtime_error("VyxConfig::Helper::ParseUrl: ObtainUsableNetworkInterface failed!");
        }
        text.replace(at, placeholder.size(), address);
    }
    return VyxCore::VyxAddress(text);
}

} // namespace Helper

} // namespace VyxConfig
