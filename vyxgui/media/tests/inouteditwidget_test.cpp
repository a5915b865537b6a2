/*
 * Drives the in/out/duration panel the way a user and its owner do, and checks sizes, enabled
 * states, shortcuts, signals and typed frames. The tests reach the panel's parts through
 * findChildren and address them by index, so they depend on the order in which the panel creates
 * its children. Frames set by the owner stay silent, while typed ones come back through the
 * frame-changed signals. The two typing tests run tables over the three editors and gather
 * mismatches into one list, so a single run shows more than the first failure.
 */
#include <QApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vyxcore/timecode/SimpleTimecodeConverter.h"
#include "vyxgui/ToolButton.h"
#include "vyxgui/media/InOutEditWidget.h"
#include "vyxgui/media/TimecodeEdit.h"
#include "vyxgui/media/tests/TimecodeTypingSupport.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"

using VyxGui::InOutEditWidget;
using VyxGui::TimecodeEdit;
using VyxGui::ToolButton;
using VyxTimecodeTest::EditEnd;

namespace
{

// Puts a panel with a 25 frames per second converter on a window that is not shown until a test
// asks for it. The window owns the panel as its Qt parent, so mPanel is a plain pointer and is not
// deleted here. Member order matters: mWindow is destroyed first and takes the panel along, while
// mConverter and mStyle, declared before it, are still alive.
class InOutEdit : public testing::Test
{
protected:
    InOutEdit()
    {
        mConverter.SetFrameRateAndDropFrame(25000, false);
        mPanel = new InOutEditWidget(&mWindow, &mConverter);
    }

    // The panel's children of one kind and object name, in creation order.
    template <typename T> QList<T*> Children(const char* objectName) const
    {
        return mPanel->findChildren<T*>(QLatin1String(objectName));
    }

    // The search also goes through nested children and lists siblings in creation order, so a
    // button added to the panel in between shifts the indices used throughout these tests.
    QList<ToolButton*> Buttons() const { return mPanel->findChildren<ToolButton*>(); }
    // in, out, duration, in marker ... as created: IN OUT DUR GO GO marker marker marker end.
    ToolButton* Button(int index) const { return Buttons().at(index); }

    VyxGuiTest::InstalledMetricsStyle mStyle;
    VyxCore::SimpleTimecodeConverter mConverter;
    QWidget mWindow;
    InOutEditWidget* mPanel;
};

TEST_F(InOutEdit, SizesFollowTheStyleMetrics)
{
    // The expected widths belong together: a 42 wide button, a 44 wide marker and an 86 wide GO
    // add up to the 172 of the IN and OUT editors, and 42 + 44 + 174 gives the 260 of the duration
    // editor. A changed metric has to keep both sums.
    const QList<TimecodeEdit*> editors = Children<TimecodeEdit>("TimecodeEditTrim");
    ASSERT_EQ(3, editors.size());
    EXPECT_EQ(QSize(172, 44), editors.at(0)->size());
    EXPECT_EQ(QSize(172, 44), editors.at(1)->size());
    EXPECT_EQ(QSize(260, 44), editors.at(2)->size());
    EXPECT_EQ(TimecodeEdit::TypeOffset, editors.at(2)->GetType());

    const QList<ToolButton*> buttons = Buttons();
    ASSERT_EQ(9, buttons.size());
    const struct
    {
        const char* text;
        const char* name;
        QSize size;
    } expected[] = {{"IN", "ButtonTimecodeLeft", {42, 22}},  {"OUT", "ButtonTimecodeLeft", {42, 22}},
                    {"DUR", "ButtonTimecodeLeft", {42, 22}}, {"GO", "ButtonTimecodeRight", {86, 22}},
                    {"GO", "ButtonTimecodeRight", {86, 22}}, {"", "ButtonTimecodeCenter", {44, 22}},
                    {"", "ButtonTimecodeCenter", {44, 22}},  {"", "ButtonTimecodeCenter", {44, 22}},
                    {"", "ButtonTimecodeRight", {174, 22}}};
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].text, buttons.at(i)->text());
        EXPECT_EQ(expected[i].name, buttons.at(i)->objectName());
        EXPECT_EQ(expected[i].size, buttons.at(i)->size());
        // Indices 5 to 7 are the markers for in, out and duration, the buttons that hold a checked
        // state.
        EXPECT_EQ(i >= 5 && i <= 7, buttons.at(i)->isCheckable());
    }
    // The duration button starts disabled because its marker starts unchecked.
    EXPECT_FALSE(buttons.at(2)->isEnabled());
    EXPECT_EQ(QMargins(5, 4, 5, 4), mPanel->layout()->contentsMargins());
    EXPECT_TRUE(mPanel->CheckPointers());
}

// Each key on a panel placed straight on a window and on one nested a level deeper.
TEST(InOutEditShortcuts, KeysEmitTheirSignalsInTheWindow)
{
    VyxGuiTest::InstalledMetricsStyle style;
    const struct
    {
        Qt::Key key;
        void (InOutEditWidget::*signal)();
    } keys[] = {
        {Qt::Key_I, &InOutEditWidget::SignalSetIn},         {Qt::Key_E, &InOutEditWidget::SignalSetIn},
        {Qt::Key_Q, &InOutEditWidget::SignalGoIn},          {Qt::Key_D, &InOutEditWidget::SignalDeleteIn},
        {Qt::Key_O, &InOutEditWidget::SignalSetOut},        {Qt::Key_R, &InOutEditWidget::SignalSetOut},
        {Qt::Key_W, &InOutEditWidget::SignalGoOut},         {Qt::Key_F, &InOutEditWidget::SignalDeleteOut},
        {Qt::Key_G, &InOutEditWidget::SignalDeleteDuration}};
    for (const bool nested : {false, true})
    {
        SCOPED_TRACE(nested ? "nested" : "on the window");
        // A new window for each round. It sits on the stack and deletes the panel, and the widget
        // between them when nested, at the end of the round, so no shortcut of the first round can
        // compete for a key in the second.
        QWidget window;
        QWidget* parent = &window;
        if (nested)
        {
            parent = new QWidget(&window);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(parent);
        }
        // The keys have to work without a converter, so none is given. In the nested round the
        // panel is built before it joins its parent's layout, and its shortcuts must still answer
        // for the whole window.
        auto* panel = new InOutEditWidget(parent, nullptr);
        if (nested)
        {
            auto* layout = new QVBoxLayout(parent);
            layout->addWidget(panel);
        }
        EXPECT_TRUE(panel->CheckPointers());
        window.show();
        // Qt matches shortcuts against the active window, so a key sent before the activation has
        // arrived would emit nothing.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // A focused editor keeps plain letters for typing.
        if (QWidget* focused = QApplication::focusWidget())
        {
            focused->clearFocus();
        }
        for (const auto& entry : keys)
        {
            QSignalSpy spy(panel, entry.signal);
            QTest::keyClick(&window, entry.key);
            EXPECT_EQ(1, spy.size()) << QKeySequence(entry.key).toString().toStdString();
        }
        // A disabled duration part takes the keys with it.
        ASSERT_TRUE(panel->SetGuiState(true, false));
        QSignalSpy setIn(panel, &InOutEditWidget::SignalSetIn);
        QTest::keyClick(&window, Qt::Key_I);
        EXPECT_EQ(0, setIn.size());
    }
}

// Without a parent the panel refuses both state changes and leaves itself as it was: the first
// button stays enabled after SetGuiState(false, false), and no caption appears after
// ShowButtons(false). Callers have to look at the returned bool, as nothing else tells them.
TEST(InOutEditShortcuts, PanelWithoutParentHasNone)
{
    VyxGuiTest::InstalledMetricsStyle style;
    InOutEditWidget panel(nullptr, nullptr);
    EXPECT_FALSE(panel.CheckPointers());
    EXPECT_FALSE(panel.SetGuiState(false, false));
    EXPECT_FALSE(panel.ShowButtons(false));
    EXPECT_TRUE(panel.findChildren<ToolButton*>().at(0)->isEnabled());
    EXPECT_FALSE(panel.findChildren<TimecodeEdit*>().at(0)->IsCaptionVisible());
}

TEST_F(InOutEdit, ShortcutsGoWithThePanel)
{
    // One shortcut for each of the nine keys I, E, Q, D, O, R, W, F and G. The search is
    // recursive, so they count whether the window or the panel is their parent.
    EXPECT_EQ(9, mWindow.findChildren<QShortcut*>().size());
    // Deleting a child takes it off its parent's list, so mWindow does not delete it a second
    // time. mPanel dangles from here on and must not be used in the rest of the test.
    delete mPanel;
    EXPECT_TRUE(mWindow.findChildren<QShortcut*>().isEmpty());
}

// The same button has two meanings, chosen by its marker. With the marker unchecked a click asks
// the owner to set the point; with it checked a click asks for deletion and unchecks the marker,
// so the next click would set again.
TEST_F(InOutEdit, InAndOutButtonsSetOrDeleteByTheirMarker)
{
    const struct
    {
        int button;
        int marker;
        void (InOutEditWidget::*set)();
        void (InOutEditWidget::*remove)();
    } groups[] = {{0, 5, &InOutEditWidget::SignalSetIn, &InOutEditWidget::SignalDeleteIn},
                  {1, 6, &InOutEditWidget::SignalSetOut, &InOutEditWidget::SignalDeleteOut}};
    for (const auto& group : groups)
    {
        QSignalSpy set(mPanel, group.set);
        QSignalSpy remove(mPanel, group.remove);
        Button(group.button)->click();
        EXPECT_EQ(1, set.size());
        EXPECT_EQ(0, remove.size());
        Button(group.marker)->setChecked(true);
        Button(group.button)->click();
        // Still one from the first click: a deleting click must not emit the set signal as well.
        EXPECT_EQ(1, set.size());
        EXPECT_EQ(1, remove.size());
        EXPECT_FALSE(Button(group.marker)->isChecked());
    }
}

TEST_F(InOutEdit, DurationButtonFollowsItsMarker)
{
    ToolButton* duration = Button(2);
    ToolButton* marker = Button(7);
    QSignalSpy remove(mPanel, &InOutEditWidget::SignalDeleteDuration);
    // Checking the duration marker is what enables the duration button. A click on that button
    // then undoes both and asks once for deletion, so it cannot be clicked twice in a row.
    marker->click();
    EXPECT_TRUE(marker->isChecked());
    EXPECT_TRUE(duration->isEnabled());
    duration->click();
    EXPECT_FALSE(marker->isChecked());
    EXPECT_FALSE(duration->isEnabled());
    EXPECT_EQ(1, remove.size());
}

TEST_F(InOutEdit, GuiStateWithoutDurationLeavesItsPartsOff)
{
    // The first argument switches the panel as a whole, the second the duration part.
    ASSERT_TRUE(mPanel->SetGuiState(true, false));
    const QList<TimecodeEdit*> editors = mPanel->findChildren<TimecodeEdit*>();
    EXPECT_TRUE(editors.at(0)->isEnabled());
    EXPECT_TRUE(editors.at(1)->isEnabled());
    EXPECT_FALSE(editors.at(2)->isEnabled());
    // All buttons but the duration button (2) and its marker (7). The wide button at 8 stays
    // usable although it is created last.
    for (int i : {0, 1, 3, 4, 5, 6, 8})
    {
        EXPECT_TRUE(Button(i)->isEnabled()) << i;
    }
    EXPECT_FALSE(Button(2)->isEnabled());
    EXPECT_FALSE(Button(7)->isEnabled());
    // The shortcuts go off together, the ones for IN and OUT too, even though their buttons stay
    // enabled.
    for (const QShortcut* shortcut : mWindow.findChildren<QShortcut*>())
    {
        EXPECT_FALSE(shortcut->isEnabled());
    }

    ASSERT_TRUE(mPanel->SetGuiState(true, true));
    EXPECT_TRUE(editors.at(2)->isEnabled());
    EXPECT_TRUE(mWindow.findChildren<QShortcut*>().at(0)->isEnabled());
    // Turning the duration part on again does not enable this button by itself, as its marker is
    // still unchecked.
    EXPECT_FALSE(Button(2)->isEnabled());
    // The first argument wins: with false the duration editor goes off although the second
    // argument is true.
    ASSERT_TRUE(mPanel->SetGuiState(false, true));
    EXPECT_FALSE(editors.at(0)->isEnabled());
    EXPECT_FALSE(editors.at(2)->isEnabled());
}

TEST_F(InOutEdit, HiddenButtonsGiveCaptionedEditors)
{
    // isVisible is false for any child of a window that is not shown. Without this the loop over
    // the hidden buttons would prove nothing, and the last check for a visible button would fail.
    mWindow.show();
    ASSERT_TRUE(mPanel->ShowButtons(false));
    const QList<TimecodeEdit*> editors = mPanel->findChildren<TimecodeEdit*>();
    const char* captions[] = {"IN", "OUT", "DURATION"};
    for (int i = 0; i < 3; ++i)
    {
        // The editor grows by the height of a button: 44 + 22 = 66. The caption margin then is 66
        // * 0.3 = 19.8, cut to 19.
        EXPECT_EQ(66, editors.at(i)->height());
        EXPECT_TRUE(editors.at(i)->IsCaptionVisible());
        EXPECT_EQ(captions[i], editors.at(i)->GetCaptionText());
        // The caption's room above the digits.
        EXPECT_EQ(int(66 * 0.3), editors.at(i)->textMargins().top());
    }
    for (ToolButton* button : Buttons())
    {
        EXPECT_FALSE(button->isVisible());
    }
    ASSERT_TRUE(mPanel->ShowButtons(true));
    EXPECT_EQ(44, editors.at(0)->height());
    EXPECT_FALSE(editors.at(0)->IsCaptionVisible());
    EXPECT_EQ(0, editors.at(0)->textMargins().top());
    EXPECT_TRUE(Button(0)->isVisible());
}

TEST_F(InOutEdit, OnlyTypedValuesAreReported)
{
    QSignalSpy in(mPanel, &InOutEditWidget::SignalFrameInChanged);
    QSignalSpy duration(mPanel, &InOutEditWidget::SignalFrameDurationChanged);
    // Setting from code must not emit, or an owner that answers the signal by setting the frame
    // would be called back by its own update.
    mPanel->SetInFrame(100);
    mPanel->SetDurationFrame(50);
    EXPECT_EQ(100, mPanel->GetInFrame());
    EXPECT_EQ(50, mPanel->GetDurationFrame());
    EXPECT_TRUE(in.isEmpty());
    EXPECT_TRUE(duration.isEmpty());

    TimecodeEdit* inEdit = mPanel->findChildren<TimecodeEdit*>().at(0);
    EXPECT_EQ("00:00:04:00", inEdit->text());
    // The selection makes the typed digits replace the old text. Digits fill from the right: 210
    // reads as 2 seconds and 10 frames, 2 * 25 + 10 = 60.
    inEdit->selectAll();
    QTest::keyClicks(inEdit, QStringLiteral("210"));
    QTest::keyClick(inEdit, Qt::Key_Return);
    ASSERT_EQ(1, in.size());
    EXPECT_EQ(60, in.at(0).at(0).toLongLong());
    EXPECT_EQ(60, mPanel->GetInFrame());
    // The getter was called just before, so this shows that reading a finished edit does not
    // report it again.
    EXPECT_EQ(1, in.size());
}

// Values typed key by key into the three editors, ended with Return or by leaving the box: the
// frame kept is reported once (nothing when it is the frame shown before), read back by the
// panel, and the editor then shows it in its own spelling.
TEST(InOutEditTyping, TypedValuesAreKeptReportedAndShown)
{
    VyxGuiTest::InstalledMetricsStyle style;
    VyxCore::SimpleTimecodeConverter converter;
    converter.SetFrameRateAndDropFrame(25000, false);
    // A frame part above the rate carries over: 130 is 1 second and 30 frames, 25 + 30 = 55, shown
    // as 00:00:02:05. A minus sign is dropped in all three editors, the duration included. An hour
    // is 3600 * 25 = 90000. An emptied box keeps -1 and shows dashes.
    const struct
    {
        VyxCore::TimecodeConverter::Mode mode;
        const char* keys;
        VORN_QUAD kept;
        const char* shown;
    } cases[] = {
        {VyxCore::TimecodeConverter::ModeTimecode, "100", 25, "00:00:01:00"},
        {VyxCore::TimecodeConverter::ModeTimecode, "130", 55, "00:00:02:05"},
        {VyxCore::TimecodeConverter::ModeTimecode, "-210", 60, "00:00:02:10"},
        {VyxCore::TimecodeConverter::ModeTimecode, "00:00:04:00", 100, "00:00:04:00"},
        {VyxCore::TimecodeConverter::ModeTimecode, "1:00:00:00", 90000, "01:00:00:00"},
        {VyxCore::TimecodeConverter::ModeTimecode, "0", 0, "00:00:00:00"},
        {VyxCore::TimecodeConverter::ModeFrames, "007", 7, "7"},
        {VyxCore::TimecodeConverter::ModeFrames, "-12", 12, "12"},
        {VyxCore::TimecodeConverter::ModeFrames, "100", 100, "100"},
        {VyxCore::TimecodeConverter::ModeFrames, "", -1, "---"},
    };
    using Signal = void (InOutEditWidget::*)(long long);
    // Indexed by editor, so the order must match the creation order of the editors: in, out,
    // duration.
    const Signal reportSignals[] = {&InOutEditWidget::SignalFrameInChanged, &InOutEditWidget::SignalFrameOutChanged,
                              &InOutEditWidget::SignalFrameDurationChanged};
    int typedCount = 0;
    QStringList wrong;
    for (const EditEnd end : {EditEnd::Return, EditEnd::FocusOut})
    {
        auto* pPanel = new InOutEditWidget(nullptr, &converter);
        VyxTimecodeTest::TypingWindow window(pPanel);
        ASSERT_TRUE(window.IsActive());
        const QList<TimecodeEdit*> editors = pPanel->findChildren<TimecodeEdit*>();
        ASSERT_EQ(3, editors.size());
        for (const auto& c : cases)
        {
            // The panel works on this same converter, so the mode is changed before the frames are
            // set below and the editors start from text in the new mode.
            converter.SetMode(c.mode);
            for (int e = 0; e < 3; ++e)
            {
                // One panel serves all cases of a round, so each run starts again from 100. The
                // two cases that type frame 100 rely on this: they keep the frame already shown
                // and must report nothing.
                pPanel->SetInFrame(100);
                pPanel->SetOutFrame(100);
                pPanel->SetDurationFrame(100);
                QSignalSpy reported(pPanel, reportSignals[e]);
                VyxTimecodeTest::TypeTimecodeKeys(editors.at(e), QString::fromLatin1(c.keys));
                // No characters means no key press, which would leave 100 in place. Backspace is
                // the key that empties the box.
                if (*c.keys == '\0')
                {
                    QTest::keyClick(editors.at(e), Qt::Key_Backspace);
                }
                window.End(editors.at(e), end);
                ++typedCount;
                // Read before the reports are counted, so a getter that reported the value a
                // second time would fail the check for a single report.
                const VORN_QUAD panelFrame = e == 0   ? pPanel->GetInFrame()
                                             : e == 1 ? pPanel->GetOutFrame()
                                                      : pPanel->GetDurationFrame();
                const bool once = c.kept == 100 ? reported.isEmpty()
                                                : reported.size() == 1 &&
                                                      reported.at(0).at(0).toLongLong() == c.kept;
                if (!once || panelFrame != c.kept || editors.at(e)->text() != QLatin1String(c.shown))
                {
                    wrong.append(QStringLiteral("editor %1 %2: %3 kept %4, %5 reports, shows %6")
                                     .arg(e)
                                     .arg(QLatin1String(VyxTimecodeTest::EditEndName(end)),
                                          QLatin1String(c.keys))
                                     .arg(panelFrame)
                                     .arg(reported.size())
                                     .arg(editors.at(e)->text()));
                }
            }
        }
    }
    EXPECT_EQ(0, wrong.size()) << "of " << typedCount << ", e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

} // namespace

namespace
{

// Escape goes back to the frame the editor showed when the edit began: the owner's newest one,
// set while the editor had the focus, and it reports nothing when that is the frame held. The
// owner answers the IN and OUT buttons (which take no focus) as a player does.
TEST(InOutEditTyping, EscapeGoesBackToTheOwnersNewestFrame)
{
    VyxGuiTest::InstalledMetricsStyle style;
    VyxCore::SimpleTimecodeConverter converter;
    converter.SetFrameRateAndDropFrame(25000, false);
    converter.SetMode(VyxCore::TimecodeConverter::ModeTimecode);
    enum Step
    {
        Click,      // a click into the editor
        Keys,       // typing 1, 2, 3 (00:00:01:23, frame 48)
        Button,     // the editor's IN/OUT button, answered with 777 (the duration: set to 777)
        OwnerSet,   // the owner sets 55
        OwnerRead,  // the owner reads the frame with the typed text (48): the edit goes on
        FocusFirst, // the editor has the focus before the owner's first set, as in a new window
        Return      // Return, then a click into the editor again
    };
    // Each row lists the steps before Escape and the frame that must be left. With Click, Keys,
    // Return the edit is finished at 48, so the next Escape goes back to 48 and not to 100. With
    // OwnerSet in the middle of typing, 55 replaces the 100 the edit began with.
    const struct
    {
        std::vector<Step> steps;
        VORN_QUAD kept;
    } cases[] = {
        {{Click, Button}, 777},
        {{Click, Keys, Button}, 777},
        {{Click, Button, Keys}, 777},
        {{Click, OwnerSet, Keys, OwnerSet}, 55},
        {{FocusFirst}, 100},
        {{FocusFirst, Keys}, 100},
        {{FocusFirst, Button, Keys}, 777},
        {{Click, Keys}, 100},
        {{Click, Keys, OwnerRead}, 100},
        {{Click, Keys, Return}, 48},
        {{Click, Keys, Return, Button, Keys}, 777},
    };
    using Signal = void (InOutEditWidget::*)(long long);
    const Signal reportSignals[] = {&InOutEditWidget::SignalFrameInChanged,
                                    &InOutEditWidget::SignalFrameOutChanged,
                                    &InOutEditWidget::SignalFrameDurationChanged};
    QStringList wrong;
    int caseIndex = 0;
    for (const auto& c : cases)
    {
        for (int e = 0; e < 3; ++e)
        {
            // A new panel for each case and editor, so that no focus, typed text or marker state
            // is carried over from the run before.
            auto* pPanel = new InOutEditWidget(nullptr, &converter);
            const QList<TimecodeEdit*> editors = pPanel->findChildren<TimecodeEdit*>();
            TimecodeEdit* pEditor = editors.at(e);
            VyxTimecodeTest::TypingWindow window(pPanel);
            ASSERT_TRUE(window.IsActive());
            // Handled ahead of the loop because the focus has to come before the first
            // setFrame(100). That is why the same step does nothing in the switch.
            if (c.steps.front() == FocusFirst)
            {
                pEditor->setFocus();
            }
            // (a call through an array of member pointers trips the sanitizer's bounds check)
            auto setFrame = [pPanel, e](VORN_QUAD frame)
            {
                if (e == 0)
                {
                    pPanel->SetInFrame(frame);
                }
                else if (e == 1)
                {
                    pPanel->SetOutFrame(frame);
                }
                else
                {
                    pPanel->SetDurationFrame(frame);
                }
            };
            // A lambda connected without a receiver runs directly inside the emit, so the frame is
            // already 777 when the simulated mouse click returns.
            QObject::connect(pPanel, &InOutEditWidget::SignalSetIn, [pPanel] { pPanel->SetInFrame(777); });
            QObject::connect(pPanel, &InOutEditWidget::SignalSetOut, [pPanel] { pPanel->SetOutFrame(777); });
            setFrame(100);
            QSignalSpy reported(pPanel, reportSignals[e]);
            QList<long long> expected;
            // What the owner believes the frame to be, updated by the steps. Typing alone does not
            // change it, as unfinished text is not yet the owner's frame.
            VORN_QUAD held = 100;
            for (const Step step : c.steps)
            {
                switch (step)
                {
                case Click:
                    QTest::mouseClick(pEditor, Qt::LeftButton);
                    break;
                case Keys:
                    pEditor->selectAll();
                    QTest::keyClicks(pEditor, QStringLiteral("123"));
                    break;
                case Button:
                    // The duration button only deletes, so there is no set signal to answer and
                    // the owner's set is made directly. For the other two, e is also the index of
                    // the matching button.
                    if (e == 2)
                    {
                        pPanel->SetDurationFrame(777);
                    }
                    else
                    {
                        QTest::mouseClick(pPanel->findChildren<ToolButton*>().at(e), Qt::LeftButton);
                    }
                    held = 777;
                    break;
                case OwnerRead:
                    // Reading in the middle of an edit takes the typed text as it stands,
                    // 00:00:01:23 or 25 + 23 = 48, without ending the edit.
                    EXPECT_EQ(48, e == 0   ? pPanel->GetInFrame()
                                  : e == 1 ? pPanel->GetOutFrame()
                                           : pPanel->GetDurationFrame());
                    // read, the typed frame is reported; Escape reports the one before again
                    expected << 48 << 100;
                    break;
                case OwnerSet:
                    setFrame(55);
                    held = 55;
                    break;
                case FocusFirst:
                    break;
                case Return:
                    QTest::keyClick(pEditor, Qt::Key_Return);
                    held = 48;
                    expected.append(48);
                    // The focus is given again so that a new edit begins at 48; the check after
                    // the steps also demands it.
                    pEditor->setFocus();
                    break;
                }
            }
            // keyClick delivers to the widget it is given whether or not that has the focus, so a
            // button that stole the focus would go unnoticed without this check.
            EXPECT_TRUE(pEditor->hasFocus()) << caseIndex << " editor " << e;
            QTest::keyClick(pEditor, Qt::Key_Escape);
            // Leaving the box after Escape must add no report, which is why the signals are
            // collected only afterwards.
            window.End(pEditor, EditEnd::FocusOut);
            QList<long long> emitted;
            for (const QList<QVariant>& rArguments : reported)
            {
                emitted.append(rArguments.at(0).toLongLong());
            }
            const VORN_QUAD frame = pEditor->GetFrame();
            // held comes from the steps and c.kept is written by hand, so comparing them also
            // catches a wrong row in the table. The expected text is made by the editor's own
            // FrameToText, which fits the duration's type as well.
            if (frame != c.kept || emitted != expected || held != c.kept ||
                pEditor->text() != pEditor->FrameToText(pEditor->GetType(), pEditor->GetActiveMode(), c.kept))
            {
                wrong.append(QStringLiteral("case %1 editor %2: kept %3, %4 reports, shows %5")
                                 .arg(caseIndex)
                                 .arg(e)
                                 .arg(frame)
                                 .arg(emitted.size())
                                 .arg(pEditor->text()));
            }
        }
        ++caseIndex;
    }
    // Eleven cases on three editors make 33 runs; the message quotes at most six of the failures.
    EXPECT_EQ(0, wrong.size()) << "of " << 3 * caseIndex << ", e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

} // namespace
