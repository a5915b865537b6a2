/*
 * Gives each URL a new CommandLogStatus per poll tick, hence a status list of its own.
 */
#include "vyxmaintenance/client/commands/CommandPollWorkerStatus.h"

#include "vyxmaintenance/client/commands/CommandLogStatus.h"

namespace vyxmaintenance
{

void CommandPollWorkerStatus::SlotPoll()
{
    Tick(mpPollTimer, [](const QString& url) { return CommandPtr(new CommandLogStatus(url)); });
}

} // namespace vyxmaintenance
