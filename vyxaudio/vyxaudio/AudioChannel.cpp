/*
 * Holds one channel's settings and keeps its routing list free of repeated inputs. Both ways of
 * adding entries check the input ids first and leave the list alone when they refuse. Removal can
 * therefore stop at the first match. Comparison covers the whole state, the extra values included.
 */
#include "vyxaudio/vyxaudio/AudioChannel.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace VyxAudio
{

AudioChannel::AudioChannel(std::int32_t id) : mId(id) {}

AudioChannel::~AudioChannel() = default;

bool AudioChannel::GainEqual(double a, double b)
{
    // The tolerance is absolute, so 0.1 + 0.2 equals 0.3 here although the two doubles differ in
    // their last bits.
    return std::fabs(a - b) < 1e-10;
}

bool AudioChannel::operator==(const AudioChannel& other) const
{
    // The sizes must be compared before the routing entries: std::equal below gets no end for the
    // second list and would read past a shorter one.
    if (mId != other.mId || mMute != other.mMute || mSolo != other.mSolo ||
        !GainEqual(mDecibel, other.mDecibel) || !std::equal(mExtra, mExtra + 3, other.mExtra) ||
        mRoutingInfos.size() != other.mRoutingInfos.size())
    {
        return false;
    }
    // Entries are compared by position, so the same inputs added in another order make the
    // channels unequal.
    return std::equal(mRoutingInfos.begin(), mRoutingInfos.end(), other.mRoutingInfos.begin(),
                      [](const RoutingInfo& a, const RoutingInfo& b) {
                          return a.inputChannelId == b.inputChannelId &&
                                 GainEqual(a.gainDecibel, b.gainDecibel);
                      });
}

std::int32_t AudioChannel::GetExtra(int index) const
{
    // Only 0 to 2 are valid; another index reads as 0, just like a value that was not set.
    return index >= 0 && index < 3 ? mExtra[index] : 0;
}

void AudioChannel::SetExtra(int index, std::int32_t value)
{
    if (index >= 0 && index < 3)
    {
        mExtra[index] = value;
    }
}

bool AudioChannel::SetRoutingInfos(const RoutingInfos& routingInfos)
{
    // The whole list is checked before anything is assigned. Inputs 1, 2, 1 fail at the third
    // entry and the old routing stays.
    std::set<std::int32_t> inputs;
    for (const RoutingInfo& info : routingInfos)
    {
        if (!inputs.insert(info.inputChannelId).second)
        {
            return false;
        }
    }
    // A caller may pass back the reference that GetRoutingInfos gave; there is nothing to copy
    // then.
    if (&routingInfos != &mRoutingInfos)
    {
        mRoutingInfos = routingInfos;
    }
    return true;
}

bool AudioChannel::AddRoutingInfo(const RoutingInfo& routingInfo)
{
    if (RoutingInfoExist(routingInfo.inputChannelId))
    {
        return false;
    }
    mRoutingInfos.push_back(routingInfo);
    return true;
}

bool AudioChannel::RemoveRoutingInfo(std::int32_t inputId)
{
    const auto found =
        std::find_if(mRoutingInfos.begin(), mRoutingInfos.end(),
                     [inputId](const RoutingInfo& info) { return info.inputChannelId == inputId; });
    if (found == mRoutingInfos.end())
    {
        return false;
    }
    // The remaining entries keep their order, which the comparison depends on.
    mRoutingInfos.erase(found);
    return true;
}

void AudioChannel::RemoveAllRoutingInfos()
{
    mRoutingInfos.clear();
}

bool AudioChannel::RoutingInfoExist(std::int32_t inputId) const
{
    return std::any_of(mRoutingInfos.begin(), mRoutingInfos.end(),
                       [inputId](const RoutingInfo& info) { return info.inputChannelId == inputId; });
}

} // namespace VyxAudio
