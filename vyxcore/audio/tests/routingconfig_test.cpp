#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/audio/AudioRoutingConfig.h"
#include "vyxcore/audio/tests/RoutingTestSupport.h"

using VyxCore::AudioChannelRoutingConfig;
using VyxCore::AudioRoutingConfig;
using VyxCore::SoundfieldGroupRoutingConfig;

namespace
{

using namespace VyxAudioTest;

// The pairs are copied out before the temporary group dies. Gains are lost here, so a test that
// cares about them must look at the channels.
Routes Active(const AudioRoutingConfig& config)
{
    return RoutesOf(config.GetActiveSoundfieldGroup());
}

TEST(AudioRoutingConfig, FreshConfigurationIsMutedWithoutRoutings)
{
    const AudioRoutingConfig config(2, 2);
    EXPECT_EQ(2, config.GetInputSize());
    EXPECT_EQ(2, config.GetOutputSize());
    ASSERT_EQ(2u, config.GetInputChannels()->GetAudioChannels().size());
    ASSERT_EQ(2u, config.GetOutputChannels()->GetAudioChannels().size());
    for (int id = 0; id < 2; ++id)
    {
        EXPECT_TRUE(config.GetInputMute(id));
        EXPECT_TRUE(config.GetOutputMute(id));
        // A channel constructed on its own is the reference for the creation state, so a changed
        // default has to show up in both places.
        EXPECT_EQ(*config.GetOutputChannel(id), AudioChannelRoutingConfig(id));
    }
    EXPECT_TRUE(Stored(config).empty());
    // The diagonal would stand in here, as nothing is stored, but every channel is still muted.
    EXPECT_TRUE(Active(config).empty());
    // missing channels answer muted and unsoloed
    EXPECT_TRUE(config.GetOutputMute(5));
    EXPECT_EQ(-1, config.GetInputSolo());
    // The constructor limits bad sizes instead of failing: -3 inputs become 0, and the input group
    // still exists but is empty.
    EXPECT_TRUE(AudioRoutingConfig(-3, 0).GetInputChannels()->GetAudioChannels().empty());
}

TEST(AudioRoutingConfig, ResetRoutesTheDiagonalOnlyInEffect)
{
    AudioRoutingConfig config(2, 2);
    config.ResetConfig();
    // Taken before the active group is built, to show that building it does not write the diagonal
    // into the configuration.
    const AudioRoutingConfig before(config);
    const SoundfieldGroupRoutingConfig active = config.GetActiveSoundfieldGroup();
    EXPECT_EQ(Routes({{0, 0}, {1, 1}}), RoutesOf(active));
    for (const auto& channel : active.GetAudioChannels())
    {
        ASSERT_EQ(1u, channel->GetRoutingInfos().size());
        EXPECT_EQ(0.0, channel->GetRoutingInfos()[0].gainDecibel);
    }
    EXPECT_TRUE(Stored(config).empty());
    EXPECT_EQ(before, config);
    EXPECT_TRUE(config.IsInputRouted(1, true));
    EXPECT_FALSE(config.IsInputRouted(1, false));
    EXPECT_TRUE(config.IsOutputRouted(0, true));
    EXPECT_FALSE(config.IsOutputRouted(0, false));

    // With 2 inputs and 4 outputs, only outputs 0 and 1 have an input of the same id; 2 and 3 must
    // stay muted.
    AudioRoutingConfig wide(2, 4);
    wide.ResetConfig();
    EXPECT_FALSE(wide.GetOutputMute(0));
    EXPECT_FALSE(wide.GetOutputMute(1));
    EXPECT_TRUE(wide.GetOutputMute(2));
    EXPECT_TRUE(wide.GetOutputMute(3));
    EXPECT_FALSE(wide.GetInputMute(1));
}

TEST(AudioRoutingConfig, AddRoutingLimitsTheGain)
{
    // Values beyond the range land on its bounds, the bounds themselves pass, and -3.5 stays as
    // given. Exact comparison works because no arithmetic touches the gain.
    const struct
    {
        double given;
        double stored;
    } cases[] = {{20, 6}, {6, 6}, {-200, -145}, {-145, -145}, {-3.5, -3.5}};
    for (const auto& c : cases)
    {
        AudioRoutingConfig config(2, 2);
        EXPECT_TRUE(config.AddRouting(1, 0, c.given));
        EXPECT_EQ(c.stored, Gain(config, 1, 0)) << c.given;
        EXPECT_TRUE(config.RoutingExists(1, 0));
        // The reverse pair must be absent, which catches swapped input and output ids.
        EXPECT_FALSE(config.RoutingExists(0, 1));
    }
}

TEST(AudioRoutingConfig, RejectedRoutingsLogOneWarningEach)
{
    // With 2 inputs and 3 outputs and 0 -> 0 stored, the cases are a duplicate, a negative input,
    // the first output past the end, the first input past the end and a negative output. Input 2
    // would be valid as an output, so checking it against the wrong size fails here.
    const struct
    {
        int input;
        int output;
    } cases[] = {{0, 0}, {-1, 0}, {0, 3}, {2, 0}, {0, -1}};
    for (const auto& c : cases)
    {
        AudioRoutingConfig config(2, 3);
        config.AddRouting(0, 0, -3);
        const AudioRoutingConfig before(config);
        // The capture starts after the setup, so the one record expected below comes from the
        // refused call.
        VyxTest::LogCapture log;
        EXPECT_FALSE(config.AddRouting(c.input, c.output, 0)) << c.input << " -> " << c.output;
        EXPECT_EQ(before, config);
        const auto records = log.Records();
        ASSERT_EQ(1u, records.size()) << log.Dump();
        const VyxTest::LogRecord& r = records[0];
        EXPECT_EQ(2, r.level);
        EXPECT_EQ(0, r.subLevel);
        EXPECT_EQ("Modify", r.component);
        // The text is compared exactly, spacing included, so rewording the condition in the log
        // message means changing it here too.
        EXPECT_EQ("inputId < 0 || inputId >= mInputSize || outputId < 0 || outputId >= mOutputSize || "
                  "RoutingExists( inputId, outputId )",
                  r.message);
        EXPECT_EQ("AddRouting", r.function);
        EXPECT_EQ("vyxcore/audio/AudioRoutingConfig.cpp", r.sourceFile);
        // Only the sign is checked, so moving the code within its source file does not break the
        // test.
        EXPECT_GT(r.line, 0);
        EXPECT_EQ(nullptr, r.timeStamp);
    }
}

TEST(AudioRoutingConfig, RemoveRouting)
{
    AudioRoutingConfig config(2, 2);
    config.AddRouting(1, 1, 0);
    // Removal answers false both for a valid pair without a routing and for an output that does
    // not exist.
    EXPECT_FALSE(config.RemoveRouting(0, 1));
    EXPECT_FALSE(config.RemoveRouting(1, 7));
    EXPECT_TRUE(config.RemoveRouting(1, 1));
    EXPECT_TRUE(Stored(config).empty());
}

TEST(AudioRoutingConfig, OutputSizeStaysWithinOneToThirtyTwo)
{
    AudioRoutingConfig config(2, 3);
    config.AddRouting(0, 2, -1);
    config.SetOutputMute(1, false);
    const AudioRoutingConfig before(config);
    // 33, 0 and -1 are refused, while 3 is the current size; all four must leave the routing and
    // the mute alone.
    for (int size : {33, 0, -1, 3})
    {
        config.SetOutputSize(size);
        EXPECT_EQ(before, config) << size;
    }

    config.SetOutputSize(2);
    EXPECT_EQ(2, config.GetOutputSize());
    EXPECT_FALSE(config.GetOutputChannel(2));
    // Output 2 held the only routing, in its own list, so the routing goes with the channel.
    EXPECT_TRUE(Stored(config).empty());
    EXPECT_FALSE(config.GetOutputMute(1));

    config.SetOutputSize(32);
    ASSERT_EQ(32u, config.GetOutputChannels()->GetAudioChannels().size());
    // Output 2 is a new channel now and starts muted, unlike inputs added by growing, which start
    // unmuted.
    EXPECT_TRUE(config.GetOutputMute(2));
    EXPECT_EQ(31, config.GetOutputChannels()->GetAudioChannels().back()->GetId());
}

TEST(AudioRoutingConfig, ShrinkingInputsDropsTheirChannelsAndRoutings)
{
    AudioRoutingConfig config(4, 2);
    for (int input = 0; input < 4; ++input)
    {
        // Stores 0 -> 0, 1 -> 1, 2 -> 0 and 3 -> 1, so both outputs hold routings from inputs that
        // are about to go.
        config.AddRouting(input, input % 2, 0);
    }
    config.AddRouting(0, 1, -2);
    config.SetInputSize(1);
    EXPECT_EQ(1, config.GetInputSize());
    ASSERT_EQ(1u, config.GetInputChannels()->GetAudioChannels().size());
    EXPECT_EQ(0, config.GetInputChannels()->GetAudioChannels()[0]->GetId());
    // Routings live in the outputs, so shrinking the inputs has to clear the lists there as well;
    // only those from input 0 remain.
    EXPECT_EQ(Routes({{0, 0}, {0, 1}}), Stored(config));

    // growing appends unmuted inputs; 0 and the same size change nothing
    config.SetInputSize(0);
    config.SetInputSize(1);
    EXPECT_EQ(1, config.GetInputSize());
    config.SetInputSize(3);
    ASSERT_EQ(3u, config.GetInputChannels()->GetAudioChannels().size());
    // Input 0 survived from construction and keeps its muted state; only the appended inputs are
    // unmuted.
    EXPECT_TRUE(config.GetInputMute(0));
    EXPECT_FALSE(config.GetInputMute(1));
    EXPECT_FALSE(config.GetInputMute(2));
    EXPECT_TRUE(config.AddRouting(2, 0, 0));
}

TEST(AudioRoutingConfig, SoloSelectsTheSingleRoutingInEffect)
{
    AudioRoutingConfig config(2, 2);
    config.ResetConfig();

    config.SetOutputSolo(1);
    EXPECT_EQ(1, config.GetOutputSolo());
    EXPECT_EQ(Routes({{1, 1}}), Active(config));
    config.SetOutputSolo(-1);
    EXPECT_EQ(-1, config.GetOutputSolo());
    // Clearing the solo brings back both routings, so a solo must not leave lasting mutes behind.
    EXPECT_EQ(Routes({{0, 0}, {1, 1}}), Active(config));

    config.SetInputSolo(0);
    EXPECT_EQ(0, config.GetInputSolo());
    EXPECT_EQ(Routes({{0, 0}}), Active(config));
    // an id beyond the side clears it
    config.SetInputSolo(2);
    EXPECT_EQ(-1, config.GetInputSolo());
    config.SetInputSolo(1);
    config.SetInputSolo(-1);
    EXPECT_EQ(-1, config.GetInputSolo());

    // muted inputs and outputs leave the routings in effect
    config.AddRouting(0, 1, -6);
    config.AddRouting(1, 1, -6);
    EXPECT_EQ(Routes({{0, 1}, {1, 1}}), Active(config));
    config.SetInputMute(0, true);
    EXPECT_EQ(Routes({{1, 1}}), Active(config));
    config.SetOutputMute(1, true);
    // Muting everything in use must give an empty set and not bring the diagonal back: the
    // routings are still stored.
    EXPECT_TRUE(Active(config).empty());
    EXPECT_FALSE(config.IsInputRouted(1, true));
    EXPECT_TRUE(config.IsInputRouted(1, false));
    EXPECT_TRUE(config.IsOutputRouted(1, false));
    EXPECT_FALSE(config.IsOutputRouted(0, false));
    EXPECT_FALSE(config.IsOutputRouted(9, false));
}

TEST(AudioRoutingConfig, OutputMaskHasOneBitPerUnmutedOutput)
{
    AudioRoutingConfig config(0, 32);
    EXPECT_EQ(0u, config.GetOutputChannelMask());
    // Bits 0, 2 and 31 are set. The top bit matters because it would be the sign bit in a signed
    // mask.
    config.SetOutputChannelMask(0x80000005u);
    EXPECT_FALSE(config.GetOutputMute(0));
    EXPECT_TRUE(config.GetOutputMute(1));
    EXPECT_FALSE(config.GetOutputMute(2));
    EXPECT_FALSE(config.GetOutputMute(31));
    EXPECT_EQ(0x80000005u, config.GetOutputChannelMask());
    config.SetOutputMute(31, true);
    EXPECT_EQ(0x5u, config.GetOutputChannelMask());
}

TEST(AudioRoutingConfig, SetDefaultRoutingReplacesEveryList)
{
    SoundfieldGroupRoutingConfig group;
    for (int id = 0; id < 3; ++id)
    {
        group.AddAudioChannel(std::make_shared<AudioChannelRoutingConfig>(id));
    }
    // Input 0 feeds channel 2 beforehand. That channel lies beyond the two inputs, so its list
    // must end up empty rather than be skipped.
    group.GetAudioChannelById(2)->AddRoutingInfo({0, -5});
    // The output size of 5 exceeds the group's three channels, so ids 3 and 4 have no channel to
    // write to.
    AudioRoutingConfig::SetDefaultRouting(group, 2, 5);
    EXPECT_EQ(Routes({{0, 0}, {1, 1}}), RoutesOf(group));
}

TEST(AudioRoutingConfig, GroupCopiesShareOrCopyChannelsByClass)
{
    AudioRoutingConfig config(2, 2);
    // Copying into the base class takes only the channel pointers, so this group sees later edits
    // made through the configuration.
    VyxAudio::SoundfieldGroup shared = *config.GetOutputChannels();
    SoundfieldGroupRoutingConfig deep = *config.GetOutputChannels();
    SoundfieldGroupRoutingConfig assigned;
    assigned = *config.GetOutputChannels();
    const AudioRoutingConfig copy(config);

    config.GetOutputChannel(0)->SetMute(false);
    config.GetOutputChannel(0)->SetName("Left");
    EXPECT_FALSE(shared.GetAudioChannelById(0)->GetMute());
    EXPECT_TRUE(deep.GetAudioChannelById(0)->GetMute());
    EXPECT_TRUE(assigned.GetAudioChannelById(0)->GetMute());
    EXPECT_TRUE(copy.GetOutputMute(0));
    EXPECT_NE(copy, config);
    EXPECT_NE(deep, *config.GetOutputChannels());

    // names take part in the comparison
    SoundfieldGroupRoutingConfig renamed = *config.GetOutputChannels();
    EXPECT_EQ(renamed, *config.GetOutputChannels());
    renamed.GetRoutingChannelById(0)->SetName("Right");
    EXPECT_NE(renamed, *config.GetOutputChannels());

    // plain channels are not copied; assigning to itself keeps everything
    SoundfieldGroupRoutingConfig mixed;
    mixed.AddAudioChannel(std::make_shared<VyxAudio::AudioChannel>(0));
    mixed.AddAudioChannel(std::make_shared<AudioChannelRoutingConfig>(1));
    // A self-assignment: both channels survive only because Copy returns early.
    mixed = *&mixed;
    EXPECT_EQ(2u, mixed.GetAudioChannels().size());
    const SoundfieldGroupRoutingConfig copied(mixed);
    ASSERT_EQ(1u, copied.GetAudioChannels().size());
    // The routing channel keeps its id 1 although it now sits at index 0, so index and id must not
    // be mixed up.
    EXPECT_EQ(1, copied.GetAudioChannels()[0]->GetId());
}

} // namespace
