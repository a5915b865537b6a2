/*
 * Keeps a catalogue of named commands with their shortcuts, and passes calls to the handler
 * registered for a context. Init fills the catalogue, which ParseKeyEvent searches to turn a key
 * press into a command name without running it. Call looks the handler up under a lock and runs it
 * on the calling thread after letting the lock go. CallFromThread wraps the same call in an event
 * for the handler object's thread and waits on a shared hand-over record until the call is done,
 * dropped or abandoned. All this state is static, so the process has one catalogue and one
 * registry.
 */
#include "vyxgui/command/Command.h"

#include "vyxcore/jobstatus/Status.h"
#include "vyxgui/command/CommandEvent.h"
#include "vyxgui/command/CommandEventHandler.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

namespace
{

struct CatalogueRow
{
    const char* name;
    // The untranslated source text: QT_TRANSLATE_NOOP only marks it for the translation tools, and
    // Init translates it.
    const char* description;
    // A key with its modifiers combined into one integer, 0 meaning no shortcut. The two values
    // are alternatives, not keys pressed one after the other: DisplayStop answers to K and to
    // Shift+K.
    int accel1;
    int accel2;
};

// The built-in commands in registration order.
const CatalogueRow kCatalogue[] = {
    {"New", QT_TRANSLATE_NOOP("QObject", "Creates a new project"), 0, 0},
    {"Load", QT_TRANSLATE_NOOP("QObject", "Opens an existing project"), 0, 0},
    {"SaveAs", QT_TRANSLATE_NOOP("QObject", "Saves the project with a new name"), 0, 0},
    {"InsertProject",
     QT_TRANSLATE_NOOP("QObject", "Inserts an existing project at the current timeline position"), 0, 0},
    {"Quit", QT_TRANSLATE_NOOP("QObject", "Quits the application; prompts to save files"), 0, 0},
    {"Undo", QT_TRANSLATE_NOOP("QObject", "Reverts the last change"), 0, 0},
    {"Redo", QT_TRANSLATE_NOOP("QObject", "Restores the last undo step"), 0, 0},
    {"ImportBin", QT_TRANSLATE_NOOP("QObject", "Imports Bin data from a file"), 0, 0},
    {"ExportBin", QT_TRANSLATE_NOOP("QObject", "Exports the Bin to a file"), 0, 0},
    {"ClearBin", QT_TRANSLATE_NOOP("QObject", "Removes all clips from the Bin"), 0, 0},
    {"CheckBin", QT_TRANSLATE_NOOP("QObject", "Checks the consistency of the Bin"), 0, 0},
    {"GenerateProxies", QT_TRANSLATE_NOOP("QObject", "Generates proxies for all Bin clips that need it"), 0,
     0},
    {"DeleteProxies", QT_TRANSLATE_NOOP("QObject", "Deletes all proxies in the Bin"), 0, 0},
    {"ActivateAllProxies", QT_TRANSLATE_NOOP("QObject", "Activates all proxies in the Bin"), 0, 0},
    {"DeactivateAllProxies", QT_TRANSLATE_NOOP("QObject", "Deactivates all proxies in the Bin"), 0, 0},
    {"DriverConnectToggle", QT_TRANSLATE_NOOP("QObject", "Connects/disconnects the driver"), 0, 0},
    {"GenerateClip", QT_TRANSLATE_NOOP("QObject", "Generates a clip from the given file name"), 0, 0},
    {"OverlayToggle", QT_TRANSLATE_NOOP("QObject", "Shows/hides the overlay"), 0, 0},
    {"ConfigSettingsImport", QT_TRANSLATE_NOOP("QObject", "Loads Configuration Settings File"), 0, 0},
    {"ConfigSettingsExport", QT_TRANSLATE_NOOP("QObject", "Saves Configuration Settings File"), 0, 0},
    {"GenerateReport", QT_TRANSLATE_NOOP("QObject", "Create a report using ZURorer"), 0, 0},
    {"ValidateDCP", QT_TRANSLATE_NOOP("QObject", "Validate a DCP"), 0, 0},
    {"DisplayToggleForward", QT_TRANSLATE_NOOP("QObject", "Toggles between forward display and stop"),
     int(Qt::Key_Space), 0},
    {"DisplayToggleBackward", QT_TRANSLATE_NOOP("QObject", "Toggles between backward display and stop"), 0,
     0},
    {"DisplayBegin", QT_TRANSLATE_NOOP("QObject", "Starts the display from the beginning"), int(Qt::Key_6),
     0},
    {"DisplayForward", QT_TRANSLATE_NOOP("QObject", "Starts the display"), int(Qt::Key_5),
     int(Qt::Key_QuoteLeft)},
    {"DisplayStop", QT_TRANSLATE_NOOP("QObject", "Stops the display"), int(Qt::Key_K),
     (Qt::SHIFT | Qt::Key_K).toCombined()},
    {"DisplayShuttleReverse", QT_TRANSLATE_NOOP("QObject", "Starts shuttle reverse"), int(Qt::Key_J), 0},
    {"DisplayShuttlePause", QT_TRANSLATE_NOOP("QObject", "Pauses shuttle"), 0, 0},
    {"DisplayShuttleForward", QT_TRANSLATE_NOOP("QObject", "Starts shuttle forward"), int(Qt::Key_L), 0},
    {"DisplayJogReverse", QT_TRANSLATE_NOOP("QObject", "Starts jog reverse"),
     (Qt::SHIFT | Qt::Key_J).toCombined(), 0},
    {"DisplayJogPause", QT_TRANSLATE_NOOP("QObject", "Pauses jog"), 0, 0},
    {"DisplayJogForward", QT_TRANSLATE_NOOP("QObject", "Starts jog forward"),
     (Qt::SHIFT | Qt::Key_L).toCombined(), 0},
    {"Review", QT_TRANSLATE_NOOP("QObject", "Reviews a small part of the timeline"), 0, 0},
    {"JumpFrameBack", QT_TRANSLATE_NOOP("QObject", "Steps ten frames back"), int(Qt::Key_1),
     (Qt::SHIFT | Qt::Key_Left).toCombined()},
    {"JumpFrameForward", QT_TRANSLATE_NOOP("QObject", "Steps ten frames forward"), int(Qt::Key_2),
     (Qt::SHIFT | Qt::Key_Right).toCombined()},
    {"StepFrameBack", QT_TRANSLATE_NOOP("QObject", "Steps one frame back"), int(Qt::Key_3),
     int(Qt::Key_Left)},
    {"StepFrameForward", QT_TRANSLATE_NOOP("QObject", "Steps one frame forward"), int(Qt::Key_4),
     int(Qt::Key_Right)},
    {"StepCuttingBack", QT_TRANSLATE_NOOP("QObject", "Jumps to the previous cutting point"),
     (Qt::ALT | Qt::Key_Left).toCombined(), 0},
    {"StepCuttingForward", QT_TRANSLATE_NOOP("QObject", "Jumps to the next cutting point"),
     (Qt::ALT | Qt::Key_Right).toCombined(), 0},
    {"StepSceneBack", QT_TRANSLATE_NOOP("QObject", "Jumps to the previous scene marker"), int(Qt::Key_A),
     (Qt::CTRL | Qt::Key_Left).toCombined()},
    {"StepSceneForward", QT_TRANSLATE_NOOP("QObject", "Jumps to the next scene marker"), int(Qt::Key_S),
     (Qt::CTRL | Qt::Key_Right).toCombined()},
    {"TrimLeftNew", QT_TRANSLATE_NOOP("QObject", "Trims selected trim points left"), int(Qt::Key_Comma), 0},
    {"TrimRightNew", QT_TRANSLATE_NOOP("QObject", "Trims selected trim points right"), int(Qt::Key_Period),
     0},
    {"TrimLeftFastNew", QT_TRANSLATE_NOOP("QObject", "Trims selected trim points ten frames left"),
     int(Qt::Key_M), 0},
    {"TrimRightFastNew", QT_TRANSLATE_NOOP("QObject", "Trims selected trim points ten frames right"),
     int(Qt::Key_Slash), 0},
    {"SlipLeftEyeLeft", QT_TRANSLATE_NOOP("QObject", "Slips left eye to the left"),
     (Qt::CTRL | Qt::Key_Comma).toCombined(), 0},
    {"SlipLeftEyeRight", QT_TRANSLATE_NOOP("QObject", "Slips left eye to the right"),
     (Qt::CTRL | Qt::Key_Period).toCombined(), 0},
    {"SlipLeftEyeLeftFast", QT_TRANSLATE_NOOP("QObject", "Slips left eye ten frames to the left"),
     (Qt::CTRL | Qt::Key_M).toCombined(), 0},
    {"SlipLeftEyeRightFast", QT_TRANSLATE_NOOP("QObject", "Slips left eye ten frames to the right"),
     (Qt::CTRL | Qt::Key_Slash).toCombined(), 0},
    {"SlipRightEyeLeft", QT_TRANSLATE_NOOP("QObject", "Slips right eye to the left"),
     (Qt::ALT | Qt::Key_Comma).toCombined(), 0},
    {"SlipRightEyeRight", QT_TRANSLATE_NOOP("QObject", "Slips right eye to the right"),
     (Qt::ALT | Qt::Key_Period).toCombined(), 0},
    {"SlipRightEyeLeftFast", QT_TRANSLATE_NOOP("QObject", "Slips right eye ten frames to the left"),
     (Qt::ALT | Qt::Key_M).toCombined(), 0},
    {"SlipRightEyeRightFast", QT_TRANSLATE_NOOP("QObject", "Slips right eye ten frames to the right"),
     (Qt::ALT | Qt::Key_Slash).toCombined(), 0},
    {"ClipMoveLeft", QT_TRANSLATE_NOOP("QObject", "Moves clips left"),
     (Qt::SHIFT | Qt::Key_Less).toCombined(), 0},
    {"ClipMoveRight", QT_TRANSLATE_NOOP("QObject", "Moves clips right"),
     (Qt::SHIFT | Qt::Key_Greater).toCombined(), 0},
    {"ClipMoveLeftFast", QT_TRANSLATE_NOOP("QObject", "Moves clips ten frames left"),
     (Qt::SHIFT | Qt::Key_M).toCombined(), 0},
    {"ClipMoveRightFast", QT_TRANSLATE_NOOP("QObject", "Moves clips ten frames right"),
     (Qt::SHIFT | Qt::Key_Question).toCombined(), 0},
    {"SceneAdd", QT_TRANSLATE_NOOP("QObject", "Adds a new scene marker"), int(Qt::Key_C), 0},
    {"SceneRemove", QT_TRANSLATE_NOOP("QObject", "Removes a scene marker"), int(Qt::Key_X), 0},
    {"AddEdit", QT_TRANSLATE_NOOP("QObject", "Adds a new edit point"), (Qt::SHIFT | Qt::Key_H).toCombined(),
     0},
    {"AddMarker", QT_TRANSLATE_NOOP("QObject", "Adds a new marker"), (Qt::SHIFT | Qt::Key_N).toCombined(), 0},
    {"ModeInsert", QT_TRANSLATE_NOOP("QObject", "Switches to insert mode"), int(Qt::Key_Semicolon), 0},
    {"ModeOverwrite", QT_TRANSLATE_NOOP("QObject", "Switches to overwrite mode"), int(Qt::Key_Apostrophe), 0},
    {"SwitchModeAndInsert",
     QT_TRANSLATE_NOOP("QObject", "Switches to insert mode and inserts data from SourceViewMonitor"),
     int(Qt::Key_V), 0},
    {"SwitchModeAndOverwrite",
     QT_TRANSLATE_NOOP("QObject", "Switches to overwrite mode and inserts data from SourceViewMonitor"),
     int(Qt::Key_B), 0},
    {"ZoomIn", QT_TRANSLATE_NOOP("QObject", "Zoom in"), int(Qt::Key_Up), 0},
    {"ZoomOut", QT_TRANSLATE_NOOP("QObject", "Zoom out"), int(Qt::Key_Down), 0},
    {"ZoomLast", QT_TRANSLATE_NOOP("QObject", "Switch to last zoom"), int(Qt::Key_U), 0},
    {"SetInpoint", QT_TRANSLATE_NOOP("QObject", "Set inpoint"), int(Qt::Key_E), int(Qt::Key_I)},
    {"SetOutpoint", QT_TRANSLATE_NOOP("QObject", "Set outpoint"), int(Qt::Key_R), int(Qt::Key_O)},
    {"SetInOutpoint", QT_TRANSLATE_NOOP("QObject", "Set in and outpoint"), int(Qt::Key_T), 0},
    {"ClearInpoint", QT_TRANSLATE_NOOP("QObject", "Clear inpoint"), int(Qt::Key_D), 0},
    {"ClearOutpoint", QT_TRANSLATE_NOOP("QObject", "Clear outpoint"), int(Qt::Key_F), 0},
    {"ClearInOutpoint", QT_TRANSLATE_NOOP("QObject", "Clear in and outpoint"), int(Qt::Key_G), 0},
    {"GotoInpoint", QT_TRANSLATE_NOOP("QObject", "Goto inpoint"), int(Qt::Key_Q), 0},
    {"GotoOutpoint", QT_TRANSLATE_NOOP("QObject", "Goto outpoint"), int(Qt::Key_W), 0},
    {"GotoStart", QT_TRANSLATE_NOOP("QObject", "Goto start"), int(Qt::Key_Home), 0},
    {"GotoEnd", QT_TRANSLATE_NOOP("QObject", "Goto end"), int(Qt::Key_End), 0},
    {"Goto", QT_TRANSLATE_NOOP("QObject", "Goto"), 0, 0},
    {"SlaveMode", QT_TRANSLATE_NOOP("QObject", "Sets slave mode on or off"),
     (Qt::ALT | Qt::Key_S).toCombined(), 0},
    {"DisplaySpeed", QT_TRANSLATE_NOOP("QObject", "Sets the display speed"), 0, 0},
    {"EditDisplayPosition", QT_TRANSLATE_NOOP("QObject", "Edit display position"),
     (Qt::CTRL | Qt::Key_G).toCombined(), 0},
    {"GetDisplayPosition", QT_TRANSLATE_NOOP("QObject", "Returns the current display position"), 0, 0},
    {"SetView", QT_TRANSLATE_NOOP("QObject", "Switches the GUI main view"), 0, 0},
    {"GetTimelines", QT_TRANSLATE_NOOP("QObject", "Lists all timelines"), 0, 0},
    {"GetOutputRasters", QT_TRANSLATE_NOOP("QObject", "Returns all possible output rasters"), 0, 0},
    {"GetInputRasters", QT_TRANSLATE_NOOP("QObject", "Returns all possible input rasters"), 0, 0},
    {"RasterInfo", QT_TRANSLATE_NOOP("QObject", "Gets raster info"), 0, 0},
    {"TestOutputRaster", QT_TRANSLATE_NOOP("QObject", "Checks raster output availability"), 0, 0},
    {"TestInputRaster", QT_TRANSLATE_NOOP("QObject", "Checks raster input availability"), 0, 0},
    {"SetOutputRaster", QT_TRANSLATE_NOOP("QObject", "Sets the output raster"), 0, 0},
    {"SetInputRaster", QT_TRANSLATE_NOOP("QObject", "Sets the input raster"), 0, 0},
    {"GetTimelineMarkerPositions", QT_TRANSLATE_NOOP("QObject", "Gets marker positions from the timeline"), 0,
     0},
    {"ShowBinTab", QT_TRANSLATE_NOOP("QObject", "Shows the specified Bin tab"), 0, 0},
    {"ActivateRenderJob", QT_TRANSLATE_NOOP("QObject", "Activates the specified render job"), 0, 0},
    {"MessageBox", QT_TRANSLATE_NOOP("QObject", "Opens a message box window"), 0, 0},
    {"Finalize", QT_TRANSLATE_NOOP("QObject", "Renders the project"), 0, 0},
    {"Playout", QT_TRANSLATE_NOOP("QObject", "Playout of timeline to VTR"), 0, 0},
    {"Ingest", QT_TRANSLATE_NOOP("QObject", "Record from VTR by Autoedit"), 0, 0},
    {"MuteVideoTrack1", QT_TRANSLATE_NOOP("QObject", "Mutes the first video track"), int(Qt::Key_8), 0},
    {"MuteVideoTrack2", QT_TRANSLATE_NOOP("QObject", "Mutes the second video track"), int(Qt::Key_7), 0},
    {"MuteAudioTrack1", QT_TRANSLATE_NOOP("QObject", "Mutes audio track 1"), int(Qt::Key_9), 0},
    {"MuteAudioTrack2", QT_TRANSLATE_NOOP("QObject", "Mutes audio track 2"), int(Qt::Key_0), 0},
    {"MuteAudioTrack3", QT_TRANSLATE_NOOP("QObject", "Mutes audio track 3"), int(Qt::Key_Minus), 0},
    {"MuteAudioTrack4", QT_TRANSLATE_NOOP("QObject", "Mutes audio track 4"), int(Qt::Key_Equal), 0},
    {"LockVideoTrack1", QT_TRANSLATE_NOOP("QObject", "Locks the first video track"),
     (Qt::CTRL | Qt::Key_8).toCombined(), 0},
    {"LockVideoTrack2", QT_TRANSLATE_NOOP("QObject", "Locks the second video track"),
     (Qt::CTRL | Qt::Key_7).toCombined(), 0},
    {"LockAudioTrack1", QT_TRANSLATE_NOOP("QObject", "Locks audio track 1"),
     (Qt::CTRL | Qt::Key_9).toCombined(), 0},
    {"LockAudioTrack2", QT_TRANSLATE_NOOP("QObject", "Locks audio track 2"),
     (Qt::CTRL | Qt::Key_0).toCombined(), 0},
    {"LockAudioTrack3", QT_TRANSLATE_NOOP("QObject", "Locks audio track 3"),
     (Qt::CTRL | Qt::Key_Minus).toCombined(), 0},
    {"LockAudioTrack4", QT_TRANSLATE_NOOP("QObject", "Locks audio track 4"),
     (Qt::CTRL | Qt::Key_Equal).toCombined(), 0},
    {"GetProjectFilePath",
     QT_TRANSLATE_NOOP("QObject", "Returns the path and name of the current project file"), 0, 0},
    {"CheckSystemBusy", QT_TRANSLATE_NOOP("QObject", "Returns system state or false when idle"), 0, 0},
    {"AddFileToBin", QT_TRANSLATE_NOOP("QObject", "Add a file to bin"), 0, 0},
    {"AddFileToTimeline", QT_TRANSLATE_NOOP("QObject", "Add a file to timeline track"), 0, 0},
    {"AddClipToTimeline", QT_TRANSLATE_NOOP("QObject", "Add a bin clip to timeline track"), 0, 0},
    {"ClearTimeline", QT_TRANSLATE_NOOP("QObject", "Deletes all elements of all tracks"), 0, 0},
    {"ResetTimeline", QT_TRANSLATE_NOOP("QObject", "Resets timeline to one empty track"), 0, 0},
    {"CreateS3DTrack", QT_TRANSLATE_NOOP("QObject", "Combines two tracks to a 3D track"), 0, 0},
    {"RemoveTimelineElements",
     QT_TRANSLATE_NOOP("QObject", "Remove timeline elements given by scene, take and camera"), 0, 0},
    {"FinalizePresetLoad", QT_TRANSLATE_NOOP("QObject", "Loads finalize settings preset"), 0, 0},
    {"FinalizePresetSave", QT_TRANSLATE_NOOP("QObject", "Saves finalize settings preset"), 0, 0},
};

QString Translated(const char* pText)
{
    return QCoreApplication::translate("QObject", pText);
}

// How often a caller on another thread looks whether it should stop waiting.
const int kCallerCheckMs = 50;

std::atomic<void (*)()> sPostedHook{nullptr};

// The application whose loop is followed.
QBasicMutex sWatchMutex;
QCoreApplication* sWatched = nullptr;

} // namespace

// All statics in this one unit, so their construction order is fixed: the handler object is
// made during static initialisation on the main thread, which is the thread it serves.
QHash<QString, Command::CommandElement> Command::mCommandList;
// Holds plain pointers and owns none of the handlers; the destructor takes a handler's entries
// out.
QHash<QString, Command*> Command::mCommandHandler;
QMutex Command::mMutex;
QMutex Command::mCallMutex;
// One condition for all waiting callers, so a wake-up says only that some call has moved on; each
// caller checks the state of its own hand-over.
QWaitCondition Command::mCallWait;
CommandEventHandler Command::mEventHandler;
// Written without the call lock, hence atomic. Setting it wakes nobody: a waiting caller notices
// at its next check, after about kCallerCheckMs at the latest.
std::atomic<bool> Command::mLoopEnded{false};

Command::Command() = default;

Command::~Command()
{
    QMutexLocker locker(&mMutex);
    // One object may serve several contexts, so the values are searched rather than one key. A
    // context that another handler has taken over since no longer holds this pointer and keeps its
    // entry.
    for (auto it = mCommandHandler.begin(); it != mCommandHandler.end();)
    {
        if (it.value() == this)
        {
            it = mCommandHandler.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// A replaced handler is not deleted and keeps any other contexts it serves. The application is
// watched before the registry lock is taken, so the two locks are not held together here.
void Command::Register(const QString& rContext)
{
    WatchApplication();
    QMutexLocker locker(&mMutex);
    mCommandHandler.insert(rContext, this);
}

// Does nothing while no application exists, so a handler registered before that leaves the
// connecting to a later Register or CallFromThread. Repeated calls for the same application
// connect nothing twice.
void Command::WatchApplication()
{
    QCoreApplication* application = QCoreApplication::instance();
    const QMutexLocker<QBasicMutex> locker(&sWatchMutex);
    if (!application || sWatched == application)
    {
        return;
    }
    sWatched = application;
    // Direct, so the flag is set while aboutToQuit is emitted; a queued call would need the very
    // loop that is ending. The handler object as context ties the connection to its life.
    QObject::connect(
        application, &QCoreApplication::aboutToQuit, &mEventHandler, [] { mLoopEnded = true; },
        Qt::DirectConnection);
    // Clearing the pointer lets an application created later be followed too, even one placed at
    // the same address, which would otherwise look like the one already watched.
    QObject::connect(
        application, &QObject::destroyed, &mEventHandler,
        []
        {
            const QMutexLocker<QBasicMutex> locker(&sWatchMutex);
            sWatched = nullptr;
        },
        Qt::DirectConnection);
}

// Returns what the handler returns, or false when there is none. With only the default context
// registered, a call for context "Foo" runs the default handler and leaves a "warning" in the
// outputs; with nothing registered it leaves an "error". A null pParameter loses these messages
// but changes nothing in the choice of handler.
bool Command::Call(const QString& rContext, const QString& rName, Parameter* pParameter)
{
    QString context = rContext;
    Command* handler = nullptr;
    {
        QMutexLocker locker(&mMutex);
        if (!mCommandHandler.contains(context))
        {
            context.clear();
            if (pParameter)
            {
                if (mCommandHandler.contains(context))
                {
                    pParameter->mOutput.insert(QStringLiteral("warning"),
                                               Translated("unknown context, using default context"));
                }
                else
                {
                    pParameter->mOutput.insert(QStringLiteral("error"), Translated("unknown context"));
                }
            }
        }
        const auto entry = mCommandHandler.constFind(context);
        if (entry != mCommandHandler.constEnd())
        {
            handler = entry.value();
            if (!handler && pParameter)
            {
                pParameter->mOutput.insert(QStringLiteral("error"), Translated("invalid context"));
            }
        }
    }

    // The busy count goes up before the command and down after it, so a command that calls another
    // one counts twice while the inner one runs.
    Status& status = Status::GetInstance();
    status.IncreaseBusyCount();
    // Runs after mMutex is released: the command may itself use Call or Register, which would
    // block for good on this non-recursive mutex.
    const bool result = handler ? handler->Execute(rName, pParameter) : false;
    status.DecreaseBusyCount();
    return result;
}

// The caller's record is copied in, worked on by the other thread and copied back only when the
// call is done; after any other ending the caller finds its outputs as they were, plus an "error".
bool Command::CallFromThread(const QString& rContext, const QString& rName, Parameter* pParameter)
{
    // on the handler's own thread nobody else could deliver the event: call directly
    if (QThread::currentThread() == mEventHandler.thread())
    {
        return Call(rContext, rName, pParameter);
    }
    // Shared by this caller and the event, so it lives until both have let go, even when the
    // caller returns first.
    const auto handOver = std::make_shared<CommandHandOver>();
    // Comes before posting, so that a loop ending during the wait is noticed even if Register has
    // not run since the application was created.
    WatchApplication();
    if (QCoreApplication::instance())
    {
        if (pParameter)
        {
            // Kept apart from the record so that the handler's thread can pass null on when the
            // caller gave null.
            handOver->mHasParameter = true;
            handOver->mParameter = *pParameter;
        }
        // Posted without the call lock: Qt deletes the events it drops under a lock of its own,
        // and their destructors take the call lock.
        QCoreApplication::postEvent(&mEventHandler, new CommandEvent(rContext, rName, handOver));
        if (void (*hook)() = sPostedHook.load())
        {
            hook();
        }
    }
    else
    {
        // no event loop will ever deliver it
        handOver->mState = CommandHandOver::State::Dropped;
    }
    QMutexLocker locker(&mCallMutex);
    using State = CommandHandOver::State;
    // The state, not the wake-up, decides: a wake-up may be meant for another caller, come without
    // cause or be a time-out. A call finished before the lock was taken skips the loop.
    while (handOver->mState == State::Queued || handOver->mState == State::Running)
    {
        // Releases the call lock while waiting, which lets the other thread change the state. The
        // time limit is needed because neither the end of the loop nor an interruption request
        // wakes this condition.
        mCallWait.wait(&mCallMutex, kCallerCheckMs);
        // Read again after the wait: a call that finished during it keeps Done and its result,
        // even if the loop has ended meanwhile.
        const bool waiting = handOver->mState == State::Queued || handOver->mState == State::Running;
        if (waiting && (mLoopEnded || QThread::currentThread()->isInterruptionRequested()))
        {
            // A call already running goes on with its own copy of the record.
            handOver->mState = State::Abandoned;
        }
    }
    // Dropped or Abandoned. An abandoned call may still be running, so false does not prove that
    // the command had no effect; one that was still queued is skipped by the handler object when
    // its event arrives.
    if (handOver->mState != State::Done)
    {
        if (pParameter)
        {
            pParameter->mOutput.insert(QStringLiteral("error"), Translated("call abandoned"));
        }
        return false;
    }
    // Replaces the caller's whole record, inputs included, with the copy the command worked on.
    if (pParameter)
    {
        *pParameter = handOver->mParameter;
    }
    return handOver->mResult;
}

void Command::SetPostedHook(void (*pHook)())
{
    sPostedHook = pHook;
}

// For example "On" becomes "on" and gives true, while " on", "yes" and an empty text give false.
bool Command::IsTrue(const QString& rText)
{
    const QString lower = rText.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("on") || lower == QLatin1String("1");
}

// Entries of the same name are replaced, so shortcuts changed by SetAccel1 or SetAccel2 are lost
// for built-in commands; commands added under other names stay.
void Command::Init()
{
    for (const CatalogueRow& row : kCatalogue)
    {
        // Descriptions are translated here, with the translators installed at this moment; a later
        // change of language needs another Init. An integer of 0 gives an empty sequence, which
        // ParseKeyEvent passes over.
        SetupCommand(QString::fromLatin1(row.name), QObject::tr(row.description), QKeySequence(row.accel1),
                     QKeySequence(row.accel2));
    }
}

// Replaces an existing entry as a whole. The shortcuts are not compared with those of other
// commands.
void Command::SetupCommand(const QString& rName, const QString& rDescription, const QKeySequence& rAccel1,
                           const QKeySequence& rAccel2)
{
    CommandElement element;
    element.mDescription = rDescription;
    element.mAccel1 = rAccel1;
    element.mAccel2 = rAccel2;
    mCommandList.insert(rName, element);
}

// The handler objects themselves are left alone. Until one registers again, Call finds not even a
// default context and returns false.
void Command::Exit()
{
    QMutexLocker locker(&mMutex);
    mCommandList = QHash<QString, CommandElement>();
    mCommandHandler = QHash<QString, Command*>();
}

QStringList Command::GetCommands()
{
    // The hash gives its keys in no fixed order, hence the sort. It goes by character code,
    // capitals first, so "unknown", once GetCommand has added it, comes after the built-in names.
    QStringList names = mCommandList.keys();
    std::sort(names.begin(), names.end());
    return names;
}

// Returns a copy, so changing it does not reach the catalogue; SetAccel1 and SetAccel2 do that.
Command::CommandElement Command::GetCommand(const QString& rName)
{
    const auto entry = mCommandList.constFind(rName);
    if (entry != mCommandList.constEnd())
    {
        return entry.value();
    }
    const QString unknown = QStringLiteral("unknown");
    // The first miss writes to the catalogue. An entry set up under the name "unknown" beforehand
    // is kept and serves as the answer for missing names.
    if (!mCommandList.contains(unknown))
    {
        mCommandList.insert(unknown, CommandElement());
    }
    return mCommandList.value(unknown);
}

QString Command::GetDescription(const QString& rName)
{
    return GetCommand(rName).mDescription;
}

QKeySequence Command::GetAccel1(const QString& rName)
{
    return GetCommand(rName).mAccel1;
}

QKeySequence Command::GetAccel2(const QString& rName)
{
    return GetCommand(rName).mAccel2;
}

// Unlike the getters, a missing name adds no entry and changes nothing. An empty sequence takes
// the shortcut away.
void Command::SetAccel1(const QString& rName, const QKeySequence& rSequence)
{
    const auto entry = mCommandList.find(rName);
    if (entry != mCommandList.end())
    {
        entry->mAccel1 = rSequence;
    }
}

void Command::SetAccel2(const QString& rName, const QKeySequence& rSequence)
{
    const auto entry = mCommandList.find(rName);
    if (entry != mCommandList.end())
    {
        entry->mAccel2 = rSequence;
    }
}

// Builds a text from the key press, lets QKeySequence parse it and compares the result with both
// shortcuts of each command until one matches. Shift held with K gives "Shift+K", equal to
// DisplayStop's second shortcut, so the answer is "DisplayStop"; K alone matches its first.
QString Command::ParseKeyEvent(QKeyEvent* pEvent)
{
    // While a popup such as a menu is open the keys belong to it, so no command is reported.
    if (!pEvent || QApplication::activePopupWidget())
    {
        return QString();
    }
    QString text;
    // Only the four modifiers below enter the text. The keypad modifier is left out, so 5 on the
    // keypad matches like 5 in the main row and gives DisplayForward.
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    if (modifiers & Qt::ShiftModifier)
    {
        text += QLatin1String("Shift+");
    }
    if (modifiers & Qt::ControlModifier)
    {
        text += QLatin1String("Ctrl+");
    }
    if (modifiers & Qt::AltModifier)
    {
        text += QLatin1String("Alt+");
    }
    if (modifiers & Qt::MetaModifier)
    {
        text += QLatin1String("Meta+");
    }
    text += QKeySequence(pEvent->key()).toString();
    const QKeySequence sequence(text);
    if (sequence.isEmpty())
    {
        return QString();
    }
    // The hash has no fixed order: if two commands share a shortcut, either may be found, so a
    // shortcut must belong to one command only.
    for (auto it = mCommandList.constBegin(); it != mCommandList.constEnd(); ++it)
    {
        if ((!it->mAccel1.isEmpty() && it->mAccel1 == sequence) ||
            (!it->mAccel2.isEmpty() && it->mAccel2 == sequence))
        {
            return it.key();
        }
    }
    return QString();
}
