/*
 * Keeps the job list, the message stack, the remote status code and the busy count in step as jobs
 * start and end. NewJobStatus stores a record and makes its index the active one;
 * SetActiveJobStatus writes through that index until an ending status gives it up. Lookups by
 * record go through Find, and a pushed message takes the UUID of the job active at that moment.
 * Starting a job adds one to the busy count, ending it takes one away.
 */
#include "vyxcore/jobstatus/Status.h"

#include <QUuid>

namespace
{

const int kMaxJobs = 10;
// the stack holds at most this many entries after a push
const int kMaxMessages = 9;

} // namespace

Status& Status::GetInstance()
{
    static Status instance;
    return instance;
}

Status::Status() : mBusyCount(0), mActiveJob(-1), mRemoteStatus(0) {}

Status::~Status() = default;

// Drops a job still active together with its share of the busy count, so a later ending status
// finds no job and cannot push the count below zero.
bool Status::Init()
{
    mBusyCount = 0;
    mActiveJob = -1;
    mRemoteStatus = 0;
    mJobStatusList.clear();
    mMessageStack.clear();
    return true;
}

QString Status::GetRemoteStatusString() const
{
    switch (mRemoteStatus)
    {
    case 0:
        return QStringLiteral("idle");
    case 1:
    case 5:
        return QStringLiteral("busy");
    case 2:
    case 3:
    case 4:
        return QStringLiteral("finalize");
    case 6:
    case 7:
        return QStringLiteral("playout");
    case 8:
    case 9:
        return QStringLiteral("ingest");
    case 10:
    case 11:
        return QStringLiteral("display");
    default:
        return QStringLiteral("unknown");
    }
}

// Folds the listed errors into ABORTED; FailureText keeps the causes apart. A number without a
// case, such as 202, gives UNKNOWN.
QString Status::StateText(JobStatuses status)
{
    switch (status)
    {
    case JobRunning:
        return QStringLiteral("RUNNING");
    case JobPaused:
        return QStringLiteral("PAUSED");
    case JobCanceled:
        return QStringLiteral("CANCELED");
    case JobFinished:
        return QStringLiteral("FINISHED");
    case JobAborted:
    case JobErrorHardware:
    case JobErrorClipOptions:
    case JobErrorPathOptions:
    case JobErrorNoVtrResponse:
    case JobErrorVtrParameter:
    case JobErrorNoVideoInput:
    case JobErrorVideoRaster:
    case JobErrorAudioInput:
    case JobErrorDroppedFrames:
    case JobErrorNoTimeline:
        return QStringLiteral("ABORTED");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

QString Status::FailureText(JobStatuses status)
{
    switch (status)
    {
    case JobRunning:
    case JobPaused:
    case JobFinished:
        return QString();
    case JobCanceled:
        return QStringLiteral("aborted by client");
    case JobAborted:
        return QStringLiteral("aborted by server");
    case JobErrorHardware:
        return QStringLiteral("Hardware communication error");
    case JobErrorClipOptions:
        return QStringLiteral("invalid clip options");
    case JobErrorPathOptions:
        return QStringLiteral("invalid path options");
    case JobErrorNoVtrResponse:
        return QStringLiteral("no VTR response");
    case JobErrorVtrParameter:
        return QStringLiteral("invalid VTR parameter");
    case JobErrorNoVideoInput:
        return QStringLiteral("no video input detected");
    case JobErrorVideoRaster:
        return QStringLiteral("input video raster mismatch");
    case JobErrorAudioInput:
        return QStringLiteral("input audio input detected");
    case JobErrorDroppedFrames:
        return QStringLiteral("dropped frames detected");
    case JobErrorNoTimeline:
        return QStringLiteral("no or empty timeline");
    default:
        return QStringLiteral("an unspecified error occured");
    }
}

// The upper bound matters after ClearJobStatus, which empties the list but leaves the index: index
// 0 with size 0 is no active job.
bool Status::HasActiveJob() const
{
    return mActiveJob >= 0 && mActiveJob < mJobStatusList.size();
}

void Status::PushMessageStack(Message* pMessage)
{
    if (!pMessage)
    {
        return;
    }
    // Stamps the caller's own message before copying it, so the caller sees the UUID and time as
    // well.
    pMessage->mJobUUID = HasActiveJob() ? mJobStatusList.at(mActiveJob).mUUID : QString();
    pMessage->mTime = QDateTime::currentDateTime();
    mMessageStack.append(*pMessage);
    // The tenth push makes the size 10, above 9, so the oldest entry goes.
    if (mMessageStack.size() > kMaxMessages)
    {
        mMessageStack.removeFirst();
    }
}

bool Status::PopMessageStack(Message*)
{
    return true;
}

void Status::ClearMessageStack()
{
    mMessageStack.clear();
}

bool Status::NewJobStatus(JobStatus* pJob)
{
    const JobStatus given = pJob ? *pJob : JobStatus();
    int position = 0;
    if (mJobStatusList.size() < kMaxJobs)
    {
        mJobStatusList.append(given);
        position = int(mJobStatusList.size()) - 1;
    }
    else
    {
        // The list is full, so the slot with the earliest start time is reused. The strict
        // comparison leaves equal times with the lowest index.
        for (int i = 1; i < mJobStatusList.size(); ++i)
        {
            if (mJobStatusList.at(i).mStartTime < mJobStatusList.at(position).mStartTime)
            {
                position = i;
            }
        }
        mJobStatusList[position] = given;
    }

    // From here the caller's UUID, times and result are overwritten, while other fields such as
    // the name stay as given.
    JobStatus& stored = mJobStatusList[position];
    stored.mUUID = QUuid::createUuid().toString();
    stored.mState = StateText(JobRunning);
    stored.mStartTime = QDateTime::currentDateTime();
    stored.mEndTime = stored.mStartTime;
    stored.mTime = QTime(0, 0, 0, 0);
    stored.mValue = 0.0;
    stored.mResultCode = 0;
    mActiveJob = position;
    if (pJob)
    {
        *pJob = stored;
    }
    ++mBusyCount;
    return true;
}

bool Status::SetActiveJobStatus(JobStatuses status)
{
    const bool keepsRunning = status == JobRunning || status == JobPaused;
    if (!HasActiveJob())
    {
        if (!keepsRunning)
        {
            // An ending status returns the remote code to idle even without a job to end.
            mRemoteStatus = 0;
        }
        return false;
    }
    JobStatus& active = mJobStatusList[mActiveJob];
    active.mErrorText.clear();
    active.mResultCode = status;
    active.mStatus = status;
    active.mState = StateText(status);
    active.mErrorText = FailureText(status);
    if (keepsRunning)
    {
        // Running and paused are no results: JobPaused stores 0, while JobFinished keeps its own
        // number, 4.
        active.mResultCode = 0;
        return true;
    }
    active.mEndTime = QDateTime::currentDateTime();
    // Giving up the index makes a second ending call return false, so the busy count drops once
    // per ended job.
    mActiveJob = -1;
    --mBusyCount;
    mRemoteStatus = 0;
    return true;
}

JobStatuses Status::GetActiveJobStatus() const
{
    return HasActiveJob() ? mJobStatusList.at(mActiveJob).mStatus : JobNone;
}

int Status::Find(const JobStatus* pJob) const
{
    if (!pJob)
    {
        return -1;
    }
    // An empty UUID stands for the active job; an unknown one never falls back to it.
    if (pJob->mUUID.isEmpty())
    {
        return HasActiveJob() ? mActiveJob : -1;
    }
    for (int i = 0; i < mJobStatusList.size(); ++i)
    {
        if (mJobStatusList.at(i).mUUID == pJob->mUUID)
        {
            return i;
        }
    }
    return -1;
}

bool Status::SetJobStatus(JobStatus* pJob)
{
    const int position = Find(pJob);
    if (position < 0)
    {
        return false;
    }
    // Replaces the whole record, UUID included; fill it with GetJobStatus first to keep the fields
    // that should not change.
    mJobStatusList[position] = *pJob;
    return true;
}

bool Status::GetJobStatus(JobStatus* pJob) const
{
    const int position = Find(pJob);
    if (position < 0)
    {
        return false;
    }
    *pJob = mJobStatusList.at(position);
    return true;
}

// The index names a slot, not a job: once the list is full, a new job can take over the same
// index.
int Status::GetJobStatusID(JobStatus* pJob) const
{
    return Find(pJob);
}

void Status::ClearJobStatus()
{
    mJobStatusList.clear();
}

bool Status::GetJobStatusUUIDs(QVector<QString>* pUUIDs) const
{
    if (!pUUIDs)
    {
        return false;
    }
    pUUIDs->clear();
    for (const JobStatus& job : mJobStatusList)
    {
        pUUIDs->append(job.mUUID);
    }
    return true;
}
