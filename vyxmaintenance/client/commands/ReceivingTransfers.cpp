/*
 * Throttles progress reports from receiving threads to the GUI thread. An update stores its counts
 * and, if no report is pending, queues one; that report emits the signal and parks the transfer in
 * a waiting list. A shared timer releases each transfer after its interval, reporting again if the
 * counts changed meanwhile. The list and timer belong to the GUI thread; only the atomics are
 * shared between threads.
 */
#include "vyxmaintenance/client/commands/ReceivingTransfers.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace vyxmaintenance
{

ReceivingTransfers* ReceivingTransfers::Instance()
{
    static ReceivingTransfers* transfers = []
    {
        static ReceivingTransfers instance;
        // Reports are told on the GUI thread, also when a transfer asked first.
        QCoreApplication* application = QCoreApplication::instance();
        if (application && instance.thread() != application->thread())
        {
            instance.moveToThread(application->thread());
        }
        // Nothing is told once the application ends; its timer stops while it still can.
        qAddPostRoutine(
            []
            {
                ReceivingTransfers* transfers = Instance();
                transfers->mTick.stop();
                transfers->mWaiting.clear();
            });
        return &instance;
    }();
    return transfers;
}

ReceivingTransfers::ReceivingTransfers()
{
    // As a child the timer follows moveToThread; a mere member would stay on the constructing
    // thread.
    mTick.setParent(this);
    // With a tick every 125 ms, the end of a 250 ms interval is noticed about one tick late at
    // most.
    mTick.setInterval(kIntervalMs / 2);
    connect(&mTick, &QTimer::timeout, this, &ReceivingTransfers::SlotTick);
}

void ReceivingTransfers::Told(const std::shared_ptr<ReceiveProgress>& progress)
{
    mWaiting.push_back(progress);
    if (!mTick.isActive())
    {
        mTick.start();
    }
}

void ReceivingTransfers::SlotTick()
{
    // Due entries leave the list before the loop runs, because IntervalPassed can append to
    // mWaiting through Tell and Told.
    std::vector<std::shared_ptr<ReceiveProgress>> due;
    auto waiting = std::stable_partition(mWaiting.begin(), mWaiting.end(),
                                         [](const std::shared_ptr<ReceiveProgress>& progress)
                                         { return !progress->mToldAt.hasExpired(kIntervalMs); });
    due.assign(waiting, mWaiting.end());
    mWaiting.erase(waiting, mWaiting.end());
    for (const std::shared_ptr<ReceiveProgress>& progress : due)
    {
        progress->IntervalPassed();
    }
    if (mWaiting.empty())
    {
        mTick.stop();
    }
}

ReceiveProgress::ReceiveProgress(const QString& commandId, eCommandType type)
    : mCommandId(commandId), mType(type)
{
}

void ReceiveProgress::Update(std::uint64_t received, std::int64_t total)
{
    if (!QCoreApplication::instance())
    {
        return; // no one to tell
    }
    // The counts go in before the flag is tried, so an Update that finds it set leaves them for
    // IntervalPassed to compare.
    mTotal.store(total);
    mReceived.store(received);
    if (!mBusy.exchange(true))
    {
        // The queued call holds a reference, so the transfer lives until Tell has run.
        std::shared_ptr<ReceiveProgress> self = shared_from_this();
        QMetaObject::invokeMethod(
            ReceivingTransfers::Instance(), [self] { self->Tell(); }, Qt::QueuedConnection);
    }
}

void ReceiveProgress::Tell()
{
    mToldReceived = mReceived.load();
    mToldTotal = mTotal.load();
    mToldAt.start();
    ReceivingTransfers* transfers = ReceivingTransfers::Instance();
    emit transfers->SignalReceiving(mCommandId, mType, mToldReceived, mToldTotal);
    transfers->Told(shared_from_this());
}

void ReceiveProgress::IntervalPassed()
{
    mBusy.store(false);
    // An Update that came meanwhile queued nothing; one that comes from now on queues its own.
    if ((mReceived.load() != mToldReceived || mTotal.load() != mToldTotal) && !mBusy.exchange(true))
    {
        Tell();
    }
}

} // namespace vyxmaintenance
