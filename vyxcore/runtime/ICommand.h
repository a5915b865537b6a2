#pragma once

#include <memory>

#include <QString>

namespace VyxCore
{

class ICommand;
typedef std::shared_ptr<ICommand> ICommandPtr;

// An executable command with an integer state.
class ICommand
{
public:
    virtual ~ICommand() = default;

    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    virtual QString Description() const = 0;
    // A command that undoes this one; empty when it cannot be undone.
    virtual ICommandPtr CreateUndo() const = 0;
};

} // namespace VyxCore
