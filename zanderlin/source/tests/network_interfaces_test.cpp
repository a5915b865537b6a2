// Interface enumeration against links made inside the private network namespace.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestLink.h"
#include "testsupport/Unavailable.h"
#include "zanderlin/source/NetworkInterfacesInfo.h"

using namespace zanderlin::network;

namespace
{
const char* const kTapMac = "00:1b:21:0a:0b:0c";

// Returns a pointer into the caller's list, valid while that vector lives unchanged, or null when
// no entry has the address. Of duplicates, the first is found.
const NetworkInterface* Find(const std::vector<NetworkInterface>& list, const std::string& address)
{
    for (const NetworkInterface& entry : list)
    {
        if (entry.getAddress().getStdString() == address)
            return &entry;
    }
    return nullptr;
}

// Gives each test a tap link with two addresses and, where possible, a tun link with one. Both
// links are members and thus constructed before SetUp, which checks them and adds the addresses.
class NetworkInterfacesInfoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
        ASSERT_TRUE(mTap.Ok());
        ASSERT_TRUE(mTap.AddAddress("192.168.77.5/24"));
        ASSERT_TRUE(mTap.AddAddress("192.168.77.6/24", "vtap0:1"));
        // Where the tun cannot be made, only the cases that look at it are skipped.
        ASSERT_TRUE(mTun.Ok() || !mTun.Unavailable().empty());
        ASSERT_TRUE(!mTun.Ok() || mTun.AddAddress("10.9.9.9/32"));
    }

    VyxTest::TestLink mTap{"vtap0", VyxTest::TestLink::Tap, kTapMac};
    VyxTest::TestLink mTun{"vtun0", VyxTest::TestLink::Tun};
};
} // namespace

TEST_F(NetworkInterfacesInfoTest, ListsEveryIPv4AddressWithMaskBroadcastAndHardwareAddress)
{
    if (!mTun.Ok())
        VYX_SKIP_UNAVAILABLE(mTun.Unavailable());
    const std::vector<NetworkInterface> list = NetworkInterfacesInfo().getList();
    // Loopback, two on the tap and one on the tun: the list has one entry per address, not per
    // link.
    ASSERT_EQ(4u, list.size());

    struct Expected
    {
        const char* address;
        const char* name;
        const char* netmask;
        const char* broadcast;
        // Needed besides the text, because loopback's all-zero address is valid while the tun's,
        // printed the same, is not.
        bool macValid;
        const char* mac;
    } expected[] = {
        {"127.0.0.1", "lo", "255.0.0.0", "127.255.255.255", true, "00:00:00:00:00:00"},
        {"192.168.77.5", "vtap0", "255.255.255.0", "192.168.77.255", true, "00:1B:21:0A:0B:0C"},
        // a labelled address belongs to its base link
        {"192.168.77.6", "vtap0:1", "255.255.255.0", "192.168.77.255", true, "00:1B:21:0A:0B:0C"},
        // a tunnel has no hardware address
        {"10.9.9.9", "vtun0", "255.255.255.255", "10.9.9.9", false, "00:00:00:00:00:00"},
    };
    for (const Expected& e : expected)
    {
        const NetworkInterface* entry = Find(list, e.address);
        ASSERT_NE(nullptr, entry) << e.address;
        EXPECT_EQ(e.name, entry->getName());
        EXPECT_EQ(IP(e.netmask), entry->getNetmask()) << e.address;
        EXPECT_EQ(IP(e.broadcast), entry->getBroadcast()) << e.address;
        EXPECT_EQ(e.macValid, entry->getHardwareAddress().IsValid()) << e.address;
        EXPECT_EQ(e.mac, entry->getHardwareAddress().GetMacAddress()) << e.address;
        EXPECT_EQ(0u, entry->getTag());
    }
}

TEST_F(NetworkInterfacesInfoTest, LooksUpByHardwareAddressAndByAddress)
{
    if (!mTun.Ok())
        VYX_SKIP_UNAVAILABLE(mTun.Unavailable());
    const NetworkInterfacesInfo info;

    // One hardware address matches both addresses of the link, the labelled one included, in the
    // order in which SetUp added them.
    const std::vector<NetworkInterface> byMac = info.getInterfaces(MacAddress(kTapMac));
    ASSERT_EQ(2u, byMac.size());
    EXPECT_EQ(IP("192.168.77.5"), byMac[0].getAddress());
    EXPECT_EQ(IP("192.168.77.6"), byMac[1].getAddress());
    EXPECT_TRUE(info.getInterfaces(MacAddress("02:00:00:00:00:99")).empty());

    NetworkInterface found;
    EXPECT_TRUE(info.getInterface(IP("10.9.9.9"), found));
    EXPECT_EQ("vtun0", found.getName());
    // A failed lookup returns false and leaves found as the earlier one filled it.
    EXPECT_FALSE(info.getInterface(IP("10.9.9.8"), found));
    EXPECT_EQ("vtun0", found.getName());

    EXPECT_EQ(1u, info.getInterfacesByIp(IP("192.168.77.6")).size());
    EXPECT_TRUE(info.getInterfacesByIp(IP("192.168.77.7")).empty());
}

TEST_F(NetworkInterfacesInfoTest, AnAddressOnTwoLinksIsFoundOnce)
{
    // Puts an address of vtap0 on another link too; the lookup must still return a single entry.
    VyxTest::TestLink second("vtap1", VyxTest::TestLink::Tap);
    ASSERT_TRUE(second.AddAddress("192.168.77.5/24"));
    const NetworkInterfacesInfo info;
    const std::vector<NetworkInterface> found = info.getInterfacesByIp(IP("192.168.77.5"));
    ASSERT_EQ(1u, found.size());
}

TEST_F(NetworkInterfacesInfoTest, DeterminesTheFavouriteInterface)
{
    const NetworkInterfacesInfo info;
    struct Case
    {
        const char* address;
        const char* mac;
        bool answer;
        const char* addressAfter;
    } cases[] = {
        {"", "", false, ""},
        {"", "00-1b-21-0a-0b-0c", true, "192.168.77.5"},        // first address of the link
        {"192.168.77.6", "001B210A0B0C", true, "192.168.77.6"}, // a configured address is kept
        {"10.1.1.1", kTapMac, true, "192.168.77.5"},            // a stale one is replaced
        {"192.168.77.6", "", true, "192.168.77.6"},
        {"10.1.1.1", "", false, "10.1.1.1"},
        {"", "02:00:00:00:00:99", false, ""},
        // a mistyped hardware address selects nothing (not the all-zero loopback)
        {"10.1.1.1", "00:1b:21", false, "10.1.1.1"},
        {"", "zz", false, ""},
    };
    for (const Case& c : cases)
    {
        std::string address = c.address;
        EXPECT_EQ(c.answer, info.determineFavouriteInterface(address, c.mac)) << c.address << " / " << c.mac;
        EXPECT_EQ(c.addressAfter, address) << c.address << " / " << c.mac;
    }
}
