#pragma once

#include <QObject>

#include "vyxcore/runtime/FunctionRunnerThreaded.h"

namespace VyxGui
{

// A threaded function runner that announces start, progress and end by signals. Progress and
// end are emitted on the worker thread, so receivers in other threads get them queued.
class FunctionRunnerQt : public QObject, public VyxCore::FunctionRunnerThreaded
{
    Q_OBJECT

public:
    FunctionRunnerQt();
    // Closes the worker before the Qt part goes, so the job never signals a half-destroyed object.
    ~FunctionRunnerQt() override;

    bool RunFunction(Function function) override;
    void SetProgress(int progress) override;
    void SetFinished() override;

public slots:
    void Cancel() override;
    void CloseThread();

signals:
    void FunctionStarted();
    void ProgressChanged(int progress);
    void FunctionFinished();
};

} // namespace VyxGui
