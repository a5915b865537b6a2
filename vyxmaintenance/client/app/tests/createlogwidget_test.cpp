/*
 * Checks the page on which log sources and a time span are chosen for a gather. The tests feed it
 * source lists as a server would report them, work its check boxes, time editors and Save as
 * button, and compare the groups shown, the request read back and the gather signals. Most share a
 * fixture with a fresh page for each test; the time zone cases and the deletion test build their
 * own. Expected local times assume the zone Europe/Berlin.
 */
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "testsupport/LocaleTyping.h"
#include "vyxmaintenance/MaintenanceCommon.h"
#include "vyxmaintenance/client/app/CreateLogWidget.h"
#include "vyxmaintenance/client/app/LogEntryWidget.h"
#include "vyxmaintenance/client/app/tests/AppTestSupport.h"

using vyxmaintenance::CreateLogWidget;
using vyxmaintenance::LogEntry;
using vyxmaintenance::LogEntryList;
using vyxmaintenance::LogEntryWidget;

namespace
{

// Lets a test write its list inline. Each entry is given as log type, start time and duration in
// seconds; an empty start or a duration of 0 stands for a source without a usable span.
LogEntryList Sources(std::initializer_list<LogEntry> entries)
{
    LogEntryList list;
    for (const LogEntry& entry : entries)
    {
        list.append(entry);
    }
    return list;
}

class CreateLogWidgetTest : public testing::Test
{
protected:
    // Group titles left to right, each with its check box texts top to bottom.
    std::vector<std::pair<QString, QStringList>> Groups() const
    {
        std::vector<std::pair<QString, QStringList>> groups;
        // Relies on the page's structure: the second item of its layout is the row that holds the
        // group boxes. Moving that row breaks every test that compares groups.
        QLayout* row = page.layout()->itemAt(1)->layout();
        for (int i = 0; i < row->count(); ++i)
        {
            QGroupBox* box = qobject_cast<QGroupBox*>(row->itemAt(i)->widget());
            QStringList names;
            for (int j = 0; box && j < box->layout()->count(); ++j)
            {
                // Layout items without a widget, such as spacers, are skipped.
                if (QWidget* source = box->layout()->itemAt(j)->widget())
                {
                    names << source->findChild<QCheckBox*>()->text();
                }
            }
            // An item that is no group box shows up as "?", so the comparison fails visibly
            // instead of the helper crashing.
            groups.emplace_back(box ? box->title() : QString("?"), names);
        }
        return groups;
    }

    // Finds a source by the text shown, not by its log type: "Logs", not "systemlogs". Null when
    // the page has no such source, which the refresh test uses to prove that one is gone.
    QCheckBox* SourceBox(const QString& displayText) const
    {
        LogEntryWidget* widget = page.findChild<LogEntryWidget*>(displayText);
        return widget ? widget->findChild<QCheckBox*>() : nullptr;
    }

    // This box has no text of its own, which is what tells it from the sources' boxes.
    QCheckBox* AllTimesBox() const
    {
        for (QCheckBox* box : page.findChildren<QCheckBox*>())
        {
            if (box->text().isEmpty())
            {
                return box;
            }
        }
        return nullptr;
    }

    void Update(const LogEntryList& sources) { page.UpdateWidgetFromLogEntryList(sources); }

    void ClickSaveAs()
    {
        for (QPushButton* button : page.findChildren<QPushButton*>())
        {
            if (button->text() == "Save as")
            {
                button->click();
                return;
            }
        }
        // Marks the test as failed but leaves only this helper; the test itself carries on.
        FAIL() << "no Save as button";
    }

    // Must stay declared before the editors, whose initialisers search it: members are initialised
    // in the order of declaration.
    CreateLogWidget page;
    QDateTimeEdit* startEdit = page.findChild<QDateTimeEdit*>("LogStartEdit");
    QDateTimeEdit* endEdit = page.findChild<QDateTimeEdit*>("LogEndEdit");
};

TEST_F(CreateLogWidgetTest, SourcesAreGroupedByProductInOrderOfFirstAppearance)
{
    // "mystery" is a type the page has no text for: it is expected under its own name in the
    // System group. "systemconfigurations" comes last, after the Dornik entry, yet has to join the
    // System group that already exists.
    Update(Sources({{vyxmaintenance::LOGNAME_OSTRELCHANNEL1, "", 0},
                    {vyxmaintenance::LOGNAME_OSTREL_WEBSERVICE1, "", 0},
                    {"systemlogs", "", 0},
                    {"dornikagentlogs", "", 0},
                    {"mystery", "", 0},
                    {"systemconfigurations", "", 0}}));

    const std::vector<std::pair<QString, QStringList>> expected = {
        {"OSTREL", {"Channel 1", "Channel 1 web service"}},
        {"System", {"Logs", "mystery", "Configurations"}},
        {"Dornik", {"Agent logs"}}};
    EXPECT_EQ(expected, Groups());

    for (LogEntryWidget* widget : page.findChildren<LogEntryWidget*>())
    {
        // Sources start out ticked, and only "Configurations" carries a tool tip.
        EXPECT_TRUE(widget->IsActivated()) << widget->objectName().toStdString();
        const QString tip = widget->objectName() == "Configurations"
                                ? "Include all VYX specific configuration files on the target system."
                                : QString();
        EXPECT_EQ(tip, widget->toolTip()) << widget->objectName().toStdString();
    }
}

TEST_F(CreateLogWidgetTest, RefreshKeepsTicksDropsVanishedSourcesAndEmptyGroups)
{
    Update(Sources({{"systemlogs", "", 0}, {"dornikagentlogs", "", 0}, {"dornikagentfiles", "", 0}}));
    SourceBox("Logs")->setChecked(false);

    // Against the first list, "dornikagentlogs" is gone, "ostrelchannel2" is new and the order is
    // reversed. The groups still stand as before, System ahead of Dornik, with the new one at the
    // end, so a refresh does not reshuffle the page under the user.
    Update(Sources({{"dornikagentfiles", "", 0}, {"systemlogs", "", 0}, {"ostrelchannel2", "", 0}}));

    const std::vector<std::pair<QString, QStringList>> expected = {
        {"System", {"Logs"}}, {"Dornik", {"Additional agent files"}}, {"OSTREL", {"Channel 2"}}};
    EXPECT_EQ(expected, Groups());
    EXPECT_EQ(nullptr, SourceBox("Agent logs"));
    EXPECT_FALSE(SourceBox("Logs")->isChecked());
    EXPECT_TRUE(SourceBox("Channel 2")->isChecked());

    // Leaves System and Dornik without sources, so both boxes have to go.
    Update(Sources({{"ostrelchannel2", "", 0}}));
    const std::vector<std::pair<QString, QStringList>> onlyOstrel = {{"OSTREL", {"Channel 2"}}};
    EXPECT_EQ(onlyOstrel, Groups());
}

TEST_F(CreateLogWidgetTest, SourceWhoseDisplayTextMovesToAnotherGroupSurvivesTheOldGroup)
{
    // A key the catalogue does not know is shown as itself, so it can share a display text
    // with a known key of another group.
    Update(Sources({{"ostrelchannel1", "", 0}}));
    // Unticked so that the tick can be followed: it must still be off after the source has moved
    // from OSTREL to System.
    SourceBox("Channel 1")->setChecked(false);
    Update(Sources({{"Channel 1", "2024-05-06T10:00:00Z", 60}}));

    const std::vector<std::pair<QString, QStringList>> expected = {{"System", {"Channel 1"}}};
    EXPECT_EQ(expected, Groups());
    EXPECT_FALSE(SourceBox("Channel 1")->isChecked());
    SourceBox("Channel 1")->setChecked(true);
    const LogEntryList sources = page.GetLogSources();
    ASSERT_EQ(1, sources.size());
    // The request has to carry the new log type, not the "ostrelchannel1" that was shown under the
    // same text before.
    EXPECT_EQ("Channel 1", sources.at(0).GetLogType());
}

TEST_F(CreateLogWidgetTest, AllTimesCoversTheSpanOfSourcesWithStartAndDuration)
{
    // Only the first two entries count: 10:00 plus 3600 s ends at 11:00, and 09:30 plus 600 s at
    // 09:40, so the span is 09:30 to 11:00. The third has no duration and the fourth no start;
    // counting either would stretch or spoil it.
    Update(Sources({{"systemlogs", "2024-05-06T10:00:00Z", 3600},
                    {"dornikagentlogs", "2024-05-06T09:30:00Z", 600},
                    {"dornikagentfiles", "2024-05-01T00:00:00Z", 0},
                    {"ostrelchannel1", "", 99999}}));

    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(9, 30), Qt::UTC), startEdit->dateTime());
    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(11, 0), Qt::UTC), endEdit->dateTime());
    ASSERT_TRUE(AllTimesBox()->isChecked());

    // Narrowing the span by hand takes the tick away.
    startEdit->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(10, 0), Qt::UTC));
    EXPECT_FALSE(AllTimesBox()->isChecked());
    // Unticked, a refresh leaves the user's span.
    Update(Sources({{"systemlogs", "2024-05-06T08:00:00Z", 36000}}));
    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(10, 0), Qt::UTC), startEdit->dateTime());

    // The refresh made 08:00 plus 36000 s, thus 08:00 to 18:00, the available span. Entering
    // exactly that by hand sets the tick again.
    startEdit->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(8, 0), Qt::UTC));
    endEdit->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(18, 0), Qt::UTC));
    EXPECT_TRUE(AllTimesBox()->isChecked());

    startEdit->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(12, 0), Qt::UTC));
    // Ticking the box by hand brings the full span back, so the start returns from 12:00 to 08:00.
    AllTimesBox()->setChecked(true);
    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(8, 0), Qt::UTC), startEdit->dateTime());
}

// The editors show the server's own times, each with its zone beside it (the user's own log is
// in local time); the request carries back exactly those.
TEST_F(CreateLogWidgetTest, ServerTimesKeepTheirTimeSpecAndNameTheirZone)
{
    // In a zone equal to UTC, the case without a zone suffix could not be told from the one in
    // UTC, so the test stops at once.
    ASSERT_NE(0, QDateTime(QDate(2024, 5, 6), QTime(12, 0)).offsetFromUtc()) << "run with TZ=Europe/Berlin";

    struct Case
    {
        std::string start;
        QString shown;
        std::string sent;
        QString zone;
    };
    // The start has one of three forms: UTC, local time without a suffix, and a fixed offset. In
    // the last, 12:00 at +02:00 is shown and sent as 10:00 UTC.
    const Case cases[] = {
        {"2024-05-06T12:00:00Z", "2024-05-06 12:00", "2024-05-06T12:00:00Z", "UTC"},
        {"2024-05-06T12:00:00", "2024-05-06 12:00", "2024-05-06T12:00:00", "CEST"},
        // the editor holds no fixed offset: the same instant in UTC
        {"2024-05-06T12:00:00+02:00", "2024-05-06 10:00", "2024-05-06T10:00:00Z", "UTC"},
    };
    for (const Case& c : cases)
    {
        // A page of its own for each case, hiding the fixture's, so no times or zones carry over
        // from the case before.
        CreateLogWidget page;
        const QLabel* startZone = page.findChild<QLabel*>("LogStartZone");
        const QLabel* endZone = page.findChild<QLabel*>("LogEndZone");
        ASSERT_TRUE(startZone && endZone);
        page.UpdateWidgetFromLogEntryList(Sources({{"systemlogs", c.start, 5400}}));
        const QDateTimeEdit* start = page.findChild<QDateTimeEdit*>("LogStartEdit");
        EXPECT_EQ(VyxTest::LocaleDigits(c.shown, start->locale()), start->text()) << c.start;
        EXPECT_EQ(c.zone, startZone->text()) << c.start;
        EXPECT_EQ(c.zone, endZone->text()) << c.start;
        const LogEntryList sources = page.GetLogSources();
        ASSERT_EQ(1, sources.size());
        EXPECT_EQ(c.sent, sources.at(0).GetStartTime()) << c.start;
        EXPECT_EQ(5400, sources.at(0).GetDurationSeconds()) << c.start;
        // back to the editors' own local times, in winter
        page.Clear();
        EXPECT_EQ("CET", startZone->text()) << c.start;
        EXPECT_EQ("CET", endZone->text()) << c.start;
    }
}

TEST_F(CreateLogWidgetTest, SaveAsSwapsAndClampsTheSpanReportsItAndGathers)
{
    // The available span is 10:00 to 12:00, set by the 7200 s of the first source; the second lies
    // within it.
    Update(Sources(
        {{"systemlogs", "2024-05-06T10:00:00Z", 7200}, {"dornikagentlogs", "2024-05-06T10:00:00Z", 60}}));
    SourceBox("Agent logs")->setChecked(false);
    // Wrong in two ways at once: the start lies after the end, and 13:00 lies beyond the available
    // 12:00.
    startEdit->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(13, 0), Qt::UTC));
    endEdit->setDateTime(QDateTime(QDate(2024, 5, 6), QTime(11, 0), Qt::UTC));

    VyxTest::BoxRecorder boxes;
    // Recorder and spy stand before the click, so they catch what it sets off.
    QSignalSpy gather(&page, &CreateLogWidget::SignalGather);
    ClickSaveAs();

    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Log times corrected", boxes.Boxes()[0].title);
    EXPECT_EQ("The selected time span was out of range and has been adjusted.", boxes.Boxes()[0].text);
    EXPECT_EQ(1, gather.count());
    // Swapped to 11:00..13:00, then the end brought back to 12:00.
    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(11, 0), Qt::UTC), startEdit->dateTime());
    EXPECT_EQ(QDateTime(QDate(2024, 5, 6), QTime(12, 0), Qt::UTC), endEdit->dateTime());
    const LogEntryList sources = page.GetLogSources();
    ASSERT_EQ(1, sources.size());
    EXPECT_EQ("systemlogs", sources.at(0).GetLogType());
    EXPECT_EQ("2024-05-06T11:00:00Z", sources.at(0).GetStartTime());
    // From 11:00 to 12:00 is 3600 s: the request follows the corrected editors, not the 7200 s the
    // server reported.
    EXPECT_EQ(3600, sources.at(0).GetDurationSeconds());

    // A span inside the available one goes without a box; no tick gives an empty request.
    boxes.Clear();
    SourceBox("Logs")->setChecked(false);
    ClickSaveAs();
    EXPECT_TRUE(boxes.Boxes().empty());
    // The signal is sent even with nothing ticked; the receiver gets an empty source list.
    EXPECT_EQ(2, gather.count());
    EXPECT_TRUE(page.GetLogSources().isEmpty());
}

TEST_F(CreateLogWidgetTest, SaveAsWithoutSourcesAsksForAServerAndSendsNothing)
{
    VyxTest::BoxRecorder boxes;
    QSignalSpy gather(&page, &CreateLogWidget::SignalGather);
    ClickSaveAs();
    // Fills the page and empties it again, so the second click shows that a page whose sources
    // have vanished behaves like one that never had any.
    Update(Sources({{"systemlogs", "", 0}}));
    Update(LogEntryList());
    ClickSaveAs();

    ASSERT_EQ(2u, boxes.Boxes().size());
    for (const VyxTest::BoxRecorder::Box& box : boxes.Boxes())
    {
        EXPECT_EQ("No server or no logs found", box.title);
        EXPECT_EQ("Please select a server and wanted log sources to gather logs.", box.text);
        EXPECT_EQ(VyxGui::Messagebox::Information, box.icon);
    }
    EXPECT_EQ(0, gather.count());
}

TEST_F(CreateLogWidgetTest, SaveAsWithoutAKnownSpanKeepsTheChosenTimes)
{
    // Without a start time there is no available span to clamp to, so times far from any log are
    // left alone and no box appears.
    Update(Sources({{"systemlogs", "", 0}}));
    const QDateTime start(QDate(2023, 1, 1), QTime(8, 0), Qt::UTC);
    const QDateTime end(QDate(2023, 1, 2), QTime(8, 0), Qt::UTC);
    startEdit->setDateTime(start);
    endEdit->setDateTime(end);

    VyxTest::BoxRecorder boxes;
    QSignalSpy gather(&page, &CreateLogWidget::SignalGather);
    ClickSaveAs();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(1, gather.count());
    EXPECT_EQ(start, page.GetLogStart());
    // One whole day, from 08:00 to 08:00, is 86400 s.
    EXPECT_EQ(86400, page.GetLogDurationSeconds());
}

// The correction box runs an event loop, in which the page may go: it then asks for nothing.
TEST(CreateLogWidgetLifetime, PageDeletedWhileTheCorrectionBoxIsOpenAsksForNoGather)
{
    // The guarded pointer turns null when the page is deleted, which the check at the end reads.
    QPointer<CreateLogWidget> page(new CreateLogWidget);
    page->UpdateWidgetFromLogEntryList(Sources({{"systemlogs", "2024-05-06T10:00:00Z", 7200}}));
    // Far before the available 10:00 to 12:00 of the source, so that Save as has something to
    // correct and opens the box.
    page->findChild<QDateTimeEdit*>("LogStartEdit")
        ->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
    // Counted in a local variable, which outlives the page.
    int gathers = 0;
    QObject::connect(page, &CreateLogWidget::SignalGather, [&] { ++gathers; });
    VyxTest::BoxRecorder boxes;
    // The box leaves its parent first: it lives on the helper's stack.
    boxes.whileOpen = [&](VyxGui::Messagebox& box)
    {
        box.setParent(nullptr, box.windowFlags());
        delete page.data();
    };
    for (QPushButton* button : page->findChildren<QPushButton*>())
    {
        if (button->text() == "Save as")
        {
            button->click();
            // The click has deleted the page with its buttons, so the remaining pointers in the
            // list must not be touched.
            break;
        }
    }
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Log times corrected", boxes.Boxes()[0].title);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(0, gathers);
}

} // namespace
