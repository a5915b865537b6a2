/*
 * Chooses a log source's tool tip and group name by comparing its key with the LOGNAME constants,
 * and keeps no state between calls.
 */
#include "vyxmaintenance/client/app/WidgetFactory.h"

#include "vyxmaintenance/MaintenanceCommon.h"
#include "vyxmaintenance/client/app/LogEntryWidget.h"

namespace vyxmaintenance
{

LogEntryWidget* WidgetFactory::CreateLogEntryWidget(const LogEntry& entry, QWidget* parent)
{
    LogEntryWidget* widget = new LogEntryWidget(entry, parent);
    SetToolTip(entry.GetLogType(), widget);
    return widget;
}

void WidgetFactory::SetToolTip(const std::string& key, LogEntryWidget* widget)
{
    if (widget && key == LOGNAME_SYSTEMCONFIGFILES)
    {
        widget->setToolTip(
            QStringLiteral("Include all VYX specific configuration files on the target system."));
    }
}

QString WidgetFactory::GetGroupWidgetName(const std::string& key)
{
    if (key == LOGNAME_DORNIKWSLOGS || key == LOGNAME_DORNIKAGENTLOGS || key == LOGNAME_DORNIKAGENTFILES)
    {
        return QStringLiteral("Dornik");
    }
    // A template may stand anywhere in the key, so keys with further text around it match too,
    // while the names above must match exactly.
    if (key.find(LOGNAME_OSTRELCHANNEL_TEMPLATE) != std::string::npos ||
        key.find(LOGNAME_OSTREL_WEBSERVICE_TEMPLATE) != std::string::npos)
    {
        return QStringLiteral("OSTREL");
    }
    // Every unmatched key ends here, so an unknown source still gets a group.
    return QStringLiteral("System");
}

} // namespace vyxmaintenance
