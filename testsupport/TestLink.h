#pragma once

#include <string>
#include <vector>

namespace VyxTest
{

// Runs `ip` (found where Debian installs it) with these arguments, without a shell; `quiet`
// drops its error output. Refuses (false) outside the private network namespace, so a test can
// never change the host's interfaces. True when ip exits with 0.
bool RunIp(const std::vector<std::string>& arguments, bool quiet = false);

// A tap or tun link made inside the private network namespace and deleted with the object.
// Names must start with "vt". Check Ok() before relying on it.
//
// Both take /dev/net/tun, which hardened hosts let only root open. There a tap is one end of a
// veth pair (peer "<name>p", no address), which is an Ethernet link with a hardware address as
// well; a tun has no stand-in and Unavailable() says why.
class TestLink
{
public:
    enum Kind
    {
        Tap, // has an Ethernet hardware address (optionally the given one)
        Tun  // has no hardware address at all
    };

    TestLink(const std::string& name, Kind kind, const std::string& hardwareAddress = std::string());
    ~TestLink();

    TestLink(const TestLink&) = delete;
    TestLink& operator=(const TestLink&) = delete;

    bool Ok() const { return mOk; }
    const std::string& Name() const { return mName; }
    // Why the link could not be made on this machine (not Ok); empty for any other failure.
    const std::string& Unavailable() const { return mUnavailable; }

    // Adds an IPv4 address such as "192.168.77.5/24", optionally with a label ("vtap0:1").
    bool AddAddress(const std::string& cidr, const std::string& label = std::string());

private:
    std::string mName;
    std::string mUnavailable;
    bool mOk = false;
};

} // namespace VyxTest
