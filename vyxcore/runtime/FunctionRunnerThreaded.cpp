#include "vyxcore/runtime/FunctionRunnerThreaded.h"

#include <new>

#include <boost/chrono/duration.hpp>
#include <boost/thread/exceptions.hpp>
#include <boost/thread/lock_types.hpp>

namespace VyxCore
{
namespace
{
typedef boost::unique_lock<boost::shared_mutex> WriteLock;
typedef boost::shared_lock<boost::shared_mutex> ReadLock;
} // namespace

FunctionRunnerThreaded::FunctionRunnerThreaded() = default;

FunctionRunnerThreaded::~FunctionRunnerThreaded()
{
    CloseThread();
}

bool FunctionRunnerThreaded::RunFunction(Function function)
{
    Reset();
    if (function.empty())
    {
        return false;
    }
    mFunction = function;
    SetIsRunning(true);
    try
    {
        boost::lock_guard<boost::mutex> lock(mThreadLock);
        mpThread.reset(new boost::thread([this] { RunThread(); }));
    }
    catch (const boost::thread_resource_error&)
    {
        // the job never started, so it must not count as running
        SetIsRunning(false);
        throw;
    }
    catch (const std::bad_alloc&)
    {
        SetIsRunning(false);
        return false;
    }
    return true;
}

void FunctionRunnerThreaded::RunThread()
{
    bool result = false;
    try
    {
        result = mFunction(*this);
    }
    catch (const boost::thread_interrupted&)
    {
        // Closed mid-job: no result and no finish, but no longer running either. A worker that
        // closed itself is joined by nobody who would clear the flag afterwards.
        SetIsRunning(false);
        throw;
    }
    SetResult(result);
    SetFinished();
}

void FunctionRunnerThreaded::Sleep(std::int64_t milliseconds)
{
    boost::this_thread::sleep_for(boost::chrono::milliseconds(milliseconds));
}

bool FunctionRunnerThreaded::IsRunning() const
{
    ReadLock lock(mRunningLock);
    return FunctionRunner::IsRunning();
}

int FunctionRunnerThreaded::GetProgress() const
{
    ReadLock lock(mFlagsLock);
    return FunctionRunner::GetProgress();
}

bool FunctionRunnerThreaded::GetResult() const
{
    ReadLock lock(mFlagsLock);
    return FunctionRunner::GetResult();
}

void FunctionRunnerThreaded::Cancel()
{
    WriteLock lock(mFlagsLock);
    FunctionRunner::Cancel();
}

void FunctionRunnerThreaded::SetProgress(int progress)
{
    WriteLock lock(mFlagsLock);
    FunctionRunner::SetProgress(progress);
}

bool FunctionRunnerThreaded::IsCanceled() const
{
    ReadLock lock(mFlagsLock);
    return FunctionRunner::IsCanceled() || mClosing;
}

void FunctionRunnerThreaded::SetIsRunning(bool running)
{
    WriteLock lock(mRunningLock);
    FunctionRunner::SetIsRunning(running);
}

void FunctionRunnerThreaded::SetResult(bool result)
{
    WriteLock lock(mFlagsLock);
    FunctionRunner::SetResult(result);
}

void FunctionRunnerThreaded::Reset()
{
    CloseThread();
    FunctionRunner::Reset();
}

void FunctionRunnerThreaded::SetFinished()
{
    SetIsRunning(false);
}

void FunctionRunnerThreaded::CloseThread()
{
    boost::shared_ptr<boost::thread> thread;
    {
        boost::lock_guard<boost::mutex> lock(mThreadLock);
        thread = mpThread;
        if (thread && thread->get_id() == boost::this_thread::get_id())
        {
            thread->interrupt();
            return;
        }
    }
    if (!thread)
    {
        return;
    }
    // A job that only polls the cancel request never reaches an interruption point: it is asked
    // both ways, so that the wait ends. The owner's own request stays as it was.
    {
        WriteLock lock(mFlagsLock);
        mClosing = true;
    }
    thread->interrupt();
    thread->join();
    {
        WriteLock lock(mFlagsLock);
        mClosing = false;
    }
    {
        boost::lock_guard<boost::mutex> lock(mThreadLock);
        if (mpThread == thread)
        {
            mpThread.reset();
        }
    }
    SetIsRunning(false);
}

} // namespace VyxCore
