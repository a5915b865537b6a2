#pragma once

#include "vyxmaintenance/LogEntryList.h"
#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Has the server gather the logs of the sources into a collection and streams it into the
// target folder. Succeeds only once the whole file is stored there.
class CommandLogGather : public Command
{
public:
    CommandLogGather(const QString& serverUrl, const QString& targetFolder, const LogEntryList& logSources);

    QString Description() const override { return QStringLiteral("GatherLogs"); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    const QString& GetTargetFolder() const { return mTargetFolder; }
    const LogEntryList& GetLogSources() const { return mLogSources; }

private:
    QString mTargetFolder;
    LogEntryList mLogSources;
};

} // namespace vyxmaintenance
