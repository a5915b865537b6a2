#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

// The job status values; the texts each one stands for are given out by Status.
enum JobStatuses : int
{
    JobRunning = 0,
    JobPaused = 1,
    JobCanceled = 2,
    JobAborted = 3,
    JobFinished = 4,
    JobErrorHardware = 100,
    JobErrorClipOptions = 200,
    JobErrorPathOptions = 201,
    JobErrorNoVtrResponse = 203,
    JobErrorVtrParameter = 204,
    JobErrorNoVideoInput = 205,
    JobErrorVideoRaster = 206,
    JobErrorAudioInput = 207,
    JobErrorDroppedFrames = 208,
    JobErrorNoTimeline = 209,
    // the answer when there is no active job
    JobNone = 210
};

// One job record as remote clients see it.
class JobStatus
{
public:
    QString mUUID;
    QString mName;
    QString mState;
    QDateTime mStartTime;
    QDateTime mEndTime;
    QTime mTime;
    double mValue = 0.0;
    int mResultCode = 0;
    QString mErrorText;
    JobStatuses mStatus = JobRunning;
};
