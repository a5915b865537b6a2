#include "vyxmaintenance/client/commands/Command.h"

#include <QUuid>

namespace vyxmaintenance
{

Command::Command(const QString& serverUrl, eCommandType type)
    : mpStatus(new CommandStatus(QUuid::createUuid().toString(), QString(), type, cs_pending, 0, 0.0)),
      mServerUrl(serverUrl)
{
}

void Command::Fail(const std::string& reason)
{
    mMessages.AddMessage(reason, std::string(Description().toUtf8().constData()), VyxCore::Message::Error);
    SetState(3);
}

void RegisterCommandMetaType()
{
    qRegisterMetaType<CommandPtr>("vyxmaintenance::CommandPtr");
}

} // namespace vyxmaintenance
