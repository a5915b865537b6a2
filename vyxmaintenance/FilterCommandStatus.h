#pragma once

#include "vyxmaintenance/CommandStatus.h"

namespace vyxmaintenance
{

// Selects task statuses for CommandStatusList::SetFailed and for writing a list to the wire.
// Never owned through this interface, hence the protected destructor.
class FilterCommandStatus
{
public:
    virtual bool Matches(CommandStatusPtr status) = 0;

protected:
    ~FilterCommandStatus() = default;
};

} // namespace vyxmaintenance
