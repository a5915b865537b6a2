/*
 * Runs a command synchronously inside a slot, then emits the finished signal, even when the
 * command is null.
 */
#include "vyxmaintenance/client/commands/MaintenanceWorker.h"

namespace vyxmaintenance
{

MaintenanceWorker::MaintenanceWorker(const CommandPtr& command) : QObject(nullptr), mpCommand(command) {}

void MaintenanceWorker::SlotDoWork()
{
    if (mpCommand)
    {
        mpCommand->DoExecute();
    }
    emit SigWorkFinished(mpCommand);
}

} // namespace vyxmaintenance
