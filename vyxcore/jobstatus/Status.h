#pragma once

// No X11 header may stand beside this one: Xlib defines Status as a macro.
#include "vyxcore/jobstatus/JobStatus.h"
#include "vyxcore/jobstatus/Message.h"

#include <QList>
#include <QVector>

#include <atomic>

// The process-wide record of what the application is doing, for remote clients: activities in
// progress, a remote status code, the last ten jobs (one of them active) and a short message
// stack. No lock: one thread at a time, except the busy count, which command calls change from
// any thread.
class Status
{
public:
    static Status& GetInstance();

    Status();
    ~Status();

    bool Init();
    QString GetRemoteStatusString() const;
    void PushMessageStack(Message* pMessage);
    bool PopMessageStack(Message* pMessage);
    void ClearMessageStack();

    // Starts a job from the record and makes it the active one; the record learns its UUID and
    // times.
    bool NewJobStatus(JobStatus* pJob);
    // Ends the active job for every status but running and paused.
    bool SetActiveJobStatus(JobStatuses status);
    JobStatuses GetActiveJobStatus() const;
    bool SetJobStatus(JobStatus* pJob);
    bool GetJobStatus(JobStatus* pJob) const;
    int GetJobStatusID(JobStatus* pJob) const;
    void ClearJobStatus();
    bool GetJobStatusUUIDs(QVector<QString>* pUUIDs) const;

    // What the operations above never give out or set.
    void SetRemoteStatus(int status) { mRemoteStatus = status; }
    int GetRemoteStatus() const { return mRemoteStatus; }
    int GetBusyCount() const { return mBusyCount.load(); }
    void IncreaseBusyCount() { ++mBusyCount; }
    void DecreaseBusyCount() { --mBusyCount; }
    QList<JobStatus> GetJobStatusList() const { return mJobStatusList; }
    QList<Message> GetMessageStack() const { return mMessageStack; }

    static QString StateText(JobStatuses status);
    static QString FailureText(JobStatuses status);

private:
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    bool HasActiveJob() const;
    int Find(const JobStatus* pJob) const;

    // changed by command calls on any thread
    std::atomic<int> mBusyCount;
    int mActiveJob;
    int mRemoteStatus;
    QList<JobStatus> mJobStatusList;
    QList<Message> mMessageStack;
};
