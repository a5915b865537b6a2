#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vyxaudio/vyxaudio/AudioChannel.h"

namespace VyxAudio
{

// An ordered set of channels with unique ids. Copies share the channel objects.
class SoundfieldGroup
{
public:
    using AudioChannelPtr = std::shared_ptr<AudioChannel>;
    using AudioChannels = std::vector<AudioChannelPtr>;

    SoundfieldGroup();
    virtual ~SoundfieldGroup();

    SoundfieldGroup(const SoundfieldGroup&) = default;
    SoundfieldGroup& operator=(const SoundfieldGroup&) = default;

    const AudioChannels& GetAudioChannels() const { return mAudioChannels; }

    // False for an empty pointer or an id already in the group.
    bool AddAudioChannel(const AudioChannelPtr& channel);
    bool RemoveAudioChannel(std::uint32_t id);
    AudioChannelPtr GetAudioChannelById(std::int32_t id) const;
    void RemoveAllAudioChannels();
    // Whether some channel is fed by a real input (id 0 or more).
    bool AnyRoutingExisting() const;

private:
    AudioChannels mAudioChannels;
};

} // namespace VyxAudio
