/*
 * Passes the id to the base channel and adds the name to the base comparison.
 */
#include "vyxcore/audio/AudioChannelRoutingConfig.h"

namespace VyxCore
{

AudioChannelRoutingConfig::AudioChannelRoutingConfig(std::int32_t id) : AudioChannel(id) {}

bool AudioChannelRoutingConfig::operator==(const AudioChannelRoutingConfig& other) const
{
    return AudioChannel::operator==(other) && mName == other.mName;
}

} // namespace VyxCore
