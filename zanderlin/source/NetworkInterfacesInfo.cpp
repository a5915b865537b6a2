/*
 * Searches a list of interfaces that the constructor takes once from the platform's enumeration.
 * The lookups scan it in order and hand out copies, so results stay valid after the object is
 * gone. determineFavouriteInterface builds on them: it gathers candidates by hardware address or
 * by IP, then settles which address the caller ends up with.
 */
#include "zanderlin/source/NetworkInterfacesInfo.h"

#include "zanderlin/source/NetworkInterfacesInfoImpl.h"

namespace zanderlin
{
namespace network
{

NetworkInterfacesInfo::NetworkInterfacesInfo() : mInterfaces(NetworkInterfacesInfoImpl::getList()) {}

std::vector<NetworkInterface> NetworkInterfacesInfo::getInterfaces(const MacAddress& hardwareAddress) const
{
    std::vector<NetworkInterface> found;
    for (const NetworkInterface& entry : mInterfaces)
    {
        if (entry.getHardwareAddress() == hardwareAddress)
        {
            found.push_back(entry);
        }
    }
    return found;
}

bool NetworkInterfacesInfo::getInterface(const IP& address, NetworkInterface& found) const
{
    for (const NetworkInterface& entry : mInterfaces)
    {
        // IP equality compares texts, so the address must be spelled as it is in the list.
        if (entry.getAddress() == address)
        {
            found = entry;
            return true;
        }
    }
    return false;
}

std::vector<NetworkInterface> NetworkInterfacesInfo::getInterfacesByIp(const IP& address) const
{
    std::vector<NetworkInterface> found;
    NetworkInterface entry;
    if (getInterface(address, entry))
    {
        found.push_back(entry);
    }
    return found;
}

bool NetworkInterfacesInfo::determineFavouriteInterface(std::string& address,
                                                        const std::string& hardwareAddress) const
{
    if (address.empty() && hardwareAddress.empty())
    {
        return false;
    }
    std::vector<NetworkInterface> candidates;
    if (!hardwareAddress.empty())
    {
        // A mistyped hardware address would otherwise read as value 0 and pick the loopback
        // interface, whose hardware address is all zeros.
        const MacAddress parsed(hardwareAddress);
        if (parsed.IsValid())
        {
            candidates = getInterfaces(parsed);
        }
    }
    else
    {
        // The candidate found here has the wanted address, so the loop below returns true and
        // leaves the argument alone.
        candidates = getInterfacesByIp(IP(address));
    }
    if (candidates.empty())
    {
        return false;
    }
    if (!address.empty())
    {
        const IP wanted(address);
        for (const NetworkInterface& candidate : candidates)
        {
            if (candidate.getAddress() == wanted)
            {
                return true;
            }
        }
    }
    // Reached only with candidates chosen by hardware address, when the caller gave no address or
    // one that none of them has. The front is safe to read because an empty list has already
    // returned.
    address = candidates.front().getAddress().getStdString();
    return true;
}

} // namespace network
} // namespace zanderlin
