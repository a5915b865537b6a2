#include "vyxgui/command/CommandEventHandler.h"

#include "vyxgui/command/CommandEvent.h"

#include <QMutexLocker>

CommandEventHandler::CommandEventHandler() = default;

bool CommandEventHandler::event(QEvent* pEvent)
{
    if (pEvent->type() != CommandEvent::kType)
    {
        return false;
    }
    const CommandEvent* call = static_cast<CommandEvent*>(pEvent);
    const std::shared_ptr<CommandHandOver> handOver = call->mHandOver;
    // the GUI thread's loop runs (again)
    Command::mLoopEnded = false;
    {
        QMutexLocker locker(&Command::mCallMutex);
        if (handOver->mState != CommandHandOver::State::Queued)
        {
            // its caller has stopped waiting: nothing runs for no one
            return true;
        }
        handOver->mState = CommandHandOver::State::Running;
    }
    // Run without the lock: a handler may deliver posted events or run a nested loop (a modal
    // box), and that brings the next waiting call here on this same thread.
    const bool result =
        Command::Call(call->mContext, call->mName, handOver->mHasParameter ? &handOver->mParameter : nullptr);
    QMutexLocker locker(&Command::mCallMutex);
    handOver->mResult = result;
    if (handOver->mState == CommandHandOver::State::Running)
    {
        handOver->mState = CommandHandOver::State::Done;
    }
    Command::mCallWait.wakeAll();
    return true;
}
