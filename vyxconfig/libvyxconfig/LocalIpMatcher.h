#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <boost/asio/ip/address_v4.hpp>

#include "zanderlin/source/NetworkInterface.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxConfig
{

// Picks the service URLs whose numeric host lies in the IPv4 subnet of a local interface.
// The interfaces are taken once, when the matcher is built.
class SONDREL_EXPORT LocalIpMatcher
{
public:
    LocalIpMatcher();

    // Replaces the cached interfaces; not while another thread uses the matcher.
    void RefreshLocalIpCache(const std::vector<zanderlin::network::NetworkInterface>& interfaces);

    // True when every bit set in the mask is equal in both addresses.
    static bool CompareIpV4(const boost::asio::ip::address_v4& a, const boost::asio::ip::address_v4& b,
                            std::uint64_t mask);

    // The given URLs that lie in a local subnet, in input order, each exactly as given;
    // adjacent duplicates are kept once. Never throws: it runs on the discovery listener threads.
    virtual std::list<std::string> DetermineMatchingUrls(const std::list<std::string>& urls) const;

private:
    std::vector<zanderlin::network::NetworkInterface> mLocalInterfaces;
};

} // namespace VyxConfig
