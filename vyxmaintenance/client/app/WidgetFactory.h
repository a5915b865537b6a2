#pragma once

#include <string>

#include <QString>

class QWidget;

namespace vyxmaintenance
{

class LogEntry;
class LogEntryWidget;

// Builds the create page's source check boxes and sorts the sources into product groups.
class WidgetFactory
{
public:
    WidgetFactory() = delete;

    // A new widget with the parent, its tool tip set.
    static LogEntryWidget* CreateLogEntryWidget(const LogEntry& entry, QWidget* parent);
    // Only the configuration files source has one; a null widget is ignored.
    static void SetToolTip(const std::string& key, LogEntryWidget* widget);
    // "Dornik", "OSTREL" or "System".
    static QString GetGroupWidgetName(const std::string& key);
};

} // namespace vyxmaintenance
