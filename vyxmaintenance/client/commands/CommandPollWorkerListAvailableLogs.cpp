#include "vyxmaintenance/client/commands/CommandPollWorkerListAvailableLogs.h"

#include "vyxmaintenance/client/commands/CommandListAvailableLogs.h"
#include "vyxmaintenance/client/commands/CommandQueryMachineInformation.h"

namespace vyxmaintenance
{

void CommandPollWorkerListAvailableLogs::SlotPollLazy()
{
    // The name first: another machine may have taken the address since.
    Tick(mpLazyTimer,
         [](const QString& url)
         {
             return QList<CommandPtr>{CommandPtr(new CommandQueryMachineInformation(url)),
                                      CommandPtr(new CommandListAvailableLogs(url))};
         });
}

} // namespace vyxmaintenance
