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

// How long a poll result waits for the server's name before it is shown all the same: just
// short of a poll interval after the poll was asked, so that a change of the page waits less
// than two intervals after the one before, whatever the phase of the polls. No name is late
// sooner.
std::chrono::milliseconds ResultWaitBound()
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
      mpNameCheckDue(new QTimer(this)), mpResultsDue(new QTimer(this)), mpNameLate(new QTimer(this)),
      mpNameEnd(new QTimer(this)), mpRequestsDue(new QTimer(this)), mpRequestWaitShown(new QTimer(this))
{
    for (QTimer* timer : {mpNameCheckDue, mpResultsDue, mpNameLate, mpNameEnd, mpRequestsDue, mpRequestWaitShown})
    {
        timer->setSingleShot(true);
    }
    // Bounds the user sees: no coarse timer's slack on them.
    for (QTimer* timer : {mpResultsDue, mpNameLate, mpNameEnd, mpRequestsDue})
    {
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(mpResultsDue, &QTimer::timeout, this, &MaintenanceController::ReleaseOverdue);
    connect(mpNameLate, &QTimer::timeout, this,
            [this]
            {
                if (mNameQuery && (mLink.state == ServerLink::State::Connecting ||
                                   mLink.state == ServerLink::State::Answering))
                {
                    NoticeAnswer(ServerLink::Event::NameOverdue);
                }
            });
    connect(mpNameEnd, &QTimer::timeout, this,
            [this]
            {
                if (mNameQuery && IsNameAwaited())
                {
                    VYX_LOG(4, 0, Component,
                            QStringLiteral("The name of %1 has not come within %2 ms: asking no longer.")
                                .arg(mpServerConnection->mServerName)
                                .arg(NameEndBound().count()));
                    mNameQuery->Cancel();
                }
            });
    connect(mpRequestsDue, &QTimer::timeout, this, &MaintenanceController::DecideRequests);
    connect(mpRequestWaitShown, &QTimer::timeout, this,
            [this]
            {
                // The pace may have slowed meanwhile: it is armed again until the wait shows.
                ArmRequestsDue();
                emit SignalRequestsWaiting();
            });
    connect(mpNameCheckDue, &QTimer::timeout, this,
            [this]
            {
                if (mLink.state == ServerLink::State::Answering && IsNameCheckDue())
                {
                    AskName(HeldSince());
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
    mLabelName.clear();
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
    // An answer asked before vouches for nothing: the check asks anew.
    DropNameQuery();
    if (mPolled)
    {
        // Fresh pollers without the address, on the former ones' schedule.
        SwitchConnection(new ServerConnection(*mpServerConnection), PollersDue());
    }
}

ServerLink MaintenanceController::Notice(ServerLink::Event event)
{
    typedef ServerLink::State S;
    const ServerLink former = mLink;
    if (event == ServerLink::Event::Selected)
    {
        RefuseHeldRequests();
    }
    if (event == ServerLink::Event::RetryDue &&
        ((mNameQuery && (mLink.AwaitsRetry() || mLink.state == S::NameLate)) ||
         (mLink.AwaitsRetry() && mLink.lostAgain && mPolled && !mPollsAwaited)))
    {
        // The name under way decides, within its bound, or, once the retry is lost, the next poll
        // to end within another interval: no timer calls a slow server silent.
        mPollsAwaited = mPollsAwaited || !mNameQuery;
        DecideRequests();
        return former;
    }
    mLink = mLink.Next(event);
    if (!(mLink.AwaitsRetry() && former.AwaitsRetry() && mLink.state == former.state))
    {
        // A retry is due from now on, or none: the next name asked is it.
        mRetryAskedAt.reset();
        mPollsAwaited = false;
    }
    if (mLink.IsChecking() && !former.IsChecking())
    {
        HoldAddress();
    }
    if (former.ListsAwaitItsName() && !mLink.ListsAwaitItsName() && mLink.state != S::Answering)
    {
        if (mLink.state == S::InDoubt || mLink.state == S::NameLate || mLink.state == S::NameUnreadable)
        {
            // The lists of its selection, held for its name, which could not be read: they are
            // shown as they come, as before its name has started its polls.
            ReleaseHeld([](const CommandPtr&) { return true; });
        }
        else
        {
            mHeld.clear();
        }
    }
    else if (former.state == S::InDoubt && mLink.state != S::InDoubt && mLink.state != S::Answering)
    {
        // The polls held in the doubt are no one's for sure.
        mHeld.clear();
    }
    else if (former.state == S::NameLate && mLink.state == S::NameUnreadable)
    {
        // Shown as it came from now on, under the status line's word.
        ReleaseHeld([](const CommandPtr&) { return true; });
    }
    else if (former.state == S::NameLate && mLink.state != S::NameLate && mLink.state != S::Answering &&
             mLink.state != S::InDoubt)
    {
        mHeld.clear();
    }
    DecideRequests();
    ArmResultsDue();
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
    HeldRequest held;
    held.request = request;
    held.made = std::chrono::steady_clock::now();
    mHeldRequests.append(held);
    if (mHeldRequests.size() == 1)
    {
        emit SignalRequestsWaiting();
    }
    DecideRequests();
}

void MaintenanceController::RefuseHeldRequests()
{
    const QList<HeldRequest> refused = mHeldRequests;
    mHeldRequests.clear();
    const QPointer<MaintenanceController> self(this);
    for (const HeldRequest& held : refused)
    {
        VYX_LOG(3, 0, Component,
                QStringLiteral("%1 for %2 not sent: it is no longer the current server.")
                    .arg(held.request.what, held.request.name));
        held.request.refuse(Refused::ServerLeft);
    }
    if (self && !refused.isEmpty())
    {
        mpRequestsDue->stop();
        emit SignalRequestsWaiting();
    }
}

void MaintenanceController::DecideRequests()
{
    // A server let go tells why as it goes; its requests go with it.
    if (!mHeldRequests.isEmpty() && mLink.state != ServerLink::State::Dropped)
    {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        const std::chrono::milliseconds bound = CallTimeout();
        const QList<HeldRequest> held = mHeldRequests;
        mHeldRequests.clear();
        QList<HeldRequest> waiting;
        QList<QPair<HeldRequest, Refused>> refused;
        QList<HeldRequest> sent;
        bool ask = false;
        for (const HeldRequest& one : held)
        {
            if (mLink.RefusesRequests())
            {
                refused << qMakePair(one, Refused::ByLink);
            }
            else if (one.answered && (one.answeredByItsServer || one.request.name.isEmpty()))
            {
                // A name asked after the press answered with the one shown then, or with another
                // of that server's (a rename its own record announced), or with the first the
                // server gave, where none of its own was shown.
                sent << one;
            }
            else if (one.answered)
            {
                // Another server answers at the address: the press was not for it.
                refused << qMakePair(one, Refused::AnotherServer);
            }
            else if (now - one.made >= bound)
            {
                // As long as a call may take: the user is told rather than kept waiting.
                refused << qMakePair(one, Refused::NameNotInTime);
            }
            else if (mNameQuery)
            {
                // Asked before the press, it vouches for nothing after it: one more follows.
                mNameWantedAfter = mNameWantedAfter || !(mNameQueryAt > one.made);
                waiting << one;
            }
            else if (mLink.DefersRequests())
            {
                // The doubt asks its name.
                waiting << one;
            }
            else if (one.nameEnded)
            {
                // The name asked for it ended without the server's: the address may be another
                // machine's.
                refused << qMakePair(one, one.nameEndedLate ? Refused::NameNotInTime : Refused::ByLink);
            }
            else
            {
                ask = true;
                waiting << one;
            }
        }
        // Made while these were decided, they come after them.
        mHeldRequests = waiting + mHeldRequests;
        const QPointer<MaintenanceController> self(this);
        for (const QPair<HeldRequest, Refused>& one : std::as_const(refused))
        {
            VYX_LOG(3, 0, Component,
                    one.second == Refused::AnotherServer
                        ? QStringLiteral("%1 for %2 not sent: %3 answers in its place.")
                              .arg(one.first.request.what, one.first.request.name, *one.first.answered)
                        : QStringLiteral("%1 for %2 not sent: the server may not be sent requests now.")
                              .arg(one.first.request.what, one.first.request.name));
            one.first.request.refuse(one.second);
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
            // Once for the requests decided now.
            AskName(std::nullopt);
        }
        if (mHeldRequests.isEmpty() != held.isEmpty())
        {
            emit SignalRequestsWaiting();
            if (!self)
            {
                return;
            }
        }
    }
    ArmRequestsDue();
}

std::chrono::milliseconds MaintenanceController::CallTimeout()
{
    return std::chrono::seconds(GetProxyTimeouts().sendReceiveSeconds);
}

std::optional<std::chrono::steady_clock::time_point> MaintenanceController::OldestRequestMade() const
{
    std::optional<std::chrono::steady_clock::time_point> oldest;
    for (const HeldRequest& one : mHeldRequests)
    {
        oldest = oldest ? std::min(*oldest, one.made) : one.made;
    }
    return oldest;
}

void MaintenanceController::ArmRequestsDue()
{
    const std::optional<std::chrono::steady_clock::time_point> oldest = OldestRequestMade();
    if (!oldest)
    {
        mpRequestsDue->stop();
        mpRequestWaitShown->stop();
        return;
    }
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const auto until = [now](std::chrono::steady_clock::time_point due)
    {
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(
            0, std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
    };
    mpRequestsDue->start(until(*oldest + CallTimeout()));
    if (RequestWaitShown())
    {
        mpRequestWaitShown->stop();
    }
    else
    {
        mpRequestWaitShown->start(until(*oldest + RequestWaitBound()));
    }
}

bool MaintenanceController::RequestWaitShown() const
{
    const std::optional<std::chrono::steady_clock::time_point> oldest = OldestRequestMade();
    return oldest && std::chrono::steady_clock::now() - *oldest >= RequestWaitBound();
}

std::chrono::milliseconds MaintenanceController::RequestWaitBound() const
{
    // What a name asked after the press takes at the link's pace, one under way first; a tenth of
    // a poll interval at least, as long as a list is given to come before a name is asked anyway.
    return std::max(std::chrono::milliseconds(CommandPollWorker::PollInterval() / 10), 2 * Pace());
}

void MaintenanceController::ArmResultsDue()
{
    if (mHeld.isEmpty() || !mLink.ShowsHeldWhenDue())
    {
        mpResultsDue->stop();
        return;
    }
    std::chrono::steady_clock::time_point oldest = mHeld.first()->AskedAt();
    for (const CommandPtr& held : std::as_const(mHeld))
    {
        oldest = std::min(oldest, held->AskedAt());
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(oldest + ResultWaitBound() -
                                                                            std::chrono::steady_clock::now());
    mpResultsDue->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
}

std::chrono::milliseconds MaintenanceController::Pace() const
{
    std::chrono::milliseconds pace(0);
    for (const QList<std::chrono::milliseconds>* calls : {&mCallPace, &mNamePace})
    {
        for (const std::chrono::milliseconds took : *calls)
        {
            pace = std::max(pace, took);
        }
    }
    return pace;
}

std::chrono::milliseconds MaintenanceController::NameLateBound() const
{
    // Twice what the slowest of the last calls took: a slow link's names are not late.
    return std::max(ResultWaitBound(), 2 * Pace());
}

std::chrono::milliseconds MaintenanceController::NameEndBound() const
{
    return std::min(2 * NameLateBound(), CallTimeout());
}

void MaintenanceController::NotePace(const Command& command)
{
    // What the small calls took, answered or ended by the client; a transfer takes its size.
    QList<std::chrono::milliseconds>* pace = nullptr;
    int kept = 8;
    if (command.IsType(ct_querymachinfo))
    {
        pace = &mNamePace;
        kept = 4;
    }
    else if (command.IsType(ct_logstatus) || command.IsType(ct_listcollections) ||
             command.IsType(ct_listlogfiles) || command.IsType(ct_deletelog) || command.IsType(ct_cleanlogs))
    {
        pace = &mCallPace;
    }
    if (!pace || (command.GetState() != 2 && command.IsUnanswered() && !command.WasCancelled()))
    {
        return;
    }
    pace->append(
        std::chrono::duration_cast<std::chrono::milliseconds>(command.AnsweredAt() - command.AskedAt()));
    while (pace->size() > kept)
    {
        pace->removeFirst();
    }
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

ServerLink MaintenanceController::NoticeFailure(const Command& command)
{
    const ServerLink::Event event = FailureEvent(command);
    if (mLink.AwaitsRetry())
    {
        // The retry's own outcome decides, and only what ended after it was asked tells whether
        // the server is there now: one that died meanwhile is silent, one whose name alone is
        // lost is not.
        const bool beforeRetry = !mRetryAskedAt || command.AskedAt() < *mRetryAskedAt;
        const bool endedBefore = !mRetryAskedAt || command.AnsweredAt() < *mRetryAskedAt;
        if ((event == ServerLink::Event::NameUnanswered && beforeRetry) ||
            ((event == ServerLink::Event::RequestRefused || event == ServerLink::Event::RequestUnanswered ||
              (event == ServerLink::Event::SourcesUnanswered && mLink.named)) &&
             endedBefore))
        {
            return mLink;
        }
    }
    const ServerLink former = Notice(event);
    if (mLink.AwaitsRetry() && mLink.lostAgain && !former.lostAgain)
    {
        // Nothing else ended since the retry was asked: the server is asked for its collections
        // at once, whose outcome tells whether it is there.
        StartListLogCollections();
    }
    return former;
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
    Notice(ServerLink::Event::AnswerTaken);
    if (asNewServer)
    {
        mRecordName.clear();
        mLabelName.clear();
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
    mpNameCheckDue->stop();
    DropNameQuery();
    mRetryAskedAt.reset();
    // Another address: its own pace.
    mCallPace.clear();
    mNamePace.clear();
    mPolled = false;
    ReleasePollingThread();
    StartPollingThread(firstDelays);
    ArmResultsDue();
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
    // The record's label names it only until it has said who it is; the name shown, the one it
    // answered with here before until then, always.
    const bool unnamed = !mLink.named;
    return name == mpServerConnection->mServerName || (!mRecordName.isEmpty() && name == mRecordName) ||
           (unnamed && !mLabelName.isEmpty() && name == mLabelName);
}

void MaintenanceController::ExpectServerName(const QString& name)
{
    mpServerConnection->SetServerName(name);
    Notice(ServerLink::Event::Reselected);
}

void MaintenanceController::ExpectRecordName(const QString& name)
{
    mLabelName = name;
    Notice(ServerLink::Event::Labelled);
}

void MaintenanceController::StartQueryMachineInformation()
{
    AskName(std::nullopt);
}

void MaintenanceController::AskName(std::optional<std::chrono::steady_clock::time_point> after)
{
    if (mNameQuery)
    {
        // One at a time: a slow name is not asked twice. One wanted after it follows its end.
        mNameWantedAfter = mNameWantedAfter || (after && !(mNameQueryAt > *after));
        return;
    }
    const CommandPtr query(new CommandQueryMachineInformation(GetUrl()));
    const int generation = mServerGeneration;
    mNameQuery = query;
    mNameQueryAt = std::chrono::steady_clock::now();
    mNameWantedAfter = false;
    if (mLink.AwaitsRetry() && !mRetryAskedAt)
    {
        mRetryAskedAt = mNameQueryAt;
    }
    StartThread(query, [this, query, generation](vyxmaintenance::CommandPtr finished)
                { EndNameQuery(finished, generation == mServerGeneration); });
    const auto bound = [](std::chrono::milliseconds ms) { return static_cast<int>(ms.count()); };
    if (mLink.state == ServerLink::State::Connecting || mLink.state == ServerLink::State::Answering)
    {
        mpNameLate->start(bound(NameLateBound()));
    }
    mpNameEnd->start(bound(NameEndBound()));
}

bool MaintenanceController::IsNameAwaited() const
{
    typedef ServerLink::State S;
    return mLink.state == S::Connecting || mLink.state == S::Answering || mLink.state == S::NameLate ||
           mLink.state == S::InDoubt;
}

void MaintenanceController::DropNameQuery()
{
    if (mNameQuery)
    {
        // Another address or another check: nothing of it counts, and nothing of it stays open.
        mNameQuery->Cancel();
    }
    mNameQuery.reset();
    mNameWantedAfter = false;
    mpNameLate->stop();
    mpNameEnd->stop();
}

void MaintenanceController::EndNameQuery(const CommandPtr& query, bool current)
{
    if (query != mNameQuery)
    {
        // Dropped: its address or its check is gone.
        HandleFinished(query, false);
        return;
    }
    mNameQuery.reset();
    mpNameLate->stop();
    mpNameEnd->stop();
    for (HeldRequest& one : mHeldRequests)
    {
        if (!one.nameEnded && one.made < query->AskedAt())
        {
            one.nameEnded = true;
            one.nameEndedLate = query->WasCancelled();
        }
    }
    const QPointer<MaintenanceController> self(this);
    HandleFinished(query, current);
    if (!self)
    {
        return;
    }
    const boost::shared_ptr<CommandQueryMachineInformation> information =
        boost::static_pointer_cast<CommandQueryMachineInformation>(query);
    if (query->GetState() == 2 && mLink.state == ServerLink::State::Answering &&
        IsServersName(information->GetServerName()))
    {
        ReleaseHeld(query->AskedAt());
        if (!self)
        {
            return;
        }
    }
    else if (mLink.state != ServerLink::State::InDoubt && mLink.state != ServerLink::State::NameLate)
    {
        // Another machine, or no answer: nothing held is the server's for sure. In a doubt, the
        // name it asks decides (the polls it came for were answered before it went unanswered:
        // they tell nothing of the doubt); while the name is late, they are shown as they come.
        mHeld.clear();
    }
    // A request that waited for this name has its answer.
    DecideRequests();
    if (!self || mNameQuery)
    {
        return;
    }
    const bool wanted = mNameWantedAfter;
    mNameWantedAfter = false;
    // The retry that a late name's loss, or an interval, made due is asked once nothing else is.
    const bool retryDue = mLink.AwaitsRetry() && !mRetryAskedAt;
    const bool checkDue = mLink.state == ServerLink::State::Answering && IsNameCheckDue();
    if (retryDue || (wanted && (checkDue || !mHeldRequests.isEmpty())))
    {
        AskName(std::nullopt);
    }
}

void MaintenanceController::AskAgain()
{
    // After the name under way, if any: the retry of a doubt is asked after its interval.
    AskName(std::chrono::steady_clock::now());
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
    if (current)
    {
        NotePace(*pCommand);
    }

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
        // Waiting for its retry, only an answer that came after it was asked tells that the server
        // is there now.
        if (!(mLink.AwaitsRetry() && (!mRetryAskedAt || pCommand->AnsweredAt() < *mRetryAskedAt)))
        {
            NoticeAnswer(pCommand->IsType(ct_listlogfiles) ? ServerLink::Event::SourcesListed
                                                           : ServerLink::Event::RequestAnswered);
        }
        const ServerLink::Result result = mLink.ResultOf(polled, mPolled);
        if (result == ServerLink::Result::Dropped)
        {
            // Whoever answers at the address has not said who it is yet.
            return;
        }
        if (result == ServerLink::Result::Held)
        {
            // Shown once the server's name, asked after it came, has answered; before its first
            // name, under the name it answers with. In a doubt, the name asked for it decides.
            mHeld.append(pCommand);
            ScheduleNameCheck();
            ArmResultsDue();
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
        const bool itsName = IsServersName(information->GetServerName());
        for (HeldRequest& one : mHeldRequests)
        {
            if (!one.answered && one.made < information->AskedAt())
            {
                // The first name asked after the press decides it (as the link decides them).
                one.answered = information->GetServerName();
                one.answeredByItsServer = one.request.name == information->GetServerName() ||
                                          (!one.request.name.isEmpty() && itsName);
            }
        }
        const ServerLink former =
            Notice(itsName ? ServerLink::Event::NameAnswered : ServerLink::Event::OtherNameAnswered);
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
        // Its first name since it was selected: the lists held for it are shown under the name
        // it answered with. A host or a record's label shown in its place is no name it can
        // contradict; a name it answered with before was its own (another one would be another
        // machine's). Where the first name asked was lost, nothing tells that the lists held came
        // from the machine that answers now: they are asked again.
        const bool named = !former.named && mLink.named;
        const bool listsVouched = former.FirstNameUnderWay() || former.answeredBefore;
        const QPointer<MaintenanceController> self(this);
        const int generation = mServerGeneration;
        if (named)
        {
            mpServerConnection->SetServerName(information->GetServerName());
            if (listsVouched)
            {
                ReleaseHeld([](const CommandPtr&) { return true; });
                if (!self)
                {
                    return;
                }
            }
            else
            {
                mHeld.clear();
            }
        }
        TakeInformation(information);
        if (self && named && !listsVouched && generation == mServerGeneration &&
            information->GetServerUrl() == GetUrl())
        {
            StartListAvailableLogs();
            StartListLogCollections();
        }
        break;
    }
    default:
        break;
    }
}

void MaintenanceController::PassOn(const CommandPtr& command)
{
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
    // A task poll, or the sources, ask for it at once: they are what changes. The collections
    // ride along with the tasks, so that one name serves a poll interval, unless the task
    // polls stall.
    int collections = 0;
    for (const CommandPtr& held : mHeld)
    {
        if (!held->IsType(ct_listcollections) || ++collections > 1)
        {
            return true;
        }
    }
    return false;
}

std::chrono::steady_clock::time_point MaintenanceController::HeldSince() const
{
    std::chrono::steady_clock::time_point latest;
    for (const CommandPtr& held : mHeld)
    {
        latest = std::max(latest, held->AnsweredAt());
    }
    return latest;
}

void MaintenanceController::ScheduleNameCheck()
{
    if (mLink.ListsAwaitItsName())
    {
        // The lists held wait for its name, asked with them; here where no one has (a doubt asks
        // it on its own schedule).
        if (mLink.state == ServerLink::State::Connecting && !mHeld.isEmpty())
        {
            AskName(std::nullopt);
        }
        return;
    }
    if (mLink.state != ServerLink::State::Answering || !IsNameCheckDue())
    {
        return;
    }
    if (mNameQuery)
    {
        // The one under way vouches for what came before it was asked; one more follows it.
        AskName(HeldSince());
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

void MaintenanceController::ReleaseHeld(std::chrono::steady_clock::time_point nameAskedAt)
{
    // What came before the name was asked is the server's.
    ReleaseHeld([nameAskedAt](const CommandPtr& held) { return held->AnsweredAt() < nameAskedAt; });
}

void MaintenanceController::ReleaseOverdue()
{
    if (mLink.ShowsHeldWhenDue())
    {
        // The page goes on showing what the server reports while its name is on its way.
        const std::chrono::steady_clock::time_point due =
            std::chrono::steady_clock::now() - ResultWaitBound();
        ReleaseHeld([due](const CommandPtr& held) { return held->AskedAt() <= due; });
    }
    ArmResultsDue();
}

void MaintenanceController::ReleaseHeld(const std::function<bool(const CommandPtr&)>& released)
{
    // Of several polls of a kind, the last tells what is there now.
    CommandPtr statuses;
    CommandPtr collections;
    CommandPtr sources;
    QList<CommandPtr> kept;
    for (const CommandPtr& held : std::as_const(mHeld))
    {
        if (released(held))
        {
            (held->IsType(ct_logstatus)         ? statuses
             : held->IsType(ct_listcollections) ? collections
                                                : sources) = held;
        }
        else
        {
            kept << held;
        }
    }
    mHeld = kept;
    ScheduleNameCheck();
    ArmResultsDue();
    const QPointer<MaintenanceController> self(this);
    for (const CommandPtr& command : {statuses, collections, sources})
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
