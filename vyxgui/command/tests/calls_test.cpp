#include "vyxcore/jobstatus/Status.h"
#include "vyxgui/command/Command.h"
#include "vyxgui/command/CommandEvent.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using VyxTest::EchoHandler;

namespace
{

// Calls posted across threads so far.
std::atomic<int> sPostedCalls{0};

void CountPostedCall()
{
    ++sPostedCalls;
}

// Waits until more calls than given have been posted, delivering nothing on this thread.
bool WaitUntilPosted(int count)
{
    QElapsedTimer timer;
    timer.start();
    while (sPostedCalls <= count && timer.elapsed() < 10000)
    {
        QThread::msleep(1);
    }
    return sPostedCalls > count;
}

class Calls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Command::Exit();
        Command::SetPostedHook(&CountPostedCall);
        mBusy = Status::GetInstance().GetBusyCount();
    }
    void TearDown() override
    {
        Command::SetPostedHook(nullptr);
        Command::Exit();
        EXPECT_EQ(Status::GetInstance().GetBusyCount(), mBusy);
    }
    int mBusy = 0;
};

// Records the thread it ran on and how busy the status was meanwhile.
class ThreadRecorder : public Command
{
public:
    bool Execute(const QString& rName, Parameter* pParameter) override
    {
        mThread = QThread::currentThread();
        mBusyDuring = Status::GetInstance().GetBusyCount();
        if (pParameter)
        {
            pParameter->mOutput.insert("echo", pParameter->mInput.value("k"));
        }
        return rName == QLatin1String("ok");
    }
    std::atomic<QThread*> mThread{nullptr};
    std::atomic<int> mBusyDuring{0};
};

// Ends the process when the guarded steps have not finished in time: a GUI thread blocked on
// itself would otherwise hold the test until CTest gives up on it.
class DeadlockGuard
{
public:
    DeadlockGuard(const char* pWhat, int seconds)
        : mThread(
              [this, pWhat, seconds]
              {
                  std::unique_lock<std::mutex> lock(mMutex);
                  if (!mCondition.wait_for(lock, std::chrono::seconds(seconds), [this] { return mDone; }))
                  {
                      std::fprintf(stderr, "%s: not finished after %d s, the GUI thread is deadlocked\n",
                                   pWhat, seconds);
                      std::fflush(stderr);
                      std::_Exit(1);
                  }
              })
    {
    }
    ~DeadlockGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mCondition.notify_all();
        mThread.join();
    }

private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mDone = false;
    std::thread mThread;
};

// "first" runs the given step on the GUI thread (it delivers posted events the way a handler
// with a modal box does); "second" only notes that it ran.
class Reentering : public Command
{
public:
    explicit Reentering(std::function<void()> whileFirst) : mWhileFirst(std::move(whileFirst)) {}
    bool Execute(const QString& rName, Parameter* pParameter) override
    {
        if (rName == QLatin1String("first"))
        {
            mFirstRunning = true;
            mWhileFirst();
            mFirstRunning = false;
        }
        else
        {
            // not merely done before the first began
            mSecondInsideFirst = mFirstRunning;
            mSecondDone = true;
        }
        if (pParameter)
        {
            pParameter->mOutput.insert("ran", rName);
        }
        return true;
    }
    std::function<void()> mWhileFirst;
    std::atomic<bool> mSecondDone{false};
    bool mFirstRunning = false;
    bool mSecondInsideFirst = false;
};

// Two workers call across threads, the second queued behind the first before the GUI thread
// delivers either; then the GUI thread serves them. Both must come back.
void RunTwoQueuedCalls()
{
    DeadlockGuard guard("two queued cross-thread calls", 30);
    const int posted = sPostedCalls;
    std::atomic<int> finished{0};
    std::vector<QString> ran(2);
    std::vector<std::thread> workers;
    for (const char* name : {"first", "second"})
    {
        const int index = int(workers.size());
        workers.emplace_back(
            [&, name, index]
            {
                Command::Parameter parameter;
                EXPECT_TRUE(Command::CallFromThread("", name, &parameter)) << name;
                ran[index] = parameter.mOutput.value("ran");
                ++finished;
            });
        // nothing on this thread delivers events meanwhile: the calls queue in order
        EXPECT_TRUE(WaitUntilPosted(posted + index)) << name;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 20000));
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    EXPECT_EQ(ran[0], "first");
    EXPECT_EQ(ran[1], "second");
}

} // namespace

TEST_F(Calls, ContextsAndFallback)
{
    EchoHandler fallback;
    fallback.Register("");
    Command::Parameter parameter;
    parameter.mInput.insert("k", "v");
    EXPECT_TRUE(Command::Call("elsewhere", "Echo", &parameter));
    EXPECT_EQ(parameter.mOutput.value("warning"), "unknown context, using default context");
    EXPECT_EQ(parameter.mOutput.value("k"), "v");

    Command::Parameter plain;
    EXPECT_TRUE(Command::Call("", "Echo", &plain));
    EXPECT_FALSE(plain.mOutput.contains("warning"));

    EchoHandler first;
    EchoHandler second;
    first.Register("render");
    second.Register("render");
    EXPECT_TRUE(Command::Call("render", "Echo", nullptr));
    EXPECT_EQ(second.mCalls, 1);
    EXPECT_EQ(first.mCalls, 0);

    {
        EchoHandler twice;
        twice.Register("a");
        twice.Register("b");
        EXPECT_TRUE(Command::Call("a", "Echo", nullptr));
        EXPECT_EQ(twice.mCalls, 1);
    }
    const int before = fallback.mCalls;
    Command::Parameter fallenBack;
    EXPECT_TRUE(Command::Call("a", "Echo", &fallenBack));
    EXPECT_TRUE(Command::Call("b", "Echo", nullptr));
    EXPECT_EQ(fallback.mCalls, before + 2);
    EXPECT_TRUE(fallenBack.mOutput.contains("warning"));
}

TEST_F(Calls, NothingRegistered)
{
    Command::Parameter parameter;
    parameter.mOutput.insert("left", "over");
    EXPECT_FALSE(Command::Call("x", "Echo", &parameter));
    EXPECT_EQ(parameter.mOutput.value("error"), "unknown context");
    EXPECT_EQ(parameter.mOutput.value("left"), "over");
    EXPECT_FALSE(Command::Call("x", "Echo", nullptr));
}

TEST_F(Calls, BusyCountDuringACall)
{
    ThreadRecorder recorder;
    recorder.Register("");
    Command::Call("", "ok", nullptr);
    EXPECT_EQ(recorder.mBusyDuring, mBusy + 1);
}

TEST(CommandIsTrue, Texts)
{
    for (const char* text : {"true", "TRUE", "tRuE", "on", "ON", "On", "1"})
    {
        EXPECT_TRUE(Command::IsTrue(text)) << text;
    }
    for (const char* text : {"yes", "0", " true", "true ", "", "2", "off"})
    {
        EXPECT_FALSE(Command::IsTrue(text)) << text;
    }
}

TEST_F(Calls, CallFromThreadRunsOnTheGuiThread)
{
    ThreadRecorder recorder;
    recorder.Register("");

    // on the GUI thread itself the call is made directly, without waiting
    Command::Parameter direct;
    direct.mInput.insert("k", "gui");
    EXPECT_TRUE(Command::CallFromThread("", "ok", &direct));
    EXPECT_EQ(recorder.mThread, QThread::currentThread());
    EXPECT_EQ(direct.mOutput.value("echo"), "gui");

    const int threads = 8;
    std::atomic<int> finished{0};
    // not vector<bool>: its elements share words, and the workers write them at once
    std::vector<char> results(threads);
    std::vector<QString> outputs(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
    {
        workers.emplace_back(
            [&, i]
            {
                Command::Parameter parameter;
                parameter.mInput.insert("k", QString::number(i));
                results[i] = Command::CallFromThread("", i % 2 ? "ok" : "fail", &parameter);
                outputs[i] = parameter.mOutput.value("echo");
                ++finished;
            });
    }
    // the GUI thread's event loop carries the calls out
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == threads; }, 20000));
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    for (int i = 0; i < threads; ++i)
    {
        EXPECT_EQ(results[i] != 0, i % 2 == 1) << i;
        EXPECT_EQ(outputs[i], QString::number(i)) << i;
    }
    EXPECT_EQ(recorder.mThread, QThread::currentThread());
}

TEST_F(Calls, ConcurrentCallsLeaveTheBusyCountBalanced)
{
    EchoHandler handler;
    handler.Register("");
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
    {
        workers.emplace_back(
            []
            {
                for (int n = 0; n < 10000; ++n)
                {
                    Command::Call("", "Echo", nullptr);
                }
            });
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    EXPECT_EQ(handler.mCalls, 80000);
    EXPECT_EQ(Status::GetInstance().GetBusyCount(), mBusy);
}

// A handler that delivers posted events lets the next queued call run inside it.
TEST_F(Calls, HandlerDeliversPostedEvents)
{
    Reentering handler([] { QCoreApplication::sendPostedEvents(); });
    handler.Register("");
    RunTwoQueuedCalls();
    EXPECT_TRUE(handler.mSecondInsideFirst);
}

// A handler that runs a nested loop (a modal box does) until the next queued call has run.
TEST_F(Calls, HandlerRunsANestedLoop)
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
    {
        // the test vyxgui_command_calls_no_glib runs it
        GTEST_SKIP() << "the glib dispatcher delivers no posted event inside a nested loop started by one";
    }
    Reentering* self = nullptr;
    Reentering handler(
        [&self]
        {
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop,
                             [&]
                             {
                                 if (self->mSecondDone)
                                 {
                                     loop.quit();
                                 }
                             });
            poll.start(5);
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            loop.exec();
        });
    self = &handler;
    handler.Register("");
    RunTwoQueuedCalls();
    EXPECT_TRUE(handler.mSecondInsideFirst);
}

// A call across threads that no one carries out ends with a failure instead of waiting for good:
// its event is dropped, the application's loop has ended, or the GUI thread, about to join the
// caller, asks it to stop (before the call starts, or from inside the running call). What is
// left queued then runs for no one.
TEST_F(Calls, CallFromThreadHasAWayOut)
{
    enum class Road
    {
        Dropped,
        LoopEnded,
        Interrupted,
        JoinedByTheHandler
    };
    class Joining : public Command
    {
    public:
        bool Execute(const QString&, Parameter*) override
        {
            ++mCalls;
            if (mWhileRunning)
            {
                mWhileRunning();
            }
            return true;
        }
        std::function<void()> mWhileRunning;
        int mCalls = 0;
    } handler;
    handler.Register("");
    DeadlockGuard guard("calls that no one carries out", 60);
    for (const Road road : {Road::Dropped, Road::LoopEnded, Road::Interrupted, Road::JoinedByTheHandler})
    {
        SCOPED_TRACE(int(road));
        handler.mCalls = 0;
        bool result = true;
        QString error;
        std::unique_ptr<QThread> worker(QThread::create(
            [&]
            {
                Command::Parameter parameter;
                result = Command::CallFromThread("", "any", &parameter);
                error = parameter.mOutput.value("error");
            }));
        bool joined = false;
        handler.mWhileRunning = [&]
        {
            worker->requestInterruption();
            joined = worker->wait(5000);
        };
        if (road != Road::JoinedByTheHandler)
        {
            handler.mWhileRunning = nullptr;
        }
        if (road == Road::LoopEnded)
        {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            qApp->exec();
        }
        const int posted = sPostedCalls;
        worker->start();
        // the call is posted and waits: this thread delivers nothing meanwhile
        EXPECT_TRUE(WaitUntilPosted(posted));
        switch (road)
        {
        case Road::Dropped:
            QCoreApplication::removePostedEvents(nullptr, CommandEvent::kType);
            break;
        case Road::Interrupted:
            worker->requestInterruption();
            break;
        case Road::JoinedByTheHandler:
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(joined);
            break;
        default:
            break;
        }
        EXPECT_TRUE(worker->wait(5000));
        // deliver whatever the worker posted: a call that is not to run would run now
        QCoreApplication::sendPostedEvents(nullptr, CommandEvent::kType);
        EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 10000));
        EXPECT_FALSE(result);
        EXPECT_EQ(error, "call abandoned");
        EXPECT_EQ(handler.mCalls, road == Road::JoinedByTheHandler ? 1 : 0);
    }
}
