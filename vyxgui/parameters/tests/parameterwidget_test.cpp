/*
 * Checks the single-value editors: read-only text, check box, spin box, combo box and path
 * selection. Each is built from a ParameterFacade through a probe that exposes its inner Qt
 * widgets. The tests follow two directions: SetValue and Reset bring a value in without a signal,
 * while a change made in the inner widget goes out as ValueChanged with the editor's Pid. The path
 * tests replace the file dialog with a recording function, and the spin tests type key by key to
 * check snapping and number formats.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "testsupport/LocaleTyping.h"
#include "testsupport/TestEnvironment.h"
#include "vyxgui/parameters/tests/EditorTestSupport.h"

using namespace VyxEditorTest;

namespace
{

// The editors share one row layout of 350 by 15, so a group can add up their heights. The limits
// on the inner widgets matter because the row has a fixed width that they share with the name
// label.
TEST(ParameterWidgetBase, SizesRowsAndButtons)
{
    ReadOnlyProbe readOnly(1, ParameterFacade(new ParameterString(1, "Firmware", "4.2")));
    CheckProbe check(2, ParameterFacade(new ParameterString(2, "Loop", true)));
    SpinProbe spin(3, ParameterFacade(Range(3, 1, 0, 10, 0)));
    ComboProbe combo(4, ParameterFacade(Selection(4, 2, {1, 2})));
    PathProbe path(5, ParameterFacade(new ParameterPath(5, "File", "/a/b/c.txt")));

    const QList<ParameterWidget*> editors{&readOnly, &check, &spin, &combo, &path};
    for (ParameterWidget* pEditor : editors)
    {
        EXPECT_EQ(pEditor->minimumSize(), QSize(350, 15)) << pEditor->metaObject()->className();
        EXPECT_EQ(pEditor->maximumSize(), QSize(350, 15)) << pEditor->metaObject()->className();
        auto* pRow = qobject_cast<QHBoxLayout*>(pEditor->layout());
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->spacing(), 3);
        EXPECT_EQ(pRow->contentsMargins(), QMargins(0, 0, 0, 0));
        // A single editor lists just itself, the base case for groups that gather the contents of
        // their children.
        EXPECT_EQ(pEditor->GetContents(), QList<ParameterWidget*>({pEditor}));
    }
    EXPECT_EQ(readOnly.mNameLabel->text(), QStringLiteral("Firmware"));
    EXPECT_EQ(readOnly.mNameLabel->maximumHeight(), 15);
    EXPECT_EQ(readOnly.mNameLabel->contextMenuPolicy(), Qt::NoContextMenu);
    for (QPushButton* pButton : {spin.mButtonM, spin.mButtonD})
    {
        EXPECT_EQ(pButton->maximumSize(), QSize(21, 15));
        EXPECT_TRUE(pButton->isCheckable());
        EXPECT_TRUE(pButton->isHidden());
    }
    EXPECT_EQ(spin.mButtonM->text(), QStringLiteral("M"));
    EXPECT_EQ(spin.mButtonD->text(), QStringLiteral("D"));

    EXPECT_EQ(readOnly.mValueLabel->maximumSize(), QSize(48, 15));
    EXPECT_EQ(readOnly.mValueLabel->text(), QStringLiteral("4.2"));
    EXPECT_FALSE(readOnly.mValueLabel->isEnabled());
    EXPECT_EQ(check.mCheckBox->maximumSize(), QSize(15, 15));
    EXPECT_EQ(spin.mSpinBox->maximumSize(), QSize(90, 15));
    // The correction mode decides what Qt does with unfinished or invalid text when editing ends.
    // A plain range takes the nearest valid value. A selection, checked at the end, goes back to
    // the previous one, since the nearest number need not be in its list.
    EXPECT_EQ(spin.mSpinBox->correctionMode(), QAbstractSpinBox::CorrectToNearestValue);
    EXPECT_EQ(combo.mComboBox->maximumSize(), QSize(250, 15));
    EXPECT_EQ(path.mPathLabel->maximumSize(), QSize(226, 15));
    EXPECT_EQ(path.mBrowseButton->maximumSize(), QSize(21, 15));
    EXPECT_EQ(path.mBrowseButton->text(), QStringLiteral("..."));

    SpinProbe overSelection(6, ParameterFacade(Selection(6, 2, {1, 2})));
    EXPECT_EQ(overSelection.mSpinBox->correctionMode(), QAbstractSpinBox::CorrectToPreviousValue);
}

// An editor can be used if its parameter is enabled and not read-only; either flag alone is enough
// to block it. All five editors are built on the same facade, so the rule is seen to be common to
// them.
TEST(ParameterWidgetBase, EditableRuleAndProcessing)
{
    auto makeRange = [](bool readOnly, bool enabled)
    {
        ParameterValueRange* pRange = Range(1, 1, 0, 10, 0);
        pRange->mReadOnly = readOnly;
        pRange->mEnabled = enabled;
        return ParameterFacade(pRange);
    };
    const struct
    {
        bool readOnly;
        bool enabled;
        bool editable;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
    for (const auto& rCase : cases)
    {
        const ParameterFacade facade = makeRange(rCase.readOnly, rCase.enabled);
        SpinProbe spin(1, facade);
        CheckProbe check(1, facade);
        ComboProbe combo(1, facade);
        PathProbe path(1, facade);
        ReadOnlyProbe readOnly(1, facade);
        // The element type is written out because the pointers are to different classes, from
        // which no common list type can be deduced.
        for (QWidget* pEditor : std::initializer_list<QWidget*>{&spin, &check, &combo, &path, &readOnly})
        {
            EXPECT_EQ(pEditor->isEnabled(), rCase.editable)
                << pEditor->metaObject()->className() << rCase.readOnly << rCase.enabled;
        }
    }

    // Reset takes the state over; the read-only editor keeps its own
    SpinProbe spin(1, makeRange(false, true));
    // The same change, from editable to read-only, is given to a spin editor and to a read-only
    // editor. The first becomes disabled, while the second stays enabled as it was built.
    spin.Reset(makeRange(true, true));
    EXPECT_FALSE(spin.isEnabled());
    ReadOnlyProbe readOnly(1, makeRange(false, true));
    readOnly.Reset(makeRange(true, true));
    EXPECT_TRUE(readOnly.isEnabled());

    // an empty facade: nothing to edit, nothing to show
    SpinProbe empty(1, ParameterFacade());
    EXPECT_FALSE(empty.isEnabled());
    EXPECT_TRUE(empty.mNameLabel->text().isEmpty());
    // A QDoubleSpinBox starts with a maximum of 99.99, so 0 shows that the editor sets an empty
    // range itself when it has no parameter.
    EXPECT_EQ(empty.mSpinBox->maximum(), 0.0);
    // SetProcessing(0) shows an editor that has a parameter and 1 hides it, as the spin editor
    // below shows. Without a parameter 0 leaves the editor hidden.
    empty.SetProcessing(0);
    EXPECT_TRUE(empty.isHidden());

    spin.SetProcessing(0);
    EXPECT_FALSE(spin.isHidden());
    spin.SetProcessing(1);
    EXPECT_TRUE(spin.isHidden());
}

// Owners write values back into editors, and a signal from that would come round to them as if the
// user had made the change. Every kind of value is given to every editor, suitable or not, because
// a rejected or converted value must be silent as well.
TEST(ParameterWidgetBase, NothingIsEmittedOnSetValueOrReset)
{
    // Each entry holds its value first, then a key and the text that is shown.
    auto* pEntries = new ParameterEntrySelection(4, "Mode", 1);
    pEntries->mEntries = {{1, "one", "One", {}}, {2, "two", "Two", {}}};
    const ParameterFacade entries(pEntries);
    std::unique_ptr<ParameterWidget> editors[] = {
        std::make_unique<ReadOnlyProbe>(1, ParameterFacade(new ParameterString(1, "R", "x"))),
        std::make_unique<CheckProbe>(2, ParameterFacade(new ParameterString(2, "C", false))),
        std::make_unique<SpinProbe>(3, ParameterFacade(Range(3, 1, 0, 10, 1))),
        std::make_unique<SpinProbe>(3, ParameterFacade(Selection(3, 2, {1, 2, 4, 8}))),
        std::make_unique<ComboProbe>(4, entries),
        std::make_unique<PathProbe>(5, ParameterFacade(new ParameterPath(5, "P", "/a/b.txt")))};
    for (const auto& rpEditor : editors)
    {
        QSignalSpy values(rpEditor.get(), &ParameterWidget::ValueChanged);
        QSignalSpy states(rpEditor.get(), &ParameterWidget::StateChanged);
        rpEditor->SetValue(QVariant(2));
        rpEditor->SetValue(QVariant(true));
        rpEditor->SetValue(ParameterFacade(Range(9, 4, 0, 10, 0)));
        // The resets go to another kind of parameter, then to none, then to a list of entries.
        // Refilling ranges and lists can change the current value of the inner Qt widget, which is
        // where a stray signal would come from.
        rpEditor->Reset(ParameterFacade(Selection(9, 8, {2, 4, 8})));
        rpEditor->Reset(ParameterFacade());
        rpEditor->Reset(entries);
        EXPECT_EQ(values.count(), 0) << rpEditor->metaObject()->className();
        EXPECT_EQ(states.count(), 0) << rpEditor->metaObject()->className();
    }
}

// The editor's Pid is 12 and the parameter's is 2, so the two cannot be confused in the signal.
TEST(ParameterWidgetCheck, ReportsTheUsersState)
{
    CheckProbe check(12, ParameterFacade(new ParameterString(2, "Loop", true)));
    EXPECT_TRUE(check.mCheckBox->isChecked());
    EXPECT_EQ(check.GetValue(), QVariant(true));
    QSignalSpy spy(&check, &ParameterWidget::ValueChanged);

    check.mCheckBox->setChecked(false);
    // Making the box tristate changes no state and sends nothing. The three reports come from the
    // changes to unchecked, partially checked and checked. The partial state counts as false, so
    // false is sent twice in a row.
    check.mCheckBox->setTristate(true);
    check.mCheckBox->setCheckState(Qt::PartiallyChecked);
    check.mCheckBox->setCheckState(Qt::Checked);
    ASSERT_EQ(spy.count(), 3);
    const bool expected[] = {false, false, true};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(spy.at(i).at(0).value<Pid>(), 12); // the editor's Pid, not the parameter's
        EXPECT_EQ(spy.at(i).at(1), QVariant(expected[i]));
    }
    check.SetValue(QVariant(0));
    // The number 0 comes back as a bool: GetValue answers with the state of the box and not with
    // the value it was given.
    EXPECT_EQ(check.GetValue(), QVariant(false));
}

// A value between two allowed ones goes to the next one in the direction of the change. From 2 the
// value 3 becomes 4, and from 4 it becomes 2. Beyond the ends of the list the direction no longer
// matters: 9 gives 8, and 0.5 gives 1.
TEST(ParameterWidgetSpin, SnapsToAllowedValuesInTheDirectionOfTheChange)
{
    SpinProbe spin(3, ParameterFacade(Selection(3, 1, {1, 2, 4, 8})));
    // room to park the box between the steps
    spin.mSpinBox->setMinimum(0);
    // The steps below use 9 and 0.5, which lie outside the list of 1 to 8, and the latter needs a
    // decimal. Without the wider range Qt would clamp or round them before the editor saw them.
    spin.mSpinBox->setMaximum(10);
    spin.mSpinBox->setDecimals(1);
    QSignalSpy spy(&spin, &ParameterWidget::ValueChanged);
    // each step: previous value, spin box value, result; an allowed value is kept as itself, from
    // above as well (8 to 2)
    const struct
    {
        double previous;
        double x;
        double result;
    } steps[] = {{0, 2, 2}, {2, 3, 4}, {4, 3, 2}, {8, 2, 2}, {4, 5, 8}, {0, 1, 1}, {4, 9, 8}, {8, 0.5, 1}};
    for (const auto& rStep : steps)
    {
        // Set by hand for each step, because the direction is worked out from this value and the
        // reset of the box at the end of the step must not influence it.
        spin.mPreviousValue = rStep.previous;
        spin.mSpinBox->setValue(rStep.x);
        // Exactly one signal, although the box may change twice, first to the value set and then
        // to the snapped one. The second change must stay silent.
        ASSERT_EQ(spy.count(), 1) << rStep.previous << " " << rStep.x;
        EXPECT_EQ(spy.takeFirst().at(1), QVariant(rStep.result)) << rStep.previous << " " << rStep.x;
        EXPECT_EQ(spin.mSpinBox->value(), rStep.result);
        EXPECT_EQ(spin.mPreviousValue, rStep.result);
        // Qt sends nothing when setValue gets the value the box already has. The third step ends
        // at 2 and the fourth sets 2 again, so the box is parked at 0 in between; SetValue does
        // that without a signal.
        spin.SetValue(QVariant(0)); // lets the next setValue change the box
    }

    // a new list replaces the old one for snapping
    spin.Reset(ParameterFacade(Selection(3, 10, {10, 20, 30})));
    // From 10 upwards, 15 goes to 20. Under the old list it would have ended at 8, the highest
    // value there.
    spin.mPreviousValue = 10;
    spin.mSpinBox->setValue(15);
    EXPECT_EQ(spy.takeFirst().at(1), QVariant(20.0));
}

// Without allowed values there is nothing to snap to, so 3.25 has to arrive unchanged. This holds
// for a plain range as well as for a selection whose list is empty.
TEST(ParameterWidgetSpin, PlainRangesAndEmptyListsPassTheValue)
{
    ParameterFacade facades[] = {ParameterFacade(Range(3, 1, -10, 10, 2, 0.5)),
                                 ParameterFacade(Selection(3, 1, {}))};
    // The box rounds to its number of decimals. With fewer than two it would change 3.25 before
    // the editor could pass it on, so both facades get two decimals.
    facades[1].As<ParameterValueRange>()->mDecimals = 2;
    for (const ParameterFacade& rFacade : facades)
    {
        SpinProbe spin(3, rFacade);
        spin.mSpinBox->setMaximum(10);
        QSignalSpy spy(&spin, &ParameterWidget::ValueChanged);
        // Far above the value set, so that snapping in the direction of the change would have
        // something to act on if it took place.
        spin.mPreviousValue = 9;
        spin.mSpinBox->setValue(3.25);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(1), QVariant(3.25));
    }
    SpinProbe spin(3, ParameterFacade(Range(3, 1, -10, 10, 2, 0.5)));
    EXPECT_EQ(spin.mSpinBox->singleStep(), 0.5);
    EXPECT_EQ(spin.mSpinBox->decimals(), 2);
    EXPECT_EQ(spin.mSpinBox->minimum(), -10.0);
    EXPECT_EQ(spin.GetValue(), QVariant(1.0));
}

// Typed numbers in the process's own locale and in a German desktop's.
using ParameterWidgetSpinTyping = VyxTest::InTypingLocales<>;
VYX_IN_TYPING_LOCALES(ParameterWidgetSpinTyping);

// The spin editor typed into key by key: click, select all, the digits, Return. With keyboard
// tracking every keystroke's value is snapped and shown, and the box must keep the text being
// typed; over a plain range the typed value arrives as itself.
TEST_P(ParameterWidgetSpinTyping, TypedValuesArriveAsTyped)
{
    for (const bool tracking : {true, false})
    {
        for (const TypingRange& r : kTypingRanges)
        {
            SCOPED_TRACE(TypingTrace(r, tracking));
            SpinProbe editor(
                5, ParameterFacade(Range(5, r.maximum / 2, r.minimum, r.maximum, r.decimals, r.step)));
            editor.mSpinBox->setKeyboardTracking(tracking);
            editor.show();
            QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
            // The range is walked in whole units of its last decimal, which avoids adding up
            // rounding errors. lround is needed because a product can fall just short: 0.29 * 100
            // is 28.999... and would be cut to 28.
            const int scale = int(std::pow(10, r.decimals));
            const int first = int(std::lround(r.minimum * scale));
            const int last = int(std::lround(r.maximum * scale));
            QStringList wrong;
            int typedCount = 0;
            // every value of the range, in an order that changes sign and size from one to the next
            for (int i = 0; i <= last - first; i += 1 + (last - first) / 600)
            {
                // Multiplying by a large prime and taking the remainder scatters the values: with
                // 101 of them, i = 1, 2, 3 gives offsets 41, 82, 22. The product is formed in 64
                // bits because it can exceed an int on long ranges. Dividing whole numbers gives
                // the double nearest to the decimal, so the typed text can be compared with ==.
                const double typed = double(first + int((qint64(i) * 7919) % (last - first + 1))) / scale;
                const double before = editor.mSpinBox->value();
                const QString text = TypedText(editor.mSpinBox, typed, r.decimals);
                ++typedCount;
                spy.clear();
                const bool rewritten = TypeKeyByKey(editor.mSpinBox, text);
                const QList<QPair<Pid, double>> emitted = Values(spy);
                // No signal is right just when the box held the typed value already. Otherwise the
                // last signal counts, since tracking also sends the values of the unfinished text.
                const bool arrived = emitted.isEmpty() ? typed == before : emitted.last().second == typed;
                if (rewritten || !arrived || editor.GetValue() != QVariant(typed))
                {
                    wrong.append(
                        QStringLiteral("%1 (box %2%3)")
                            .arg(text, editor.mSpinBox->text(), rewritten ? ", rewritten while typed" : ""));
                }
            }
            EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << ", e.g. "
                                       << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();
        }

        // A value selection: the box keeps the keys while they go in; once editing finishes it
        // shows the value that was snapped to and emitted last.
        SCOPED_TRACE(tracking);
        // The texts mix allowed numbers with some between them. The check does not repeat the
        // snapping rule: it asks that the box ends on an allowed value, that this value was the
        // last one sent, and that the text shows it without decimals.
        const QList<QVariant> allowed = {10, 20, 30, 45};
        SpinProbe editor(6, ParameterFacade(Selection(6, 10, allowed)));
        editor.mSpinBox->setKeyboardTracking(tracking);
        editor.show();
        QSignalSpy spy(&editor, &ParameterWidget::ValueChanged);
        QStringList wrong;
        int typedCount = 0;
        for (const QString& text : QStringList{"30", "10", "45", "25", "20", "44", "11", "10", "30", "12"})
        {
            ++typedCount;
            const bool rewritten =
                TypeKeyByKey(editor.mSpinBox, VyxTest::LocaleDigits(text, editor.mSpinBox->locale()));
            const QList<QPair<Pid, double>> emitted = Values(spy);
            const double shown = editor.mSpinBox->value();
            // The list holds ints and the box gives a double. QVariant compares numbers by value,
            // so contains still finds them.
            if (rewritten || (!emitted.isEmpty() && emitted.last().second != shown) ||
                !allowed.contains(shown) ||
                editor.mSpinBox->text() != editor.mSpinBox->locale().toString(shown, 'f', 0))
            {
                wrong.append(
                    QStringLiteral("%1 (box %2%3)")
                        .arg(text, editor.mSpinBox->text(), rewritten ? ", rewritten while typed" : ""));
            }
        }
        EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << ", e.g. "
                                   << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();
    }
}

// Items show an entry's text but stand for its value, so index and value must not be mixed up: the
// entry at index 2 has the value 3.
TEST(ParameterWidgetCombo, ShowsEntriesAndReturnsThePickedValue)
{
    auto* pEntries = new ParameterEntrySelection(4, "Source", 2);
    pEntries->mEntries = {{1, "ltc", "Linear", {}}, {2, "vitc", "Vertical", {}}, {3, "int", "Internal", {}}};
    ComboProbe combo(14, ParameterFacade(pEntries));
    ASSERT_EQ(combo.mComboBox->count(), 3);
    EXPECT_EQ(combo.mComboBox->itemText(0), QStringLiteral("Linear"));
    EXPECT_EQ(combo.mComboBox->itemText(2), QStringLiteral("Internal"));
    EXPECT_EQ(combo.GetValue(), QVariant(2));

    QSignalSpy spy(&combo, &ParameterWidget::ValueChanged);
    combo.mComboBox->setCurrentIndex(2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Pid>(), 14);
    EXPECT_EQ(spy.at(0).at(1), QVariant(3));
    EXPECT_EQ(combo.GetValue(), QVariant(3));

    // An unknown value leaves the current item alone. Clearing the selection instead would make
    // GetValue return an invalid value.
    combo.SetValue(QVariant(7)); // no item carries it
    EXPECT_EQ(combo.GetValue(), QVariant(3));

    // allowed values show the parameter's own text for them
    ParameterValueSelection* pValues = Selection(4, 20, {10, 20});
    // The text comes from the parameter with its decimals, so 10 shows as 10.0, while the value
    // behind the item stays the number from the list.
    pValues->mDecimals = 1;
    combo.Reset(ParameterFacade(pValues));
    ASSERT_EQ(combo.mComboBox->count(), 2);
    EXPECT_EQ(combo.mComboBox->itemText(0), QStringLiteral("10.0"));
    EXPECT_EQ(combo.GetValue(), QVariant(20));

    // A plain range has neither entries nor allowed values, so the old items go and there is no
    // current value to return.
    combo.Reset(ParameterFacade(Range(4, 1, 0, 2, 0)));
    EXPECT_EQ(combo.mComboBox->count(), 0);
    EXPECT_FALSE(combo.GetValue().isValid());
}

// Replaces the file dialog, which would otherwise wait for a user. The replacement is static and
// shared by all path editors, and it refers to this fixture, so the destructor has to take it out
// again before the next test.
class PathSelectionTest : public ::testing::Test
{
protected:
    ~PathSelectionTest() override { ParameterWidgetPathSelection::SetBrowseDialog({}); }

    // Records the request and answers with the given files.
    void Answer(const QStringList& rFiles)
    {
        // rFiles is captured by copy. The function runs later, at the click, when the argument
        // passed to Answer may be gone.
        ParameterWidgetPathSelection::SetBrowseDialog(
            [this, rFiles](QWidget* pParent, const ParameterWidgetPathSelection::BrowseRequest& rRequest)
            {
                mParent = pParent;
                mRequests.append(rRequest);
                return rFiles;
            });
    }

    QWidget* mParent = nullptr;
    QList<ParameterWidgetPathSelection::BrowseRequest> mRequests;
};

TEST_F(PathSelectionTest, OpensWhereTheValuePointsAndTakesTheChoice)
{
    VyxTest::TemporaryFolder folder;
    const QString chosen = QString::fromStdString(folder.Path()) + QStringLiteral("/clip.mov");
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PathProbe path(15, ParameterFacade(new ParameterPath(5, "File", "/a/b/c.txt")));
    // A new editor shows the value in full, whether the file exists or not. The short form appears
    // after a choice or a Reset.
    EXPECT_EQ(path.mPathLabel->text(), QStringLiteral("/a/b/c.txt"));

    QSignalSpy spy(&path, &ParameterWidget::ValueChanged);
    Answer({chosen});
    path.mBrowseButton->click();
    ASSERT_EQ(mRequests.size(), 1);
    EXPECT_EQ(mParent, &path);
    // The value is split after its last slash: the folder keeps the slash and the rest is
    // preselected in the dialog. The folder need not exist for this.
    EXPECT_EQ(mRequests.at(0).directory, QStringLiteral("/a/b/"));
    EXPECT_EQ(mRequests.at(0).selectedFile, QStringLiteral("c.txt"));
    EXPECT_EQ(mRequests.at(0).title, QStringLiteral("Select file"));
    EXPECT_EQ(mRequests.at(0).fileMode, QFileDialog::ExistingFile);
    EXPECT_TRUE(mRequests.at(0).filters.isEmpty());

    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Pid>(), 15);
    EXPECT_EQ(spy.at(0).at(1), QVariant(chosen));
    // The choice is written to the parameter as well as sent, and the label now shows the name
    // without its folder.
    EXPECT_EQ(path.mFacade->mValue, QVariant(chosen));
    EXPECT_EQ(path.mPathLabel->text(), QStringLiteral("clip.mov"));

    // cancelled or empty: nothing changes
    for (const QStringList& rAnswer : {QStringList(), QStringList{QString()}})
    {
        Answer(rAnswer);
        path.mBrowseButton->click();
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(path.mFacade->mValue, QVariant(chosen));
    }
}

// Without a slash the whole value is the file name and the folder is empty. The opposite case
// follows below: a value ending in a slash is all folder and leaves no file to preselect.
TEST_F(PathSelectionTest, TitleFiltersAndPathsWithoutFolder)
{
    auto* pParameter = new ParameterPath(5, "File", "c.txt");
    pParameter->mFilters = QStringList{QStringLiteral("Text (*.txt)")};
    pParameter->mDialogTitle = QStringLiteral("Pick a list");
    PathProbe path(5, ParameterFacade(pParameter));
    Answer({});
    path.ButtonBrowseClicked();
    ASSERT_EQ(mRequests.size(), 1);
    EXPECT_TRUE(mRequests.at(0).directory.isEmpty());
    EXPECT_EQ(mRequests.at(0).selectedFile, QStringLiteral("c.txt"));
    EXPECT_EQ(mRequests.at(0).title, QStringLiteral("Pick a list"));
    EXPECT_EQ(mRequests.at(0).filters, QStringList{QStringLiteral("Text (*.txt)")});

    // a plain string parameter: no filters, the default title
    PathProbe plain(6, ParameterFacade(new ParameterString(6, "S", "/x/")));
    plain.ButtonBrowseClicked();
    ASSERT_EQ(mRequests.size(), 2);
    EXPECT_EQ(mRequests.at(1).directory, QStringLiteral("/x/"));
    EXPECT_TRUE(mRequests.at(1).selectedFile.isEmpty());
    EXPECT_EQ(mRequests.at(1).title, QStringLiteral("Select file"));
}

// The same path is shown in full after construction and as a bare name after Reset. A folder and a
// missing file both give an empty label, since neither is an existing file.
TEST(ParameterWidgetPathSelection, ResetShowsOnlyTheNameOfAnExistingFile)
{
    VyxTest::TemporaryFolder folder;
    const QString existing = QString::fromStdString(folder.Path()) + QStringLiteral("/grade.cube");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PathProbe path(5, ParameterFacade(new ParameterPath(5, "File", existing)));
    EXPECT_EQ(path.mPathLabel->text(), existing);
    path.Reset(path.mFacade);
    EXPECT_EQ(path.mPathLabel->text(), QStringLiteral("grade.cube"));
    path.Reset(ParameterFacade(new ParameterPath(5, "File", QString::fromStdString(folder.Path()))));
    EXPECT_TRUE(path.mPathLabel->text().isEmpty());
    path.Reset(ParameterFacade(new ParameterPath(5, "File", "/a/b/c.txt")));
    EXPECT_TRUE(path.mPathLabel->text().isEmpty());
}

TEST(ParameterWidgetReadOnly, ShowsTheValueAsText)
{
    // The range has no decimals, yet the label shows 2.5: the text is that of the value itself and
    // is not rounded to the parameter's precision.
    ReadOnlyProbe readOnly(1, ParameterFacade(Range(1, 2.5, 0, 10, 0)));
    EXPECT_EQ(readOnly.mValueLabel->text(), QStringLiteral("2.5"));
    // An empty facade clears the label, but the editor keeps the parameter it had, so mFacade can
    // still be read afterwards.
    readOnly.Reset(ParameterFacade());
    EXPECT_TRUE(readOnly.mValueLabel->text().isEmpty());
    EXPECT_EQ(readOnly.mFacade->mValue, QVariant(2.5));
    readOnly.Reset(ParameterFacade(new ParameterString(1, "S", "ready")));
    EXPECT_EQ(readOnly.mValueLabel->text(), QStringLiteral("ready"));
    // Nothing can be entered here, so GetValue answers with an invalid value even though the label
    // shows a text.
    EXPECT_FALSE(readOnly.GetValue().isValid());
}

} // namespace
