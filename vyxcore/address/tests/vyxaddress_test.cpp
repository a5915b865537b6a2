/*
 * Checks which texts the VyxAddress constructors accept, and what they store or report. A table
 * pairs a deferred construction with the one string expected from it, either the full URL or the
 * exception message, and Outcome() reduces both results to that string so that a single comparison
 * covers both. A second test checks the two text forms and assignment.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "vyxcore/address/VyxAddress.h"

using VyxCore::VyxAddress;

namespace
{

// The full URL of the built value, or the message it was refused with.
std::string Outcome(const std::function<VyxAddress()>& build)
{
    // Only std::invalid_argument becomes text; another exception type passes through and fails the
    // test.
    try
    {
        return build().GetFullUrl();
    }
    catch (const std::invalid_argument& error)
    {
        return error.what();
    }
}

} // namespace

// Walks through the three constructors in turn, with the edges of each: the highest port and the
// one above it, leading zeros, stray characters on either side, and signs in the port text.
TEST(VyxAddressTest, AcceptsTheThreeFormsAndNamesEachDefect)
{
    // A message ends with the argument found bad: the whole URL in the one-argument form, but just
    // the address or just the port in the two-argument forms.
    const std::string format = "Not a valid VyxAddress (bad format): ";
    const std::string port = "Not a valid VyxAddress (bad port): ";
    const std::string address = "Not a valid VyxAddress (bad address): ";
    // The construction is wrapped in a function so that a throw happens inside Outcome() and not
    // while the table is built. Two rows need arithmetic: "-4294967295" would wrap to 1 and
    // "-4294901761" to 65535 modulo 2^32, both valid ports if the sign were not checked. Leading
    // zeros vanish from the port, which is stored as a number ("00080" gives 80), but stay in the
    // address, which is stored as text.
    struct Case
    {
        std::function<VyxAddress()> build;
        std::string expected;
    } cases[] = {
        // whole text
        {[] { return VyxAddress("tcp:10.0.0.1:0"); }, "tcp:10.0.0.1:0"},
        {[] { return VyxAddress("tcp:10.0.0.1:65535"); }, "tcp:10.0.0.1:65535"},
        {[] { return VyxAddress("tcp:10.0.0.1:00080"); }, "tcp:10.0.0.1:80"},
        {[] { return VyxAddress("tcp:999.1.1.1:1"); }, "tcp:999.1.1.1:1"},
        {[] { return VyxAddress("tcp:010.000.0.1:1"); }, "tcp:010.000.0.1:1"},
        {[] { return VyxAddress("tcp:10.0.0.1:65536"); }, port + "tcp:10.0.0.1:65536"},
        {[] { return VyxAddress("tcp:10.0.0.1:99999"); }, port + "tcp:10.0.0.1:99999"},
        {[] { return VyxAddress("tcp:10.0.0.1:123456"); }, format + "tcp:10.0.0.1:123456"},
        {[] { return VyxAddress("10.0.0.1:80"); }, format + "10.0.0.1:80"},
        {[] { return VyxAddress("TCP:10.0.0.1:80"); }, format + "TCP:10.0.0.1:80"},
        {[] { return VyxAddress("tcp:host:80"); }, format + "tcp:host:80"},
        {[] { return VyxAddress("tcp:10.0.0.1:80 "); }, format + "tcp:10.0.0.1:80 "},
        {[] { return VyxAddress("tcp:10.0.0.1:80\n"); }, format + "tcp:10.0.0.1:80\n"},
        {[] { return VyxAddress("x\ntcp:10.0.0.1:80"); }, format + "x\ntcp:10.0.0.1:80"},
        {[] { return VyxAddress("tcp:1000.0.0.1:80"); }, format + "tcp:1000.0.0.1:80"},
        {[] { return VyxAddress(""); }, format},
        // address and port number
        {[] { return VyxAddress("192.168.0.10", 8080u); }, "tcp:192.168.0.10:8080"},
        {[] { return VyxAddress("10.0.0.1", 65536u); }, port + "65536"},
        {[] { return VyxAddress("tcp:10.0.0.1", 80u); }, address + "tcp:10.0.0.1"},
        {[] { return VyxAddress("10.0.0.1 ", 80u); }, address + "10.0.0.1 "},
        // address and port text
        {[] { return VyxAddress("tcp:10.0.0.1", "80"); }, "tcp:10.0.0.1:80"},
        {[] { return VyxAddress("10.0.0.1", "+80"); }, "tcp:10.0.0.1:80"},
        {[] { return VyxAddress("10.0.0.1", "-0"); }, "tcp:10.0.0.1:0"},
        {[] { return VyxAddress("10.0.0.1", "-000"); }, "tcp:10.0.0.1:0"},
        {[] { return VyxAddress("10.0.0.1", "-1"); }, port + "-1"},
        {[] { return VyxAddress("10.0.0.1", "-4294967295"); }, port + "-4294967295"},
        {[] { return VyxAddress("10.0.0.1", "-4294901761"); }, port + "-4294901761"},
        {[] { return VyxAddress("10.0.0.1", "-"); }, port + "-"},
        {[] { return VyxAddress("10.0.0.1", ""); }, port},
        {[] { return VyxAddress("10.0.0.1", "8o"); }, port + "8o"},
        {[] { return VyxAddress("10.0.0.1", " 80"); }, port + " 80"},
        {[] { return VyxAddress("10.0.0.1", "65536"); }, port + "65536"},
        {[] { return VyxAddress("tcp:tcp:10.0.0.1", "80"); }, address + "tcp:tcp:10.0.0.1"},
        {[] { return VyxAddress("udp:10.0.0.1", "80"); }, address + "udp:10.0.0.1"},
    };
    // Counts table entries from 0, so a failure message points to its entry.
    int row = 0;
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Outcome(c.build)) << "row " << row;
        ++row;
    }
}

TEST(VyxAddressTest, TextForms)
{
    // A default value prints like a parsed one, with port 0 written out.
    const VyxAddress none;
    EXPECT_EQ("tcp:0.0.0.0:0", none.GetFullUrl());
    EXPECT_EQ("0.0.0.0:0", none.ToString());

    const VyxAddress server("tcp:192.168.0.10:8080");
    EXPECT_EQ("tcp:192.168.0.10:8080", server.GetFullUrl());
    EXPECT_EQ("192.168.0.10:8080", server.ToString());

    // a copyable value
    VyxAddress copy;
    // Assigns over a default value, so both the address and the port have to change.
    copy = server;
    EXPECT_EQ("192.168.0.10:8080", copy.ToString());
    EXPECT_EQ("10.0.0.1:80", VyxAddress("tcp:10.0.0.1", "80").ToString()) << "stored without the prefix";
}
