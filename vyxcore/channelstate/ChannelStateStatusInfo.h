#pragma once

#include <vector>

#include <QDateTime>

#include "zanderlin/source/SondrelExport.h"

namespace VyxCore
{

// One storage of a server: two numbers kept in their order.
struct StorageInfo
{
    qint64 mFirst = 0;
    qint64 mSecond = 0;

    bool operator==(const StorageInfo& other) const
    {
        return mFirst == other.mFirst && mSecond == other.mSecond;
    }
    bool operator!=(const StorageInfo& other) const { return !(*this == other); }
};

// Status counters of a channel's server.
class SONDREL_EXPORT ChannelStateStatusInfo
{
public:
    void Reset();

    bool operator==(const ChannelStateStatusInfo& other) const;
    bool operator!=(const ChannelStateStatusInfo& other) const { return !(*this == other); }

    std::vector<StorageInfo> mStorageInfo;
    QDateTime mServerLocalTime;
    qint32 mHwBuffers = -1;
    qint32 mVyxmlQueue = -1;
    qint32 mDirtyQueue = -1;
    qint32 mMaxHwBuffers = 0;
    qint32 mMaxVyxmlQueue = 0;
    qint32 mMaxDirtyQueue = 0;
    bool mRefSync = false;
    // Whether the last option string read carried a status item.
    bool mValid = false;
};

} // namespace VyxCore
