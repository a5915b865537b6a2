#pragma once

#include <cstdint>
#include <memory>

#include <QDomElement>

#include "vyxcore/audio/SoundfieldGroupRoutingConfig.h"

namespace VyxCore
{

// The routing matrix: input channels feed output channels with a gain in dB per connection;
// every channel has mute, solo and a name. Routings are held by the output channels only.
// Copies are deep. A missing group (failed allocation) counts as a group without channels.
class AudioRoutingConfig
{
public:
    // Outputs are limited by the 32-bit output mask; inputs by this cap, so that every size the
    // model holds is one that a file can hold and a reader allocates.
    static constexpr int mMaxOutputSize = 32;
    static constexpr int mMaxInputSize = 256;
    static constexpr double mMinDecibel = -145.0;
    static constexpr double mMaxDecibel = 6.0;

    // Sizes are limited to 0 to 256 inputs and 1 to 32 outputs.
    AudioRoutingConfig(int inputSize, int outputSize);
    AudioRoutingConfig(const AudioRoutingConfig& other);
    AudioRoutingConfig& operator=(const AudioRoutingConfig& other);

    int GetInputSize() const { return mInputSize; }
    int GetOutputSize() const { return mOutputSize; }
    // Null when the group could not be allocated.
    std::shared_ptr<const SoundfieldGroupRoutingConfig> GetInputChannels() const { return mInputChannels; }
    std::shared_ptr<const SoundfieldGroupRoutingConfig> GetOutputChannels() const { return mOutputChannels; }
    // A single channel for editing its name, gain or routing list; empty when there is none.
    std::shared_ptr<AudioChannelRoutingConfig> GetInputChannel(int id) const;
    std::shared_ptr<AudioChannelRoutingConfig> GetOutputChannel(int id) const;

    // All channels in their creation state: muted, not soloed, 0 dB, no routing, no name.
    void DefaultConfig();
    // Inputs unmuted, outputs that have a matching input unmuted; no routing stored.
    void ResetConfig();

    bool RoutingExists(int inputId, int outputId) const;
    // Logs and answers false for ids out of range and for a routing that exists already.
    bool AddRouting(int inputId, int outputId, double decibel);
    bool RemoveRouting(int inputId, int outputId);
    static double CheckDecibel(double decibel);

    // Refuse 0 or less and more than 256 inputs or 32 outputs: false, nothing changed.
    bool SetInputSize(int size);
    bool SetOutputSize(int size);

    bool GetInputMute(int id) const;
    bool GetOutputMute(int id) const;
    void SetInputMute(int id, bool mute);
    void SetOutputMute(int id, bool mute);
    // The first soloed channel's id, or -1.
    int GetInputSolo() const;
    int GetOutputSolo() const;
    // A negative id clears the side's solo.
    void SetInputSolo(int id);
    void SetOutputSolo(int id);
    std::uint32_t GetOutputChannelMask() const;
    void SetOutputChannelMask(std::uint32_t mask);

    // The routings in effect, with the diagonal standing in while none is stored and mutes and
    // solos applied; the configuration is left as it is.
    SoundfieldGroupRoutingConfig GetActiveSoundfieldGroup() const;
    // Input i feeds the group's channel i at 0 dB for every i below both sizes.
    static void SetDefaultRouting(VyxAudio::SoundfieldGroup& group, int inputSize, int outputSize);
    bool IsInputRouted(int inputId, bool active) const;
    bool IsOutputRouted(int outputId, bool active) const;

    void ToXml(QDomElement& element) const;
    void FromXml(const QDomElement& element);

    bool operator==(const AudioRoutingConfig& other) const;
    bool operator!=(const AudioRoutingConfig& other) const { return !(*this == other); }

private:
    static std::shared_ptr<SoundfieldGroupRoutingConfig> NewGroup(const SoundfieldGroupRoutingConfig* source);
    static std::shared_ptr<AudioChannelRoutingConfig> NewChannel(int id);
    static int SoloOf(const SoundfieldGroupRoutingConfig* group);
    static void SetSolo(SoundfieldGroupRoutingConfig* group, int id, int size);

    std::int32_t mInputSize;
    std::int32_t mOutputSize;
    std::shared_ptr<SoundfieldGroupRoutingConfig> mInputChannels;
    std::shared_ptr<SoundfieldGroupRoutingConfig> mOutputChannels;
};

} // namespace VyxCore
