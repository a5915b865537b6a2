#pragma once

#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Deletes every collection kept on the server.
class CommandClearLogEntries : public Command
{
public:
    explicit CommandClearLogEntries(const QString& serverUrl);

    QString Description() const override
    {
        return QStringLiteral("Delete all gathered Maintenance log files.");
    }
    void DoExecute() override;
    CommandPtr Clone() const override;
};

} // namespace vyxmaintenance
