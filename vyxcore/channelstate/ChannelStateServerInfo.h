#pragma once

#include <string>

#include <QString>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// Address of a channel's server and the channel's name and number.
class SONDREL_EXPORT ChannelStateServerInfo
{
public:
    // Address and port, with the URL "tcp:" address ":" port.
    void SetIpPort(const std::string& ip, quint16 port);
    // Stores the URL; only a "tcp:" URL also gives the address (up to the next ':') and the port
    // (the digits after it, modulo 65536; 0 without digits or without that ':').
    void SetUrl(const std::string& url);

    quint16 mPort = 0;
    QString mIp;
    QString mUrl;
    QString mPeerName;
    QString mChannelName;
    quint32 mChannel = 0;
};

} // namespace VyxCore
