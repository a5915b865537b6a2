#pragma once

#include <cstdint>

namespace VyxAudio
{

// One connection into an output channel: the feeding input and its gain.
struct RoutingInfo
{
    std::int32_t inputChannelId = 0;
    double gainDecibel = 0.0;
};

} // namespace VyxAudio
