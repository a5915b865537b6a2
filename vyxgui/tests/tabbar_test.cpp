/*
 * Checks a TabBar's widths, hit testing, selection, removal and painting, partly through signal
 * spies and partly through pixels of a grabbed image. Most positions rest on one layout: tabs 45
 * pixels wide with a spacing of 3, so a new tab starts every 48 pixels. The first tab added
 * becomes current and sends a signal, so tests that count later changes connect their spy after
 * adding the tabs. Plates without text keep the sampled pixels free of glyphs.
 */
#include <memory>

#include <QContextMenuEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/TabBar.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/QStringPrinter.h"
#include "vyxstyle/VYXColors.h"

using VyxGui::TabBar;

namespace
{

// Reaches the protected drawing helpers.
class OpenTabBar : public TabBar
{
public:
    using TabBar::DrawGradient;
    using TabBar::IndexFromPos;
};

// Gives the first argument of every emission in order, so a single comparison checks the number of
// signals and their values.
QList<int> Emitted(const QSignalSpy& spy)
{
    QList<int> indices;
    for (const QList<QVariant>& arguments : spy)
    {
        indices << arguments.at(0).toInt();
    }
    return indices;
}

QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

// A text at least the given number of pixels wide in the bar's font.
QString TextOfWidth(const QWidget& widget, int pixels)
{
    QString text;
    // Grows the text one letter at a time, so it overshoots by less than one 'W'. It relies on
    // that letter having a width above zero, and gives an empty text for zero pixels.
    while (widget.fontMetrics().horizontalAdvance(text) < pixels)
    {
        text += QLatin1Char('W');
    }
    return text;
}

class TabBarTest : public testing::Test
{
protected:
    // A shown bar of tabs without texts, so that only plates and lines are painted.
    void ShowBar(int tabs, int width = 200)
    {
        // Tab 0 is current afterwards. Three tabs take 3 * 48 = 144 of the default 200 pixels,
        // which leaves bare background on the right.
        for (int i = 0; i < tabs; ++i)
        {
            mBar.AddTab(QString());
        }
        mBar.resize(width, 20);
        mBar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mBar));
    }
    QImage Grab() { return mBar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Left edge of tab i with the default 45-pixel tabs and spacing 3.
    static int Left(int i) { return i * 48; }

    // Declared before the bar, so the style is in place when the bar is built and is destroyed
    // after it.
    VyxGuiTest::InstalledMetricsStyle mStyle;
    OpenTabBar mBar;
};

TEST_F(TabBarTest, TabsKeepTheFixedWidthUntilOneTabWidthIsSet)
{
    const QString wide = TextOfWidth(mBar, 200);
    const QString narrow = QStringLiteral("ab");
    // An item needs 24 pixels besides its text. The short text must fit into the remaining 36, or
    // its width would exceed the minimum of 60 expected below.
    ASSERT_LE(mBar.fontMetrics().horizontalAdvance(narrow), 60 - 24);

    mBar.AddTab(QIcon(), wide, 60, 120);
    mBar.AddTab(TabBar::Item(QIcon(), narrow, Qt::ItemIsEnabled, &mBar, 60, 120));
    // The range of 60 to 120 has no effect yet: while the bar's width is fixed, both ways of
    // adding a tab give 45.
    EXPECT_EQ(mBar.GetTabWidth(0), 45);
    EXPECT_EQ(mBar.GetTabWidth(1), 45);

    mBar.SetTabWidth(1, 50);
    EXPECT_EQ(mBar.GetTabWidth(1), 50);
    EXPECT_EQ(mBar.GetTabWidth(0), 45) << "earlier tabs keep their width";
    mBar.AddTab(QIcon(), wide, 60, 120);
    mBar.AddTab(QIcon(), narrow, 60, 120);
    // From here on the range counts. The wide text needs at least 200 + 24 pixels and is capped at
    // 120, while the short one is raised to 60.
    EXPECT_EQ(mBar.GetTabWidth(2), 120);
    EXPECT_EQ(mBar.GetTabWidth(3), 60);

    const TabBar::Item item(QIcon(), wide, Qt::ItemIsEnabled, &mBar, 60, 120);
    const QString elided = item.GetElidedText();
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
    // The capped width of 120 leaves 120 - 24 = 96 pixels for the text and its ellipsis.
    EXPECT_LE(mBar.fontMetrics().horizontalAdvance(elided), 96);
    EXPECT_EQ(TabBar::Item(QIcon(), narrow, Qt::ItemIsEnabled, &mBar, 60, 120).GetElidedText(), narrow);

    // A width below 1 neither fixes a tab nor ends the bar's fixed width.
    TabBar fresh;
    fresh.SetTabWidth(-1, 0);
    fresh.AddTab(QIcon(), wide, 60, 120);
    EXPECT_EQ(fresh.GetTabWidth(0), 45);
}

TEST_F(TabBarTest, ItemWidthRules)
{
    const QString wide = TextOfWidth(mBar, 200);
    // An invalid range gives the default width.
    EXPECT_EQ(TabBar::Item(QIcon(), wide, Qt::ItemIsEnabled, &mBar, 120, 60).GetWidth(), 45);
    // A range is invalid when its maximum is below its minimum, as above, but also when the
    // minimum is 0.
    EXPECT_EQ(TabBar::Item(QIcon(), wide, Qt::ItemIsEnabled, &mBar, 0, 60).GetWidth(), 45);
    // A fixed width elides to its room.
    TabBar::Item fixed(QIcon(), wide, Qt::ItemIsEnabled, &mBar, -1, -1);
    // The default width leaves 45 - 24 = 21 pixels for the text.
    EXPECT_LE(mBar.fontMetrics().horizontalAdvance(fixed.GetElidedText()), 45 - 24);
    // Without a metrics widget the text is never measured.
    TabBar::Item unmeasured(QIcon(), wide, Qt::ItemIsEnabled, nullptr, 60, 120);
    EXPECT_EQ(unmeasured.GetElidedText(), wide);
    // Without measuring there is no width to compute, so it stays -1 until one is set by hand.
    EXPECT_EQ(unmeasured.GetWidth(), -1);
    unmeasured.SetWidth(70);
    EXPECT_EQ(unmeasured.GetWidth(), 70);
    unmeasured.SetWidth(0);
    // A width of 0 is ignored and the earlier 70 stays.
    EXPECT_EQ(unmeasured.GetWidth(), 70);
}

TEST_F(TabBarTest, SizeHintCountsEveryTabWithItsSpacing)
{
    // An empty bar asks for no width but keeps its height.
    EXPECT_EQ(mBar.sizeHint(), QSize(0, 20));
    mBar.AddTab(QStringLiteral("One"));
    mBar.AddTab(QStringLiteral("Two"));
    // Two tabs of 45 + 3 pixels: the spacing behind the last tab is counted too.
    EXPECT_EQ(mBar.sizeHint(), QSize(96, 20));
    EXPECT_EQ(mBar.GetTabWidth(-1), -1);
    EXPECT_EQ(mBar.Text(-1), QString());
    EXPECT_EQ(mBar.Text(1), QStringLiteral("Two"));
}

TEST_F(TabBarTest, MouseSelectsFromATabsLeftmostColumnButNotInTheSpacing)
{
    ShowBar(3);
    QSignalSpy changed(&mBar, &TabBar::CurrentIndexChanged);

    // Tab 1 covers columns 48 to 92 and its spacing 93 to 95, so this click lands on its first
    // column.
    QTest::mouseClick(&mBar, Qt::LeftButton, {}, QPoint(Left(1), 10));
    EXPECT_EQ(mBar.GetCurrentIndex(), 1);
    QTest::mouseClick(&mBar, Qt::LeftButton, {}, QPoint(Left(2) - 1, 10)); // spacing
    QTest::mouseClick(&mBar, Qt::LeftButton, {}, QPoint(Left(3), 10));     // beyond the last tab
    QTest::mouseClick(&mBar, Qt::RightButton, {}, QPoint(Left(2), 10));
    // The clicks at columns 95 and 144 and the right click changed nothing, so the first click's
    // signal is still the only one.
    EXPECT_EQ(Emitted(changed), QList<int>({1}));
    // Column 92 belongs to the tab that is already current, so no signal follows. The IndexFromPos
    // check on the same column proves that it is a hit.
    QTest::mouseClick(&mBar, Qt::LeftButton, {}, QPoint(Left(2) - 4, 10)); // last column of tab 1
    EXPECT_EQ(Emitted(changed), QList<int>({1}));
    EXPECT_EQ(mBar.IndexFromPos(QPoint(Left(1) + 44, 100)), 1) << "only x counts";
}

TEST_F(TabBarTest, DisabledTabIsNeverHitButKeysReachIt)
{
    ShowBar(3);
    mBar.SetTabEnabled(1, false);
    EXPECT_FALSE(mBar.IsTabEnabled(1));
    // An index without a tab counts as not enabled.
    EXPECT_FALSE(mBar.IsTabEnabled(7));
    QSignalSpy changed(&mBar, &TabBar::CurrentIndexChanged);
    QSignalSpy menu(&mBar, &TabBar::ContextMenu);

    QTest::mouseClick(&mBar, Qt::LeftButton, {}, QPoint(Left(1) + 5, 10));
    EXPECT_EQ(mBar.GetCurrentIndex(), 0);
    QTest::mouseMove(&mBar, QPoint(Left(1) + 5, 10));
    // Row 3 is the top row of a plate that is not current, and a hover would show there as
    // Highlight1.
    EXPECT_EQ(Grab().pixel(Left(1), 3), VYXColors::TabBar::Inactive1.rgb()) << "no hover on a disabled tab";
    QContextMenuEvent onDisabled(QContextMenuEvent::Mouse, QPoint(Left(1) + 5, 10), QPoint(300, 400));
    QApplication::sendEvent(&mBar, &onDisabled);
    EXPECT_EQ(menu.count(), 0);

    // Arrow keys step by index without skipping disabled tabs. The six presses go 0, 1, 2, stay at
    // 2, then 1, 0 and stay at 0, which makes four signals.
    QTest::keyClick(&mBar, Qt::Key_Right);
    EXPECT_EQ(mBar.GetCurrentIndex(), 1);
    QTest::keyClick(&mBar, Qt::Key_Right);
    QTest::keyClick(&mBar, Qt::Key_Right); // on the last tab
    QTest::keyClick(&mBar, Qt::Key_Left);
    QTest::keyClick(&mBar, Qt::Key_Left);
    QTest::keyClick(&mBar, Qt::Key_Left); // on the first tab
    EXPECT_EQ(Emitted(changed), QList<int>({1, 2, 1, 0}));

    QContextMenuEvent onEnabled(QContextMenuEvent::Mouse, QPoint(Left(2) + 5, 10), QPoint(300, 400));
    QApplication::sendEvent(&mBar, &onEnabled);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toInt(), 2);
    // The global position of the event is passed on as it came, for the receiver to place its
    // menu.
    EXPECT_EQ(menu.at(0).at(1).toPoint(), QPoint(300, 400));
}

TEST_F(TabBarTest, FirstTabBecomesCurrentAndSetCurrentIndexClamps)
{
    QSignalSpy changed(&mBar, &TabBar::CurrentIndexChanged);
    EXPECT_EQ(mBar.GetCurrentIndex(), -1);
    mBar.AddTab(QStringLiteral("A"));
    mBar.AddTab(QStringLiteral("B"));
    // With two tabs, 9 is clamped to 1 and -4 to 0. The final 0 changes nothing and sends nothing,
    // so with the first tab's own signal the list is 0, 1, 0.
    mBar.SetCurrentIndex(9);
    mBar.SetCurrentIndex(-4);
    mBar.SetCurrentIndex(0);
    EXPECT_EQ(Emitted(changed), QList<int>({0, 1, 0}));
}

struct RemovalCase
{
    const char* name;
    int tabs;
    int current;
    int removed;
    // The index expected after the removal. It can stay the same although another tab has moved to
    // that position.
    int currentAfter;
    QList<int> emitted;
};

class TabRemoval : public testing::TestWithParam<RemovalCase>
{
};

TEST_P(TabRemoval, EmitsOnlyWhenTheTabAtTheCurrentPositionChanged)
{
    const RemovalCase& c = GetParam();
    TabBar bar;
    for (int i = 0; i < c.tabs; ++i)
    {
        bar.AddTab(QString::number(i));
    }
    // Set before the spy exists, so the spy holds nothing but the signals of the removal.
    bar.SetCurrentIndex(c.current);
    QSignalSpy changed(&bar, &TabBar::CurrentIndexChanged);
    EXPECT_TRUE(bar.RemoveTab(c.removed));
    EXPECT_EQ(bar.GetCurrentIndex(), c.currentAfter);
    EXPECT_EQ(Emitted(changed), c.emitted);
}

// Removing tab 0 of four while 3 is current moves the index to 2 without a signal, because the
// same tab stays current. Removing the current tab 1 of three keeps the index at 1 but sends it,
// because a different tab has moved there.
INSTANTIATE_TEST_SUITE_P(Cases, TabRemoval,
                         testing::Values(RemovalCase{"LeftOfCurrent", 4, 3, 0, 2, {}},
                                         RemovalCase{"RightNextLeftOfCurrent", 3, 1, 0, 0, {}},
                                         RemovalCase{"RightOfCurrent", 3, 0, 2, 0, {}},
                                         RemovalCase{"CurrentInTheMiddle", 3, 1, 1, 1, {1}},
                                         RemovalCase{"CurrentLast", 3, 2, 2, 1, {1}},
                                         // An empty bar ends with index 0 and says so.
                                         RemovalCase{"OnlyTab", 1, 0, 0, 0, {0}}),
                         [](const testing::TestParamInfo<RemovalCase>& info)
                         { return std::string(info.param.name); });

// The owner answers the signal of a removal by deleting the bar, or the window around it.
TEST(TabBarRemoval, ABarDeletedOnTheSignalIsNotTouched)
{
    for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
    {
        // The value also sets the number of tabs, removed + 1, so the removed tab is both the last
        // and the current one and its removal is sure to send the signal.
        for (const int removed : {0, 1}) // the only tab; the current last one
        {
            QPointer<QWidget> window(new QWidget);
            QPointer<TabBar> bar(new TabBar(window));
            for (int i = 0; i <= removed; ++i)
            {
                bar->AddTab(QString::number(i));
            }
            // Must come before the connection: for index 1 it sends the signal itself and would
            // delete the bar too early.
            bar->SetCurrentIndex(removed);
            QObject::connect(bar, &TabBar::CurrentIndexChanged,
                             [&bar, gone] { VyxGuiTest::Remove(gone, bar); });
            // The bar is destroyed inside this call, which still has to return true without using
            // its members again.
            EXPECT_TRUE(bar->RemoveTab(removed));
            EXPECT_TRUE(bar.isNull()) << DeletionName(gone) << " " << removed;
            // When the window was deleted along with the bar, the pointer is null and this does
            // nothing.
            delete window;
        }
    }
}

TEST(TabBarRemoval, InvalidIndexIsRefused)
{
    TabBar bar;
    EXPECT_FALSE(bar.RemoveTab(0));
    bar.AddTab(QStringLiteral("A"));
    // The index equals the count here, one past the last tab.
    EXPECT_FALSE(bar.RemoveTab(1));
    EXPECT_FALSE(bar.RemoveTab(-1));
    EXPECT_EQ(bar.GetCount(), 1);
}

TEST_F(TabBarTest, PaintsBackgroundBaseLinesAndPlates)
{
    ShowBar(3);
    mBar.SetCurrentIndex(1);
    QImage image = Grab();

    EXPECT_EQ(image.pixel(199, 5), Rgb(23, 23, 23));
    EXPECT_EQ(image.pixel(Left(1) - 1, 5), Rgb(23, 23, 23)) << "spacing";
    for (int x = 1; x <= 198; ++x)
    {
        // The loop also crosses the current tab, so it shows that the base lines are painted over
        // the bottom of its plate.
        ASSERT_EQ(image.pixel(x, 18), Rgb(71, 79, 95)) << x;
        ASSERT_EQ(image.pixel(x, 19), Rgb(46, 52, 62)) << x;
    }
    EXPECT_EQ(image.pixel(199, 19), Rgb(23, 23, 23));
    EXPECT_EQ(image.pixel(0, 19), Rgb(23, 23, 23));

    // The current plate spans rows 0 to 18, the others rows 3 to 17.
    EXPECT_EQ(image.pixel(Left(1), 0), VYXColors::TabBar::Active1.rgb());
    EXPECT_EQ(image.pixel(Left(1) + 1, 0), VYXColors::TabBar::Active2.rgb());
    EXPECT_EQ(image.pixel(Left(1) + 44, 0), VYXColors::TabBar::Active3.rgb());
    EXPECT_EQ(image.pixel(Left(0), 3), VYXColors::TabBar::Inactive1.rgb());
    EXPECT_EQ(image.pixel(Left(0), 2), Rgb(23, 23, 23));
    EXPECT_EQ(image.pixel(Left(0), 17), VYXColors::TabBar::Inactive7.rgb());
    EXPECT_EQ(image.pixel(Left(0) + 44, 17), VYXColors::TabBar::Inactive5.rgb());
    EXPECT_EQ(image.pixel(0, 18), Rgb(23, 23, 23)) << "column 0 lies outside the base lines";

    QTest::mouseMove(&mBar, QPoint(Left(2) + 5, 10));
    image = Grab();
    // A highlighted tab that is not current keeps its lower plate, so its first row is still 3.
    EXPECT_EQ(image.pixel(Left(2), 3), VYXColors::TabBar::Highlight1.rgb());
    EXPECT_EQ(image.pixel(Left(1), 0), VYXColors::TabBar::Active1.rgb());
    QTest::mouseMove(&mBar, QPoint(Left(1) + 5, 10));
    image = Grab();
    EXPECT_EQ(image.pixel(Left(1), 0), VYXColors::TabBar::Highlight1.rgb())
        << "a hovered current tab is tall";
    // Moving on to tab 1 has to repaint tab 2 without its highlight.
    EXPECT_EQ(image.pixel(Left(2), 3), VYXColors::TabBar::Inactive1.rgb());
    QEvent leave(QEvent::Leave);
    // Once the pointer has left, no tab is highlighted and the current plate returns to its normal
    // colour.
    QApplication::sendEvent(&mBar, &leave);
    EXPECT_EQ(Grab().pixel(Left(1), 0), VYXColors::TabBar::Active1.rgb());

    mBar.SetCurrentIndex(0);
    image = Grab();
    // The base lines start at column 1, so the plate of tab 0 shows its own corner at column 0.
    EXPECT_EQ(image.pixel(0, 18), VYXColors::TabBar::Active7.rgb())
        << "the current plate's bottom-left corner";
    EXPECT_EQ(image.pixel(1, 18), Rgb(71, 79, 95)) << "the base line covers the rest of its bottom row";
    mBar.SetCurrentIndex(1);

    // Disabling the whole bar switches both the current plate and the others to their disabled
    // colours.
    mBar.setEnabled(false);
    image = Grab();
    EXPECT_EQ(image.pixel(Left(1), 0), VYXColors::TabBar::ActiveDisabled1.rgb());
    EXPECT_EQ(image.pixel(Left(0), 3), VYXColors::TabBar::InactiveDisabled1.rgb());
}

struct GradientColumn
{
    const char* name;
    bool current;
    int column; // offset from the plate's left edge
    // First and last gradient row, both included: c1 is expected at top and c2 at bottom.
    int top;
    int bottom;
    QColor c1;
    QColor c2;
};

class TabBarGradient : public TabBarTest, public testing::WithParamInterface<GradientColumn>
{
};

TEST_P(TabBarGradient, ColumnFollowsTheLinearBlendRowByRow)
{
    const GradientColumn& g = GetParam();
    ShowBar(2);
    // The plate of tab 0 is measured in every case, so the column offset is also the x position in
    // the image. Selecting tab 1 instead makes that plate a normal one.
    mBar.SetCurrentIndex(g.current ? 0 : 1);
    const QImage image = Grab();
    // Rows 1 to 17 give n = 16 steps and 17 compared rows. The top must lie above the bottom,
    // since n is the divisor below.
    const int n = g.bottom - g.top;
    for (int k = 0; k <= n; ++k)
    {
        const double f = double(k) / n;
        // Adding 0.5 before the cut to int rounds to the nearest value. At k = 4 of 16, f is 0.25,
        // so a channel going from 100 to 60 gives 90.5 and becomes 90.
        const QRgb expected = qRgb(int(g.c1.red() * (1 - f) + g.c2.red() * f + 0.5),
                                   int(g.c1.green() * (1 - f) + g.c2.green() * f + 0.5),
                                   int(g.c1.blue() * (1 - f) + g.c2.blue() * f + 0.5));
        EXPECT_EQ(QColor(image.pixel(g.column, g.top + k)), QColor(expected)) << "row " << g.top + k;
    }
}

// The rows leave out each plate's first and last row, which have colours of their own: the current
// plate spans 0 to 18, hence 1 to 17, and the others 3 to 17, hence 4 to 16.
INSTANTIATE_TEST_SUITE_P(
    Plates, TabBarGradient,
    testing::Values(GradientColumn{"CurrentLeftEdge", true, 0, 1, 17, VYXColors::TabBar::Active8a,
                                   VYXColors::TabBar::Active8b},
                    GradientColumn{"CurrentInterior", true, 22, 1, 17, VYXColors::TabBar::Active9a,
                                   VYXColors::TabBar::Active9b},
                    GradientColumn{"CurrentRightEdge", true, 44, 1, 17, VYXColors::TabBar::Active4a,
                                   VYXColors::TabBar::Active4b},
                    GradientColumn{"OtherInterior", false, 1, 4, 16, VYXColors::TabBar::Inactive9a,
                                   VYXColors::TabBar::Inactive9b}),
    [](const testing::TestParamInfo<GradientColumn>& info) { return std::string(info.param.name); });

TEST_F(TabBarTest, GradientOverOneRowDrawsTheFirstColour)
{
    QImage image(10, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        // Covers columns 2 to 6 of row 1. Top and bottom are the same row, so a blend by row
        // distance would have 0 as its divisor, and the first colour is expected instead.
        mBar.DrawGradient(painter, QRect(2, 1, 5, 1), QColor(10, 20, 30), QColor(200, 210, 220));
        // The bottom, row 2, lies above the top, row 3, which gives a height of 2 - 3 + 1 = 0.
        mBar.DrawGradient(painter, QRect(QPoint(2, 3), QPoint(6, 2)), QColor(10, 20, 30), QColor(1, 2, 3));
    }
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(image.pixel(x, 1), x >= 2 && x <= 6 ? qRgb(10, 20, 30) : qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, 2), qRgb(0, 0, 0)) << "upside-down rectangle draws nothing";
    }
}

} // namespace
