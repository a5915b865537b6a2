#pragma once

#include "vyxgui/command/Command.h"

#include <QEvent>

#include <memory>

// What a caller on another thread shares with the GUI thread that runs its call, under
// Command's call lock. The record is a copy, so that a caller that has stopped waiting leaves
// nothing behind that the GUI thread could still write to.
struct CommandHandOver
{
    enum class State
    {
        Queued,
        Running,
        Done,
        // the event went undelivered, or the caller stopped waiting
        Dropped,
        Abandoned
    };

    bool mHasParameter = false;
    Command::Parameter mParameter;
    bool mResult = false;
    State mState = State::Queued;
};

// A call carried to the GUI thread by Command::CallFromThread; the caller waits on its hand-over.
class CommandEvent : public QEvent
{
public:
    static const QEvent::Type kType = QEvent::Type(QEvent::User + 300);

    CommandEvent(const QString& rContext, const QString& rName, std::shared_ptr<CommandHandOver> handOver);
    // Dropped undelivered (the application or the handler object going away): the caller's wait
    // ends.
    ~CommandEvent() override;

    QString mContext;
    QString mName;
    std::shared_ptr<CommandHandOver> mHandOver;
};
