#include "vyxmaintenance/client/commands/Command.h"

#include <QUuid>

#include "vyxmaintenance/wsstreaming/DownloadTarget.h"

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

void Command::FinishDownload(vyxwsstreaming::DownloadTarget& target)
{
    std::string reason;
    if (target.Commit(reason))
    {
        SetState(2);
    }
    else
    {
        Fail(reason);
    }
}

void RegisterCommandMetaType()
{
    qRegisterMetaType<CommandPtr>("vyxmaintenance::CommandPtr");
}

} // namespace vyxmaintenance
