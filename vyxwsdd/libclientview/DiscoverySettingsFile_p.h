#pragma once

#include "vyxconfig/libvyxconfig/ConfigPath.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerWsddConfig.h"
#include "vyxconfig/libvyxconfig/wsdd/ConfigWsddClient.h"

namespace VyxWsdd
{

// The handler of the discovery settings file in the settings folder, at version 1.0; making it
// first brings a missing or older file up to that version.
inline VyxConfig::ConfigHandlerWsddConfig DiscoverySettingsFile()
{
    return VyxConfig::ConfigHandlerWsddConfig(
        VyxConfig::ConfigPath::GetPath(VyxConfig::ConfigPath::WsddClientConf,
                                       VyxConfig::ConfigPath::ProductBase),
        1.0, VyxConfig::ConfigPath::ProductBase);
}

} // namespace VyxWsdd
