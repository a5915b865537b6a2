#include "vyxmaintenance/client/app/WorkspaceWidget.h"
#include "vyxgui/WidgetHelpers.h"

#include <algorithm>
#include <exception>

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>

#include "vyxcore/base/LogRecord.h"
#include "vyxgui/Messagebox.h"
#include "vyxgui/ScopedDialog.h"
#include "vyxgui/StylableTabWidget.h"
#include "vyxmaintenance/client/app/CreateLogWidget.h"
#include "vyxmaintenance/client/app/ListLogStatusWidget.h"
#include "vyxmaintenance/client/app/ListLogWidget.h"
#include "vyxmaintenance/client/app/TransferFailureBox.h"
#include "vyxmaintenance/client/commands/CommandDeleteLog.h"
#include "vyxmaintenance/client/commands/CommandLogFetch.h"
#include "vyxmaintenance/client/commands/CommandLogGather.h"
#include "vyxmaintenance/client/commands/CommandPollWorker.h"
#include "vyxmaintenance/client/commands/MaintenanceController.h"
#include "vyxstyle/BaseStyle.h"
#include "zanderlin/source/FileOperations.h"
#include "zanderlin/source/LocaleText.h"

namespace vyxmaintenance
{

namespace
{
const char* const kComponent = "Maintenance";
const QString kHttpPrefix = QStringLiteral("http://");

WorkspaceWidget::FolderChooser& Chooser()
{
    static WorkspaceWidget::FolderChooser chooser;
    return chooser;
}

// Mends a folder chooser answer that names a new "untitled" entry instead of its folder.
void CorrectPathOnMacOS(QString& path)
{
    if (path.endsWith(QStringLiteral("/untitled")) &&
        !zanderlin::FileOperations::IsDirectory(path.toStdWString()))
    {
        path.chop(9);
    }
}

// Collection names come from the server and become local file names: only a plain name may
// pass, or a download could land outside the chosen folder.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString WithHttpPrefix(const QString& url)
{
    return url.startsWith(kHttpPrefix) ? url : kHttpPrefix + url;
}

// Whether the record still names the address.
bool HasUrl(const VyxWsdd::WebServiceInfo& entry, const QString& url)
{
    const QStringList urls = entry.GetUrls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [&url](const QString& known) { return WithHttpPrefix(known) == url; });
}

// Every address the record names, those in a local subnet first.
QStringList RecordUrls(const VyxWsdd::WebServiceInfo& entry)
{
    QStringList urls;
    const QStringList named = entry.GetMatchingUrls() + entry.GetUrls();
    for (const QString& url : named)
    {
        const QString full = WithHttpPrefix(url);
        if (!url.isEmpty() && !urls.contains(full))
        {
            urls.append(full);
        }
    }
    return urls;
}

// The name the record announces for its server; empty when it announces none.
QString AnnouncedName(const VyxWsdd::WebServiceInfo& entry)
{
    return QString::fromUtf8(entry.GetDescriptionName().c_str());
}

// What names the server whichever address it answers at: its endpoint, else the address.
QString ServerKey(const VyxWsdd::WebServiceInfo& entry, const QString& url)
{
    return entry.GetEndpoint().empty()
               ? url
               : QStringLiteral("endpoint ") + QString::fromStdString(entry.GetEndpoint());
}

// A server that answers at an address under a name no record of the list announces there.
QString UnlistedServerKey(const QString& url, const QString& name)
{
    return QStringLiteral("%1 answering as %2").arg(url, name);
}

void ShowWarning(QWidget* parent, const QString& title, const QString& text)
{
    VyxGui::Messagebox::warning(parent, title, text, QStringLiteral("OK"), QString(), QString(), 0, -1,
                                VyxGui::Messagebox::NoOption);
}

// A warning that stays open beside the work and goes when closed.
VyxGui::Messagebox* ShowNonModalWarning(QWidget* parent, const QString& title, const QString& text)
{
    VyxGui::Messagebox* box = new VyxGui::Messagebox(
        title, text, VyxGui::Messagebox::Warning, VyxGui::Messagebox::Ok | VyxGui::Messagebox::Default,
        VyxGui::Messagebox::NoButton, VyxGui::Messagebox::NoButton, parent, Qt::MSWindowsFixedSizeDialogHint,
        VyxGui::Messagebox::NoOption);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
}

// The chooser of the tests, or the file dialog; an empty text for a cancel.
QString AskForFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    // Copied: the chooser may install another one while it runs.
    const WorkspaceWidget::FolderChooser chooser = Chooser();
    if (chooser)
    {
        return chooser(parent, title, startFolder);
    }
    // On the heap: the parent may go while the dialog runs and takes the dialog with it.
    VyxGui::ScopedDialog<QFileDialog> dialog(parent, title, startFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog || !accepted)
    {
        return QString();
    }
    return dialog->selectedUrls().value(0).toLocalFile();
}
} // namespace

WorkspaceWidget::WorkspaceWidget(QWidget* parent)
    : QWidget(parent), mpInfoLabel(nullptr), mpTabWidget(nullptr), mpCreateLogWidget(nullptr),
      mpPlaceholder(nullptr), mpPageStack(nullptr), mpListLogWidget(nullptr), mpListLogStatusWidget(nullptr),
      mpController(nullptr), mLastFolder(QDir::homePath()), mpRetryTimer(new QTimer(this))
{
    mpRetryTimer->setSingleShot(true);
    // The interval a doubt lasts: no coarse timer's slack on it.
    mpRetryTimer->setTimerType(Qt::PreciseTimer);
    connect(mpRetryTimer, &QTimer::timeout, this, &WorkspaceWidget::SlotRetry);
    mpInfoLabel = new QLabel(this);
    mpTabWidget = new VyxGui::StylableTabWidget(this);
    QFrame* line = VyxGui::CreateHorizontalLine(this);
    QVBoxLayout* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mpTabWidget);
    layout->addWidget(line);
    layout->addWidget(mpInfoLabel);
    mpInfoLabel->setContentsMargins(5, 0, 0, 0);
    mpTabWidget->SetFixedTabWidth(BaseStyle::ElementsWidth(5));

    mpPageStack = new QStackedWidget(mpTabWidget);
    mpPlaceholder = new QLabel(QStringLiteral("Choose a server to start log collecting."), mpPageStack);
    mpPlaceholder->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    mpCreateLogWidget = new CreateLogWidget(mpPageStack);
    mpPageStack->addWidget(mpPlaceholder);
    mpPageStack->addWidget(mpCreateLogWidget);
    mpPageStack->setCurrentWidget(mpPlaceholder);

    mpListLogWidget = new ListLogWidget(this);
    mpListLogStatusWidget = new ListLogStatusWidget(this);
    mpTabWidget->addTab(mpPageStack, QStringLiteral("Create log package"));
    mpTabWidget->addTab(mpListLogWidget, QStringLiteral("List log packages"));
    mpTabWidget->addTab(mpListLogStatusWidget, QStringLiteral("Track running tasks"));
    setLayout(layout);

    if (QCoreApplication* application = QCoreApplication::instance())
    {
        connect(application, &QCoreApplication::aboutToQuit, this, &WorkspaceWidget::SlotApplicationQuits);
    }
    connect(TransferOutcomes::Instance(), &TransferOutcomes::SignalTransferFinished, this,
            &WorkspaceWidget::SlotTransferFinished);
    connect(TransferOutcomes::Instance(), &TransferOutcomes::SignalDeletionFinished, this,
            &WorkspaceWidget::SlotDeletionFinished);
    mpListLogStatusWidget->FollowReceiving([this](const QString& id)
                                           { return mTransferServers.value(id).server; });
}

WorkspaceWidget::~WorkspaceWidget()
{
    DropController(false);
}

WorkspaceWidget::FolderChooser WorkspaceWidget::SetFolderChooser(FolderChooser chooser)
{
    FolderChooser previous = Chooser();
    Chooser() = chooser;
    return previous;
}

void WorkspaceWidget::SlotActiveUrlChanged(QList<VyxWsdd::WebServiceInfoPtr> entries)
{
    if (entries.isEmpty())
    {
        EndBusyCursor();
        DisconnectController();
        LeaveServerPages();
        DropController();
        mpPageStack->setCurrentWidget(mpPlaceholder);
        UpdateInfoLabel(QString(), QString());
        return;
    }
    if (entries.size() > 1)
    {
        mpPageStack->setCurrentWidget(mpPlaceholder);
        return;
    }
    if (!entries.first())
    {
        return;
    }

    const VyxWsdd::WebServiceInfo& entry = *entries.first();
    const QStringList matchingUrls = entry.GetMatchingUrls();
    QString url;
    if (!matchingUrls.isEmpty())
    {
        url = matchingUrls.first();
    }
    else
    {
        url = entry.GetUrl();
        VYX_LOG(3, 0, kComponent,
                QStringLiteral("Could not determine common subnet IP with server use fallback: %1").arg(url));
    }
    const QString name = entry.GetDisplayName();
    const QString softwareVersion = QString::fromStdString(entry.GetSoftwareVersion());
    const QString serviceVersion = QString::fromStdString(entry.GetServiceVersion());
    url = WithHttpPrefix(url);
    const QString server = ServerKey(entry, url);

    if (mpController)
    {
        // The current server keeps its connection while its record still names the address in
        // use, and is followed to another: a change of its record is no new selection.
        if (server == mCurrentServer ||
            (Link().IsChecking() && server == mPendingServer && url == mpController->GetUrl()))
        {
            if (server == mCurrentServer)
            {
                mRecordUrls = RecordUrls(entry);
                FollowRecordName(AnnouncedName(entry));
            }
            if (server == mCurrentServer && Link().IsMoved() && Link().state != ServerLink::State::Moved)
            {
                // One that does not answer is looked for at every address its record names, and
                // followed to the first where it answers.
                mpController->ProbeAddresses(mRecordUrls);
            }
            else if (!HasUrl(entry, mpController->GetUrl()))
            {
                FollowServer(url, name);
            }
            else if (server == mCurrentServer && Link().IsChecking())
            {
                // Its own record is back at the address, in place of the other one: whoever
                // answers there decides, and another machine there has no record of its own.
                mPendingServer.clear();
                mPendingName.clear();
            }
            return;
        }
        if (mpController->GetUrl() == url)
        {
            // Another record at the address in use: a server that restarted under a new
            // endpoint, or another machine that took the address.
            mRecordUrls = RecordUrls(entry);
            CheckServerAtAddress(server, AnnouncedName(entry));
            return;
        }
        DisconnectController();
        LeaveServerPages();
        mPendingServer.clear();
        mPendingName.clear();
        mpController->Notice(ServerLink::Event::Selected);
        ApplyLink();
    }

    StartBusyCursor();

    try
    {
        if (mpController)
        {
            mpController->ResetServerConnection(url, name, softwareVersion, serviceVersion);
        }
        else
        {
            mpController = new MaintenanceController(url, name, softwareVersion, serviceVersion);
        }
    }
    catch (const std::exception& exception)
    {
        ReportUnusableUrl(url, exception);
        return;
    }

    mCurrentServer = server;
    ++mServerSession;
    mRecordUrls = RecordUrls(entry);
    mRecordName = AnnouncedName(entry);
    ApplyLink();
    // The client's own rows of the server, kept while it was away, show at once.
    mpListLogStatusWidget->ShowServer(mCurrentServer);
    mpPageStack->setCurrentWidget(mpCreateLogWidget);
    ConnectController();
    // The selection is of the record the user clicked: a name that comes later than the lists
    // shown with its first answer is its server's only if its record announces it (or it
    // answered with it here before).
    mSelectedServer = server;
    mSelectedName = mRecordName;
    if (!mAnsweredNames.value(server).isEmpty())
    {
        // It is shown by the name it answered with. Another machine may have taken its address
        // since: its rows are no other's.
        mpController->ExpectServerName(mAnsweredNames.value(server));
    }
    if (!mRecordName.isEmpty())
    {
        mpController->ExpectRecordName(mRecordName);
    }
    // The status line names the selection at once: a press is for the name it shows.
    UpdateInfoLabel();
    mpController->StartQueryMachineInformation();
    mpController->StartListAvailableLogs();
    mpController->StartListLogCollections();
}

void WorkspaceWidget::FollowServer(const QString& url, const QString& name)
{
    const QString former = mpController->GetUrl();
    // The record in use moved on: no answer is awaited at the former address.
    mPendingServer.clear();
    mPendingName.clear();
    mpRetryTimer->stop();
    try
    {
        mpController->MoveServerConnection(url);
    }
    catch (const std::exception& exception)
    {
        // The user's work stays with the address in use until the record names a usable one.
        VYX_LOG(
            3, 0, kComponent,
            QStringLiteral("Server %1 moved to %2, which cannot be used: %3")
                .arg(name, url, QString::fromStdString(zanderlin::LocaleText::ExceptionMessage(exception))));
        ApplyLink();
        mpController->ProbeAddresses(mRecordUrls);
        UpdateInfoLabel(mpController->GetServerName(), url);
        return;
    }
    VYX_LOG(4, 0, kComponent, QStringLiteral("Server %1 moved from %2 to %3.").arg(name, former, url));
    // The pages stay as they are and update in place from the new address's answers: the
    // user's choice of sources and span, the collections and the task rows are the server's.
    ApplyLink();
    UpdateInfoLabel();
    // Unanswered by then, the status line says so and the record's other addresses are tried.
    mpRetryTimer->start(CommandPollWorker::PollInterval());
    AskMovedServer();
}

void WorkspaceWidget::AskMovedServer()
{
    mpController->StartQueryMachineInformation();
    if (Link().IsMoveUnconfirmed())
    {
        // Another machine may hold the address: its lists would replace the server's. They are
        // asked once it answers with the server's name.
        return;
    }
    mpController->StartListAvailableLogs();
    mpController->StartListLogCollections();
}

void WorkspaceWidget::CheckServerAtAddress(const QString& server, const QString& recordName)
{
    const bool asking = Link().IsChecking();
    mPendingServer = server;
    mPendingName = recordName;
    if (asking)
    {
        // The answer under way tells whose the address is.
        return;
    }
    VYX_LOG(4, 0, kComponent,
            QStringLiteral("%1 is announced at %2, the address of %3: asking who answers there.")
                .arg(server, mpController->GetUrl(), mCurrentServer));
    mpController->ConfirmServerIdentity();
    ApplyLink();
    UpdateInfoLabel();
}

void WorkspaceWidget::SlotServerAnswered(QString name)
{
    if (!mpController || !Link().IsChecking())
    {
        return;
    }
    const QString announced = mPendingServer;
    const QString announcedName = mPendingName;
    mPendingServer.clear();
    mPendingName.clear();
    mpController->Notice(ServerLink::Event::AnswerTaken);
    ApplyLink();
    if (mpController->IsServersName(name))
    {
        // The record is the server's only if it announces the server's name, or the label of
        // the server's own record: another one that names the address is stale, and gets
        // nothing of the server's.
        if (!announced.isEmpty() && !announcedName.isEmpty() &&
            (announcedName == name || announcedName == mRecordName))
        {
            AdoptServerKey(announced);
            mRecordName = announcedName;
        }
        UpdateInfoLabel();
        mpController->StartListAvailableLogs();
        mpController->StartListLogCollections();
        // Last: its version warning runs an event loop.
        mpController->TakeServerAnswer(false);
        return;
    }
    if (announced.isEmpty() && !mSelectedName.isEmpty() && name == mSelectedName &&
        mSelectedServer != mCurrentServer)
    {
        // The server of the record the user clicked answers there again.
        TakeNewServer(mSelectedServer, name, mSelectedName);
    }
    else if (announced.isEmpty())
    {
        TakeNewServer(UnlistedServerKey(mpController->GetUrl(), name), name, QString());
    }
    else
    {
        TakeNewServer(announced, name, announcedName);
    }
    mpController->TakeServerAnswer(true);
}

void WorkspaceWidget::TakeNewServer(const QString& server, const QString& name, const QString& recordName)
{
    VYX_LOG(4, 0, kComponent,
            QStringLiteral("%1 answers at %2 in place of %3: it is a new selection.")
                .arg(name, mpController->GetUrl(), mpController->GetServerName()));
    // The former server's rows stay on its own page, for its return.
    LeaveServerPages();
    mCurrentServer = server;
    ++mServerSession;
    mRecordName = recordName;
    mpListLogStatusWidget->ShowServer(mCurrentServer);
    mpPageStack->setCurrentWidget(mpCreateLogWidget);
    StartBusyCursor();
    UpdateInfoLabel(name, mpController->GetUrl());
    mpController->StartListAvailableLogs();
    mpController->StartListLogCollections();
}

void WorkspaceWidget::SlotServerNamed(QString name)
{
    if (!mpController)
    {
        return;
    }
    // It answers again, or at its new address: the work goes on there.
    mAnsweredNames.insert(mCurrentServer, name);
    ApplyLink();
    UpdateInfoLabel(name, mpController->GetUrl());
}

void WorkspaceWidget::SlotAnotherServerAnswers(QString name)
{
    if (!mpController)
    {
        return;
    }
    // Nothing of that machine is shown under the server's name: the server is taken for one
    // that does not answer there, with the user's work kept, and is looked for at every
    // address its record names.
    VYX_LOG(3, 0, kComponent,
            QStringLiteral("%1 answers at %2, the new address of %3: the server is looked for elsewhere.")
                .arg(name, mpController->GetUrl(), mpController->GetServerName()));
    ApplyLink();
    mpController->ProbeAddresses(mRecordUrls);
    UpdateInfoLabel();
    EndBusyCursor();
}

void WorkspaceWidget::SlotAddressAnswered(QString url)
{
    if (!mpController || !Link().IsMoved())
    {
        return;
    }
    mpRetryTimer->stop();
    if (url == mpController->GetUrl())
    {
        // It answers at the address in use again.
        AskMovedServer();
        return;
    }
    FollowServer(url, mpController->GetServerName());
}

void WorkspaceWidget::SlotAddressesSilent()
{
    if (mpController && Link().IsMoved())
    {
        mpRetryTimer->start(CommandPollWorker::PollInterval());
    }
}

void WorkspaceWidget::SlotRetry()
{
    if (!mpController)
    {
        return;
    }
    const ServerLink former = mpController->Notice(ServerLink::Event::RetryDue);
    const ServerLink link = Link();
    if (link.state == ServerLink::State::InDoubt && link.askedAgain && !former.askedAgain)
    {
        VYX_LOG(4, 0, kComponent,
                QStringLiteral(
                    "Server %1 at %2 has not answered with its name within the interval: asking again.")
                    .arg(mpController->GetServerName(), mpController->GetUrl()));
    }
    if (link != former)
    {
        ApplyLink();
        UpdateInfoLabel();
    }
    if (link.IsMoved())
    {
        mpController->ProbeAddresses(mRecordUrls);
        return;
    }
    if (link.IsRetriedEachInterval())
    {
        mpRetryTimer->start(CommandPollWorker::PollInterval());
    }
    if (link.IsRetriedEachInterval() || link.IsChecking() || link.state == ServerLink::State::Silent)
    {
        mpController->AskAgain();
    }
}

void WorkspaceWidget::SlotLinkChanged()
{
    if (!mpController)
    {
        return;
    }
    typedef ServerLink::State S;
    const ServerLink shown = mShownLink;
    const ServerLink link = Link();
    ApplyLink();
    UpdateInfoLabel();
    if (link.state == S::InDoubt && shown.state != S::InDoubt)
    {
        VYX_LOG(
            3, 0, kComponent,
            (shown.state == S::Connecting
                 ? QStringLiteral("Server %1 at %2 has not answered with its name within a poll interval: "
                                  "asking it again.")
                 : QStringLiteral("Server %1 at %2 answers again: asking its name."))
                .arg(mpController->GetServerName(), mpController->GetUrl()));
        BeginDoubt();
    }
    else if (link.state == S::NameLate && shown.state != S::NameLate)
    {
        // The query under way is awaited, up to its bound; its results are shown meanwhile.
        VYX_LOG(3, 0, kComponent,
                QStringLiteral(
                    "The name of server %1 at %2 is late for this link: waiting for it, its results are "
                    "shown meanwhile.")
                    .arg(mpController->GetServerName(), mpController->GetUrl()));
        mpRetryTimer->start(CommandPollWorker::PollInterval());
    }
}

void WorkspaceWidget::BeginDoubt()
{
    mpRetryTimer->start(CommandPollWorker::PollInterval());
    mpController->StartQueryMachineInformation();
}

void WorkspaceWidget::SendToServer(const char* what, const std::function<void()>& send,
                                   const std::optional<QString>& shown)
{
    if (!mpController)
    {
        return;
    }
    MaintenanceController::UserRequest request;
    request.what = QString::fromLatin1(what);
    request.send = send;
    request.name = shown.value_or(mShownName);
    // The server the press is for: the one the status line named at the press.
    const QString server = ServerLabel();
    const QString url = mpController->GetUrl();
    const QString name = request.name.isEmpty() ? mpController->GetServerName() : request.name;
    request.refuse = [this, what, server, url, name](MaintenanceController::Refused why)
    {
        const QString address = QString(url).remove(kHttpPrefix);
        switch (why)
        {
        case MaintenanceController::Refused::ServerLeft:
            TellServerLeft(what, server, url);
            break;
        case MaintenanceController::Refused::ByLink:
            TellNotSent(what, Refusal());
            break;
        case MaintenanceController::Refused::AnotherServer:
            TellNotSent(what,
                        QStringLiteral("Another server answers at %1 in place of %2: nothing was started.")
                            .arg(address, name));
            break;
        case MaintenanceController::Refused::NameNotInTime:
            TellNotSent(what,
                        QStringLiteral("%1 did not answer with its name in time at %2: nothing was started.")
                            .arg(name.isEmpty() ? QStringLiteral("The server") : name, address));
            break;
        }
    };
    mpController->Request(request);
}

void WorkspaceWidget::TellNotSent(const char* what, const QString& why)
{
    VYX_LOG(3, 0, kComponent, QStringLiteral("%1 not sent. %2").arg(QString::fromLatin1(what), why));
    // One box for requests refused alike while it is open.
    if (mpRefusalBox && mpRefusalBox->isVisible() && mpRefusalBox->text() == why)
    {
        mpRefusalBox->raise();
    }
    else
    {
        mpRefusalBox = ShowNonModalWarning(this, QStringLiteral("Connection Error"), why);
    }
}

void WorkspaceWidget::TellServerLeft(const char* what, const QString& server, const QString& url)
{
    VYX_LOG(3, 0, kComponent,
            QStringLiteral("%1: server %2 is no longer connected: nothing is started.")
                .arg(QString::fromLatin1(what), url));
    TellNotSent(what, QStringLiteral("%1 is no longer the current server: nothing was started.").arg(server));
}

QString WorkspaceWidget::ServerLabel() const
{
    const QString address = QString(mpController->GetUrl()).remove(kHttpPrefix);
    const QString name = mpController->GetServerName();
    return name.isEmpty() ? address : QStringLiteral("%1 (%2)").arg(name, address);
}

QString WorkspaceWidget::Refusal() const
{
    const QString name = mpController->GetServerName();
    const QString address = QString(mpController->GetUrl()).remove(kHttpPrefix);
    const ServerLink link = Link();
    if (link.IsChecking())
    {
        // A record of another server names the address, or the name asked there was another.
        return mPendingServer.isEmpty()
                   ? QStringLiteral("Another server answers at %1 in place of %2: nothing was started.")
                         .arg(address, name)
                   : QStringLiteral(
                         "Another server is announced at %1 and has not answered as %2: nothing was started.")
                         .arg(address, name);
    }
    if (link.state == ServerLink::State::Silent)
    {
        return QStringLiteral("%1 does not answer at %2: nothing was started.").arg(name, address);
    }
    if (link.IsMoveUnconfirmed())
    {
        return QStringLiteral("%1 has not answered at its new address %2: nothing was started.")
            .arg(name, address);
    }
    // Its name could not be read, or has not come within the call's time-out of the request: the
    // address may be another machine's.
    return QStringLiteral("The name of %1 could not be read at %2: nothing was started.").arg(name, address);
}

void WorkspaceWidget::FollowRecordName(const QString& recordName)
{
    if (recordName.isEmpty() || recordName == mRecordName)
    {
        return;
    }
    const QString former = mRecordName;
    mRecordName = recordName;
    // A record whose label was not the name the server answers with only labels it: the server
    // is still known by its answer.
    if (!mpController->IsServersName(former) || recordName == mpController->GetServerName())
    {
        return;
    }
    // Renamed, or only relabelled: either name is its own; its answer, asked at once, names it.
    VYX_LOG(4, 0, kComponent,
            QStringLiteral("Server %1 at %2 is named %3 by its record.")
                .arg(mpController->GetServerName(), mpController->GetUrl(), recordName));
    mpController->AcceptRecordName(recordName);
    if (Link().IsSettled())
    {
        mpController->StartQueryMachineInformation();
    }
}

void WorkspaceWidget::AdoptServerKey(const QString& server)
{
    VYX_LOG(4, 0, kComponent,
            QStringLiteral("The server at %1 is now %2 (was %3).")
                .arg(mpController->GetUrl(), server, mCurrentServer));
    mpListLogStatusWidget->RenameServer(mCurrentServer, server);
    for (TransferServer& started : mTransferServers)
    {
        if (started.server == mCurrentServer)
        {
            started.server = server;
        }
    }
    mCurrentServer = server;
}

void WorkspaceWidget::ReportUnusableUrl(const QString& url, const std::exception& exception)
{
    VYX_LOG(3, 0, kComponent,
            QStringLiteral("Could not connect to server with IP %1 - exception: %2")
                .arg(url, QString::fromStdString(zanderlin::LocaleText::ExceptionMessage(exception))));
    DropController();
    mpPageStack->setCurrentWidget(mpPlaceholder);
    EndBusyCursor();
    UpdateInfoLabel(QString(), QString());
    emit SignalServerDropped();
    // Last: another selection may be handled, or the workspace go, while the box is open.
    ShowWarning(this, QStringLiteral("Connection Error"),
                QStringLiteral("Could not determine server for chosen URL."));
}

void WorkspaceWidget::SlotGather()
{
    // The folder dialog runs an event loop, in which another name may come to show.
    const QString shown = mShownName;
    const QString folder = ChooseTargetFolder("Save as");
    if (folder.isEmpty())
    {
        return;
    }
    const LogEntryList sources = mpCreateLogWidget->GetLogSources();
    SendToServer(
        "Save as",
        [this, folder, sources]
        {
            const CommandPtr gather = mpController->StartGatherLogs(folder, sources);
            mTransferServers.insert(gather->GetStatus()->GetCommandId(),
                                    {mCurrentServer, mpController->GetServerName()});
        },
        shown);
}

void WorkspaceWidget::SlotFetch(QStringList fileNames)
{
    const QString shown = mShownName;
    const QString folder = ChooseTargetFolder("Download");
    if (folder.isEmpty())
    {
        return;
    }

    QStringList existing;
    QStringList refused;
    QStringList fetched;
    for (const QString& name : std::as_const(fileNames))
    {
        if (name.isEmpty())
        {
            VYX_LOG(3, 0, kComponent, "logfile with empty name requested. Ignore.");
        }
        else if (!IsPlainFileName(name))
        {
            VYX_LOG(3, 0, kComponent,
                    QStringLiteral("logfile with invalid name requested. Ignore: %1").arg(name));
            refused.append(name);
        }
        else if (QFile::exists(folder + QDir::separator() + name))
        {
            existing.append(name);
        }
        else
        {
            fetched.append(name);
        }
    }
    if (!fetched.isEmpty())
    {
        SendToServer(
            "Download",
            [this, folder, fetched]
            {
                for (const QString& name : fetched)
                {
                    mTransferServers.insert(
                        mpController->StartFetchLogs(folder, name)->GetStatus()->GetCommandId(),
                        {mCurrentServer, mpController->GetServerName()});
                }
            },
            shown);
    }

    QStringList lines;
    if (!existing.isEmpty())
    {
        lines << QStringLiteral("The following files already exists locally.") << existing;
    }
    if (!refused.isEmpty())
    {
        lines << QStringLiteral("The following file names are not allowed.") << refused;
    }
    if (!lines.isEmpty())
    {
        ShowWarning(this, QStringLiteral("Download Error"), lines.join(QLatin1Char('\n')));
    }
}

void WorkspaceWidget::SlotDelete(QString fileName)
{
    if (fileName.isEmpty())
    {
        VYX_LOG(3, 0, kComponent, "delete logfile with empty name requested. Ignore.");
        return;
    }
    SendToServer("Delete",
                 [this, fileName]
                 {
                     mDeletionServers.insert(
                         mpController->StartDeleteLog(fileName)->GetStatus()->GetCommandId(),
                         {mCurrentServer, mpController->GetServerName()});
                 });
}

void WorkspaceWidget::SlotClearLogEntries()
{
    SendToServer("Delete all",
                 [this]
                 {
                     mDeletionServers.insert(
                         mpController->StartClearLogEntries()->GetStatus()->GetCommandId(),
                         {mCurrentServer, mpController->GetServerName()});
                 });
}

void WorkspaceWidget::SlotLogCollect()
{
    const LogEntryList sources = mpCreateLogWidget->GetLogSources();
    SendToServer("Create", [this, sources] { mpController->StartCollectLog(sources); });
}

void WorkspaceWidget::SlotUpdateCreateLogWidget(vyxmaintenance::LogEntryList sources)
{
    if (mpController)
    {
        ApplyLink();
        UpdateInfoLabel();
    }
    mpCreateLogWidget->UpdateWidgetFromLogEntryList(sources);
    EndBusyCursor();
}

void WorkspaceWidget::SlotUpdateListLogWidget(QStringList names)
{
    if (mpController)
    {
        // The name a press on them is for, also where they come before the sources.
        UpdateInfoLabel();
    }
    mpListLogWidget->UpdateWidgetFromLogCollections(names);
}

void WorkspaceWidget::SlotUpdateCommandStatusWidget(QString url,
                                                    QList<vyxmaintenance::CommandStatusPtr> statuses)
{
    // Only the current server's results arrive here.
    if (mpController && url == mpController->GetUrl())
    {
        mpListLogStatusWidget->UpdateWidgetFromCommandList(mCurrentServer, statuses);
        // A row has told its failure once a whole poll showed it; the first may predate it.
        for (UntoldFailure& failure : mUntoldFailures)
        {
            ++failure.polls;
        }
        mUntoldFailures.erase(std::remove_if(mUntoldFailures.begin(), mUntoldFailures.end(),
                                             [](const UntoldFailure& failure) { return failure.polls > 1; }),
                              mUntoldFailures.end());
    }
}

void WorkspaceWidget::SlotCommandHandlingFailed(vyxmaintenance::CommandPtr command)
{
    if (!command || !mpController)
    {
        return;
    }
    const ServerLink::Event event = MaintenanceController::FailureEvent(*command);
    const ServerLink former = mpController->NoticeFailure(*command);
    const ServerLink link = Link();
    const QString details = command->GetStatus()->GetErrorDetails();
    const QString name = mpController->GetServerName();
    const bool information = event == ServerLink::Event::NameUnanswered;
    typedef ServerLink::State S;
    if (link.state == S::InDoubt && former.state != S::InDoubt)
    {
        // One lost answer is no proof: its name is asked again at once and after the interval.
        VYX_LOG(3, 0, kComponent,
                QStringLiteral("Server %1 does not answer at %2: %3")
                    .arg(name, command->GetServerUrl(), details));
        ApplyLink();
        UpdateInfoLabel();
        BeginDoubt();
    }
    else if ((information && (link.IsChecking() || link.state == S::Silent) &&
              (link.state != former.state || !mpRetryTimer->isActive())) ||
             (link.state == S::Silent && former.state != S::Silent))
    {
        // Called silent by its name, or by a request that ended after a retry was lost.
        if (link.IsChecking())
        {
            VYX_LOG(3, 0, kComponent,
                    QStringLiteral("The server announced at %1 does not answer: %2")
                        .arg(command->GetServerUrl(), details));
        }
        ApplyLink();
        UpdateInfoLabel();
        mpRetryTimer->start(CommandPollWorker::PollInterval());
    }
    else if (link.state == S::NameUnreadable && former.state != S::NameUnreadable)
    {
        VYX_LOG(3, 0, kComponent,
                QStringLiteral("Server %1 at %2 answers, but not with its name: %3")
                    .arg(name, command->GetServerUrl(), details));
        ApplyLink();
        UpdateInfoLabel();
    }
    else if (link.state == S::MovedSilent &&
             (link != former || event == ServerLink::Event::SourcesUnanswered ||
              event == ServerLink::Event::SourcesRefused || information))
    {
        // The server moved to an address it does not answer at (yet): the user's work stays,
        // and every address its record names is tried.
        VYX_LOG(3, 0, kComponent,
                QStringLiteral("Server %1 does not answer at its new address %2: %3")
                    .arg(name, command->GetServerUrl(), details));
        ApplyLink();
        mpController->ProbeAddresses(mRecordUrls);
        UpdateInfoLabel();
        EndBusyCursor();
    }
    else if (link.state == S::Dropped)
    {
        ShowConnectionError(command->GetServerUrl());
        // Deletes the controller inside its own signal, which it allows for.
        SlotActiveUrlChanged(QList<VyxWsdd::WebServiceInfoPtr>());
        emit SignalServerDropped();
    }
    // Gathers, downloads and deletions are told through SlotTransferFinished and
    // SlotDeletionFinished.
}

void WorkspaceWidget::ShowConnectionError(const QString& url)
{
    ShowNonModalWarning(
        this, QStringLiteral("Connection Error"),
        QWidget::tr("Could not request log list from server: %1.\nNo connection to server available.")
            .arg(url));
}

void WorkspaceWidget::SlotTransferFinished(vyxmaintenance::CommandPtr command)
{
    if (!command)
    {
        return;
    }
    // The server the transfer was started for, wherever it answers now; another workspace's
    // transfer is not this one's to tell.
    const auto started = mTransferServers.find(command->GetStatus()->GetCommandId());
    if (started == mTransferServers.end())
    {
        return;
    }
    const TransferServer origin = started.value();
    const QString server = origin.server;
    mTransferServers.erase(started);
    if (command->GetState() == 2)
    {
        // The server cannot know the name the file got; a success is otherwise as quiet as the
        // server's own row.
        if (command->IsStoredUnderAnotherName())
        {
            mpListLogStatusWidget->AddCommandOutcome(
                server, CommandStatusPtr(new CommandStatus(*command->GetStatus())));
        }
        mpListLogStatusWidget->EndReceiving(CommandStatusPtr(new CommandStatus(*command->GetStatus())));
        return;
    }
    // The server may know nothing of the task, or report it finished: the user learns of the
    // failure and its cause on the task page, now or once the server is shown again.
    CommandStatusPtr failed(new CommandStatus(*command->GetStatus()));
    failed->SetCommandState(cs_failed);
    mpListLogStatusWidget->AddCommandOutcome(server, failed);
    if (!mpController || mCurrentServer != server)
    {
        ShowTransferFailure(command, origin.name);
    }
    else if (!Link().IsDeclaredLost())
    {
        mUntoldFailures.append({command, origin.name});
    }
}

void WorkspaceWidget::ShowTransferFailure(const CommandPtr& command, const QString& name)
{
    // The server that ran it, whoever holds its address now.
    QString server = command->GetServerUrl();
    server.remove(kHttpPrefix);
    if (!name.isEmpty())
    {
        server = name + QStringLiteral(" (") + server + QLatin1Char(')');
    }
    const QString details = command->GetStatus()->GetErrorDetails();
    const QString cause = details.isEmpty() ? command->Messages().GetAsString() : details;
    QString text;
    if (const CommandLogFetch* fetch = dynamic_cast<const CommandLogFetch*>(command.get()))
    {
        text = QStringLiteral("The download of %1 from %2 into %3 failed:\n%4")
                   .arg(fetch->GetFileName(), server, fetch->GetTargetFolder(), cause);
    }
    else if (const CommandDeleteLog* deletion = dynamic_cast<const CommandDeleteLog*>(command.get()))
    {
        text = QStringLiteral("The log package %1 could not be deleted from %2:\n%3")
                   .arg(deletion->GetFileName(), server, cause);
    }
    else if (command->IsType(ct_cleanlogs))
    {
        text = QStringLiteral("The log packages of %1 could not be deleted:\n%2").arg(server, cause);
    }
    else
    {
        const CommandLogGather* gather = dynamic_cast<const CommandLogGather*>(command.get());
        text = QStringLiteral("The log package of %1 could not be saved into %2:\n%3")
                   .arg(server, gather ? gather->GetTargetFolder() : QString(), cause);
    }
    // One box for the failures that come while it is shown: one OK dismisses them all.
    mpTransferFailureBox = TransferFailureBox::Tell(mpTransferFailureBox, this, text);
}

void WorkspaceWidget::SlotDeletionFinished(vyxmaintenance::CommandPtr command)
{
    if (!command)
    {
        return;
    }
    // Another workspace's deletion is not this one's to tell.
    const auto started = mDeletionServers.find(command->GetStatus()->GetCommandId());
    if (started == mDeletionServers.end())
    {
        return;
    }
    const QString name = started.value().name;
    mDeletionServers.erase(started);
    // A deletion has no row of its own on the task page: the box tells its failure, whichever
    // server is shown now.
    if (command->GetState() != 2)
    {
        ShowTransferFailure(command, name);
    }
}

ServerLink WorkspaceWidget::Link() const
{
    return mpController ? mpController->Link() : ServerLink();
}

void WorkspaceWidget::ApplyLink()
{
    const ServerLink shown = mShownLink;
    const ServerLink link = Link();
    mShownLink = link;
    typedef ServerLink::State S;
    if (link.state != shown.state && (link.state == S::Connecting || link.state == S::Answering ||
                                      link.state == S::Checking || link.state == S::Moved || !mpController))
    {
        // A new wait, or none: the retry of the former one goes.
        mpRetryTimer->stop();
    }
    if (link.IsDeclaredLost() || !mpController)
    {
        mUntoldFailures.clear();
    }
    // While the server at the address is not known to be the current one, the pages take no
    // requests.
    mpPageStack->setEnabled(link.PagesUsable());
    mpListLogWidget->setEnabled(link.PagesUsable());
    if (mpController && shown.IsMoveUnconfirmed() && link.state == S::Answering)
    {
        // The lists held back at its new address.
        mpController->StartListAvailableLogs();
        mpController->StartListLogCollections();
    }
}

void WorkspaceWidget::LeaveServerPages()
{
    for (const UntoldFailure& failure : std::as_const(mUntoldFailures))
    {
        ShowTransferFailure(failure.command, failure.name);
    }
    mUntoldFailures.clear();
    mpListLogWidget->UpdateWidgetFromLogCollections(QStringList());
    mpCreateLogWidget->Clear();
    if (mpController)
    {
        mpListLogStatusWidget->HideServer(mCurrentServer);
    }
}

void WorkspaceWidget::StartBusyCursor()
{
    if (!mBusyCursor)
    {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        mBusyCursor = true;
    }
}

void WorkspaceWidget::EndBusyCursor()
{
    // Only the workspace's own: boxes keep theirs.
    if (mBusyCursor)
    {
        QApplication::restoreOverrideCursor();
        mBusyCursor = false;
    }
}

void WorkspaceWidget::SlotApplicationQuits()
{
    DropController(false);
    // Running downloads and gathers end with their partial files removed, and no thread of
    // theirs outlives the application object; a stalled server holds the close at most this.
    MaintenanceController::EndAllThreads(1500);
}

void WorkspaceWidget::UpdateInfoLabel()
{
    if (mpController)
    {
        UpdateInfoLabel(mpController->GetServerName(), mpController->GetUrl());
    }
}

void WorkspaceWidget::UpdateInfoLabel(const QString& name, const QString& url)
{
    QString text = QStringLiteral("Current server: ");
    // A host or a record's label shown in place of the server's own name is no name to press for.
    mShownName = url.isEmpty() || !Link().NameVouched() ? QString() : name;
    if (!url.isEmpty())
    {
        QString shortAddress = url;
        shortAddress.remove(kHttpPrefix);
        shortAddress.remove(QStringLiteral(":8070"));
        text +=
            name.isEmpty() ? shortAddress : name + QStringLiteral(" (") + shortAddress + QStringLiteral(")");
        // What is known of the server at this moment.
        typedef ServerLink::State S;
        QString word;
        switch (Link().state)
        {
        case S::Connecting:
        case S::Answering:
        case S::Dropped:
            break;
        case S::InDoubt:
        case S::NameLate:
            word = Link().WaitsForName() ? QStringLiteral(": waiting for its name.") : QString();
            break;
        case S::NameUnreadable:
            word = QStringLiteral(": its name could not be read.");
            break;
        case S::Moved:
            word = Link().IsMoveUnconfirmed() ? QStringLiteral(": waiting for its answer at its new address.")
                                              : QString();
            break;
        case S::Checking:
            word = QStringLiteral(": another server is announced at this address; waiting for its answer.");
            break;
        case S::CheckingSilent:
            word = QStringLiteral(": another server is announced at this address and does not answer.");
            break;
        case S::Silent:
            word = QStringLiteral(" does not answer.");
            break;
        case S::MovedLate:
            word = QStringLiteral(" has not answered at its new address yet.");
            break;
        case S::MovedSilent:
            word = QStringLiteral(" does not answer at its new address.");
            break;
        case S::AnotherMachine:
            word = QStringLiteral(": another server answers at its new address.");
            break;
        }
        if (word.isEmpty() && mpController && mpController->RequestWaitShown())
        {
            // A press waits for the name asked after it: the user sees that it has not gone yet.
            word = QStringLiteral(": a request waits for its name.");
        }
        text += word;
    }
    else
    {
        text += name;
    }
    mpInfoLabel->setText(text);
}

void WorkspaceWidget::ConnectController()
{
    connect(mpController, &MaintenanceController::SignalListAvailableLogsFinished, this,
            &WorkspaceWidget::SlotUpdateCreateLogWidget);
    connect(mpController, &MaintenanceController::SignalListLogConnectionsFinished, this,
            &WorkspaceWidget::SlotUpdateListLogWidget);
    connect(mpController, &MaintenanceController::SignalCommandStatusListUpdate, this,
            &WorkspaceWidget::SlotUpdateCommandStatusWidget);
    connect(mpController, &MaintenanceController::SignalCommandHandlingFailed, this,
            &WorkspaceWidget::SlotCommandHandlingFailed);
    connect(mpController, &MaintenanceController::SignalServerAnswered, this,
            &WorkspaceWidget::SlotServerAnswered);
    connect(mpController, &MaintenanceController::SignalServerNamed, this, &WorkspaceWidget::SlotServerNamed);
    connect(mpController, &MaintenanceController::SignalAnotherServerAnswers, this,
            &WorkspaceWidget::SlotAnotherServerAnswers);
    connect(mpController, &MaintenanceController::SignalAddressAnswered, this,
            &WorkspaceWidget::SlotAddressAnswered);
    connect(mpController, &MaintenanceController::SignalAddressesSilent, this,
            &WorkspaceWidget::SlotAddressesSilent);
    connect(mpController, &MaintenanceController::SignalLinkChanged, this, &WorkspaceWidget::SlotLinkChanged);
    connect(mpController, &MaintenanceController::SignalRequestsWaiting, this, [this] { UpdateInfoLabel(); });
    connect(mpCreateLogWidget, &CreateLogWidget::SignalGather, this, &WorkspaceWidget::SlotGather);
    connect(mpCreateLogWidget, &CreateLogWidget::SignalCreate, this, &WorkspaceWidget::SlotLogCollect);
    connect(mpListLogWidget, &ListLogWidget::SignalFetch, this, &WorkspaceWidget::SlotFetch);
    connect(mpListLogWidget, &ListLogWidget::SignalDelete, this, &WorkspaceWidget::SlotDelete);
    connect(mpListLogWidget, &ListLogWidget::SignalClear, this, &WorkspaceWidget::SlotClearLogEntries);
}

void WorkspaceWidget::DisconnectController()
{
    // Only the connections to the workspace: the controller's own ones to its pollers stay.
    if (mpController)
    {
        disconnect(mpController, nullptr, this, nullptr);
    }
    disconnect(mpCreateLogWidget, nullptr, this, nullptr);
    disconnect(mpListLogWidget, nullptr, this, nullptr);
}

void WorkspaceWidget::DropController(bool tell)
{
    if (mpController)
    {
        disconnect(mpController, nullptr, this, nullptr);
        if (tell)
        {
            mpController->RefuseHeldRequests();
        }
        delete mpController;
        mpController = nullptr;
    }
    mCurrentServer.clear();
    mSelectedServer.clear();
    mSelectedName.clear();
    ++mServerSession;
    mPendingServer.clear();
    mPendingName.clear();
    mRecordName.clear();
    ApplyLink();
    mRecordUrls.clear();
}

QString WorkspaceWidget::ChooseTargetFolder(const char* what)
{
    if (!mpController)
    {
        return QString();
    }
    if (Link().RefusesRequests())
    {
        TellNotSent(what, Refusal());
        return QString();
    }
    const QString server = ServerLabel();
    const QString url = mpController->GetUrl();
    const int session = mServerSession;
    // The chooser runs an event loop: the server may fail, move or be deselected, another one
    // be selected, or the workspace go, before it returns.
    const QPointer<WorkspaceWidget> self(this);
    QString folder = AskForFolder(this, tr("Save log file into"), mLastFolder);
    if (!self)
    {
        return QString();
    }
    CorrectPathOnMacOS(folder);
    if (folder.isEmpty())
    {
        return folder;
    }
    mLastFolder = folder;
    // The same server, wherever it answers now.
    if (!mpController || mServerSession != session)
    {
        TellServerLeft(what, server, url);
        return QString();
    }
    return folder;
}

} // namespace vyxmaintenance
