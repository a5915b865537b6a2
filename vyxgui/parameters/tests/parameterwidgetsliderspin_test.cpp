/*
 * Drives the editor that pairs a slider with a double spin box through real widgets and checks
 * three things after each change: the slider's integer position, the box's number and text, and
 * the (id, value) pairs reported by ValueChanged. A range maps to positions by multiplying by
 * 10^decimals, a value selection by the index in its list. Values set from the model move both
 * widgets silently, while slider moves and box edits are reported. Typed input is repeated with
 * keyboard tracking on and off, since the two report at different moments.
 */
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <limits>

#include "testsupport/LocaleTyping.h"
#include "vyxgui/parameters/ParameterWidgetSliderSpinGradient.h"
#include "vyxgui/parameters/tests/EditorTestSupport.h"

using namespace VyxEditorTest;

namespace
{

// Builds parameter 7 as a range from 0 to 1 with two decimals and a step of 0.01, so slider
// positions run from 0 to 100. The caller gets the raw pointer and can still change fields, such
// as mMinimum, before wrapping it in a ParameterFacade.
ParameterValueRange* UnitRange(double value)
{
    ParameterValueRange* pRange = Range(7, value, 0, 1, 2, 0.01);
    // Differs from the values the tests start with, so a slider default of 50 (0.5 x 100) cannot
    // be mistaken for the current position.
    pRange->mDefaultValue = 0.5;
    return pRange;
}

// Returns true when the box changed its text while the keys were still arriving. Callers count
// that as a failure even if the final value is right.
bool TypeIntoSliderSpin(SliderSpinProbe& rEditor, const QString& rText)
{
    return TypeKeyByKey(rEditor.mSpinBox, rText);
}

TEST(ParameterWidgetSliderSpin, ScalesARangeByItsDecimals)
{
    SliderSpinProbe editor(7, ParameterFacade(UnitRange(0.1)));
    const SliderWidget* pSlider = editor.mSlider;
    EXPECT_EQ(SliderProperty(pSlider, "sliderMinValue"), 0);
    EXPECT_EQ(SliderProperty(pSlider, "sliderMaxValue"), 100);
    // The step is scaled like the value: 0.01 x 100 gives one position, the same for all three
    // speeds.
    EXPECT_EQ(SliderProperty(pSlider, "sliderStepSlow"), 1);
    EXPECT_EQ(SliderProperty(pSlider, "sliderStepNormal"), 1);
    EXPECT_EQ(SliderProperty(pSlider, "sliderStepFast"), 1);
    EXPECT_EQ(SliderProperty(pSlider, "sliderDefaultValue"), 50);
    EXPECT_EQ(SliderProperty(pSlider, "sliderViewType"), 0);
    EXPECT_EQ(SliderProperty(pSlider, "sliderMode"), 0);
    EXPECT_FALSE(pSlider->property("sliderBackgroundMoveable").toBool());
    EXPECT_EQ(pSlider->maximumSize(), QSize(199, 15));
    EXPECT_EQ(editor.mSpinBox->maximumSize(), QSize(48, 15));
    EXPECT_EQ(editor.maximumSize(), QSize(350, 15));
    EXPECT_EQ(editor.layout()->indexOf(const_cast<SliderWidget*>(pSlider)), 1);
    EXPECT_EQ(SliderPosition(pSlider), 10);

    // Only changes made after this point are counted, and setting a value from the model must add
    // none, or the model would be told of its own change.
    QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
    editor.SetValue(QVariant(0.37));
    EXPECT_EQ(SliderPosition(pSlider), 37);
    EXPECT_EQ(editor.GetValue(), QVariant(0.37));
    EXPECT_EQ(spy.count(), 0);

    // Position 42 divided by 100 is 0.42, which must reach both the signal and the box. One signal
    // is expected although the box is updated as well.
    editor.mSlider->SetValue(42);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Pid>(), 7);
    EXPECT_EQ(spy.at(0).at(1), QVariant(0.42));
    EXPECT_EQ(editor.mSpinBox->value(), 0.42);
    spy.clear();

    // a typed value goes through the slider and comes back
    editor.mSpinBox->setValue(0.8);
    // The box moves the slider and the slider writes back to the box. That round trip must end
    // after a single report.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1), QVariant(0.8));
    EXPECT_EQ(SliderPosition(pSlider), 80);

    // towards zero
    ParameterValueRange* pSigned = UnitRange(0);
    // The minimum has to be lowered before Reset, which takes the slider's bounds from the
    // parameter: -1 x 100 gives -100.
    pSigned->mMinimum = -1;
    editor.Reset(ParameterFacade(pSigned));
    // -0.255 x 100 is about -25.5. The half step is dropped towards zero, giving -25, where
    // rounding to the nearest lower position would give -26.
    editor.SetValue(QVariant(-0.255));
    EXPECT_EQ(SliderPosition(pSlider), -25);
    EXPECT_EQ(SliderProperty(pSlider, "sliderMinValue"), -100);
}

// Every value on the spin box's steps is stored as typed: scaling by the decimals lands a hair
// below some positions (0.29 x 100 is 28.999999999999996), which must not cost a step.
TEST(ParameterWidgetSliderSpin, EveryStepOfTheSpinBoxCanBeEntered)
{
    const struct
    {
        int decimals;
        double step;
        int scale;
    } cases[] = {{1, 0.1, 10}, {2, 0.01, 100}, {3, 0.001, 1000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.decimals);
        const int scale = c.scale;
        SliderSpinProbe editor(7, ParameterFacade(Range(7, -1, -1, 1, c.decimals, c.step)));
        QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
        // The editor starts at -1, so the loop begins one step above it. QDoubleSpinBox sends no
        // signal when set to the value it already holds, and this way each pass is a real change:
        // with one decimal the first value is -0.9.
        for (int position = -scale + 1; position <= scale; ++position)
        {
            // Dividing two whole numbers gives the double closest to the decimal, the same one as
            // the literal: 29 / 100 equals 0.29. Adding up steps would gather rounding errors and
            // break the exact comparisons below.
            const double typed = double(position) / scale;
            spy.clear();
            editor.mSpinBox->setValue(typed);
            ASSERT_EQ(Values(spy), (QList<QPair<Pid, double>>{{7, typed}})) << typed;
            ASSERT_EQ(SliderPosition(editor.mSlider), position) << typed;
            ASSERT_EQ(editor.GetValue(), QVariant(typed)) << typed;
        }
    }

    // the same through editing finished, and from the model
    SliderSpinProbe editor(7, ParameterFacade(UnitRange(0)));
    QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
    const struct
    {
        double typed;
        int position;
    } whole[] = {{0.29, 29}, {0.57, 57}, {0.58, 58}};
    for (const auto& [typed, position] : whole)
    {
        editor.SetValue(QVariant(typed));
        EXPECT_EQ(SliderPosition(editor.mSlider), position) << typed;
        // Moves the editor away from the typed value, so that finishing the edit has a change to
        // report. The spy is cleared afterwards because this move is itself reported.
        editor.mSlider->SetValue(0);
        spy.clear();
        // Keeps the box's own change signal from reaching the editor, so the value can only travel
        // through SpinEditingFinished. The block ends with each pass of the loop.
        const QSignalBlocker blocker(editor.mSpinBox);
        editor.mSpinBox->setValue(typed);
        editor.SpinEditingFinished();
        EXPECT_EQ(Values(spy), (QList<QPair<Pid, double>>{{7, typed}})) << typed;
    }
}

// Typed numbers in the process's own locale and in a German desktop's.
using ParameterWidgetSliderSpinTyping = VyxTest::InTypingLocales<>;
VYX_IN_TYPING_LOCALES(ParameterWidgetSliderSpinTyping);

// The slider-spin editor typed into key by key: click, select all, the digits, Return. With
// keyboard tracking every keystroke's value goes through the slider and back, and the box must
// keep the text being typed; without it, only Return hands the value over.
TEST_P(ParameterWidgetSliderSpinTyping, TypedValuesArriveAsTyped)
{
    for (const bool tracking : {true, false})
    {
        for (const TypingRange& r : kTypingRanges)
        {
            SCOPED_TRACE(TypingTrace(r, tracking));
            SliderSpinProbe editor(
                7, ParameterFacade(Range(7, r.maximum / 2, r.minimum, r.maximum, r.decimals, r.step)));
            editor.mSpinBox->setKeyboardTracking(tracking);
            const QLineEdit* pEdit = editor.mSpinBox->findChild<QLineEdit*>();
            ASSERT_NE(pEdit, nullptr);
            editor.show();
            QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
            const int scale = int(std::pow(10, r.decimals));
            // Rounded rather than cut off, because a bound times the scale can land just below a
            // whole number and the range would lose or gain a position.
            const int first = int(std::lround(r.minimum * scale));
            const int last = int(std::lround(r.maximum * scale));
            QStringList wrong;
            int typedCount = 0;
            int wrongValues = 0;
            // values all over the range, in an order that changes sign and size from one to the
            // next; every value of the spin box's steps goes through the slider in
            // EveryStepOfTheSpinBoxCanBeEntered
            for (int i = 0; i <= last - first; i += 1 + (last - first) / 600)
            {
                // Scatters the values by multiplying and wrapping round the number of positions:
                // for 0 to 100 the first four are 0, 41, 82 and 22. As 7919 is prime, no position
                // repeats unless the number of positions is a multiple of it. The product is
                // formed in 64 bits because it can outgrow an int.
                const int position = first + int((qint64(i) * 7919) % (last - first + 1));
                const double typed = double(position) / scale;
                // Read before typing, since retyping the value already held may report nothing.
                const double before = editor.mSpinBox->value();
                const QString text = TypedText(editor.mSpinBox, typed, r.decimals);
                ++typedCount;
                spy.clear();
                const bool rewritten = TypeIntoSliderSpin(editor, text);
                const QList<QPair<Pid, double>> emitted = Values(spy);
                // With tracking on, half-typed numbers may be reported too, so only the last
                // report has to match. No report at all is accepted only if the box held this
                // value beforehand.
                const bool arrived = emitted.isEmpty() ? typed == before : emitted.last().second == typed;
                const bool wrongValue = !arrived || editor.GetValue() != QVariant(typed) ||
                                        SliderPosition(editor.mSlider) != position;
                // Rewritten text is listed even when the value arrived, but only wrong values add
                // to wrongValues, so the failure message tells the two apart.
                if (wrongValue || rewritten)
                {
                    wrong.append(QStringLiteral("%1 (box %2%3)")
                                     .arg(text, pEdit->text(), rewritten ? ", rewritten while typed" : ""));
                }
                wrongValues += wrongValue ? 1 : 0;
            }
            // Failures are gathered and checked once per range, with five examples shown, instead
            // of failing separately for hundreds of values.
            EXPECT_EQ(wrong.size(), 0) << wrongValues << " wrong values of " << typedCount << ", e.g. "
                                       << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();
        }

        // typed without Return, then the slider moved: the box follows the slider
        SliderSpinProbe editor(7, ParameterFacade(UnitRange(0)));
        editor.mSpinBox->setKeyboardTracking(tracking);
        editor.show();
        QTest::mouseClick(editor.mSpinBox->findChild<QLineEdit*>(), Qt::LeftButton);
        QTest::keyClick(editor.mSpinBox, Qt::Key_A, Qt::ControlModifier);
        VyxTest::TypeCharacters(editor.mSpinBox,
                                VyxTest::LocaleDigits(QStringLiteral("0.5"), editor.mSpinBox->locale()));
        // With tracking off the typed 0.5 is still waiting in the box at this point. Position 70
        // must replace it, leaving 0.7 as the value and the locale's form of 0.70 as the text.
        editor.mSlider->SetValue(70);
        EXPECT_EQ(editor.GetValue(), QVariant(0.7));
        EXPECT_EQ(editor.mSpinBox->text(), editor.mSpinBox->locale().toString(0.7, 'f', 2));
    }
}

// Allowed values typed into a value selection arrive as themselves, from above as well as from
// below; a value between them shows the allowed value it snapped to once editing finishes.
TEST_P(ParameterWidgetSliderSpinTyping, TypedAllowedValuesArriveAsTyped)
{
    // The lists cover even and uneven gaps, negative values, zero inside or at the start of a
    // list, and fractions.
    const struct
    {
        QList<QVariant> allowed;
        int decimals;
    } selections[] = {{{10, 20, 30, 40}, 0},
                      {{-30, -20, -10, 0, 10}, 0},
                      {{0, 15, 30}, 0},
                      {{1, 2, 5, 10, 20, 50}, 0},
                      {{0.5, 1.0, 1.5, 2.5}, 1}};
    for (const bool tracking : {true, false})
    {
        for (const auto& rSelection : selections)
        {
            SCOPED_TRACE(QStringLiteral("%1 decimals, tracking %2, first %3")
                             .arg(rSelection.decimals)
                             .arg(tracking)
                             .arg(rSelection.allowed.first().toDouble())
                             .toStdString());
            ParameterValueSelection* pSelection =
                Selection(8, rSelection.allowed.last().toDouble(), rSelection.allowed);
            // Set before the facade is built, so the editor is created with the right number of
            // decimals.
            pSelection->mDecimals = rSelection.decimals;
            SliderSpinProbe editor(8, ParameterFacade(pSelection));
            editor.mSpinBox->setKeyboardTracking(tracking);
            editor.show();
            QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
            // every allowed value after every other one
            QStringList wrong;
            int typedCount = 0;
            const qsizetype count = rSelection.allowed.size();
            for (qsizetype from = 0; from < count; ++from)
            {
                for (qsizetype to = 0; to < count; ++to)
                {
                    if (from == to)
                    {
                        continue;
                    }
                    // Typing the pair's first value and then its second brings the box to each
                    // target from each other allowed value, both upwards and downwards.
                    for (const qsizetype index : {from, to})
                    {
                        const double typed = rSelection.allowed.at(index).toDouble();
                        const QString text = TypedText(editor.mSpinBox, typed, rSelection.decimals);
                        spy.clear();
                        const QString before = editor.mSpinBox->text();
                        const bool rewritten = TypeIntoSliderSpin(editor, text);
                        const QList<QPair<Pid, double>> emitted = Values(spy);
                        ++typedCount;
                        // The same value can be typed twice running: with {0, 15, 30} the pair 15,
                        // 30 is followed by 30, 0. The second 30 may report nothing, so the text
                        // shown beforehand is compared with the text expected for that value.
                        const bool arrived = emitted.isEmpty() ? before == ShownText(editor.mSpinBox, typed,
                                                                                     rSelection.decimals)
                                                               : emitted.last().second == typed;
                        // For a selection the slider position is the index in the list, not a
                        // scaled value, hence the comparison with index.
                        if (rewritten || !arrived || SliderPosition(editor.mSlider) != index ||
                            editor.GetValue() != QVariant(typed))
                        {
                            wrong.append(QStringLiteral("%1 after %2 (box %3%4)")
                                             .arg(text, before, editor.mSpinBox->text(),
                                                  rewritten ? ", rewritten while typed" : ""));
                        }
                    }
                }
            }
            EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << ", e.g. "
                                       << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();
        }

        // between allowed values, from above: the direction rule, shown once editing finishes
        SCOPED_TRACE(tracking);
        SliderSpinProbe editor(8, ParameterFacade(Selection(8, 30, {10, 20, 30})));
        editor.mSpinBox->setKeyboardTracking(tracking);
        editor.show();
        // The editor already starts at 30, position 2, so setting 2 alone would be no move. Going
        // through 0 makes the slider really arrive at 30 before 25 is typed. Both moves precede
        // the spy and are not counted.
        editor.mSlider->SetValue(0);
        editor.mSlider->SetValue(2);
        QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
        EXPECT_FALSE(TypeIntoSliderSpin(
            editor, VyxTest::LocaleDigits(QStringLiteral("25"), editor.mSpinBox->locale())));
        // Exactly one report is expected in both tracking modes, so the first keystroke, 2, must
        // not send a value of its own.
        EXPECT_EQ(Values(spy), (QList<QPair<Pid, double>>{{8, 20.0}}));
        EXPECT_EQ(editor.GetValue(), QVariant(20.0));
        EXPECT_EQ(editor.mSpinBox->findChild<QLineEdit*>()->text(), editor.mSpinBox->locale().toString(20));
    }
}

// Covers how a selection's values turn into slider positions and back, depending on whether the
// change comes from the model, the slider, the box or a finished edit. The steps build on each
// other, since the result of a box change depends on the position left before it.
TEST(ParameterWidgetSliderSpin, PositionsOfASelection)
{
    SliderSpinProbe editor(8, ParameterFacade(Selection(8, 30, {10, 20, 30}, 5)));
    const SliderWidget* pSlider = editor.mSlider;
    EXPECT_EQ(SliderProperty(pSlider, "sliderMinValue"), 0);
    // Three allowed values give the positions 0, 1 and 2. The step of 5 reaches the slider
    // unscaled, even though it is larger than that whole span.
    EXPECT_EQ(SliderProperty(pSlider, "sliderMaxValue"), 2);
    EXPECT_EQ(SliderProperty(pSlider, "sliderStepSlow"), 5);
    EXPECT_EQ(SliderProperty(pSlider, "sliderStepFast"), 5);
    EXPECT_EQ(SliderProperty(pSlider, "sliderDefaultValue"), 2);
    EXPECT_EQ(editor.mSpinBox->correctionMode(), QAbstractSpinBox::CorrectToPreviousValue);

    QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
    // a change that maps to the slider's position (above the largest value, 30, shown): nothing
    // leaves, and the box shows the value kept
    editor.mSpinBox->setMaximum(100);
    editor.mSpinBox->setValue(40);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor.mSpinBox->value(), 30.0);
    EXPECT_EQ(SliderPosition(pSlider), 2);
    editor.mSpinBox->setMaximum(30);

    editor.SetValue(QVariant(20));
    EXPECT_EQ(SliderPosition(pSlider), 1);
    // 15 is not in the list. A value from the model is shown as it is, the slider takes -1 for "no
    // position", and nothing is reported.
    editor.SetValue(QVariant(15));
    EXPECT_EQ(SliderPosition(pSlider), -1);
    EXPECT_EQ(editor.mSpinBox->value(), 15.0);
    EXPECT_EQ(spy.count(), 0);

    // after the slider reached 30, a change down to 25 lands one value lower
    editor.mSlider->SetValue(2);
    // Values also empties the spy: each later expectation lists only what was reported since the
    // previous call.
    EXPECT_EQ(Values(spy), (QList<QPair<Pid, double>>{{8, 30.0}}));
    // 25 lies between 20 and 30. Snapping up would return to position 2, where the slider already
    // stands, and the downward change would be lost, so it goes to 20 at position 1.
    editor.mSpinBox->setValue(25);
    EXPECT_EQ(Values(spy), (QList<QPair<Pid, double>>{{8, 20.0}}));
    EXPECT_EQ(SliderPosition(pSlider), 1);
    EXPECT_EQ(editor.mSpinBox->value(), 20.0);

    // editing finished snaps upwards without a direction rule
    editor.SetValue(QVariant(15));
    editor.SpinEditingFinished();
    EXPECT_EQ(Values(spy), (QList<QPair<Pid, double>>{{8, 20.0}}));
    EXPECT_EQ(editor.mSpinBox->value(), 20.0);

    // above every allowed value the largest one is the bound
    editor.mSpinBox->setMaximum(100);
    // Starting from 10 is what makes this differ from the earlier 40: the slider now moves from 0
    // to 2, so 30 is reported instead of being held back as unchanged.
    editor.SetValue(QVariant(10));
    editor.mSpinBox->setValue(40);
    EXPECT_EQ(Values(spy), (QList<QPair<Pid, double>>{{8, 30.0}}));
}

// A position is used as an index into the allowed values, so anything outside 0 to 2 must be
// dropped before the lookup, leaving value and signals untouched.
TEST(ParameterWidgetSliderSpin, PositionsOutsideTheListAreIgnored)
{
    SliderSpinProbe editor(8, ParameterFacade(Selection(8, 20, {10, 20, 30})));
    QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
    // -1 and 3 are the first positions beyond either end. The direct call to the handler tests the
    // editor's own check, whatever the slider does with such a position.
    for (int position : {-1, 3, 1000})
    {
        editor.mSlider->SetValue(position);
        editor.ValueChangedBySlider(VORN_QUAD(position));
    }
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor.mSpinBox->value(), 20.0);

    // an empty list: nothing to move to
    SliderSpinProbe empty(9, ParameterFacade(Selection(9, 0, {})));
    QSignalSpy emptySpy(&empty, &ParameterWidget::ValueChanged);
    empty.mSlider->SetValue(5);
    // A finished edit looks for the nearest allowed value, and with no entries it must end without
    // a report as well.
    empty.SpinEditingFinished();
    EXPECT_EQ(emptySpy.count(), 0);
}

// Twelve decimals push the scaled numbers far beyond an int: 5e5 becomes 5e17. Values and bounds
// have to stop at the ends of the int range instead of wrapping round to the other sign.
TEST(ParameterWidgetSliderSpin, ScaledPositionsStayWithin32Bits)
{
    const int most = std::numeric_limits<int>::max();
    SliderSpinProbe editor(7, ParameterFacade(Range(7, 5e5, -1e6, 1e6, 12, 1.0)));
    const SliderWidget* pSlider = editor.mSlider;
    EXPECT_EQ(SliderProperty(pSlider, "sliderMaxValue"), most);
    // Written as -most - 1 because the lowest int has no positive counterpart, and most + 1 would
    // overflow.
    EXPECT_EQ(SliderProperty(pSlider, "sliderMinValue"), -most - 1);
    EXPECT_EQ(SliderPosition(pSlider), most);
    // The step of 1.0 times 10^12 does not fit either. Its expected value stays below the largest
    // int.
    EXPECT_EQ(SliderProperty(pSlider, "sliderStepNormal"), 1000000000);
    editor.SetValue(QVariant(-5e5));
    EXPECT_EQ(SliderPosition(pSlider), -most - 1);
}

// Where a range times 10^decimals passes the slider's 32 bits, a value typed or stepped in the box
// is reported as the box keeps it, also while the slider stays at its end; an editor made anew on
// the reported value shows it.
TEST_P(ParameterWidgetSliderSpinTyping, ValuesBeyond32BitsAreReportedAsKept)
{
    // With two decimals the largest int is reached at 21474836.47, so 21474836.48 is the first
    // value past it and -21474836.49 the first below the lowest. Neighbours such as 5000000000 and
    // 5000000001 leave the slider at the same end, so a report that relied on the slider moving
    // would miss the second.
    const struct
    {
        double minimum;
        double maximum;
        int decimals;
        QList<double> typed;
    } ranges[] = {
        {0, 1e8, 2, {50000000, 60000000, 12.34, 99999999.99, 21474836.48, 21474836.47, 1e8}},
        {-1e8, 1e8, 2, {-50000000, -21474836.49, 30000000.5, -99999999.99, 0.01}},
        {0, 1e12, 0, {5000000000, 5000000001, 999999999999, 7}},
    };
    for (const bool tracking : {true, false})
    {
        for (const auto& r : ranges)
        {
            for (const TypingEnd end : {TypingEnd::Return, TypingEnd::FocusOut})
            {
                SCOPED_TRACE(QStringLiteral("to %1, tracking %2, %3")
                                 .arg(r.maximum)
                                 .arg(tracking)
                                 .arg(QLatin1String(TypingEndName(end)))
                                 .toStdString());
                auto* pEditor =
                    new SliderSpinProbe(7, ParameterFacade(Range(7, 0, r.minimum, r.maximum, r.decimals)));
                pEditor->mSpinBox->setKeyboardTracking(tracking);
                EditorWindow window(pEditor);
                // Qt gives keyboard focus only within the active window. Without it the typing and
                // the focus-out ending would not exercise the box, so the test stops here.
                ASSERT_TRUE(window.IsActive());
                QSignalSpy spy(pEditor, &ParameterWidget::ValueChanged);
                for (const double typed : r.typed)
                {
                    window.Type(pEditor->mSpinBox, TypedText(pEditor->mSpinBox, typed, r.decimals), end);
                    const QList<QPair<Pid, double>> reported = Values(spy);
                    // Has to stop the test, because last() must not be called on an empty list.
                    ASSERT_FALSE(reported.isEmpty()) << typed;
                    EXPECT_EQ(reported.last().second, typed);
                    EXPECT_EQ(pEditor->GetValue().toDouble(), typed);
                    EXPECT_EQ(pEditor->mSpinBox->value(), typed);
                    // A second editor built from the typed value must show the same text, so that
                    // nothing is lost when the value is stored and opened again.
                    SliderSpinProbe reopened(
                        7, ParameterFacade(Range(7, typed, r.minimum, r.maximum, r.decimals)));
                    EXPECT_EQ(reopened.mSpinBox->text(), pEditor->mSpinBox->text());
                }
                // a step of the box from there
                const double last = pEditor->mSpinBox->value();
                // Steps away from the bound when the box stands on it: the first range ends on 1e8
                // and goes down to 99999999, the last one ends on 7 and goes up to 8.
                const double stepped = last < r.maximum ? last + 1 : last - 1;
                QTest::keyClick(pEditor->mSpinBox, last < r.maximum ? Qt::Key_Up : Qt::Key_Down);
                const QList<QPair<Pid, double>> reported = Values(spy);
                // The loop's last Values call emptied the spy, so the single entry belongs to the
                // key press.
                ASSERT_EQ(reported.size(), 1);
                EXPECT_EQ(reported.last().second, stepped);
            }
        }
    }
}

// An empty facade must still give a usable widget: disabled, with the box and the slider at zero
// and no decimals.
TEST(ParameterWidgetSliderSpin, WithoutAParameterEverythingIsZero)
{
    SliderSpinProbe editor(7, ParameterFacade());
    EXPECT_FALSE(editor.isEnabled());
    EXPECT_EQ(editor.mSpinBox->maximum(), 0.0);
    EXPECT_EQ(editor.mSpinBox->decimals(), 0);
    for (const char* pName : {"sliderMinValue", "sliderMaxValue", "sliderStepSlow", "sliderDefaultValue"})
    {
        EXPECT_EQ(SliderProperty(editor.mSlider, pName), 0) << pName;
    }
    EXPECT_EQ(SliderPosition(editor.mSlider), 0);
}

// Reset sets the slider up again from the new parameter, and the look chosen at construction must
// outlast that. The monochrome editor therefore goes from a range to a selection with the same
// check run before and after.
TEST(ParameterWidgetSliderSpinVariants, ColoursAndViewsSurviveReset)
{
    MonochromeProbe mono(7, ParameterFacade(UnitRange(0.2)), ParameterWidgetSliderSpinMonochrome::Grey);
    const auto expectMonochrome = [&mono]()
    {
        EXPECT_EQ(SliderProperty(mono.mSlider, "sliderViewType"), 1);
        EXPECT_EQ(SliderProperty(mono.mSlider, "sliderMode"), 1);
        EXPECT_EQ(SliderProperty(mono.mSlider, "sliderColorTop"), 3);
        EXPECT_EQ(SliderProperty(mono.mSlider, "sliderColorBottom"), 6);
    };
    expectMonochrome();
    mono.Reset(ParameterFacade(Selection(7, 2, {1, 2, 3})));
    expectMonochrome();
    // Proves that Reset took effect: three allowed values end at position 2, where the range ended
    // at 100.
    EXPECT_EQ(SliderProperty(mono.mSlider, "sliderMaxValue"), 2);

    ParameterWidgetSliderSpinGradient gradient(7, ParameterFacade(UnitRange(0.2)), 3);
    // This editor is used directly rather than through a probe, so its slider is looked up among
    // its children. The 3 passed to the constructor must come back as the view type.
    const SliderWidget* pSlider = gradient.findChild<SliderWidget*>();
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(SliderProperty(pSlider, "sliderViewType"), 3);
    EXPECT_EQ(SliderProperty(pSlider, "sliderMode"), 1);
}

} // namespace
