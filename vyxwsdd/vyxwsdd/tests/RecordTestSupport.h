#pragma once

#include <type_traits>

#include <gtest/gtest.h>

#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

namespace VyxTest
{

// Whether an enumeration has a fixed underlying type (only then may it be list-initialised from
// an integer): only then is every value of that type one of the enumeration's, so casting a value
// outside the table is defined.
template <typename Enum, typename = void> struct HasFixedUnderlyingType : std::false_type
{
};
template <typename Enum> struct HasFixedUnderlyingType<Enum, std::void_t<decltype(Enum{0})>> : std::true_type
{
};

// Whether a record read back from its XML form (drag data among others) is the written one: the
// same server, status, names, addresses, named Types values and group.
inline void ExpectSameRecord(const VyxWsdd::WebServiceInfo& expected, const VyxWsdd::WebServiceInfo& actual)
{
    EXPECT_TRUE(actual.Equals(expected));
    EXPECT_EQ(expected.GetStatus(), actual.GetStatus());
    EXPECT_EQ(expected.GetDisplayName(), actual.GetDisplayName());
    EXPECT_EQ(expected.GetHostName(), actual.GetHostName());
    EXPECT_EQ(expected.GetUrls(), actual.GetUrls());
    EXPECT_EQ(expected.GetEndpoint(), actual.GetEndpoint());
    EXPECT_EQ(expected.GetServiceType(), actual.GetServiceType());
    for (int name = 0; name < VyxWsdd::WebServiceInfo::TypeNamesCount; ++name)
    {
        const char* key = VyxWsdd::WebServiceInfo::mpTypeNames[name];
        EXPECT_EQ(expected.GetGenericType(key), actual.GetGenericType(key)) << key;
    }
    const VyxCore::ChannelStateGroupInfo a = expected.GetGroupInformation();
    const VyxCore::ChannelStateGroupInfo b = actual.GetGroupInformation();
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetMasterIndex(), b.GetMasterIndex());
    EXPECT_EQ(a.GetOwnIndex(), b.GetOwnIndex());
    ASSERT_EQ(a.GetMembers().size(), b.GetMembers().size());
    for (int i = 0; i < a.GetMembers().size(); ++i)
    {
        EXPECT_EQ(a.GetMembers()[i].GetUrlText(), b.GetMembers()[i].GetUrlText());
        EXPECT_TRUE(a.GetMembers()[i].GetColor() == b.GetMembers()[i].GetColor());
    }
}

} // namespace VyxTest
