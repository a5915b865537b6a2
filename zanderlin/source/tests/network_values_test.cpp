/*
 * Checks the network value types on their own, without looking at real links: text goes in through
 * constructors and setters and comes back as text, bytes or a number. IP keeps its text as given,
 * MacAddress reduces its text to a number and prints it in one form, and NetworkInterface bundles
 * both with a name and a tag. Much of the checking concerns empty, malformed and out-of-range
 * input.
 */
#include <string>

#include <gtest/gtest.h>

#include "zanderlin/source/IP.h"
#include "zanderlin/source/MacAddress.h"
#include "zanderlin/source/NetworkInterface.h"

using zanderlin::network::IP;
using zanderlin::network::MacAddress;
using zanderlin::network::NetworkInterface;

TEST(IP, FamilyFollowsTheTextAndEqualityIsByteForByte)
{
    IP address;
    EXPECT_TRUE(address.isIPv4());
    EXPECT_EQ("", address.getStdString());
    address.set("fe80::1");
    EXPECT_FALSE(address.isIPv4());
    address.set(std::string("192.168.1.5"));
    EXPECT_TRUE(address.isIPv4());
    address.set(std::wstring(L"::1"));
    EXPECT_FALSE(address.isIPv4());
    EXPECT_STREQ("::1", address.getChar());
    address.cleanIP();
    EXPECT_TRUE(address.isIPv4());
    EXPECT_EQ("", address.getStdString());

    EXPECT_EQ(IP("192.168.1.5"), IP(std::wstring(L"192.168.1.5")));
    EXPECT_EQ(L"192.168.1.5", IP("192.168.1.5").getStdWString());
    // The text is not normalised: a trailing space or a leading zero makes a different address.
    EXPECT_NE(IP("192.168.1.5"), IP("192.168.1.5 "));
    EXPECT_NE(IP("10.0.0.1"), IP("010.0.0.1"));
    EXPECT_EQ(IP(), IP(static_cast<const char*>(nullptr)));
}

TEST(IP, NetworkBytesInNetworkOrder)
{
    struct Case
    {
        const char* address;
        unsigned index;
        unsigned char expected;
    } cases[] = {
        {"192.168.1.5", 0, 192}, {"192.168.1.5", 3, 5}, {"192.168.1.5", 4, 0}, {"192.168.1.5", 16, 0},
        {"::1", 15, 1},          {"::1", 0, 0},         {"fe80::1", 0, 0xFE},  {"fe80::1", 1, 0x80},
        {"abc", 0, 0},           {"abc", 3, 0},         {"abc", 15, 0},        {"10.0.0.256", 0, 0},
    };
    for (const Case& c : cases)
    {
        // Where char is signed, 0xFE would otherwise compare as -2.
        EXPECT_EQ(c.expected, static_cast<unsigned char>(IP(c.address).getNetworkByte(c.index)))
            << c.address << " byte " << c.index;
    }
}

TEST(MacAddress, ParsesSixHexPairsWhateverSeparatesThem)
{
    // Five pairs are too few and seven too many; neither is padded or cut. A refused text leaves a
    // new object at zero, which prints as six 00 pairs.
    struct Case
    {
        const char* text;
        bool valid;
        const char* form;
    } cases[] = {
        {"00:1b:21:0a:0b:0c", true, "00:1B:21:0A:0B:0C"},
        {"001B210A0B0C", true, "00:1B:21:0A:0B:0C"},
        {"00-1b-21-0a-0b-0c", true, "00:1B:21:0A:0B:0C"},
        {"0:11:22:33:44:55:66", true, "11:22:33:44:55:66"}, // the lone "0" is skipped
        {"11:22:33:44:55", false, "00:00:00:00:00:00"},
        {"11:22:33:44:55:66:77", false, "00:00:00:00:00:00"},
        {"", false, "00:00:00:00:00:00"},
        {"zz:zz:zz:zz:zz:zz", false, "00:00:00:00:00:00"},
    };
    for (const Case& c : cases)
    {
        MacAddress mac(c.text);
        EXPECT_EQ(c.valid, mac.IsValid()) << c.text;
        EXPECT_EQ(c.form, mac.GetMacAddress()) << c.text;
    }
    // The first pair is the least significant byte.
    EXPECT_EQ(0x0C0B0A211B00ull, MacAddress("00:1b:21:0a:0b:0c").GetValue());
}

TEST(MacAddress, AnInvalidTextKeepsTheValueAndEqualityIgnoresValidity)
{
    MacAddress mac("00:1b:21:0a:0b:0c");
    // A refused text clears the validity but keeps the number, so mac still prints and compares as
    // the old address until a good text replaces it.
    EXPECT_FALSE(mac.SetMacAddress("00:1b"));
    EXPECT_FALSE(mac.IsValid());
    EXPECT_EQ("00:1B:21:0A:0B:0C", mac.GetMacAddress());
    EXPECT_EQ(MacAddress("00:1b:21:0a:0b:0c"), mac);
    EXPECT_TRUE(mac.SetMacAddress("aa:bb:cc:dd:ee:ff"));
    EXPECT_EQ("AA:BB:CC:DD:EE:FF", mac.GetMacAddress());

    // The default holds zero and equals a parsed all-zero address, yet it is not valid.
    EXPECT_EQ(MacAddress(), MacAddress("00:00:00:00:00:00"));
    EXPECT_FALSE(MacAddress().IsValid());
}

TEST(NetworkInterface, DefaultIsNamedEmpty)
{
    const NetworkInterface entry;
    EXPECT_EQ("empty", entry.getName());
    EXPECT_EQ("", entry.getAddress().getStdString());
    EXPECT_EQ("", entry.getNetmask().getStdString());
    EXPECT_EQ("", entry.getBroadcast().getStdString());
    EXPECT_FALSE(entry.getHardwareAddress().IsValid());
    EXPECT_EQ(0u, entry.getHardwareAddress().GetValue());
    EXPECT_EQ(0u, entry.getTag());

    const NetworkInterface copy("eth0", IP("10.0.0.5"), IP("255.0.0.0"), IP("10.255.255.255"),
                                MacAddress("02:00:00:00:00:01"), 7);
    const NetworkInterface assigned = copy;
    EXPECT_EQ("eth0", assigned.getName());
    EXPECT_EQ(IP("10.255.255.255"), assigned.getBroadcast());
    EXPECT_EQ(7u, assigned.getTag());
}
