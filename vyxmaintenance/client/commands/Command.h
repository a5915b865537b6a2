#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include <QMetaType>
#include <QString>

#include "vyxcore/runtime/BasicCommand.h"
#include "vyxmaintenance/CommandStatus.h"

namespace vyxwsstreaming
{
class DownloadTarget;
}

namespace vyxmaintenance
{

class CallCancel;
class Command;
typedef boost::shared_ptr<Command> CommandPtr;

// One request to a server's maintenance service. Built with everything the request needs, run
// once by DoExecute on a worker thread (state 0, 1, then 2 succeeded or 3 failed), and read
// afterwards: a failure carries one Error message titled with the description whose text is
// the cause the client found, then the SOAP runtime's fault report; an exception leaves state
// 3 without a message. A failed command also marks its own task status failed with that cause.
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
    // Any thread: the client stops waiting for the answer. The call under way, or the next one,
    // fails at once as unanswered ("stopped waiting"); one still connecting fails by its connect
    // time-out.
    void Cancel();
    // A copy sharing the task status object.
    virtual CommandPtr Clone() const = 0;

    const QString& GetServerUrl() const { return mServerUrl; }
    const CommandStatusPtr& GetStatus() const { return mpStatus; }
    // The file a gather or download stored its collection in; empty for other commands and
    // until then.
    const QString& GetStoredFile() const { return mStoredFile; }
    // Whether that file got another name than the server gave, since a file had that name.
    bool IsStoredUnderAnotherName() const { return mStoredUnderAnotherName; }
    // The call failed without an answer the server meant: the server could not be reached, the
    // connection broke or timed out, the answer was cut off or could not be read, the server
    // said it cannot serve now (HTTP 408, 429, 502, 503 or 504), or the client stopped waiting
    // for it. A SOAP fault in a whole envelope, another HTTP error
    // status that came whole, or the client's own failure is an answer.
    bool IsUnanswered() const { return mUnanswered; }
    // The client ended the call by Cancel.
    bool WasCancelled() const;
    // When its call began and when it returned, once it has run: a name asked after an answer
    // came vouches for that answer.
    std::chrono::steady_clock::time_point AskedAt() const { return mAskedAt; }
    std::chrono::steady_clock::time_point AnsweredAt() const { return mAnsweredAt; }

protected:
    // The frame every DoExecute shares (CommandExecution_p.h): state 1, a fresh proxy for the
    // one call that `call(ServiceProxy&, const char* endpoint)` makes, the fault report when it
    // returns non-zero, and the catch of standard exceptions. On success a call that takes over
    // an answer sets state 2 first itself; otherwise the frame sets it.
    template <typename Call> void ExecuteCall(Call call);
    // State 3 with one Error message titled with the description: the cause, then the runtime's
    // fault report when there is one. The task status is marked failed with the cause.
    void Fail(const std::string& cause, const std::string& faultReport = std::string());
    // Fail for an answer that came whole but could not be read as the server meant it.
    void FailUnreadable(const std::string& cause);
    // Within ExecuteCall, a call `call()` whose answer may carry the collection file, which may
    // go only directly into the target's folder. After the call has succeeded, the command
    // succeeds only once the whole file is stored, under its final name or, when that is
    // taken, under a free name made from it; its task status then names the file.
    template <typename Proxy, typename Call>
    int CallWithDownload(Proxy& proxy, vyxwsstreaming::DownloadTarget& target, Call call);

private:
    CommandStatusPtr mpStatus;
    QString mServerUrl;
    // What the call's own checks found when it failed; named before the runtime's view.
    std::string mCallFailure;
    // Where the data received before the call failed had to stay, as a sentence; else empty.
    std::string mCallFailureNote;
    QString mStoredFile;
    bool mStoredUnderAnotherName = false;
    bool mUnanswered = false;
    std::chrono::steady_clock::time_point mAskedAt;
    std::chrono::steady_clock::time_point mAnsweredAt;
    // Shared with the call's proxy, and with a clone.
    std::shared_ptr<CallCancel> mpCancel;
};

// The task row's text for a collection stored as `storedFile`, which a narrow column cuts at its
// end: the file's name first, then the taken name it stands in for (when not empty), then the
// folder. The log names the whole path instead.
QString StoredTaskDetails(const QString& storedFile, const QString& takenName);

// Registers CommandPtr for queued signals under the name "vyxmaintenance::CommandPtr".
void RegisterCommandMetaType();

} // namespace vyxmaintenance

Q_DECLARE_METATYPE(vyxmaintenance::CommandPtr)
