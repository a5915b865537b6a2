// The threaded function runners, through the Qt runner's signals. Jobs run on the runner's own
// worker thread: what they share with the test is atomic, and their signals reach the test's
// thread queued through a relay, so the spies are only ever touched by the test's thread.

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <pthread.h>

#include <QElapsedTimer>
#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <boost/thread/exceptions.hpp>

#include <gtest/gtest.h>

#include "vyxgui/FunctionRunnerQt.h"

using VyxCore::FunctionRunner;
using VyxGui::FunctionRunnerQt;

namespace
{
// Far less than a job's 10 s sleep: closing must not wait it out.
const qint64 kPromptMs = 5000;

class Relay : public QObject
{
    Q_OBJECT
public:
    explicit Relay(FunctionRunnerQt& runner)
    {
        connect(&runner, &FunctionRunnerQt::FunctionStarted, this, &Relay::Started);
        connect(&runner, &FunctionRunnerQt::ProgressChanged, this, &Relay::Progress);
        connect(&runner, &FunctionRunnerQt::FunctionFinished, this, &Relay::Finished);
    }

signals:
    void Started();
    void Progress(int progress);
    void Finished();
};

struct Spies
{
    explicit Spies(FunctionRunnerQt& runner)
        : relay(runner), started(&relay, &Relay::Started), progress(&relay, &Relay::Progress),
          finished(&relay, &Relay::Finished)
    {
    }
    // Waits for the job's report of the given progress.
    bool WaitForProgress(int value)
    {
        return QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last().at(0).toInt() == value; });
    }

    Relay relay;
    QSignalSpy started;
    QSignalSpy progress;
    QSignalSpy finished;
};

// Reports the given progress, then sleeps 10 s unless the runner is closed.
FunctionRunner::Function SleepingJob(int progress, std::atomic<bool>& woke)
{
    return [progress, &woke](FunctionRunner& runner)
    {
        runner.SetProgress(progress);
        runner.Sleep(10000);
        woke = true;
        return true;
    };
}
} // namespace

TEST(FunctionRunner, EmptyJobIsRefusedWithoutSignals)
{
    FunctionRunnerQt runner;
    Spies spies(runner);
    EXPECT_FALSE(runner.RunFunction(FunctionRunner::Function()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(0, spies.started.count());
    EXPECT_EQ(0, spies.progress.count());
    EXPECT_EQ(0, spies.finished.count());
}

TEST(FunctionRunner, JobThatReturnsAtOnceReportsEachProgressAndFinishesOnce)
{
    FunctionRunnerQt runner;
    Spies spies(runner);
    ASSERT_TRUE(runner.RunFunction(
        [](FunctionRunner& r)
        {
            r.SetProgress(10);
            r.SetProgress(20);
            return true;
        }));
    EXPECT_EQ(1, spies.started.count());
    ASSERT_TRUE(spies.finished.wait());

    EXPECT_FALSE(runner.IsRunning());
    EXPECT_TRUE(runner.GetResult());
    EXPECT_EQ(20, runner.GetProgress());
    ASSERT_EQ(2, spies.progress.count());
    EXPECT_EQ(10, spies.progress.at(0).at(0).toInt());
    EXPECT_EQ(20, spies.progress.at(1).at(0).toInt());
    EXPECT_EQ(1, spies.started.count());
    EXPECT_EQ(1, spies.finished.count());
}

TEST(FunctionRunner, SecondRunInterruptsTheSleepingFirstAndStartsAfresh)
{
    FunctionRunnerQt runner;
    Spies spies(runner);
    std::atomic<bool> firstWoke{false};
    ASSERT_TRUE(runner.RunFunction(
        [&firstWoke](FunctionRunner& r)
        {
            r.SetResult(true);
            r.SetProgress(5);
            r.Sleep(10000);
            firstWoke = true;
            return true;
        }));
    ASSERT_TRUE(spies.WaitForProgress(5));
    runner.Cancel();
    ASSERT_TRUE(runner.IsCanceled());

    std::atomic<bool> sawCanceled{true};
    std::atomic<bool> sawResult{true};
    std::atomic<int> sawProgress{-1};
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runner.RunFunction(
        [&](FunctionRunner& r)
        {
            sawCanceled = r.IsCanceled();
            sawResult = r.GetResult();
            sawProgress = r.GetProgress();
            return false;
        }));
    EXPECT_LT(clock.elapsed(), kPromptMs);
    ASSERT_TRUE(spies.finished.wait());

    EXPECT_FALSE(firstWoke);
    EXPECT_FALSE(sawCanceled);
    EXPECT_FALSE(sawResult);
    EXPECT_EQ(0, sawProgress);
    EXPECT_FALSE(runner.GetResult());
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(2, spies.started.count());
    // the interrupted job never finished
    EXPECT_EQ(1, spies.finished.count());
}

TEST(FunctionRunner, CancelEndsAPollingJobNormally)
{
    FunctionRunnerQt runner;
    Spies spies(runner);
    ASSERT_TRUE(runner.RunFunction(
        [](FunctionRunner& r)
        {
            r.SetProgress(1);
            while (!r.IsCanceled())
            {
                r.Sleep(1);
            }
            return true;
        }));
    ASSERT_TRUE(spies.WaitForProgress(1));
    EXPECT_TRUE(runner.IsRunning());
    runner.Cancel();
    ASSERT_TRUE(spies.finished.wait());
    EXPECT_TRUE(runner.GetResult());
    EXPECT_FALSE(runner.IsRunning());
    // the request stays until the next run
    EXPECT_TRUE(runner.IsCanceled());
}

TEST(FunctionRunner, DestroyingTheRunnerEndsASleepingJobPromptly)
{
    std::atomic<bool> woke{false};
    FunctionRunnerQt* runner = new FunctionRunnerQt;
    Spies spies(*runner);
    ASSERT_TRUE(runner->RunFunction(SleepingJob(1, woke)));
    ASSERT_TRUE(spies.WaitForProgress(1));

    QElapsedTimer clock;
    clock.start();
    delete runner;
    EXPECT_LT(clock.elapsed(), kPromptMs);
    EXPECT_FALSE(woke);
    QCoreApplication::processEvents();
    EXPECT_EQ(0, spies.finished.count());
}

// A job that never reaches an interruption point but polls the cancel request: closing the
// runner, running the next job and destroying the runner each end its run instead of waiting
// for ever; the owner's own cancel request is left as it was.
TEST(FunctionRunner, ClosingEndsAJobThatOnlyPollsTheCancelRequest)
{
    enum Road
    {
        Close,
        RunNext,
        Destroy
    };
    for (const Road road : {Close, RunNext, Destroy})
    {
        std::unique_ptr<FunctionRunnerQt> runner(new FunctionRunnerQt);
        std::atomic<bool> started{false};
        std::atomic<bool> giveUp{false}; // lets the job go when the runner does not ask it to
        ASSERT_TRUE(runner->RunFunction(
            [&](FunctionRunner& r)
            {
                started = true;
                while (!r.IsCanceled() && !giveUp)
                {
                    std::this_thread::yield();
                }
                return true;
            }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
        std::future<void> closing =
            std::async(std::launch::async,
                       [&]
                       {
                           if (road == Close)
                           {
                               runner->CloseThread();
                           }
                           else if (road == RunNext)
                           {
                               runner->RunFunction([](FunctionRunner&) { return true; });
                           }
                           else
                           {
                               runner.reset();
                           }
                       });
        const bool ended =
            closing.wait_for(std::chrono::milliseconds(kPromptMs)) == std::future_status::ready;
        giveUp = true;
        closing.wait();
        EXPECT_TRUE(ended) << road;
        if (runner)
        {
            runner->CloseThread();
            EXPECT_FALSE(runner->IsCanceled()) << road;
        }
    }
}

TEST(FunctionRunner, ClosingFromTheWorkerOnlyRequestsTheInterruption)
{
    // Connected directly, the slot runs on the worker, which cannot wait for itself.
    FunctionRunnerQt runner;
    Spies spies(runner);
    QObject::connect(&runner, &FunctionRunnerQt::FunctionFinished, &runner, &FunctionRunnerQt::CloseThread,
                     Qt::DirectConnection);
    ASSERT_TRUE(runner.RunFunction([](FunctionRunner&) { return true; }));
    ASSERT_TRUE(spies.finished.wait());
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_TRUE(runner.GetResult());

    // A job that closes its own runner is unwound at its next interruption point.
    std::atomic<bool> interrupted{false};
    ASSERT_TRUE(runner.RunFunction(
        [&runner, &interrupted](FunctionRunner& r)
        {
            runner.CloseThread();
            try
            {
                r.Sleep(10000);
            }
            catch (const boost::thread_interrupted&)
            {
                interrupted = true;
                throw;
            }
            return true;
        }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return interrupted.load(); }, kPromptMs));
    runner.CloseThread();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(1, spies.finished.count());
}

TEST(FunctionRunner, JobUnwoundByItsOwnCloseNoLongerRuns)
{
    // Nobody joins a worker that closed itself, so the worker itself must clear the running flag
    // when the interruption unwinds the job; an owner polling IsRunning would wait for ever.
    const struct
    {
        const char* name;
        bool closeFromProgressSlot;
    } cases[] = {{"slot connected directly to ProgressChanged", true}, {"job calls CloseThread", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FunctionRunnerQt runner;
        Spies spies(runner);
        if (c.closeFromProgressSlot)
        {
            QObject::connect(&runner, &FunctionRunnerQt::ProgressChanged, &runner,
                             &FunctionRunnerQt::CloseThread, Qt::DirectConnection);
        }
        std::atomic<bool> woke{false};
        const bool closeInJob = !c.closeFromProgressSlot;
        ASSERT_TRUE(runner.RunFunction(
            [&runner, &woke, closeInJob](FunctionRunner& r)
            {
                r.SetProgress(3);
                if (closeInJob)
                {
                    runner.CloseThread();
                }
                r.Sleep(10000);
                woke = true;
                return true;
            }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !runner.IsRunning(); }, kPromptMs));
        EXPECT_FALSE(woke);
        // Unwound, not finished: no result and no end signal.
        EXPECT_FALSE(runner.GetResult());
        EXPECT_EQ(3, runner.GetProgress());
        QCoreApplication::processEvents();
        EXPECT_EQ(0, spies.finished.count());

        // The runner stays usable.
        QObject::disconnect(&runner, &FunctionRunnerQt::ProgressChanged, &runner,
                            &FunctionRunnerQt::CloseThread);
        ASSERT_TRUE(runner.RunFunction([](FunctionRunner&) { return true; }));
        ASSERT_TRUE(spies.finished.wait());
        EXPECT_FALSE(runner.IsRunning());
        EXPECT_TRUE(runner.GetResult());
    }
}

TEST(FunctionRunner, ThreadThatCannotStartLeavesTheRunnerIdle)
{
    // New threads ask for a stack larger than any address space, so none can be made.
    pthread_attr_t saved;
    ASSERT_EQ(0, pthread_getattr_default_np(&saved));
    pthread_attr_t huge;
    ASSERT_EQ(0, pthread_attr_init(&huge));
    ASSERT_EQ(0, pthread_attr_setstacksize(&huge, static_cast<size_t>(1) << 62));
    ASSERT_EQ(0, pthread_setattr_default_np(&huge));

    FunctionRunnerQt runner;
    Spies spies(runner);
    bool threw = false;
    try
    {
        runner.RunFunction([](FunctionRunner&) { return true; });
    }
    catch (const boost::thread_resource_error&)
    {
        threw = true;
    }
    EXPECT_EQ(0, pthread_setattr_default_np(&saved));
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&saved);

    EXPECT_TRUE(threw);
    EXPECT_FALSE(runner.IsRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(0, spies.started.count());
}

#include "functionrunner_test.moc"
