#pragma once

#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Asks for the server's name and versions.
class CommandQueryMachineInformation : public Command
{
public:
    explicit CommandQueryMachineInformation(const QString& serverUrl);

    QString Description() const override { return QStringLiteral("QueryMachineInformation"); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    // Empty until the call has succeeded.
    const QString& GetServiceVersion() const { return mServiceVersion; }
    const QString& GetSoftwareVersion() const { return mSoftwareVersion; }
    const QString& GetServerName() const { return mServerName; }

private:
    QString mServiceVersion;
    QString mSoftwareVersion;
    QString mServerName;
};

} // namespace vyxmaintenance
