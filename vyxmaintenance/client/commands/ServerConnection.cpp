#include "vyxmaintenance/client/commands/ServerConnection.h"

#include <stdexcept>

#include <QRegularExpression>

namespace vyxmaintenance
{

bool ServerConnection::IsValidUrl(const QString& url)
{
    // Accepts exactly what "(http|https):\/\/(\d+\.?)*:\d{1,4}" does, without its nested
    // quantifier, which backtracks without end on long digit runs from the network.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((http|https)://(\d+(\.\d+)*\.?)?:\d{1,4})")));
    return pattern.match(QString::fromLatin1(url.toLatin1())).hasMatch();
}

ServerConnection::ServerConnection(const QString& url, const QString& serverName,
                                   const QString& softwareVersion, const QString& serviceVersion)
    : mUrl(url), mServerName(serverName), mSoftwareVersion(softwareVersion), mServiceVersion(serviceVersion)
{
    if (!IsValidUrl(mUrl))
    {
        throw std::runtime_error("Your URL is not formatted correctly!");
    }
}

} // namespace vyxmaintenance
