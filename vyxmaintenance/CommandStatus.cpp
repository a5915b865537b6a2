/*
 * Maps progress within one phase onto the whole task and finishes the task when its last phase
 * ends.
 */
#include "vyxmaintenance/CommandStatus.h"

#include "vyxcore/base/LogRecord.h"

namespace vyxmaintenance
{

CommandStatus::CommandStatus(const QString& commandId, const QString& clientIp, eCommandType commandType,
                             eCommandState commandState, int finishedPhases, double progressPercent)
    : mCommandId(commandId), mClientIp(clientIp), mCommandType(commandType), mCommandState(commandState),
      mProgressPercent(progressPercent), mFinishedPhases(finishedPhases),
      mPhaseCount(commandType == ct_loggather ? 2 : 1)
{
}

void CommandStatus::SetProgressPercent(double percentOfPhase)
{
    if (mFinishedPhases == mPhaseCount)
    {
        VYX_LOG(3, 0, "maintenance",
                "SetProgressPercent - set progress of an already finished command. Default to 100%");
        mProgressPercent = 100.0;
        return;
    }
    // With 1 of 2 phases finished, 50 gives 50 + 25 = 75; the cast keeps 1 / 2 from becoming 0.
    mProgressPercent =
        static_cast<double>(mFinishedPhases) / mPhaseCount * 100.0 + percentOfPhase / mPhaseCount;
}

void CommandStatus::AdvanceCommandPhase()
{
    // Runs before the increment: with 0 of 2 phases finished it gives 50, while counting first
    // would give 100.
    SetProgressPercent(100.0);
    if (mFinishedPhases < mPhaseCount)
    {
        ++mFinishedPhases;
    }
    if (mFinishedPhases == mPhaseCount)
    {
        mCommandState = cs_finished;
    }
}

} // namespace vyxmaintenance
