#pragma once

#include "vyxcore/base/ReadWriteObjectPtr.h"
#include "vyxmaintenance/CommandStatusList.h"
#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Fetches the statuses of the tasks the server knows into a list of the command's own.
class CommandLogStatus : public Command
{
public:
    explicit CommandLogStatus(const QString& serverUrl);

    QString Description() const override
    {
        return QStringLiteral("Fetch status of running requests from server.");
    }
    void DoExecute() override;
    CommandPtr Clone() const override;

    // Created empty for each command; filled under its write lock, read under its read lock.
    const VyxCore::TReadWriteObjectPtr<CommandStatusList>& GetCommandStatusList() const
    {
        return mStatusList;
    }

private:
    VyxCore::TReadWriteObjectPtr<CommandStatusList> mStatusList;
};

} // namespace vyxmaintenance
