#pragma once

#include <boost/shared_ptr.hpp>

#include <QString>

#include "vyxmaintenance/MaintenanceCommon.h"

namespace vyxmaintenance
{

// Status of one server task. No lock of its own: a status inside a CommandStatusList is used
// only under the list's lock; a command's own status passes between threads with its command.
class CommandStatus
{
public:
    // The phase count is fixed here: 2 for ct_loggather (create, then transfer), else 1.
    CommandStatus(const QString& commandId, const QString& clientIp, eCommandType commandType,
                  eCommandState commandState, int finishedPhases = 0, double progressPercent = 0.0);

    void SetClientIp(const QString& clientIp) { mClientIp = clientIp; }
    void SetCommandState(eCommandState state) { mCommandState = state; }
    void SetProgressDetails(const QString& details) { mProgressDetails = details; }
    void SetErrorDetails(const QString& details) { mErrorDetails = details; }
    QString GetProgressDetails() const { return mProgressDetails; }

    // Percent reached within the current phase, mapped onto the whole task. Once every
    // phase has finished the progress stays at 100 (with a warning).
    void SetProgressPercent(double percentOfPhase);
    // Ends the current phase; the last phase finishes the task.
    void AdvanceCommandPhase();

    const QString& GetCommandId() const { return mCommandId; }
    const QString& GetClientIp() const { return mClientIp; }
    eCommandType GetCommandType() const { return mCommandType; }
    eCommandState GetCommandState() const { return mCommandState; }
    const QString& GetErrorDetails() const { return mErrorDetails; }
    double GetProgressPercent() const { return mProgressPercent; }
    int GetFinishedPhases() const { return mFinishedPhases; }
    int GetPhaseCount() const { return mPhaseCount; }

private:
    QString mCommandId;
    QString mClientIp;
    eCommandType mCommandType;
    eCommandState mCommandState;
    QString mErrorDetails;
    double mProgressPercent;
    QString mProgressDetails;
    int mFinishedPhases;
    int mPhaseCount;
};

typedef boost::shared_ptr<CommandStatus> CommandStatusPtr;

} // namespace vyxmaintenance
