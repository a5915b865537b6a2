/*
 * Turns notices of dropped messages into at most one log record per interval, counting the
 * suppressed ones under a lock and adding their number to the next record.
 */
#include "vyxwsdd/vyxwsdd/DatagramDropReport.h"

#include <utility>

#include "vyxcore/base/LogRecord.h"

namespace VyxWsdd
{

DatagramDropReport::DatagramDropReport(std::string listener, std::chrono::steady_clock::duration interval)
    : mListener(std::move(listener)), mInterval(interval)
{
}

void DatagramDropReport::Dropped(const std::string& sender)
{
    unsigned long unreported = 0;
    {
        std::lock_guard<std::mutex> lock(mLock);
        const auto now = std::chrono::steady_clock::now();
        // The flag lets the first drop through whatever the clock reads. With one minute, drops at
        // 0, 10, 20 and 70 seconds log at 0 and 70, the latter adding "2 more".
        if (mReported && now - mLastReport < mInterval)
        {
            ++mUnreported;
            return;
        }
        mReported = true;
        mLastReport = now;
        unreported = mUnreported;
        mUnreported = 0;
    }
    std::string text = "Dropped a message from " +
                       (sender.empty() ? std::string("an unknown sender") : sender) +
                       " that does not end within its datagram (listener " + mListener + ")";
    if (unreported != 0)
        text += "; " + std::to_string(unreported) + " more dropped since the last report";
    VYX_LOG(2, 0, "WSDDBaseThread : RunSOAPServer", text);
}

} // namespace VyxWsdd
