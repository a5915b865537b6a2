/*
 * Runs commands against a list of URLs, driven by two single-shot timers. SlotDoWork starts them,
 * their slots in the derived classes call Tick, and Tick restarts its timer when done. Other
 * threads reach in through the locked URL list, the atomic due times, the stop flag and the send
 * gate.
 */
#include "vyxmaintenance/client/commands/CommandPollWorker.h"

#include <algorithm>
#include <chrono>

#include <QMutexLocker>
#include <QTimer>

#include "vyxmaintenance/gsoap/ProxyConventions.h"

namespace vyxmaintenance
{

namespace
{
std::atomic<int> poll_interval_ms{CommandPollWorker::PollIntervalMs};
std::atomic<int> lazy_poll_interval_ms{CommandPollWorker::LazyPollIntervalMs};
} // namespace

void CommandPollWorker::SetIntervals(int pollMs, int lazyMs)
{
    // A value of 0 or -5 becomes 1, so a tick never restarts its timer with no delay.
    poll_interval_ms = std::max(1, pollMs);
    lazy_poll_interval_ms = std::max(1, lazyMs);
}

int CommandPollWorker::PollInterval()
{
    return poll_interval_ms;
}

int CommandPollWorker::LazyPollInterval()
{
    return lazy_poll_interval_ms;
}

CommandPollWorker::CommandPollWorker()
    : QObject(nullptr), mPollIntervalMs(PollInterval()), mLazyIntervalMs(LazyPollInterval()),
      mFirstPollMs(mPollIntervalMs), mFirstLazyMs(mLazyIntervalMs), mpSendGate(std::make_shared<SendGate>())
{
}

void CommandPollWorker::AddUrl(const QString& url)
{
    if (url.isEmpty())
    {
        return;
    }
    QMutexLocker locker(&mUrlLock);
    if (!mUrls.contains(url, Qt::CaseSensitive))
    {
        mUrls.append(url);
    }
}

void CommandPollWorker::RemoveUrl(const QString& url)
{
    if (url.isEmpty())
    {
        return;
    }
    QMutexLocker locker(&mUrlLock);
    mUrls.removeAll(url);
}

void CommandPollWorker::Stop()
{
    // The flag comes before the gate, so that a tick whose send the gate has refused finds it set
    // and starts no further command.
    mStopping = true;
    // A tick may have looked at the flag just before: its call sends nothing from now on.
    mpSendGate->Close();
}

void CommandPollWorker::SetFirstDelays(int pollMs, int lazyMs)
{
    mFirstPollMs = std::max(0, pollMs);
    mFirstLazyMs = std::max(0, lazyMs);
}

qint64 CommandPollWorker::Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int CommandPollWorker::DueIn(qint64 due)
{
    // With due at 10000 this gives 3000 at time 7000, and 0 at 12000.
    return static_cast<int>(std::max<qint64>(0, due - Now()));
}

int CommandPollWorker::PollDueInMs() const
{
    // Read once: a tick may change the atomic between the test and the use.
    const qint64 due = mPollDue;
    return due < 0 ? mFirstPollMs : DueIn(due);
}

int CommandPollWorker::LazyDueInMs() const
{
    const qint64 due = mLazyDue;
    return due < 0 ? mFirstLazyMs : DueIn(due);
}

QStringList CommandPollWorker::CopyUrls()
{
    QMutexLocker locker(&mUrlLock);
    // A copy, so that the lock is not held during the calls of a tick. A URL removed meanwhile is
    // still polled in that tick.
    return mUrls;
}

void CommandPollWorker::Tick(QTimer* timer, const std::function<CommandPtr(const QString&)>& create)
{
    Tick(timer, std::function<QList<CommandPtr>(const QString&)>([&create](const QString& url)
                                                                 { return QList<CommandPtr>{create(url)}; }));
}

void CommandPollWorker::Tick(QTimer* timer, const std::function<QList<CommandPtr>(const QString&)>& create)
{
    const bool lazy = timer == mpLazyTimer;
    const int intervalMs = lazy ? mLazyIntervalMs : mPollIntervalMs;
    std::atomic<qint64>& due = lazy ? mLazyDue : mPollDue;
    // Makes the due time read as 0 for as long as the tick runs.
    due = Now();
    const ScopedSendGate gate(mpSendGate);
    for (const QString& url : CopyUrls())
    {
        for (const CommandPtr& command : create(url))
        {
            if (mStopping)
            {
                return;
            }
            command->DoExecute();
            emit SigCommandFinished(command);
        }
    }
    // Started only now, so ticks cannot overlap: with 5000 ms and a tick of 2 s, the starts lie 7
    // s apart.
    if (!mStopping && timer)
    {
        due = Now() + intervalMs;
        timer->start(intervalMs);
    }
}

void CommandPollWorker::SlotDoWork()
{
    // Made here and not in the constructor, because a QTimer must be started in the thread it
    // belongs to, which is the one running this slot.
    mpPollTimer = new QTimer(this);
    mpPollTimer->setSingleShot(true);
    mpLazyTimer = new QTimer(this);
    mpLazyTimer->setSingleShot(true);
    connect(mpPollTimer, &QTimer::timeout, this, &CommandPollWorker::SlotPoll);
    mPollDue = Now() + mFirstPollMs;
    mpPollTimer->start(mFirstPollMs);
    connect(mpLazyTimer, &QTimer::timeout, this, &CommandPollWorker::SlotPollLazy);
    mLazyDue = Now() + mFirstLazyMs;
    mpLazyTimer->start(mFirstLazyMs);
}

} // namespace vyxmaintenance
