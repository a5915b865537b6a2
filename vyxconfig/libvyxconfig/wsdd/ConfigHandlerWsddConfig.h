#pragma once

#include "vyxconfig/libvyxconfig/wsdd/ConfigHandlerBase.h"

namespace VyxConfig
{

// The handler of the discovery settings file. Made with a version, it first brings an older
// file up to that version: a missing file is taken from the plain-text "mos_services.cfg",
// an older one is kept as "<file>.backup" and read as such text; the entries land in the
// group "WsddClient" without a settings name.
class ConfigHandlerWsddConfig : public ConfigHandlerBase
{
public:
    ConfigHandlerWsddConfig(const QString& path, double version, ConfigPath::eConfigProduct product);

protected:
    void convertConfigFileToVersion() const override;
};

} // namespace VyxConfig
