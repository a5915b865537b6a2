/*
 * Compares two records through gtest macros, so a difference is reported as a failure of the
 * running test instead of being answered to the caller. A fatal failure leaves only the helper,
 * and the calling test goes on.
 */
#pragma once

#include <gtest/gtest.h>

#include "vyxcore/channelstate/ChannelStateGroupInfo.h"
#include "vyxcore/channelstate/Drops.h"

// Field-by-field comparisons of the channel state model's records for the tests.
namespace VyxTest
{

inline void ExpectSameGroup(const VyxCore::ChannelStateGroupInfo& expected,
                            const VyxCore::ChannelStateGroupInfo& actual)
{
    EXPECT_EQ(expected.GetType(), actual.GetType());
    EXPECT_EQ(expected.GetMasterIndex(), actual.GetMasterIndex());
    EXPECT_EQ(expected.GetOwnIndex(), actual.GetOwnIndex());
    EXPECT_EQ(expected.GetName(), actual.GetName());
    // Has to end the helper on a difference: the loop indexes both lists by the expected size and
    // would read past the end of a shorter actual list.
    ASSERT_EQ(expected.GetMembers().size(), actual.GetMembers().size());
    for (int i = 0; i < expected.GetMembers().size(); ++i)
    {
        EXPECT_EQ(expected.GetMembers()[i].GetUrlText(), actual.GetMembers()[i].GetUrlText()) << i;
        EXPECT_EQ(expected.GetMembers()[i].GetUrl(), actual.GetMembers()[i].GetUrl()) << i;
        EXPECT_TRUE(expected.GetMembers()[i].GetColor() == actual.GetMembers()[i].GetColor()) << i;
    }
}

inline void ExpectSameDrops(const VyxCore::Drops& expected, const VyxCore::Drops& actual)
{
    EXPECT_EQ(expected.mVideoDrops, actual.mVideoDrops);
    EXPECT_EQ(expected.mAudioDrops, actual.mAudioDrops);
    EXPECT_EQ(expected.mAncDrops, actual.mAncDrops);
    EXPECT_EQ(expected.mMultiDestVideoDrops, actual.mMultiDestVideoDrops);
    EXPECT_EQ(expected.mMultiDestAudioDrops, actual.mMultiDestAudioDrops);
}

} // namespace VyxTest
