#include "vyxgui/command/CommandEventHandler.h"

#include "vyxgui/command/CommandEvent.h"

#include <QMutexLocker>

CommandEventHandler::CommandEventHandler() = default;

bool CommandEventHandler::event(QEvent* pEvent)
{
    QMutexLocker locker(&Command::mCallMutex);
    if (pEvent->type() != CommandEvent::kType)
    {
        return false;
    }
    CommandEvent* call = static_cast<CommandEvent*>(pEvent);
    *call->mResult = Command::Call(call->mContext, call->mName, call->mParameter);
    *call->mDone = true;
    Command::mCallWait.wakeAll();
    return true;
}
