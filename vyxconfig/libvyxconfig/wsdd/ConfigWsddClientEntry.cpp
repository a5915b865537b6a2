#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClientEntry.h"

#include <QSettings>
#include <QStringList>

#include "vyxcore/xml/XmlText.h"

namespace VyxConfig
{

const char* const ConfigWsddClientEntry::TYPE_CHANNEL = "CHANNEL";
const char* const ConfigWsddClientEntry::TYPE_MACHINE = "MACHINE";
const char* const ConfigWsddClientEntry::TYPE_ALL = "ALL";

namespace
{

const QString KeyIP = QStringLiteral("IP");
const QString KeyPort = QStringLiteral("Port");
const QString KeyType = QStringLiteral("Type");
const QString KeyDornikIP = QStringLiteral("DornikIP");
const QString TagEntry = QStringLiteral("entry");

} // namespace

ConfigWsddClientEntry::ConfigWsddClientEntry()
    : mIP(QStringLiteral("127.0.0.1")), mPort(-1), mType(QLatin1String(TYPE_ALL))
{
}

ConfigWsddClientEntry::ConfigWsddClientEntry(const QString& ip, int port, const QString& type,
                                             const QString& dornikIp)
    : mIP(ip), mPort(type == QLatin1String(TYPE_CHANNEL) ? port : -1), mType(type), mDornikIP(dornikIp)
{
}

ConfigWsddClientEntry::ConfigWsddClientEntry(const QString& address, const QString& type,
                                             const QString& dornikIp)
    : mPort(-1), mType(type), mDornikIP(dornikIp)
{
    const QStringList parts = QString(address).remove(QStringLiteral("http://")).split(QLatin1Char(':'));
    mIP = parts.first();
    if (parts.size() == 2)
    {
        mPort = parts.at(1).toInt();
    }
}

void ConfigWsddClientEntry::ToQSettings(QSettings& settings) const
{
    settings.setValue(KeyIP, mIP);
    if (HasPortToWrite())
    {
        settings.setValue(KeyPort, mPort);
    }
    settings.setValue(KeyType, mType);
    if (!mDornikIP.isEmpty())
    {
        settings.setValue(KeyDornikIP, mDornikIP);
    }
}

void ConfigWsddClientEntry::FromQSettings(QSettings& settings)
{
    mIP = settings.value(KeyIP, QString()).toString();
    mPort = settings.value(KeyPort, -1).toInt();
    mType = settings.value(KeyType, QLatin1String(TYPE_ALL)).toString();
    mDornikIP = settings.value(KeyDornikIP, QString()).toString();
}

void ConfigWsddClientEntry::ToXml(QDomElement& parent) const
{
    // Texts go through the documents' text rule: one XML cannot hold would make the whole
    // document unreadable, and every other text is written as before.
    QDomElement element = parent.ownerDocument().createElement(TagEntry);
    VyxCore::XmlText::SetAttributeText(element, KeyIP, mIP);
    if (HasPortToWrite())
    {
        element.setAttribute(KeyPort, QString::number(mPort));
    }
    VyxCore::XmlText::SetAttributeText(element, KeyType, mType);
    VyxCore::XmlText::SetAttributeText(element, KeyDornikIP, mDornikIP);
    parent.appendChild(element);
}

void ConfigWsddClientEntry::FromXml(const QDomElement& element)
{
    using VyxCore::XmlText;
    mIP = XmlText::AttributeText(element, KeyIP);
    mPort = element.hasAttribute(KeyPort) ? element.attribute(KeyPort).toInt() : -1;
    mType =
        element.hasAttribute(KeyType) ? XmlText::AttributeText(element, KeyType) : QLatin1String(TYPE_ALL);
    mDornikIP = XmlText::AttributeText(element, KeyDornikIP);
}

// A channel always has its port written. Any other entry that holds one (from an address text
// or a file) has it written too, or a save would turn its URL text's port into -1; a machine's
// URL text names any port, so its port is not kept.
bool ConfigWsddClientEntry::HasPortToWrite() const
{
    return mType == QLatin1String(TYPE_CHANNEL) || (mPort != -1 && mType != QLatin1String(TYPE_MACHINE));
}

QString ConfigWsddClientEntry::GetUrl() const
{
    return QStringLiteral("http://") + mIP +
           (mType == QLatin1String(TYPE_MACHINE) ? QStringLiteral(":*")
                                                 : QLatin1Char(':') + QString::number(mPort));
}

} // namespace VyxConfig
