#pragma once

#include <QHash>
#include <QKeySequence>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>

class QKeyEvent;
class CommandEventHandler;

// The catalogue of named editor commands (description and up to two shortcuts each) and the
// registry of handlers that carry them out by context. Handlers derive from this class; the
// catalogue and the calls are static. Not VyxMaintenance's command.
class Command
{
public:
    // One catalogue entry.
    class CommandElement
    {
    public:
        QString mDescription;
        QKeySequence mAccel1;
        QKeySequence mAccel2;
    };

    // The record of one call: named inputs, and named results ("error" and "warning" among them).
    class Parameter
    {
    public:
        QHash<QString, QString> mInput;
        QHash<QString, QString> mOutput;
    };

    Command();
    // Removes this handler from every context it serves.
    virtual ~Command();

    virtual bool Execute(const QString& rName, Parameter* pParameter) = 0;

    // Makes this object the handler of the context, replacing an earlier one.
    void Register(const QString& rContext);

    // Runs the command on the calling thread through the context's handler, or the default
    // (empty) context's.
    static bool Call(const QString& rContext, const QString& rName, Parameter* pParameter);
    // Runs the call on the GUI thread and waits for it; on the GUI thread itself it calls directly.
    // The wait ends with false and an "error" when the call is dropped undelivered, when the
    // application's event loop has ended, or when the calling thread is asked to stop
    // (QThread::requestInterruption): a GUI thread that joins the caller asks it first.
    static bool CallFromThread(const QString& rContext, const QString& rName, Parameter* pParameter);
    // For tests: called on the calling thread once CallFromThread has posted its call (none when
    // null), so that a test can act while the call waits.
    static void SetPostedHook(void (*pHook)());
    // "true", "on" or "1", in any case, without trimming.
    static bool IsTrue(const QString& rText);

    // The built-in catalogue; running it again restores the built-in entries.
    static void Init();
    static void SetupCommand(const QString& rName, const QString& rDescription, const QKeySequence& rAccel1,
                             const QKeySequence& rAccel2);
    // Empties the catalogue and the handler registry.
    static void Exit();
    static QStringList GetCommands();
    // A name not in the catalogue gives the entry "unknown", made empty when missing.
    static CommandElement GetCommand(const QString& rName);
    static QString GetDescription(const QString& rName);
    static QKeySequence GetAccel1(const QString& rName);
    static QKeySequence GetAccel2(const QString& rName);
    static void SetAccel1(const QString& rName, const QKeySequence& rSequence);
    static void SetAccel2(const QString& rName, const QKeySequence& rSequence);
    // The command bound to the key press, or an empty text.
    static QString ParseKeyEvent(QKeyEvent* pEvent);

private:
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    friend class CommandEventHandler;
    friend class CommandEvent;

    // Follows the end of the application's event loop, from a handler's registration or the
    // first call across threads on.
    static void WatchApplication();

    static QHash<QString, CommandElement> mCommandList;
    static QHash<QString, Command*> mCommandHandler;
    static QMutex mMutex;
    // Guard only the hand-over of calls between threads, never the call itself.
    static QMutex mCallMutex;
    static QWaitCondition mCallWait;
    static CommandEventHandler mEventHandler;
    // Set when the application's event loop ends, cleared when the GUI thread delivers a call.
    static std::atomic<bool> mLoopEnded;
};
