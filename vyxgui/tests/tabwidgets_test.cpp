/*
 * Checks two tab widgets, one with settable tab widths and one with an optional plus tab and close
 * buttons, through tab geometry, signals and synthetic mouse events. Most tests add a few labels
 * as pages, trigger one action and compare the tab names or widths afterwards. The closing tests
 * also fix the order of events: the signal comes first, while the tab is still there, and the
 * removal follows. Slots may therefore delete the page or the whole widget in between, and the
 * tests expect the widget to cope with that.
 */
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/ExtendableTabWidget.h"
#include "vyxgui/StylableTabBar.h"
#include "vyxgui/StylableTabWidget.h"
#include "vyxgui/tests/Deletion.h"

using VyxGui::StylableTabBar;
using VyxGui::StylableTabWidget;
using VyxGui::CustomWidgets::ExtendableTabWidget;

namespace
{

// Reads the widths from the laid-out tab rectangles in index order, so it shows what the bar
// applies and not what was requested.
QList<int> TabWidths(const QTabWidget& tabs)
{
    QList<int> widths;
    for (int index = 0; index < tabs.count(); ++index)
    {
        widths.append(tabs.tabBar()->tabRect(index).width());
    }
    return widths;
}

// A shown tab widget with three tabs, wide enough for every tab.
struct ThreeTabs
{
    ThreeTabs()
    {
        for (const char* name : {"one", "two", "three"})
        {
            // addTab reparents the label, so the tab widget deletes it.
            tabs.addTab(new QLabel, QString::fromLatin1(name));
        }
        tabs.resize(800, 200);
        tabs.show();
    }
    StylableTabWidget tabs;
};

// Null when the tab has no button on its right side; tests use this to tell "no button" from
// "hidden button".
QWidget* CloseButton(const QTabWidget& tabs, int index)
{
    return tabs.tabBar()->tabButton(index, QTabBar::RightSide);
}

// False for a missing button as well as for a hidden one. isVisibleTo asks whether the button
// would show together with its parent, so the result does not depend on the window being on
// screen.
bool Shown(const QWidget* button)
{
    return button && button->isVisibleTo(button->parentWidget());
}

} // namespace

TEST(StylableTabWidget, TabsAre100WideUnlessAPerTabOrFixedWidthIsSet)
{
    ThreeTabs fixture;
    StylableTabWidget& tabs = fixture.tabs;
    EXPECT_EQ(QList<int>({100, 100, 100}), TabWidths(tabs));
    EXPECT_FALSE(tabs.tabBar()->drawBase());

    tabs.SetTabWidth(2, 150);
    EXPECT_EQ(QList<int>({100, 100, 150}), TabWidths(tabs));

    // Out of range or too narrow: nothing changes.
    for (const QPair<int, int>& ignored : QList<QPair<int, int>>{{3, 120}, {-1, 120}, {1, 0}, {1, -4}})
    {
        // Index 3 is one past the last tab and -1 is below the first; widths 0 and -4 are refused
        // for a valid tab.
        tabs.SetTabWidth(ignored.first, ignored.second);
        EXPECT_EQ(QList<int>({100, 100, 150}), TabWidths(tabs)) << ignored.first << " " << ignored.second;
    }

    // The fixed width overrides the 150 set for tab 2.
    tabs.SetFixedTabWidth(80);
    EXPECT_EQ(QList<int>({80, 80, 80}), TabWidths(tabs));
    // Zero and negative values do not switch the fixed width off, and a per-tab width set
    // meanwhile has no visible effect.
    tabs.SetFixedTabWidth(0);
    tabs.SetFixedTabWidth(-5);
    tabs.SetTabWidth(0, 150);
    EXPECT_EQ(QList<int>({80, 80, 80}), TabWidths(tabs));
    // Three tabs of 80 pixels make 240.
    EXPECT_GE(tabs.tabBar()->width(), 240) << "the bar takes the size of its tabs";
}

TEST(StylableTabWidget, PerTabWidthsStayWithThePosition)
{
    ThreeTabs fixture;
    StylableTabWidget& tabs = fixture.tabs;
    tabs.SetTabWidth(1, 130);
    // "three" moves from index 2 to 1 and takes the 130 set for that position, while "two", which
    // had it, is now at index 0 with 100.
    tabs.removeTab(0);
    EXPECT_EQ(QList<int>({100, 130}), TabWidths(tabs));
}

TEST(StylableTabWidget, RightClickNamesTheTabHitAndIsNeverPassedOn)
{
    ThreeTabs fixture;
    StylableTabBar* bar = qobject_cast<StylableTabBar*>(fixture.tabs.tabBar());
    ASSERT_NE(nullptr, bar);
    QSignalSpy barSpy(bar, &StylableTabBar::ContextMenu);
    QSignalSpy widgetSpy(&fixture.tabs, &StylableTabWidget::ContextMenu);

    const QPoint onSecond = bar->tabRect(1).center();
    // Unrelated to the local position, so the check below shows that the event's global position
    // is passed on and not recomputed.
    const QPoint global(500, 600);
    QContextMenuEvent onTab(QContextMenuEvent::Mouse, onSecond, global);
    QCoreApplication::sendEvent(bar, &onTab);
    ASSERT_EQ(1, widgetSpy.count());
    EXPECT_EQ(1, widgetSpy.at(0).at(0).toInt());
    EXPECT_EQ(global, widgetSpy.at(0).at(1).toPoint());

    // Five pixels right of the last tab. The assertion that follows confirms that no tab is hit
    // there.
    const QPoint beyondTabs(bar->tabRect(2).right() + 5, onSecond.y());
    ASSERT_LT(bar->tabAt(beyondTabs), 0);
    QContextMenuEvent onEmptySpace(QContextMenuEvent::Mouse, beyondTabs, global);
    // Sets the flag before sending, so the final check fails if the bar ignores the event.
    onEmptySpace.accept();
    QCoreApplication::sendEvent(bar, &onEmptySpace);
    // Still the one signal from the click on the tab; the empty space adds none.
    EXPECT_EQ(1, barSpy.count());
    EXPECT_TRUE(onEmptySpace.isAccepted()) << "the event must not travel on to the parent";
}

TEST(ExtendableTabWidget, PlusTabAsksForNewTabsThatAreAddedBeforeIt)
{
    // The arguments ask for a plus tab, no close buttons and a minimum of 0 tabs.
    ExtendableTabWidget tabs(true, false, 0, nullptr);
    tabs.resize(600, 200);
    tabs.show();
    EXPECT_EQ(QStringList{QStringLiteral("+")}, tabs.GetTabNames());
    EXPECT_EQ(20, tabs.tabBar()->tabRect(0).width());

    QSignalSpy plus(&tabs, &ExtendableTabWidget::PlusButtonClicked);
    // A press is enough; no release is sent.
    QTest::mousePress(tabs.tabBar(), Qt::RightButton, {}, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(1, plus.count()) << "any mouse button counts";

    QLabel* first = new QLabel;
    QLabel* second = new QLabel;
    tabs.AddTab(first, QStringLiteral("first"));
    tabs.AddTab(second, QStringLiteral("second"));
    EXPECT_EQ(QStringList({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("+")}),
              tabs.GetTabNames());
    // A new tab becomes current. The second lands at index 1 because the plus tab moves on to
    // index 2.
    EXPECT_EQ(1, tabs.currentIndex());
    EXPECT_EQ(second, tabs.currentWidget());
    EXPECT_EQ(20, tabs.tabBar()->tabRect(2).width());

    QTest::mousePress(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(1, plus.count()) << "only the last tab is the plus tab";
    QTest::mousePress(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(2).center());
    EXPECT_EQ(2, plus.count());
    EXPECT_EQ(nullptr, CloseButton(tabs, 0)) << "not closable";
}

TEST(ExtendableTabWidget, CloseButtonsShowAboveTheMinimumTabCountAndCloseTheirTab)
{
    ExtendableTabWidget tabs(true, true, 1, nullptr);
    tabs.resize(600, 200);
    tabs.show();
    QLabel* first = new QLabel;
    // Watches the page, to show below that closing its tab does not destroy it.
    QPointer<QLabel> second = new QLabel;
    tabs.AddTab(first, QStringLiteral("first"));
    // The plus tab does not count: with one page the number is not above the minimum of 1, so the
    // button is hidden. The second page makes both buttons show.
    EXPECT_FALSE(Shown(CloseButton(tabs, 0)));
    tabs.AddTab(second, QStringLiteral("second"));
    EXPECT_TRUE(Shown(CloseButton(tabs, 0)));
    EXPECT_TRUE(Shown(CloseButton(tabs, 1)));
    EXPECT_EQ(nullptr, CloseButton(tabs, 2)) << "the plus tab has none";
    EXPECT_EQ(QSize(10, 10), CloseButton(tabs, 1)->size());

    // The signal is overloaded, so the variant with the position has to be named.
    QSignalSpy closed(&tabs, qOverload<unsigned int>(&ExtendableTabWidget::CloseButtonClicked));
    // Runs during the signal, when "first", "second" and the plus tab must still be there, so the
    // position is valid for the slot.
    QObject::connect(&tabs, qOverload<unsigned int>(&ExtendableTabWidget::CloseButtonClicked),
                     [&](unsigned int) { EXPECT_EQ(3, tabs.count()) << "signalled before the removal"; });
    QTest::mouseClick(CloseButton(tabs, 1), Qt::LeftButton);
    ASSERT_EQ(1, closed.count());
    EXPECT_EQ(1u, closed.at(0).at(0).toUInt());
    EXPECT_EQ(QStringList({QStringLiteral("first"), QStringLiteral("+")}), tabs.GetTabNames());
    EXPECT_FALSE(second.isNull()) << "the page belongs to its owner";
    // Back at the minimum of one page, so its button is hidden again.
    EXPECT_FALSE(Shown(CloseButton(tabs, 0)));
    delete second;
}

TEST(ExtendableTabWidget, WithoutMinimumEveryCloseButtonStaysVisible)
{
    // No plus tab this time, so the single page is the last tab and still keeps its button, as 1
    // is above the minimum of 0.
    ExtendableTabWidget tabs(false, true, 0, nullptr);
    tabs.show();
    tabs.AddTab(new QLabel, QStringLiteral("only"));
    EXPECT_TRUE(Shown(CloseButton(tabs, 0)));
    EXPECT_EQ(QStringList{QStringLiteral("only")}, tabs.GetTabNames());
}

TEST(ExtendableTabWidget, PageDeletedOnTheCloseSignalTakesOnlyItsOwnTab)
{
    ExtendableTabWidget tabs(true, true, 0, nullptr);
    tabs.show();
    for (const char* name : {"a", "b", "c"})
    {
        tabs.AddTab(new QLabel, QString::fromLatin1(name));
    }
    // Deleting a page makes QTabWidget drop its tab at once. Position 1 then belongs to "c", so a
    // second removal by position after the signal would take the wrong tab.
    QObject::connect(&tabs, qOverload<unsigned int>(&ExtendableTabWidget::CloseButtonClicked),
                     [&](unsigned int position) { delete tabs.widget(static_cast<int>(position)); });
    QTest::mouseClick(CloseButton(tabs, 1), Qt::LeftButton);
    EXPECT_EQ(QStringList({QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("+")}),
              tabs.GetTabNames());
}

// The owner answers the close signal, or the change of the current tab that adding or closing
// a tab makes, by deleting the whole widget or the window around it: the widget touches
// nothing afterwards.
TEST(ExtendableTabWidget, AWidgetDeletedOnItsSignalsIsNotTouched)
{
    enum Road
    {
        CloseSignal,
        CurrentChangedByAdd
    };
    for (const Road road : {CloseSignal, CurrentChangedByAdd})
    {
        for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
        {
            QPointer<QWidget> window(new QWidget);
            QPointer<ExtendableTabWidget> tabs(new ExtendableTabWidget(true, true, 0, window));
            // Added before the slot is connected, so the changes of the current tab made here do
            // not delete the widget too early.
            for (const char* name : {"a", "b"})
            {
                tabs->AddTab(new QLabel, QString::fromLatin1(name));
            }
            window->show();
            auto remove = [&tabs, gone] { VyxGuiTest::Remove(gone, tabs); };
            if (road == CloseSignal)
            {
                QObject::connect(tabs, qOverload<unsigned int>(&ExtendableTabWidget::CloseButtonClicked),
                                 remove);
            }
            else
            {
                QObject::connect(tabs, &QTabWidget::currentChanged, remove);
            }
            if (road == CurrentChangedByAdd)
            {
                // The new tab becomes current, so currentChanged fires and the slot deletes the
                // widget while AddTab is still running.
                tabs->AddTab(new QLabel, QStringLiteral("c"));
            }
            else
            {
                static_cast<QAbstractButton*>(CloseButton(*tabs, 1))->click();
            }
            EXPECT_TRUE(tabs.isNull()) << road << " " << DeletionName(gone);
            // A null pointer, and so without effect, when the window was the one deleted.
            delete window;
        }
    }
}

TEST(ExtendableTabWidget, RemoveTabAndSetTabNameByText)
{
    ExtendableTabWidget tabs(true, false, 0, nullptr);
    // Declared after the tab widget and so destroyed before it: the page leaves its parent in
    // time, and the parent does not try to delete an object on the stack.
    QLabel page;
    tabs.AddTab(&page, QStringLiteral("page"));
    // The text has to match in case as well, and a miss is reported as false.
    EXPECT_FALSE(tabs.RemoveTab(QStringLiteral("Page")));

    // With the page at 0 and the plus tab at 1, index 2 is just past the end; both calls leave the
    // names alone.
    tabs.SetTabName(2, QStringLiteral("x"));
    tabs.SetTabName(-1, QStringLiteral("x"));
    EXPECT_EQ(QStringList({QStringLiteral("page"), QStringLiteral("+")}), tabs.GetTabNames());
    tabs.SetTabName(0, QStringLiteral("renamed"));

    // The plus tab is found by its text like any other tab and can be removed.
    EXPECT_TRUE(tabs.RemoveTab(QStringLiteral("+")));
    EXPECT_EQ(QStringList{QStringLiteral("renamed")}, tabs.GetTabNames());
    // Found under the new name, so the lookup uses the current text of the tab.
    EXPECT_TRUE(tabs.RemoveTab(QStringLiteral("renamed")));
    EXPECT_TRUE(tabs.GetTabNames().isEmpty());
}
