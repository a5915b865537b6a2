#pragma once

#include <string>
#include <vector>

#include "zanderlin/source/IP.h"
#include "zanderlin/source/MacAddress.h"
#include "zanderlin/source/NetworkInterface.h"
#include "zanderlin/source/SondrelExport.h"

namespace zanderlin
{
namespace network
{

// The host's IPv4 interfaces as they were when the object was built; never refreshed.
class SONDREL_EXPORT NetworkInterfacesInfo
{
public:
    NetworkInterfacesInfo();

    std::vector<NetworkInterface> getList() const { return mInterfaces; }

    // Every interface with this hardware address, in list order.
    std::vector<NetworkInterface> getInterfaces(const MacAddress& hardwareAddress) const;
    // The first interface with this address; false leaves the argument unchanged.
    bool getInterface(const IP& address, NetworkInterface& found) const;
    // The first interface with this address, or nothing.
    std::vector<NetworkInterface> getInterfacesByIp(const IP& address) const;

    // Picks the preferred interface by hardware address, or by address when none is given.
    // The address is kept when a candidate has it, otherwise the first candidate's is written.
    // False when nothing is given, no candidate exists or the hardware address does not parse.
    bool determineFavouriteInterface(std::string& address, const std::string& hardwareAddress) const;

private:
    std::vector<NetworkInterface> mInterfaces;
};

} // namespace network
} // namespace zanderlin
