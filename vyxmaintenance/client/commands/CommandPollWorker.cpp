#include "vyxmaintenance/client/commands/CommandPollWorker.h"

#include <QMutexLocker>
#include <QTimer>

namespace vyxmaintenance
{

CommandPollWorker::CommandPollWorker() : QObject(nullptr) {}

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
    mStopping = true;
}

QStringList CommandPollWorker::CopyUrls()
{
    QMutexLocker locker(&mUrlLock);
    return mUrls;
}

void CommandPollWorker::Tick(QTimer* timer, int intervalMs,
                             const std::function<CommandPtr(const QString&)>& create)
{
    for (const QString& url : CopyUrls())
    {
        if (mStopping)
        {
            return;
        }
        const CommandPtr command = create(url);
        command->DoExecute();
        emit SigCommandFinished(command);
    }
    if (!mStopping && timer)
    {
        timer->start(intervalMs);
    }
}

void CommandPollWorker::SlotDoWork()
{
    mpPollTimer = new QTimer(this);
    mpPollTimer->setSingleShot(true);
    mpLazyTimer = new QTimer(this);
    mpLazyTimer->setSingleShot(true);
    connect(mpPollTimer, &QTimer::timeout, this, &CommandPollWorker::SlotPoll);
    mpPollTimer->start(PollIntervalMs);
    connect(mpLazyTimer, &QTimer::timeout, this, &CommandPollWorker::SlotPollLazy);
    mpLazyTimer->start(LazyPollIntervalMs);
}

} // namespace vyxmaintenance
