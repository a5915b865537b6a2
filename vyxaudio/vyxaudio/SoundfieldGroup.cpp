/*
 * Keeps a group's channels in the order they were added and finds them by id with a scan from the
 * front. Adding relies on the lookup to refuse an id that is already present.
 */
#include "vyxaudio/vyxaudio/SoundfieldGroup.h"

#include <algorithm>

namespace VyxAudio
{

SoundfieldGroup::SoundfieldGroup() = default;

SoundfieldGroup::~SoundfieldGroup() = default;

bool SoundfieldGroup::AddAudioChannel(const AudioChannelPtr& channel)
{
    // The null check has to come first, since the lookup reads the channel's id.
    if (!channel || GetAudioChannelById(channel->GetId()))
    {
        return false;
    }
    mAudioChannels.push_back(channel);
    return true;
}

bool SoundfieldGroup::RemoveAudioChannel(std::uint32_t id)
{
    // Channel ids are signed but this parameter is not, so the id is cast for the comparison: a
    // channel with id -1 matches 4294967295, which is what -1 becomes when passed in.
    const auto found = std::find_if(mAudioChannels.begin(), mAudioChannels.end(),
                                    [id](const AudioChannelPtr& channel)
                                    { return static_cast<std::uint32_t>(channel->GetId()) == id; });
    if (found == mAudioChannels.end())
    {
        return false;
    }
    mAudioChannels.erase(found);
    return true;
}

SoundfieldGroup::AudioChannelPtr SoundfieldGroup::GetAudioChannelById(std::int32_t id) const
{
    for (const AudioChannelPtr& channel : mAudioChannels)
    {
        if (channel->GetId() == id)
        {
            return channel;
        }
    }
    return AudioChannelPtr();
}

void SoundfieldGroup::RemoveAllAudioChannels()
{
    mAudioChannels.clear();
}

bool SoundfieldGroup::AnyRoutingExisting() const
{
    for (const AudioChannelPtr& channel : mAudioChannels)
    {
        for (const RoutingInfo& info : channel->GetRoutingInfos())
        {
            // Entries with a negative input id do not count, so a group whose only entry has input
            // -1 answers false.
            if (info.inputChannelId >= 0)
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace VyxAudio
