#pragma once

#include <QObject>
#include <QThread>

namespace VyxCore
{

// Owns one worker thread with an event loop, started at construction. Objects handed over are
// moved to that thread and deleted there when the wrapper ends it.
class QThreadWrapper : public QObject
{
    Q_OBJECT

public:
    explicit QThreadWrapper(QObject* parent);
    // Blocks until the worker thread has ended, including every hosted object's slot in progress.
    ~QThreadWrapper() override;

    // Refuses a null object or one with a parent (its parent owns it). Returns whether the
    // object was tied to the thread's end.
    bool AddObject(QObject* object);

    // Waits at most the time for the worker thread to end (which a hosted object brings about
    // by quitting it); whether it has ended.
    bool WaitForEnd(unsigned long milliseconds);

private:
    QThread mThread;
};

} // namespace VyxCore
