/*
 * Gives each command a pending task status under a fresh UUID and a cancel object, both present
 * before the call starts. Failures pass through Fail, which fills in the message and the task
 * status before setting state 3.
 */
#include "vyxmaintenance/client/commands/Command.h"

#include <QUuid>

#include "vyxmaintenance/gsoap/ProxyConventions.h"

namespace vyxmaintenance
{

Command::Command(const QString& serverUrl, eCommandType type)
    : mpStatus(new CommandStatus(QUuid::createUuid().toString(), QString(), type, cs_pending, 0, 0.0)),
      mServerUrl(serverUrl), mpCancel(std::make_shared<CallCancel>())
{
}

void Command::Cancel()
{
    mpCancel->Cancel();
}

bool Command::WasCancelled() const
{
    return mpCancel->IsCancelled();
}

void Command::Fail(const std::string& cause, const std::string& faultReport)
{
    const std::string text = faultReport.empty() ? cause : cause + "\n" + faultReport;
    mMessages.AddMessage(text, std::string(Description().toUtf8().constData()), VyxCore::Message::Error);
    mpStatus->SetCommandState(cs_failed);
    mpStatus->SetErrorDetails(QString::fromUtf8(cause.c_str()));
    SetState(3);
}

void Command::FailUnreadable(const std::string& cause)
{
    Fail(cause);
    mUnanswered = true;
}

QString StoredTaskDetails(const QString& storedFile, const QString& takenName)
{
    const int slash = storedFile.lastIndexOf(QLatin1Char('/'));
    // "/data/a.zip" with taken name "b.zip" gives: Stored as "a.zip" (b.zip is there) in /data.
    // Each part fills its own literal, so a "%1" inside a file name is never replaced.
    QString details = QStringLiteral("Stored as \"%1\"").arg(storedFile.mid(slash + 1));
    if (!takenName.isEmpty())
    {
        details += QStringLiteral(" (%1 is there)").arg(takenName);
    }
    // For "/a.zip" the slash is at 0 and left(0) would be empty, so the root is written out.
    return details + QStringLiteral(" in %1").arg(slash == 0 ? QStringLiteral("/") : storedFile.left(slash));
}

void RegisterCommandMetaType()
{
    qRegisterMetaType<CommandPtr>("vyxmaintenance::CommandPtr");
}

} // namespace vyxmaintenance
