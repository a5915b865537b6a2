/*
 * Gives a channel group value semantics: copying, assigning and comparing reach through the shared
 * pointers to the channels themselves. Copy construction and assignment both run through Copy,
 * which filters the source's channels just as comparison does, so plain audio channels count in
 * neither.
 */
#include "vyxcore/audio/SoundfieldGroupRoutingConfig.h"

#include <new>
#include <vector>

namespace VyxCore
{

namespace
{
// The pointers are borrowed and stay valid only while the group keeps its channels.
std::vector<const AudioChannelRoutingConfig*> RoutingChannels(const VyxAudio::SoundfieldGroup& group)
{
    std::vector<const AudioChannelRoutingConfig*> channels;
    for (const auto& channel : group.GetAudioChannels())
    {
        if (const auto* routing = dynamic_cast<const AudioChannelRoutingConfig*>(channel.get()))
        {
            channels.push_back(routing);
        }
    }
    return channels;
}
} // namespace

SoundfieldGroupRoutingConfig::SoundfieldGroupRoutingConfig() = default;

// The base starts empty instead of taking over the source's channel pointers; Copy then fills it.
SoundfieldGroupRoutingConfig::SoundfieldGroupRoutingConfig(const SoundfieldGroupRoutingConfig& other)
    : SoundfieldGroup()
{
    Copy(other);
}

SoundfieldGroupRoutingConfig&
SoundfieldGroupRoutingConfig::operator=(const SoundfieldGroupRoutingConfig& other)
{
    Copy(other);
    return *this;
}

SoundfieldGroupRoutingConfig::~SoundfieldGroupRoutingConfig() = default;

void SoundfieldGroupRoutingConfig::Copy(const SoundfieldGroupRoutingConfig& other)
{
    // Without this return, assigning a group to itself would empty the source before it is read.
    if (&other == this)
    {
        return;
    }
    RemoveAllAudioChannels();
    for (const AudioChannelRoutingConfig* channel : RoutingChannels(other))
    {
        try
        {
            AddAudioChannel(std::make_shared<AudioChannelRoutingConfig>(*channel));
        }
        catch (const std::bad_alloc&)
        {
            // a channel that cannot be allocated is left out
        }
    }
}

std::shared_ptr<AudioChannelRoutingConfig>
SoundfieldGroupRoutingConfig::GetRoutingChannelById(std::int32_t id) const
{
    // The cast also gives an empty pointer when the id belongs to a plain channel.
    return std::dynamic_pointer_cast<AudioChannelRoutingConfig>(GetAudioChannelById(id));
}

bool SoundfieldGroupRoutingConfig::operator==(const SoundfieldGroupRoutingConfig& other) const
{
    const auto mine = RoutingChannels(*this);
    const auto theirs = RoutingChannels(other);
    if (mine.size() != theirs.size())
    {
        return false;
    }
    // Position counts: the same channels in another order are unequal.
    for (std::size_t i = 0; i < mine.size(); ++i)
    {
        if (*mine[i] != *theirs[i])
        {
            return false;
        }
    }
    return true;
}

} // namespace VyxCore
