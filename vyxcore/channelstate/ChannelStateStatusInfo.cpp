/*
 * Resets and compares the status record; equality covers every data member, so a member added to
 * the class has to be added to the comparison as well.
 */
#include "vyxcore/channelstate/ChannelStateStatusInfo.h"

namespace VyxCore
{

// Assigning a fresh object restores the header's initializers, such as -1 for counters.
void ChannelStateStatusInfo::Reset()
{
    *this = ChannelStateStatusInfo();
}

bool ChannelStateStatusInfo::operator==(const ChannelStateStatusInfo& other) const
{
    return mValid == other.mValid && mServerLocalTime == other.mServerLocalTime &&
           mStorageInfo == other.mStorageInfo && mHwBuffers == other.mHwBuffers &&
           mVyxmlQueue == other.mVyxmlQueue && mDirtyQueue == other.mDirtyQueue &&
           mMaxHwBuffers == other.mMaxHwBuffers && mMaxVyxmlQueue == other.mMaxVyxmlQueue &&
           mMaxDirtyQueue == other.mMaxDirtyQueue && mRefSync == other.mRefSync;
}

} // namespace VyxCore
