#pragma once

#include <cstdint>
#include <string>

#include <sys/socket.h>

#include "zanderlin/source/unix_common/Protocol.h"

namespace zanderlin
{
namespace network
{

// Bytes in the order of the dotted text.
struct IPv4
{
    uint8_t bytes[4];
};

// Bytes in network order.
struct IPv6
{
    uint8_t bytes[16];
};

// An IPv4 or IPv6 address with a port, or (with a context identifier) an endpoint that is not
// an IP address.
class HostAddress
{
public:
    HostAddress();
    HostAddress(const IPv4& address, uint16_t port);
    HostAddress(const IPv6& address, uint16_t port);
    // Dotted decimal; each part is taken modulo 256. A text with a colon stays 0.0.0.0.
    HostAddress(const std::string& text, uint16_t port, uint32_t contextId);
    HostAddress(const HostAddress& other, uint16_t port);
    HostAddress(const HostAddress& other) = default;
    HostAddress& operator=(const HostAddress& other);

    // Fills version, address and port; leaves the address untouched when refused.
    static bool CreateFromPosix(HostAddress& address, const sockaddr* socketAddress, int length);
    // Asks the system resolver, preferring an IPv4 answer. Every failure leaves 0.0.0.0.
    static bool ResolveName(HostAddress& address, const std::wstring& hostName, uint16_t port,
                            Protocol::eProtocol protocol);

    // Dotted text of an IPv4 address; empty for IPv6.
    std::string IpToStdString() const;
    // Byte 0 most significant; 0 for IPv6 and non-IP endpoints.
    uint32_t IPv4ToUInt() const;
    bool IsEmpty() const;
    bool HasSameIp(const HostAddress& other) const;
    bool operator==(const HostAddress& other) const;

private:
    enum eIpVersion
    {
        IpVersion4 = 0,
        IpVersion6 = 1
    };

    uint8_t mIpVersion;
    uint16_t mAddressFamily;
    bool mHasContext;
    uint32_t mContextId;
    uint16_t mPort;
    uint8_t mAddress[16];
};

} // namespace network
} // namespace zanderlin
