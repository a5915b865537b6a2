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
    CommandEvent* call = static_cast<CommandEvent*>(pEvent);
    // Run without the lock: a handler may deliver posted events or run a nested loop (a modal
    // box), and that brings the next waiting call here on this same thread.
    const bool result = Command::Call(call->mContext, call->mName, call->mParameter);
    QMutexLocker locker(&Command::mCallMutex);
    *call->mResult = result;
    *call->mDone = true;
    Command::mCallWait.wakeAll();
    return true;
}
