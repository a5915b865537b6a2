/*
 * Checks which URLs LocalIpMatcher selects for a given set of interfaces and what it logs about
 * those it cannot use. Nearly every test goes through a helper that builds a matcher, replaces its
 * cached interfaces and returns the matching URLs. A log capture has to be alive during that call,
 * since the records are part of the expected behaviour. The last test calls the address comparison
 * directly.
 */
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"

using zanderlin::network::IP;
using zanderlin::network::MacAddress;
using zanderlin::network::NetworkInterface;
using Urls = std::list<std::string>;

namespace
{
// Only the address and the netmask vary between the cases; the other fields are fixed fillers.
// Both texts may be invalid on purpose, such as the mask "ffff".
NetworkInterface Local(const char* address, const char* netmask)
{
    return NetworkInterface("vt", IP(address), IP(netmask), IP(), MacAddress(), 0);
}

// The constructor fills the cache from the machine's own interfaces. Replacing it before the query
// makes the result depend on the given list alone.
Urls Match(const std::vector<NetworkInterface>& cache, const Urls& urls)
{
    VyxConfig::LocalIpMatcher matcher;
    matcher.RefreshLocalIpCache(cache);
    return matcher.DetermineMatchingUrls(urls);
}
} // namespace

TEST(LocalIpMatcher, PicksTheUrlsInALocalSubnetInInputOrder)
{
    VyxTest::LogCapture capture;
    const std::vector<NetworkInterface> c24 = {Local("192.168.10.5", "255.255.255.0")};
    const std::vector<NetworkInterface> nested = {Local("10.0.0.5", "255.0.0.0"),
                                                  Local("10.1.0.5", "255.255.0.0")};
    struct Case
    {
        const char* what;
        std::vector<NetworkInterface> cache;
        Urls urls;
        Urls expected;
    } cases[] = {
        {"same /24",
         c24,
         {"http://192.168.10.77:8080/x", "http://192.168.11.77:8080/x"},
         {"http://192.168.10.77:8080/x"}},
        {"without scheme", c24, {"192.168.10.77:80"}, {"192.168.10.77:80"}},
        {"in two subnets, kept once", nested, {"http://10.1.2.3:80/"}, {"http://10.1.2.3:80/"}},
        {"adjacent duplicates", nested, {"http://10.0.0.9:1/", "http://10.0.0.9:1/"}, {"http://10.0.0.9:1/"}},
        {"separated duplicates",
         nested,
         {"http://10.0.0.1:1/", "http://10.0.0.2:1/", "http://10.0.0.1:1/"},
         {"http://10.0.0.1:1/", "http://10.0.0.2:1/", "http://10.0.0.1:1/"}},
        {"mask 0.0.0.0",
         {Local("10.0.0.5", "0.0.0.0")},
         {"http://172.16.1.1:80/", "http://1.2.3.4:80/"},
         {"http://172.16.1.1:80/", "http://1.2.3.4:80/"}},
        {"mask 255.255.255.255",
         {Local("10.0.0.5", "255.255.255.255")},
         {"http://10.0.0.6:80/", "http://10.0.0.5:80/"},
         {"http://10.0.0.5:80/"}},
        {"IPv6 interface", {Local("fe80::1", "255.255.255.0")}, {"http://10.0.0.5:80/"}, {}},
        {"mask is no address", {Local("10.0.0.5", "ffff")}, {"http://10.0.0.5:80/"}, {}},
        {"empty input", c24, {}, {}},
        {"empty cache", {}, {"http://192.168.10.77:8080/x"}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Match(c.cache, c.urls)) << c.what;
    }
    // None of the cases leaves a record, so an interface with the address fe80::1 or an unreadable
    // mask is passed over silently.
    EXPECT_TRUE(capture.Records().empty()) << capture.Dump();
}

TEST(LocalIpMatcher, SkipsMalformedHostsWithARecordAndGoesOn)
{
    const std::vector<NetworkInterface> cache = {Local("10.0.0.5", "255.0.0.0")};
    struct Case
    {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://0.0.0.0:80/", "0.0.0.0"},
        {"http://server.local:80/", "server.local"},
        {"::1", ""},
        {"http://10.1.2.3/service", "10.1.2.3/service"},
        {"https://10.1.2.3:443/", "https"},
        {"http://[fe80::1]:80/", "[fe80"},
        {"http://010.1.2.3:80/", "010.1.2.3"},
        {"http://10.1.2.300:80/", "10.1.2.300"},
    };
    for (const Case& c : cases)
    {
        VyxTest::LogCapture capture;
        // The good URL comes second, so finding it in the result shows that the bad one did not
        // end the loop.
        EXPECT_EQ(Urls{"http://10.0.0.7:80/"}, Match(cache, {c.url, "http://10.0.0.7:80/"})) << c.url;
        // Must be an ASSERT, because the next line reads the first record.
        ASSERT_EQ(1u, capture.Records().size()) << c.url << "\n" << capture.Dump();
        EXPECT_EQ(std::string("Given Url is malformed. Ignore :") + c.host, capture.Records()[0].message);
    }
}

TEST(LocalIpMatcher, TheMalformedUrlRecordReachesTheHandlerWithAllItsArguments)
{
    VyxTest::LogCapture capture;
    Match({Local("10.0.0.5", "255.0.0.0")}, {"http://name:80/"});
    const std::vector<VyxTest::LogRecord> records = capture.Records();
    ASSERT_EQ(1u, records.size());
    const VyxTest::LogRecord& record = records[0];
    EXPECT_EQ(3, record.level);
    EXPECT_EQ(0, record.subLevel);
    EXPECT_EQ("LocalIpMatcher", record.component);
    EXPECT_EQ("Given Url is malformed. Ignore :name", record.message);
    EXPECT_EQ("vyxconfig/libvyxconfig/LocalIpMatcher.cpp", record.sourceFile);
    // Checked only for being positive, so that edits to the matcher's source do not break the
    // test.
    EXPECT_GT(record.line, 0);
    EXPECT_EQ("DetermineMatchingUrls", record.function);
    EXPECT_EQ(nullptr, record.timeStamp);
}

TEST(LocalIpMatcher, SkipsAMalformedLocalAddressForEveryUrl)
{
    // The first three entries are unusable, each for a different reason, and the last one still
    // has to match.
    const std::vector<NetworkInterface> cache = {Local("0.0.0.0", "0.0.0.0"), Local("::", "0.0.0.0"),
                                                 Local("not an address", "0.0.0.0"),
                                                 Local("10.0.0.5", "255.0.0.0")};
    VyxTest::LogCapture capture;
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ((Urls{"http://10.0.0.7:80/", "http://10.0.0.8:80/"}),
              Match(cache, {"http://10.0.0.7:80/", "http://10.0.0.8:80/"}));
    std::vector<std::string> messages;
    for (const VyxTest::LogRecord& record : capture.Records())
    {
        EXPECT_EQ(3, record.level);
        EXPECT_EQ("LocalIpMatcher", record.component);
        messages.push_back(record.message);
    }
    const std::vector<std::string> once = {
        "System Ip is malformed. Ignore :0.0.0.0",
        "System Ip is malformed. Ignore :::", "System Ip is malformed. Ignore :0.0.0.0"};
    std::vector<std::string> expected = once;
    // The local addresses are examined anew for each URL, so two URLs give the same three records
    // twice, six in all.
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(expected, messages);
}

TEST(LocalIpMatcher, ComparesOnlyTheMaskedBits)
{
    using boost::asio::ip::make_address_v4;
    // The addresses differ in the last byte only, 5 against 200, and the mask clears that byte. In
    // the next check the third byte differs, 10 against 11, and the mask covers it.
    EXPECT_TRUE(VyxConfig::LocalIpMatcher::CompareIpV4(make_address_v4("192.168.10.5"),
                                                       make_address_v4("192.168.10.200"), 0xFFFFFF00u));
    EXPECT_FALSE(VyxConfig::LocalIpMatcher::CompareIpV4(make_address_v4("192.168.10.5"),
                                                        make_address_v4("192.168.11.5"), 0xFFFFFF00u));
    // the first part of the dotted text is the most significant byte
    EXPECT_TRUE(VyxConfig::LocalIpMatcher::CompareIpV4(make_address_v4("10.1.2.3"),
                                                       make_address_v4("10.9.9.9"), 0xFF000000u));
    EXPECT_FALSE(VyxConfig::LocalIpMatcher::CompareIpV4(make_address_v4("10.1.2.3"),
                                                        make_address_v4("11.1.2.3"), 0xFF000000u));
}
