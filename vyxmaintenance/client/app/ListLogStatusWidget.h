#pragma once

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
    // Shows a user's command that failed in the client as a failed row of the server, whatever
    // the server reports for it, until the server's rows are removed.
    void AddFailedCommand(const QString& url, const CommandStatusPtr& status);
    // Removes every row of the server.
    void RemoveServer(const QString& url);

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
