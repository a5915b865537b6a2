#pragma once

#include <vector>

#include "zanderlin/source/NetworkInterface.h"
#include "zanderlin/source/SondrelExport.h"

namespace VyxConfig
{

// Network settings of the host's preferred interface, and the local interfaces that
// discovery listens on.
class SONDREL_EXPORT ConfigNetworkCommon
{
public:
    // Every local IPv4 interface in the system's order, except those whose address is exactly
    // "127.0.0.1"; the last of those only when nothing else is left, else the default interface
    // named "empty". Never empty.
    static std::vector<zanderlin::network::NetworkInterface> GetLocalIps();
};

} // namespace VyxConfig
