#pragma once

#include "vyxmaintenance/client/commands/CommandPollWorker.h"

namespace vyxmaintenance
{

// Asks for the task statuses every 5 s.
class CommandPollWorkerStatus : public CommandPollWorker
{
    Q_OBJECT

public slots:
    void SlotPoll() override;
    void SlotPollLazy() override {}
};

} // namespace vyxmaintenance
