/*
 * Picks from a list of URLs those whose IPv4 host lies in the subnet of a local interface. It
 * works on a stored snapshot of the interfaces, taken at construction and replaced by
 * RefreshLocalIpCache, so later network changes stay unseen until that call.
 */
#include "vyxconfig/libvyxconfig/LocalIpMatcher.h"

#include <boost/algorithm/string/erase.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/system/error_code.hpp>

#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"
#include "vyxcore/base/LogRecord.h"

namespace VyxConfig
{

LocalIpMatcher::LocalIpMatcher()
{
    RefreshLocalIpCache(ConfigNetworkCommon::GetLocalIps());
}

void LocalIpMatcher::RefreshLocalIpCache(const std::vector<zanderlin::network::NetworkInterface>& interfaces)
{
    mLocalInterfaces = interfaces;
}

bool LocalIpMatcher::CompareIpV4(const boost::asio::ip::address_v4& a, const boost::asio::ip::address_v4& b,
                                 std::uint64_t mask)
{
    // XOR leaves the differing bits and the mask keeps those of the network part. Last bytes 5 and
    // 20 differ by 17: mask byte 224 gives 0, a match, while 240 gives 16, no match. A mask of 0
    // matches any pair.
    return ((static_cast<std::uint64_t>(a.to_uint()) ^ b.to_uint()) & mask) == 0;
}

std::list<std::string> LocalIpMatcher::DetermineMatchingUrls(const std::list<std::string>& urls) const
{
    namespace ip = boost::asio::ip;
    std::list<std::string> matching;
    for (const std::string& url : urls)
    {
        std::string host = boost::algorithm::erase_all_copy(url, "http://");
        // Without a colon, find returns npos and the whole text stays. Host names are not
        // resolved; they fail the parse below and are skipped.
        host = host.substr(0, host.find(':'));

        // Only the error_code forms: a throwing parse would end the listener thread.
        boost::system::error_code error;
        const ip::address_v4 urlAddress = ip::make_address_v4(host, error);
        if (error || urlAddress.is_unspecified())
        {
            VYX_LOG(3, 0, "LocalIpMatcher", "Given Url is malformed. Ignore :" + host);
            continue;
        }

        for (const zanderlin::network::NetworkInterface& local : mLocalInterfaces)
        {
            const ip::address localAddress = ip::make_address(local.getAddress().getStdString(), error);
            if (error || localAddress.is_unspecified())
            {
                // A text that does not parse leaves the default address, 0.0.0.0.
                VYX_LOG(3, 0, "LocalIpMatcher",
                        "System Ip is malformed. Ignore :" + localAddress.to_string());
                continue;
            }
            // This must precede to_v4 below, which throws for an IPv6 address.
            if (!localAddress.is_v4())
            {
                continue;
            }
            const ip::address_v4 netmask = ip::make_address_v4(local.getNetmask().getStdString(), error);
            if (error)
            {
                continue; // a mask that is no IPv4 address delimits no subnet
            }
            if (CompareIpV4(urlAddress, localAddress.to_v4(), netmask.to_uint()))
            {
                matching.push_back(url);
            }
        }
    }
    // A URL matching several interfaces was added several times in a row, and unique drops such
    // neighbours. Equal URLs separated by another match both stay.
    matching.unique();
    return matching;
}

} // namespace VyxConfig
