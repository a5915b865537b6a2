#pragma once

#include "vyxmaintenance/LogEntryList.h"
#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Has the server create a collection of the sources that stays on the server.
class CommandCollectLog : public Command
{
public:
    CommandCollectLog(const QString& serverUrl, const LogEntryList& logSources);

    QString Description() const override { return QStringLiteral("Create log collection on server."); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    const LogEntryList& GetLogSources() const { return mLogSources; }

private:
    LogEntryList mLogSources;
};

} // namespace vyxmaintenance
