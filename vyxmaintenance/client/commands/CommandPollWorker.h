#pragma once

#include <atomic>
#include <functional>

#include <QMutex>
#include <QObject>
#include <QStringList>

#include "vyxmaintenance/client/commands/Command.h"

class QTimer;

namespace vyxmaintenance
{

// Polls a list of servers with one command kind on the thread it lives in. Each tick runs the
// command for every URL in the order they were added and emits it, whatever its outcome; the
// next tick starts one interval after the end of the previous one.
class CommandPollWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollIntervalMs = 5000;
    static constexpr int LazyPollIntervalMs = 60000;

    CommandPollWorker();

    // Any thread. Empty URLs and duplicates (case-sensitive) are ignored.
    void AddUrl(const QString& url);
    void RemoveUrl(const QString& url);
    // Any thread: a tick in progress ends after its current command and no tick follows.
    void Stop();

signals:
    void SigCommandFinished(vyxmaintenance::CommandPtr command);

public slots:
    // Starts both timers, the 5 s poll timer and the 60 s lazy timer; each fires its own slot.
    void SlotDoWork();
    virtual void SlotPoll() = 0;
    virtual void SlotPollLazy() = 0;

protected:
    // One tick: the command of `create(url)` for each URL, then the timer starts again.
    void Tick(QTimer* timer, int intervalMs, const std::function<CommandPtr(const QString&)>& create);

    QTimer* mpPollTimer = nullptr;
    QTimer* mpLazyTimer = nullptr;

private:
    QStringList CopyUrls();

    QMutex mUrlLock;
    QStringList mUrls;
    std::atomic<bool> mStopping{false};
};

} // namespace vyxmaintenance
