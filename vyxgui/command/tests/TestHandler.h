#pragma once

#include "vyxgui/command/Command.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace VyxTest
{

// Echo copies its inputs to its outputs; Fill answers "k" with as many 'x' as its input "bytes"
// says (up to 64 MiB); Fail answers false with an "error"; anything else fails.
class EchoHandler : public Command
{
public:
    bool Execute(const QString& rName, Parameter* pParameter) override
    {
        ++mCalls;
        if (rName == QLatin1String("Echo"))
        {
            if (pParameter)
            {
                for (auto it = pParameter->mInput.constBegin(); it != pParameter->mInput.constEnd(); ++it)
                {
                    pParameter->mOutput.insert(it.key(), it.value());
                }
            }
            return true;
        }
        if (rName == QLatin1String("Fill") && pParameter)
        {
            bool ok = false;
            const int bytes = pParameter->mInput.value(QStringLiteral("bytes")).toInt(&ok);
            if (ok && bytes >= 0 && bytes <= kMostFill)
            {
                pParameter->mOutput.insert(QStringLiteral("k"), QString(bytes, u'x'));
                return true;
            }
            pParameter->mOutput.insert(QStringLiteral("error"),
                                       QStringLiteral("\"bytes\" is not a count up to 64 MiB"));
            return false;
        }
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), rName == QLatin1String("Fail")
                                                                    ? QStringLiteral("failed on purpose")
                                                                    : QStringLiteral("unknown command"));
        }
        return false;
    }

    static const int kMostFill = 64 * 1024 * 1024;
    std::atomic<int> mCalls{0};
};

// Handlers that run nested event loops for the parameter "ms" (as a modal box or a busy wait for
// the user does): "Modal" in a QEventLoop, "Process" by calling processEvents until the time is
// up; a "Modal" of a negative time runs until ReleaseHeld, so that a test holds calls for as long
// as it needs them, however slowly a busy machine brings the others. Both echo their inputs; the
// others of the context fail. For the server's thread only.
class NestedLoopHandler : public Command
{
public:
    // Ends the held loops, and those asked for from now on at once.
    void ReleaseHeld()
    {
        mReleased = true;
        for (QEventLoop* loop : mHeldLoops)
        {
            loop->quit();
        }
    }

    bool Execute(const QString& rName, Parameter* pParameter) override
    {
        const bool modal = rName == QLatin1String("Modal");
        if (!modal && rName != QLatin1String("Process"))
        {
            return false;
        }
        const int ms = pParameter ? pParameter->mInput.value(QStringLiteral("ms")).toInt() : 0;
        mDeepest = std::max(mDeepest, ++mDepth);
        if (modal && ms < 0)
        {
            QEventLoop loop;
            mHeldLoops.push_back(&loop);
            if (!mReleased)
            {
                loop.exec();
            }
            mHeldLoops.erase(std::find(mHeldLoops.begin(), mHeldLoops.end(), &loop));
        }
        else if (modal)
        {
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
        }
        else
        {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < ms)
            {
                QCoreApplication::processEvents();
            }
        }
        --mDepth;
        ++mCalls;
        if (pParameter)
        {
            pParameter->mOutput = pParameter->mInput;
        }
        return true;
    }

    // calls running now, one inside another, and the most there were
    int mDepth = 0;
    int mDeepest = 0;
    long long mCalls = 0;

private:
    std::vector<QEventLoop*> mHeldLoops;
    bool mReleased = false;
};

} // namespace VyxTest
