#pragma once

#include <vector>

#include "zanderlin/source/NetworkInterface.h"

namespace zanderlin
{
namespace network
{

// The platform's enumeration of the host's IPv4 interface addresses.
class NetworkInterfacesInfoImpl
{
public:
    // One entry per IPv4 address, in the system's order; empty when the system cannot list them.
    static std::vector<NetworkInterface> getList();
};

} // namespace network
} // namespace zanderlin
