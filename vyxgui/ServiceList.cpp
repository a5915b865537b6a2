/*
 * Shows services as rows whose text is both the label and the key for finding them again.
 * SetServiceList rebuilds the rows and starts well-formed ones as unknown through
 * SlotServiceStatus, which sets icon, colour and the status number kept under Qt::UserRole.
 * SlotContextMenu reads that number to pick the commands to offer and signals the chosen one.
 * Sending a command leaves the row as it is until SlotServiceStatus is called.
 */
#include "vyxgui/ServiceList.h"

#include <QHeaderView>
#include <QMenu>
#include <QPointer>

#include "vyxstyle/VYXColors.h"

namespace VyxGui
{
namespace
{
const QSize kRowSize(100, 36);
const int kHeaderMinimumHeight = 15;
const QChar kSeparator(QLatin1Char(':'));

// Machine and service of a row text; anything but exactly two parts is malformed.
bool SplitEntry(const QString& text, QString* machine, QString* service)
{
    // Empty parts count: "pc1:" gives pc1 and an empty service, while "pc1" (one part) and
    // "pc1:db:x" (three) fail and leave the outputs untouched.
    const QStringList parts = text.split(kSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2)
    {
        return false;
    }
    *machine = parts.at(0);
    *service = parts.at(1);
    return true;
}

struct StatusLook
{
    const char* icon;
    QColor colour;
};

StatusLook LookOf(int status)
{
    switch (status)
    {
    case ServiceList::StatusStopped:
        return {":/GuiIcons/service_stopped.png", VYXColors::VYXDisabled};
    case ServiceList::StatusUnlocked:
        return {":/GuiIcons/service_unlocked.png", VYXColors::VYX};
    case ServiceList::StatusLocked:
        return {":/GuiIcons/service_locked.png", VYXColors::VYX};
    default:
        return {":/GuiIcons/service_unknown.png", VYXColors::VYXDisabled};
    }
}
} // namespace

ServiceList::ServiceList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->setMinimumHeight(kHeaderMinimumHeight);
    // Holds because SetServiceList gives its rows the same kRowSize.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ServiceList::SlotContextMenu);
}

void ServiceList::SetHeaderLabel(const QString& text)
{
    setHeaderLabel(text);
}

void ServiceList::SetServiceList(const QStringList& entries)
{
    clear();
    for (const QString& entry : entries)
    {
        auto* row = new QTreeWidgetItem(this);
        row->setText(0, entry);
        row->setSizeHint(0, kRowSize);
        QString machine;
        QString service;
        if (!SplitEntry(row->text(0), &machine, &service))
        {
            // Kept as the lists have always behaved: the malformed row stays, the rest is dropped.
            break;
        }
        SlotServiceStatus(machine, service, StatusUnknown);
    }
}

void ServiceList::SlotServiceStatus(const QString& rMachineName, const QString& rServiceName,
                                    VyxGui::ServiceList::ServiceStatus service_status)
{
    const QString key = rMachineName + kSeparator + rServiceName;
    const StatusLook look = LookOf(service_status);
    // Runs on after a match, so duplicate entries change together; a key without a row changes
    // nothing.
    for (int index = 0; index < topLevelItemCount(); ++index)
    {
        QTreeWidgetItem* row = topLevelItem(index);
        if (row->text(0) != key)
        {
            continue;
        }
        row->setIcon(0, QIcon(QString::fromLatin1(look.icon)));
        row->setForeground(0, QBrush(look.colour));
        // The raw number is kept, so a status outside the enum looks unknown but gets no menu
        // commands.
        row->setData(0, Qt::UserRole, static_cast<int>(service_status));
    }
}

void ServiceList::SlotContextMenu(const QPoint& rPoint)
{
    QTreeWidgetItem* row = itemAt(rPoint);
    if (!row)
    {
        return;
    }
    QMenu menu;
    menu.setStyleSheet(QStringLiteral("QMenu::item:selected { background-color: #0093DD; }"));
    auto add = [&menu](const QString& text, ServiceCommand command)
    { menu.addAction(text)->setData(static_cast<int>(command)); };
    switch (row->data(0, Qt::UserRole).toInt())
    {
    case StatusUnknown:
    case StatusStopped:
        add(tr("Start"), CommandStart);
        add(tr("Clear"), CommandClear);
        break;
    case StatusUnlocked:
        add(tr("Stop"), CommandStop);
        add(tr("Lock"), CommandLock);
        break;
    case StatusLocked:
        add(tr("Unlock"), CommandUnlock);
        break;
    default:
        break;
    }
    // The owner may rebuild the rows while the menu is open: keep the text, not the row.
    const QString text = row->text(0);
    const QPointer<ServiceList> self(this);
    // exec runs a nested event loop in which this list may be deleted; the menu has no parent, so
    // it and the chosen action outlive that.
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(rPoint));
    if (!self)
    {
        return;
    }
    QString machine;
    QString service;
    // chosen is null when the menu closes without a choice. A malformed row without a stored
    // status reads as 0, StatusUnknown, and is offered commands, but they stop here.
    if (chosen && SplitEntry(text, &machine, &service))
    {
        emit SignalServiceCommand(machine, service, static_cast<ServiceCommand>(chosen->data().toInt()));
    }
}

} // namespace VyxGui
