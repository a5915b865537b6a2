/*
 * Checks that a single channel keeps a duplicate-free routing list in insertion order and compares
 * gains with a small tolerance, and that a group holds channels by unique id and shares them with
 * its copies. Each test builds its own objects, so the tests share no state. Within a test the
 * steps build on one another: an expected count or index depends on the adds and removes before
 * it.
 */
#include <memory>

#include <gtest/gtest.h>

#include "vyxaudio/vyxaudio/AudioChannel.h"
#include "vyxaudio/vyxaudio/SoundfieldGroup.h"

using VyxAudio::AudioChannel;
using VyxAudio::RoutingInfo;
using VyxAudio::SoundfieldGroup;

namespace
{

AudioChannel::RoutingInfos Infos(std::initializer_list<RoutingInfo> infos)
{
    return AudioChannel::RoutingInfos(infos);
}

TEST(AudioChannel, RoutingListKeepsOneEntryPerInputInOrder)
{
    AudioChannel channel(3);
    EXPECT_EQ(3, channel.GetId());
    EXPECT_TRUE(channel.GetMute());
    EXPECT_FALSE(channel.GetSolo());
    EXPECT_EQ(0.0, channel.GetDecibel());
    EXPECT_TRUE(channel.GetRoutingInfos().empty());

    EXPECT_TRUE(channel.AddRoutingInfo({2, -6.0}));
    EXPECT_TRUE(channel.AddRoutingInfo({0, 1.0}));
    EXPECT_FALSE(channel.AddRoutingInfo({2, 0.0}));
    // ASSERT stops the test here on a wrong size, because the indexing below would read past the
    // end of a shorter list.
    ASSERT_EQ(2u, channel.GetRoutingInfos().size());
    EXPECT_EQ(2, channel.GetRoutingInfos()[0].inputChannelId);
    EXPECT_EQ(-6.0, channel.GetRoutingInfos()[0].gainDecibel);
    EXPECT_TRUE(channel.RoutingInfoExist(0));
    EXPECT_FALSE(channel.RoutingInfoExist(1));

    // a list naming an input twice is refused whole
    EXPECT_FALSE(channel.SetRoutingInfos(Infos({{1, 0.0}, {4, 0.0}, {1, 2.0}})));
    EXPECT_EQ(2u, channel.GetRoutingInfos().size());
    // the channel's own list is accepted as it is
    EXPECT_TRUE(channel.SetRoutingInfos(channel.GetRoutingInfos()));
    EXPECT_EQ(2u, channel.GetRoutingInfos().size());
    EXPECT_TRUE(channel.SetRoutingInfos(Infos({{5, 0.0}})));
    ASSERT_EQ(1u, channel.GetRoutingInfos().size());

    // Input 2 went when the list was replaced by one that holds just input 5.
    EXPECT_FALSE(channel.RemoveRoutingInfo(2));
    EXPECT_TRUE(channel.RemoveRoutingInfo(5));
    EXPECT_TRUE(channel.GetRoutingInfos().empty());
    channel.AddRoutingInfo({1, 0.0});
    channel.RemoveAllRoutingInfos();
    EXPECT_TRUE(channel.GetRoutingInfos().empty());
}

TEST(AudioChannel, EqualityToleratesTinyGainDifferencesOnly)
{
    AudioChannel a(1);
    a.AddRoutingInfo({0, -3.0});
    AudioChannel b(a);
    EXPECT_EQ(a, b);

    // The two values bracket the tolerance: a difference of 5e-11 still counts as equal, 1e-9 does
    // not.
    b.SetDecibel(5e-11);
    EXPECT_EQ(a, b);
    b.SetDecibel(1e-9);
    EXPECT_NE(a, b);

    AudioChannel c(a);
    // Routing gains get the same tolerance as the channel's own gain.
    c.SetRoutingInfos(Infos({{0, -3.0 + 5e-11}}));
    EXPECT_EQ(a, c);
    c.SetRoutingInfos(Infos({{0, -3.0 + 1e-9}}));
    EXPECT_NE(a, c);

    AudioChannel d(a);
    d.SetExtra(2, 7);
    EXPECT_NE(a, d);
    EXPECT_EQ(7, d.GetExtra(2));

    AudioChannel e(a);
    e.AddRoutingInfo({1, -3.0});
    EXPECT_NE(a, e);

    AudioChannel f(a);
    f.SetMute(false);
    EXPECT_NE(a, f);
    EXPECT_NE(AudioChannel(1), AudioChannel(2));
}

TEST(SoundfieldGroup, KeepsUniqueIdsInOrderAndCopiesShareChannels)
{
    SoundfieldGroup group;
    EXPECT_FALSE(group.AddAudioChannel(nullptr));
    for (int id : {4, 1, 7})
    {
        EXPECT_TRUE(group.AddAudioChannel(std::make_shared<AudioChannel>(id)));
    }
    EXPECT_FALSE(group.AddAudioChannel(std::make_shared<AudioChannel>(1)));
    // Removal closes the gap: 4 stays at index 0 and 7 moves from index 2 to index 1.
    EXPECT_TRUE(group.RemoveAudioChannel(1));
    EXPECT_FALSE(group.RemoveAudioChannel(1));
    ASSERT_EQ(2u, group.GetAudioChannels().size());
    EXPECT_EQ(4, group.GetAudioChannels()[0]->GetId());
    EXPECT_EQ(7, group.GetAudioChannels()[1]->GetId());
    EXPECT_FALSE(group.GetAudioChannelById(1));

    // The copy is taken before the mute changes, so seeing the change through it shows that both
    // groups point to one channel object.
    SoundfieldGroup copy(group);
    group.GetAudioChannelById(7)->SetMute(false);
    EXPECT_FALSE(copy.GetAudioChannelById(7)->GetMute());
    EXPECT_EQ(group.GetAudioChannelById(7), copy.GetAudioChannelById(7));

    // negative input ids do not count as routings
    EXPECT_FALSE(group.AnyRoutingExisting());
    group.GetAudioChannelById(4)->AddRoutingInfo({-1, 0.0});
    EXPECT_FALSE(group.AnyRoutingExisting());
    group.GetAudioChannelById(4)->AddRoutingInfo({0, 0.0});
    EXPECT_TRUE(group.AnyRoutingExisting());

    // This empties one group's list; the copy's shared pointers keep both channels alive.
    group.RemoveAllAudioChannels();
    EXPECT_TRUE(group.GetAudioChannels().empty());
    EXPECT_EQ(2u, copy.GetAudioChannels().size());
}

TEST(SoundfieldGroup, RemovesByIdComparedAs32BitValue)
{
    SoundfieldGroup group;
    group.AddAudioChannel(std::make_shared<AudioChannel>(-1));
    // The parameter is unsigned while channel ids are signed: -1 converted to 32 bits is
    // 0xFFFFFFFF, so the two match.
    EXPECT_TRUE(group.RemoveAudioChannel(0xFFFFFFFFu));
    EXPECT_TRUE(group.GetAudioChannels().empty());
}

} // namespace
