#pragma once

#include <QString>

#include "vyxcore/channelstate/ChannelStateProtocol.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The user connected to a channel.
struct SONDREL_EXPORT ChannelStateConnection
{
    QString mUserPeerName;
    QString mUserIp;
    QString mUserName;
    ChannelStateProtocol mProtocol;
};

} // namespace VyxCore
