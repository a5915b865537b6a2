#pragma once

#include <cstdint>

#include <boost/function.hpp>

namespace VyxCore
{

// Runs one long job and lets other threads watch and steer it: the job reports its progress and
// result through the runner, looks at the cancel request and sleeps through the runner's Sleep.
// This base holds the plain state; derived runners decide where the job runs and guard the state.
class FunctionRunner
{
public:
    typedef boost::function<bool(FunctionRunner&)> Function;

    FunctionRunner();
    virtual ~FunctionRunner();

    FunctionRunner(const FunctionRunner&) = delete;
    FunctionRunner& operator=(const FunctionRunner&) = delete;

    // False for an empty job; true once the job has been started.
    virtual bool RunFunction(Function function) = 0;
    virtual void Sleep(std::int64_t milliseconds) = 0;

    virtual bool IsRunning() const;
    virtual int GetProgress() const;
    virtual bool GetResult() const;
    // Only sets the request; the job decides when to stop.
    virtual void Cancel();
    virtual void SetProgress(int progress);
    virtual bool IsCanceled() const;
    virtual void SetIsRunning(bool running);
    virtual void SetResult(bool result);
    // Clears running, the cancel request and the result; progress becomes 0.
    virtual void Reset();

private:
    int mProgress;
    bool mCanceled;
    bool mResult;
    bool mRunning;
};

} // namespace VyxCore
