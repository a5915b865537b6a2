#pragma once

#include <memory>

#include <QDomElement>
#include <QString>

class QSettings;

namespace VyxConfig
{

// One entry of a discovery list: a service (IP and, for a channel, its port), a machine
// (any port) or anything at an address; DornikIP is only kept with the entry.
class ConfigWsddClientEntry
{
public:
    static const char* const TYPE_CHANNEL;
    static const char* const TYPE_MACHINE;
    static const char* const TYPE_ALL;

    // 127.0.0.1, no port, "ALL", no DornikIP.
    ConfigWsddClientEntry();
    // The port is kept only for "CHANNEL".
    ConfigWsddClientEntry(const QString& ip, int port, const QString& type, const QString& dornikIp);
    // From "[http://]host[:port]": the port is taken whatever the type, and only when the
    // address has exactly one colon (0 when it is no number, -1 without one).
    ConfigWsddClientEntry(const QString& address, const QString& type, const QString& dornikIp);

    // At the current array index of an open QSettings.
    void ToQSettings(QSettings& settings) const;
    void FromQSettings(QSettings& settings);
    // Appends an "entry" element to the parent; FromXml reads the given element.
    void ToXml(QDomElement& parent) const;
    void FromXml(const QDomElement& element);

    // "http://" + IP + ":*" for a machine, else ":" + Port ("-1" when unset).
    QString GetUrl() const;

    const QString& GetIP() const { return mIP; }
    int GetPort() const { return mPort; }
    const QString& GetType() const { return mType; }
    const QString& GetDornikIP() const { return mDornikIP; }

private:
    bool HasPortToWrite() const;

    QString mIP;
    int mPort;
    QString mType;
    QString mDornikIP;
};

typedef std::shared_ptr<ConfigWsddClientEntry> ConfigWsddClientEntryPtr;

} // namespace VyxConfig
