/*
 * Plays one scripted run against the live client from inside its own event loop. TakeOptions must
 * come first, because it fills the single options object that the later steps read. Attach then
 * installs answers for the folder chooser and for message boxes, and queues RunScenario for when
 * the event loop runs. The scenario works on the real widgets by polling conditions that keep
 * events flowing, and stops at the first step that fails. After the window has closed,
 * EndedCleanly judges how fast and how completely the run ended. Progress and failures go to
 * stderr.
 */
#include "vyxmaintenance/client/app/tests/automation/Automation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "clientcommon/AboutDialog.h"
#include "vyxgui/Messagebox.h"
#include "vyxgui/StylableTabWidget.h"
#include "vyxmaintenance/client/app/CreateLogWidget.h"
#include "vyxmaintenance/client/app/InfoWidget.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/ListLogWidget.h"
#include "vyxmaintenance/client/app/LogEntryWidget.h"
#include "vyxmaintenance/client/app/MainWindow.h"
#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"

namespace vyxmaintenance
{
namespace automation
{

namespace
{
Options& TheOptions()
{
    // Built at the first call and handed out by reference, so what TakeOptions writes is what the
    // scenario and EndedCleanly read later.
    static Options options;
    return options;
}

// Runs from the close of the window.
QElapsedTimer& SinceClose()
{
    // Stays invalid until Attach starts it just before closing the window; EndedCleanly takes an
    // invalid timer to mean that no close was reached.
    static QElapsedTimer timer;
    return timer;
}

// Where the folder chooser points for the next request.
QString& ChosenFolder()
{
    // The chooser is installed once but has to answer with different folders: Attach puts the
    // gather folder here, and StartDownload replaces it with the download folder.
    static QString folder;
    return folder;
}

void Say(const QString& text)
{
    std::fprintf(stderr, "automation: %s\n", qPrintable(text));
    // Flushed line by line, so the last step is on record even if the process ends abruptly after
    // it.
    std::fflush(stderr);
}

template <class T> T* ChildWithText(QWidget* parent, const QString& text)
{
    // Searches the whole tree below the parent, not just direct children, and compares the text
    // exactly. The first match wins; callers have to handle null.
    for (T* child : parent->findChildren<T*>())
    {
        if (child->text() == text)
        {
            return child;
        }
    }
    return nullptr;
}

bool WaitFor(const std::function<bool()>& condition)
{
    // Events are processed between the checks, so the program goes on working while the scenario
    // waits here. The option is in seconds and the wait in milliseconds: the default 30 becomes
    // 30000. False means the time ran out.
    return QTest::qWaitFor(condition, TheOptions().timeoutSeconds * 1000);
}

void SaveScreenshot(QWidget* widget, const QString& name)
{
    const Options& options = TheOptions();
    if (options.screenshotFolder.isEmpty())
    {
        return;
    }
    // Creates missing parent folders too, so this folder need not exist beforehand, unlike the
    // gather and download folders that TakeOptions checks.
    QDir().mkpath(options.screenshotFolder);
    const QString path = QDir(options.screenshotFolder).filePath(name);
    // A failed save is only reported; it does not fail the scenario.
    if (widget->grab().save(path))
    {
        Say(QStringLiteral("screenshot %1").arg(path));
    }
    else
    {
        Say(QStringLiteral("could not save %1").arg(path));
    }
}

// The row of the server list that shows the URL, or an invalid index.
QModelIndex ServerRow(QAbstractItemView* view, const QString& url)
{
    QAbstractItemModel* model = view->model();
    // Looks at top-level rows only, and the URL has to match character for character.
    for (int row = 0; row < model->rowCount(); ++row)
    {
        const QModelIndex index = model->index(row, 0);
        if (index.data(VyxWsdd::ConnectionModel::RoleUrl).toString() == url)
        {
            return index;
        }
    }
    return QModelIndex();
}

// A file that the gather wrote completely: present under its own name, no ".part" left.
QString GatheredFile(const QString& folder)
{
    // Listed afresh on each call, since callers poll this while files are still changing.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    QString found;
    for (const QFileInfo& file : files)
    {
        if (file.fileName().endsWith(QStringLiteral(".part")))
        {
            // One partial file outweighs any finished one: a folder with "a.zip" and "b.zip.part"
            // still counts as not complete.
            return QString();
        }
        // An empty file is passed over, so a name without content is not taken for a collection.
        // Of several files with content, the last one listed is returned.
        if (file.size() > 0)
        {
            found = file.filePath();
        }
    }
    return found;
}

// The task page's rows as "kind: state" texts.
QStringList TaskRows(ListLogStatusWidget* page)
{
    const QAbstractItemModel* model = page->findChild<QTableView*>()->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
    {
        // Column 0 gives the kind and column 2 the state, joined for instance to "Gather logs:
        // Finished". RunScenario compares with texts of exactly this form.
        rows << model->index(row, 0).data().toString() + QStringLiteral(": ") +
                    model->index(row, 2).data().toString();
    }
    return rows;
}

// Grabs the about box once its modal run has begun and closes it. Showing a splash-screen window
// runs the event loop once before the dialog's own loop exists; a close then would be lost.
void CaptureAboutBoxWhenShown(int outerLevel, int triesLeft)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
        clientcommon::AboutDialog* box = qobject_cast<clientcommon::AboutDialog*>(widget);
        // Being visible is not enough. outerLevel was noted before the click, so a deeper loop
        // level shows that the dialog's own loop runs: with 1 noted, the box is grabbed from level
        // 2 on.
        if (box != nullptr && box->isVisible() && QThread::currentThread()->loopLevel() > outerLevel)
        {
            SaveScreenshot(box, QStringLiteral("about-box.png"));
            box->close();
            return;
        }
    }
    if (triesLeft > 0)
    {
        // Tries again from the event loop rather than waiting here, which would hold up the
        // dialog. With the 50 tries RunScenario grants, this goes on for about 5 s.
        QTimer::singleShot(100,
                           [outerLevel, triesLeft] { CaptureAboutBoxWhenShown(outerLevel, triesLeft - 1); });
    }
    else if (QWidget* modal = QApplication::activeModalWidget())
    {
        // Out of tries, so whatever modal window is open is closed; otherwise the click that
        // opened it would not return and the scenario would hang.
        Say(QStringLiteral("no about box to capture"));
        modal->close();
    }
}

// Starts the download of the first listed collection into the download folder.
bool StartDownload(MainWindow* window)
{
    ListLogWidget* listPage = window->findChild<ListLogWidget*>();
    QTableWidget* collections = listPage ? listPage->findChild<QTableWidget*>() : nullptr;
    QPushButton* download =
        listPage ? ChildWithText<QPushButton>(listPage, QStringLiteral("Download")) : nullptr;
    // The null checks come first, so the wait, which reads the table, is not entered without one.
    // The list may still be empty at this point and gets the usual timeout to fill.
    if (collections == nullptr || download == nullptr ||
        !WaitFor([collections] { return collections->rowCount() > 0; }))
    {
        Say(QStringLiteral("no collection to download"));
        return false;
    }
    // Set before the click, because the chooser answers with whatever folder is held at the moment
    // it is asked.
    ChosenFolder() = TheOptions().downloadFolder;
    collections->selectRow(0);
    download->click();
    return true;
}

// Downloads the first listed collection and returns once its partial file is in the folder.
bool StartDownloadAndWaitForItsPartFile(MainWindow* window)
{
    const Options& options = TheOptions();
    if (!StartDownload(window))
    {
        return false;
    }
    // A partial file counts only once it has content, so the download is really writing, not just
    // starting, when this holds.
    const auto writing = [&]
    {
        for (const QFileInfo& file : QDir(options.downloadFolder).entryInfoList(QDir::Files))
        {
            if (file.fileName().endsWith(QStringLiteral(".part")) && file.size() > 0)
            {
                return true;
            }
        }
        return false;
    };
    if (!WaitFor(writing))
    {
        Say(QStringLiteral("the download wrote nothing into %1").arg(options.downloadFolder));
        return false;
    }
    Say(QStringLiteral("download in progress"));
    return true;
}

// Selects the server, ticks one source, gathers, downloads if asked to, checks the task page and
// captures the about box. The order matters, as the workspace shows its sources only after the
// server is selected. Each failing step names its reason and returns false, which Attach turns
// into exit code 3.
bool RunScenario(MainWindow* window)
{
    const Options& options = TheOptions();
    QAbstractItemView* view = window->findChild<VyxWsdd::WsddConnectionView*>();
    CreateLogWidget* createPage = window->findChild<CreateLogWidget*>();
    InfoWidget* info = window->findChild<InfoWidget*>();
    if (view == nullptr || createPage == nullptr || info == nullptr)
    {
        Say(QStringLiteral("the main window lacks the server list, the create page or the info panel"));
        return false;
    }

    if (!WaitFor([&] { return ServerRow(view, options.expectedUrl).isValid(); }))
    {
        Say(QStringLiteral("no server %1 in the list").arg(options.expectedUrl));
        return false;
    }
    Say(QStringLiteral("server %1 listed").arg(options.expectedUrl));
    // Looked up again rather than kept from the wait, since a model index is only good until the
    // model changes.
    const QModelIndex row = ServerRow(view, options.expectedUrl);
    // Scrolled into view first, as the click goes to the row's position inside the viewport, and a
    // row outside it has no point there to hit.
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());

    // The sources' check boxes are shown once their layout has run.
    const auto sourcesShown = [createPage]
    {
        const QList<LogEntryWidget*> sources = createPage->findChildren<LogEntryWidget*>();
        return createPage->isVisible() && !sources.isEmpty() &&
               std::all_of(sources.begin(), sources.end(),
                           [](LogEntryWidget* source) { return source->isVisible(); });
    };
    if (!WaitFor(sourcesShown))
    {
        Say(QStringLiteral("the workspace shows no log sources"));
        return false;
    }
    // One source ticked, the others not.
    const QList<LogEntryWidget*> sources = createPage->findChildren<LogEntryWidget*>();
    for (LogEntryWidget* source : sources)
    {
        // True for the first source alone. The others are unticked explicitly, so their initial
        // state does not matter.
        source->findChild<QCheckBox*>()->setChecked(source == sources.first());
    }
    Say(QStringLiteral("workspace filled, %1 sources, gathering %2")
            .arg(sources.size())
            .arg(sources.first()->objectName()));
    SaveScreenshot(window, QStringLiteral("main-window.png"));

    QPushButton* saveAs = ChildWithText<QPushButton>(createPage, QStringLiteral("Save as"));
    if (saveAs == nullptr)
    {
        Say(QStringLiteral("no Save as button"));
        return false;
    }
    if (options.closeWhileDownloading)
    {
        // Leaves with the download still running, which is the point of this mode: Attach closes
        // the window right away. The gather and the task page checks below are skipped.
        return StartDownloadAndWaitForItsPartFile(window);
    }
    saveAs->click();
    // The button's click asks the chooser, which still answers with the gather folder from Attach.
    // Arrival is judged by the folder's content, not by any signal of the program.
    if (!WaitFor([&] { return !GatheredFile(options.gatherFolder).isEmpty(); }))
    {
        Say(QStringLiteral("no collection arrived in %1").arg(options.gatherFolder));
        return false;
    }
    Say(QStringLiteral("collection %1").arg(GatheredFile(options.gatherFolder)));

    // Grows with the requests this run makes: one entry for a gather alone, two with a download.
    // Both the texts and their number are checked below.
    QStringList expectedTasks(QStringLiteral("Gather logs: Finished"));
    if (!options.downloadFolder.isEmpty())
    {
        if (!StartDownload(window))
        {
            return false;
        }
        if (!WaitFor([&] { return !GatheredFile(options.downloadFolder).isEmpty(); }))
        {
            Say(QStringLiteral("no collection arrived in %1").arg(options.downloadFolder));
            return false;
        }
        Say(QStringLiteral("downloaded %1").arg(GatheredFile(options.downloadFolder)));
        expectedTasks << QStringLiteral("Download log collection: Finished");
    }

    // The server reports the requests' tasks with its next polls.
    ListLogStatusWidget* taskPage = window->findChild<ListLogStatusWidget*>();
    VyxGui::StylableTabWidget* tabs = window->findChild<VyxGui::StylableTabWidget*>();
    if (taskPage == nullptr || tabs == nullptr)
    {
        Say(QStringLiteral("no task page"));
        return false;
    }
    tabs->setCurrentWidget(taskPage);
    const auto tasksShown = [&]
    {
        const QStringList rows = TaskRows(taskPage);
        // Tests only that the expected rows are there. A row too many, say a second "Gather logs:
        // Finished", passes here and is caught by the comparison of sizes further down.
        return std::all_of(expectedTasks.begin(), expectedTasks.end(),
                           [&rows](const QString& task) { return rows.contains(task); });
    };
    if (!WaitFor(tasksShown))
    {
        Say(QStringLiteral("the task page shows %1").arg(TaskRows(taskPage).join(QStringLiteral(", "))));
        return false;
    }
    Say(QStringLiteral("tasks %1").arg(TaskRows(taskPage).join(QStringLiteral(", "))));
    // The leading colon and space tie the match to the start of a state, so a kind that merely
    // contains the word does not count.
    if (TaskRows(taskPage).join(QLatin1Char('\n')).contains(QStringLiteral(": Failed")))
    {
        Say(QStringLiteral("a task failed"));
        return false;
    }
    // A newcomer reads any other row as one of their own requests that never ends.
    if (TaskRows(taskPage).size() != expectedTasks.size())
    {
        Say(QStringLiteral("the task page shows tasks of no request of this run"));
        return false;
    }
    SaveScreenshot(window, QStringLiteral("task-page.png"));
    tabs->setCurrentIndex(0);

    if (!options.screenshotFolder.isEmpty())
    {
        QPushButton* about = ChildWithText<QPushButton>(info, QStringLiteral("ABOUT"));
        if (about == nullptr)
        {
            Say(QStringLiteral("no ABOUT button"));
            return false;
        }
        // Noted before the click, as the level from which the capture recognises the dialog's own
        // loop.
        const int level = QThread::currentThread()->loopLevel();
        // Has to be queued before the click: the box is modal, so click() comes back only after
        // the capture has closed it.
        QTimer::singleShot(300, [level] { CaptureAboutBoxWhenShown(level, 50); });
        about->click();
    }
    return true;
}
} // namespace

// Packs the arguments it does not know to the front of argv and shortens argc, so the program sees
// only its own. From "prog --timeout 5 -x" remains "prog -x" with argc 2. The write position never
// passes the read position, so nothing unread is overwritten.
bool TakeOptions(int& argc, char** argv)
{
    Options& options = TheOptions();
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        // An option that needs a value but stands last is not taken; it stays in argv for the
        // program.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--gather-into") == 0 && hasValue)
            options.gatherFolder = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--download-into") == 0 && hasValue)
            options.downloadFolder = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--expect-url") == 0 && hasValue)
            options.expectedUrl = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshots") == 0 && hasValue)
            options.screenshotFolder = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout") == 0 && hasValue)
            options.timeoutSeconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--close-while-downloading") == 0)
            options.closeWhileDownloading = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // Keeps the rule that argv ends with a null pointer at argc, also after shortening.
    argv[argc] = nullptr;
    // The gather folder is required in every mode, even when closing during a download. A timeout
    // that is not a number reads as 0 and is refused here too.
    if (options.gatherFolder.isEmpty() || !QFileInfo(options.gatherFolder).isDir() ||
        (!options.downloadFolder.isEmpty() && !QFileInfo(options.downloadFolder).isDir()) ||
        (options.closeWhileDownloading && options.downloadFolder.isEmpty()) || options.timeoutSeconds <= 0)
    {
        std::fprintf(
            stderr,
            "usage: travenor-automation --gather-into EXISTING_DIR [--download-into EXISTING_DIR] "
            "[--expect-url URL] [--screenshots DIR] [--timeout SECONDS] [--close-while-downloading]\n");
        return false;
    }
    return true;
}

// To be called after TakeOptions, whose folder it copies, and before the program first asks for a
// folder or shows a box.
void Attach(MainWindow* window)
{
    ChosenFolder() = TheOptions().gatherFolder;
    WorkspaceWidget::SetFolderChooser([](QWidget*, const QString&, const QString&)
                                      { return ChosenFolder(); });
    // A box that would block the run is answered and named instead.
    VyxGui::Messagebox::SetAnswerHook(
        [](VyxGui::Messagebox& box)
        {
            Say(QStringLiteral("box \"%1\": %2").arg(box.windowTitle(), box.text()));
            box.done(VyxGui::Messagebox::Ok);
            return true;
        });
    // The zero timer fires only once the event loop runs, and with the window as its context it is
    // dropped if the window goes first.
    QTimer::singleShot(0, window,
                       [window]
                       {
                           if (!RunScenario(window))
                           {
                               QCoreApplication::exit(3);
                               return;
                           }
                           Say(QStringLiteral("closing the window"));
                           // Started before close(), so the time that closing itself takes is
                           // counted.
                           SinceClose().start();
                           window->close();
                       });
}

bool EndedCleanly()
{
    if (!TheOptions().closeWhileDownloading)
    {
        return true;
    }
    // Read before the threads are checked, so the time that check takes is not counted as part of
    // the run. -1 stands for a window that was never closed here and fails the test below.
    const qint64 elapsed = SinceClose().isValid() ? SinceClose().elapsed() : -1;
    const int left = VyxTest::RunningQThreadsAfter(5000);
    Say(QStringLiteral("run ended %1 ms after the close; threads left: %2")
            .arg(elapsed)
            .arg(VyxTest::ThreadNames().join(QStringLiteral(", "))));
    // All three must hold: the close was reached, the run ended in under 2500 ms (2499 passes,
    // 2500 does not), and no thread is left.
    return elapsed >= 0 && elapsed < 2500 && left == 0;
}

} // namespace automation
} // namespace vyxmaintenance
