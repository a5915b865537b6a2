#pragma once

// gSOAP's WS-Discovery and WS-Addressing plug-ins over this library's generated binding. Only
// the engine's sources include this; nothing above the engine sees gSOAP types.
#include "wsddapi.h"

namespace VyxWsdd
{

// WS-Discovery listens and multicasts on this port, whatever port Probe and Resolve are sent to.
constexpr unsigned short WSDD_MULTICAST_LISTEN_PORT = 3702;
constexpr const char* WSDD_MULTICAST_GROUP = "239.255.255.250";

} // namespace VyxWsdd
