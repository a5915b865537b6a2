/*
 * Drives the audio routing matrix with synthetic clicks, wheel turns and keys, then checks the
 * resulting configuration, selection, tool tips and painted pixels. The fixture installs fixed
 * style metrics, and Make shows a widget for a given configuration; the helpers turn cell indices
 * into pixel positions through the widget's own WidgetRect, so layout is pinned down in one test
 * and the others build on it. A recurring subject is the implicit diagonal: with no stored routing
 * the widget treats input n as going to output n, and the first edit of the matrix writes that
 * diagonal into the configuration.
 */
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "vyxcore/audio/tests/RoutingTestSupport.h"
#include "vyxgui/media/AudioRoutingWidget.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxstyle/VYXColors.h"

using VyxCore::AudioRoutingConfig;
using VyxGui::AudioRoutingWidget;

namespace
{

using namespace VyxAudioTest;
using Selection = AudioRoutingWidget::WidgetSelection;

// Without reset the configuration stays as constructed, with its channels muted, as the mute
// button test shows by toggling them once to false. The routings are pairs of (input, output) and
// gain in decibels, added after the reset so that it cannot discard them.
AudioRoutingConfig Config(int inputs, int outputs, bool reset,
                          std::vector<std::pair<Route, double>> routings = {})
{
    AudioRoutingConfig config(inputs, outputs);
    if (reset)
    {
        config.ResetConfig();
    }
    for (const auto& routing : routings)
    {
        config.AddRouting(routing.first.first, routing.first.second, routing.second);
    }
    return config;
}

// Widgets sized by the installed style's metrics, shown on the offscreen screen.
class RoutingWidget : public testing::Test
{
protected:
    // A second call replaces the widget and destroys the former one, so a reference returned
    // earlier must not be used after it.
    AudioRoutingWidget& Make(const AudioRoutingConfig& config)
    {
        mWidget = std::make_unique<AudioRoutingWidget>(config);
        mWidget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mWidget.get()));
        return *mWidget;
    }

    // For mute and solo buttons just one of the two indices matters; callers pass 0 for the other.
    QPoint Centre(AudioRoutingWidget::WidgetType type, int input, int output) const
    {
        return mWidget->WidgetRect(type, input, output).center();
    }

    void Click(int input, int output, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(mWidget.get(), button, modifiers,
                          Centre(AudioRoutingWidget::WidgetRouting, input, output));
    }

    void ClickButton(AudioRoutingWidget::WidgetType type, int index)
    {
        // Input buttons are indexed by row and output buttons by column, so the index goes into
        // one coordinate and the other stays 0.
        const bool input =
            type == AudioRoutingWidget::WidgetInputMute || type == AudioRoutingWidget::WidgetInputSolo;
        QTest::mouseClick(mWidget.get(), Qt::LeftButton, Qt::NoModifier,
                          Centre(type, input ? index : 0, input ? 0 : index));
    }

    // Turns the wheel over cell (0, 0) whatever is selected. The gain change goes to the
    // selection, not to the cell under the pointer, so tests select first.
    void Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF position = Centre(AudioRoutingWidget::WidgetRouting, 0, 0);
        QWheelEvent event(position, mWidget->mapToGlobal(position), QPoint(), angleDelta, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mWidget.get(), &event);
    }

    // Sends the double click alone, without the press that precedes a real one. That press would
    // add or select a routing and hide what the double click itself does.
    void DoubleClick(int input, int output)
    {
        const QPointF position = Centre(AudioRoutingWidget::WidgetRouting, input, output);
        QMouseEvent event(QEvent::MouseButtonDblClick, position, mWidget->mapToGlobal(position),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(mWidget.get(), &event);
    }

    // Declared before the widget so that it is installed first and outlives it: members are
    // destroyed in reverse order.
    VyxGuiTest::InstalledMetricsStyle mStyle;
    std::unique_ptr<AudioRoutingWidget> mWidget;
};

TEST_F(RoutingWidget, SizesItselfFromTheStyleMetrics)
{
    AudioRoutingWidget& widget = Make(Config(2, 2, false));
    // Cells start at (158, 52) and repeat every 36 pixels, so two of them give 158 + 72 = 230 by
    // 52 + 72 = 124.
    EXPECT_EQ(QSize(230, 124), widget.size());
    EXPECT_EQ(QSize(230, 124), widget.minimumSize());

    // The points probe edges: cell (1, 1) starts at (194, 88) and is 32 pixels wide and high, so
    // (225, 119) is its last pixel. Column 0 covers x 158 to 189, which puts 191 in the gap. An
    // empty selection stands for no element.
    const struct
    {
        QPoint point;
        Selection expected;
    } cases[] = {
        {{0, 52}, {AudioRoutingWidget::WidgetInputMute, 0, 0, {}}},
        {{127, 83}, {AudioRoutingWidget::WidgetInputMute, 0, 0, {}}},
        {{140, 100}, {AudioRoutingWidget::WidgetInputSolo, 1, 0, {}}},
        {{130, 60}, {}}, // between mute and solo
        {{170, 10}, {AudioRoutingWidget::WidgetOutputMute, 0, 0, {}}},
        {{200, 30}, {AudioRoutingWidget::WidgetOutputSolo, 0, 1, {}}},
        {{170, 23}, {}}, // between the output buttons
        {{158, 52}, {AudioRoutingWidget::WidgetRouting, 0, 0, {}}},
        {{225, 119}, {AudioRoutingWidget::WidgetRouting, 1, 1, {}}},
        {{191, 60}, {}}, // between two cells
        {{100, 10}, {}}, // top-left corner
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, widget.FindWidget(c.point.x(), c.point.y()))
            << c.point.x() << ", " << c.point.y();
    }
    EXPECT_EQ(QRect(194, 88, 32, 32), widget.WidgetRect(AudioRoutingWidget::WidgetRouting, 1, 1));
    EXPECT_EQ(QRect(), widget.WidgetRect(AudioRoutingWidget::WidgetNone, 0, 0));

    // cells follow the widget's size
    widget.resize(158 + 3 * 50, 124);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return widget.width() == 308; }));
    // The 150 pixels right of the headers are shared by two outputs: 75 each, of which 4 are gap,
    // leaving 71. The height is unchanged, so rows stay 32 high.
    EXPECT_EQ(QRect(158 + 75, 52, 71, 32), widget.WidgetRect(AudioRoutingWidget::WidgetRouting, 0, 1));
}

TEST(RoutingWidgetWithoutStyle, UsesTheBuiltInMetrics)
{
    // A plain TEST without the fixture, so no metrics style is installed. The cells still repeat
    // every 36 pixels, but the headers are smaller.
    AudioRoutingWidget widget{AudioRoutingConfig(2, 2)};
    EXPECT_EQ(QPoint(114, 36), widget.WidgetRect(AudioRoutingWidget::WidgetRouting, 0, 0).topLeft());
    EXPECT_EQ(QSize(114 + 72, 36 + 72), widget.size());
}

TEST_F(RoutingWidget, LeftClickMaterialisesTheDiagonalAndAddsTheRouting)
{
    AudioRoutingWidget& widget = Make(Config(2, 3, false));
    Click(0, 2);
    const AudioRoutingConfig config = widget.GetConfig();
    // Two inputs and three outputs have a diagonal of two routings. Both are stored along with the
    // clicked one, so the routing the user saw before the click is kept.
    EXPECT_EQ(Routes({{0, 0}, {1, 1}, {0, 2}}), Stored(config));
    // Storing the diagonal leaves the mutes of outputs 0 and 1 as they were; output 2 is unmuted
    // because it was given a routing by hand.
    EXPECT_TRUE(config.GetOutputMute(0));
    EXPECT_TRUE(config.GetOutputMute(1));
    EXPECT_FALSE(config.GetOutputMute(2));
    EXPECT_EQ(0.0, Gain(config, 0, 2));
    EXPECT_EQ(QList<Selection>({{AudioRoutingWidget::WidgetRouting, 0, 2, {}}}), widget.GetSelection());
}

TEST_F(RoutingWidget, RightClickRemovesAndMutesTheEmptiedOutput)
{
    AudioRoutingWidget& widget = Make(Config(2, 2, true));
    Click(1, 1, Qt::RightButton);
    AudioRoutingConfig config = widget.GetConfig();
    // Nothing was stored before the click, so the diagonal is written first and (1, 1) is then
    // taken out of it, leaving (0, 0).
    EXPECT_EQ(Routes({{0, 0}}), Stored(config));
    EXPECT_TRUE(config.GetOutputMute(1));
    EXPECT_FALSE(config.GetOutputMute(0));

    // an empty cell only clears the selection
    Click(0, 0);
    // The left click before this selects the stored (0, 0) without altering it, so there is a
    // selection to clear and the configuration must still equal the earlier copy.
    Click(0, 1, Qt::RightButton);
    EXPECT_EQ(config, widget.GetConfig());
    EXPECT_TRUE(widget.GetSelection().isEmpty());
}

TEST_F(RoutingWidget, ButtonsToggleMuteAndSolo)
{
    AudioRoutingWidget& widget = Make(Config(2, 2, false));
    ClickButton(AudioRoutingWidget::WidgetInputMute, 1);
    // The channels of a configuration that was not reset start muted, so the first click unmutes.
    EXPECT_FALSE(widget.GetConfig().GetInputMute(1));
    ClickButton(AudioRoutingWidget::WidgetInputMute, 1);
    EXPECT_TRUE(widget.GetConfig().GetInputMute(1));
    ClickButton(AudioRoutingWidget::WidgetOutputMute, 0);
    EXPECT_FALSE(widget.GetConfig().GetOutputMute(0));

    ClickButton(AudioRoutingWidget::WidgetInputSolo, 1);
    // Solo is a single index per side, with -1 for none. Clicking another channel moves it, and
    // clicking the soloed channel clears it.
    EXPECT_EQ(1, widget.GetConfig().GetInputSolo());
    ClickButton(AudioRoutingWidget::WidgetInputSolo, 0);
    EXPECT_EQ(0, widget.GetConfig().GetInputSolo());
    ClickButton(AudioRoutingWidget::WidgetInputSolo, 0);
    EXPECT_EQ(-1, widget.GetConfig().GetInputSolo());
    ClickButton(AudioRoutingWidget::WidgetOutputSolo, 1);
    EXPECT_EQ(1, widget.GetConfig().GetOutputSolo());
    ClickButton(AudioRoutingWidget::WidgetOutputSolo, 1);
    EXPECT_EQ(-1, widget.GetConfig().GetOutputSolo());
    // Mute and solo buttons do not write the implicit diagonal; that is left to edits of the
    // matrix.
    EXPECT_TRUE(Stored(widget.GetConfig()).empty());
}

// One wheel scenario: the starting gain in decibels, the direction as 1 or -1, and the gain
// expected after each successive notch, so the length of the list sets how many notches are sent.
struct WheelSteps
{
    const char* name;
    double start;
    bool shift;
    int direction;
    std::vector<double> gains;
};

// GoogleTest prints a parameter through this function; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const WheelSteps& steps, std::ostream* out)
{
    *out << steps.name;
}

class WheelOnSelectedRouting : public RoutingWidget, public testing::WithParamInterface<WheelSteps>
{
};

TEST_P(WheelOnSelectedRouting, StepsTheGain)
{
    const WheelSteps& steps = GetParam();
    Make(Config(1, 1, true, {{{0, 0}, steps.start}}));
    // Selects the stored routing, which the wheel needs; the click keeps its starting gain.
    Click(0, 0);
    if (steps.shift)
    {
        // Shift is pressed as a key and also set on the wheel events, as both happen when a user
        // holds it.
        QTest::keyPress(mWidget.get(), Qt::Key_Shift, Qt::ShiftModifier);
    }
    for (double expected : steps.gains)
    {
        Wheel(QPoint(0, 120 * steps.direction), steps.shift ? Qt::ShiftModifier : Qt::NoModifier);
        // Compared after every notch, as each step size depends on the gain reached so far. The
        // tolerant comparison allows for sums of 0.1 that are not exact in binary.
        EXPECT_DOUBLE_EQ(expected, Gain(mWidget->GetConfig(), 0, 0));
    }
    if (steps.shift)
    {
        QTest::keyRelease(mWidget.get(), Qt::Key_Shift, Qt::NoModifier);
    }
}

// Coarse steps grow with the distance from zero. Going down, -5.5 loses 1 and -6.5 loses 2; from
// -12 the step is 4, from -24 it is 8 and from -48 it is 16. Below -80 comes -145, the floor, and
// 6 is the ceiling; the repeated last values check that a further notch stays there.
INSTANTIATE_TEST_SUITE_P(
    RoutingWidget, WheelOnSelectedRouting,
    testing::Values(
        WheelSteps{"UpToTheMaximum", 0, false, 1, {1, 2, 3, 4, 5, 6, 6}},
        WheelSteps{"FineUp", 0, true, 1, {0.1, 0.2}},
        WheelSteps{
            "DownToSilence", -10, false, -1, {-12, -16, -20, -24, -32, -40, -48, -64, -80, -145, -145}},
        WheelSteps{"UpFromSilence", -145, false, 1, {-80, -64}},
        WheelSteps{"FineUpFromSilence", -145, true, 1, {-94}},
        WheelSteps{"FineDownStaysOnWholeDecibels", -12, true, -1, {-12}},
        WheelSteps{"FineUpFromBelowMinusTwelve", -13, true, 1, {-12}},
        WheelSteps{"DownNearZero", -5.5, false, -1, {-6.5, -8.5}}),
    [](const testing::TestParamInfo<WheelSteps>& info) { return std::string(info.param.name); });

TEST_F(RoutingWidget, WheelTakesTheDominantAxis)
{
    // A coarse step at -10 is 2 decibels, so a notch up gives -8 and a notch down -12. In the case
    // (30, -120) the vertical part is larger and decides; a zero delta must leave the gain alone.
    const struct
    {
        QPoint delta;
        Qt::KeyboardModifiers modifiers;
        double gain;
    } cases[] = {{{0, 120}, Qt::NoModifier, -8},
                 {{120, 0}, Qt::AltModifier, -8}, // X11 moves the delta to x while Alt is held
                 {{-120, 0}, Qt::NoModifier, -12},
                 {{30, -120}, Qt::NoModifier, -12},
                 {{0, 0}, Qt::NoModifier, -10}};
    for (const auto& c : cases)
    {
        // A new widget for each case, so every one starts at -10 with nothing selected.
        Make(Config(1, 1, true, {{{0, 0}, -10}}));
        Click(0, 0);
        Wheel(c.delta, c.modifiers);
        EXPECT_EQ(c.gain, Gain(mWidget->GetConfig(), 0, 0)) << c.delta.x() << ", " << c.delta.y();
    }

    // without a selection the wheel changes nothing
    Make(Config(1, 1, true, {{{0, 0}, -10}}));
    Wheel(QPoint(0, 120));
    EXPECT_EQ(-10.0, Gain(mWidget->GetConfig(), 0, 0));
}

TEST_F(RoutingWidget, ControlClickTogglesSelectionAndControlASelectsAll)
{
    AudioRoutingWidget& widget = Make(Config(2, 2, true, {{{0, 0}, 0}, {{1, 1}, 0}, {{0, 1}, 0}}));
    const Selection cell00{AudioRoutingWidget::WidgetRouting, 0, 0, {}};
    const Selection cell11{AudioRoutingWidget::WidgetRouting, 1, 1, {}};
    Click(0, 0);
    // Control adds to the selection, which keeps the order of the clicks. The same click on a
    // selected cell takes it out again, and a plain click replaces the whole selection.
    Click(1, 1, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(QList<Selection>({cell00, cell11}), widget.GetSelection());
    Click(0, 0, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(QList<Selection>({cell11}), widget.GetSelection());
    Click(0, 0);
    EXPECT_EQ(QList<Selection>({cell00}), widget.GetSelection());

    // A alone does nothing; Ctrl+A first materialises the diagonal
    Make(Config(2, 2, false));
    // The second Make has destroyed the widget behind the local reference, so from here on the
    // test goes through mWidget.
    QTest::keyClick(mWidget.get(), Qt::Key_A);
    EXPECT_TRUE(mWidget->GetSelection().isEmpty());
    EXPECT_TRUE(Stored(mWidget->GetConfig()).empty());
    QTest::keyClick(mWidget.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Routes({{0, 0}, {1, 1}}), Stored(mWidget->GetConfig()));
    EXPECT_EQ(QList<Selection>({cell00, cell11}), mWidget->GetSelection());
    // wheel on the whole selection
    Wheel(QPoint(0, -120));
    // The pointer was over (0, 0), yet both selected routings drop from 0 to -1.
    EXPECT_EQ(-1.0, Gain(mWidget->GetConfig(), 0, 0));
    EXPECT_EQ(-1.0, Gain(mWidget->GetConfig(), 1, 1));
}

TEST_F(RoutingWidget, DoubleClickResetsOnlyStoredRoutings)
{
    Make(Config(2, 2, true));
    const AudioRoutingConfig before = mWidget->GetConfig();
    // Cell (1, 1) lies on the implicit diagonal but is not stored, so there is no gain to reset
    // and the diagonal must not be written either.
    DoubleClick(1, 1);
    EXPECT_EQ(before, mWidget->GetConfig());

    Make(Config(2, 2, true, {{{1, 0}, -10}}));
    DoubleClick(1, 0);
    EXPECT_EQ(0.0, Gain(mWidget->GetConfig(), 1, 0));
    // The reset touches the gain alone: no other routing appears beside (1, 0).
    EXPECT_EQ(Routes({{1, 0}}), Stored(mWidget->GetConfig()));
}

TEST_F(RoutingWidget, ToolTipsNameTheElement)
{
    Make(Config(2, 2, false));
    const QString routingText = QStringLiteral(
        "Routing element\n - left-click to add/select\n - right-click to remove\n - double-click to reset\n"
        " - scroll for volume tuning\n - hold [shift] for finer volume tuning");
    // Cell (1, 1) has the routing text through the implicit diagonal, although nothing is stored.
    // Cell (0, 1) is off the diagonal and has none.
    const struct
    {
        AudioRoutingWidget::WidgetType type;
        int input;
        int output;
        QString text;
    } cases[] = {
        {AudioRoutingWidget::WidgetInputMute, 1, 0, QStringLiteral("Mutes input channel")},
        {AudioRoutingWidget::WidgetInputSolo, 0, 0, QStringLiteral("Mutes all but this input channel")},
        {AudioRoutingWidget::WidgetOutputMute, 0, 1, QStringLiteral("Mutes output channel")},
        {AudioRoutingWidget::WidgetOutputSolo, 0, 0, QStringLiteral("Mutes all but this output channel")},
        {AudioRoutingWidget::WidgetRouting, 1, 1, routingText},
        {AudioRoutingWidget::WidgetRouting, 0, 1, QString()}};
    for (const auto& c : cases)
    {
        const QPoint position = Centre(c.type, c.input, c.output);
        QHelpEvent event(QEvent::ToolTip, position, mWidget->mapToGlobal(position));
        // The event counts as handled with or without a text, so the accepted flag is what tells
        // whether a tip was shown.
        EXPECT_TRUE(QApplication::sendEvent(mWidget.get(), &event));
        EXPECT_EQ(!c.text.isEmpty(), event.isAccepted()) << c.type;
        if (!c.text.isEmpty())
        {
            EXPECT_EQ(c.text, QToolTip::text()) << c.type;
        }
    }
    // once a routing is stored, the implicit diagonal no longer explains itself
    Click(0, 1);
    const QPoint position = Centre(AudioRoutingWidget::WidgetRouting, 1, 0);
    QHelpEvent event(QEvent::ToolTip, position, mWidget->mapToGlobal(position));
    QApplication::sendEvent(mWidget.get(), &event);
    EXPECT_FALSE(event.isAccepted());
}

// Pixels of the cell whose colour lies near the given one.
int NearPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    // QRect's bottom and right are the last rows and columns inside it, hence the inclusive
    // comparisons. Widget coordinates match image pixels at a device pixel ratio of 1.
    for (int y = area.top(); y <= area.bottom(); ++y)
    {
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            // The differences of the three channels are added up, and alpha is ignored: 10 + 15 +
            // 10 = 35 counts as near, 20 + 10 + 10 = 40 does not. This leaves room for blended
            // edges.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
            {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(RoutingWidget, PaintsGainRingsForActiveRoutingsAndTheSelectedGain)
{
    // output 1 muted: its routing is stored but not in effect
    AudioRoutingConfig config = Config(2, 3, true, {{{0, 0}, -12}, {{1, 1}, -12}});
    config.SetOutputMute(1, true);
    // The third output gives (1, 1) a free neighbour on its right, where the gain label can
    // appear.
    AudioRoutingWidget& widget = Make(config);
    const auto cell = [&](int input, int output)
    { return widget.WidgetRect(AudioRoutingWidget::WidgetRouting, input, output); };

    QImage image = widget.grab().toImage();
    EXPECT_GT(NearPixels(image, cell(0, 0), VYXColors::Peakmeter::LowNormal), 0);
    EXPECT_EQ(0, NearPixels(image, cell(1, 1), VYXColors::Peakmeter::LowNormal));
    // Nothing is selected yet, so the cell that will hold the label must lack its colour;
    // otherwise the check after the click would prove nothing.
    EXPECT_EQ(0, NearPixels(image, cell(1, 2), VYXColors::Peakmeter::MidNormal));

    // the selected routing's gain label sits in the free cell to its right, in its level's colour
    Click(1, 1);
    image = widget.grab().toImage();
    EXPECT_GT(NearPixels(image, cell(1, 2), VYXColors::Peakmeter::MidNormal), 0);
    // This cell had no ring while output 1 was muted. The click has brought its routing into
    // effect as well as selecting it.
    EXPECT_GT(NearPixels(image, cell(1, 1), VYXColors::Peakmeter::LowNormal), 0);
    // no label where the neighbour holds a routing from the same input
    Click(0, 1);
    // The click before this stored a routing at (0, 1). Selecting (0, 0) now finds its right
    // neighbour taken, and the label is left out.
    Click(0, 0);
    image = widget.grab().toImage();
    EXPECT_EQ(0, NearPixels(image, cell(0, 1), VYXColors::Peakmeter::MidNormal));
}

// Records the areas that reach the paint handler.
class PaintRecordingRoutingWidget : public AudioRoutingWidget
{
public:
    using AudioRoutingWidget::AudioRoutingWidget;
    std::vector<QRect> mPainted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Recorded before the base class paints, so the entry is the area requested by the event.
        mPainted.push_back(event->rect());
        AudioRoutingWidget::paintEvent(event);
    }
};

TEST_F(RoutingWidget, ClickBesideTheElementsRepaintsAClearedSelection)
{
    // Built directly, as Make creates the plain widget class. The fixture's style still applies,
    // so the cell positions are the ones checked in the size test.
    PaintRecordingRoutingWidget widget(Config(2, 2, true, {{{0, 0}, 0}}));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier,
                      widget.WidgetRect(AudioRoutingWidget::WidgetRouting, 0, 0).center());
    ASSERT_EQ(1, widget.GetSelection().size());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !widget.mPainted.empty(); }));
    // Emptied so that the wait after the next click is met by a later paint.
    widget.mPainted.clear();

    // the gap between two cells
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(192, 60));
    EXPECT_TRUE(widget.GetSelection().isEmpty());
    // A repaint asked for with update() arrives through the event loop, so the test has to wait
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !widget.mPainted.empty(); }));
    // The painted area must cover the cell that lost its selection, or the old highlight would
    // stay on screen.
    EXPECT_TRUE(widget.mPainted.back().contains(widget.WidgetRect(AudioRoutingWidget::WidgetRouting, 0, 0)));
}

} // namespace
