// The message bar and its log under the installed style's metrics.

#include <functional>

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "vyxgui/MessageBar.h"
#include "vyxgui/MessageLogDialog.h"
#include "vyxgui/tests/FeedbackTestSupport.h"

using VyxCore::Message;
using VyxGui::MessageBar;
using VyxGui::MessageLogDialog;

namespace
{
const QString kGenericIcon = QStringLiteral(":/data/OstrelStyle/icon_message_message.png");
const QString kWarningIcon = QStringLiteral(":/data/OstrelStyle/icon_message_warning.png");

// TEST_F takes the fixture's name as the suite name, so the alias names this suite while the
// shared fixture does the setup.
typedef VyxGuiTest::InstalledMetricsTest MessageBarTest;

// A path that fails to load counts as a mismatch; without the null check, two missing images would
// compare equal. The icon is asked for the image's own size so that scaling does not change the
// pixels.
bool ShowsImage(const QIcon& icon, const QString& path)
{
    const QPixmap expected(path);
    return !expected.isNull() && icon.pixmap(expected.size()).toImage() == expected.toImage();
}

QPushButton* MessageButton(const MessageBar& bar)
{
    return bar.findChild<QPushButton*>(QStringLiteral("ButtonMessages"));
}

QLabel* MessageLabel(const MessageBar& bar)
{
    return bar.findChild<QLabel*>(QStringLiteral("LabelMessage"));
}

// Limited to direct children, because a bar without a parent also has the log and its widgets
// beneath it.
QLineEdit* StatusLine(const MessageBar& bar)
{
    return bar.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Direct children only, for the same reason: a timer somewhere inside the log must not be taken
// for the bar's own.
QTimer* HideTimer(const MessageBar& bar)
{
    return bar.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

// The owner must be the bar's top-level window, since that is the log's parent. A bar built
// without a parent is its own window, so most tests pass the bar itself.
MessageLogDialog* Log(const QWidget& owner)
{
    return owner.findChild<MessageLogDialog*>();
}

// The object name "MessageBar" belongs to the log's table here, not to the bar.
QTableWidget* Table(const QWidget& owner)
{
    return owner.findChild<QTableWidget*>(QStringLiteral("MessageBar"));
}

QPushButton* LogButton(const QDialog& log, const char* text)
{
    return VyxGuiTest::ButtonWithText(log, QLatin1String(text));
}

// Opens the bar's log by its button and runs act on it once it runs modally; a log that act
// leaves open is rejected so the test cannot hang.
void WithOpenLog(MessageBar& bar, const std::function<void(QDialog&)>& act)
{
    // shown first: the wait for it would fire the timer early
    if (!bar.isVisible())
    {
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    bool acted = false;
    // The click further down does not return while the log is open, so the action has to be queued
    // first; the log's own event loop then runs it. Capturing by reference works because this
    // function is still waiting in the click at that time.
    QTimer::singleShot(0,
                       [&]
                       {
                           QDialog* log = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                           if (log == nullptr)
                           {
                               // No modal dialog means the log did not open as expected. It is
                               // rejected in case it is open anyway, and acted stays false so that
                               // the check at the end fails.
                               Log(bar)->reject();
                               return;
                           }
                           acted = true;
                           act(*log);
                           // The action may have closed the log already, for example through its
                           // Close button.
                           if (log->isVisible())
                           {
                               log->reject();
                           }
                       });
    QTest::mouseClick(MessageButton(bar), Qt::LeftButton);
    EXPECT_TRUE(acted) << "the log did not open modally";
}
} // namespace

TEST_F(MessageBarTest, NewBarShowsNoMessagesAndOwnsItsLogThroughItsWindow)
{
    QWidget window;
    // The bar sits one level below the window, so the checks on the log can tell the window from
    // the bar's direct parent.
    MessageBar* bar = new MessageBar(new QWidget(&window));

    QPushButton* button = MessageButton(*bar);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(ShowsImage(button->icon(), kGenericIcon));
    EXPECT_EQ(QStringLiteral("No unread messages"), button->toolTip());
    // Equal minimum and maximum sizes fix the button at 20 by 22.
    EXPECT_EQ(QSize(20, 22), button->minimumSize());
    EXPECT_EQ(QSize(20, 22), button->maximumSize());
    ASSERT_NE(nullptr, MessageLabel(*bar));
    EXPECT_TRUE(MessageLabel(*bar)->isHidden());
    EXPECT_EQ(22, MessageLabel(*bar)->maximumHeight());
    ASSERT_NE(nullptr, StatusLine(*bar));
    EXPECT_TRUE(StatusLine(*bar)->isReadOnly());

    MessageLogDialog* log = Log(window);
    ASSERT_NE(nullptr, log);
    EXPECT_EQ(&window, log->parentWidget());
    EXPECT_EQ(QSize(600, 400), log->minimumSize());
    ASSERT_NE(nullptr, Table(*log));

    // The log stays with the window, not with the bar.
    delete bar;
    EXPECT_EQ(log, Log(window));
}

TEST_F(MessageBarTest, LogWindowHasItsTitleHeadersAndButtons)
{
    MessageBar bar(nullptr);
    MessageLogDialog* log = Log(bar);
    ASSERT_NE(nullptr, log);
    EXPECT_EQ(QStringLiteral("MESSAGES"), log->windowTitle());

    QTableWidget* table = Table(*log);
    ASSERT_EQ(4, table->columnCount());
    const QStringList headers{"", "Time", "Title", "Message"};
    for (int column = 0; column < 4; ++column)
    {
        EXPECT_EQ(headers[column], table->horizontalHeaderItem(column)->text()) << column;
    }
    EXPECT_EQ(22, table->columnWidth(0));
    EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_EQ(QAbstractItemView::NoSelection, table->selectionMode());
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, table->editTriggers());

    for (const char* text : {"Clear", "Close"})
    {
        QPushButton* button = LogButton(*log, text);
        ASSERT_NE(nullptr, button) << text;
        EXPECT_EQ(QSize(128, 22), button->minimumSize()) << text;
        EXPECT_EQ(QSize(128, 22), button->maximumSize()) << text;
    }
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter can trigger such
    // a button. With it off, a stray Enter does not empty the log.
    EXPECT_FALSE(LogButton(*log, "Clear")->autoDefault());
}

TEST_F(MessageBarTest, WarningShowsItsTextForFiveSecondsAndHeadsTheLog)
{
    MessageBar bar(nullptr);
    bar.SetStatusText(QStringLiteral("ready"));
    EXPECT_EQ(QStringLiteral("ready"), StatusLine(bar)->toolTip());

    bar.Warning(QStringLiteral("T"), QStringLiteral("l1\nl2"));
    // The bar has a single line, so the line break becomes a space; the log cell and the button's
    // tooltip keep it.
    EXPECT_EQ(QStringLiteral("l1 l2"), MessageLabel(bar)->text());
    // The bar is never shown in this test, so isVisible() would be false for both widgets.
    // isHidden() tells which of them the bar itself has hidden.
    EXPECT_FALSE(MessageLabel(bar)->isHidden());
    EXPECT_TRUE(StatusLine(bar)->isHidden());
    QTimer* timer = HideTimer(bar);
    ASSERT_NE(nullptr, timer);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(5000, timer->interval());

    QTableWidget* table = Table(bar);
    ASSERT_EQ(1, table->rowCount());
    // Column 0 shows the kind of message by icon alone and names it in the tooltip; time, title
    // and text follow in columns 1 to 3.
    EXPECT_TRUE(ShowsImage(table->item(0, 0)->icon(), kWarningIcon));
    EXPECT_TRUE(table->item(0, 0)->text().isEmpty());
    EXPECT_EQ(QStringLiteral("Warning"), table->item(0, 0)->toolTip());
    const QDateTime added =
        QDateTime::fromString(table->item(0, 1)->text(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    ASSERT_TRUE(added.isValid()) << table->item(0, 1)->text().toStdString();
    // Parsing the cell proves its format, and a minute's tolerance keeps a slow run from failing.
    EXPECT_LE(qAbs(added.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(QStringLiteral("T"), table->item(0, 2)->text());
    EXPECT_EQ(QStringLiteral("l1\nl2"), table->item(0, 3)->text());

    QPushButton* button = MessageButton(bar);
    EXPECT_TRUE(ShowsImage(button->icon(), kWarningIcon));
    EXPECT_EQ(QStringLiteral("Unread messages: 1\nLast Message:\nl1\nl2"), button->toolTip());

    // Each message starts the five seconds anew.
    timer->stop();
    bar.Info(QStringLiteral("T2"), QStringLiteral("next"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(5000, timer->interval());
    EXPECT_EQ(QStringLiteral("next"), MessageLabel(bar)->text());

    // When the time is up the status line returns.
    timer->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessageLabel(bar)->isHidden(); }));
    EXPECT_FALSE(StatusLine(bar)->isHidden());
    EXPECT_EQ(QStringLiteral("ready"), StatusLine(bar)->text());
    // Being shown on the bar does not make a message read: both still count after the label has
    // gone.
    EXPECT_EQ(QStringLiteral("Unread messages: 2\nLast Message:\nnext"), button->toolTip());
}

TEST_F(MessageBarTest, LogKeepsTheNewestThousandMessages)
{
    MessageBar bar(nullptr);
    // The bound is inclusive, so 1001 messages go in, m0 to m1000, one more than the log keeps.
    for (int i = 0; i <= 1000; ++i)
    {
        bar.Info(QStringLiteral("t"), QStringLiteral("m%1").arg(i));
    }
    MessageLogDialog* log = Log(bar);
    EXPECT_EQ(1000, log->MessageCount());
    // The dropped message was unread as well, so it leaves this count too instead of pushing it to
    // 1001.
    EXPECT_EQ(1000, log->UnreadMessageCount());
    QTableWidget* table = Table(bar);
    ASSERT_EQ(1000, table->rowCount());
    EXPECT_EQ(QStringLiteral("m1000"), table->item(0, 3)->text());
    // The newest message is in row 0, so the last row holds the oldest survivor, m1; m0 is gone.
    EXPECT_EQ(QStringLiteral("m1"), table->item(999, 3)->text());
}

TEST_F(MessageBarTest, CloseMarksMessagesReadEscapeDoesNotAndClearEmptiesTheLog)
{
    MessageBar bar(nullptr);
    bar.Info(QStringLiteral("a"), QStringLiteral("one"));
    bar.Error(QStringLiteral("b"), QStringLiteral("two"));

    // Escape rejects the dialog, which leaves both messages unread.
    WithOpenLog(bar, [](QDialog& log) { QTest::keyClick(&log, Qt::Key_Escape); });
    EXPECT_EQ(2, Log(bar)->UnreadMessageCount());
    EXPECT_EQ(QStringLiteral("Unread messages: 2\nLast Message:\ntwo"), MessageButton(bar)->toolTip());

    WithOpenLog(bar, [](QDialog& log) { QTest::mouseClick(LogButton(log, "Close"), Qt::LeftButton); });
    EXPECT_EQ(0, Log(bar)->UnreadMessageCount());
    EXPECT_EQ(2, Log(bar)->MessageCount());
    // A log with only read messages still reports a count of 0 and its last message; "No unread
    // messages" appears once the log is empty.
    EXPECT_EQ(QStringLiteral("Unread messages: 0\nLast Message:\ntwo"), MessageButton(bar)->toolTip());

    // Adds an unread message to the two read ones, so Clear has to reset both counts.
    bar.Info(QStringLiteral("c"), QStringLiteral("three"));
    WithOpenLog(bar,
                [](QDialog& log)
                {
                    QTest::mouseClick(LogButton(log, "Clear"), Qt::LeftButton);
                    // Clear empties the log but leaves it open; closing it is a separate step.
                    EXPECT_TRUE(log.isVisible());
                    QTest::mouseClick(LogButton(log, "Close"), Qt::LeftButton);
                });
    EXPECT_EQ(0, Table(bar)->rowCount());
    EXPECT_EQ(0, Log(bar)->MessageCount());
    EXPECT_EQ(0, Log(bar)->UnreadMessageCount());
    // An empty log still answers LastMessage, with a message that has no text.
    EXPECT_TRUE(Log(bar)->LastMessage().Text().empty());
    EXPECT_EQ(QStringLiteral("No unread messages"), MessageButton(bar)->toolTip());
    EXPECT_TRUE(ShowsImage(MessageButton(bar)->icon(), kGenericIcon));
}

TEST_F(MessageBarTest, QuestionGetsTheGenericIcon)
{
    MessageBar bar(nullptr);
    bar.ShowMessage(Message(Message::Question, "q", "why?"));
    QTableWidget* table = Table(bar);
    EXPECT_TRUE(ShowsImage(table->item(0, 0)->icon(), kGenericIcon));
    // A question shares its icon with the empty bar, so the tooltip is what names its kind.
    EXPECT_EQ(QStringLiteral("Question"), table->item(0, 0)->toolTip());
    EXPECT_TRUE(ShowsImage(MessageButton(bar)->icon(), kGenericIcon));
}

TEST_F(MessageBarTest, ReopenedLogTakesTheGeometryOfTheLastClosedOne)
{
    // Larger than the log's minimum of 600 by 400, so the minimum size cannot alter it.
    const QRect moved(40, 50, 700, 450);
    MessageBar first(nullptr);
    WithOpenLog(first,
                [&](QDialog& log)
                {
                    log.setGeometry(moved);
                    QTest::mouseClick(LogButton(log, "Close"), Qt::LeftButton);
                });

    // A second bar has a log dialog of its own, so the geometry has to pass from one dialog to
    // another and not merely survive in the first.
    MessageBar second(nullptr);
    QRect reopened;
    WithOpenLog(second,
                [&](QDialog& log)
                {
                    reopened = log.geometry();
                    QTest::mouseClick(LogButton(log, "Close"), Qt::LeftButton);
                });
    EXPECT_EQ(moved, reopened);
}

// The log's loop while the bar, or the window that owns the bar and the log, goes at once or
// later: the bar touches neither afterwards.
TEST_F(MessageBarTest, BarOrItsWindowGoneWhileTheLogRuns)
{
    struct Case
    {
        const char* name;
        // Chooses what is destroyed: the window, which takes bar and log with it, or the bar
        // alone, which leaves the log open.
        bool window;
        // False deletes inside the callback; true uses deleteLater, so the object goes once
        // control is back in the event loop.
        bool later;
    } const cases[] = {
        {"bar deleted", false, false},
        {"bar deleted later", false, true},
        {"window deleted", true, false},
        {"window deleted later", true, true},
    };
    for (const Case& c : cases)
    {
        // QPointer turns null when its object is destroyed, which lets the checks after the click
        // ask what is left without touching freed memory.
        QPointer<QWidget> window(new QWidget);
        QPointer<MessageBar> bar(new MessageBar(window));
        // Gives the bar an unread message and a running hide timer at the moment it is destroyed.
        bar->Warning(QStringLiteral("t"), QStringLiteral("x"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        bool acted = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               QDialog* log = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                               // A failed assertion leaves only this callback, so acted stays
                               // false and the check after the click reports the case by name.
                               ASSERT_NE(nullptr, log);
                               acted = true;
                               QObject* gone = c.window ? static_cast<QObject*>(window) : bar.data();
                               if (c.later)
                               {
                                   gone->deleteLater();
                               }
                               else
                               {
                                   delete gone;
                               }
                               // When the window goes, the log goes with it and its loop ends.
                               // When only the bar goes, the log would stay open and the click
                               // would never return, so it is rejected here.
                               if (!c.window)
                               {
                                   // after the deletion: the log stays with the window
                                   QMetaObject::invokeMethod(log, &QDialog::reject, Qt::QueuedConnection);
                               }
                           });
        // Returns only after the log's loop has ended, and by then the bar is gone in all four
        // cases; from here on it is reached through its QPointer alone.
        MessageButton(*bar)->click();
        EXPECT_TRUE(acted) << c.name;
        EXPECT_TRUE(bar.isNull()) << c.name;
        EXPECT_EQ(c.window, window.isNull()) << c.name;
        // Cleans up the window and its log in the bar cases; in the window cases the pointer is
        // null and delete does nothing.
        delete window;
    }
}
