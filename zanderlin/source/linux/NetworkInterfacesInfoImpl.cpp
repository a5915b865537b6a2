#include "zanderlin/source/NetworkInterfacesInfoImpl.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

namespace zanderlin
{
namespace network
{

namespace
{
std::string AddressText(in_addr_t networkOrder)
{
    in_addr address{};
    address.s_addr = networkOrder;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// An address label such as "lo:1" belongs to the link of its base name "lo".
std::string LinkName(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, colon) : std::string(name);
}

// The hardware address from the interface's link-layer entry. Links without a six-byte
// address (tunnels) or without such an entry at all get value 0, marked invalid.
MacAddress HardwareAddress(const ifaddrs* list, const std::string& linkName)
{
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || !entry->ifa_name ||
            linkName != entry->ifa_name)
        {
            continue;
        }
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6)
        {
            return MacAddress();
        }
        char text[18];
        std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", link->sll_addr[0],
                      link->sll_addr[1], link->sll_addr[2], link->sll_addr[3], link->sll_addr[4],
                      link->sll_addr[5]);
        return MacAddress(text);
    }
    return MacAddress();
}
} // namespace

std::vector<NetworkInterface> NetworkInterfacesInfoImpl::getList()
{
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return interfaces;
    }
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name)
        {
            continue;
        }
        const in_addr_t address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        // Without a netmask the address stands for itself alone, which never widens a subnet match.
        const in_addr_t netmask =
            entry->ifa_netmask ? reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr
                               : 0xFFFFFFFFu;
        const in_addr_t broadcast = address | ~netmask;
        interfaces.emplace_back(entry->ifa_name, IP(AddressText(address)), IP(AddressText(netmask)),
                                IP(AddressText(broadcast)), HardwareAddress(list, LinkName(entry->ifa_name)),
                                0);
    }
    freeifaddrs(list);
    return interfaces;
}

} // namespace network
} // namespace zanderlin
