#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QWidget>

#include "vyxmaintenance/CommandStatus.h"

class QPushButton;
class QTableView;

namespace vyxmaintenance
{

class ListLogStatusModel;
class LogStatusFilterProxyModel;
class ProgressWidgetDelegate;

// The "Track running tasks" page: the server's tasks with kind, progress bar, state and
// details, and a button that hides the successfully finished ones.
class ListLogStatusWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ListLogStatusWidget(QWidget* parent = nullptr);

    // Replaces the server's reported rows; an empty list removes them.
    void UpdateWidgetFromCommandList(const QString& url, const QList<CommandStatusPtr>& statuses);
    void UpdateToDisconnectState(const QString& url);
    // Shows the client's outcome of a user's command (failed in the client, stored under another
    // name) as the server's row of that task, whatever the server reports for it, until the
    // server's rows are removed; kept while the server is hidden.
    void AddCommandOutcome(const QString& url, const CommandStatusPtr& status);
    // Shows the bytes of a gather or download still arriving (ListLogStatusModel::SetReceiving)
    // under the server that serverOf names for its command, none: not one of the page's;
    // EndReceiving with the command's status once its file is stored under its final name.
    void FollowReceiving(std::function<QString(const QString& commandId)> serverOf);
    void EndReceiving(const CommandStatusPtr& outcome);
    // The server's rows leave the page; the client's own come back with ShowServer or the
    // server's next list.
    void HideServer(const QString& url);
    void ShowServer(const QString& url);
    // Removes every row of the server.
    void RemoveServer(const QString& url);
    // The server is named otherwise from now on; its rows go with it.
    void RenameServer(const QString& from, const QString& to);

public slots:
    void SlotFilterFinished(bool filterFinished);

private:
    QTableView* mpTableView;
    ListLogStatusModel* mpModel;
    LogStatusFilterProxyModel* mpFilterModel;
    ProgressWidgetDelegate* mpDelegate;
    QPushButton* mpFilterButton;
};

} // namespace vyxmaintenance
