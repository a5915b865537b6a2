#pragma once

#include <string>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "zanderlin/source/SondrelExport.h"

namespace VyxConfig
{

// One configured (not discovered) service as the settings hand it to the repository.
struct StaticListEntries
{
    QString mUrl;         // address and port or "*", without "http://"
    QString mServiceType; // a service type name such as "CHANNEL" or "MACHINE"
};

// Read access to the discovery settings; the program's settings object implements it and the
// filtered repository reads its lists through it.
class SONDREL_EXPORT IConfigWsddClient
{
public:
    virtual ~IConfigWsddClient() = default;

    virtual QStringList GetBlackListUrls() const = 0;
    virtual QStringList GetWhiteListUrls() const = 0;
    // Local interface addresses whose listeners stay muted.
    virtual std::vector<std::string> GetMutedLocalIps() const = 0;
    virtual QList<StaticListEntries> GetStaticListUrls() const = 0;
};

} // namespace VyxConfig
