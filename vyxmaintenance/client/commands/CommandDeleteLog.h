/*
 * Carries the name of a stored collection from the constructor to the request that DoExecute
 * sends, and keeps it readable for whoever handles the finished command.
 */
#pragma once

#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Deletes one collection kept on the server.
class CommandDeleteLog : public Command
{
public:
    CommandDeleteLog(const QString& serverUrl, const QString& fileName);

    QString Description() const override { return QStringLiteral("Delete stored log file"); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    const QString& GetFileName() const { return mFileName; }

private:
    QString mFileName;
};

} // namespace vyxmaintenance
