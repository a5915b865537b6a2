#pragma once

#include <string>

#include "vyxaudio/vyxaudio/AudioChannel.h"

namespace VyxCore
{

// A channel of the routing matrix: an audio channel with a name (UTF-8).
class AudioChannelRoutingConfig : public VyxAudio::AudioChannel
{
public:
    explicit AudioChannelRoutingConfig(std::int32_t id);

    // The channel comparison and byte-equal names.
    bool operator==(const AudioChannelRoutingConfig& other) const;
    bool operator!=(const AudioChannelRoutingConfig& other) const { return !(*this == other); }

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

private:
    std::string mName;
};

} // namespace VyxCore
