#pragma once

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "vyxcore/audio/AudioRoutingConfig.h"

// Reads routings back as plain sets for the model's and the matrix widget's tests.
namespace VyxAudioTest
{

using Route = std::pair<int, int>; // input, output
using Routes = std::set<Route>;

inline Routes RoutesOf(const VyxCore::SoundfieldGroupRoutingConfig& group)
{
    Routes routes;
    for (const auto& channel : group.GetAudioChannels())
    {
        for (const auto& info : channel->GetRoutingInfos())
        {
            routes.insert({info.inputChannelId, channel->GetId()});
        }
    }
    return routes;
}

inline Routes Stored(const VyxCore::AudioRoutingConfig& config)
{
    return RoutesOf(*config.GetOutputChannels());
}

// The stored gain of a routing; a missing routing fails the test.
inline double Gain(const VyxCore::AudioRoutingConfig& config, int input, int output)
{
    for (const auto& info : config.GetOutputChannel(output)->GetRoutingInfos())
    {
        if (info.inputChannelId == input)
        {
            return info.gainDecibel;
        }
    }
    ADD_FAILURE() << "no routing " << input << " -> " << output;
    return 0.0;
}

} // namespace VyxAudioTest
