#pragma once

#include "vyxcore/runtime/ICommand.h"
#include "vyxcore/runtime/MessageList.h"

namespace VyxCore
{

// Common base of the commands: the state (0 created, 1 executing, 2 succeeded, 3 failed, by
// convention only; nothing is checked) and the messages that explain the outcome.
class BasicCommand : public ICommand
{
public:
    BasicCommand() : mState(0) {}
    BasicCommand(const BasicCommand& other) = default;
    BasicCommand& operator=(const BasicCommand& other) = default;
    ~BasicCommand() override = default;

    int GetState() const override { return mState; }
    void SetState(int state) override { mState = state; }

    MessageList& Messages() { return mMessages; }
    const MessageList& Messages() const { return mMessages; }

protected:
    MessageList mMessages;
    int mState;
};

} // namespace VyxCore
