#pragma once

#include "vyxgui/command/Command.h"

#include <atomic>

namespace VyxTest
{

// Echo copies its inputs to its outputs; Fail answers false with an "error"; anything else fails.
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
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), rName == QLatin1String("Fail")
                                                                    ? QStringLiteral("failed on purpose")
                                                                    : QStringLiteral("unknown command"));
        }
        return false;
    }

    std::atomic<int> mCalls{0};
};

} // namespace VyxTest
