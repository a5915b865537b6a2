/*
 * Checks the job record, its texts and its two size limits on fresh Status objects, so no case
 * depends on the shared instance's state or on another case. Number tables are cast to
 * JobStatuses, which lets them include values without a text of their own. The job cases start a
 * job, change or end it, then look it up again by the UUID that NewJobStatus wrote into the
 * caller's record.
 */
#include "vyxcore/jobstatus/Status.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(Status, FreshRecord)
{
    Status status;
    EXPECT_EQ(status.GetRemoteStatusString(), "idle");
    EXPECT_EQ(status.GetActiveJobStatus(), JobNone);
    // With no active job each of these is refused, whether it would end a job or not, and the busy
    // count stays 0.
    for (int value : {0, 1, 2, 4, 202})
    {
        EXPECT_FALSE(status.SetActiveJobStatus(static_cast<JobStatuses>(value)));
    }
    EXPECT_EQ(status.GetBusyCount(), 0);
    EXPECT_EQ(&Status::GetInstance(), &Status::GetInstance());
}

TEST(Status, RemoteStatusTexts)
{
    // 12 and -1 lie just outside the known codes 0 to 11.
    const QList<QPair<int, QString>> cases = {
        {0, "idle"},     {1, "busy"},     {5, "busy"},    {2, "finalize"}, {4, "finalize"},
        {6, "playout"},  {7, "playout"},  {8, "ingest"},  {9, "ingest"},   {10, "display"},
        {11, "display"}, {12, "unknown"}, {-1, "unknown"}};
    Status status;
    for (const auto& c : cases)
    {
        status.SetRemoteStatus(c.first);
        EXPECT_EQ(status.GetRemoteStatusString(), c.second) << c.first;
    }
}

TEST(Status, StatusTexts)
{
    struct Case
    {
        int value;
        const char* state;
        const char* failure;
    };
    // 202, 210 and -7 have no case in either text switch and take both defaults, yet they still
    // end the job.
    const Case cases[] = {
        {0, "RUNNING", ""},
        {1, "PAUSED", ""},
        {2, "CANCELED", "aborted by client"},
        {3, "ABORTED", "aborted by server"},
        {4, "FINISHED", ""},
        {100, "ABORTED", "Hardware communication error"},
        {200, "ABORTED", "invalid clip options"},
        {201, "ABORTED", "invalid path options"},
        {202, "UNKNOWN", "an unspecified error occured"},
        {203, "ABORTED", "no VTR response"},
        {204, "ABORTED", "invalid VTR parameter"},
        {205, "ABORTED", "no video input detected"},
        {206, "ABORTED", "input video raster mismatch"},
        {207, "ABORTED", "input audio input detected"},
        {208, "ABORTED", "dropped frames detected"},
        {209, "ABORTED", "no or empty timeline"},
        {210, "UNKNOWN", "an unspecified error occured"},
        {-7, "UNKNOWN", "an unspecified error occured"},
    };
    for (const Case& c : cases)
    {
        Status status;
        JobStatus job;
        status.NewJobStatus(&job);
        // A code other than 0 makes the reset visible: running and paused must leave the 3, the
        // other statuses must return it to 0.
        status.SetRemoteStatus(3);
        EXPECT_TRUE(status.SetActiveJobStatus(static_cast<JobStatuses>(c.value)));
        EXPECT_TRUE(status.GetJobStatus(&job));
        EXPECT_EQ(job.mState, c.state) << c.value;
        EXPECT_EQ(job.mErrorText, c.failure) << c.value;
        EXPECT_EQ(job.mStatus, c.value);
        const bool running = c.value == 0 || c.value == 1;
        EXPECT_EQ(job.mResultCode, running ? 0 : c.value);
        EXPECT_EQ(status.GetActiveJobStatus(), running ? JobStatuses(c.value) : JobNone) << c.value;
        EXPECT_EQ(status.GetBusyCount(), running ? 1 : 0) << c.value;
        EXPECT_EQ(status.GetRemoteStatus(), running ? 3 : 0) << c.value;
    }
}

TEST(Status, JobLifecycle)
{
    Status status;
    JobStatus job;
    job.mName = "render";
    ASSERT_TRUE(status.NewJobStatus(&job));
    // QUuid::toString gives lowercase hex groups of 8, 4, 4, 4 and 12 digits inside braces.
    EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
                    .match(job.mUUID)
                    .hasMatch())
        << job.mUUID.toStdString();
    EXPECT_EQ(job.mState, "RUNNING");
    EXPECT_EQ(job.mName, "render");
    EXPECT_EQ(job.mStartTime, job.mEndTime);
    EXPECT_EQ(job.mTime, QTime(0, 0, 0, 0));
    EXPECT_EQ(status.GetJobStatusID(&job), 0);
    EXPECT_EQ(status.GetBusyCount(), 1);

    EXPECT_TRUE(status.SetActiveJobStatus(JobFinished));
    JobStatus found;
    // The UUID alone is enough as a key; the lookup fills in the rest.
    found.mUUID = job.mUUID;
    EXPECT_TRUE(status.GetJobStatus(&found));
    EXPECT_EQ(found.mState, "FINISHED");
    EXPECT_EQ(found.mResultCode, 4);
    EXPECT_TRUE(found.mEndTime.isValid());
    EXPECT_EQ(status.GetActiveJobStatus(), JobNone);
    EXPECT_EQ(status.GetBusyCount(), 0);

    // an empty UUID means the active job: there is none now
    JobStatus empty;
    EXPECT_EQ(status.GetJobStatusID(&empty), -1);
    EXPECT_FALSE(status.GetJobStatus(&empty));

    // with an active job it is overwritten, UUID included
    JobStatus second;
    // The finished job keeps slot 0, so this one lands at index 1.
    status.NewJobStatus(&second);
    JobStatus replacement;
    replacement.mName = "other";
    EXPECT_TRUE(status.SetJobStatus(&replacement));
    EXPECT_EQ(status.GetJobStatusList().at(1).mUUID, "");
    EXPECT_EQ(status.GetJobStatusList().at(1).mName, "other");

    JobStatus unknown;
    unknown.mUUID = "{nope}";
    // A job is active here, but a UUID that matches nothing is not taken to mean that job.
    EXPECT_FALSE(status.SetJobStatus(&unknown));
}

TEST(Status, TenJobsAtMost)
{
    Status status;
    QStringList uuids;
    for (int i = 0; i < 10; ++i)
    {
        JobStatus job;
        status.NewJobStatus(&job);
        uuids << job.mUUID;
    }
    JobStatus eleventh;
    // The first job started earliest, and if clock readings are equal the lowest index wins, so
    // slot 0 is reused either way.
    status.NewJobStatus(&eleventh);
    EXPECT_EQ(status.GetJobStatusList().size(), 10);
    JobStatus first;
    first.mUUID = uuids.first();
    EXPECT_EQ(status.GetJobStatusID(&first), -1);
    EXPECT_EQ(status.GetJobStatusID(&eleventh), 0);

    // Old contents show that the list is replaced, not extended.
    QVector<QString> listed = {"stale", "texts"};
    EXPECT_TRUE(status.GetJobStatusUUIDs(&listed));
    ASSERT_EQ(listed.size(), 10);
    // The order is that of the slots, not of age: the newest job comes first because it took slot
    // 0.
    EXPECT_EQ(listed.first(), eleventh.mUUID);
    EXPECT_EQ(listed.last(), uuids.last());
    EXPECT_FALSE(status.GetJobStatusUUIDs(nullptr));
}

TEST(Status, MessageStack)
{
    Status status;
    Message unstamped;
    status.PushMessageStack(&unstamped);
    EXPECT_TRUE(unstamped.mJobUUID.isEmpty());
    EXPECT_TRUE(unstamped.mTime.isValid());
    status.ClearMessageStack();

    JobStatus job;
    status.NewJobStatus(&job);
    // Ten pushes with codes 1 to 10 exceed the limit of 9 by one, so code 1 drops out and 2 to 10
    // remain.
    for (int i = 1; i <= 10; ++i)
    {
        Message message;
        message.mCode = i;
        status.PushMessageStack(&message);
        EXPECT_EQ(message.mJobUUID, job.mUUID);
    }
    const QList<Message> stack = status.GetMessageStack();
    ASSERT_EQ(stack.size(), 9);
    EXPECT_EQ(stack.first().mCode, 2);
    EXPECT_EQ(stack.last().mCode, 10);

    Message popped;
    popped.mCode = 77;
    EXPECT_TRUE(status.PopMessageStack(&popped));
    EXPECT_EQ(popped.mCode, 77);
    EXPECT_EQ(status.GetMessageStack().size(), 9);

    // clearing the jobs while one is active leaves no active job but keeps its share
    status.ClearJobStatus();
    EXPECT_EQ(status.GetActiveJobStatus(), JobNone);
    // The old index no longer fits the empty list, so nothing is ended and the count stays at 1
    // until Init.
    EXPECT_FALSE(status.SetActiveJobStatus(JobFinished));
    Message after;
    status.PushMessageStack(&after);
    EXPECT_TRUE(after.mJobUUID.isEmpty());
    EXPECT_EQ(status.GetBusyCount(), 1);
    EXPECT_TRUE(status.Init());
    EXPECT_EQ(status.GetBusyCount(), 0);
    EXPECT_TRUE(status.GetMessageStack().isEmpty());
}
