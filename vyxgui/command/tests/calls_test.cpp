#include "vyxcore/jobstatus/Status.h"
#include "vyxgui/command/Command.h"
#include "vyxgui/command/tests/TestHandler.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using VyxTest::EchoHandler;

namespace
{

class Calls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Command::Exit();
        mBusy = Status::GetInstance().GetBusyCount();
    }
    void TearDown() override
    {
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
    std::vector<bool> results(threads);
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
        EXPECT_EQ(results[i], i % 2 == 1) << i;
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
