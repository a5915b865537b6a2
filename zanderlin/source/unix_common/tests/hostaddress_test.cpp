/*
 * Checks address parsing, comparison, conversion from socket structures and resolving, then the
 * protocol names and the local host name. Expected addresses are mostly built through the text
 * constructor, which leaves the family at 0, so comparisons with operator== also pin down which
 * family value each route stores. Resolver cases use numeric addresses, and the host name is
 * compared with a direct system call, so no particular host setup is written into the
 * expectations.
 */
#include <cstring>
#include <string>

#include <netinet/in.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/unix_common/HostAddress.h"
#include "zanderlin/source/unix_common/LocalHostName.h"
#include "zanderlin/source/unix_common/Protocol.h"

using zanderlin::network::HostAddress;
using zanderlin::network::IPv4;
using zanderlin::network::IPv6;
using zanderlin::network::Protocol;

TEST(HostAddress, ReadsDottedTextPartByPart)
{
    // Each text is checked as dotted text and as a number, so a swapped byte order in either would
    // show.
    struct Case
    {
        const char* text;
        const char* expected;
        uint32_t number;
    };
    // The rows cover surplus parts, too few parts, values beyond 255, a minus sign, overflow,
    // colons and plain words. In the short "10.0.1" the 1 is lost because no dot follows it.
    const Case cases[] = {
        {"192.168.1.20", "192.168.1.20", 0xC0A80114u},
        {"1.2.3.4.5", "1.2.3.4", 0x01020304u},
        {"10.0.1", "10.0.0.0", 0x0A000000u},
        {"300.1.1.1", "44.1.1.1", 0x2C010101u},
        {"-1.2.3.4", "255.2.3.4", 0xFF020304u},
        {"99999999999999999999999.1.1.1", "255.1.1.1", 0xFF010101u},
        {"fe80::1", "0.0.0.0", 0u},
        {"1.2.3:4", "0.0.0.0", 0u},
        {"localhost", "0.0.0.0", 0u},
    };
    for (const Case& c : cases)
    {
        const HostAddress address(c.text, 80, 0);
        EXPECT_EQ(c.expected, address.IpToStdString()) << c.text;
        EXPECT_EQ(c.number, address.IPv4ToUInt()) << c.text;
    }
}

TEST(HostAddress, ContextIdentifierMarksANonIpEndpoint)
{
    // A non-zero context identifier keeps the text from being parsed, so a valid dotted address
    // still gives zero bytes.
    const HostAddress address("1.2.3.4", 80, 7);
    EXPECT_TRUE(address.IsEmpty());
    EXPECT_EQ(0u, address.IPv4ToUInt());
    EXPECT_FALSE(address == HostAddress("1.2.3.4", 80, 0));
}

TEST(HostAddress, EqualityComparesFamilyAndPortWhileHasSameIpDoesNot)
{
    const HostAddress fromBytes(IPv4{{192, 168, 1, 20}}, 80);
    const HostAddress fromText("192.168.1.20", 80, 0);
    // Same IP and port, but the byte constructor stores AF_INET and the text constructor leaves
    // the family at 0.
    EXPECT_FALSE(fromBytes == fromText);
    EXPECT_TRUE(fromBytes.HasSameIp(fromText));
    EXPECT_TRUE(fromBytes == HostAddress(IPv4{{192, 168, 1, 20}}, 80));
    EXPECT_FALSE(fromBytes == HostAddress(fromBytes, 81));
    // Replacing the port keeps every other field, including the family of 0.
    EXPECT_TRUE(fromText == HostAddress(HostAddress("192.168.1.20", 1, 0), 80));

    HostAddress copy;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ("0.0.0.0", copy.IpToStdString());
    copy = fromBytes;
    // Self-assignment must leave the value intact, which the next line checks.
    copy = copy;
    EXPECT_TRUE(copy == fromBytes);

    IPv6 bytes = {};
    // Only the last byte is set, so IsEmpty must look at all 16 bytes rather than the first four.
    bytes.bytes[15] = 1;
    const HostAddress v6(bytes, 80);
    EXPECT_EQ("", v6.IpToStdString());
    EXPECT_EQ(0u, v6.IPv4ToUInt());
    EXPECT_FALSE(v6.IsEmpty());
}

TEST(HostAddress, CreateFromPosixChecksFamilyAndLength)
{
    sockaddr_in in = {};
    in.sin_family = AF_INET;
    in.sin_port = htons(8080);
    const unsigned char ip[4] = {10, 1, 2, 3};
    std::memcpy(&in.sin_addr.s_addr, ip, 4);

    HostAddress address;
    EXPECT_FALSE(HostAddress::CreateFromPosix(address, nullptr, sizeof(in)));
    EXPECT_FALSE(HostAddress::CreateFromPosix(address, reinterpret_cast<sockaddr*>(&in), 0));
    // One byte short of the full structure must already be refused.
    EXPECT_FALSE(HostAddress::CreateFromPosix(address, reinterpret_cast<sockaddr*>(&in), sizeof(in) - 1));
    EXPECT_TRUE(address.IsEmpty());

    ASSERT_TRUE(HostAddress::CreateFromPosix(address, reinterpret_cast<sockaddr*>(&in), sizeof(in)));
    EXPECT_EQ("10.1.2.3", address.IpToStdString());
    // Equality holds because the conversion does not set the family: it remains 0, as in the
    // address built from text.
    EXPECT_TRUE(address == HostAddress("10.1.2.3", 8080, 0));

    sockaddr_in6 in6 = {};
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(443);
    in6.sin6_addr.s6_addr[0] = 0xfe;
    // The length is checked against the IPv6 structure here, chosen by the family in the data.
    EXPECT_FALSE(HostAddress::CreateFromPosix(address, reinterpret_cast<sockaddr*>(&in6), sizeof(in6) - 1));
    ASSERT_TRUE(HostAddress::CreateFromPosix(address, reinterpret_cast<sockaddr*>(&in6), sizeof(in6)));
    EXPECT_EQ("", address.IpToStdString());

    // The length is positive, so it is the family that causes the refusal.
    sockaddr other = {};
    other.sa_family = AF_UNIX;
    EXPECT_FALSE(HostAddress::CreateFromPosix(address, &other, sizeof(other)));
}

// Only literal addresses: resolving them asks no name server.
TEST(HostAddress, ResolveNamePrefersIpv4AndResetsOnFailure)
{
    // Starting from a filled address shows that a successful lookup replaces the old value.
    HostAddress address("9.9.9.9", 1, 0);
    EXPECT_TRUE(HostAddress::ResolveName(address, L"127.0.0.1", 8080, Protocol::tcp));
    EXPECT_TRUE(address == HostAddress(HostAddress("127.0.0.1", 0, 0), 8080));
    EXPECT_TRUE(HostAddress::ResolveName(address, L"127.0.0.1", 53, Protocol::udp));
    // The value invalid is accepted and means a lookup without a socket type.
    EXPECT_TRUE(HostAddress::ResolveName(address, L"127.0.0.1", 53, Protocol::invalid));

    // With no IPv4 answer in the list, the IPv6 one is used.
    ASSERT_TRUE(HostAddress::ResolveName(address, L"::1", 80, Protocol::tcp));
    EXPECT_EQ("", address.IpToStdString());
    EXPECT_FALSE(address.IsEmpty());

    for (Protocol::eProtocol refused : {Protocol::sdp, Protocol::vmci})
    {
        // Filled again in each round, so that every refusal is seen to clear the address itself.
        address = HostAddress("9.9.9.9", 1, 0);
        EXPECT_FALSE(HostAddress::ResolveName(address, L"127.0.0.1", 80, refused));
        EXPECT_EQ("0.0.0.0", address.IpToStdString());
        EXPECT_TRUE(address == HostAddress());
    }
}

TEST(Protocol, TextsBothWays)
{
    EXPECT_EQ("invalid", Protocol::ToStdString(Protocol::invalid));
    EXPECT_EQ("tcp", Protocol::ToStdString(Protocol::tcp));
    EXPECT_EQ("udp", Protocol::ToStdString(Protocol::udp));
    EXPECT_EQ("sdp", Protocol::ToStdString(Protocol::sdp));
    EXPECT_EQ("vmci", Protocol::ToStdString(Protocol::vmci));
    // With enumerators up to 4 the enum can hold 0 to 7, so 7 is a valid value without a name and
    // reaches the fallback text.
    EXPECT_EQ("forgotten to implement in Protocol::ToStdString()",
              Protocol::ToStdString(static_cast<Protocol::eProtocol>(7)));

    for (Protocol::eProtocol p : {Protocol::tcp, Protocol::udp, Protocol::sdp, Protocol::vmci})
    {
        EXPECT_EQ(p, Protocol::FromStdString(Protocol::ToStdString(p)));
    }
    EXPECT_EQ(Protocol::invalid, Protocol::FromStdString("TCP"));
    // This text has no branch of its own; it gives invalid like any other unknown text.
    EXPECT_EQ(Protocol::invalid, Protocol::FromStdString("invalid"));
}

TEST(LocalHostName, MatchesTheSystemName)
{
    char buffer[1024] = {0};
    // Same buffer size and limit as in LocalHostName, so a long name would be cut at the same
    // place.
    ASSERT_EQ(0, ::gethostname(buffer, sizeof(buffer) - 1));
    EXPECT_EQ(zanderlin::Utilities::convertUtf8ToWideString(buffer, 0), zanderlin::network::LocalHostName());
}
