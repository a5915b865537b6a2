#include "vyxmaintenance/client/commands/CommandPollWorkerListAvailableLogs.h"

#include "vyxmaintenance/client/commands/CommandListAvailableLogs.h"

namespace vyxmaintenance
{

void CommandPollWorkerListAvailableLogs::SlotPollLazy()
{
    Tick(mpLazyTimer, [](const QString& url) { return CommandPtr(new CommandListAvailableLogs(url)); });
}

} // namespace vyxmaintenance
