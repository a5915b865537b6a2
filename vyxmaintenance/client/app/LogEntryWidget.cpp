/*
 * Ties a log entry to a check box, passes the box's changes on as SignalActivated and lets the
 * entry be exchanged underneath.
 */
#include "vyxmaintenance/client/app/LogEntryWidget.h"

#include <QBoxLayout>
#include <QCheckBox>

#include "vyxmaintenance/MaintenanceCommon.h"

namespace vyxmaintenance
{

LogEntryWidget::LogEntryWidget(const LogEntry& entry, QWidget* parent)
    : QWidget(parent), mpCheckBox(nullptr), mLogEntry(entry)
{
    const QString displayText = FromSoapText(entry.GetLogType());
    setObjectName(displayText);
    mpCheckBox = new QCheckBox(displayText, this);
    mpCheckBox->setChecked(true);
    // Connected after the first tick, so that tick sends no signal; IsActivated tells the starting
    // state.
    connect(mpCheckBox, &QCheckBox::stateChanged, this, &LogEntryWidget::SlotParseCheckBoxState);
    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->addWidget(mpCheckBox);
}

bool LogEntryWidget::IsActivated() const
{
    return mpCheckBox->isChecked();
}

void LogEntryWidget::UpdateLogEntry(const LogEntry& entry)
{
    // Label and object name keep the text of the entry given at construction.
    mLogEntry = entry;
}

void LogEntryWidget::SlotParseCheckBoxState(int state)
{
    emit SignalActivated(state != Qt::Unchecked);
}

} // namespace vyxmaintenance
