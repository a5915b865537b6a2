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
// 60 s) current once it has answered its information query. Results come back here on the GUI
// thread, where those of any server but the current one are dropped, and a poll's result is
// shown once a name asked after it has answered with the server's (whether the same server
// answers), or just short of a poll interval after its poll.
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
    // A request the user made for the current server, under the name the status line showed
    // then. The controller holds it until the link decides it: it is sent, or
    // refused for what the status line says, or refused because the server it was made for is
    // no longer the current one. Whatever its kind, it goes only once a name asked after its
    // press has answered with that name: one name serves the presses made before it was asked,
    // none made after. Another name is another server at the address, whatever the record
    // announced or the server answered before. A slow server is waited for; a name that does
    // not come ends the wait within the call's own time-out. Nothing waits in a loop meanwhile.
    enum class Refused
    {
        // The server it was made for is no longer the current one.
        ServerLeft,
        // For what the status line says of the link.
        ByLink,
        // The name asked after the press answered with another name than the one shown then.
        AnotherServer,
        // No name asked after it answered within the call's own time-out.
        NameNotInTime
    };
    struct UserRequest
    {
        // What the log names: "Delete", "Save as", ...
        QString what;
        // The name the status line showed at the press, where the server had vouched for it
        // (ServerLink::NameVouched); empty where it showed none of the server's own.
        QString name;
        // Starts its commands on this controller.
        std::function<void()> send;
        // Tells why it was not sent.
        std::function<void(Refused why)> refuse;
    };
    // Sends the request now, holds it while the server is in doubt or its name is asked for it,
    // or refuses it.
    void Request(const UserRequest& request);
    // Refuses every request held, as the server they were made for leaves.
    void RefuseHeldRequests();
    // A request of the user has waited for the server's name longer than the link's pace
    // explains (a tenth of a poll interval at least): the status line says so.
    bool RequestWaitShown() const;

    // The connection to the current server, as far as is known now.
    const ServerLink& Link() const { return mLink; }
    // Changes the link by the event and decides the requests held by it; returns what it was.
    // While the server is in doubt or silent, only its information's answers and the failures of
    // its requests are passed on; while another record's server is asked, or a moved one is
    // unconfirmed, nothing of the address is polled. A new selection refuses the requests held.
    ServerLink Notice(ServerLink::Event event);
    // The event a failed command of the current server is for its link.
    static ServerLink::Event FailureEvent(const Command& command);
    // The event a failure of the current server is for its link, and noticed there: a call of
    // the doubt's past is no evidence of what the server does now. Returns the former link.
    ServerLink NoticeFailure(const Command& command);
    // How long a name query of the current address may take before it counts as late, and
    // before the client ends it: from the link's recent pace, never less than a poll interval's
    // nine tenths (late) and never more than the call's own time-out (ended).
    std::chrono::milliseconds NameLateBound() const;
    std::chrono::milliseconds NameEndBound() const;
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
    // Whether an answer with this name is the current server's: the name shown (GetServerName)
    // or the one its own record renamed it to; before it has answered with a name since it was
    // selected, also its record's label.
    bool IsServersName(const QString& name) const;
    // The server just selected answered here before with this name: it is shown by it, its
    // lists may show before it answers again, and until it answers, only an answer with its name
    // or its record's is its own; another one is told by SignalServerAnswered, as at a checked
    // address.
    void ExpectServerName(const QString& name);
    // The record of the server just selected announces this name. An answer to its first name
    // query with another names the server; once that first answer has been lost, only an answer
    // with this name is its own (an answer with another is told by SignalServerAnswered, as at a
    // checked address).
    void ExpectRecordName(const QString& name);

    // Asks the server's name, unless a name query of the address is under way: one at a time.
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
    // An answer changed the link's state: a silent server answers again, or its name is late.
    void SignalLinkChanged();
    // A request of the user began or ended waiting for the server's name, or has waited long
    // enough for the status line to say so (RequestWaitShown).
    void SignalRequestsWaiting();

private:
    // A result of the current URL is the current server's unless it comes from pollers released
    // since (a switch away and back).
    void HandleFinished(const CommandPtr& command, bool fromCurrentPollers, bool polled = false);
    // Passes a result of the current server on to the workspace.
    void PassOn(const CommandPtr& command);
    // Whether the poll results held call for a name check now.
    bool IsNameCheckDue() const;
    // When the last result held came: a name asked after it vouches for them all.
    std::chrono::steady_clock::time_point HeldSince() const;
    // The send and receive time-out of a call: the longest a request waits for a name.
    static std::chrono::milliseconds CallTimeout();
    // Asks the name the held results call for, once the collections polled with the tasks have
    // come too, or a tenth of a poll interval later.
    void ScheduleNameCheck();
    // Asks the server's name: at once when no name query of the address is under way, else,
    // when the one under way was asked before `after`, once it has ended.
    void AskName(std::optional<std::chrono::steady_clock::time_point> after);
    // The name query under way ended: results that came before it was asked go on if the
    // server answered with its name; if not, none held goes on, unless a doubt began: its name
    // decides. Requests are decided, and a name wanted after it is asked.
    void EndNameQuery(const CommandPtr& query, bool current);
    // Ends the name query under way without waiting for it (another address, another check).
    void DropNameQuery();
    // Whether the results, the requests or the doubt wait for the name under way, which the
    // client then ends at its bound, to ask again. Elsewhere (a check of the address, a server
    // called silent or unreadable) its own time-out ends it.
    bool IsNameAwaited() const;
    // The link's pace: what the last calls of the address took.
    void NotePace(const Command& command);
    // Passes on the last held poll result of each kind that came before the server's name was
    // asked at `nameAskedAt`; later ones wait for the next name.
    void ReleaseHeld(std::chrono::steady_clock::time_point nameAskedAt);
    // ... those asked just short of a poll interval ago or earlier: the page goes on while the
    // name is on its way.
    void ReleaseOverdue();
    // ... those `released` picks.
    void ReleaseHeld(const std::function<bool(const CommandPtr&)>& released);
    // Times the showing of the oldest result held: just short of a poll interval after its poll.
    void ArmResultsDue();
    // When the oldest request held was made, if any.
    std::optional<std::chrono::steady_clock::time_point> OldestRequestMade() const;
    // Times the refusal of the oldest request held, the call's own time-out after it was made,
    // and the moment the status line says that it waits.
    void ArmRequestsDue();
    // How long a request waits before the status line says so.
    std::chrono::milliseconds RequestWaitBound() const;
    // What the slowest of the last calls of the address took.
    std::chrono::milliseconds Pace() const;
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
    // The names of AcceptRecordName, and of ExpectRecordName until the server has answered with a
    // name since it was selected; until a new server.
    QString mRecordName;
    QString mLabelName;
    // Polls of the server wait for its name, asked after they came: a machine that took the
    // address between two polls shows nothing under its name. A slow name of a server known by
    // its own is no other machine: they wait for it up to just short of a poll interval after
    // they were asked, and are shown then. The lists of a server that has never answered with
    // its name wait for its first name.
    QList<CommandPtr> mHeld;
    QTimer* mpNameCheckDue;
    QTimer* mpResultsDue;
    // The name query of the current address under way, if any: one at a time.
    CommandPtr mNameQuery;
    std::chrono::steady_clock::time_point mNameQueryAt;
    // Someone waits for a name asked after the one under way.
    bool mNameWantedAfter = false;
    // Make the query under way late (ServerLink::Event::NameOverdue), and end it.
    QTimer* mpNameLate;
    QTimer* mpNameEnd;
    // In a doubt whose retry is due: when the retry was asked (unset until it is). Only answers
    // that came after it tell that the server is there now, only its loss decides.
    std::optional<std::chrono::steady_clock::time_point> mRetryAskedAt;
    // ... and its retry lost: an interval was given to the polls to tell whether it answers.
    bool mPollsAwaited = false;
    // What the last calls of the address took: names apart, since a name alone may be slow.
    QList<std::chrono::milliseconds> mCallPace;
    QList<std::chrono::milliseconds> mNamePace;
    struct HeldRequest
    {
        UserRequest request;
        std::chrono::steady_clock::time_point made;
        // A name asked after it was made has ended without sending it, and the client ended it
        // at its bound.
        bool nameEnded = false;
        bool nameEndedLate = false;
        // The answer of the first name asked after it, and whether that is the server the press
        // was for: the name shown then, or another of that server's names.
        std::optional<QString> answered;
        bool answeredByItsServer = false;
    };
    QList<HeldRequest> mHeldRequests;
    // Refuses the requests that have waited the call's own time-out.
    QTimer* mpRequestsDue;
    // The status line says that a request waits.
    QTimer* mpRequestWaitShown;
    // The pollers poll the address in use.
    bool mPolled = false;
    // Since the sources of an address the pollers do not poll were asked last.
    QElapsedTimer mSourcesAsked;
    int mProbeRound = 0;
    int mProbesOpen = 0;
};

} // namespace vyxmaintenance
