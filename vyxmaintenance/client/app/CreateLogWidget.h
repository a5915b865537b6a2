#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QWidget>

#include "vyxmaintenance/LogEntryList.h"

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace vyxmaintenance
{

class LogEntryWidget;

// The "Create log package" page: the server's log sources by product group, each with a check
// box, and the time span to gather. "Save as" brings the span into what the sources cover and
// asks for the gather; the request's sources come from GetLogSources.
//
// Server times keep their own time spec (UTC for a trailing "Z", local time without a zone),
// so the request carries back the very times the editors show; the zone they are in stands
// beside each editor, since the program's own log is in local time.
class CreateLogWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CreateLogWidget(QWidget* parent = nullptr);

    // Shows a new list of sources; known sources keep their widget and tick.
    void UpdateWidgetFromLogEntryList(const LogEntryList& sources);
    // Back to the state before any server's list: no sources, the editors' first times and
    // "All times" ticked. A "Save as" whose box is open then gathers nothing.
    void Clear();
    // Every ticked source with the chosen start and duration.
    LogEntryList GetLogSources() const;
    // The earlier of the two editors' times.
    QDateTime GetLogStart() const;
    // Whole seconds between the two editors' times, never negative.
    int GetLogDurationSeconds() const;

signals:
    void SignalGather();
    // For a collection that stays on the server; no control emits it.
    void SignalCreate();

private slots:
    void SlotTimeEditChanged(const QDateTime& dateTime);
    void SlotSaveAsClicked();
    void SlotGatherAllToggled(int state);

private:
    void UpdateAvailableLogStartAndEnd();
    // True when it had to change an editor.
    bool CorrectDateTimes();
    void UpdateZoneLabels();

    QDateTimeEdit* mpStartEdit;
    QDateTimeEdit* mpEndEdit;
    QCheckBox* mpGatherAllBox;
    QHBoxLayout* mpSourcesLayout;
    QDateTime mAvailableStart;
    QDateTime mAvailableEnd;
    QList<LogEntryWidget*> mLogEntryWidgets;
    QMap<QString, QPair<QGroupBox*, QVBoxLayout*>> mGroups;
    // What the editors show before any list.
    QDateTime mFirstDateTime;
    QLabel* mpStartZoneLabel;
    QLabel* mpEndZoneLabel;
    // Counts the clears: a "Save as" whose box saw one gathers nothing.
    int mClears = 0;
};

} // namespace vyxmaintenance
