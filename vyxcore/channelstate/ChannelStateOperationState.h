/*
 * Plain data of one running operation, with no checks of its own.
 */
#pragma once

#include <QtGlobal>

#include "vyxcore/channelstate/ChannelStateClipInfo.h"
#include "vyxcore/channelstate/Drops.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// The operation running on a channel.
struct SONDREL_EXPORT ChannelStateOperationState
{
    ChannelStateClipInfo mClipInfo;
    double mFps = 0;
    double mSpeed = 0;
    Drops mDrops;
    // Starts at -1 like the clip's own in and out points.
    qint64 mPlaylistInPoint = -1;
    qint64 mPlaylistOutPoint = -1;
};

} // namespace VyxCore
