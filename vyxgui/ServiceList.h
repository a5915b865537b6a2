#pragma once

#include <QTreeWidget>

namespace VyxGui
{

// One-column list of services on machines ("machine:service" per row) with an icon and text
// colour for each status. A right click offers the commands that suit the row's status and
// sends the chosen one out; the owner runs commands and feeds status changes back in.
class ServiceList : public QTreeWidget
{
    Q_OBJECT

public:
    // Fixed underlying type: statuses outside the table arrive from owners and are shown as unknown.
    enum ServiceStatus : int
    {
        StatusUnknown = 0,
        StatusStopped = 1,
        StatusUnlocked = 2,
        StatusLocked = 3
    };
    Q_ENUM(ServiceStatus)

    enum ServiceCommand : int
    {
        CommandStart = 0,
        CommandStop = 1,
        CommandLock = 2,
        CommandUnlock = 3,
        CommandClear = 4
    };
    Q_ENUM(ServiceCommand)

    explicit ServiceList(QWidget* parent = nullptr);

    void SetHeaderLabel(const QString& text);
    // One row per entry; an entry that is not exactly "machine:service" ends the list there.
    void SetServiceList(const QStringList& entries);

public slots:
    void SlotServiceStatus(const QString& rMachineName, const QString& rServiceName,
                           VyxGui::ServiceList::ServiceStatus service_status);

signals:
    void SignalServiceCommand(const QString& machine, const QString& service,
                              VyxGui::ServiceList::ServiceCommand command);

private slots:
    void SlotContextMenu(const QPoint& rPoint);
};

} // namespace VyxGui

Q_DECLARE_METATYPE(VyxGui::ServiceList::ServiceStatus)
Q_DECLARE_METATYPE(VyxGui::ServiceList::ServiceCommand)
