/*
 * Carries a call between threads and tells its waiting caller when the event dies undelivered.
 */
#include "vyxgui/command/CommandEvent.h"

#include <QMutexLocker>

CommandEvent::CommandEvent(const QString& rContext, const QString& rName,
                           std::shared_ptr<CommandHandOver> handOver)
    : QEvent(kType), mContext(rContext), mName(rName), mHandOver(std::move(handOver))
{
}

CommandEvent::~CommandEvent()
{
    QMutexLocker locker(&Command::mCallMutex);
    // Once delivered or abandoned, the state has moved on and stays.
    if (mHandOver->mState == CommandHandOver::State::Queued)
    {
        mHandOver->mState = CommandHandOver::State::Dropped;
        Command::mCallWait.wakeAll();
    }
}
