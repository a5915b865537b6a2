/*
 * Drives the spin editor and the slider-spin editor of a numeric parameter with key presses, focus
 * changes and wheel notches, and compares the value kept, the ValueChanged reports and the text in
 * the box with an expectation worked out beside them. MakeTypingEditor gives both editors one
 * shape, so the same loops run over the two kinds. An editor goes into an EditorWindow that has to
 * be active before input is sent, and a signal spy then listens to it. Mismatches don't stop a
 * test: they are gathered as texts, and one check at the end reports their number per kind and the
 * first six.
 */
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

#include "testsupport/LocaleTyping.h"
#include "vyxgui/parameters/tests/EditorTestSupport.h"

using namespace VyxEditorTest;

namespace
{

// The spin editor and the slider-spin editor, seen through what the tests need of both.
struct TypingEditor
{
    ParameterWidget* pEditor = nullptr;
    QDoubleSpinBox* pBox = nullptr;
    // null for the spin editor
    SliderWidget* pSlider = nullptr;
};

enum class EditorKind
{
    Spin,
    SliderSpin
};

const char* EditorKindName(EditorKind kind)
{
    return kind == EditorKind::Spin ? "spin" : "slider-spin";
}

// How many of the wrong cases each editor had, for the failure message.
std::string WrongByKind(const QStringList& rWrong)
{
    // The failure texts begin with the kind's name and a space. The anchor is needed because
    // "slider-spin " also contains "spin "; without it both kinds would match and the second
    // number would be 0. Whatever doesn't match counts as slider-spin, so a third kind would need
    // a count of its own.
    const qsizetype spin = rWrong.filter(QRegularExpression(QStringLiteral("^spin "))).size();
    return QStringLiteral("spin %1, slider-spin %2").arg(spin).arg(rWrong.size() - spin).toStdString();
}

// Builds the editor over the given parameter and picks out its inner widgets through the probe
// classes. For the spin editor pSlider stays null, which the tests read as "no slider to check".
TypingEditor MakeTypingEditor(EditorKind kind, const ParameterFacade& rFacade)
{
    TypingEditor editor;
    if (kind == EditorKind::Spin)
    {
        auto* pSpin = new SpinProbe(6, rFacade);
        editor.pEditor = pSpin;
        editor.pBox = pSpin->mSpinBox;
    }
    else
    {
        auto* pSliderSpin = new SliderSpinProbe(6, rFacade);
        editor.pEditor = pSliderSpin;
        editor.pBox = pSliderSpin->mSpinBox;
        editor.pSlider = pSliderSpin->mSlider;
    }
    return editor;
}

// The allowed values have to be in ascending order, since first() and last() serve as the ends of
// the walk. typedStep has to be a whole number of units of the last decimal: with 2 decimals a
// step of 0.005 would be rounded onto values already typed.
struct TypedSelection
{
    QList<QVariant> allowed;
    int decimals;
    // typed values run from the first allowed value to the last in this step
    double typedStep;
};

// Most typed values fall between allowed ones and have to be snapped: 44 of the 50 whole numbers
// from 1 to 50 in the first list, 17 of the 21 values from 0.5 to 2.5 in the last.
const TypedSelection kTypedSelections[] = {{{1, 2, 5, 10, 20, 50}, 0, 1},
                                           {{-1, -0.5, 0, 0.5, 1}, 2, 0.05},
                                           {{10, 20, 30}, 0, 1},
                                           {{0.5, 1.0, 1.5, 2.5}, 1, 0.1}};

// Typed numbers in the process's own locale and in a German desktop's.
using SelectionEditorTyping = VyxTest::InTypingLocales<>;
VYX_IN_TYPING_LOCALES(SelectionEditorTyping);

// Values typed key by key into the selection editors, from every allowed value shown before, with
// Return or by leaving the box, keyboard tracking on and off: the value kept is the typed one when
// allowed, otherwise the next allowed value in the direction of the change from the value shown
// before typing; the last value reported is that one, every value reported is allowed, and the
// box then shows it.
TEST_P(SelectionEditorTyping, TypedValuesAreKeptAsTheDirectionRuleSays)
{
    // One run types 6280 values: for one setting of kind, tracking and end the lists give 350,
    // 246, 84 and 105, together 785, times 2 x 2 x 2 settings. The 350 are 6 starts x 50 values
    // with the model setting the start, plus 50 without it.
    int typedCount = 0;
    QStringList wrong;
    for (const EditorKind kind : {EditorKind::Spin, EditorKind::SliderSpin})
    {
        for (const TypedSelection& rSelection : kTypedSelections)
        {
            for (const bool tracking : {true, false})
            {
                for (const TypingEnd end : {TypingEnd::Return, TypingEnd::FocusOut})
                {
                    // typed after a value set by the model, or after the previous typed value
                    for (const bool fromModel : {true, false})
                    {
                        ParameterValueSelection* pParameter =
                            Selection(6, rSelection.allowed.first().toDouble(), rSelection.allowed);
                        pParameter->mDecimals = rSelection.decimals;
                        const TypingEditor editor = MakeTypingEditor(kind, ParameterFacade(pParameter));
                        EditorWindow window(editor.pEditor);
                        ASSERT_TRUE(window.IsActive());
                        editor.pBox->setKeyboardTracking(tracking);
                        QSignalSpy spy(editor.pEditor, &ParameterWidget::ValueChanged);
                        const double first = rSelection.allowed.first().toDouble();
                        const double last = rSelection.allowed.last().toDouble();
                        // The number of steps, not of values: -1 to 1 by 0.05 gives 40, so 41
                        // values are typed. lround is there for a quotient that falls just under a
                        // whole number, which a plain cast would cut down by one.
                        const int steps = int(std::lround((last - first) / rSelection.typedStep));
                        // after the previous typed value, the walk from each start would type the
                        // same values after the same ones
                        const QList<QVariant> starts =
                            fromModel ? rSelection.allowed : QList<QVariant>{rSelection.allowed.first()};
                        for (const QVariant& rStart : starts)
                        {
                            // The prime 7919 shares no factor with the 50, 41 or 21 values of
                            // these lists, so n takes each value from 0 to steps exactly once.
                            // With steps = 49 it runs 0, 19, 38, 7, 26 and so on, which types 1,
                            // 20, 39, 8, 27. If the number of values were a multiple of 7919, n
                            // would stay 0.
                            for (int i = 0; i <= steps; ++i)
                            {
                                // an order that jumps up and down
                                const int n = int((qint64(i) * 7919) % (steps + 1));
                                // Rounds away the error of n * typedStep: a whole number divided
                                // by a power of ten gives the double nearest to the typed decimal.
                                // The exact comparisons below rely on this.
                                const double typed = std::round((first + n * rSelection.typedStep) *
                                                                std::pow(10, rSelection.decimals)) /
                                                     std::pow(10, rSelection.decimals);
                                if (fromModel)
                                {
                                    editor.pEditor->SetValue(rStart);
                                }
                                // Read before the first key, because the direction rule depends on
                                // it: in the first list 15 is kept as 10 when 20 was shown before,
                                // and as 20 when 10 was.
                                const double before = editor.pEditor->GetValue().toDouble();
                                const double kept = SnappedExpectation(rSelection.allowed, typed, before);
                                const QString text = TypedText(editor.pBox, typed, rSelection.decimals);
                                // Comes after SetValue, so that a report caused by setting the
                                // start isn't taken for one caused by typing.
                                spy.clear();
                                const bool rewritten = window.Type(editor.pBox, text, end);
                                const QList<QPair<Pid, double>> emitted = Values(spy);
                                ++typedCount;
                                // With tracking on, the box can report while the number is still
                                // incomplete, so several reports are accepted as long as they are
                                // allowed values. The lists hold ints as well as doubles; QVariant
                                // compares the two by number, so 5.0 is found as 5.
                                bool reportedAllowed = true;
                                for (const auto& rEmitted : emitted)
                                {
                                    reportedAllowed = reportedAllowed &&
                                                      rSelection.allowed.contains(QVariant(rEmitted.second));
                                }
                                // Silence is right only if the value kept is the one from before.
                                // Typing 20 over 20 may report nothing, or pass through other
                                // values provided that 20 comes last.
                                const bool reported =
                                    emitted.isEmpty() ? kept == before : emitted.last().second == kept;
                                // Over allowed values the slider's position is the index in the
                                // list, not the value: 10 kept from {1, 2, 5, 10, 20, 50} is
                                // position 3.
                                const bool slid =
                                    !editor.pSlider ||
                                    SliderPosition(editor.pSlider) ==
                                        rSelection.allowed.indexOf(QVariant(kept));
                                if (rewritten || !reported || !reportedAllowed || !slid ||
                                    editor.pEditor->GetValue() != QVariant(kept) ||
                                    editor.pBox->text() !=
                                        editor.pBox->locale().toString(kept, 'f', rSelection.decimals))
                                {
                                    QStringList values;
                                    for (const auto& rEmitted : emitted)
                                    {
                                        values.append(QString::number(rEmitted.second));
                                    }
                                    // Each arg call fills the lowest-numbered markers still open,
                                    // so the calls have to keep the order of the text. The kind
                                    // must stay in front for WrongByKind.
                                    wrong.append(QStringLiteral("%1 tracking %2 %3: %4 from %5 kept %6 (want "
                                                                "%7), reported [%8], shows %9%10")
                                                     .arg(QLatin1String(EditorKindName(kind)))
                                                     .arg(tracking)
                                                     .arg(QLatin1String(TypingEndName(end)), text)
                                                     .arg(before)
                                                     .arg(editor.pEditor->GetValue().toDouble())
                                                     .arg(kept)
                                                     .arg(values.join(QLatin1Char(',')), editor.pBox->text(),
                                                          rewritten ? ", rewritten while typed" : ""));
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << " (" << WrongByKind(wrong) << "), e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

// Plain ranges typed key by key end the same with Return and by leaving the box: the typed value
// is kept, reported last and shown.
TEST_P(SelectionEditorTyping, RangesKeepTheTypedValueOnEitherEnd)
{
    int typedCount = 0;
    QStringList wrong;
    for (const EditorKind kind : {EditorKind::Spin, EditorKind::SliderSpin})
    {
        for (const TypingRange& r : kTypingRanges)
        {
            for (const bool tracking : {true, false})
            {
                const TypingEditor editor = MakeTypingEditor(
                    kind, ParameterFacade(Range(6, r.maximum / 2, r.minimum, r.maximum, r.decimals, r.step)));
                EditorWindow window(editor.pEditor);
                ASSERT_TRUE(window.IsActive());
                editor.pBox->setKeyboardTracking(tracking);
                QSignalSpy spy(editor.pEditor, &ParameterWidget::ValueChanged);
                // Counts in whole units of the last decimal, which keeps the walk free of rounding
                // drift: 0 to 1 with 2 decimals gives scale 100, positions 0 to 100 and a count of
                // 101, both ends included.
                const int scale = int(std::pow(10, r.decimals));
                const int firstPosition = int(std::lround(r.minimum * scale));
                const int lastPosition = int(std::lround(r.maximum * scale));
                const int count = lastPosition - firstPosition + 1;
                // The stride keeps the walk to at most 150 typed values: a count of 101 gives
                // stride 1 and types 101 values, a count of 1000 gives 1 + 6 = 7 and types 143.
                for (int i = 0; i < count; i += 1 + count / 150)
                {
                    // The product is made in 64 bits, since i * 7919 no longer fits a 32-bit int
                    // once i exceeds 271181. Adding firstPosition shifts the result to the lower
                    // end, which may be negative.
                    const int position = firstPosition + int((qint64(i) * 7919) % count);
                    const double typed = double(position) / scale;
                    const TypingEnd end = i % 2 ? TypingEnd::Return : TypingEnd::FocusOut;
                    const double before = editor.pEditor->GetValue().toDouble();
                    const QString text = TypedText(editor.pBox, typed, r.decimals);
                    spy.clear();
                    const bool rewritten = window.Type(editor.pBox, text, end);
                    const QList<QPair<Pid, double>> emitted = Values(spy);
                    ++typedCount;
                    const bool reported = emitted.isEmpty() ? typed == before : emitted.last().second == typed;
                    // On a plain range the slider is expected to count in units of the last
                    // decimal, without subtracting the minimum: 0.25 with 2 decimals is position
                    // 25, not an index into anything.
                    const bool slid = !editor.pSlider || SliderPosition(editor.pSlider) == position;
                    if (rewritten || !reported || !slid || editor.pEditor->GetValue() != QVariant(typed) ||
                        editor.pBox->text() != ShownText(editor.pBox, typed, r.decimals))
                    {
                        wrong.append(QStringLiteral("%1 %2: %3 shows %4")
                                         .arg(QLatin1String(EditorKindName(kind)),
                                              QLatin1String(TypingEndName(end)), text, editor.pBox->text()));
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << " (" << WrongByKind(wrong) << "), e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

// Escape while typing gives back the value shown before the first key: the editor keeps it, shows
// it, and the last value reported (none, or the one reported again) is it; after a value was
// confirmed with Return, that one. Keys typed: a value inside, one beyond an end, one between
// allowed values.
TEST_P(SelectionEditorTyping, EscapeGivesBackTheValueShownBeforeTyping)
{
    ParameterFacade facades[] = {
        ParameterFacade(Range(6, 0.5, 0, 1, 2, 0.01)),
        ParameterFacade(Range(6, -3, -20, 255, 0, 1)),
        ParameterFacade(Selection(6, 5, {1, 2, 5, 10, 20, 50})),
        ParameterFacade(Selection(6, 0.5, {-1, -0.5, 0, 0.5, 1})),
    };
    // the box shows the halves
    facades[3].As<ParameterValueSelection>()->mDecimals = 1;
    // What a text means depends on the parameter: 300 lies beyond both ranges, 7 lies inside -20
    // to 255 but between 5 and 10 in the first list, and -0.7 lies below 0 to 1 but between -1 and
    // -0.5 in the second list. LocaleDigits gets the box's locale because the texts are written
    // with a point.
    const QStringList typedTexts = {QStringLiteral("0.25"), QStringLiteral("300"), QStringLiteral("7"),
                                    QStringLiteral("-0.7")};
    int count = 0;
    QStringList wrong;
    for (const EditorKind kind : {EditorKind::Spin, EditorKind::SliderSpin})
    {
        for (const ParameterFacade& rFacade : facades)
        {
            for (const bool tracking : {true, false})
            {
                const TypingEditor editor = MakeTypingEditor(kind, rFacade);
                EditorWindow window(editor.pEditor);
                ASSERT_TRUE(window.IsActive());
                editor.pBox->setKeyboardTracking(tracking);
                QSignalSpy spy(editor.pEditor, &ParameterWidget::ValueChanged);
                for (const QString& rFirst : typedTexts)
                {
                    for (const QString& rSecond : typedTexts)
                    {
                        for (const bool confirmFirst : {false, true})
                        {
                            // What a listener to ValueChanged would hold: the editor's value at
                            // first, then the last report whenever there is one. It has to equal
                            // kept at the end, so a value reported while typing must be taken back
                            // by a later report.
                            double known = editor.pEditor->GetValue().toDouble();
                            if (confirmFirst)
                            {
                                window.Type(editor.pBox, VyxTest::LocaleDigits(rFirst, editor.pBox->locale()),
                                            TypingEnd::Return);
                                const QList<QPair<Pid, double>> emitted = Values(spy);
                                known = emitted.isEmpty() ? known : emitted.last().second;
                            }
                            // Value, text and slider position are taken after the optional Return,
                            // which can change them: 7 confirmed over 5 in the first list is kept
                            // as 10, and Escape then has to lead back to 10, not to 7 or 5.
                            const double kept = editor.pEditor->GetValue().toDouble();
                            const QString shown = editor.pBox->text();
                            const int position = editor.pSlider ? SliderPosition(editor.pSlider) : 0;
                            TypeKeysOnly(editor.pBox, VyxTest::LocaleDigits(confirmFirst ? rSecond : rFirst,
                                                                            editor.pBox->locale()));
                            QTest::keyClick(editor.pBox, Qt::Key_Escape);
                            // Leaving comes after Escape and before the checks, so typed text that
                            // was still pending would be applied here and show up as a mismatch.
                            window.Leave();
                            const QList<QPair<Pid, double>> emitted = Values(spy);
                            known = emitted.isEmpty() ? known : emitted.last().second;
                            ++count;
                            if (known != kept || editor.pEditor->GetValue().toDouble() != kept ||
                                editor.pBox->text() != shown ||
                                (editor.pSlider && SliderPosition(editor.pSlider) != position))
                            {
                                wrong.append(
                                    QStringLiteral("%1 %2 %3%4: kept %5 reported %6 shows %7")
                                        .arg(QLatin1String(EditorKindName(kind)))
                                        .arg(tracking)
                                        .arg(confirmFirst ? rFirst + QStringLiteral(" Return ") : QString(),
                                             confirmFirst ? rSecond : rFirst)
                                        .arg(editor.pEditor->GetValue().toDouble())
                                        .arg(known)
                                        .arg(editor.pBox->text()));
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << count << " (" << WrongByKind(wrong) << "), e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

// Keys and the wheel move the value by the control's own step in their direction: the spin box by
// its single step (ten for the page keys), snapped in that direction over allowed values; the
// slider of the slider-spin editor by its step in positions. One report of the value kept, which
// the box then shows.
TEST_P(SelectionEditorTyping, KeysAndWheelStepInTheirDirection)
{
    struct Case
    {
        ParameterFacade facade;
        QList<double> starts;
    };
    const auto range = [](double minimum, double maximum, int decimals, double step)
    { return ParameterFacade(Range(6, minimum, minimum, maximum, decimals, step)); };
    const auto selection = [](const QList<QVariant>& rAllowed, int decimals, double step)
    {
        ParameterValueSelection* pSelection = Selection(6, rAllowed.first().toDouble(), rAllowed, step);
        pSelection->mDecimals = decimals;
        return ParameterFacade(pSelection);
    };
    const QList<Case> cases = {
        // the model may set a value beyond the range: the editor shows its end and steps from there
        {range(0, 1, 2, 0.01), {0, 0.05, 0.5, 0.95, 1, 1.5, -0.5}},
        {range(-10, 10, 1, 0.5), {-10, -9.5, 0, 3.5, 10, 12, -25}},
        {range(0, 255, 0, 1), {0, 9, 128, 250, 255}},
        {selection({1, 2, 5, 10, 20, 50}, 0, 1), {1, 2, 5, 20, 50}},
        {selection({-1, -0.5, 0, 0.5, 1}, 2, 0.25), {-1, -0.5, 0, 1}},
        {selection({10, 20, 30}, 0, 5), {10, 20, 30}},
    };
    // The order matters: onSlider below takes SliderRight and whatever follows it as slider
    // inputs, so a new box input has to go before SliderRight. Failure texts print the number,
    // from 0 for Up to 11 for SliderWheelDown.
    enum class Input
    {
        Up,
        Down,
        PageUp,
        PageDown,
        WheelUp,
        WheelDown,
        SliderRight,
        SliderLeft,
        SliderUp,
        SliderDown,
        SliderWheelUp,
        SliderWheelDown
    };
    const Input inputs[] = {Input::Up,          Input::Down,       Input::PageUp,     Input::PageDown,
                            Input::WheelUp,     Input::WheelDown,  Input::SliderRight, Input::SliderLeft,
                            Input::SliderUp,    Input::SliderDown, Input::SliderWheelUp, Input::SliderWheelDown};
    int stepCount = 0;
    QStringList wrong;
    for (const EditorKind kind : {EditorKind::Spin, EditorKind::SliderSpin})
    {
        for (const Case& rCase : cases)
        {
            // pRange is read for step and decimals with allowed values too, so this cast has to
            // succeed for both sorts of parameter. A null pSelection is what marks a plain range.
            const auto* pRange = rCase.facade.As<ParameterValueRange>();
            const auto* pSelection = rCase.facade.As<ParameterValueSelection>();
            const TypingEditor editor = MakeTypingEditor(kind, rCase.facade);
            EditorWindow window(editor.pEditor);
            ASSERT_TRUE(window.IsActive());
            QSignalSpy spy(editor.pEditor, &ParameterWidget::ValueChanged);
            for (const Input input : inputs)
            {
                const bool onSlider = input >= Input::SliderRight;
                if (onSlider && !editor.pSlider)
                {
                    continue;
                }
                for (const double start : rCase.starts)
                {
                    editor.pEditor->SetValue(QVariant(start));
                    // Read back instead of using start, which may lie beyond the range: 1.5 set on
                    // 0 to 1 is shown as 1, so Down is expected to give 0.99.
                    const double before = editor.pEditor->GetValue().toDouble();
                    const bool up = input == Input::Up || input == Input::PageUp || input == Input::WheelUp ||
                                    input == Input::SliderRight || input == Input::SliderUp ||
                                    input == Input::SliderWheelUp;
                    double kept = 0;
                    if (onSlider && pSelection)
                    {
                        // The slider moves by the step in list positions and stops at the ends:
                        // from 10 in {10, 20, 30} with step 5, right aims at index 0 + 5 and is
                        // held at 2, which is 30. The index is signed, so moving left from 0 gives
                        // a negative number that qBound brings back to 0.
                        const qsizetype index =
                            qBound<qsizetype>(0,
                                              pSelection->mAllowedValues.indexOf(QVariant(before)) +
                                                  (up ? 1 : -1) * qsizetype(pRange->mStep),
                                              pSelection->mAllowedValues.size() - 1);
                        kept = pSelection->mAllowedValues.at(index).toDouble();
                    }
                    else
                    {
                        const double steps = input == Input::PageUp || input == Input::PageDown ? 10 : 1;
                        const double scale = std::pow(10, pRange->mDecimals);
                        // Box steps, and slider steps on a plain range, are counted in values:
                        // bounded first, then rounded to the shown decimals so that the exact
                        // comparisons hold. On 0 to 1 with step 0.01, page up from 0.95 aims at
                        // 1.05 and gives 1; on -10 to 10 with step 0.5, page down from 3.5 gives
                        // -1.5.
                        kept = std::round(qBound(pRange->mMinimum, before + (up ? steps : -steps) * pRange->mStep,
                                                 pRange->mMaximum) *
                                          scale) /
                               scale;
                        if (pSelection)
                        {
                            // The plain step is only a target here, carried on to an allowed
                            // value. With {1, 2, 5, 10, 20, 50} and step 1, up from 5 aims at 6
                            // and lands on 10; page up aims at 15 and lands on 20.
                            kept = SnappedExpectation(pSelection->mAllowedValues, kept, before);
                        }
                    }
                    spy.clear();
                    QWidget* pTarget = onSlider ? static_cast<QWidget*>(editor.pSlider) : editor.pBox;
                    pTarget->setFocus(Qt::TabFocusReason);
                    // Box and slider inputs can share a branch because pTarget has already picked
                    // the widget that gets the key or the wheel notch.
                    switch (input)
                    {
                    case Input::Up:
                    case Input::SliderUp:
                        QTest::keyClick(pTarget, Qt::Key_Up);
                        break;
                    case Input::Down:
                    case Input::SliderDown:
                        QTest::keyClick(pTarget, Qt::Key_Down);
                        break;
                    case Input::PageUp:
                        QTest::keyClick(pTarget, Qt::Key_PageUp);
                        break;
                    case Input::PageDown:
                        QTest::keyClick(pTarget, Qt::Key_PageDown);
                        break;
                    case Input::SliderRight:
                        QTest::keyClick(pTarget, Qt::Key_Right);
                        break;
                    case Input::SliderLeft:
                        QTest::keyClick(pTarget, Qt::Key_Left);
                        break;
                    case Input::WheelUp:
                    case Input::SliderWheelUp:
                        WheelNotch(pTarget, true);
                        break;
                    case Input::WheelDown:
                    case Input::SliderWheelDown:
                        WheelNotch(pTarget, false);
                        break;
                    }
                    ++stepCount;
                    const QList<QPair<Pid, double>> emitted = Values(spy);
                    // Stricter than the typing tests, which look at the last report: a step that
                    // can't move, such as Up at the upper end, must report nothing, and a step
                    // that moves exactly one pair. The 6 has to agree with the number
                    // MakeTypingEditor passes to the editors.
                    const QList<QPair<Pid, double>> expected =
                        kept == before ? QList<QPair<Pid, double>>() : QList<QPair<Pid, double>>{{6, kept}};
                    if (emitted != expected || editor.pEditor->GetValue() != QVariant(kept) ||
                        editor.pBox->text() != editor.pBox->locale().toString(kept, 'f', pRange->mDecimals))
                    {
                        wrong.append(QStringLiteral("%1 input %2 from %3: kept %4 (want %5), %6 reports, shows %7")
                                         .arg(QLatin1String(EditorKindName(kind)))
                                         .arg(int(input))
                                         .arg(before)
                                         .arg(editor.pEditor->GetValue().toDouble())
                                         .arg(kept)
                                         .arg(emitted.size())
                                         .arg(editor.pBox->text()));
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << stepCount << " (" << WrongByKind(wrong) << "), e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

// A key or the wheel used on the box while the typed text is still there steps from the value
// that text keeps, as if the edit had been ended first.
TEST_P(SelectionEditorTyping, StepsAfterTypingStartFromTheTypedValue)
{
    const QList<QVariant> allowed = {1, 2, 5, 10, 20, 50};
    // kept is the value after typing text and then making one step, starting from 20 over the list
    // or from 0.2 on the range. The numbers tell the two possible bases apart: 2 typed and then up
    // gives 5, whereas a step up from the old 20 would lead to 50.
    const struct
    {
        bool selection;
        const char* text;
        bool up;
        bool wheel;
        double kept;
    } cases[] = {
        // 15 typed from 20 keeps 10; a step from there
        {true, "15", true, false, 20},   {true, "15", false, false, 5},  {true, "15", true, true, 20},
        {true, "2", true, false, 5},     {true, "50", false, true, 20},  {false, "0.5", true, false, 0.51},
        {false, "0.5", false, true, 0.49}, {false, "1", false, false, 0.99},
    };
    int stepCount = 0;
    QStringList wrong;
    for (const EditorKind kind : {EditorKind::Spin, EditorKind::SliderSpin})
    {
        for (const bool tracking : {true, false})
        {
            for (const auto& c : cases)
            {
                // A new parameter and editor for each case, so the value before typing is 20 or
                // 0.2 whichever cases ran earlier.
                const ParameterFacade facade =
                    c.selection ? ParameterFacade(Selection(6, 20, allowed)) : ParameterFacade(Range(6, 0.2, 0, 1, 2, 0.01));
                const TypingEditor editor = MakeTypingEditor(kind, facade);
                EditorWindow window(editor.pEditor);
                ASSERT_TRUE(window.IsActive());
                editor.pBox->setKeyboardTracking(tracking);
                QSignalSpy spy(editor.pEditor, &ParameterWidget::ValueChanged);
                // No Return and no focus change follows, so the text is still being edited when
                // the step arrives.
                TypeKeysOnly(editor.pBox,
                             VyxTest::LocaleDigits(QString::fromLatin1(c.text), editor.pBox->locale()));
                if (c.wheel)
                {
                    WheelNotch(editor.pBox, c.up);
                }
                else
                {
                    QTest::keyClick(editor.pBox, c.up ? Qt::Key_Up : Qt::Key_Down);
                }
                ++stepCount;
                const QList<QPair<Pid, double>> emitted = Values(spy);
                const int decimals = c.selection ? 0 : 2;
                // Unlike in the tests above, having no report is a mismatch in every case, even
                // where the value ends at its starting 20: 15 typed over 20 keeps 10, and the step
                // up to 20 is a change from there.
                if (emitted.isEmpty() || emitted.last().second != c.kept ||
                    editor.pEditor->GetValue() != QVariant(c.kept) ||
                    editor.pBox->text() != editor.pBox->locale().toString(c.kept, 'f', decimals))
                {
                    wrong.append(QStringLiteral("%1 tracking %2: %3 then %4 kept %5 (want %6), shows %7")
                                     .arg(QLatin1String(EditorKindName(kind)))
                                     .arg(tracking)
                                     .arg(QLatin1String(c.text), c.up ? QStringLiteral("up") : QStringLiteral("down"))
                                     .arg(editor.pEditor->GetValue().toDouble())
                                     .arg(c.kept)
                                     .arg(editor.pBox->text()));
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << stepCount << " (" << WrongByKind(wrong) << "), e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

} // namespace
