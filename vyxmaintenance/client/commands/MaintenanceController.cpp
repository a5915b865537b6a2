#include "vyxmaintenance/client/commands/MaintenanceController.h"

#include <algorithm>
#include <memory>

#include <QDeadlineTimer>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "vyxcore/base/LogRecord.h"
#include "vyxcore/runtime/QThreadWrapper.h"
#include "vyxgui/Messagebox.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/client/commands/CommandClearLogEntries.h"
#include "vyxmaintenance/client/commands/CommandCollectLog.h"
#include "vyxmaintenance/client/commands/CommandDeleteLog.h"
#include "vyxmaintenance/client/commands/CommandListAvailableLogs.h"
#include "vyxmaintenance/client/commands/CommandListLogCollections.h"
#include "vyxmaintenance/client/commands/CommandLogFetch.h"
#include "vyxmaintenance/client/commands/CommandLogGather.h"
#include "vyxmaintenance/client/commands/CommandLogStatus.h"
#include "vyxmaintenance/client/commands/CommandPollWorkerListAvailableLogs.h"
#include "vyxmaintenance/client/commands/CommandPollWorkerListLogCollections.h"
#include "vyxmaintenance/client/commands/CommandPollWorkerStatus.h"
#include "vyxmaintenance/client/commands/CommandQueryMachineInformation.h"
#include "vyxmaintenance/client/commands/MaintenanceWorker.h"
#include "vyxmaintenance/client/commands/ServerConnection.h"

namespace vyxmaintenance
{
namespace
{
const char* const Component = "Maintenance Client";
const char* const ClientServiceVersion = "1.0";

// The threads of every controller that may still run, for EndAllThreads; GUI thread only.
// Entries turn null once the GUI thread's loop has deleted their object.
QList<QPointer<QThread>>& CommandThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

QList<QPointer<VyxCore::QThreadWrapper>>& ReleasedPollingThreads()
{
    static QList<QPointer<VyxCore::QThreadWrapper>> threads;
    return threads;
}

// How long a result, a request or a first name waits for the server's name before the status
// line says it is awaited and the result is shown: just short of a poll interval after the poll
// was asked, so that a change of the page waits less than two intervals after the one before,
// whatever the phase of the polls.
std::chrono::milliseconds NameWaitBound()
{
    return std::chrono::milliseconds(CommandPollWorker::PollInterval() * 9 / 10);
}

template <typename T> void DropDeleted(QList<QPointer<T>>& list)
{
    list.removeAll(QPointer<T>());
}

// Lives on the polling thread and is deleted there once the thread's loop has ended; it then
// hands the thread's owner to the GUI thread for deletion, where joining takes no time.
class PollingThreadReleaser : public QObject
{
public:
    explicit PollingThreadReleaser(VyxCore::QThreadWrapper* thread) : mpThread(thread) {}
    ~PollingThreadReleaser() override { mpThread->deleteLater(); }

private:
    VyxCore::QThreadWrapper* mpThread;
};
} // namespace

TransferOutcomes* TransferOutcomes::Instance()
{
    static TransferOutcomes outcomes;
    return &outcomes;
}

MaintenanceController::MaintenanceController(const QString& url, const QString& serverName,
                                             const QString& softwareVersion, const QString& serviceVersion)
    : QObject(nullptr),
      mpServerConnection(new ServerConnection(url, serverName, softwareVersion, serviceVersion)),
      mpNameCheckDue(new QTimer(this)), mpNameOverdue(new QTimer(this)), mpRequestsDue(new QTimer(this))
{
    mpNameCheckDue->setSingleShot(true);
    mpNameOverdue->setSingleShot(true);
    // Bounds the user sees: no coarse timer's slack on them.
    mpNameOverdue->setTimerType(Qt::PreciseTimer);
    connect(mpNameOverdue, &QTimer::timeout, this,
            [this]
            {
                const std::optional<std::chrono::steady_clock::time_point> oldest = OldestNameWait();
                if (!oldest || std::chrono::steady_clock::now() - *oldest < NameWaitBound())
                {
                    ArmNameOverdue();
                    return;
                }
                const QPointer<MaintenanceController> self(this);
                if (mLink.state != ServerLink::State::NameLate)
                {
                    NoticeAnswer(ServerLink::Event::NameOverdue);
                }
                if (self && mLink.state == ServerLink::State::NameLate)
                {
                    // The page goes on showing what the server reports, each result an interval
                    // after it was asked at the latest; the status line says its name is awaited.
                    ReleaseOverdue();
                }
            });
    mpRequestsDue->setSingleShot(true);
    mpRequestsDue->setTimerType(Qt::PreciseTimer);
    connect(mpRequestsDue, &QTimer::timeout, this, &MaintenanceController::DecideRequests);
    connect(mpNameCheckDue, &QTimer::timeout, this,
            [this]
            {
                if (!mNameCheck && mLink.state == ServerLink::State::Answering && IsNameCheckDue())
                {
                    StartNameCheck();
                }
            });
    RegisterCommandMetaType();
    StartPollingThread();
}

MaintenanceController::~MaintenanceController()
{
    ReleasePollingThread();
}

void MaintenanceController::ReleasePollingThread()
{
    for (CommandPollWorker* poller : mPollWorkers)
    {
        poller->Stop();
        // Its last result is still logged, but taken for no current server's.
        disconnect(this, nullptr, poller, nullptr);
    }
    mPollWorkers.clear();
    // Joining here could wait for a poll of a silent server until its time-outs: the thread
    // is told to quit once the slot in progress returns, and is released from its own end.
    DropDeleted(ReleasedPollingThreads());
    for (VyxCore::QThreadWrapper* thread : std::as_const(mPollingThreads))
    {
        ReleasedPollingThreads().append(thread);
        PollingThreadReleaser* releaser = new PollingThreadReleaser(thread);
        thread->AddObject(releaser);
        QMetaObject::invokeMethod(
            releaser, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    }
    mPollingThreads.clear();
}

void MaintenanceController::EndAllThreads(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto allEnded = []
    {
        for (const QPointer<QThread>& thread : std::as_const(CommandThreads()))
        {
            if (thread && !thread->wait(QDeadlineTimer(0)))
            {
                return false;
            }
        }
        for (const QPointer<VyxCore::QThreadWrapper>& thread : std::as_const(ReleasedPollingThreads()))
        {
            if (thread && !thread->WaitForEnd(0))
            {
                return false;
            }
        }
        return true;
    };
    // Again and again: a call may connect after a round, or a poll tick start its next command.
    bool ended = allEnded();
    while (!ended && !deadline.hasExpired())
    {
        CancelOpenConnections();
        QThread::msleep(5);
        ended = allEnded();
    }
    if (!ended)
    {
        VYX_LOG(2, 0, Component, "A maintenance request is still connecting; waiting for it to end.");
        while (!allEnded())
        {
            CancelOpenConnections();
            QThread::msleep(20);
        }
    }
    // No event loop runs any more to delete them.
    for (const QPointer<QThread>& thread : std::as_const(CommandThreads()))
    {
        delete thread.data();
    }
    CommandThreads().clear();
    for (const QPointer<VyxCore::QThreadWrapper>& thread : std::as_const(ReleasedPollingThreads()))
    {
        delete thread.data();
    }
    ReleasedPollingThreads().clear();
}

void MaintenanceController::ResetServerConnection(const QString& url, const QString& serverName,
                                                  const QString& softwareVersion,
                                                  const QString& serviceVersion)
{
    if (url == mpServerConnection->mUrl)
    {
        return;
    }
    std::unique_ptr<ServerConnection> connection(
        new ServerConnection(url, serverName, softwareVersion, serviceVersion));
    RefuseHeldRequests();
    SwitchConnection(connection.release());
    mMismatchWarned.clear();
    mLink = mLink.Next(ServerLink::Event::Selected);
    mRecordName.clear();
    mExpectedName.clear();
    ++mServerGeneration;
    ++mProbeRound;
    mPendingAnswer.reset();
}

void MaintenanceController::ConfirmServerIdentity()
{
    Notice(ServerLink::Event::OtherRecordAtAddress);
    StartQueryMachineInformation();
}

void MaintenanceController::HoldAddress()
{
    ++mServerGeneration;
    mPendingAnswer.reset();
    mNamedSinceShown = false;
    if (mPolled)
    {
        // Fresh pollers without the address, on the former ones' schedule.
        SwitchConnection(new ServerConnection(*mpServerConnection), PollersDue());
    }
}

ServerLink MaintenanceController::Notice(ServerLink::Event event)
{
    const ServerLink former = mLink;
    if (event == ServerLink::Event::Selected)
    {
        RefuseHeldRequests();
    }
    mLink = mLink.Next(event);
    if (mLink.IsChecking() && !former.IsChecking())
    {
        HoldAddress();
    }
    if (former.state == ServerLink::State::InDoubt && mLink.state != ServerLink::State::InDoubt &&
        mLink.state != ServerLink::State::Answering)
    {
        // The polls held in the doubt are no one's for sure.
        mHeld.clear();
    }
    else if (former.state == ServerLink::State::NameLate && mLink.state == ServerLink::State::NameUnreadable)
    {
        // Shown as it came from now on, under the status line's word.
        ReleaseHeld([](const CommandPtr&) { return true; });
    }
    else if (former.state == ServerLink::State::NameLate && mLink.state != ServerLink::State::NameLate &&
             mLink.state != ServerLink::State::Answering && mLink.state != ServerLink::State::InDoubt)
    {
        mHeld.clear();
    }
    if (event == ServerLink::Event::NameUnanswered || mLink.state == ServerLink::State::InDoubt ||
        mLink.state == ServerLink::State::Silent || mLink.state == ServerLink::State::NameUnreadable ||
        mLink.state == ServerLink::State::NameLate || mLink.IsChecking() || mLink.IsMoved())
    {
        // Its name answered before counts no more: it went unanswered since, or is in question.
        mNamedSinceShown = false;
    }
    DecideRequests();
    return former;
}

void MaintenanceController::NoticeAnswer(ServerLink::Event event)
{
    if (Notice(event).state != mLink.state)
    {
        emit SignalLinkChanged();
    }
}

void MaintenanceController::Request(const UserRequest& request)
{
    mHeldRequests.append({request, false, std::chrono::steady_clock::now()});
    DecideRequests();
}

void MaintenanceController::RefuseHeldRequests()
{
    const QList<HeldRequest> refused = mHeldRequests;
    mHeldRequests.clear();
    for (const HeldRequest& held : refused)
    {
        VYX_LOG(3, 0, Component,
                QStringLiteral("%1 for %2 not sent: it is no longer the current server.")
                    .arg(held.request.what, mpServerConnection->mServerName));
        held.request.refuse(true);
    }
}

void MaintenanceController::DecideRequests()
{
    // A server let go tells why as it goes; its requests go with it.
    if (!mHeldRequests.isEmpty() && mLink.state != ServerLink::State::Dropped)
    {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        const std::chrono::milliseconds bound(2 * CommandPollWorker::PollInterval());
        const QList<HeldRequest> held = mHeldRequests;
        mHeldRequests.clear();
        QList<HeldRequest> waiting;
        QList<HeldRequest> refused;
        QList<HeldRequest> sent;
        bool ask = false;
        for (HeldRequest one : held)
        {
            if (mLink.RefusesRequests())
            {
                refused << one;
            }
            else if (mNamedSinceShown)
            {
                sent << one;
            }
            else if (now - one.made >= bound)
            {
                // Two intervals without its name: the user is told rather than kept waiting.
                refused << one;
            }
            else if (mLink.HoldsRequests() || !mNamesAsked.isEmpty())
            {
                // The doubt's name, or the one under way, answers for it.
                one.nameAsked = true;
                waiting << one;
            }
            else if (one.nameAsked)
            {
                // The name asked for it went unanswered: the address may be another machine's.
                refused << one;
            }
            else
            {
                one.nameAsked = true;
                ask = true;
                waiting << one;
            }
        }
        // Made while these were decided, they come after them.
        mHeldRequests = waiting + mHeldRequests;
        const QPointer<MaintenanceController> self(this);
        for (const HeldRequest& one : std::as_const(refused))
        {
            VYX_LOG(3, 0, Component,
                    QStringLiteral("%1 for %2 not sent: the server may not be sent requests now.")
                        .arg(one.request.what, mpServerConnection->mServerName));
            one.request.refuse(false);
        }
        for (const HeldRequest& one : std::as_const(sent))
        {
            one.request.send();
        }
        if (!self)
        {
            return;
        }
        if (ask)
        {
            // Once for the requests decided now; a doubt asks by itself.
            StartNameCheck();
        }
    }
    ArmRequestsDue();
    ArmNameOverdue();
}

void MaintenanceController::ArmRequestsDue()
{
    if (mHeldRequests.isEmpty())
    {
        mpRequestsDue->stop();
        return;
    }
    std::chrono::steady_clock::time_point oldest = mHeldRequests.first().made;
    for (const HeldRequest& one : std::as_const(mHeldRequests))
    {
        oldest = std::min(oldest, one.made);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        oldest + std::chrono::milliseconds(2 * CommandPollWorker::PollInterval()) -
        std::chrono::steady_clock::now());
    mpRequestsDue->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
}

std::optional<std::chrono::steady_clock::time_point> MaintenanceController::OldestNameWait() const
{
    std::optional<std::chrono::steady_clock::time_point> oldest;
    const auto consider = [&oldest](std::chrono::steady_clock::time_point at)
    {
        if (!oldest || at < *oldest)
        {
            oldest = at;
        }
    };
    if (mLink.state == ServerLink::State::Connecting)
    {
        for (const NameAsked& asked : mNamesAsked)
        {
            consider(asked.at);
        }
    }
    else if (mLink.state == ServerLink::State::Answering || mLink.state == ServerLink::State::NameLate)
    {
        // From when the poll was asked: shown within an interval of it, a change waits no more
        // than two intervals after the one before.
        for (const CommandPtr& held : mHeld)
        {
            consider(held->AskedAt());
        }
        for (const HeldRequest& one : mHeldRequests)
        {
            if (one.nameAsked && mLink.state == ServerLink::State::Answering)
            {
                consider(one.made);
            }
        }
    }
    return oldest;
}

void MaintenanceController::ArmNameOverdue()
{
    const std::optional<std::chrono::steady_clock::time_point> oldest = OldestNameWait();
    if (!oldest)
    {
        mpNameOverdue->stop();
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        *oldest + NameWaitBound() - std::chrono::steady_clock::now());
    mpNameOverdue->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
}

ServerLink::Event MaintenanceController::FailureEvent(const Command& command)
{
    typedef ServerLink::Event Event;
    if (command.IsType(ct_querymachinfo))
    {
        return Event::NameUnanswered;
    }
    if (command.IsType(ct_listlogfiles))
    {
        return command.IsUnanswered() ? Event::SourcesUnanswered : Event::SourcesRefused;
    }
    return command.IsUnanswered() ? Event::RequestUnanswered : Event::RequestRefused;
}

QList<QPair<int, int>> MaintenanceController::PollersDue() const
{
    QList<QPair<int, int>> due;
    for (const CommandPollWorker* poller : std::as_const(mPollWorkers))
    {
        due << qMakePair(poller->PollDueInMs(), poller->LazyDueInMs());
    }
    return due;
}

void MaintenanceController::TakeServerAnswer(bool asNewServer)
{
    if (!mPendingAnswer)
    {
        return;
    }
    const boost::shared_ptr<CommandQueryMachineInformation> information = mPendingAnswer;
    mPendingAnswer.reset();
    if (asNewServer)
    {
        RefuseHeldRequests();
    }
    mNamedSinceShown = true;
    Notice(ServerLink::Event::AnswerTaken);
    if (asNewServer)
    {
        mRecordName.clear();
        mExpectedName.clear();
        mpServerConnection.reset(new ServerConnection(mpServerConnection->mUrl, information->GetServerName(),
                                                      information->GetSoftwareVersion(),
                                                      information->GetServiceVersion()));
        mMismatchWarned.clear();
    }
    TakeInformation(information);
}

void MaintenanceController::ProbeAddresses(const QStringList& urls)
{
    const int round = ++mProbeRound;
    mProbesOpen = 0;
    for (const QString& url : urls)
    {
        if (!ServerConnection::IsValidUrl(url))
        {
            continue;
        }
        ++mProbesOpen;
        StartThread(CommandPtr(new CommandQueryMachineInformation(url)),
                    [this, round](vyxmaintenance::CommandPtr command) { HandleProbe(command, round); });
    }
}

void MaintenanceController::HandleProbe(const CommandPtr& command, int round)
{
    if (round != mProbeRound || !command)
    {
        return;
    }
    --mProbesOpen;
    const boost::shared_ptr<CommandQueryMachineInformation> information =
        boost::static_pointer_cast<CommandQueryMachineInformation>(command);
    // The name the server is known by when the answer comes.
    const QString name = mpServerConnection->mServerName;
    if (command->GetState() == 2 && IsServersName(information->GetServerName()))
    {
        // The first that answers; the others of the round no longer count.
        ++mProbeRound;
        emit SignalAddressAnswered(command->GetServerUrl());
        return;
    }
    VYX_LOG(5, 0, Component,
            QStringLiteral("%1 is not at %2: %3")
                .arg(name, command->GetServerUrl(),
                     command->GetState() == 2
                         ? QStringLiteral("the server there is %1").arg(information->GetServerName())
                         : command->Messages().GetAsString()));
    if (mProbesOpen == 0)
    {
        ++mProbeRound;
        emit SignalAddressesSilent();
    }
}

void MaintenanceController::MoveServerConnection(const QString& url)
{
    if (url == mpServerConnection->mUrl)
    {
        return;
    }
    const ServerConnection& current = *mpServerConnection;
    ServerConnection* moved = nullptr;
    try
    {
        moved =
            new ServerConnection(url, current.mServerName, current.mSoftwareVersion, current.mServiceVersion);
    }
    catch (const std::exception&)
    {
        // It is looked for at the addresses that can be used.
        Notice(ServerLink::Event::UnusableAddress);
        throw;
    }
    // A record that changes more often than the polls' interval must not starve them.
    SwitchConnection(moved, PollersDue());
    ++mProbeRound;
    if (mLink.IsChecking())
    {
        // The record of the server in use names another address: no answer is awaited here.
        ++mServerGeneration;
        mPendingAnswer.reset();
    }
    // Another machine may answer at the new address: a server known by its answer is polled
    // there once the server there has answered with its name.
    Notice(ServerLink::Event::Moved);
}

void MaintenanceController::SwitchConnection(ServerConnection* connection,
                                             const QList<QPair<int, int>>& firstDelays)
{
    mpServerConnection.reset(connection);
    // Held results of the former pollers go with them, and a check under way counts no more.
    mHeld.clear();
    mNameCheck.reset();
    mpNameCheckDue->stop();
    mNamesAsked.clear();
    mNamedSinceShown = false;
    mPolled = false;
    ReleasePollingThread();
    StartPollingThread(firstDelays);
    ArmNameOverdue();
}

QString MaintenanceController::GetUrl() const
{
    return mpServerConnection->mUrl;
}

QString MaintenanceController::GetServerName() const
{
    return mpServerConnection->mServerName;
}

void MaintenanceController::AcceptRecordName(const QString& name)
{
    mRecordName = name;
}

bool MaintenanceController::IsServersName(const QString& name) const
{
    return name == mpServerConnection->mServerName || (!mRecordName.isEmpty() && name == mRecordName) ||
           (!mExpectedName.isEmpty() && name == mExpectedName);
}

void MaintenanceController::ExpectServerName(const QString& name)
{
    mExpectedName = name;
    Notice(ServerLink::Event::Reselected);
}

void MaintenanceController::StartQueryMachineInformation()
{
    const int generation = mServerGeneration;
    AskName(CommandPtr(new CommandQueryMachineInformation(GetUrl())),
            [this, generation](vyxmaintenance::CommandPtr finished)
            { HandleFinished(finished, generation == mServerGeneration); });
}

void MaintenanceController::AskName(const CommandPtr& query,
                                    const std::function<void(vyxmaintenance::CommandPtr)>& finished)
{
    mNamesAsked.append({query, std::chrono::steady_clock::now()});
    StartThread(query,
                [this, query, finished](vyxmaintenance::CommandPtr command)
                {
                    const auto asked = std::find_if(mNamesAsked.begin(), mNamesAsked.end(),
                                                    [&query](const NameAsked& one) { return one.query == query; });
                    if (asked != mNamesAsked.end())
                    {
                        mNamesAsked.erase(asked);
                    }
                    finished(command);
                });
    ArmNameOverdue();
}

void MaintenanceController::AskAgain()
{
    StartQueryMachineInformation();
    if (mPolled)
    {
        // The poll of its sources asks them.
        mSourcesAsked.invalidate();
    }
    else if (!mSourcesAsked.isValid())
    {
        mSourcesAsked.start();
    }
    else if (mSourcesAsked.elapsed() >= CommandPollWorker::LazyPollInterval())
    {
        mSourcesAsked.restart();
        StartListAvailableLogs();
    }
}

CommandPtr MaintenanceController::StartGatherLogs(const QString& targetFolder, const LogEntryList& logSources)
{
    const CommandPtr command(new CommandLogGather(GetUrl(), targetFolder, logSources));
    StartThreadedCommandHandling(command);
    return command;
}

CommandPtr MaintenanceController::StartFetchLogs(const QString& targetFolder, const QString& fileName)
{
    const CommandPtr command(new CommandLogFetch(GetUrl(), targetFolder, fileName));
    StartThreadedCommandHandling(command);
    return command;
}

void MaintenanceController::StartListAvailableLogs()
{
    StartThreadedCommandHandling(CommandPtr(new CommandListAvailableLogs(GetUrl())));
}

void MaintenanceController::StartListLogCollections()
{
    StartThreadedCommandHandling(CommandPtr(new CommandListLogCollections(GetUrl())));
}

CommandPtr MaintenanceController::StartDeleteLog(const QString& fileName)
{
    const CommandPtr command(new CommandDeleteLog(GetUrl(), fileName));
    StartThreadedCommandHandling(command);
    return command;
}

CommandPtr MaintenanceController::StartClearLogEntries()
{
    const CommandPtr command(new CommandClearLogEntries(GetUrl()));
    StartThreadedCommandHandling(command);
    return command;
}

void MaintenanceController::StartCollectLog(const LogEntryList& logSources)
{
    StartThreadedCommandHandling(CommandPtr(new CommandCollectLog(GetUrl(), logSources)));
}

void MaintenanceController::StartThreadedCommandHandling(const CommandPtr& command)
{
    const int generation = mServerGeneration;
    StartThread(command, [this, generation](vyxmaintenance::CommandPtr finished)
                { HandleFinished(finished, generation == mServerGeneration); });
}

void MaintenanceController::StartThread(const CommandPtr& command,
                                        const std::function<void(vyxmaintenance::CommandPtr)>& finished)
{
    MaintenanceWorker* worker = new MaintenanceWorker(command);
    QThread* thread = new QThread(nullptr);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &MaintenanceWorker::SlotDoWork);
    // Direct: the thread must end also when the GUI thread's loop no longer runs.
    connect(worker, &MaintenanceWorker::SigWorkFinished, thread, &QThread::quit, Qt::DirectConnection);
    connect(worker, &MaintenanceWorker::SigWorkFinished, this, finished);
    // After the controller's own handling, and also when the controller is gone by then.
    if (command->IsType(ct_loggather) || command->IsType(ct_fetchlog))
    {
        connect(worker, &MaintenanceWorker::SigWorkFinished, TransferOutcomes::Instance(),
                &TransferOutcomes::SignalTransferFinished);
    }
    else if (command->IsType(ct_deletelog) || command->IsType(ct_cleanlogs))
    {
        connect(worker, &MaintenanceWorker::SigWorkFinished, TransferOutcomes::Instance(),
                &TransferOutcomes::SignalDeletionFinished);
    }
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    DropDeleted(CommandThreads());
    CommandThreads().append(thread);
    thread->start(QThread::InheritPriority);
}

void MaintenanceController::StartPollingThread(const QList<QPair<int, int>>& firstDelays)
{
    const int generation = ++mPollGeneration;
    mPollWorkers << new CommandPollWorkerStatus << new CommandPollWorkerListAvailableLogs
                 << new CommandPollWorkerListLogCollections;
    for (int i = 0; i < firstDelays.size() && i < mPollWorkers.size(); ++i)
    {
        mPollWorkers.at(i)->SetFirstDelays(firstDelays.at(i).first, firstDelays.at(i).second);
    }
    for (CommandPollWorker* poller : mPollWorkers)
    {
        connect(this, &MaintenanceController::SignalStartPolling, poller, &CommandPollWorker::SlotDoWork);
        // A result queued before the pollers were released may still arrive: it carries its
        // generation.
        connect(poller, &CommandPollWorker::SigCommandFinished, this,
                [this, generation](vyxmaintenance::CommandPtr command)
                { HandleFinished(command, generation == mPollGeneration, true); });
        // A thread each: a poll that hangs holds up no other poller.
        VyxCore::QThreadWrapper* thread = new VyxCore::QThreadWrapper(nullptr);
        mPollingThreads << thread;
        thread->AddObject(poller);
    }
    emit SignalStartPolling();
}

void MaintenanceController::HandleFinished(const CommandPtr& pCommand, bool fromCurrentPollers, bool polled)
{
    if (!pCommand)
    {
        return;
    }
    VYX_LOG(
        5, 0, Component,
        QStringLiteral("Command: %1 processed %2").arg(pCommand->Description()).arg(pCommand->GetState()));
    const bool current = fromCurrentPollers && pCommand->GetServerUrl() == mpServerConnection->mUrl;

    if (pCommand->GetState() != 2)
    {
        if (current)
        {
            emit SignalCommandHandlingFailed(pCommand);
        }
        // The receivers may have deleted this controller: only the command is used from here.
        VYX_LOG(3, 0, Component,
                QStringLiteral("Command Failed. reasons: %1").arg(pCommand->Messages().GetAsString()));
        return;
    }
    if (!current)
    {
        return;
    }
    if (!pCommand->IsType(ct_querymachinfo))
    {
        NoticeAnswer(pCommand->IsType(ct_listlogfiles) ? ServerLink::Event::SourcesListed
                                                       : ServerLink::Event::RequestAnswered);
        const bool held = polled && !pCommand->IsType(ct_listlogfiles) &&
                          (mLink.state == ServerLink::State::Answering ||
                           mLink.state == ServerLink::State::InDoubt || mLink.state == ServerLink::State::NameLate);
        // Before its name has started its polls, a doubt takes its lists as connecting does.
        if (!held && !mLink.TakesResults() && (mLink.state != ServerLink::State::InDoubt || mPolled))
        {
            // Whoever answers at the address has not said who it is yet.
            return;
        }
        if (held)
        {
            // Shown once the server's name, asked after it came, has answered; the poll of the
            // sources asks the name just before them. In a doubt, the name asked for it decides.
            mHeld.append(pCommand);
            ScheduleNameCheck();
            ArmNameOverdue();
            return;
        }
        PassOn(pCommand);
        return;
    }
    switch (pCommand->GetType())
    {
    case ct_querymachinfo:
    {
        const boost::shared_ptr<CommandQueryMachineInformation> information =
            boost::static_pointer_cast<CommandQueryMachineInformation>(pCommand);
        const bool anotherName = !IsServersName(information->GetServerName());
        // Requests held for it go once its name has answered; a first answer names it.
        mNamedSinceShown = !anotherName || !mLink.known;
        const ServerLink former =
            Notice(anotherName ? ServerLink::Event::OtherNameAnswered : ServerLink::Event::NameAnswered);
        if (mLink.IsChecking())
        {
            if (!former.IsChecking())
            {
                // Another machine answers at the address in use: nothing more of the address is
                // taken until the workspace has decided whose it is.
                VYX_LOG(3, 0, Component,
                        QStringLiteral("%1 answers at %2 in place of %3.")
                            .arg(information->GetServerName(), information->GetServerUrl(),
                                 mpServerConnection->mServerName));
            }
            // The workspace decides whose answer it is; the receivers may delete this controller.
            mPendingAnswer = information;
            emit SignalServerAnswered(information->GetServerName());
            return;
        }
        if (mLink.state == ServerLink::State::AnotherMachine)
        {
            VYX_LOG(3, 0, Component,
                    QStringLiteral("%1 is not at %2: the server there is %3")
                        .arg(mpServerConnection->mServerName, information->GetServerUrl(),
                             information->GetServerName()));
            emit SignalAnotherServerAnswers(information->GetServerName());
            return;
        }
        const QPointer<MaintenanceController> self(this);
        TakeInformation(information);
        if (self &&
            (former.state == ServerLink::State::InDoubt || former.state == ServerLink::State::NameLate) &&
            mLink.state == ServerLink::State::Answering)
        {
            // The doubt or the wait ended with its name: the polls answered before it was asked
            // are its own.
            ReleaseHeld(information->AskedAt());
        }
        break;
    }
    default:
        break;
    }
}

void MaintenanceController::PassOn(const CommandPtr& command)
{
    // The user's next choices may rest on a list shown: the name is asked again before they go.
    mNamedSinceShown = mNamedSinceShown && !command->IsType(ct_listlogfiles) &&
                       !command->IsType(ct_listcollections) && !command->IsType(ct_logstatus);
    switch (command->GetType())
    {
    case ct_listlogfiles:
        emit SignalListAvailableLogsFinished(
            boost::static_pointer_cast<CommandListAvailableLogs>(command)->GetAvailableLogSources());
        break;
    case ct_listcollections:
        emit SignalListLogConnectionsFinished(
            boost::static_pointer_cast<CommandListLogCollections>(command)->GetLogCollections());
        break;
    case ct_logstatus:
        UpdateCommandListStatuus(boost::static_pointer_cast<CommandLogStatus>(command));
        break;
    default:
        break;
    }
}

bool MaintenanceController::IsNameCheckDue() const
{
    // A task poll asks for it at once: its rows are what changes. The collections ride along
    // with it, so that one name serves a poll interval, unless the task polls stall.
    int collections = 0;
    for (const CommandPtr& held : mHeld)
    {
        if (held->IsType(ct_logstatus) || ++collections > 1)
        {
            return true;
        }
    }
    return false;
}

void MaintenanceController::ScheduleNameCheck()
{
    if (mNameCheck || mLink.state != ServerLink::State::Answering || !IsNameCheckDue())
    {
        return;
    }
    const bool collectionsHeld =
        std::any_of(mHeld.cbegin(), mHeld.cend(),
                    [](const CommandPtr& held) { return held->IsType(ct_listcollections); });
    const CommandPollWorker* collections = mPollWorkers.value(2);
    if (!collectionsHeld && collections && collections->PollDueInMs() == 0)
    {
        // The collections of the same tick are on their way: one name serves both, unless they
        // are long in coming.
        if (!mpNameCheckDue->isActive())
        {
            mpNameCheckDue->start(CommandPollWorker::PollInterval() / 10);
        }
        return;
    }
    // After what the pollers have handed over already.
    mpNameCheckDue->start(0);
}

void MaintenanceController::StartNameCheck()
{
    mpNameCheckDue->stop();
    const CommandPtr check(new CommandQueryMachineInformation(GetUrl()));
    const int generation = mServerGeneration;
    mNameCheck = check;
    AskName(check,
            [this, check, generation](vyxmaintenance::CommandPtr command)
            {
                const QPointer<MaintenanceController> self(this);
                HandleFinished(command, generation == mServerGeneration);
                if (self && check == mNameCheck)
                {
                    EndNameCheck(check);
                }
            });
}

void MaintenanceController::EndNameCheck(const CommandPtr& check)
{
    mNameCheck.reset();
    const boost::shared_ptr<CommandQueryMachineInformation> information =
        boost::static_pointer_cast<CommandQueryMachineInformation>(check);
    if (check->GetState() == 2 && mLink.state == ServerLink::State::Answering &&
        IsServersName(information->GetServerName()))
    {
        ReleaseHeld(check->AskedAt());
        return;
    }
    // The polls it came for were answered before it went unanswered: they tell nothing of the
    // doubt that begins, which the answers in it decide (a server that died as its name was
    // asked is silent, not one whose name cannot be read).
    if (mLink.state != ServerLink::State::InDoubt)
    {
        // Another machine, or no answer: nothing held is the server's for sure. In a doubt, the
        // name it asks decides.
        mHeld.clear();
    }
    // A request that waited for this name has its answer.
    DecideRequests();
}

void MaintenanceController::ReleaseHeld(std::chrono::steady_clock::time_point nameAskedAt)
{
    // What came before the name was asked is the server's.
    ReleaseHeld([nameAskedAt](const CommandPtr& held) { return held->AnsweredAt() < nameAskedAt; });
}

void MaintenanceController::ReleaseOverdue()
{
    const std::chrono::steady_clock::time_point due = std::chrono::steady_clock::now() - NameWaitBound();
    ReleaseHeld([due](const CommandPtr& held) { return held->AskedAt() <= due; });
}

void MaintenanceController::ReleaseHeld(const std::function<bool(const CommandPtr&)>& released)
{
    // Of several polls of a kind, the last tells what is there now.
    CommandPtr statuses;
    CommandPtr collections;
    QList<CommandPtr> kept;
    for (const CommandPtr& held : std::as_const(mHeld))
    {
        if (released(held))
        {
            (held->IsType(ct_logstatus) ? statuses : collections) = held;
        }
        else
        {
            kept << held;
        }
    }
    mHeld = kept;
    if (!mNameCheck && mLink.state == ServerLink::State::Answering && IsNameCheckDue())
    {
        StartNameCheck();
    }
    const QPointer<MaintenanceController> self(this);
    for (const CommandPtr& command : {statuses, collections})
    {
        if (!self)
        {
            return;
        }
        if (command)
        {
            PassOn(command);
        }
    }
    if (self)
    {
        DecideRequests();
    }
}

void MaintenanceController::TakeInformation(
    const boost::shared_ptr<CommandQueryMachineInformation>& information)
{
    VYX_LOG(5, 0, Component,
            QStringLiteral("Got Server Infomation successfully Name: %1 Server Version %2")
                .arg(information->GetServerName(), information->GetServiceVersion()));
    if (information->GetServiceVersion() != QLatin1String(ClientServiceVersion) &&
        information->GetServiceVersion() != mMismatchWarned)
    {
        // Once per server: it may answer at another address later.
        mMismatchWarned = information->GetServiceVersion();
        // The warning runs its own event loop, in which queued results are handled and the
        // workspace may delete this controller.
        const QPointer<MaintenanceController> self(this);
        const int generation = mServerGeneration;
        VyxGui::Messagebox::warning(nullptr, QStringLiteral("Server Version Mismatch"),
                                    QStringLiteral("Server and Client Version differ. Server: %1 Client: %2")
                                        .arg(information->GetServiceVersion(), ClientServiceVersion),
                                    QStringLiteral("OK"), QString(), QString(), 0, -1,
                                    VyxGui::Messagebox::HideOption);
        // The workspace may have switched servers while the warning was open: the pollers
        // are the new server's.
        if (!self || information->GetServerUrl() != mpServerConnection->mUrl ||
            generation != mServerGeneration)
        {
            return;
        }
    }
    for (CommandPollWorker* poller : mPollWorkers)
    {
        poller->AddUrl(information->GetServerUrl());
    }
    mPolled = true;
    mpServerConnection->SetServerName(information->GetServerName());
    emit SignalServerNamed(information->GetServerName());
}

void MaintenanceController::UpdateCommandListStatuus(const boost::shared_ptr<CommandLogStatus>& command)
{
    if (!command)
    {
        return;
    }
    const VyxCore::TReadLockedPtr<CommandStatusList> list(command->GetCommandStatusList());
    QList<CommandStatusPtr> statuses;
    if (list)
    {
        for (CommandStatusList::const_iterator entry = list->GetFirstEntry(); entry != list->GetLastEntry();
             ++entry)
        {
            statuses.append(CommandStatusPtr(new CommandStatus(*entry->second)));
        }
    }
    emit SignalCommandStatusListUpdate(command->GetServerUrl(), statuses);
}

} // namespace vyxmaintenance
