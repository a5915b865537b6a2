/*
 * Keeps a matrix that routes input channels to output channels, edits it within size limits, and
 * saves and loads it as XML. A routing is stored in its output channel as an input id and a gain;
 * mute and solo are kept apart from it and take effect only in the copy that
 * GetActiveSoundfieldGroup() builds. DefaultConfig() creates the channels from the two sizes, so
 * the sizes have to be set before it runs. A group or channel pointer can be null after a failed
 * allocation, hence the tests before use.
 */
#include "vyxcore/audio/AudioRoutingConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <set>
#include <string>
#include <utility>

#include <QRegularExpression>

#include "vyxcore/base/LogRecord.h"
#include "vyxcore/xml/XmlPixie.h"

namespace VyxCore
{

namespace
{
const char* const kComponent = "Modify";

// A size attribute inside its accepted range, otherwise the default; a present but unusable
// value is logged.
int ReadSize(const XmlPixie& pixie, const char* name, int lowest, int highest, int defaultValue)
{
    // The null default stands for an absent attribute, which takes defaultValue without a log
    // entry.
    const QString text = pixie.ReadValue(name, QString(), XmlPixie::StorageAttribute);
    if (text.isNull())
    {
        return defaultValue;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A value out of range is replaced by the default, not moved to the nearest bound: FromXml()
    // reads an "outputsize" of "0" as 16, not as 1.
    if (ok && value >= lowest && value <= highest)
    {
        return value;
    }
    // At most 64 characters of the value are logged, so a huge attribute cannot swell the log.
    VYX_LOG(2, 0, kComponent,
            QStringLiteral("Attribute \"%1\" value \"%2\" is outside %3 to %4, using %5")
                .arg(QString::fromLatin1(name), text.left(64))
                .arg(lowest)
                .arg(highest)
                .arg(defaultValue));
    return defaultValue;
}

// Values of one file that could not be read as written: each replacement is logged once per file
// with the text it replaced, however often that text occurs.
class Substitutions
{
public:
    void Note(const char* name, const QString& text, const QString& replacement)
    {
        // insert() tells in second whether the pair is new, so the set itself is the once-only
        // test. The name is part of the key: the same bad text under "input" and "output" is
        // logged for each.
        if (mSeen.insert({std::string(name), text}).second)
        {
            VYX_LOG(2, 0, kComponent,
                    QStringLiteral("Element \"%1\" value \"%2\" cannot be read as written, using %3")
                        .arg(QString::fromLatin1(name), text.left(64), replacement));
        }
    }

private:
    // Holds the full text, not the 64 characters that are logged, so two long values with the same
    // beginning count as different.
    std::set<std::pair<std::string, QString>> mSeen;
};

// A decimal integer beyond int's range holds at the limit of its sign (an id that no channel
// has); any other unreadable text is 0, as a missing value.
int ReadId(const XmlPixie& pixie, const char* name, Substitutions& substitutions)
{
    const QString text = pixie.ReadValue(name, QString(), XmlPixie::StorageElement);
    if (text.isNull())
    {
        return 0;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
    {
        return value;
    }
    // toInt() fails on overflow as well as on garbage, and this pattern tells them apart:
    // "99999999999" becomes 2147483647 and "-99999999999" becomes -2147483648, while "12abc"
    // becomes 0.
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    int replacement = 0;
    if (digits.match(text).hasMatch())
    {
        replacement = text.trimmed().startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min()
                                                                  : std::numeric_limits<int>::max();
    }
    substitutions.Note(name, text, QString::number(replacement));
    return replacement;
}

// An infinity in any spelling ("inf", "-Infinity"), which Qt reads only in part; the sign, or 0
// for any other text.
int InfinitySign(const QString& text)
{
    static const QRegularExpression infinity(QStringLiteral("^\\s*([+-]?)inf(inity)?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = infinity.match(text);
    if (!match.hasMatch())
    {
        return 0;
    }
    // A missing sign is captured as empty text and counts as plus, so "inf" and "+Infinity" both
    // give 1.
    return match.captured(1) == QLatin1String("-") ? -1 : 1;
}

// A number too large for a double ("-1e400") or an infinity ("-inf", "-Infinity") clamps toward
// its sign to the gain range: minus infinity is the quietest gain, never 0 dB. "nan" and any
// other unreadable text count as missing (0): non-finite gains would reach int conversions when
// painting.
double ReadDecibel(const XmlPixie& pixie, Substitutions& substitutions)
{
    const QString text = pixie.ReadValue("decibel", QString(), XmlPixie::StorageElement);
    if (text.isNull())
    {
        return 0.0;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value))
    {
        // A finite value goes back as written; for a routing, AddRouting() does the clamping.
        return value;
    }
    double replacement = 0.0;
    if (std::isinf(value))
    {
        replacement = AudioRoutingConfig::CheckDecibel(value);
    }
    else if (const int sign = InfinitySign(text))
    {
        // The sign is 1 or -1 here; a 0 would make the product NaN, but it fails the condition
        // above.
        replacement = AudioRoutingConfig::CheckDecibel(sign * std::numeric_limits<double>::infinity());
    }
    substitutions.Note("decibel", text, QString::number(replacement));
    return replacement;
}

// 16 significant digits, as files have always held them; 17 where 16 would read back as another
// double, so a saved gain loads unchanged.
void WriteDecibel(XmlPixie& pixie, double decibel)
{
    QString text = QString::number(decibel, 'g', 16);
    bool ok = false;
    // Reading the text back decides the precision: 0.1 survives 16 digits and is written as "0.1",
    // while 0.1 + 0.2 would come back as 0.3 and is therefore written as "0.30000000000000004".
    if (!(text.toDouble(&ok) == decibel && ok))
    {
        text = QString::number(decibel, 'g', 17);
    }
    pixie.InsertValue("decibel", text, XmlPixie::StorageElement);
}

// Writes the settings of each channel but not its routings, which ToXml() puts in a container of
// their own. For a null group the container is entered and left with nothing in it.
void WriteChannels(XmlPixie& pixie, const char* container, const SoundfieldGroupRoutingConfig* group)
{
    pixie.EnterContainer(container);
    if (group)
    {
        for (const auto& channel : group->GetAudioChannels())
        {
            const auto* routing = dynamic_cast<const AudioChannelRoutingConfig*>(channel.get());
            // A channel equal to a newly built one with its id is left out: FromXml() starts from
            // DefaultConfig(), which builds channels the same way, so leaving it out restores it.
            if (!routing || *routing == AudioChannelRoutingConfig(routing->GetId()))
            {
                continue;
            }
            pixie.EnterContainer("channel");
            pixie.InsertValue("id", static_cast<int>(routing->GetId()), XmlPixie::StorageElement);
            // An empty name needs no element, since ReadChannels() takes a missing one as empty.
            if (!routing->GetName().empty())
            {
                pixie.InsertValue("name", routing->GetName(), XmlPixie::StorageElement);
            }
            WriteDecibel(pixie, routing->GetDecibel());
            pixie.InsertValue("mute", routing->GetMute(), XmlPixie::StorageElement);
            pixie.InsertValue("solo", routing->GetSolo(), XmlPixie::StorageElement);
            pixie.LeaveContainer();
        }
    }
    pixie.LeaveContainer();
}

// Fills in channels that exist already and creates none, so DefaultConfig() must have built the
// group beforehand.
void ReadChannels(XmlPixie& pixie, const char* container, const SoundfieldGroupRoutingConfig* group,
                  Substitutions& substitutions)
{
    if (!pixie.EnterContainer(container))
    {
        return;
    }
    // The loop relies on EnterContainer() moving on to the next "channel" each time, and on
    // LeaveContainer() running in each pass, also when the id is unknown.
    while (pixie.EnterContainer("channel"))
    {
        const int id = ReadId(pixie, "id", substitutions);
        const auto channel = group ? group->GetRoutingChannelById(id) : nullptr;
        if (!channel)
        {
            // Cutting 8 characters removes "channels" from the container name, so "inputchannels"
            // is logged as "input".
            VYX_LOG(2, 0, kComponent,
                    QStringLiteral("No %1 channel with id %2, element skipped")
                        .arg(QString::fromLatin1(container).chopped(8))
                        .arg(id));
        }
        else
        {
            // A missing element sets its default and does not keep what the channel had: without
            // "mute" the channel is unmuted, whatever state NewChannel() gave it.
            channel->SetName(pixie.ReadValue("name", std::string(), XmlPixie::StorageElement));
            channel->SetDecibel(ReadDecibel(pixie, substitutions));
            channel->SetMute(pixie.ReadValue("mute", false, XmlPixie::StorageElement));
            channel->SetSolo(pixie.ReadValue("solo", false, XmlPixie::StorageElement));
        }
        pixie.LeaveContainer();
    }
    pixie.LeaveContainer();
}
} // namespace

// Sizes out of range are clamped, where the setters refuse them: (-5, 0) gives no inputs and one
// output.
AudioRoutingConfig::AudioRoutingConfig(int inputSize, int outputSize)
    : mInputSize(std::clamp(inputSize, 0, mMaxInputSize)),
      mOutputSize(std::clamp(outputSize, 1, mMaxOutputSize))
{
    DefaultConfig();
}

// Each configuration gets groups of its own; with shared pointers, an edit to one would show up in
// the other.
AudioRoutingConfig::AudioRoutingConfig(const AudioRoutingConfig& other)
    : mInputSize(other.mInputSize), mOutputSize(other.mOutputSize),
      mInputChannels(NewGroup(other.mInputChannels.get())),
      mOutputChannels(NewGroup(other.mOutputChannels.get()))
{
}

AudioRoutingConfig& AudioRoutingConfig::operator=(const AudioRoutingConfig& other)
{
    if (&other != this)
    {
        mInputSize = other.mInputSize;
        mOutputSize = other.mOutputSize;
        mInputChannels = NewGroup(other.mInputChannels.get());
        mOutputChannels = NewGroup(other.mOutputChannels.get());
    }
    return *this;
}

// Builds a copy of source, or an empty group when source is null. Running out of memory gives null
// in place of an exception, and the callers carry on without that group.
std::shared_ptr<SoundfieldGroupRoutingConfig>
AudioRoutingConfig::NewGroup(const SoundfieldGroupRoutingConfig* source)
{
    try
    {
        auto group = std::make_shared<SoundfieldGroupRoutingConfig>();
        if (source)
        {
            group->Copy(*source);
        }
        return group;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Null when memory runs out, like NewGroup().
std::shared_ptr<AudioChannelRoutingConfig> AudioRoutingConfig::NewChannel(int id)
{
    try
    {
        return std::make_shared<AudioChannelRoutingConfig>(id);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// The channel is shared, not copied: SetInputMute() changes the configuration through this
// pointer, even though the method is const.
std::shared_ptr<AudioChannelRoutingConfig> AudioRoutingConfig::GetInputChannel(int id) const
{
    return mInputChannels ? mInputChannels->GetRoutingChannelById(id) : nullptr;
}

std::shared_ptr<AudioChannelRoutingConfig> AudioRoutingConfig::GetOutputChannel(int id) const
{
    return mOutputChannels ? mOutputChannels->GetRoutingChannelById(id) : nullptr;
}

// Replaces both groups, so routings, names, gains, mutes and solos are all dropped. Channel
// pointers handed out before keep the old objects alive, but changes through them no longer reach
// this configuration. Ids run from 0 to size - 1.
void AudioRoutingConfig::DefaultConfig()
{
    mInputChannels = NewGroup(nullptr);
    mOutputChannels = NewGroup(nullptr);
    if (mInputChannels)
    {
        for (int id = 0; id < mInputSize; ++id)
        {
            mInputChannels->AddAudioChannel(NewChannel(id));
        }
    }
    if (mOutputChannels)
    {
        for (int id = 0; id < mOutputSize; ++id)
        {
            mOutputChannels->AddAudioChannel(NewChannel(id));
        }
    }
}

void AudioRoutingConfig::ResetConfig()
{
    DefaultConfig();
    if (mInputChannels)
    {
        for (const auto& channel : mInputChannels->GetAudioChannels())
        {
            channel->SetMute(false);
        }
    }
    if (mOutputChannels)
    {
        for (const auto& channel : mOutputChannels->GetAudioChannels())
        {
            // Unmutes just the outputs that have an input of the same id, the ones
            // SetDefaultRouting() would feed: with 2 inputs and 16 outputs, 0 and 1 are unmuted
            // and 2 to 15 muted.
            channel->SetMute(static_cast<std::uint32_t>(channel->GetId()) >=
                             static_cast<std::uint32_t>(mInputSize));
        }
    }
}

bool AudioRoutingConfig::RoutingExists(int inputId, int outputId) const
{
    const auto channel = GetOutputChannel(outputId);
    return channel && channel->RoutingInfoExist(inputId);
}

bool AudioRoutingConfig::AddRouting(int inputId, int outputId, double decibel)
{
    // An existing pair is refused, not updated, so changing a gain takes RemoveRouting() first.
    // The limits ReadId() substitutes for oversized numbers also end here, as they lie outside
    // both sizes.
    if (inputId < 0 || inputId >= mInputSize || outputId < 0 || outputId >= mOutputSize ||
        RoutingExists(inputId, outputId))
    {
        VYX_LOG(2, 0, kComponent,
                "inputId < 0 || inputId >= mInputSize || outputId < 0 || outputId >= mOutputSize || "
                "RoutingExists( inputId, outputId )");
        return false;
    }
    // An id within range can still lack a channel if its allocation failed.
    const auto channel = GetOutputChannel(outputId);
    if (!channel)
    {
        return false;
    }
    return channel->AddRoutingInfo(VyxAudio::RoutingInfo{inputId, CheckDecibel(decibel)});
}

bool AudioRoutingConfig::RemoveRouting(int inputId, int outputId)
{
    const auto channel = GetOutputChannel(outputId);
    return channel && channel->RemoveRoutingInfo(inputId);
}

// An infinity ends at the limit on its side, which ReadDecibel() relies on.
double AudioRoutingConfig::CheckDecibel(double decibel)
{
    return std::min(std::max(decibel, mMinDecibel), mMaxDecibel);
}

// Shrinking removes the surplus inputs and the routings that use them; growing adds channels and
// leaves existing ones alone.
bool AudioRoutingConfig::SetInputSize(int size)
{
    // An input size of 0 can come from the constructor or FromXml(), but is not accepted here.
    if (size <= 0 || size > mMaxInputSize)
    {
        return false;
    }
    if (size == mInputSize)
    {
        return true;
    }
    // Routings are kept in the outputs, so removing an input channel does not remove them. Going
    // from 8 inputs to 4 has to drop those from inputs 4 to 7 here, or they would name inputs that
    // are gone.
    if (mOutputChannels)
    {
        for (const auto& channel : mOutputChannels->GetAudioChannels())
        {
            VyxAudio::AudioChannel::RoutingInfos kept;
            for (const auto& info : channel->GetRoutingInfos())
            {
                if (info.inputChannelId < size)
                {
                    kept.push_back(info);
                }
            }
            channel->SetRoutingInfos(kept);
        }
    }
    if (mInputChannels)
    {
        // The ids are collected first and removed afterwards, because removing a channel inside
        // the loop would change the list being walked.
        std::vector<std::uint32_t> removed;
        for (const auto& channel : mInputChannels->GetAudioChannels())
        {
            if (static_cast<std::uint32_t>(channel->GetId()) >= static_cast<std::uint32_t>(size))
            {
                removed.push_back(static_cast<std::uint32_t>(channel->GetId()));
            }
        }
        for (std::uint32_t id : removed)
        {
            mInputChannels->RemoveAudioChannel(id);
        }
        // Starts at the old size, so mInputSize may be updated only after this loop. From 2 to 4
        // it adds ids 2 and 3; when shrinking it does not run.
        for (int id = mInputSize; id < size; ++id)
        {
            const auto channel = NewChannel(id);
            if (channel)
            {
                // Added inputs are unmuted explicitly, whereas SetOutputSize() leaves added
                // outputs in the state NewChannel() gives them.
                channel->SetMute(false);
                mInputChannels->AddAudioChannel(channel);
            }
        }
    }
    mInputSize = size;
    return true;
}

// Follows SetInputSize(), but needs no pass over the routings: those of a removed output go away
// with its channel.
bool AudioRoutingConfig::SetOutputSize(int size)
{
    if (size <= 0 || size > mMaxOutputSize)
    {
        return false;
    }
    if (size == mOutputSize)
    {
        return true;
    }
    if (mOutputChannels)
    {
        std::vector<std::uint32_t> removed;
        for (const auto& channel : mOutputChannels->GetAudioChannels())
        {
            if (channel->GetId() >= size)
            {
                removed.push_back(static_cast<std::uint32_t>(channel->GetId()));
            }
        }
        for (std::uint32_t id : removed)
        {
            mOutputChannels->RemoveAudioChannel(id);
        }
        // Counts up from the old size, so mOutputSize is assigned after it.
        for (int id = mOutputSize; id < size; ++id)
        {
            mOutputChannels->AddAudioChannel(NewChannel(id));
        }
    }
    mOutputSize = size;
    return true;
}

bool AudioRoutingConfig::GetInputMute(int id) const
{
    const auto channel = GetInputChannel(id);
    // An id without a channel counts as muted.
    return !channel || channel->GetMute();
}

bool AudioRoutingConfig::GetOutputMute(int id) const
{
    const auto channel = GetOutputChannel(id);
    return !channel || channel->GetMute();
}

void AudioRoutingConfig::SetInputMute(int id, bool mute)
{
    // An id without a channel is ignored.
    if (const auto channel = GetInputChannel(id))
    {
        channel->SetMute(mute);
    }
}

void AudioRoutingConfig::SetOutputMute(int id, bool mute)
{
    if (const auto channel = GetOutputChannel(id))
    {
        channel->SetMute(mute);
    }
}

// Returns the id of the first soloed channel in group order, or -1 if there is none. Loading sets
// the solo flags one by one, so a group may hold several; the first one counts.
int AudioRoutingConfig::SoloOf(const SoundfieldGroupRoutingConfig* group)
{
    if (group)
    {
        for (const auto& channel : group->GetAudioChannels())
        {
            if (channel->GetSolo())
            {
                return channel->GetId();
            }
        }
    }
    return -1;
}

void AudioRoutingConfig::SetSolo(SoundfieldGroupRoutingConfig* group, int id, int size)
{
    if (!group)
    {
        return;
    }
    for (const auto& channel : group->GetAudioChannels())
    {
        // Sets the flag on one channel and clears it on the others in the same pass, so at most
        // one solo remains. An id out of range, such as -1, clears them all.
        channel->SetSolo(id >= 0 && id < size && channel->GetId() == id);
    }
}

int AudioRoutingConfig::GetInputSolo() const
{
    return SoloOf(mInputChannels.get());
}

int AudioRoutingConfig::GetOutputSolo() const
{
    return SoloOf(mOutputChannels.get());
}

void AudioRoutingConfig::SetInputSolo(int id)
{
    SetSolo(mInputChannels.get(), id, mInputSize);
}

void AudioRoutingConfig::SetOutputSolo(int id)
{
    SetSolo(mOutputChannels.get(), id, mOutputSize);
}

// Bit n is set when output n is unmuted: with outputs 0 and 2 unmuted out of four, the mask is 1 +
// 4 = 5.
std::uint32_t AudioRoutingConfig::GetOutputChannelMask() const
{
    std::uint32_t mask = 0;
    if (mOutputChannels)
    {
        for (const auto& channel : mOutputChannels->GetAudioChannels())
        {
            if (!channel->GetMute())
            {
                // The remainder keeps the shift below 32, since shifting a 32-bit value by 32 or
                // more is undefined.
                mask |= 1u << (static_cast<std::uint32_t>(channel->GetId()) % 32u);
            }
        }
    }
    return mask;
}

void AudioRoutingConfig::SetOutputChannelMask(std::uint32_t mask)
{
    if (!mOutputChannels)
    {
        return;
    }
    for (const auto& channel : mOutputChannels->GetAudioChannels())
    {
        const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(channel->GetId()) % 32u);
        // The reverse of GetOutputChannelMask(): a mask of 5 on four outputs unmutes 0 and 2 and
        // mutes 1 and 3. Bits that match no output have no effect.
        channel->SetMute((mask & bit) == 0);
    }
}

// Works out the routing that is in effect: the stored one, or one-to-one if none is stored, less
// whatever mute and solo silence.
SoundfieldGroupRoutingConfig AudioRoutingConfig::GetActiveSoundfieldGroup() const
{
    SoundfieldGroupRoutingConfig active;
    if (mOutputChannels)
    {
        // The steps below delete routings, so they work on a copy and rely on Copy() duplicating
        // the channels; the stored matrix has to survive for when a mute or solo is lifted.
        active.Copy(*mOutputChannels);
    }
    // This has to come before the mute and solo filter. Afterwards, a matrix whose routings had
    // all been silenced would look empty and get the default routing.
    if (!active.AnyRoutingExisting())
    {
        SetDefaultRouting(active, mInputSize, mOutputSize);
    }
    const int outputSolo = GetOutputSolo();
    const int inputSolo = GetInputSolo();
    for (const auto& output : active.GetAudioChannels())
    {
        // Mute outranks solo: an output that is both soloed and muted is emptied, and since the
        // solo empties the others too, nothing is left.
        if (output->GetMute() || (outputSolo != -1 && outputSolo != output->GetId()))
        {
            output->RemoveAllRoutingInfos();
            continue;
        }
        if (!mInputChannels)
        {
            continue;
        }
        for (const auto& input : mInputChannels->GetAudioChannels())
        {
            // Silenced inputs are taken out of each remaining output. With input 1 soloed, an
            // output fed by 0 and 1 keeps only the routing from 1.
            if (input->GetMute() || (inputSolo != -1 && inputSolo != input->GetId()))
            {
                output->RemoveRoutingInfo(input->GetId());
            }
        }
    }
    return active;
}

void AudioRoutingConfig::SetDefaultRouting(VyxAudio::SoundfieldGroup& group, int inputSize, int outputSize)
{
    // Existing routings are cleared first, so the result is purely one-to-one.
    for (const auto& channel : group.GetAudioChannels())
    {
        channel->RemoveAllRoutingInfos();
    }
    // The smaller size limits the pairs: 2 inputs and 16 outputs give 0 to 0 and 1 to 1 at 0 dB,
    // and outputs 2 to 15 get nothing.
    const int count = std::min(inputSize, outputSize);
    for (int id = 0; id < count; ++id)
    {
        if (const auto channel = group.GetAudioChannelById(id))
        {
            channel->AddRoutingInfo(VyxAudio::RoutingInfo{id, 0.0});
        }
    }
}

bool AudioRoutingConfig::IsInputRouted(int inputId, bool active) const
{
    // With active set, the question is about the routing after defaults, mute and solo; otherwise
    // it is about the stored one. An input can therefore be unrouted in the stored matrix and
    // still be active through the default routing, or stored but silenced.
    const SoundfieldGroupRoutingConfig group =
        active ? GetActiveSoundfieldGroup()
               : (mOutputChannels ? *mOutputChannels : SoundfieldGroupRoutingConfig());
    const auto& channels = group.GetAudioChannels();
    return std::any_of(channels.begin(), channels.end(),
                       [inputId](const auto& channel) { return channel->RoutingInfoExist(inputId); });
}

bool AudioRoutingConfig::IsOutputRouted(int outputId, bool active) const
{
    const SoundfieldGroupRoutingConfig group =
        active ? GetActiveSoundfieldGroup()
               : (mOutputChannels ? *mOutputChannels : SoundfieldGroupRoutingConfig());
    const auto channel = group.GetAudioChannelById(outputId);
    if (!channel)
    {
        return false;
    }
    const auto& infos = channel->GetRoutingInfos();
    // A routing with a negative input id does not count.
    return std::any_of(infos.begin(), infos.end(), [](const auto& info) { return info.inputChannelId >= 0; });
}

void AudioRoutingConfig::ToXml(QDomElement& element) const
{
    XmlPixie pixie(element);
    if (!pixie.IsValidForWrite())
    {
        return;
    }
    pixie.InsertValue("inputsize", static_cast<int>(mInputSize), XmlPixie::StorageAttribute);
    pixie.InsertValue("outputsize", static_cast<int>(mOutputSize), XmlPixie::StorageAttribute);

    // Routings are written as a flat list in which each entry names both its input and its output,
    // so loading can pass each one to AddRouting().
    pixie.EnterContainer("routings");
    if (mOutputChannels)
    {
        for (const auto& output : mOutputChannels->GetAudioChannels())
        {
            for (const auto& info : output->GetRoutingInfos())
            {
                pixie.EnterContainer("routing");
                pixie.InsertValue("input", static_cast<int>(info.inputChannelId), XmlPixie::StorageElement);
                pixie.InsertValue("output", static_cast<int>(output->GetId()), XmlPixie::StorageElement);
                WriteDecibel(pixie, info.gainDecibel);
                pixie.LeaveContainer();
            }
        }
    }
    pixie.LeaveContainer();

    WriteChannels(pixie, "inputchannels", mInputChannels.get());
    WriteChannels(pixie, "outputchannels", mOutputChannels.get());
}

void AudioRoutingConfig::FromXml(const QDomElement& element)
{
    XmlPixie pixie(element);
    // An element that cannot be read leaves the configuration as it was.
    if (!pixie.IsValidForRead())
    {
        return;
    }
    // The bounds of the constructor and the setters: what gets allocated stays bounded, and more
    // than 32 outputs would alias in the mask.
    mInputSize = ReadSize(pixie, "inputsize", 0, mMaxInputSize, 0);
    mOutputSize = ReadSize(pixie, "outputsize", 1, mMaxOutputSize, 16);
    // Has to run between reading the sizes and reading the content: it creates channels for the
    // new sizes, AddRouting() looks its output up among them, and ReadChannels() fills in only
    // channels that exist. It also discards what was held before.
    DefaultConfig();

    // One object serves the whole load, so a bad "decibel" text is logged once even if it occurs
    // in both routings and channels.
    Substitutions substitutions;
    if (pixie.EnterContainer("routings"))
    {
        while (pixie.EnterContainer("routing"))
        {
            const int input = ReadId(pixie, "input", substitutions);
            const int output = ReadId(pixie, "output", substitutions);
            // The result is not needed: AddRouting() logs an id out of range or a repeated pair,
            // and loading goes on with the next entry. Of a repeated pair, the first gain stays.
            AddRouting(input, output, ReadDecibel(pixie, substitutions));
            pixie.LeaveContainer();
        }
        pixie.LeaveContainer();
    }
    ReadChannels(pixie, "inputchannels", mInputChannels.get(), substitutions);
    ReadChannels(pixie, "outputchannels", mOutputChannels.get(), substitutions);
}

bool AudioRoutingConfig::operator==(const AudioRoutingConfig& other) const
{
    // Stands in for a missing group, so a group lost to a failed allocation compares equal to an
    // empty one.
    const SoundfieldGroupRoutingConfig none;
    const auto& outputs = mOutputChannels ? *mOutputChannels : none;
    const auto& otherOutputs = other.mOutputChannels ? *other.mOutputChannels : none;
    const auto& inputs = mInputChannels ? *mInputChannels : none;
    const auto& otherInputs = other.mInputChannels ? *other.mInputChannels : none;
    return outputs == otherOutputs && inputs == otherInputs && mInputSize == other.mInputSize &&
           mOutputSize == other.mOutputSize;
}

} // namespace VyxCore
