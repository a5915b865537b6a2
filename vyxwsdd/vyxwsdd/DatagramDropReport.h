#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace VyxWsdd
{

// Reports messages of one listener that were dropped because they did not end inside their
// datagram. A sender can produce them at line rate, so at most one record per interval is
// written; it names the sender and how many drops the records in between would have shown.
class DatagramDropReport
{
public:
    explicit DatagramDropReport(std::string listener,
                                std::chrono::steady_clock::duration interval = std::chrono::minutes(1));

    // Called on the listener thread for every dropped message.
    void Dropped(const std::string& sender);

private:
    const std::string mListener;
    const std::chrono::steady_clock::duration mInterval;
    std::mutex mLock; // both listening contexts of the listener report here
    bool mReported = false;
    std::chrono::steady_clock::time_point mLastReport;
    unsigned long mUnreported = 0;
};

} // namespace VyxWsdd
