/*
 * Stores the progress, cancel request, result and running flag as plain members without locking,
 * so a runner used from several threads must override these methods and add its own guard.
 */
#include "vyxcore/runtime/FunctionRunner.h"

namespace VyxCore
{

FunctionRunner::FunctionRunner() : mProgress(0), mCanceled(false), mResult(false), mRunning(false) {}

FunctionRunner::~FunctionRunner() = default;

bool FunctionRunner::IsRunning() const
{
    return mRunning;
}

int FunctionRunner::GetProgress() const
{
    return mProgress;
}

bool FunctionRunner::GetResult() const
{
    return mResult;
}

void FunctionRunner::Cancel()
{
    mCanceled = true;
}

void FunctionRunner::SetProgress(int progress)
{
    mProgress = progress;
}

bool FunctionRunner::IsCanceled() const
{
    return mCanceled;
}

void FunctionRunner::SetIsRunning(bool running)
{
    mRunning = running;
}

void FunctionRunner::SetResult(bool result)
{
    mResult = result;
}

// Derived runners must end a previous job first, or it could still write into the cleared state.
void FunctionRunner::Reset()
{
    mRunning = false;
    mCanceled = false;
    mResult = false;
    mProgress = 0;
}

} // namespace VyxCore
