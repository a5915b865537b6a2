#pragma once

#include <QStringList>

#include "vyxmaintenance/client/commands/Command.h"

namespace vyxmaintenance
{

// Lists the names of the collections kept on the server.
class CommandListLogCollections : public Command
{
public:
    explicit CommandListLogCollections(const QString& serverUrl);

    QString Description() const override { return QStringLiteral("ListLogCollections"); }
    void DoExecute() override;
    CommandPtr Clone() const override;

    // Empty until the call has succeeded.
    const QStringList& GetLogCollections() const { return mLogCollections; }

private:
    QStringList mLogCollections;
};

} // namespace vyxmaintenance
