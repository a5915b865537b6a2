/*
 * Checks the editors that hold other editors: a plain group and a group with a global slider over
 * its children. Parameters are built as trees of groups and ranges, wrapped in a ParameterFacade
 * and handed to a probe editor with a creator callback, which makes the editor for a child or
 * returns null. The tests then drive check boxes, sliders and spin boxes by calls, keys and wheel,
 * and compare the children's values with the signals a QSignalSpy catches on the group. The long
 * typing tests collect mismatches in a string list and fail once at the end, with a count and a
 * few samples.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include <cmath>
#include <memory>

#include "testsupport/LocaleTyping.h"
#include "vyxgui/parameters/tests/EditorTestSupport.h"

using namespace VyxEditorTest;

namespace
{

// An editor of a fixed height, to drive the column layout.
ParameterWidget* Tall(Pid pid, const ParameterFacade& rFacade, int height)
{
    // setFixedHeight sets minimum and maximum height together, so the column layout finds the same
    // height whichever of the two it reads.
    auto* pEditor = new ParameterWidgetReadOnly(pid, rFacade);
    pEditor->setFixedHeight(height);
    return pEditor;
}

// Keeps the children in the order given, which lets a test tell that order from Pid order. The
// result is a raw pointer: callers wrap it in a ParameterFacade or pass it on as a child of
// another group.
ParameterGroup* GroupOf(Pid pid, const QList<ParameterInterface*>& rChildren, bool enabled = true)
{
    auto* pGroup = new ParameterGroup(pid, QStringLiteral("Group %1").arg(pid), enabled);
    for (ParameterInterface* pChild : rChildren)
    {
        pGroup->mChildren.append(ParameterFacade(pChild));
    }
    return pGroup;
}

// Row and column of a widget in the grid. A widget outside the layout gives {-1, -1}, which
// matches no expected cell, so a child that was built but not laid out fails the comparison.
QPair<int, int> GridCell(QGridLayout* pGrid, QWidget* pWidget)
{
    int row = -1;
    int column = -1;
    int rowSpan = 0;
    int columnSpan = 0;
    const int index = pGrid->indexOf(pWidget);
    if (index >= 0)
    {
        pGrid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    }
    return {row, column};
}

// The header is 15 high and each child of 60 adds 63 with its spacing of 3. Four children reach 15
// + 4 * 63 = 267 and stay in one column; a fifth would make 330 and goes to the next column.
TEST(ParameterGroupWidget, ColumnsOfLimitedHeight)
{
    FunctionCreator creator([](Pid pid, const ParameterFacade& rFacade) { return Tall(pid, rFacade, 60); });
    ParameterGroup* pGroup = GroupOf(1, {});
    for (Pid pid = 10; pid < 15; ++pid)
    {
        pGroup->mChildren.append(ParameterFacade(Range(pid, 0, 0, 1, 0)));
    }
    GroupProbe editor(1, ParameterFacade(pGroup), &creator);
    ASSERT_EQ(editor.mChildWidgets.size(), 5);
    // Cells for Pids 10 to 14. Row 0 of the first column belongs to the header, so its children
    // start at row 1. The second column has no header and starts at row 0.
    const QPair<int, int> cells[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}};
    for (Pid pid = 10; pid < 15; ++pid)
    {
        EXPECT_EQ(GridCell(editor.mGridLayout, editor.mChildWidgets.value(pid)), cells[pid - 10]) << pid;
    }
    // The first column is 350 wide and the second adds 12 of spacing and another 350, hence 712.
    // The height is that of the fullest column. Minimum and maximum agree, so the group has a
    // fixed size.
    EXPECT_EQ(editor.minimumSize(), QSize(712, 267));
    EXPECT_EQ(editor.maximumSize(), QSize(712, 267));
    // The last column alone takes spare width; the first one keeps its own.
    EXPECT_EQ(editor.mGridLayout->columnStretch(0), 0);
    EXPECT_EQ(editor.mGridLayout->columnStretch(1), 1);
    EXPECT_EQ(editor.mGridLayout->verticalSpacing(), 3);
    EXPECT_EQ(editor.mGridLayout->horizontalSpacing(), 12);
    EXPECT_EQ(editor.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(editor.mNameLabel->foregroundRole(), QPalette::HighlightedText);

    // four fit in one column: the height is the column's own
    pGroup = GroupOf(1, {Range(10, 0, 0, 1, 0), Range(11, 0, 0, 1, 0)});
    GroupProbe two(1, ParameterFacade(pGroup), &creator);
    // 15 + 2 * 63 = 141: with a single column the group shrinks to what that column holds.
    EXPECT_EQ(two.maximumSize(), QSize(350, 141));

    // a child too high for any column opens one, even after the header alone
    FunctionCreator highCreator([](Pid pid, const ParameterFacade& rFacade)
                                { return Tall(pid, rFacade, 283); });
    GroupProbe high(1, ParameterFacade(GroupOf(1, {Range(10, 0, 0, 1, 0), Range(11, 0, 0, 1, 0)})),
                    &highCreator);
    // A child of 283 takes 286 with its spacing, and 301 below the header, more than the 267 that
    // still fit above. Column 0 therefore holds just the header, and the two children stand alone
    // at the top of columns 1 and 2.
    EXPECT_EQ(GridCell(high.mGridLayout, high.mChildWidgets.value(10)), qMakePair(0, 1));
    EXPECT_EQ(GridCell(high.mGridLayout, high.mChildWidgets.value(11)), qMakePair(0, 2));
    EXPECT_EQ(high.maximumWidth(), 350 + 2 * 362);
}

TEST(ParameterGroupWidget, MetadataItem53ShowsTheCheckBox)
{
    FunctionCreator creator([](Pid pid, const ParameterFacade& rFacade) { return Tall(pid, rFacade, 15); });
    // The start flag passed to the constructor decides when there is no item 53. When there is
    // one, its value wins: item 1 shows the box against a false flag, and item 0 hides it against
    // a true one.
    const struct
    {
        int item; // -1: no item
        bool start;
        bool shown;
    } cases[] = {{-1, true, true}, {-1, false, false}, {1, false, true}, {0, true, false}};
    for (const auto& rCase : cases)
    {
        ParameterGroup* pGroup = GroupOf(1, {Range(10, 0, 0, 1, 0)});
        if (rCase.item >= 0)
        {
            pGroup->AddMetadataItem(ParameterFacade(new ParameterString(53, "Show", bool(rCase.item))));
        }
        GroupProbe editor(1, ParameterFacade(pGroup), &creator, nullptr, Qt::WindowFlags(), rCase.start);
        // The editor is not shown here, so isVisible would be false in every case. isVisibleTo
        // asks whether the box would appear once the editor does, which is the state under test.
        EXPECT_EQ(editor.mEnableCheckBox->isVisibleTo(&editor), rCase.shown) << rCase.item << rCase.start;
    }
}

TEST(ParameterGroupWidget, TheCheckBoxSwitchesTheGroup)
{
    FunctionCreator creator([](Pid pid, const ParameterFacade& rFacade) { return Tall(pid, rFacade, 15); });
    ParameterGroup* pInner = GroupOf(20, {Range(21, 0, 0, 1, 0)});
    // Builds a real group editor for the inner group, so that the contents have a second level.
    // The inner group gets the plain creator, which is enough because its child is a simple range.
    FunctionCreator nested(
        [&creator](Pid pid, const ParameterFacade& rFacade) -> ParameterWidget*
        {
            if (rFacade.As<ParameterGroup>())
            {
                return new ParameterGroupWidget(pid, rFacade, &creator);
            }
            return Tall(pid, rFacade, 15);
        });
    // The editor's Pid is 100 and the group parameter's is 1, so the checks below can tell which
    // of the two is used. The children are listed as 12, 20, 11, out of Pid order on purpose, and
    // the group starts switched off.
    GroupProbe editor(
        100, ParameterFacade(GroupOf(1, {Range(12, 0, 0, 1, 0), pInner, Range(11, 0, 0, 1, 0)}, false)),
        &nested);
    EXPECT_FALSE(editor.mEnableCheckBox->isChecked());
    EXPECT_FALSE(editor.isEnabled());
    EXPECT_FALSE(editor.GetValue().toBool());

    QSignalSpy states(&editor, &ParameterWidget::StateChanged);
    QSignalSpy values(&editor, &ParameterWidget::ValueChanged);
    // For a group the value is its enabled state. Unlike the single-value editors, whose SetValue
    // is silent, the group reports this change through StateChanged.
    editor.SetValue(QVariant(true));
    ASSERT_EQ(states.count(), 1);
    // StateChanged names the parameter's Pid, 1, and not the editor's 100. It carries the facade
    // as well, already in its new state, so a receiver can read the group straight from the
    // signal.
    EXPECT_EQ(states.at(0).at(0).value<Pid>(), 1);
    EXPECT_TRUE(states.at(0).at(1).value<ParameterFacade>()->IsEnabled());
    EXPECT_TRUE(editor.mFacade->IsEnabled());
    EXPECT_TRUE(editor.mFacade->mEnabled);
    EXPECT_TRUE(editor.GetValue().toBool());
    // Qt sets WA_ForceDisabled on a widget that was disabled itself, not on one that merely
    // inherits the state from its parent. The attribute therefore shows whether the group switched
    // the label and each child directly.
    EXPECT_FALSE(editor.mNameLabel->testAttribute(Qt::WA_ForceDisabled));
    for (ParameterWidget* pChild : qAsConst(editor.mChildWidgets))
    {
        EXPECT_FALSE(pChild->testAttribute(Qt::WA_ForceDisabled)) << pChild->GetPid();
    }
    // Changing the box directly, as a click does, must take the same path as SetValue: one more
    // StateChanged, children disabled, and the facade updated.
    editor.mEnableCheckBox->setChecked(false);
    EXPECT_EQ(states.count(), 2);
    for (ParameterWidget* pChild : qAsConst(editor.mChildWidgets))
    {
        EXPECT_TRUE(pChild->testAttribute(Qt::WA_ForceDisabled)) << pChild->GetPid();
    }
    EXPECT_FALSE(editor.mFacade->IsEnabled());

    // children's signals leave as the group's; contents run depth first in Pid order
    emit editor.mChildWidgets.value(12)->ValueChanged(12, QVariant(0.5));
    // The group passes the signal on unchanged. The receiver sees Pid 12 of the child that
    // changed, not the Pid of the group that emits.
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).value<Pid>(), 12);
    QList<Pid> pids;
    for (const ParameterWidget* pEditor : editor.GetContents())
    {
        pids.append(pEditor->GetPid());
    }
    // The editor itself comes first under its own Pid 100. Its children follow sorted as 11, 12,
    // 20 although they were given as 12, 20, 11, and 21 comes right after its parent group 20.
    EXPECT_EQ(pids, QList<Pid>({100, 11, 12, 20, 21}));

    // Reset sets the box silently and reaches the children
    states.clear();
    ParameterGroup* pChanged =
        GroupOf(1, {Range(12, 0, 0, 1, 0), GroupOf(20, {}), Range(11, 0, 0, 1, 0)}, true);
    // Entry 0 is the child with Pid 12, since mChildren keeps the order given. The flag serves as
    // a mark that the new child parameter has reached the existing child editor.
    pChanged->mChildren[0]->mReadOnly = true;
    editor.Reset(ParameterFacade(pChanged));
    // The box was off and the new group is enabled, so the box really changes here. The absence of
    // a StateChanged therefore shows that Reset suppresses the signal, and not that there was
    // nothing to report.
    EXPECT_TRUE(editor.mEnableCheckBox->isChecked());
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(editor.mChildWidgets.value(12)->GetFacade()->mReadOnly, true);
}

TEST(ParameterGroupWidget, MissingEditorsAreSkipped)
{
    // A creator may return null for a parameter it has no editor for. The group must then leave
    // the child out of mChildWidgets instead of storing a null pointer, because later loops use
    // the entries unchecked.
    FunctionCreator creator([](Pid pid, const ParameterFacade& rFacade) -> ParameterWidget*
                            { return pid == 11 ? nullptr : Tall(pid, rFacade, 15); });
    GroupProbe editor(
        1, ParameterFacade(GroupOf(1, {Range(10, 0, 0, 1, 0), Range(11, 0, 0, 1, 0), Range(12, 0, 0, 1, 0)})),
        &creator);
    // The creator is asked for all three children, and the null answer for 11 does not end the
    // loop.
    EXPECT_EQ(creator.mCalls, 3);
    EXPECT_EQ(editor.mChildWidgets.keys(), QList<Pid>({10, 12}));
    // No gap is left for the missing child: the header is in row 0, 10 in row 1 and 12 in row 2.
    // The height counts two children of 15 + 3 as well.
    EXPECT_EQ(GridCell(editor.mGridLayout, editor.mChildWidgets.value(12)), qMakePair(2, 0));
    EXPECT_EQ(editor.maximumHeight(), 15 + 2 * 18);
    // Both calls walk over the children and must get past the missing one. The last child, 12, is
    // the one examined, because a loop that stopped at 11 would not reach it.
    editor.Reset(editor.mFacade);
    editor.SetValue(QVariant(false));
    EXPECT_TRUE(editor.mChildWidgets.value(12)->testAttribute(Qt::WA_ForceDisabled));

    // no creator: nothing is built, and the editor still answers
    GroupProbe empty(1, ParameterFacade(GroupOf(1, {Range(10, 0, 0, 1, 0)})), nullptr);
    // The grid is not created at all without a creator, so code that touches mGridLayout has to
    // allow for null. The same goes for SetValue and Reset, which are called here just to show
    // that they return.
    EXPECT_EQ(empty.mGridLayout, nullptr);
    EXPECT_TRUE(empty.mChildWidgets.isEmpty());
    empty.SetValue(QVariant(true));
    empty.Reset(empty.mFacade);
    // Even after SetValue(true) the editor answers false. GetContents still lists one entry, the
    // editor itself.
    EXPECT_FALSE(empty.GetValue().toBool());
    EXPECT_EQ(empty.GetContents().size(), 1);
}

// Builds groups with a global slider whose children are slider-spin editors. The creator is a
// member because the editors get a pointer to it, and the fixture outlives the editors made in a
// test body.
class SliderGroupTest : public ::testing::Test
{
protected:
    // The callback captures this and reads mMissing when it is called, not when it is built. A
    // test that wants a child without an editor must therefore set mMissing before it calls Make.
    SliderGroupTest()
        : mCreator(
              [this](Pid pid, const ParameterFacade& rFacade) -> ParameterWidget*
              {
                  if (pid == mMissing)
                  {
                      return nullptr;
                  }
                  return new SliderSpinProbe(pid, rFacade);
              })
    {
    }

    // Children of range 0 to 1 with three decimals under the given Pids.
    std::unique_ptr<SliderGroupProbe> Make(const QList<QPair<Pid, double>>& rChildren, bool withItem52 = true)
    {
        auto* pGroup = new ParameterGroup(1, QStringLiteral("Balance"), true);
        for (const auto& rChild : rChildren)
        {
            pGroup->mChildren.append(ParameterFacade(Range(rChild.first, rChild.second, 0, 1, 3, 0.001)));
        }
        if (withItem52)
        {
            // Metadata item 52 gives the global slider its Pid and its range. With three decimals
            // the slider runs from 0 to 1000, so a slider position of 600 stands for 0.6.
            pGroup->AddMetadataItem(ParameterFacade(Range(52, 0, 0, 1, 3, 0.001)));
        }
        return std::make_unique<SliderGroupProbe>(1, ParameterFacade(pGroup), &mCreator);
    }

    // The slider of a slider-spin editor (a child or the global one).
    static SliderWidget* SliderOf(ParameterWidget* pEditor) { return pEditor->findChild<SliderWidget*>(); }

    // The values come in ascending Pid order, the order of the map, so an expected list has to be
    // written in that order too.
    static QList<double> ChildValues(const SliderGroupProbe& rEditor)
    {
        QList<double> values;
        for (const ParameterWidget* pChild : rEditor.mChildWidgets)
        {
            values.append(pChild->GetValue().toDouble());
        }
        return values;
    }

    // No child used in these tests has this Pid, so by default every child gets an editor.
    Pid mMissing = -100;
    FunctionCreator mCreator;
};

TEST_F(SliderGroupTest, GlobalSliderShowsTheMeanSilently)
{
    // The mean of 0.2 and 0.4 is 0.3. It is stored in mPreviousGlobalValue as well as shown.
    auto pEditor = Make({{10, 0.2}, {11, 0.4}});
    ASSERT_NE(pEditor->mGlobalWidget, nullptr);
    EXPECT_EQ(pEditor->mGlobalWidget->GetPid(), 52);
    EXPECT_DOUBLE_EQ(pEditor->mGlobalWidget->GetValue().toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(pEditor->mPreviousGlobalValue, 0.3);

    QSignalSpy global(pEditor->mGlobalWidget, &ParameterWidget::ValueChanged);
    QSignalSpy group(pEditor.get(), &ParameterWidget::ValueChanged);
    // Child 11 goes to 0.6, so the mean becomes (0.2 + 0.6) / 2 = 0.4. The global editor must take
    // this over without a signal: a report would count as a move of the global slider and shift
    // the children again.
    SliderOf(pEditor->mChildWidgets.value(11))->SetValue(600);
    EXPECT_DOUBLE_EQ(pEditor->mGlobalWidget->GetValue().toDouble(), 0.4);
    EXPECT_EQ(global.count(), 0);
    EXPECT_EQ(Values(group), (QList<QPair<Pid, double>>{{11, 0.6}}));

    // header, global slider, then the children; the column starts 33 high
    EXPECT_EQ(GridCell(pEditor->mGridLayout, pEditor->mGlobalWidget), qMakePair(1, 0));
    EXPECT_EQ(GridCell(pEditor->mGridLayout, pEditor->mChildWidgets.value(10)), qMakePair(2, 0));
    EXPECT_EQ(GridCell(pEditor->mGridLayout, pEditor->mChildWidgets.value(11)), qMakePair(3, 0));
    // The start of 33 is the header's 15 plus 15 + 3 for the global slider; each child adds 18,
    // which gives 69.
    EXPECT_EQ(pEditor->maximumSize(), QSize(350, 33 + 2 * 18));

    pEditor->mEnableCheckBox->setChecked(false);
    EXPECT_TRUE(pEditor->mGlobalWidget->testAttribute(Qt::WA_ForceDisabled));
}

// The global value rises from 0.5 to 0.625. Child 10 is at its upper limit, so it stays and is not
// reported; the other two each gain 0.25, twice the global step. All values are multiples of 1/8
// and exact in binary, which is why they can be compared with ==.
TEST_F(SliderGroupTest, AMoveShiftsTheChildrenNotAtTheirLimit)
{
    auto pEditor = Make({{10, 1.0}, {11, 0.375}, {12, 0.125}});
    EXPECT_DOUBLE_EQ(pEditor->mGlobalWidget->GetValue().toDouble(), 0.5);
    QSignalSpy group(pEditor.get(), &ParameterWidget::ValueChanged);
    SliderOf(pEditor->mGlobalWidget)->SetValue(625);
    EXPECT_EQ(ChildValues(*pEditor), QList<double>({1.0, 0.625, 0.375}));
    EXPECT_EQ(Values(group), (QList<QPair<Pid, double>>{{11, 0.625}, {12, 0.375}}));
}

// At either end of the global range the children are not shifted but set to that end, so their
// differences are lost: 0.5, 0.25 and 0 all become 1, and moving back down gives 0 for all of
// them.
TEST_F(SliderGroupTest, MovesToTheEndsSetEveryChild)
{
    auto pEditor = Make({{10, 0.5}, {11, 0.25}, {12, 0.0}});
    QSignalSpy group(pEditor.get(), &ParameterWidget::ValueChanged);
    SliderOf(pEditor->mGlobalWidget)->SetValue(1000);
    EXPECT_EQ(ChildValues(*pEditor), QList<double>({1.0, 1.0, 1.0}));
    EXPECT_EQ(Values(group), (QList<QPair<Pid, double>>{{10, 1.0}, {11, 1.0}, {12, 1.0}}));
    SliderOf(pEditor->mGlobalWidget)->SetValue(0);
    EXPECT_EQ(ChildValues(*pEditor), QList<double>({0.0, 0.0, 0.0}));
    // Values takes the entries out of the spy, so this counts just the three reports of the second
    // move.
    EXPECT_EQ(group.count(), 3);

    // without item 52 the global range is 0 to 0: any move sets 0
    auto pBare = Make({{10, 0.5}, {11, 0.25}}, false);
    // The handler is called directly because a slider whose range is 0 to 0 has no room to be
    // moved.
    pBare->GlobalValueChanged(52, QVariant(0.5));
    EXPECT_EQ(ChildValues(*pBare), QList<double>({0.0, 0.0}));
}

// From a mean of 0.6 the slider goes up by 0.1. Child 70 is at its limit, so child 2 alone moves,
// by 0.2 to 0.4. On the way down by 0.2 nobody is at the lower limit, and both children follow: 70
// goes from 1.0 to 0.8.
TEST_F(SliderGroupTest, ChildrenOfAnyPidTakePart)
{
    auto pEditor = Make({{2, 0.2}, {70, 1.0}});
    EXPECT_DOUBLE_EQ(pEditor->mGlobalWidget->GetValue().toDouble(), 0.6);
    QSignalSpy group(pEditor.get(), &ParameterWidget::ValueChanged);
    SliderOf(pEditor->mGlobalWidget)->SetValue(700);
    const QList<QPair<Pid, double>> first = Values(group);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0).first, 2);
    EXPECT_DOUBLE_EQ(first.at(0).second, 0.4);
    SliderOf(pEditor->mGlobalWidget)->SetValue(500);
    const QList<QPair<Pid, double>> moved = Values(group);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved.at(1).first, 70);
    EXPECT_DOUBLE_EQ(moved.at(1).second, 0.8);
}

TEST_F(SliderGroupTest, AChildWithoutEditorLeavesTheRestWorking)
{
    mMissing = 11;
    auto pEditor = Make({{10, 0.2}, {11, 0.9}, {12, 0.4}});
    EXPECT_EQ(pEditor->mChildWidgets.keys(), QList<Pid>({10, 12}));
    // The mean is taken over the children that have an editor: (0.2 + 0.4) / 2 = 0.3. Counting the
    // 0.9 of child 11 would give 0.5.
    EXPECT_DOUBLE_EQ(pEditor->mGlobalWidget->GetValue().toDouble(), 0.3);
    EXPECT_EQ(GridCell(pEditor->mGridLayout, pEditor->mChildWidgets.value(12)), qMakePair(3, 0));
    QSignalSpy group(pEditor.get(), &ParameterWidget::ValueChanged);
    SliderOf(pEditor->mGlobalWidget)->SetValue(400);
    EXPECT_EQ(group.count(), 2);
    // The move changed the child editors but not the parameters in the group's facade, so
    // resetting to that same facade brings back the starting values.
    pEditor->Reset(pEditor->mFacade);
    EXPECT_EQ(ChildValues(*pEditor), QList<double>({0.2, 0.4}));
}

} // namespace

// Typed numbers in the process's own locale and in a German desktop's.
using SliderGroupTyping = VyxTest::InTypingLocales<SliderGroupTest>;
VYX_IN_TYPING_LOCALES(SliderGroupTyping);

// A value typed key by key into the global slider's box moves the children as one move to that
// value would, and the box keeps the keys while they go in. Typed into a child's box, with
// keyboard tracking on and off, the value reaches that child as typed and the global slider shows
// the mean.
TEST_P(SliderGroupTyping, TypedValuesMoveAsOneMove)
{
    // The starts cover children spread evenly, one child already at its limit, and two children
    // close to opposite ends.
    const QList<QList<QPair<Pid, double>>> starts = {
        {{10, 0.2}, {11, 0.4}, {12, 0.6}}, {{10, 1.0}, {11, 0.375}, {12, 0.125}}, {{10, 0.05}, {11, 0.95}}};
    const QStringList typedTexts = {"0.25", "0.5", "0.75", "0.125", "0.9", "0.01"};
    QStringList wrong;
    int typedCount = 0;
    for (const auto& rStart : starts)
    {
        for (const QString& text : typedTexts)
        {
            // Two equal groups: one is typed into, the other gets the same value in a single call
            // and serves as the expectation. Typing 0.25 passes through 0 first, and a move to 0
            // sets every child to 0, so treating each keystroke as a move of its own would lose
            // the children's differences.
            auto pTyped = Make(rStart);
            auto pMoved = Make(rStart);
            pTyped->show();
            QDoubleSpinBox* pBox = pTyped->mGlobalWidget->findChild<QDoubleSpinBox*>();
            const bool rewritten = TypeKeyByKey(pBox, VyxTest::LocaleDigits(text, pBox->locale()));
            pMoved->mGlobalWidget->findChild<QDoubleSpinBox*>()->setValue(text.toDouble());
            ++typedCount;
            if (rewritten || ChildValues(*pTyped) != ChildValues(*pMoved))
            {
                QStringList values;
                for (const double value : ChildValues(*pTyped))
                {
                    values.append(QString::number(value));
                }
                wrong.append(
                    QStringLiteral("%1 from %2 gave %3%4")
                        .arg(text)
                        .arg(rStart.first().second)
                        .arg(values.join(QLatin1Char('/')), rewritten ? ", rewritten while typed" : ""));
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << ", e.g. "
                               << wrong.mid(0, 5).join(QStringLiteral("; ")).toStdString();

    // With keyboard tracking Qt reports a value at each keystroke, without it once editing ends.
    // The reports in between may differ, but the last one must be 0.808, and the mean is then (0.2
    // + 0.808) / 2 = 0.504.
    for (const bool tracking : {true, false})
    {
        SCOPED_TRACE(tracking);
        auto pEditor = Make({{10, 0.2}, {11, 0.4}});
        QDoubleSpinBox* pChildBox = pEditor->mChildWidgets.value(11)->findChild<QDoubleSpinBox*>();
        pChildBox->setKeyboardTracking(tracking);
        pEditor->show();
        QSignalSpy group(pEditor.get(), &ParameterWidget::ValueChanged);
        EXPECT_FALSE(
            TypeKeyByKey(pChildBox, VyxTest::LocaleDigits(QStringLiteral("0.808"), pChildBox->locale())));
        EXPECT_EQ(ChildValues(*pEditor), QList<double>({0.2, 0.808}));
        EXPECT_EQ(Values(group).last(), qMakePair(Pid(11), 0.808));
        EXPECT_DOUBLE_EQ(pEditor->mGlobalWidget->GetValue().toDouble(), 0.504);
    }
}

// Values typed key by key into the global box (Return or leaving it), and the global slider
// dragged or stepped by keys and wheel: the group reports for each child only the value that child
// keeps, within its range, and the global editor then shows the mean of the children's values.
TEST_P(SliderGroupTyping, GlobalMovesReportWhatTheChildrenKeep)
{
    const QList<QList<QPair<Pid, double>>> starts = {{{10, 0.2}, {11, 0.9}},
                                                     {{10, 1.0}, {11, 0.375}, {12, 0.125}},
                                                     {{10, 0.05}, {11, 0.95}},
                                                     {{10, 0.0}, {11, 0.0}, {12, 0.5}}};
    // The ways a user can move the global value. Typing and dragging aim at a chosen value; the
    // other roads go by single steps from wherever the group starts.
    enum class Road
    {
        TypedReturn,
        TypedFocusOut,
        Dragged,
        KeyRight,
        KeyLeft,
        WheelUp,
        WheelDown,
        BoxUp,
        BoxPageDown
    };
    int moveCount = 0;
    QStringList wrong;
    for (const auto& rStart : starts)
    {
        for (const Road road : {Road::TypedReturn, Road::TypedFocusOut, Road::Dragged, Road::KeyRight, Road::KeyLeft,
                                Road::WheelUp, Road::WheelDown, Road::BoxUp, Road::BoxPageDown})
        {
            // The typed and dragged roads run through 21 targets, 0 to 1 in steps of 0.05. A
            // stepped road has no target and runs once. That makes 3 * 21 + 6 = 69 moves for each
            // start and 276 in all.
            const bool stepped = road != Road::TypedReturn && road != Road::TypedFocusOut && road != Road::Dragged;
            // a step of the slider is 1/1000; fifty of them make a move worth looking at
            for (int typed = 0; typed <= (stepped ? 0 : 20); ++typed)
            {
                std::unique_ptr<SliderGroupProbe> pOwned = Make(rStart);
                SliderGroupProbe* pEditor = pOwned.get();
                // A fresh editor for each move keeps the moves independent. The window takes the
                // editor over through release, so the plain pointer taken before is what the rest
                // of the loop uses. The window must be active, or focus and key events would not
                // arrive.
                EditorWindow window(pOwned.release());
                ASSERT_TRUE(window.IsActive());
                QSignalSpy group(pEditor, &ParameterWidget::ValueChanged);
                const QList<double> before = ChildValues(*pEditor);
                SliderWidget* pGlobalSlider = SliderOf(pEditor->mGlobalWidget);
                auto* pGlobalBox = pEditor->mGlobalWidget->findChild<QDoubleSpinBox*>();
                const QString text = TypedText(pGlobalBox, typed * 0.05, 2);
                bool rewritten = false;
                switch (road)
                {
                case Road::TypedReturn:
                    rewritten = window.Type(pGlobalBox, text, TypingEnd::Return);
                    break;
                case Road::TypedFocusOut:
                    rewritten = window.Type(pGlobalBox, text, TypingEnd::FocusOut);
                    break;
                case Road::Dragged:
                    // The same target as the typed one on the slider's scale: 7 * 50 = 350 stands
                    // for 0.35.
                    pGlobalSlider->SetValue(typed * 50);
                    break;
                case Road::KeyRight:
                case Road::KeyLeft:
                    pGlobalSlider->setFocus(Qt::TabFocusReason);
                    for (int i = 0; i < 50; ++i)
                    {
                        QTest::keyClick(pGlobalSlider, road == Road::KeyRight ? Qt::Key_Right : Qt::Key_Left);
                    }
                    break;
                case Road::WheelUp:
                case Road::WheelDown:
                    for (int i = 0; i < 50; ++i)
                    {
                        WheelNotch(pGlobalSlider, road == Road::WheelUp);
                    }
                    break;
                case Road::BoxUp:
                case Road::BoxPageDown:
                    pGlobalBox->setFocus(Qt::TabFocusReason);
                    // Up is one step of the box and PageDown is ten, so five presses make five
                    // steps up or fifty down, unless the range ends first.
                    for (int i = 0; i < 5; ++i)
                    {
                        QTest::keyClick(pGlobalBox, road == Road::BoxUp ? Qt::Key_Up : Qt::Key_PageDown);
                    }
                    break;
                }
                ++moveCount;
                const QList<double> after = ChildValues(*pEditor);
                const QList<Pid> pids = pEditor->mChildWidgets.keys();
                // Holds the latest report for each child, as insert overwrites an earlier one. The
                // range check in the loop applies to every report, so a value outside 0 to 1 is
                // caught even if a later report corrects it.
                QMap<Pid, double> lastReport;
                bool reportsKept = true;
                for (const auto& [pid, value] : Values(group))
                {
                    reportsKept = reportsKept && pids.contains(pid) && value >= 0 && value <= 1;
                    lastReport.insert(pid, value);
                }
                double sum = 0;
                for (int i = 0; i < pids.size(); ++i)
                {
                    sum += after.at(i);
                    // A reported child must hold exactly the value reported last. A child without
                    // a report must not have moved, so a silent change counts as a mismatch too.
                    const bool reported = lastReport.contains(pids.at(i));
                    reportsKept = reportsKept && (reported ? lastReport.value(pids.at(i)) == after.at(i)
                                                           : after.at(i) == before.at(i));
                }
                // The global editor has three decimals, so the mean is rounded before comparing:
                // children at 0, 0 and 0.5 average 0.1666 and show 0.167. Value, text and
                // mPreviousGlobalValue must all agree with that rounded number.
                const double mean = std::round(sum / pids.size() * 1000) / 1000;
                const QString shown = pGlobalBox->locale().toString(mean, 'f', 3);
                if (rewritten || !reportsKept || pEditor->mGlobalWidget->GetValue() != QVariant(mean) ||
                    pGlobalBox->text() != shown || pEditor->mPreviousGlobalValue != mean)
                {
                    QStringList values;
                    QStringList reports;
                    for (int i = 0; i < pids.size(); ++i)
                    {
                        values.append(QString::number(after.at(i)));
                        reports.append(lastReport.contains(pids.at(i)) ? QString::number(lastReport.value(pids.at(i)))
                                                                      : QStringLiteral("-"));
                    }
                    wrong.append(QStringLiteral("road %1 %2 from %3: children %4, reported %5, global shows %6%7")
                                     .arg(int(road))
                                     .arg(text)
                                     .arg(rStart.first().second)
                                     .arg(values.join(QLatin1Char('/')), reports.join(QLatin1Char('/')),
                                          pGlobalBox->text(), rewritten ? ", rewritten while typed" : ""));
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << moveCount << ", e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}

// A plain group forwards what its children keep: values typed key by key into spin and
// slider-spin children over allowed values, with Return or leaving the box and tracking on and
// off, reach the owner last as the value the child keeps.
TEST(ParameterGroupWidget, ForwardsWhatTheChildrenKeep)
{
    // Uneven gaps, so that many typed numbers fall between two allowed values and have to be
    // snapped.
    const QList<QVariant> allowed = {1, 2, 5, 10, 20, 50};
    FunctionCreator creator(
        [](Pid pid, const ParameterFacade& rFacade) -> ParameterWidget*
        {
            // Child 10 is a plain spin editor and child 11 a slider with a spin box, so both kinds
            // go through the same typing below.
            if (pid == 10)
            {
                return new SpinProbe(pid, rFacade);
            }
            return new SliderSpinProbe(pid, rFacade);
        });
    int typedCount = 0;
    QStringList wrong;
    for (const bool tracking : {true, false})
    {
        for (const TypingEnd end : {TypingEnd::Return, TypingEnd::FocusOut})
        {
            auto* pEditor =
                new GroupProbe(1, ParameterFacade(GroupOf(1, {Selection(10, 20, allowed), Selection(11, 20, allowed)})),
                               &creator);
            EditorWindow window(pEditor);
            ASSERT_TRUE(window.IsActive());
            QSignalSpy group(pEditor, &ParameterWidget::ValueChanged);
            // what the child answers when it reports, as an owner reading it back sees it
            int readBackWrong = 0;
            QObject::connect(pEditor, &ParameterWidget::ValueChanged, pEditor,
                             [&](Pid pid, const QVariant& rValue)
                             {
                                 // The comparison runs while the signal is being delivered. The
                                 // child has to hold the new value before it emits, or an owner
                                 // that reads it back in its slot would see the old one.
                                 if (pEditor->mChildWidgets.value(pid)->GetValue() != rValue)
                                 {
                                     ++readBackWrong;
                                 }
                             });
            for (ParameterWidget* pChild : pEditor->mChildWidgets)
            {
                auto* pBox = pChild->findChild<QDoubleSpinBox*>();
                pBox->setKeyboardTracking(tracking);
                for (const int typed : {15, 3, 50, 2, 7, 1, 20, 12, 5})
                {
                    // Read before the first key goes in. The expectation starts from this value,
                    // not from what the box held between two keystrokes.
                    const double before = pChild->GetValue().toDouble();
                    const double kept = SnappedExpectation(allowed, typed, before);
                    window.Type(pBox, TypedText(pBox, typed, 0), end);
                    ++typedCount;
                    const QList<QPair<Pid, double>> reports = Values(group);
                    // No report is right just when the kept value is the one the child had
                    // already. Otherwise the last report must carry the child's Pid and the kept
                    // value.
                    const bool reported =
                        reports.isEmpty() ? kept == before : reports.last() == qMakePair(pChild->GetPid(), kept);
                    if (!reported || pChild->GetValue() != QVariant(kept) || readBackWrong > 0)
                    {
                        // Cleared so that one wrong read-back is charged to one typed value and
                        // not to all those after it.
                        readBackWrong = 0;
                        wrong.append(QStringLiteral("child %1 tracking %2 %3: %4 from %5 kept %6")
                                         .arg(pChild->GetPid())
                                         .arg(tracking)
                                         .arg(QLatin1String(TypingEndName(end)))
                                         .arg(typed)
                                         .arg(before)
                                         .arg(pChild->GetValue().toDouble()));
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong.size(), 0) << "of " << typedCount << ", e.g. "
                               << wrong.mid(0, 6).join(QStringLiteral("; ")).toStdString();
}
