#pragma once

#include <vector>

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include "vyxmaintenance/CommandStatus.h"

namespace vyxmaintenance
{

// The task statuses of each server as one flat four-column table: kind, progress percent,
// state and details, servers in the order of the texts that name them (see below), each server's
// tasks in the order of its report. Role Qt::UserRole answers whether the task finished.
//
// Besides what the server reports, a server's rows hold the outcomes of the user's commands as
// the client knows them (a transfer that failed in the client, one stored under another name):
// such a row replaces the server's row of the same command identifier, whatever state the server
// gives it, and stays after the server's list has changed or left it out. The identifiers are
// the client's own random ones, so a server that reports one ran that command: the outcome goes
// to whichever server reports its task, under whatever name that server has now. Such a row keeps
// its place among the others from its first appearance: while the server does not report its
// task, it follows the row it followed; a new one comes after the server's rows.
//
// A server is named by a text of the caller's: its URL, or what names it whichever address it
// answers at, so that its rows follow it when it moves.
//
// A hidden server shows no rows: its reported rows are dropped, its own rows are kept, also
// those that arrive while it is hidden, and come back when it is shown again.
//
// A task keeps its row through every change: a view's selection, current row and row heights stay
// with their tasks. A change of a few rows is announced row by row; one that moves tasks, or
// changes many rows far apart, as one change of the layout.
class ListLogStatusModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ListLogStatusModel(QObject* parent = nullptr);

    // Replaces the server's reported rows and shows the server; an empty list removes them. The
    // client's own rows stay.
    void Reset(const QString& url, const QList<CommandStatusPtr>& statuses);
    // The client's outcome of a user's command as its task's row, replacing an earlier one of
    // the same command identifier.
    void AddCommandOutcome(const QString& url, const CommandStatusPtr& status);
    // The client is receiving the file of the command's transfer: until EndReceiving, or an
    // outcome of the command, its row says so with the bytes received, of `total` when known (-1:
    // unknown; the bar then stays empty), whatever the server reports for the command, as the
    // client's own rows do.
    void SetReceiving(const QString& url, const QString& commandId, eCommandType type, quint64 received,
                      qint64 total);
    // The transfer's file is stored under its final name, the command's status the outcome: its
    // row shows the outcome until the server reports the task past running, also where the
    // server's reports do not list it, and never again the task pending or running, however late a
    // report from before the end comes.
    void EndReceiving(const CommandStatusPtr& outcome);
    // "Receiving file: 1,047,200 of 33,554,432 bytes"; without " of ..." for an unknown total.
    static QString ReceivingDetails(quint64 received, qint64 total);
    // Drops the server's reported rows and shows none of its own until ShowServer or Reset.
    void HideServer(const QString& url);
    void ShowServer(const QString& url);
    // Marks the server's tasks that have not failed as disconnected.
    void Disconnect(const QString& url);
    // Removes every row of the server, the client's own included.
    void RemoveServer(const QString& url);
    // The server is named otherwise from now on: its rows, the client's own included, go to the
    // new name, which is shown or hidden as the former one was.
    void RenameServer(const QString& from, const QString& to);
    // Whether a filter over the model hides the finished tasks: a task that finishes or stops
    // being finished then leaves or joins the filter's rows, which counts as a change of its row.
    void SetFinishedFiltered(bool filtered);
    // Null for a row outside the table.
    CommandStatusPtr GetStatusAtIndex(int row) const;
    // Whether the row's task finished, as role Qt::UserRole answers; false for a row outside the
    // table.
    bool IsFinishedAt(int row) const;
    // How a progress percent reads, on the bar and in its tool tip.
    static QString ProgressText(double percent);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Held by readers that walk several rows, such as the finished filter.
    QRecursiveMutex& Mutex() const { return mMutex; }

private:
    // What a row showed when it was last announced: a status may change in place (a disconnect),
    // so a changed row is told by what it shows, not by its status.
    struct Shown
    {
        eCommandType type;
        eCommandState state;
        double percent;
        QString details;
    };
    struct TaskRow
    {
        CommandStatusPtr status;
        Shown shown;
    };
    struct ServerRows
    {
        QString url;
        std::vector<TaskRow> rows;
    };

    const CommandStatusPtr& StatusAtRow(int row) const;
    // The server's reported statuses, a stored transfer's outcome in the place of its task pending
    // or running.
    QList<CommandStatusPtr> ReportedRows(const QString& url) const;
    // The server's rows merged from its reported statuses and the client's own rows; none while
    // it is hidden.
    QList<CommandStatusPtr> MergeRows(const QString& url) const;
    // Brings the server's rows to the given statuses (none removes the server). A task keeps its
    // row: rows of tasks that went are removed, those of new tasks inserted, and a row whose task
    // shows something else changes; the others are not announced.
    void ApplyRows(const QString& url, const QList<CommandStatusPtr>& statuses);
    // Removes the server's rows [from, to).
    void RemoveServerRows(int server, int firstRow, int from, int to);
    // Inserts statuses [from, to) as the server's rows from position from on.
    void InsertServerRows(int server, int firstRow, const QList<CommandStatusPtr>& statuses, int from,
                          int to);
    // Sets the server's rows to the statuses as one change of the layout: the status at each place
    // takes the row given by rowOf (-1: a new row), the others go.
    void RelayServerRows(int server, int firstRow, const QList<CommandStatusPtr>& statuses,
                         const std::vector<int>& rowOf);
    // The rows of `from` become those of `to` (after any of its own), as one change of the layout.
    void MoveServerRows(const QString& from, const QString& to);
    // Removes the command's own row from the server's, without announcing it.
    void DropOwnRow(const QString& url, const QString& commandId);
    static Shown ShownOf(const CommandStatusPtr& status);
    // Whether the row shows what the status would.
    static bool Shows(const Shown& shown, const CommandStatusPtr& status);
    // Files the client's own row under the server, taking it from any other one; the server's rows
    // change with it where asked.
    void FileOwnRow(const QString& url, const CommandStatusPtr& status, bool apply = true);
    // Position of the URL among the servers, or where it would go.
    int ServerPosition(const QString& url) const;

    // Row offsets: a Fenwick tree over the servers' row counts, in server order.
    void RebuildRowTree();
    void AddServerRows(int server, int delta);
    int RowsBefore(int server) const;
    // The server holding the row (0 <= row < mRowCount) and the row's place within it.
    int ServerOfRow(int row, int& rowInServer) const;

    // The rows, per server, in URL order; no server without rows.
    std::vector<ServerRows> mServers;
    std::vector<int> mRowTree;
    // The server of the row the filter asked for last, and the server's first row; none (-1)
    // once rows came or went.
    struct
    {
        int server = -1;
        int firstRow = 0;
    } mutable mFinishedCursor;
    int mRowCount = 0;
    QMap<QString, QList<CommandStatusPtr>> mReportedStatuses;
    QMap<QString, QList<CommandStatusPtr>> mOwnRows;
    // The server under which each of the client's own rows is filed, by command identifier.
    QHash<QString, QString> mOwnRowServers;
    QSet<QString> mHidden;
    // The commands whose own row tells that their file is being received.
    QSet<QString> mReceiving;
    // The outcomes of those that were stored since: a count told before is not shown any more, and
    // a report of the task pending or running, made before the end, shows the outcome.
    QHash<QString, CommandStatusPtr> mStoredOutcomes;
    // Own rows of stored transfers, shown until the server reports their task past running.
    QSet<QString> mUntilReported;
    // For a server with own rows, its rows as last shown with its reported ones, also while it is
    // hidden: by their command identifiers an own row the server does not report keeps its place.
    QHash<QString, QList<CommandStatusPtr>> mShownOrder;
    bool mFinishedFiltered = false;
    mutable QRecursiveMutex mMutex;
};

} // namespace vyxmaintenance
