#pragma once

#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Streams one collection kept on the server into the target folder. Succeeds only once the
// whole file is stored there.
class CommandLogFetch : public Command
{
public:
    CommandLogFetch(const QString& serverUrl, const QString& targetFolder, const QString& fileName);

    QString Description() const override { return QStringLiteral("FetchLogs"); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    const QString& GetTargetFolder() const { return mTargetFolder; }
    const QString& GetFileName() const { return mFileName; }

private:
    QString mTargetFolder;
    QString mFileName;
};

} // namespace vyxmaintenance
