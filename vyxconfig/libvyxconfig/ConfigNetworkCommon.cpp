#include "vyxconfig/libvyxconfig/ConfigNetworkCommon.h"

#include "zanderlin/source/NetworkInterfacesInfo.h"

namespace VyxConfig
{

std::vector<zanderlin::network::NetworkInterface> ConfigNetworkCommon::GetLocalIps()
{
    using zanderlin::network::NetworkInterface;
    std::vector<NetworkInterface> local;
    NetworkInterface loopback;
    for (const NetworkInterface& entry : zanderlin::network::NetworkInterfacesInfo().getList())
    {
        if (entry.getAddress().getStdString() == "127.0.0.1")
        {
            loopback = entry;
        }
        else
        {
            local.push_back(entry);
        }
    }
    // Discovery needs at least one listener; loopback serves a host without a network.
    if (local.empty())
    {
        local.push_back(loopback);
    }
    return local;
}

} // namespace VyxConfig
