#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "vyxmaintenance/CommandStatus.h"
#include "vyxmaintenance/LogEntryList.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxmaintenance/client/commands/ServerLink.h"
#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

class QLabel;
class QStackedWidget;
class QTimer;

namespace VyxGui
{
class Messagebox;
class StylableTabWidget;
} // namespace VyxGui

namespace vyxmaintenance
{

class CreateLogWidget;
class ListLogStatusWidget;
class ListLogWidget;
class MaintenanceController;
class TransferFailureBox;

// The middle of the main window. For exactly one selected server it connects the maintenance
// controller to that server and shows the create, collections and task pages; it turns the
// pages' requests into commands, asks for the local folders, and returns to its empty state
// when the server cannot be reached or cannot list its log sources.
class WorkspaceWidget : public QWidget
{
    Q_OBJECT

public:
    // Answers the folder chooser in place of the file dialog (tests); an empty answer is a
    // cancel.
    typedef std::function<QString(QWidget* parent, const QString& title, const QString& startFolder)>
        FolderChooser;

    explicit WorkspaceWidget(QWidget* parent = nullptr);
    ~WorkspaceWidget() override;

    // An empty function brings the file dialog back; returns the previous chooser.
    static FolderChooser SetFolderChooser(FolderChooser chooser);

public slots:
    void SlotActiveUrlChanged(QList<VyxWsdd::WebServiceInfoPtr> entries);
    void SlotGather();
    void SlotFetch(QStringList fileNames);
    void SlotDelete(QString fileName);
    void SlotClearLogEntries();
    void SlotLogCollect();
    void SlotUpdateCreateLogWidget(vyxmaintenance::LogEntryList sources);
    void SlotUpdateListLogWidget(QStringList names);
    void SlotUpdateCommandStatusWidget(QString url, QList<vyxmaintenance::CommandStatusPtr> statuses);
    void SlotCommandHandlingFailed(vyxmaintenance::CommandPtr command);

signals:
    // The workspace let its server go by itself (it could not be reached): the server list's
    // selection goes too.
    void SignalServerDropped();

private slots:
    // The command and polling threads must be gone before the application object is.
    void SlotApplicationQuits();
    // Every gather and download ends here, whichever server is current and wherever its server
    // answers now: its outcome becomes its server's row where the server's own report cannot
    // tell it, and a failure of a server that is not current is also told at once, in the one
    // box that gathers such failures while it is open.
    void SlotTransferFinished(vyxmaintenance::CommandPtr command);
    // Every deletion ends here, whichever server is current: one that failed is told in the
    // box of failures.
    void SlotDeletionFinished(vyxmaintenance::CommandPtr command);
    // The server at the address in use answered the identity check, or answered with another
    // name than the current server's.
    void SlotServerAnswered(QString name);
    // The current server answered its information query: the status line names it.
    void SlotServerNamed(QString name);
    // An address the silent server's record names answers as the server.
    void SlotAddressAnswered(QString url);
    void SlotAnotherServerAnswers(QString name);
    void SlotAddressesSilent();
    // Asks again whoever has not answered yet.
    void SlotRetry();
    // An answer changed the link: a silent server answers again.
    void SlotLinkChanged();

private:
    // A failed transfer, the name its server had when it began, and the task polls its row has
    // stood through on the page since.
    struct UntoldFailure
    {
        CommandPtr command;
        QString name;
        int polls = 0;
    };

    void UpdateInfoLabel(const QString& name, const QString& url);
    // The status line of the current server as far as is known now.
    void UpdateInfoLabel();
    void ConnectController();
    void DisconnectController();
    // Cuts the controller's connections to the workspace and deletes it; the requests it held
    // are refused, told to the user unless the workspace goes.
    void DropController(bool tell = true);
    // Asks for the folder of a download and keeps it as the next start folder; an empty text
    // when the user cancelled, no server is connected, the server may not be sent requests
    // now, or the server is no longer the current one when the chooser returns (the user has
    // been told then). Also empty when the workspace went while the chooser ran: the caller
    // then returns without touching it. The link decides once more as the request is made.
    QString ChooseTargetFolder(const char* what);
    // The non-modal connection error about the server.
    void ShowConnectionError(const QString& url);
    // The non-modal box about a gather or download of a server that is not current which failed,
    // or about a deletion that failed.
    void ShowTransferFailure(const CommandPtr& command, const QString& name);
    // Lets the controller's server go from the pages, however it leaves: its rows are kept for
    // its return, the create page empties, and the failures its page has not shown go to the box.
    void LeaveServerPages();
    // The link to the current server; a fresh one's while none is connected.
    ServerLink Link() const;
    // Maps the link to the pages as it changed since the last call: whether they take requests,
    // the retry of a wait that ended, the failures their page now tells, and the lists of a
    // moved server that answered with its name.
    void ApplyLink();
    // The current server answers at another address: the connection goes there, the pages stay.
    void FollowServer(const QString& url, const QString& name);
    // Asks the moved server at the address in use for its information, and for its lists once
    // it may be used there.
    void AskMovedServer();
    // A record of another endpoint names the address in use: until the server there has
    // answered as the current one, the pages wait and nothing is sent in the user's name.
    void CheckServerAtAddress(const QString& server, const QString& recordName);
    // The server at the address in use answered as the current one: the connection and the
    // rows go on under its new key.
    void AdoptServerKey(const QString& server);
    // The server at the address in use answered as another one: it becomes the selection, and
    // the former server's rows and choices leave the pages.
    void TakeNewServer(const QString& server, const QString& name, const QString& recordName);
    // The current server's record announces this name: it is the server's from now on.
    void FollowRecordName(const QString& recordName);
    // Why a request was not sent to the current server, in the words of its status line.
    QString Refusal() const;
    // Hands a request of the user to the controller, which holds it until the link decides it;
    // `send` starts its commands then. The user is told why one is not sent. It is for the server
    // named `shown`, the name the status line showed at the press (before a folder dialog), or
    // the one it shows now.
    void SendToServer(const char* what, const std::function<void()>& send,
                      const std::optional<QString>& shown = std::nullopt);
    // Tells the user and the log that a request was not sent, and why.
    void TellNotSent(const char* what, const QString& why);
    // ... because the server it was made for, named `server` at `url`, is no longer current.
    void TellServerLeft(const char* what, const QString& server, const QString& url);
    // The current server as the status line names it: "srv-two (127.0.0.1:8071)".
    QString ServerLabel() const;
    // A doubt, or a wait for a late name, begins: the server is asked again at once and after
    // the interval.
    void BeginDoubt();
    // The URL cannot be used: back to the empty state, with the connection error.
    void ReportUnusableUrl(const QString& url, const std::exception& exception);
    // The busy cursor while a server's first list is awaited; one at most.
    void StartBusyCursor();
    void EndBusyCursor();

    QLabel* mpInfoLabel;
    VyxGui::StylableTabWidget* mpTabWidget;
    CreateLogWidget* mpCreateLogWidget;
    QLabel* mpPlaceholder;
    QStackedWidget* mpPageStack;
    ListLogWidget* mpListLogWidget;
    ListLogStatusWidget* mpListLogStatusWidget;
    MaintenanceController* mpController;
    QString mLastFolder;
    // The last box about a request that was not sent, while it is open.
    QPointer<VyxGui::Messagebox> mpRefusalBox;
    // Counts the servers the user has worked with here; a restart or a move of the server is
    // still the same one.
    int mServerSession = 0;
    // The box of transfers that failed while their server was not shown, while it is open.
    QPointer<TransferFailureBox> mpTransferFailureBox;
    // The current server, whichever address it answers at (its endpoint); its task rows are
    // kept under this key.
    QString mCurrentServer;
    // The name each server answered with here, by its key.
    QHash<QString, QString> mAnsweredNames;
    // The server of each gather and download still running, by command identifier: its key
    // and the name it had when the transfer began.
    struct TransferServer
    {
        QString server;
        QString name;
    };
    QHash<QString, TransferServer> mTransferServers;
    // The same for every deletion still running.
    QHash<QString, TransferServer> mDeletionServers;
    // Failures of the current server's transfers whose rows have not told them yet: a row tells
    // its failure once it has stood through a whole task poll with the server answering, or
    // once the status line says the server is lost (ServerLink::IsDeclaredLost). If the page
    // leaves first, however it leaves, the box tells them.
    QList<UntoldFailure> mUntoldFailures;
    // The link as the pages last took it.
    ServerLink mShownLink;
    // The key of another record at the address in use while its server has not answered as
    // the current one, and the name it announces.
    QString mPendingServer;
    QString mPendingName;
    // The name the current server's record announces, while it has one.
    QString mRecordName;
    // The record the user clicked, and the name it announced: its server is the selection's
    // wherever another one answered in between.
    QString mSelectedServer;
    QString mSelectedName;
    // The addresses the current server's record names, in the order they are tried.
    QStringList mRecordUrls;
    // Asks a silent server again after the poll interval.
    QTimer* mpRetryTimer;
    bool mBusyCursor = false;
    // The name the status line shows, which a press is for; empty while it shows none of the
    // server's own (ServerLink::NameVouched).
    QString mShownName;
};

} // namespace vyxmaintenance
