#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include "vyxmaintenance/client/commands/Command.h"

class QTimer;

namespace vyxmaintenance
{

class SendGate;

// Polls a list of servers with one command kind on the thread it lives in. Each tick runs the
// command for every URL in the order they were added and emits it, whatever its outcome; the
// next tick starts one interval after the end of the previous one.
class CommandPollWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollIntervalMs = 5000;
    static constexpr int LazyPollIntervalMs = 60000;

    // The intervals of the pollers created from now on, for the whole process (the defaults
    // above unless set): tests shorten them instead of waiting out the polls. Values below 1 ms
    // count as 1 ms.
    static void SetIntervals(int pollMs, int lazyMs);
    static int PollInterval();
    static int LazyPollInterval();

    CommandPollWorker();

    // Any thread. Empty URLs and duplicates (case-sensitive) are ignored.
    void AddUrl(const QString& url);
    void RemoveUrl(const QString& url);
    // Any thread: a tick in progress ends with its current command and no tick follows; from
    // its return on, no poll sends anything, also one whose call had begun.
    void Stop();

    // Before SlotDoWork: the first ticks come after these times instead of the intervals, so
    // that pollers taking over from others keep their schedule.
    void SetFirstDelays(int pollMs, int lazyMs);
    // Any thread: in how many ms the next tick of each timer is due; 0 while one runs or is
    // overdue, the first delay before SlotDoWork.
    int PollDueInMs() const;
    int LazyDueInMs() const;

signals:
    void SigCommandFinished(vyxmaintenance::CommandPtr command);

public slots:
    // Starts both timers, the 5 s poll timer and the 60 s lazy timer; each fires its own slot.
    void SlotDoWork();
    virtual void SlotPoll() = 0;
    virtual void SlotPollLazy() = 0;

protected:
    // One tick: the command of `create(url)` for each URL, then the timer starts again with its
    // interval.
    void Tick(QTimer* timer, const std::function<CommandPtr(const QString&)>& create);
    // The same with the commands of `create(url)`, one after the other, for each URL.
    void Tick(QTimer* timer, const std::function<QList<CommandPtr>(const QString&)>& create);

    QTimer* mpPollTimer = nullptr;
    QTimer* mpLazyTimer = nullptr;

private:
    QStringList CopyUrls();
    // Steady-clock milliseconds.
    static qint64 Now();
    static int DueIn(qint64 due);

    // Taken when the poller is made.
    const int mPollIntervalMs;
    const int mLazyIntervalMs;
    int mFirstPollMs;
    int mFirstLazyMs;
    // When each timer's next tick is due (steady-clock ms); -1 until the timers start.
    std::atomic<qint64> mPollDue{-1};
    std::atomic<qint64> mLazyDue{-1};

    QMutex mUrlLock;
    QStringList mUrls;
    std::atomic<bool> mStopping{false};
    // Passed by every send of this poller's calls; Stop closes it.
    const std::shared_ptr<SendGate> mpSendGate;
};

} // namespace vyxmaintenance
