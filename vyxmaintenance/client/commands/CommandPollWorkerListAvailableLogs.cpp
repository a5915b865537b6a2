#include "vyxmaintenance/client/commands/CommandPollWorkerListAvailableLogs.h"

#include "vyxmaintenance/client/commands/CommandListAvailableLogs.h"

namespace vyxmaintenance
{

void CommandPollWorkerListAvailableLogs::SlotPollLazy()
{
    // The controller asks the server's name after the list has come, before it is shown.
    Tick(mpLazyTimer, [](const QString& url) { return CommandPtr(new CommandListAvailableLogs(url)); });
}

} // namespace vyxmaintenance
