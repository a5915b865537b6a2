#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <boost/shared_ptr.hpp>

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QStringList>

#include "vyxmaintenance/CommandStatus.h"
#include "vyxmaintenance/LogEntryList.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxmaintenance/client/commands/ServerLink.h"

namespace VyxCore
{
class QThreadWrapper;
}

class QTimer;

namespace vyxmaintenance
{

class CommandLogStatus;
class CommandQueryMachineInformation;
class CommandPollWorker;
class ServerConnection;

// Every gather, download and deletion of every controller ends here as well, whichever server
// is current then and also once its controller is gone, so that no outcome of a request of the
// user is lost. GUI thread.
class TransferOutcomes : public QObject
{
    Q_OBJECT

public:
    static TransferOutcomes* Instance();

signals:
    void SignalTransferFinished(vyxmaintenance::CommandPtr command);
    void SignalDeletionFinished(vyxmaintenance::CommandPtr command);
};

// The workspace's one way to the maintenance service of the selected server. Every Start
// operation runs its command on a thread of its own; three pollers, each on a thread of its own, of the
// current server keep its task statuses and collections (every 5 s) and its log sources (every
// 60 s, after its information: whether the same server answers) current once it has answered
// its information query. Results come back here on the GUI thread, where those of any server
// but the current one are dropped.
//
// Everything, signals included, happens on the GUI thread.
class MaintenanceController : public QObject
{
    Q_OBJECT

public:
    // Throws std::runtime_error("Your URL is not formatted correctly!") for a URL that does
    // not name a numeric host and a port of one to four digits.
    MaintenanceController(const QString& url, const QString& serverName, const QString& softwareVersion,
                          const QString& serviceVersion);
    // Returns at once, also while a poll waits for a silent server: the polling thread ends
    // after that call and then goes away by itself. Running user commands are not waited for.
    ~MaintenanceController() override;

    // For the end of the program, once every controller has been deleted: ends every command
    // and poll still running, also those of controllers deleted before, by shutting down their
    // connections (a download then removes its partial file), and joins their threads. Returns
    // within about `timeoutMs` against any server that has accepted the connection; a thread
    // still connecting is waited for up to the connect time-out. GUI thread only.
    static void EndAllThreads(int timeoutMs);

    // Switches to another server; the same URL keeps the current record. Throws like the
    // constructor, keeping the current server. The former server is polled no more: its
    // pollers and their thread go as at destruction, and fresh ones start for the new server, so
    // that a poll the former server holds up delays nothing of the new one.
    void ResetServerConnection(const QString& url, const QString& serverName, const QString& softwareVersion,
                               const QString& serviceVersion);
    // The current server answers at another address now: switches there as ResetServerConnection
    // does, keeping its name and versions, and a version mismatch it was already warned of is
    // not warned of again. The polls keep their schedule. A server that has answered before is
    // used at its new address only once the server there has answered its information query
    // with the server's name: that answer starts its polls, any other name is told by
    // SignalAnotherServerAnswers. One that has not answered yet is polled there once it
    // answers, as at its first address.
    // Throws like the constructor, keeping the current address; the link then looks for the
    // server elsewhere (ServerLink::Event::UnusableAddress).
    void MoveServerConnection(const QString& url);
    // A record of another endpoint names the address in use: the server there may be another
    // machine. Until the workspace has taken its answer to a fresh information query
    // (TakeServerAnswer), nothing of the address is polled and results of commands started
    // before are dropped; SignalServerAnswered tells the answer.
    void ConfirmServerIdentity();
    // The answer told by SignalServerAnswered is the current server's again (its version is
    // checked as for a move), or a new server's, which then replaces the current record with
    // the name and versions it reported. Either way its address is polled from now on. The
    // link has taken the answer by then (ServerLink::Event::AnswerTaken).
    void TakeServerAnswer(bool asNewServer);
    // A request the user made for the current server. The controller holds it until the link
    // decides it: it is sent, or refused for what the status line says, or refused because the
    // server it was made for is no longer the current one. Whatever its kind, it goes only once
    // the address has answered with the server's name since the last result was shown, at the
    // cost of one name asked at most, and it is decided within two poll intervals. Nothing
    // waits in a loop meanwhile.
    struct UserRequest
    {
        // What the log names: "Delete", "Save as", ...
        QString what;
        // Starts its commands on this controller.
        std::function<void()> send;
        // Tells why it was not sent: the link's state, or that its server left.
        std::function<void(bool serverLeft)> refuse;
    };
    // Sends the request now, holds it while the server is in doubt or its name is asked for it,
    // or refuses it.
    void Request(const UserRequest& request);
    // Refuses every request held, as the server they were made for leaves.
    void RefuseHeldRequests();

    // The connection to the current server, as far as is known now.
    const ServerLink& Link() const { return mLink; }
    // Changes the link by the event and decides the requests held by it; returns what it was.
    // While the server is in doubt or silent, only its information's answers and the failures of
    // its requests are passed on; while another record's server is asked, or a moved one is
    // unconfirmed, nothing of the address is polled. A new selection refuses the requests held.
    ServerLink Notice(ServerLink::Event event);
    // The event a failed command of the current server is for its link.
    static ServerLink::Event FailureEvent(const Command& command);
    // Asks each address for the server's information at once: SignalAddressAnswered tells the
    // first that answers with the server's name, SignalAddressesSilent that none did. A new
    // round, a reset and a move drop the results of the former round.
    void ProbeAddresses(const QStringList& urls);
    QString GetUrl() const;
    QString GetServerName() const;
    // The server's own record now labels it with this name: it may have been renamed. An answer
    // with this name is the server's as well as one with the name it is known by, here or where
    // it moves; the name it answers with is the one it is known by from then on.
    void AcceptRecordName(const QString& name);
    // Whether an answer with this name is the current server's.
    bool IsServersName(const QString& name) const;
    // The server just selected answered here before with this name: only an answer with its
    // name or its record's is its own; another one is told by SignalServerAnswered, as at a
    // checked address.
    void ExpectServerName(const QString& name);

    void StartQueryMachineInformation();
    // The link's interval passed without the answer it waits for: asks the server's name again,
    // and, while the pollers do not poll the address (its name has not started them, or another
    // record's server is asked), its sources once every poll interval of the sources, whose
    // loss lets a silent server go.
    void AskAgain();
    // The transfer started, so that its outcome can be told apart from others'.
    CommandPtr StartGatherLogs(const QString& targetFolder, const LogEntryList& logSources);
    CommandPtr StartFetchLogs(const QString& targetFolder, const QString& fileName);
    void StartListAvailableLogs();
    void StartListLogCollections();
    CommandPtr StartDeleteLog(const QString& fileName);
    CommandPtr StartClearLogEntries();
    void StartCollectLog(const LogEntryList& logSources);

signals:
    void SignalListAvailableLogsFinished(vyxmaintenance::LogEntryList logSources);
    void SignalListLogConnectionsFinished(QStringList logCollections);
    void SignalCommandStatusListUpdate(QString url, QList<vyxmaintenance::CommandStatusPtr> statuses);
    void SignalCommandHandlingFailed(vyxmaintenance::CommandPtr command);
    void SignalStartPolling();
    // The server at the address in use answered the information query of ConfirmServerIdentity
    // with this name, or answered at all with another name than the current server's.
    void SignalServerAnswered(QString name);
    // The current server has answered its information query with the name it now has.
    void SignalServerNamed(QString name);
    // The server at the address the current server moved to answered with another name: it is
    // not polled, and nothing is taken from the answer.
    void SignalAnotherServerAnswers(QString name);
    void SignalAddressAnswered(QString url);
    void SignalAddressesSilent();
    // An answer changed the link's state: a silent server answers again.
    void SignalLinkChanged();

private:
    // A result of the current URL is the current server's unless it comes from pollers released
    // since (a switch away and back).
    void HandleFinished(const CommandPtr& command, bool fromCurrentPollers, bool polled = false);
    // Passes a result of the current server on to the workspace.
    void PassOn(const CommandPtr& command);
    // Whether the poll results held call for a name check now.
    bool IsNameCheckDue() const;
    // Starts the name check the held results call for, once the collections polled with the
    // tasks have come too, or a tenth of a poll interval later.
    void ScheduleNameCheck();
    // Asks the server's name for the poll results held until then; one check runs at a time,
    // for as long as its call takes.
    void StartNameCheck();
    // The name check answered: results that came before it was asked go on if the server
    // answered with its name; if not, none held goes on, unless a doubt began: its name decides.
    void EndNameCheck(const CommandPtr& check);
    // Passes on the last held poll result of each kind that came before the server's name was
    // asked at `nameAskedAt`; later ones wait for the next name.
    void ReleaseHeld(std::chrono::steady_clock::time_point nameAskedAt);
    // ... those asked just short of a poll interval ago or earlier, while the name is late.
    void ReleaseOverdue();
    // ... those `released` picks.
    void ReleaseHeld(const std::function<bool(const CommandPtr&)>& released);
    // Asks the server's name, noting when: the wait for it is bounded.
    void AskName(const CommandPtr& query, const std::function<void(vyxmaintenance::CommandPtr)>& finished);
    // The oldest thing that waits for the server's name now: its first name, a result held or a
    // request; none in other states, which bound their own waits.
    std::optional<std::chrono::steady_clock::time_point> OldestNameWait() const;
    // Times the end of the oldest wait for the name: just short of a poll interval after it began.
    void ArmNameOverdue();
    // Times the refusal of the oldest request held: two poll intervals after it was made.
    void ArmRequestsDue();
    void StartThreadedCommandHandling(const CommandPtr& command);
    // Runs the command on a thread of its own; `finished` gets it back on the GUI thread.
    void StartThread(const CommandPtr& command,
                     const std::function<void(vyxmaintenance::CommandPtr)>& finished);
    void HandleProbe(const CommandPtr& command, int round);
    // The information answer of the current server: version check, name and polls.
    void TakeInformation(const boost::shared_ptr<CommandQueryMachineInformation>& information);
    // Nothing of the address in use is polled or taken until TakeServerAnswer: commands started
    // before are no longer the current server's.
    void HoldAddress();
    // When each poller's next ticks are due, for pollers that take over their schedule.
    QList<QPair<int, int>> PollersDue() const;
    // Fresh pollers; `firstDelays` gives each one's first poll and lazy delays, in order.
    void StartPollingThread(const QList<QPair<int, int>>& firstDelays = {});
    // Talks to the connection's server from now on, with fresh pollers; the former ones go.
    void SwitchConnection(ServerConnection* connection, const QList<QPair<int, int>>& firstDelays = {});
    // Stops the pollers and lets their thread end after the poll in progress, without waiting.
    void ReleasePollingThread();
    void UpdateCommandListStatuus(const boost::shared_ptr<CommandLogStatus>& command);
    // An answer of the current server other than its information, as evidence for the link.
    void NoticeAnswer(ServerLink::Event event);
    // Sends, refuses or keeps each request held, as the link now says; a request that waits for
    // the server's name has it asked.
    void DecideRequests();

    boost::shared_ptr<ServerConnection> mpServerConnection;
    // Held by pointer: it is released by its own thread's end, not by this destructor.
    QList<VyxCore::QThreadWrapper*> mPollingThreads;
    QList<CommandPollWorker*> mPollWorkers;
    // Counts the polling threads started; results of earlier ones are not the current server's.
    int mPollGeneration = 0;
    // The service version of the current server that the mismatch warning has named.
    QString mMismatchWarned;
    ServerLink mLink;
    // Counts the changes of the server behind the URL in use; user commands started before
    // the last one are not the current server's.
    int mServerGeneration = 0;
    // The answer SignalServerAnswered told, until it is taken.
    boost::shared_ptr<CommandQueryMachineInformation> mPendingAnswer;
    // The names of AcceptRecordName and ExpectServerName, until a new server.
    QString mRecordName;
    QString mExpectedName;
    // Task and collection polls of the server wait for its name, asked after they came: a machine
    // that took the address between two polls shows nothing under its name. A slow name is no
    // other machine: they wait for it up to just short of a poll interval after they were asked,
    // and are shown then while the status line says its name is awaited.
    QList<CommandPtr> mHeld;
    // The name check under way, if any, and the one due.
    CommandPtr mNameCheck;
    QTimer* mpNameCheckDue;
    // The name queries of the current address under way, and when each was asked.
    struct NameAsked
    {
        CommandPtr query;
        std::chrono::steady_clock::time_point at;
    };
    QList<NameAsked> mNamesAsked;
    // Ends a wait for the name that has lasted a poll interval (ServerLink::Event::NameOverdue).
    QTimer* mpNameOverdue;
    // The address answered with the server's name after the last result was passed on.
    bool mNamedSinceShown = false;
    struct HeldRequest
    {
        UserRequest request;
        // The server's name has been asked since it was made.
        bool nameAsked = false;
        std::chrono::steady_clock::time_point made;
    };
    QList<HeldRequest> mHeldRequests;
    // Refuses the requests that have waited two poll intervals.
    QTimer* mpRequestsDue;
    // The pollers poll the address in use.
    bool mPolled = false;
    // Since the sources of an address the pollers do not poll were asked last.
    QElapsedTimer mSourcesAsked;
    int mProbeRound = 0;
    int mProbesOpen = 0;
};

} // namespace vyxmaintenance
