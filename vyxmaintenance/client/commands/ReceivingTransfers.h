#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "vyxmaintenance/MaintenanceCommon.h"

namespace vyxmaintenance
{

class ReceiveProgress;

// Tells, while the file of a gather or download arrives, how much of it has: at most once per
// interval for each transfer, and its latest count within two intervals. GUI thread.
class ReceivingTransfers : public QObject
{
    Q_OBJECT

public:
    static ReceivingTransfers* Instance();
    static constexpr int kIntervalMs = 250;

signals:
    // `received` bytes of the command's file have arrived, of `total` (-1: the server did not
    // say how many).
    void SignalReceiving(QString commandId, int commandType, qulonglong received, qlonglong total);

private:
    friend class ReceiveProgress;

    ReceivingTransfers();
    // Checks the transfer again once its interval has passed.
    void Told(const std::shared_ptr<ReceiveProgress>& progress);
    void SlotTick();

    QTimer mTick;
    std::vector<std::shared_ptr<ReceiveProgress>> mWaiting;
};

// One transfer's count on its way from the receiving thread: Update never blocks and queues at
// most one report at a time; the GUI thread reads the latest count when it tells it.
class ReceiveProgress : public std::enable_shared_from_this<ReceiveProgress>
{
public:
    ReceiveProgress(const QString& commandId, eCommandType type);

    // Any thread: `received` bytes so far, of `total` (-1: unknown).
    void Update(std::uint64_t received, std::int64_t total);

private:
    friend class ReceivingTransfers;

    // GUI thread.
    void Tell();
    // GUI thread, an interval after Tell: tells again what arrived meanwhile.
    void IntervalPassed();

    const QString mCommandId;
    const eCommandType mType;
    std::atomic<std::uint64_t> mReceived{0};
    std::atomic<std::int64_t> mTotal{-1};
    // A report is queued or the interval after the last one runs: Update queues none.
    std::atomic<bool> mBusy{false};
    std::uint64_t mToldReceived = 0;
    std::int64_t mToldTotal = -1;
    QElapsedTimer mToldAt;
};

} // namespace vyxmaintenance
