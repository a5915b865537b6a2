/*
 * Lets the user tick log sources and choose a time span, then signals that a collection should be
 * gathered. A new source list is merged into the existing widgets and groups, after which the span
 * covered by the sources is recomputed and, while "All times" is ticked, copied into the editors.
 * Editor changes in turn set or clear that tick, so signal blockers keep the two directions from
 * driving each other. Saving first corrects the times and then emits the signal; the receiver
 * reads the choice back through the getters.
 */
#include "vyxmaintenance/client/app/CreateLogWidget.h"

#include <limits>

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "vyxgui/Messagebox.h"
#include "vyxmaintenance/MaintenanceCommon.h"
#include "vyxmaintenance/client/app/LogEntryWidget.h"
#include "vyxmaintenance/client/app/WidgetFactory.h"
#include "vyxstyle/BaseStyle.h"

namespace vyxmaintenance
{

namespace
{
QDateTimeEdit* CreateTimeEdit(const QString& objectName, QWidget* parent)
{
    QDateTimeEdit* edit = new QDateTimeEdit(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    edit->setFixedWidth(180);
    return edit;
}

// A null value leaves the editor as it is. The editor takes the value's time spec instead of
// converting it to local time; it can hold no fixed offset, so such times are shown in UTC.
void SetEditDateTime(QDateTimeEdit* edit, const QDateTime& value)
{
    if (!value.isValid())
    {
        return;
    }
    // An editor can hold local time or UTC here, so 12:00 at offset +02:00 is put in as UTC and
    // appears as 10:00.
    const Qt::TimeSpec spec = value.timeSpec() == Qt::LocalTime ? Qt::LocalTime : Qt::UTC;
    // The spec has to be set before the value, so that the editor holds the time in the value's
    // own zone and GetLogSources can write it back that way.
    if (edit->timeSpec() != spec)
    {
        edit->setTimeSpec(spec);
    }
    edit->setDateTime(value);
}

// "UTC", or the local zone's name at the shown date ("CET", "CEST").
QString ZoneText(const QDateTimeEdit* edit)
{
    return edit->dateTime().timeZoneAbbreviation();
}

void ShowInformation(QWidget* parent, const QString& title, const QString& text)
{
    VyxGui::Messagebox::information(parent, title, text, QStringLiteral("OK"), QString(), QString(), 0, -1,
                                    VyxGui::Messagebox::NoOption);
}
} // namespace

CreateLogWidget::CreateLogWidget(QWidget* parent)
    : QWidget(parent), mpStartEdit(nullptr), mpEndEdit(nullptr), mpGatherAllBox(nullptr),
      mpSourcesLayout(new QHBoxLayout), mpStartZoneLabel(nullptr), mpEndZoneLabel(nullptr)
{
    QGroupBox* timeBox = new QGroupBox(QStringLiteral("Log time"), this);
    timeBox->setFixedHeight(80);
    mpStartEdit = CreateTimeEdit(QStringLiteral("LogStartEdit"), timeBox);
    mpEndEdit = CreateTimeEdit(QStringLiteral("LogEndEdit"), timeBox);
    // Taken before any server time reaches the editor, because Clear restores both editors from
    // it.
    mFirstDateTime = mpStartEdit->dateTime();
    mpStartZoneLabel = new QLabel(timeBox);
    mpStartZoneLabel->setObjectName(QStringLiteral("LogStartZone"));
    mpEndZoneLabel = new QLabel(timeBox);
    mpEndZoneLabel->setObjectName(QStringLiteral("LogEndZone"));
    mpGatherAllBox = new QCheckBox(timeBox);
    // Ticked before the signals are connected, so SlotGatherAllToggled does not run on a
    // half-built page.
    mpGatherAllBox->setChecked(true);
    QHBoxLayout* timeLayout = new QHBoxLayout(timeBox);
    timeLayout->addWidget(new QLabel(QStringLiteral("Start:"), timeBox));
    timeLayout->addWidget(mpStartEdit);
    timeLayout->addWidget(mpStartZoneLabel);
    timeLayout->addSpacing(20);
    timeLayout->addWidget(new QLabel(QStringLiteral("End:"), timeBox));
    timeLayout->addWidget(mpEndEdit);
    timeLayout->addWidget(mpEndZoneLabel);
    timeLayout->addSpacing(20);
    timeLayout->addWidget(mpGatherAllBox);
    timeLayout->addWidget(new QLabel(QStringLiteral("All times"), timeBox));
    timeLayout->addStretch();

    QPushButton* saveAsButton = new QPushButton(QStringLiteral("Save as"), this);
    saveAsButton->setFixedSize(BaseStyle::ElementsWidth(3),
                               BaseStyle::Metric(BaseStyle::MetricElementHeight));
    saveAsButton->setToolTip(QStringLiteral(
        "Create a new log collection on the server and streams the collection into the chosen folder."));
    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(saveAsButton);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(timeBox);
    layout->addLayout(mpSourcesLayout);
    layout->addLayout(buttonRow);
    layout->addStretch();

    // Each editor drives two slots: one brings the "All times" tick in line with the new time, the
    // other refreshes the zone names.
    connect(mpStartEdit, &QDateTimeEdit::dateTimeChanged, this, &CreateLogWidget::SlotTimeEditChanged);
    connect(mpEndEdit, &QDateTimeEdit::dateTimeChanged, this, &CreateLogWidget::SlotTimeEditChanged);
    // a local time's zone name changes with the date (summer time)
    connect(mpStartEdit, &QDateTimeEdit::dateTimeChanged, this, &CreateLogWidget::UpdateZoneLabels);
    connect(mpEndEdit, &QDateTimeEdit::dateTimeChanged, this, &CreateLogWidget::UpdateZoneLabels);
    connect(mpGatherAllBox, &QCheckBox::stateChanged, this, &CreateLogWidget::SlotGatherAllToggled);
    connect(saveAsButton, &QPushButton::clicked, this, &CreateLogWidget::SlotSaveAsClicked);

    // Both available times are still null here, so the editors keep their first values and emit
    // nothing; the labels therefore need the explicit call that follows.
    SetEditDateTime(mpStartEdit, mAvailableStart);
    SetEditDateTime(mpEndEdit, mAvailableEnd);
    UpdateZoneLabels();
}

void CreateLogWidget::Clear()
{
    // SlotSaveAsClicked compares this counter before and after its message box to notice that the
    // list it was asked about is gone.
    ++mClears;
    // An empty list deletes the source widgets and group boxes and makes the available span null.
    // Null times do not touch the editors, which is why they are reset by hand below.
    UpdateWidgetFromLogEntryList(LogEntryList());
    // Nothing of the former server's span stays.
    for (QDateTimeEdit* edit : {mpStartEdit, mpEndEdit})
    {
        // Without the blocker SlotTimeEditChanged would run between the two resets. It also
        // silences the zone label updates, so these are made up for after the loop.
        const QSignalBlocker blocker(edit);
        edit->setTimeSpec(mFirstDateTime.timeSpec());
        edit->setDateTime(mFirstDateTime);
    }
    UpdateZoneLabels();
    const QSignalBlocker blocker(mpGatherAllBox);
    mpGatherAllBox->setChecked(true);
}

// Merges the new list into the page in three steps: find or create a group and a widget for each
// source, delete widgets that no source used, then delete groups that no source named. Reusing
// widgets is what keeps the user's ticks when the same server sends its list again.
void CreateLogWidget::UpdateWidgetFromLogEntryList(const LogEntryList& sources)
{
    QList<LogEntryWidget*> widgets;
    QStringList seenGroups;
    for (const LogEntry& source : sources)
    {
        const QString groupName = WidgetFactory::GetGroupWidgetName(source.GetLogType());
        auto group = mGroups.find(groupName);
        if (group == mGroups.end())
        {
            QGroupBox* box = new QGroupBox(groupName, this);
            box->setMinimumWidth(220);
            QVBoxLayout* boxLayout = new QVBoxLayout(box);
            // The stretch must remain the last item, as widgets are inserted at count() - 1. With
            // two widgets and the stretch the count is 3, so the next one goes to index 2, right
            // above the stretch.
            boxLayout->addStretch();
            mpSourcesLayout->addWidget(box);
            group = mGroups.insert(groupName, qMakePair(box, boxLayout));
        }
        seenGroups.append(groupName);

        QGroupBox* box = group->first;
        QVBoxLayout* boxLayout = group->second;
        // findChild matches the object name, here the display text of the key, and searches the
        // whole page and not just the group, so a widget is found in whichever box it sits.
        LogEntryWidget* widget = findChild<LogEntryWidget*>(FromSoapText(source.GetLogType()));
        if (widget)
        {
            widget->UpdateLogEntry(source);
            // A key of another group can share a display text; the widget then moves along,
            // so that dropping its old group cannot take it away.
            if (widget->parentWidget() != box)
            {
                boxLayout->insertWidget(boxLayout->count() - 1, widget);
            }
        }
        else
        {
            widget = WidgetFactory::CreateLogEntryWidget(source, box);
            boxLayout->insertWidget(boxLayout->count() - 1, widget);
        }
        widgets.append(widget);
    }

    // Old widgets go before the old groups. Deleting a group box deletes its children too, and
    // this loop would then delete the same widgets a second time.
    for (LogEntryWidget* old : std::as_const(mLogEntryWidgets))
    {
        if (!widgets.contains(old))
        {
            delete old;
        }
    }
    mLogEntryWidgets = widgets;

    // The box owns its layout and takes it along when deleted. erase returns the next group, so
    // the iterator advances only in the other branch.
    for (auto group = mGroups.begin(); group != mGroups.end();)
    {
        if (seenGroups.contains(group.key()))
        {
            ++group;
        }
        else
        {
            delete group->first;
            group = mGroups.erase(group);
        }
    }

    // Must follow the assignment of mLogEntryWidgets, since the span is computed from that list.
    UpdateAvailableLogStartAndEnd();
}

LogEntryList CreateLogWidget::GetLogSources() const
{
    LogEntryList sources;
    // All ticked sources get this one start and duration, not the span each source reported.
    // Qt::ISODate writes a trailing "Z" for UTC and no zone for local time, which is the form that
    // parses back to the same spec.
    const std::string start = GetLogStart().toString(Qt::ISODate).toStdString();
    const int duration = GetLogDurationSeconds();
    for (const LogEntryWidget* widget : mLogEntryWidgets)
    {
        if (widget->IsActivated())
        {
            sources.append(LogEntry(widget->GetLogEntry().GetLogType(), start, duration));
        }
    }
    return sources;
}

QDateTime CreateLogWidget::GetLogStart() const
{
    const QDateTime start = mpStartEdit->dateTime();
    const QDateTime end = mpEndEdit->dateTime();
    // Together with the absolute duration this gives a valid span even when the editors are
    // reversed: start 10:00 and end 09:30 yield 09:30 and 1800 seconds.
    return end < start ? end : start;
}

int CreateLogWidget::GetLogDurationSeconds() const
{
    const qint64 seconds = qAbs(mpStartEdit->dateTime().secsTo(mpEndEdit->dateTime()));
    // The difference is 64 bits wide; capping it at the largest int keeps a span of many decades
    // from wrapping to a negative duration.
    return static_cast<int>(qMin<qint64>(seconds, std::numeric_limits<int>::max()));
}

// Computes the smallest span that contains those of all usable sources, gaps included: 08:00 for
// one hour and 10:00 for two hours give 08:00 to 12:00. If no source has a usable span, both ends
// stay null.
void CreateLogWidget::UpdateAvailableLogStartAndEnd()
{
    mAvailableStart = QDateTime();
    mAvailableEnd = QDateTime();
    for (const LogEntryWidget* widget : std::as_const(mLogEntryWidgets))
    {
        const LogEntry& entry = widget->GetLogEntry();
        // Such a source tells no span and must not pull the limits; it still stays on the page and
        // can be ticked.
        if (entry.GetDurationSeconds() <= 0 || entry.GetStartTime().empty())
        {
            continue;
        }
        const QDateTime start =
            QDateTime::fromString(QString::fromStdString(entry.GetStartTime()), Qt::ISODate);
        if (!start.isValid())
        {
            continue;
        }
        const QDateTime end = start.addSecs(entry.GetDurationSeconds());
        if (!mAvailableStart.isValid() || mAvailableStart > start)
        {
            mAvailableStart = start;
        }
        if (!mAvailableEnd.isValid() || mAvailableEnd < end)
        {
            mAvailableEnd = end;
        }
    }
    // With the tick off, the user has picked a time of their own, and a new list must not
    // overwrite it.
    if (mpGatherAllBox->isChecked())
    {
        // Setting the start can clear the tick for a moment, while the old end still lies before
        // the new one. Setting the end then runs SlotTimeEditChanged again, which restores it.
        SetEditDateTime(mpStartEdit, mAvailableStart);
        SetEditDateTime(mpEndEdit, mAvailableEnd);
        UpdateZoneLabels();
    }
}

void CreateLogWidget::SlotTimeEditChanged(const QDateTime&)
{
    // The tick means that the chosen span covers the whole available one. With sources from 08:00
    // to 12:00, 07:30 to 12:00 keeps it, while a start of 08:01 clears it.
    const bool coversAll =
        !(mpStartEdit->dateTime() > mAvailableStart) && !(mpEndEdit->dateTime() < mAvailableEnd);
    // Otherwise setting the tick would run SlotGatherAllToggled, which would replace a wider span
    // the user is entering with the available one.
    const QSignalBlocker blocker(mpGatherAllBox);
    mpGatherAllBox->setChecked(coversAll);
}

void CreateLogWidget::SlotGatherAllToggled(int state)
{
    // Clearing the tick leaves the times alone, so the user goes on from the span shown.
    if (state == Qt::Checked)
    {
        SetEditDateTime(mpStartEdit, mAvailableStart);
        SetEditDateTime(mpEndEdit, mAvailableEnd);
        UpdateZoneLabels();
    }
}

void CreateLogWidget::SlotSaveAsClicked()
{
    if (mGroups.isEmpty() || mLogEntryWidgets.isEmpty())
    {
        ShowInformation(this, QStringLiteral("No server or no logs found"),
                        QStringLiteral("Please select a server and wanted log sources to gather logs."));
        return;
    }
    if (CorrectDateTimes())
    {
        // The box runs an event loop, in which the page may go, or show another server's list.
        const QPointer<CreateLogWidget> self(this);
        const int clears = mClears;
        ShowInformation(this, QStringLiteral("Log times corrected"),
                        QStringLiteral("The selected time span was out of range and has been adjusted."));
        // The pointer is tested first, because mClears must not be read once the page has been
        // destroyed. A changed count means the sources the user wanted to save are no longer
        // shown.
        if (!self || mClears != clears)
        {
            return;
        }
    }
    emit SignalGather();
}

// Puts reversed times in order first and then limits each to the available span, so the limits
// apply to the true start and end. The result tells SlotSaveAsClicked whether to inform the user.
bool CreateLogWidget::CorrectDateTimes()
{
    bool changed = false;
    QDateTime start = mpStartEdit->dateTime();
    QDateTime end = mpEndEdit->dateTime();
    if (end < start)
    {
        SetEditDateTime(mpStartEdit, end);
        SetEditDateTime(mpEndEdit, start);
        // Read back so that the limits below are checked against what the editors now hold.
        start = mpStartEdit->dateTime();
        end = mpEndEdit->dateTime();
        changed = true;
    }
    // While no source tells its span there is nothing to bring the times into.
    const auto clamp = [this, &changed](QDateTimeEdit* edit, const QDateTime& value)
    {
        // With 08:00 to 12:00 available, 07:00 becomes 08:00 and 13:00 becomes 12:00. A time
        // exactly on a limit is left alone and does not count as a change.
        if (mAvailableStart.isValid() && value < mAvailableStart)
        {
            SetEditDateTime(edit, mAvailableStart);
            changed = true;
        }
        else if (mAvailableEnd.isValid() && value > mAvailableEnd)
        {
            SetEditDateTime(edit, mAvailableEnd);
            changed = true;
        }
    };
    clamp(mpStartEdit, start);
    clamp(mpEndEdit, end);
    UpdateZoneLabels();
    return changed;
}

// Called also where the editor's time spec changed but not its instant, which emits nothing.
void CreateLogWidget::UpdateZoneLabels()
{
    mpStartZoneLabel->setText(ZoneText(mpStartEdit));
    mpEndZoneLabel->setText(ZoneText(mpEndEdit));
}

} // namespace vyxmaintenance
