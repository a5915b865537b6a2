#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/shared_mutex.hpp>
#include <boost/thread/thread.hpp>

#include "vyxcore/runtime/FunctionRunner.h"

namespace VyxCore
{

// Runs the job on a worker thread of its own. Progress, cancel request and result share one
// reader-writer lock, the running flag has another; no operation holds both.
class FunctionRunnerThreaded : public FunctionRunner
{
public:
    FunctionRunnerThreaded();
    // Closes the worker thread: a job waiting in Sleep is interrupted.
    ~FunctionRunnerThreaded() override;

    // Closes the previous run first. A thread that cannot be started leaves as
    // boost::thread_resource_error, with running false again.
    bool RunFunction(Function function) override;
    // An interruption point: closing the runner ends the sleep by unwinding the job.
    void Sleep(std::int64_t milliseconds) override;

    bool IsRunning() const override;
    int GetProgress() const override;
    bool GetResult() const override;
    void Cancel() override;
    void SetProgress(int progress) override;
    bool IsCanceled() const override;
    void SetIsRunning(bool running) override;
    void SetResult(bool result) override;
    void Reset() override;
    virtual void SetFinished();

    // Interrupts the worker at its next interruption point and waits for it to end; while it
    // waits the job also sees a cancel request, so a job that ends on either ends the wait.
    // Called on the worker itself (a slot connected directly to a signal of the job) it only asks
    // for the interruption, since a thread cannot wait for itself; the unwinding job then clears
    // the running flag on its way out.
    void CloseThread();

private:
    void RunThread();

    Function mFunction;
    // Guards the handle only: the worker reads it when it closes itself while the owner may
    // still be storing it.
    boost::mutex mThreadLock;
    boost::shared_ptr<boost::thread> mpThread;
    mutable boost::shared_mutex mFlagsLock;
    // the worker is being closed: reads as a cancel request (guarded by the flags lock)
    bool mClosing = false;
    mutable boost::shared_mutex mRunningLock;
};

} // namespace VyxCore
