/*
 * Runs an event loop on a member thread and moves parentless objects to it. Their deletion hangs
 * on the thread's finished signal, which the destructor brings about by quitting the loop and then
 * waiting.
 */
#include "vyxcore/runtime/QThreadWrapper.h"

#include <QDeadlineTimer>
#include <QTextStream>

#include "vyxcore/base/LogRecord.h"

namespace VyxCore
{

QThreadWrapper::QThreadWrapper(QObject* parent) : QObject(parent)
{
    mThread.start(QThread::InheritPriority);
}

QThreadWrapper::~QThreadWrapper()
{
    mThread.quit();
    // Must come before mThread is destroyed: destroying a QThread that still runs aborts the
    // program.
    mThread.wait();
}

bool QThreadWrapper::AddObject(QObject* object)
{
    if (!object || object->parent())
    {
        return false;
    }
    object->moveToThread(&mThread);
    const bool connected =
        static_cast<bool>(connect(&mThread, &QThread::finished, object, &QObject::deleteLater));

    // Composed after the move, so the last address is already the worker thread.
    QString text;
    QTextStream stream(&text);
    stream << "Moved thread affinity of QObject " << static_cast<const void*>(object) << " from "
           << static_cast<const void*>(QThread::currentThread()) << " to "
           << static_cast<const void*>(object->thread());
    stream.flush();
    VYX_LOG(5, 0, "QThreadWrapper", std::string(text.toLocal8Bit().constData()));
    return connected;
}

bool QThreadWrapper::WaitForEnd(unsigned long milliseconds)
{
    return mThread.wait(QDeadlineTimer(static_cast<qint64>(milliseconds)));
}

} // namespace VyxCore
