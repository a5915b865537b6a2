#pragma once

#include <QObject>

#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Runs one command on the thread it has been moved to.
class MaintenanceWorker : public QObject
{
    Q_OBJECT

public:
    explicit MaintenanceWorker(const CommandPtr& command);

public slots:
    void SlotDoWork();

signals:
    void SigWorkFinished(vyxmaintenance::CommandPtr command);

private:
    CommandPtr mpCommand;
};

} // namespace vyxmaintenance
