/*
 * Keeps a server's address both as one URL text and as separate IP and port: SetIpPort joins the
 * parts, SetUrl splits the text.
 */
#include "vyxcore/channelstate/ChannelStateServerInfo.h"

#include "vyxcore/channelstate/OptionText.h"

namespace VyxCore
{

void ChannelStateServerInfo::SetIpPort(const std::string& ip, quint16 port)
{
    mIp = QString::fromStdString(ip);
    mPort = port;
    mUrl = QStringLiteral("tcp:") + mIp + QLatin1Char(':') + QString::number(port);
}

void ChannelStateServerInfo::SetUrl(const std::string& url)
{
    mUrl = QString::fromStdString(url);
    static const std::string scheme = "tcp:";
    if (url.compare(0, scheme.size(), scheme) != 0)
    {
        return;
    }
    // Searches behind the scheme, whose own colon would otherwise match. In "tcp:host:8011" the
    // colon is at 8, leaving "host" and "8011".
    const std::size_t colon = url.find(':', scheme.size());
    if (colon == std::string::npos)
    {
        mIp = QString::fromStdString(url.substr(scheme.size()));
        mPort = 0;
        return;
    }
    mIp = QString::fromStdString(url.substr(scheme.size(), colon - scheme.size()));
    mPort = OptionText::DigitsModulo65536(url.data() + colon + 1, url.data() + url.size());
}

} // namespace VyxCore
