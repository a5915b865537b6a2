#pragma once

#include <memory>

#include "vyxaudio/vyxaudio/SoundfieldGroup.h"
#include "vyxcore/audio/AudioChannelRoutingConfig.h"

namespace VyxCore
{

// A channel group of the routing matrix. Unlike its base it copies deeply: a copy owns new
// channels, so editing a copy never shows through to the source.
class SoundfieldGroupRoutingConfig : public VyxAudio::SoundfieldGroup
{
public:
    SoundfieldGroupRoutingConfig();
    SoundfieldGroupRoutingConfig(const SoundfieldGroupRoutingConfig& other);
    SoundfieldGroupRoutingConfig& operator=(const SoundfieldGroupRoutingConfig& other);
    ~SoundfieldGroupRoutingConfig() override;

    // Replaces the channels by copies of the source's routing channels; plain audio channels
    // of the source are left out.
    void Copy(const SoundfieldGroupRoutingConfig& other);

    // The routing channel with that id, or an empty pointer.
    std::shared_ptr<AudioChannelRoutingConfig> GetRoutingChannelById(std::int32_t id) const;

    // Compares the routing channels in order, names included.
    bool operator==(const SoundfieldGroupRoutingConfig& other) const;
    bool operator!=(const SoundfieldGroupRoutingConfig& other) const { return !(*this == other); }
};

} // namespace VyxCore
