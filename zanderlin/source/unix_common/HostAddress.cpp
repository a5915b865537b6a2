/*
 * Builds network endpoints from raw bytes, dotted text, socket structures or a resolver answer,
 * and reads them back as text or number or compares them. The constructors from bytes or text
 * delegate to the default one first, so whatever they do not set stays zero. ResolveName clears
 * its target, asks the system resolver and hands one answer to CreateFromPosix, which checks the
 * length and converts the port. Address bytes stay in network order throughout, while the port is
 * held in host order.
 */
#include "zanderlin/source/unix_common/HostAddress.h"

#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include "zanderlin/source/Utilities.h"
#include "zanderlin/source/unix_common/SocketInit.h"

namespace zanderlin
{
namespace network
{
namespace
{
// A decimal part taken modulo 256; strtoull keeps out-of-range numbers defined.
uint8_t PartValue(const std::string& text)
{
    // Parsing stops at the first character that is not a digit, so "4.5" gives 4 and "localhost"
    // gives 0. A minus sign wraps: "-1" becomes the largest unsigned value, whose remainder is
    // 255, and a number too long to fit saturates to that same value. 300 gives 44.
    return static_cast<uint8_t>(std::strtoull(text.c_str(), nullptr, 10) % 256);
}
} // namespace

HostAddress::HostAddress()
    : mIpVersion(IpVersion4), mAddressFamily(0), mHasContext(false), mContextId(0), mPort(0), mAddress()
{
}

HostAddress::HostAddress(const IPv4& address, uint16_t port) : HostAddress()
{
    mAddressFamily = AF_INET;
    mPort = port;
    std::memcpy(mAddress, address.bytes, sizeof(address.bytes));
}

HostAddress::HostAddress(const IPv6& address, uint16_t port) : HostAddress()
{
    mIpVersion = IpVersion6;
    mAddressFamily = AF_INET6;
    mPort = port;
    std::memcpy(mAddress, address.bytes, sizeof(address.bytes));
}

HostAddress::HostAddress(const std::string& text, uint16_t port, uint32_t contextId) : HostAddress()
{
    mPort = port;
    // Zero means "no context", so a context identifier of 0 cannot be expressed.
    mHasContext = contextId != 0;
    mContextId = contextId;
    if (mHasContext || text.find(':') != std::string::npos)
    {
        // The port and context are already stored; only the address bytes and the family stay
        // zero.
        return;
    }
    std::string::size_type start = 0;
    int part = 0;
    // Three dots are required. "10.0.1" stores 10 and 0, finds no third dot and returns, leaving
    // 10.0.0.0.
    for (; part < 3; ++part)
    {
        const std::string::size_type dot = text.find('.', start);
        if (dot == std::string::npos)
        {
            return;
        }
        mAddress[part] = PartValue(text.substr(start, dot - start));
        start = dot + 1;
    }
    // The last part runs to the end of the text, so "1.2.3.4.5" passes "4.5" and PartValue reads
    // 4.
    mAddress[3] = PartValue(text.substr(start));
}

HostAddress::HostAddress(const HostAddress& other, uint16_t port) : HostAddress(other)
{
    mPort = port;
}

HostAddress& HostAddress::operator=(const HostAddress& other)
{
    // memcpy must not be given overlapping ranges, so assignment to itself is skipped.
    if (this != &other)
    {
        mIpVersion = other.mIpVersion;
        mAddressFamily = other.mAddressFamily;
        mHasContext = other.mHasContext;
        mContextId = other.mContextId;
        mPort = other.mPort;
        std::memcpy(mAddress, other.mAddress, sizeof(mAddress));
    }
    return *this;
}

bool HostAddress::CreateFromPosix(HostAddress& address, const sockaddr* socketAddress, int length)
{
    if (!socketAddress || length <= 0)
    {
        return false;
    }
    // Linux addresses carry no length field: the caller's length is the only bound.
    if (socketAddress->sa_family == AF_INET)
    {
        if (length < static_cast<int>(sizeof(sockaddr_in)))
        {
            return false;
        }
        // Copying into a local structure avoids relying on the alignment of the caller's buffer.
        sockaddr_in in;
        std::memcpy(&in, socketAddress, sizeof(in));
        address.mIpVersion = IpVersion4;
        std::memcpy(address.mAddress, &in.sin_addr.s_addr, 4);
        address.mPort = ntohs(in.sin_port);
        return true;
    }
    if (socketAddress->sa_family == AF_INET6)
    {
        if (length < static_cast<int>(sizeof(sockaddr_in6)))
        {
            return false;
        }
        sockaddr_in6 in6;
        std::memcpy(&in6, socketAddress, sizeof(in6));
        address.mIpVersion = IpVersion6;
        std::memcpy(address.mAddress, in6.sin6_addr.s6_addr, 16);
        address.mPort = ntohs(in6.sin6_port);
        return true;
    }
    return false;
}

bool HostAddress::ResolveName(HostAddress& address, const std::wstring& hostName, uint16_t port,
                              Protocol::eProtocol protocol)
{
    // Cleared before any check, so that a refused protocol or a failed lookup cannot leave the
    // previous address behind.
    address = HostAddress();
    // Refuses sdp and vmci, which have higher values. The value invalid passes and leaves the
    // socket type open in the hints.
    if (protocol > Protocol::udp)
    {
        return false;
    }
    const std::string name = Utilities::convertWideToUtf8String(hostName);
    const std::string service = std::to_string(port);

    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    if (protocol == Protocol::tcp)
    {
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
    }
    else if (protocol == Protocol::udp)
    {
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_protocol = IPPROTO_UDP;
    }

    SocketInit socketInit;
    addrinfo* answers = nullptr;
    if (::getaddrinfo(name.c_str(), service.c_str(), &hints, &answers) != 0 || !answers)
    {
        return false;
    }
    // Starting with the first answer keeps a host that has only IPv6 addresses usable; the first
    // IPv4 answer replaces it.
    const addrinfo* chosen = answers;
    for (const addrinfo* answer = answers; answer; answer = answer->ai_next)
    {
        if (answer->ai_family == AF_INET)
        {
            chosen = answer;
            break;
        }
    }
    // The chosen entry lies inside the resolver's list, so it must be converted before the list is
    // freed.
    const bool created = CreateFromPosix(address, chosen->ai_addr, static_cast<int>(chosen->ai_addrlen));
    ::freeaddrinfo(answers);
    return created;
}

std::string HostAddress::IpToStdString() const
{
    if (mIpVersion != IpVersion4)
    {
        return std::string();
    }
    return std::to_string(mAddress[0]) + "." + std::to_string(mAddress[1]) + "." +
           std::to_string(mAddress[2]) + "." + std::to_string(mAddress[3]);
}

uint32_t HostAddress::IPv4ToUInt() const
{
    if (mIpVersion != IpVersion4 || mHasContext)
    {
        return 0;
    }
    return (static_cast<uint32_t>(mAddress[0]) << 24) | (static_cast<uint32_t>(mAddress[1]) << 16) |
           (static_cast<uint32_t>(mAddress[2]) << 8) | static_cast<uint32_t>(mAddress[3]);
}

bool HostAddress::IsEmpty() const
{
    // Looks at the bytes alone: an endpoint with a port or a context identifier still counts as
    // empty.
    for (uint8_t byte : mAddress)
    {
        if (byte != 0)
        {
            return false;
        }
    }
    return true;
}

bool HostAddress::HasSameIp(const HostAddress& other) const
{
    // Compares all 16 bytes without the version, so IPv4 addresses match only if their unused
    // bytes 4 to 15 agree; the constructors leave those zero.
    return std::memcmp(mAddress, other.mAddress, sizeof(mAddress)) == 0;
}

bool HostAddress::operator==(const HostAddress& other) const
{
    // The family takes part, so an address built from text (family 0) differs from one built from
    // IPv4 bytes (AF_INET) even with equal IP and port.
    return mIpVersion == other.mIpVersion && mHasContext == other.mHasContext &&
           mAddressFamily == other.mAddressFamily && mContextId == other.mContextId && mPort == other.mPort &&
           HasSameIp(other);
}

} // namespace network
} // namespace zanderlin
