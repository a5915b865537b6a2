// The local interface list and the matcher's own view of it, against links made inside the
// private network namespace.
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "testsupport/TestLink.h"
#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"

using zanderlin::network::NetworkInterface;

namespace
{
// Joins name and address into one text per entry, so a single comparison covers the number, the
// order and the content of the entries.
std::vector<std::string> Names(const std::vector<NetworkInterface>& list)
{
    std::vector<std::string> names;
    for (const NetworkInterface& entry : list)
        names.push_back(entry.getName() + " " + entry.getAddress().getStdString());
    return names;
}

class LocalIpsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        // A failed ASSERT in SetUp keeps the test body from running, so links and addresses are
        // never changed outside the private namespace.
        ASSERT_TRUE(VyxTest::InPrivateNetworkNamespace(&why)) << why;
    }
};
} // namespace

TEST_F(LocalIpsTest, OnlyLoopbackGivesLoopback)
{
    const std::vector<NetworkInterface> local = VyxConfig::ConfigNetworkCommon::GetLocalIps();
    EXPECT_EQ(std::vector<std::string>{"lo 127.0.0.1"}, Names(local));
    EXPECT_EQ("255.0.0.0", local[0].getNetmask().getStdString());
}

TEST_F(LocalIpsTest, ASecondInterfaceReplacesLoopback)
{
    VyxTest::TestLink tap("vtap0", VyxTest::TestLink::Tap, "02:00:00:00:00:01");
    ASSERT_TRUE(tap.AddAddress("192.168.77.5/24"));
    // other addresses of the 127 network are no loopback fallback
    ASSERT_TRUE(VyxTest::RunIp({"address", "add", "127.0.0.9/8", "dev", "lo", "label", "lo:9"}));
    const std::vector<NetworkInterface> local = VyxConfig::ConfigNetworkCommon::GetLocalIps();
    EXPECT_TRUE(VyxTest::RunIp({"address", "del", "127.0.0.9/8", "dev", "lo"}));
    EXPECT_EQ((std::vector<std::string>{"lo:9 127.0.0.9", "vtap0 192.168.77.5"}), Names(local));
    EXPECT_EQ("02:00:00:00:00:01", local[1].getHardwareAddress().GetMacAddress());
}

TEST_F(LocalIpsTest, TheLastLoopbackAddressIsTheFallback)
{
    VyxTest::TestLink tap("vtap0", VyxTest::TestLink::Tap);
    ASSERT_TRUE(tap.AddAddress("127.0.0.1/32"));
    const std::vector<NetworkInterface> local = VyxConfig::ConfigNetworkCommon::GetLocalIps();
    EXPECT_EQ(std::vector<std::string>{"vtap0 127.0.0.1"}, Names(local));
}

TEST_F(LocalIpsTest, NoIPv4AtAllGivesTheEmptyInterface)
{
    ASSERT_TRUE(VyxTest::RunIp({"address", "del", "127.0.0.1/8", "dev", "lo"}));
    const std::vector<NetworkInterface> local = VyxConfig::ConfigNetworkCommon::GetLocalIps();
    // Restored before the ASSERT below, which could leave the test and strip the following ones of
    // their loopback address.
    EXPECT_TRUE(VyxTest::RunIp({"address", "add", "127.0.0.1/8", "dev", "lo"}));
    // Even without an address the list is not empty: it holds one entry named "empty" whose
    // address text is empty.
    ASSERT_EQ(1u, local.size());
    EXPECT_EQ("empty", local[0].getName());
    EXPECT_EQ("", local[0].getAddress().getStdString());
}

TEST_F(LocalIpsTest, TheMatcherTakesTheLocalSubnetsWhenBuilt)
{
    VyxTest::TestLink tap("vtap0", VyxTest::TestLink::Tap);
    ASSERT_TRUE(tap.AddAddress("192.168.77.5/24"));
    // The link needs its address before this line, as the constructor reads the interfaces and no
    // refresh follows.
    const VyxConfig::LocalIpMatcher matcher;
    // loopback is left out once another interface exists
    EXPECT_EQ((std::list<std::string>{"http://192.168.77.20:8080/service"}),
              matcher.DetermineMatchingUrls(
                  {"http://127.0.0.1:80/", "http://192.168.77.20:8080/service", "http://192.168.78.20:80/"}));
}
