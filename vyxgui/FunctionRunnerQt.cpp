/*
 * Wraps the threaded runner's calls so that each successful start, progress step and end is also
 * emitted as a signal, after the base class has done its part.
 */
#include "vyxgui/FunctionRunnerQt.h"

namespace VyxGui
{

FunctionRunnerQt::FunctionRunnerQt() = default;

FunctionRunnerQt::~FunctionRunnerQt()
{
    FunctionRunnerThreaded::CloseThread();
}

bool FunctionRunnerQt::RunFunction(Function function)
{
    const bool started = FunctionRunnerThreaded::RunFunction(function);
    if (started)
    {
        emit FunctionStarted();
    }
    return started;
}

void FunctionRunnerQt::SetProgress(int progress)
{
    FunctionRunnerThreaded::SetProgress(progress);
    // Emits the value the base class now holds, not the argument.
    emit ProgressChanged(GetProgress());
}

void FunctionRunnerQt::SetFinished()
{
    FunctionRunnerThreaded::SetFinished();
    emit FunctionFinished();
}

void FunctionRunnerQt::Cancel()
{
    FunctionRunnerThreaded::Cancel();
}

void FunctionRunnerQt::CloseThread()
{
    FunctionRunnerThreaded::CloseThread();
}

} // namespace VyxGui
