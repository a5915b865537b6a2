#pragma once

#include "vyxmaintenance/LogEntryList.h"
#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Lists the log sources the server offers, with the span each covers.
class CommandListAvailableLogs : public Command
{
public:
    explicit CommandListAvailableLogs(const QString& serverUrl);

    QString Description() const override { return QStringLiteral("ListAvailableLogs"); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    // Empty until the call has succeeded.
    const LogEntryList& GetAvailableLogSources() const { return mAvailableLogSources; }

private:
    LogEntryList mAvailableLogSources;
};

} // namespace vyxmaintenance
