/*
 * Keeps an address as text and derives its family and bytes from that text. The constructors and
 * the other set overloads end in the std::string overload, which assigns text and family together
 * so that they stay in step. Parsing waits until getNetworkByte asks for a byte.
 */
#include "zanderlin/source/IP.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "zanderlin/source/Utilities.h"

namespace zanderlin
{
namespace network
{

IP::IP() = default;

IP::IP(const char* address)
{
    set(address);
}

IP::IP(const std::string& address)
{
    set(address);
}

IP::IP(const std::wstring& address)
{
    set(address);
}

void IP::set(const char* address)
{
    set(std::string(address ? address : ""));
}

void IP::set(const std::string& address)
{
    mAddress = address;
    mIsIPv4 = mAddress.find(':') == std::string::npos;
}

void IP::set(const std::wstring& address)
{
    set(Utilities::convertWideToNarrowString(address));
}

std::wstring IP::getStdWString() const
{
    return Utilities::convertNarrowToWideString(mAddress);
}

void IP::cleanIP()
{
    mAddress.clear();
    mIsIPv4 = true;
}

bool IP::operator==(const IP& other) const
{
    // Textual comparison: "::1" and "0:0:0:0:0:0:0:1" are unequal.
    return mIsIPv4 == other.mIsIPv4 && mAddress == other.mAddress;
}

char IP::getNetworkByte(unsigned index) const
{
    // An IPv4 text with index 4 to 15 falls through to the IPv6 parse, which refuses it, so the
    // answer is still 0.
    if (mIsIPv4 && index < 4)
    {
        in_addr v4{};
        if (inet_pton(AF_INET, mAddress.c_str(), &v4) != 1)
        {
            return 0;
        }
        return reinterpret_cast<const char*>(&v4.s_addr)[index];
    }
    if (index < 16)
    {
        in6_addr v6{};
        if (inet_pton(AF_INET6, mAddress.c_str(), &v6) != 1)
        {
            return 0;
        }
        return static_cast<char>(v6.s6_addr[index]);
    }
    return 0;
}

} // namespace network
} // namespace zanderlin
