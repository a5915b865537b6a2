#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include <QMetaType>
#include <QString>

#include "vyxcore/runtime/BasicCommand.h"
#include "vyxmaintenance/CommandStatus.h"

namespace vyxmaintenance
{

class Command;
typedef boost::shared_ptr<Command> CommandPtr;

// One request to a server's maintenance service. Built with everything the request needs, run
// once by DoExecute on a worker thread (state 0, 1, then 2 succeeded or 3 failed), and read
// afterwards: a failure carries one Error message titled with the description whose text is
// the SOAP runtime's fault report; an exception leaves state 3 without a message.
class Command : public VyxCore::BasicCommand
{
public:
    Command(const QString& serverUrl, eCommandType type);

    eCommandType GetType() const { return mpStatus->GetCommandType(); }
    bool IsType(eCommandType type) const { return GetType() == type; }
    // No maintenance command can be undone.
    VyxCore::ICommandPtr CreateUndo() const override { return VyxCore::ICommandPtr(); }

    // Runs the request in the calling thread; one proxy, one connection, no retry.
    virtual void DoExecute() = 0;
    // A copy sharing the task status object.
    virtual CommandPtr Clone() const = 0;

    const QString& GetServerUrl() const { return mServerUrl; }
    const CommandStatusPtr& GetStatus() const { return mpStatus; }

protected:
    // The frame every DoExecute shares (CommandExecution_p.h): state 1, a fresh proxy for the
    // one call that `call(ServiceProxy&, const char* endpoint)` makes, the fault report when it
    // returns non-zero, and the catch of standard exceptions. On success a call that takes over
    // an answer sets state 2 first itself; otherwise the frame sets it.
    template <typename Call> void ExecuteCall(Call call);
    // State 3 with one Error message titled with the description.
    void Fail(const std::string& reason);
    // Within ExecuteCall, a call `call()` whose answer may carry the collection file, which may
    // go only directly into the folder. After the call has succeeded, the command succeeds only
    // once the whole file is stored under its final name.
    template <typename Proxy, typename Call>
    int CallWithDownload(Proxy& proxy, const std::string& folder, Call call);

private:
    CommandStatusPtr mpStatus;
    QString mServerUrl;
};

// Registers CommandPtr for queued signals under the name "vyxmaintenance::CommandPtr".
void RegisterCommandMetaType();

} // namespace vyxmaintenance

Q_DECLARE_METATYPE(vyxmaintenance::CommandPtr)
