#pragma once

#include "vyxmaintenance/client/commands/CommandPollWorker.h"

namespace vyxmaintenance
{

// Asks for the server's available log sources every 60 s.
class CommandPollWorkerListAvailableLogs : public CommandPollWorker
{
    Q_OBJECT

public slots:
    void SlotPoll() override {}
    void SlotPollLazy() override;
};

} // namespace vyxmaintenance
