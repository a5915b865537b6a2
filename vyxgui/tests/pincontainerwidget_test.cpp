/*
 * Checks a side panel that can be pinned open or left to collapse to a narrow strip and expand
 * while the mouse is over it. The tests click its real buttons and send enter and leave events
 * straight to the panel, then read the size limits and margins that result. While unpinned, a
 * filter takes the hover events before the panel's own handlers, which CountingPanel makes
 * visible. Sizes depend on whether a style object exists, so the layout tests run once with one
 * and once without.
 */
#include <memory>

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/PinContainerWidget.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"

using VyxGui::PinContainerWidget;

namespace
{

// Counts what reaches the panel's own handlers past its filter.
class CountingPanel : public PinContainerWidget
{
public:
    explicit CountingPanel(QWidget* parent) : PinContainerWidget(QStringLiteral("Panel"), parent) {}
    // Gives the tests the base class's button, which they need for its state and for clicks.
    QPushButton* FoldButton() const { return mpFoldButton; }
    int mEnters = 0;
    int mLeaves = 0;

protected:
    void enterEvent(QEnterEvent* event) override
    {
        // Counted first and then passed on, so the base class behaves as usual.
        ++mEnters;
        PinContainerWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        ++mLeaves;
        PinContainerWidget::leaveEvent(event);
    }
};

// Inside a window, as a side panel is, so that its size limits never reach the window system.
struct HostedPanel
{
    // The window owns the panel through the parent link, so the reference needs no delete. The
    // window is declared first because the panel's creation uses it, and it is shown last so that
    // the panel appears with it.
    HostedPanel() : panel(*new CountingPanel(&window)) { window.show(); }
    QWidget window;
    CountingPanel& panel;
};

QPushButton* PinButton(const QWidget& panel)
{
    // Found by object name, so a renamed button gives null here.
    return panel.findChild<QPushButton*>(QStringLiteral("ButtonHeaderPin"));
}

void ClickPin(const QWidget& panel)
{
    QTest::mouseClick(PinButton(panel), Qt::LeftButton);
}

void SendEnter(QWidget& panel)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), panel.mapToGlobal(QPointF(1, 1)));
    // sendEvent returns only after the handlers have run, so the effect can be checked on the next
    // line. No real mouse pointer is needed.
    QCoreApplication::sendEvent(&panel, &enter);
}

void SendLeave(QWidget& panel)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
}

bool IsCollapsedVertically(const QWidget& panel, int spacing)
{
    // Equal limits fix the width. Despite the name it is the width that shrinks; in the horizontal
    // direction it is the height.
    return panel.minimumWidth() == spacing && panel.maximumWidth() == spacing;
}

// Spacing, EW(5) and EW(7) while no style object lives, and under the installed style's table.
struct Metrics
{
    bool installedStyle;
    int spacing;
    int minWidth;
    int maxWidth;
};

class PinContainerMetrics : public testing::TestWithParam<Metrics>
{
protected:
    void SetUp() override
    {
        if (GetParam().installedStyle)
        {
            // Created before the test builds its panel and destroyed after the panel is gone, so
            // the same metrics hold for the panel's whole life.
            mStyle.reset(new VyxGuiTest::InstalledMetricsStyle);
        }
    }
    std::unique_ptr<VyxGuiTest::InstalledMetricsStyle> mStyle;
};

} // namespace

TEST(PinContainerWidget, StartsPinnedWithoutLimitsOrMarginsAndNamesItsParts)
{
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;
    // A new panel is pinned, yet it has neither margins nor limits. They are first applied when
    // the pin button is clicked or a fold direction is set.
    EXPECT_EQ(QMargins(0, 0, 0, 0), panel.layout()->contentsMargins());
    EXPECT_EQ(0, panel.minimumWidth());
    EXPECT_EQ(QWIDGETSIZE_MAX, panel.maximumWidth());
    EXPECT_EQ(QWIDGETSIZE_MAX, panel.maximumHeight());

    ASSERT_NE(nullptr, PinButton(panel));
    EXPECT_TRUE(PinButton(panel)->isChecked());
    EXPECT_EQ(QSize(40, 40), PinButton(panel)->size());
    EXPECT_EQ(QStringLiteral("ButtonHeaderFold"), panel.FoldButton()->objectName());
    EXPECT_FALSE(panel.FoldButton()->isChecked());
    EXPECT_EQ(QStringLiteral("Fold/Unfold..."), panel.FoldButton()->toolTip());
    const QLabel* title = panel.findChild<QLabel*>(QStringLiteral("LabelPlayHeader"));
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(QStringLiteral("Panel"), title->text());
    EXPECT_EQ(40, title->height());
    EXPECT_EQ(Qt::ClickFocus, PinButton(panel)->focusPolicy());
}

TEST(PinContainerWidget, AddWidgetAppendsToTheContentColumnAndIgnoresNull)
{
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;
    // The second item of the panel's layout is the column that takes added widgets.
    QLayout* content = panel.layout()->itemAt(1)->layout();
    ASSERT_NE(nullptr, content);
    panel.AddWidget(nullptr);
    EXPECT_EQ(0, content->count());
    QLabel* first = new QLabel;
    QLabel* second = new QLabel;
    panel.AddWidget(first);
    panel.AddWidget(second);
    ASSERT_EQ(2, content->count());
    EXPECT_EQ(first, content->itemAt(0)->widget());
    EXPECT_EQ(second, content->itemAt(1)->widget());
    // The labels were made without a parent; adding them makes the panel their owner.
    EXPECT_EQ(&panel, first->parentWidget());
}

TEST_P(PinContainerMetrics, PinButtonCollapsesAndRestoresBeforeSignalling)
{
    const Metrics m = GetParam();
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;
    QList<QPair<bool, int>> signalled; // value and the maximum width at emission
    QObject::connect(&panel, &PinContainerWidget::SignalPin,
                     [&](bool value) { signalled.append(qMakePair(value, panel.maximumWidth())); });

    // The first click unpins and the second pins again. Without a style the width goes to exactly
    // 10 and then to the range 237 to 333, and the right margin returns only when pinned.
    ClickPin(panel);
    EXPECT_TRUE(IsCollapsedVertically(panel, m.spacing));
    EXPECT_EQ(QMargins(m.spacing, 0, 0, 0), panel.layout()->contentsMargins());

    ClickPin(panel);
    EXPECT_EQ(m.minWidth, panel.minimumWidth());
    EXPECT_EQ(m.maxWidth, panel.maximumWidth());
    EXPECT_EQ(QMargins(m.spacing, 0, m.spacing, 0), panel.layout()->contentsMargins());

    // The maximum recorded inside the slot is already the new one, so a receiver of the signal can
    // rely on the finished shape.
    const QList<QPair<bool, int>> expected{{false, m.spacing}, {true, m.maxWidth}};
    EXPECT_EQ(expected, signalled);
}

TEST_P(PinContainerMetrics, FoldDirectionsApplyThePinStateAtOnce)
{
    const Metrics m = GetParam();
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;
    // No click is needed: setting the direction applies the limits for the current pin state.
    // Horizontal and pinned means a minimum width only, with no maximum.
    panel.SetFoldDirectionHorizontal();
    EXPECT_EQ(m.minWidth, panel.minimumWidth());
    EXPECT_EQ(QWIDGETSIZE_MAX, panel.maximumWidth());
    EXPECT_EQ(QWIDGETSIZE_MAX, panel.maximumHeight());
    EXPECT_EQ(QMargins(m.spacing, 0, m.spacing, 0), panel.layout()->contentsMargins());

    ClickPin(panel);
    // Collapsed in this direction, the height is fixed and the margin moves from the left to the
    // top.
    EXPECT_EQ(m.spacing, panel.minimumHeight());
    EXPECT_EQ(m.spacing, panel.maximumHeight());
    EXPECT_EQ(QMargins(0, m.spacing, 0, 0), panel.layout()->contentsMargins());

    // Changing direction while unpinned moves the collapse over to the width at once.
    panel.SetFoldDirectionVertical();
    EXPECT_TRUE(IsCollapsedVertically(panel, m.spacing));
    EXPECT_EQ(QMargins(m.spacing, 0, 0, 0), panel.layout()->contentsMargins());

    panel.SetFoldDirectionHorizontal();
    ClickPin(panel);
    panel.SetFoldDirectionVertical();
    EXPECT_EQ(m.minWidth, panel.minimumWidth());
    EXPECT_EQ(m.maxWidth, panel.maximumWidth());
}

INSTANTIATE_TEST_SUITE_P(Styles, PinContainerMetrics,
                         testing::Values(Metrics{false, 10, 237, 333}, Metrics{true, 6, 216, 304}),
                         [](const testing::TestParamInfo<Metrics>& info)
                         { return info.param.installedStyle ? "InstalledStyle" : "NoStyle"; });

TEST(PinContainerWidget, UnpinnedPanelExpandsOnHoverAndCollapsesHalfASecondAfterLeaving)
{
    // The spacing that applies without a style object, as in the first row of the parameter list
    // above.
    const int spacing = 10;
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;

    // Pinned: the panel's own handlers see everything.
    SendEnter(panel);
    SendLeave(panel);
    EXPECT_EQ(1, panel.mEnters);
    EXPECT_EQ(1, panel.mLeaves);

    ClickPin(panel);
    ASSERT_TRUE(IsCollapsedVertically(panel, spacing));
    SendEnter(panel);
    EXPECT_EQ(237, panel.minimumWidth());
    EXPECT_EQ(333, panel.maximumWidth());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), panel.mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(&panel, &move)) << "the filter consumes moves";

    // Out and back within the delay: stays expanded.
    SendLeave(panel);
    // 100 ms is within the delay of half a second. The 600 ms that follow run past the point where
    // the first leave would have collapsed the panel, so a leave that was still pending would
    // show.
    QTest::qWait(100);
    SendEnter(panel);
    QTest::qWait(600);
    EXPECT_EQ(333, panel.maximumWidth());

    // Staying out collapses it, not before the delay.
    QElapsedTimer clock;
    // Started before the leave event, so the measured time cannot come out shorter than the real
    // delay.
    clock.start();
    SendLeave(panel);
    EXPECT_EQ(333, panel.maximumWidth());
    EXPECT_TRUE(QTest::qWaitFor([&] { return IsCollapsedVertically(panel, spacing); }, 3000));
    // The bound lies a little under 500 ms, since a timer may fire slightly early. The 3000 ms
    // above only limit the wait on a slow machine.
    EXPECT_GE(clock.elapsed(), 450);

    EXPECT_EQ(1, panel.mEnters) << "unpinned, the filter consumes enter events";
    EXPECT_EQ(1, panel.mLeaves) << "unpinned, the filter consumes leave events";
}

TEST(PinContainerWidget, PinningWhileLeavingKeepsThePinnedShapeWhenTheTimerFires)
{
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;
    ClickPin(panel);
    SendEnter(panel);
    // Starts the delay to collapse; the pin click below comes before it has run out.
    SendLeave(panel);
    // Attached after the unpinning click, so the single signal expected is the one for pinning.
    // The timer must not add another.
    QSignalSpy pin(&panel, &PinContainerWidget::SignalPin);
    ClickPin(panel);
    QTest::qWait(700);
    EXPECT_EQ(237, panel.minimumWidth());
    EXPECT_EQ(333, panel.maximumWidth());
    EXPECT_EQ(1, pin.count());
}

TEST(PinContainerWidget, FoldClicksAreRelayedAndPinButtonCanBeHidden)
{
    HostedPanel hosted;
    CountingPanel& panel = hosted.panel;
    QSignalSpy fold(&panel, &PinContainerWidget::SignalFold);
    QTest::mouseClick(panel.FoldButton(), Qt::LeftButton);
    QTest::mouseClick(panel.FoldButton(), Qt::LeftButton);
    // Checking the button from code is not a click and must not be relayed, so the count stays at
    // 2.
    panel.FoldButton()->setChecked(true);
    ASSERT_EQ(2, fold.count());
    EXPECT_TRUE(fold.at(0).at(0).toBool());
    EXPECT_FALSE(fold.at(1).at(0).toBool());

    EXPECT_TRUE(panel.IsPinButtonVisible());
    panel.ShowPinButton(false);
    EXPECT_FALSE(panel.IsPinButtonVisible());
    // Hiding the button does not change the pin state it holds.
    EXPECT_TRUE(PinButton(panel)->isChecked());
    panel.ShowPinButton(true);
    EXPECT_TRUE(panel.IsPinButtonVisible());

    panel.SetSpacing(17);
    EXPECT_EQ(17, panel.GetSpacing());
}
