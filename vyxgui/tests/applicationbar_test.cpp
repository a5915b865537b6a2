/*
 * Drives an ApplicationBar as its owner and the mouse would, then checks which indices it emits,
 * which tab is checked and where the tabs lie. The fixture builds a fresh bar for each test, and
 * the index calls and signals all work with a tab's position in order of adding, not its place on
 * screen. A QSignalSpy records the index signal and Emitted turns the record into a list of
 * integers to compare. Tests that depend on geometry, visibility or clicks show the bar before
 * they look at it.
 */
#include <QContextMenuEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "vyxgui/ApplicationBar.h"
#include "vyxgui/ApplicationTab.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::ApplicationBar;
using VyxGui::ApplicationTab;

namespace
{

// Takes the first argument of each recorded emission, oldest first, so one comparison covers the
// number, the order and the values of the signals.
QList<int> Emitted(const QSignalSpy& spy)
{
    QList<int> indices;
    for (const QList<QVariant>& arguments : spy)
    {
        indices << arguments.at(0).toInt();
    }
    return indices;
}

class ApplicationBarTest : public testing::Test
{
protected:
    // Passes 60 for both widths; the layout test counts on tabs exactly 60 wide.
    int Add(ApplicationBar::eTabType type, const QString& text)
    {
        return mBar.AddTab(type, QIcon(), text, 60, 60);
    }
    // Returns void because ASSERT_TRUE can be used only in functions that do. The 600 pixels leave
    // free space between a few 60 pixel tabs at either end.
    void Show()
    {
        mBar.resize(600, 30);
        mBar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mBar));
    }
    // Looks the label up by object name and gives null if no child carries it, so the clock test
    // asserts the pointer before using it.
    QLabel* Clock() { return mBar.findChild<QLabel*>(QStringLiteral("ApplicationBarClockLabel")); }

    // Declared before mBar, so it is constructed before the bar and destroyed after it.
    VyxGuiTest::InstalledMetricsStyle mStyle;
    ApplicationBar mBar;
};

TEST_F(ApplicationBarTest, NewTabsBecomeCheckedAndCurrent)
{
    QSignalSpy changed(&mBar, &ApplicationBar::CurrentIndexChanged);
    EXPECT_EQ(mBar.GetCurrentIndex(), -1);
    EXPECT_EQ(Add(ApplicationBar::TabTypeFirst, QStringLiteral("First")), 0);
    EXPECT_EQ(Add(ApplicationBar::TabTypeLeft, QStringLiteral("Left")), 1);
    EXPECT_EQ(Add(ApplicationBar::TabTypeRight, QStringLiteral("Right")), 2);
    // Each AddTab emits once, with the position of the tab just added.
    EXPECT_EQ(Emitted(changed), QList<int>({0, 1, 2}));
    EXPECT_EQ(mBar.GetCurrentIndex(), 2);
    EXPECT_TRUE(mBar.GetButtonForIndex(2)->isChecked());
    EXPECT_FALSE(mBar.GetButtonForIndex(0)->isChecked());

    EXPECT_EQ(mBar.GetButtonForIndex(0)->objectName(), QStringLiteral("ApplicationBarFirstControl"));
    EXPECT_EQ(mBar.GetButtonForIndex(1)->objectName(), QStringLiteral("ApplicationBarLeftControl"));
    EXPECT_EQ(mBar.GetButtonForIndex(2)->objectName(), QStringLiteral("ApplicationBarRightControl"));
    EXPECT_EQ(mBar.GetButtonForIndex(3), nullptr);
    EXPECT_EQ(mBar.GetButtonForIndex(-1), nullptr);

    changed.clear();
    mBar.SetCurrentIndex(0);
    mBar.SetCurrentIndex(0);
    // With three tabs the valid positions are 0 to 2, so 3 is the first one past the end.
    mBar.SetCurrentIndex(3);
    EXPECT_EQ(Emitted(changed), QList<int>({0, 0})) << "also when current already; invalid ignored";
    EXPECT_TRUE(mBar.GetButtonForIndex(0)->isChecked());

    changed.clear();
    // The QPointer turns null when the tab is destroyed. It is read right after RemoveTab with no
    // event loop in between, so a deferred deletion would fail here.
    QPointer<ApplicationTab> removed = mBar.GetButtonForIndex(0);
    EXPECT_TRUE(mBar.RemoveTab(0));
    EXPECT_TRUE(removed.isNull()) << "the bar deletes the tab";
    // Removing the current tab 0 moves Left to 0 and Right to 1. The last tab, Right, becomes
    // current and its new position is emitted.
    EXPECT_EQ(Emitted(changed), QList<int>({1}));
    EXPECT_TRUE(mBar.GetButtonForIndex(1)->isChecked());
    EXPECT_EQ(mBar.GetButtonForIndex(1)->text(), QStringLiteral("Right"));
    EXPECT_FALSE(mBar.RemoveTab(2));

    changed.clear();
    EXPECT_TRUE(mBar.RemoveTab(1));
    EXPECT_TRUE(mBar.RemoveTab(0));
    EXPECT_EQ(Emitted(changed), QList<int>({0})) << "nothing is left to check after the last";
    // The index stays at 0 once the bar is empty; it does not go back to the -1 of a new bar.
    EXPECT_EQ(mBar.GetCurrentIndex(), 0);
}

// The owner answers the signal of a new tab by deleting the bar, or the window around it.
TEST(ApplicationBar, ABarDeletedOnTheSignalOfANewTabIsNotTouched)
{
    // The slot runs inside AddTab, while the bar is still emitting. AddTab must therefore have its
    // result 0 ready and use no member after the signal.
    for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
    {
        QPointer<QWidget> window(new QWidget);
        QPointer<ApplicationBar> bar(new ApplicationBar(window));
        QObject::connect(bar, &ApplicationBar::CurrentIndexChanged,
                         [&bar, gone] { VyxGuiTest::Remove(gone, bar); });
        EXPECT_EQ(0, bar->AddTab(ApplicationBar::TabTypeFirst, QIcon(), QStringLiteral("A"), 60, 60));
        EXPECT_TRUE(bar.isNull()) << DeletionName(gone);
        // If the window has already gone, the QPointer is null and the delete does nothing;
        // otherwise it frees the window that is left.
        delete window;
    }
}

TEST_F(ApplicationBarTest, ClickingATabEmitsItsPositionEveryTime)
{
    Add(ApplicationBar::TabTypeLeft, QStringLiteral("A"));
    Add(ApplicationBar::TabTypeRight, QStringLiteral("B"));
    Add(ApplicationBar::TabTypeLeft, QStringLiteral("C"));
    Show();
    // Created after the tabs are added, so their own signals are not in the list.
    QSignalSpy changed(&mBar, &ApplicationBar::CurrentIndexChanged);

    ApplicationTab* first = mBar.GetButtonForIndex(0);
    QTest::mouseClick(first, Qt::LeftButton);
    // The second click hits a tab that is current already and still has to emit 0.
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(mBar.GetButtonForIndex(1), Qt::LeftButton);
    EXPECT_EQ(Emitted(changed), QList<int>({0, 0, 1}));
    EXPECT_EQ(mBar.GetCurrentIndex(), 1);
    EXPECT_TRUE(mBar.GetButtonForIndex(1)->isChecked());
    EXPECT_FALSE(first->isChecked());
}

TEST_F(ApplicationBarTest, LayoutLeftTabsInOrderRightTabsNewestNearestTheStretch)
{
    Add(ApplicationBar::TabTypeFirst, QStringLiteral("First"));
    Add(ApplicationBar::TabTypeRight, QStringLiteral("Older right"));
    Add(ApplicationBar::TabTypeLeft, QStringLiteral("Left"));
    Add(ApplicationBar::TabTypeRight, QStringLiteral("Newer right"));
    mBar.SetShowClock(true);
    Show();

    // Positions follow the order of adding: 0 First, 1 Older right, 2 Left, 3 Newer right. On
    // screen the order is First, Left, stretch, Newer right, Older right, clock.
    const int first = mBar.GetButtonForIndex(0)->x();
    const int left = mBar.GetButtonForIndex(2)->x();
    const int newerRight = mBar.GetButtonForIndex(3)->x();
    const int olderRight = mBar.GetButtonForIndex(1)->x();
    EXPECT_LT(first, left);
    EXPECT_LT(left + 60, newerRight) << "the stretch lies between the groups";
    EXPECT_LT(newerRight, olderRight);
    EXPECT_LT(olderRight, Clock()->x());
    // QRect::right() is left plus width minus 1, so a clock flush with the edge of a 600 pixel bar
    // ends at 599.
    EXPECT_EQ(Clock()->geometry().right(), mBar.width() - 1);
    EXPECT_EQ(mBar.GetButtonForIndex(0)->width(), 60);

    mBar.SetTabWidth(0, 90, 90);
    EXPECT_EQ(mBar.GetButtonForIndex(0)->minimumWidth(), 90);
    EXPECT_EQ(mBar.GetButtonForIndex(0)->maximumWidth(), 90);
    mBar.SetTabText(2, QStringLiteral("Renamed"));
    EXPECT_EQ(mBar.GetButtonForIndex(2)->text(), QStringLiteral("Renamed"));
    mBar.SetTabText(9, QStringLiteral("Ignored"));
}

TEST_F(ApplicationBarTest, ClockShowsTheTimeOfDayWhileSwitchedOn)
{
    QLabel* clock = Clock();
    ASSERT_NE(clock, nullptr);
    // Searched without a name, so a second QTimer below the bar could make this test watch the
    // wrong one.
    QTimer* timer = mBar.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    Show();
    EXPECT_EQ(clock->width(), 128);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_FALSE(timer->isActive());

    mBar.SetShowClock(true);
    EXPECT_TRUE(clock->isVisible());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // The label may stay empty until the timer first fires; 5000 ms leaves room for several ticks
    // of 1000 ms.
    ASSERT_TRUE(QTest::qWaitFor([clock] { return !clock->text().isEmpty(); }, 5000));
    // Hours run from 00 to 23, so 23:59:59 matches while 24:00:00 and 9:05:00 do not.
    const QRegularExpression timeOfDay(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    EXPECT_TRUE(timeOfDay.match(clock->text()).hasMatch()) << clock->text().toStdString();

    mBar.SetShowClock(false);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(ApplicationBarTest, TabColoursMakeItsStyleSheet)
{
    Add(ApplicationBar::TabTypeLeft, QStringLiteral("A"));
    ApplicationTab* tab = mBar.GetButtonForIndex(0);

    mBar.SetTabTextColor(0, QColor(255, 255, 255));
    EXPECT_EQ(tab->styleSheet(), QStringLiteral("color: #ffffff;"));
    // The border is added behind the text colour, which must survive. The components 0, 147 and
    // 221 are 00, 93 and dd in hexadecimal.
    mBar.SetTabBorderColor(0, QColor(0, 147, 221));
    EXPECT_EQ(tab->styleSheet(), QStringLiteral("color: #ffffff;border: 2px solid #0093dd;"));
    // An invalid colour takes its own part out of the sheet and leaves the other one standing.
    mBar.SetTabTextColor(0, QColor());
    EXPECT_EQ(tab->styleSheet(), QStringLiteral("border: 2px solid #0093dd;"));
    mBar.SetTabBorderColor(0, QColor());
    EXPECT_EQ(tab->styleSheet(), QString());
    mBar.SetTabBorderColor(5, QColor(1, 2, 3));
}

TEST_F(ApplicationBarTest, ContextMenuOnlyOverATab)
{
    Add(ApplicationBar::TabTypeLeft, QStringLiteral("A"));
    Add(ApplicationBar::TabTypeRight, QStringLiteral("B"));
    Show();
    QSignalSpy menu(&mBar, &ApplicationBar::ContextMenu);

    // With one tab at each end, the middle of the bar falls into the stretch, where there is no
    // tab.
    const QPoint middle(mBar.width() / 2, mBar.height() / 2);
    QContextMenuEvent outside(QContextMenuEvent::Mouse, middle, mBar.mapToGlobal(middle));
    QApplication::sendEvent(&mBar, &outside);
    EXPECT_EQ(menu.count(), 0);

    const QPoint onRight = mBar.GetButtonForIndex(1)->geometry().center();
    // The global position is deliberately unrelated to the tab, which proves that the signal
    // passes on the event's own value instead of mapping the local point.
    QContextMenuEvent inside(QContextMenuEvent::Mouse, onRight, QPoint(321, 654));
    QApplication::sendEvent(&mBar, &inside);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toInt(), 1);
    EXPECT_EQ(menu.at(0).at(1).toPoint(), QPoint(321, 654));
}

} // namespace
