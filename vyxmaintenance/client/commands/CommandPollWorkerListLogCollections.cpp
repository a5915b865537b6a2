/*
 * Fills the poll timer's slot with a new CommandListLogCollections per URL, so each result starts
 * empty.
 */
#include "vyxmaintenance/client/commands/CommandPollWorkerListLogCollections.h"

#include "vyxmaintenance/client/commands/CommandListLogCollections.h"

namespace vyxmaintenance
{

void CommandPollWorkerListLogCollections::SlotPoll()
{
    Tick(mpPollTimer, [](const QString& url) { return CommandPtr(new CommandListLogCollections(url)); });
}

} // namespace vyxmaintenance
