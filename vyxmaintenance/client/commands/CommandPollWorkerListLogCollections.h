#pragma once

#include "vyxmaintenance/client/commands/CommandPollWorker.h"

namespace vyxmaintenance
{

// Asks for the stored collections every 5 s.
class CommandPollWorkerListLogCollections : public CommandPollWorker
{
    Q_OBJECT

public slots:
    void SlotPoll() override;
    void SlotPollLazy() override {}
};

} // namespace vyxmaintenance
