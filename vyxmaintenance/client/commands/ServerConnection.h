#pragma once

#include <QString>

namespace vyxmaintenance
{

// The server the controller talks to. Its URL names a numeric host and a port of one to four
// digits: "http://10.0.0.5:8080" or "https://10.0.0.5:443".
class ServerConnection
{
public:
    // Throws std::runtime_error("Your URL is not formatted correctly!") for any other URL.
    ServerConnection(const QString& url, const QString& serverName, const QString& softwareVersion,
                     const QString& serviceVersion);

    void SetServerName(const QString& serverName) { mServerName = serverName; }

    // Whether the URL has the accepted form.
    static bool IsValidUrl(const QString& url);

    const QString mUrl;
    QString mServerName;
    QString mSoftwareVersion;
    QString mServiceVersion;
};

} // namespace vyxmaintenance
