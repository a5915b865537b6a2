#pragma once

#include <QWidget>

#include "vyxmaintenance/LogEntry.h"

class QCheckBox;

namespace vyxmaintenance
{

// One log source of the create page: a check box, ticked at first, labelled with the source's
// display text, which is also the widget's object name.
class LogEntryWidget : public QWidget
{
    Q_OBJECT

public:
    LogEntryWidget(const LogEntry& entry, QWidget* parent);

    bool IsActivated() const;
    // Takes the source's new key, start and duration; the tick stays.
    void UpdateLogEntry(const LogEntry& entry);
    const LogEntry& GetLogEntry() const { return mLogEntry; }

signals:
    void SignalActivated(bool activated);

private slots:
    void SlotParseCheckBoxState(int state);

private:
    QCheckBox* mpCheckBox;
    LogEntry mLogEntry;
};

} // namespace vyxmaintenance
