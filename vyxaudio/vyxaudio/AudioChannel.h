#pragma once

#include <cstdint>
#include <vector>

#include "vyxaudio/vyxaudio/RoutingInfo.h"

namespace VyxAudio
{

// One channel of a group with its mute, solo and gain and, on outputs, the inputs that feed it
// (at most one entry per input, in insertion order).
class AudioChannel
{
public:
    using RoutingInfos = std::vector<RoutingInfo>;

    explicit AudioChannel(std::int32_t id);
    virtual ~AudioChannel();

    AudioChannel(const AudioChannel&) = default;
    AudioChannel& operator=(const AudioChannel&) = default;

    // Gains count as equal within 1e-10.
    bool operator==(const AudioChannel& other) const;
    bool operator!=(const AudioChannel& other) const { return !(*this == other); }

    std::int32_t GetId() const { return mId; }
    bool GetMute() const { return mMute; }
    void SetMute(bool mute) { mMute = mute; }
    bool GetSolo() const { return mSolo; }
    void SetSolo(bool solo) { mSolo = solo; }
    double GetDecibel() const { return mDecibel; }
    void SetDecibel(double decibel) { mDecibel = decibel; }

    // Carried along in copies and comparisons only.
    std::int32_t GetExtra(int index) const;
    void SetExtra(int index, std::int32_t value);

    const RoutingInfos& GetRoutingInfos() const { return mRoutingInfos; }
    // False and no change when the list names an input twice.
    bool SetRoutingInfos(const RoutingInfos& routingInfos);
    // False when the input is already routed here.
    bool AddRoutingInfo(const RoutingInfo& routingInfo);
    bool RemoveRoutingInfo(std::int32_t inputId);
    void RemoveAllRoutingInfos();
    bool RoutingInfoExist(std::int32_t inputId) const;

protected:
    static bool GainEqual(double a, double b);

private:
    std::int32_t mId;
    bool mMute = true;
    bool mSolo = false;
    double mDecibel = 0.0;
    std::int32_t mExtra[3] = {0, 0, 0};
    RoutingInfos mRoutingInfos;
};

} // namespace VyxAudio
