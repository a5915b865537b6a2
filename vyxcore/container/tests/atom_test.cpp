/*
 * Checks the base atom class, first alone and then placed in a model whose "PostSet" callback is
 * recorded. A typical placed test puts an atom at "a", adjusts its parameters, changes a state and
 * compares both the stored lists and the notifications. Storing and notifying turn out to be
 * separate: a write can return true and notify although its values were dropped. Placed atoms
 * belong to the model, so the tests do not delete them.
 */
#include "vyxcore/container/AbstractContainerAtom.h"
#include "vyxcore/container/AbstractContainerAtomNumeric.h"
#include "vyxcore/container/tests/TestModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace VyxCore;

namespace
{

typedef QList<QVariant> Values;

// What a state without usable values reads as: a list with this one text in it, not an empty list
// and not an invalid variant.
const QVariant kEmpty = QString("");

// An atom placed in a flat model with a callback recording every "PostSet".
class AtomInModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRecorder = new VyxTest::RecordingCallback("PostSet");
        mModel.SetCallback(mRecorder);
    }
    // Unregisters the recorder while mModel is still alive, so the model's destructor no longer
    // finds it.
    void TearDown() override { mModel.ClearCallback(mRecorder); }

    // Passes ownership to the model; the returned pointer is valid until another atom is placed at
    // "a". EXPECT is used because gtest's ASSERT macros cannot return from a function with a
    // result.
    AbstractContainerAtom* Place(AbstractContainerAtom* pAtom)
    {
        EXPECT_TRUE(mModel.SetAtom("a", pAtom));
        return pAtom;
    }

    VyxTest::TestModel mModel;
    VyxTest::RecordingCallback* mRecorder = nullptr;
};

} // namespace

TEST(AbstractContainerAtom, NewAtomDefaults)
{
    AbstractContainerAtom atom(nullptr);
    for (AbstractContainerAtomState state : {CurrentState, DefaultState, UndoState, AutoState})
    {
        EXPECT_EQ(atom.GetState(state), Values({kEmpty}));
    }
    // 9 names none of the four states, yet reading it gives the same single empty text instead of
    // failing.
    EXPECT_EQ(atom.GetState(static_cast<AbstractContainerAtomState>(9)), Values({kEmpty}));
    EXPECT_EQ(atom.GetAtomType(), "Atom");
    // The fallback "x" is ignored because this parameter has a value of its own. ParameterName and
    // the unknown 42 below have none, so there the fallback comes back.
    EXPECT_EQ(atom.GetAtomParameter(ParameterMaxNumberStateValues, "x"), QVariant(1));
    EXPECT_EQ(atom.GetAtomParameter(ParameterMin, QVariant()), QVariant(std::numeric_limits<int>::min()));
    EXPECT_EQ(atom.GetAtomParameter(ParameterMax, QVariant()), QVariant(std::numeric_limits<int>::max()));
    EXPECT_EQ(atom.GetAtomParameter(ParameterMinReal, QVariant()).toDouble(), -1.7976931348623157e308);
    EXPECT_EQ(atom.GetAtomParameter(ParameterMaxReal, QVariant()).toDouble(), 1.7976931348623157e308);
    EXPECT_EQ(atom.GetAtomParameter(ParameterMaxLength, QVariant()), QVariant(-1));
    EXPECT_TRUE(
        atom.GetAtomParameter(ParameterRegExp, QVariant()).value<QRegularExpression>().pattern().isEmpty());
    EXPECT_TRUE(atom.GetAtomParameter(ParameterAllowedValues, QVariant()).toList().isEmpty());
    EXPECT_EQ(atom.GetAtomParameter(ParameterName, "dflt"), QVariant("dflt"));
    EXPECT_EQ(atom.GetAtomParameter(static_cast<AtomParameter>(42), "dflt"), QVariant("dflt"));
}

TEST(AbstractContainerAtom, ListConstructorStoresOnlyWhatFits)
{
    // A new atom allows one value per state, so a list of two is dropped whole rather than cut to
    // {1}. A list of one fits and fills all four states.
    AbstractContainerAtom two(nullptr, Values({1, 2}));
    EXPECT_EQ(two.GetState(CurrentState), Values({kEmpty}));
    EXPECT_EQ(two.GetState(UndoState), Values({kEmpty}));
    AbstractContainerAtom one(nullptr, Values({1}));
    for (AbstractContainerAtomState state : {CurrentState, DefaultState, UndoState, AutoState})
    {
        EXPECT_EQ(one.GetState(state), Values({1}));
    }
}

TEST_F(AtomInModel, IndexedSetPadsWithEmptyTexts)
{
    AbstractContainerAtom* atom = Place(new AbstractContainerAtom(&mModel, Values({1})));
    // Index 2 needs room for three values; with the initial maximum of one the write below would
    // not be stored.
    atom->SetAtomParameter(ParameterMaxNumberStateValues, 3);
    mRecorder->mCalls.clear();
    // Writing 7 at index 2 of {1} leaves a gap at index 1, which is filled with an empty text. The
    // old list in the notification is still the unpadded {1}.
    EXPECT_TRUE(atom->SetState(CurrentState, 7, 2));
    EXPECT_EQ(atom->GetState(CurrentState), Values({1, kEmpty, 7}));
    ASSERT_EQ(mRecorder->mCalls.size(), 1);
    EXPECT_EQ(mRecorder->mCalls[0].path, "/a");
    EXPECT_EQ(mRecorder->mCalls[0].oldValues, Values({1}));
    EXPECT_EQ(mRecorder->mCalls[0].newValues, Values({1, kEmpty, 7}));

    // Index -1 replaces the whole list instead of one position: {1, "", 7} becomes {9}.
    EXPECT_TRUE(atom->SetState(CurrentState, 9, -1));
    EXPECT_EQ(atom->GetState(CurrentState), Values({9}));
}

TEST_F(AtomInModel, TooLongListIsNotStoredYetNotified)
{
    AbstractContainerAtom* atom = Place(new AbstractContainerAtom(&mModel, Values({1})));
    // Index 2 would make a list of three against a maximum of one. The list stays {1}, but the
    // call returns true and one notification is sent.
    EXPECT_TRUE(atom->SetState(CurrentState, 7, 2));
    EXPECT_EQ(atom->GetState(CurrentState), Values({1}));
    EXPECT_EQ(mRecorder->mCalls.size(), 1);

    // the same list again: nothing
    EXPECT_TRUE(atom->SetState(CurrentState, Values({1})));
    EXPECT_EQ(mRecorder->mCalls.size(), 1);
    // equal under variant equality: nothing either
    EXPECT_TRUE(atom->SetState(CurrentState, Values({1.0})));
    EXPECT_EQ(mRecorder->mCalls.size(), 1);
}

TEST_F(AtomInModel, ValidationOfListsShorterThanTheMaximum)
{
    struct Case
    {
        int maximum;
        Values set;
        Values kept;
    };
    // Only lists shorter than the maximum are filtered against the allowed {1, 2}. With a maximum
    // of 3, {1, 5, 2} is full and keeps its 5, while {1, 5} loses it and {5} is left with the
    // empty text. With a maximum of 1, {5} is already full and stays.
    const Case cases[] = {
        {3, {1, 5, 2}, {1, 5, 2}},
        {3, {1, 5}, {1}},
        {3, {5}, {kEmpty}},
        {1, {5}, {5}},
    };
    for (const Case& c : cases)
    {
        // Each pass places a new atom at "a", which deletes the one from the pass before.
        AbstractContainerAtom* atom = Place(new AbstractContainerAtom(&mModel));
        atom->SetAtomParameter(ParameterMaxNumberStateValues, c.maximum);
        atom->SetAllowedValues({1, 2});
        EXPECT_TRUE(atom->SetState(CurrentState, c.set));
        EXPECT_EQ(atom->GetState(CurrentState), c.kept) << c.maximum << " " << c.set.size();
    }
}

TEST_F(AtomInModel, DefaultStateNotifiesWithTheCurrentValues)
{
    AbstractContainerAtom* atom = Place(new AbstractContainerAtom(&mModel, 3));
    // With a maximum of 2 the one-value list {4} is short enough to be checked against the allowed
    // {3}, so 4 is dropped.
    atom->SetAtomParameter(ParameterMaxNumberStateValues, 2);
    atom->SetAllowedValues({3});
    mRecorder->mCalls.clear();
    atom->SetState(DefaultState, Values({4}));
    ASSERT_EQ(mRecorder->mCalls.size(), 1);
    EXPECT_EQ(mRecorder->mCalls[0].oldValues, Values({3}));
    // only the default list was validated
    EXPECT_EQ(atom->GetState(DefaultState), Values({kEmpty}));
    EXPECT_EQ(atom->GetState(CurrentState), Values({3}));
}

TEST_F(AtomInModel, ActionsAndRefusals)
{
    AbstractContainerAtom* atom = Place(new AbstractContainerAtom(&mModel, 5));
    // An empty list resets every state, undo included, so the first undo below goes back to the
    // empty text and not to the 5 from the constructor.
    atom->SetAllStatesWithoutChangeNotification(Values());
    EXPECT_EQ(atom->GetState(UndoState), Values({kEmpty}));
    atom->SetState(CurrentState, 8, -1);
    mRecorder->mCalls.clear();

    EXPECT_TRUE(atom->PerformAtomsAction(ActionUndo));
    EXPECT_EQ(atom->GetState(CurrentState), Values({kEmpty}));
    EXPECT_EQ(mRecorder->mCalls.size(), 1);

    atom->SetState(CurrentState, 8, -1);
    // Moves the undo point to 8. The later write of 9 does not move it, so undo returns to 8.
    EXPECT_TRUE(atom->PerformAtomsAction(ActionSaveCurrentStateAsUndoState));
    atom->SetState(CurrentState, 9, -1);
    EXPECT_TRUE(atom->PerformAtomsAction(ActionUndo));
    EXPECT_EQ(atom->GetState(CurrentState), Values({8}));

    const int before = int(mRecorder->mCalls.size());
    // An unknown action, the name parameter and an unknown parameter are refused with false and
    // send no notification.
    EXPECT_FALSE(atom->PerformAtomsAction(static_cast<AtomAction>(4)));
    EXPECT_FALSE(atom->SetAtomParameter(ParameterName, "x"));
    EXPECT_FALSE(atom->SetAtomParameter(static_cast<AtomParameter>(9), 1));
    EXPECT_EQ(mRecorder->mCalls.size(), before);

    // a state outside the four stores nothing but still notifies
    EXPECT_TRUE(atom->SetState(static_cast<AbstractContainerAtomState>(4), Values({1})));
    EXPECT_EQ(mRecorder->mCalls.size(), before + 1);
    EXPECT_EQ(atom->GetState(CurrentState), Values({8}));
}

TEST_F(AtomInModel, RegularExpressionParameterTakesOnlyExpressions)
{
    AbstractContainerAtom* atom = Place(new AbstractContainerAtom(&mModel));
    atom->SetAtomParameter(ParameterRegExp, QVariant::fromValue(QRegularExpression("a+")));
    EXPECT_EQ(atom->GetAtomParameter(ParameterRegExp, QVariant()).value<QRegularExpression>().pattern(),
              "a+");
    // A plain string is not converted to an expression. It does not leave the former "a+" in place
    // either: the pattern ends up empty.
    atom->SetAtomParameter(ParameterRegExp, QString("b+"));
    EXPECT_TRUE(
        atom->GetAtomParameter(ParameterRegExp, QVariant()).value<QRegularExpression>().pattern().isEmpty());
    // Text that is no number is stored as 0, not rejected.
    atom->SetAtomParameter(ParameterMin, "x");
    EXPECT_EQ(atom->GetAtomParameter(ParameterMin, QVariant()), QVariant(0));
}

TEST_F(AtomInModel, CopiesAreDetachedPlainAtoms)
{
    AbstractContainerAtom* atom = Place(new AbstractContainerAtomNumeric(&mModel, 4, 0, 10));
    atom->SetAtomParameter(ParameterMaxNumberStateValues, 2);
    atom->SetState(DefaultState, Values({1, 2}));
    mRecorder->mCalls.clear();

    // Copying through the base type keeps the states and parameters, such as the maximum of 10,
    // but drops the numeric kind and the model. Without a model, a change to the copy reaches no
    // callback.
    AbstractContainerAtom copy(*atom);
    EXPECT_EQ(copy.GetAtomType(), "Atom");
    EXPECT_EQ(copy.GetModel(), nullptr);
    EXPECT_EQ(copy.GetState(DefaultState), Values({1, 2}));
    EXPECT_EQ(copy.GetAtomParameter(ParameterMax, QVariant()), QVariant(10));
    copy.SetState(CurrentState, 6, -1);
    EXPECT_TRUE(mRecorder->mCalls.isEmpty());

    const AbstractContainerStandaloneAtom standalone(*atom);
    EXPECT_TRUE(standalone.mValid);
    EXPECT_EQ(standalone.GetAtomType(), "Atom");
    EXPECT_EQ(standalone.GetState(CurrentState), Values({4}));
    const AbstractContainerStandaloneAtom invalid;
    EXPECT_FALSE(invalid.mValid);
    AbstractContainerStandaloneAtom assigned;
    // The target starts out invalid; assignment has to carry mValid along with the states.
    assigned = standalone;
    EXPECT_TRUE(assigned.mValid);
    EXPECT_EQ(assigned.GetState(DefaultState), Values({1, 2}));

    // syncing into a placed atom notifies once, with its own current values as old values
    AbstractContainerAtom* other = new AbstractContainerAtom(&mModel, 3);
    ASSERT_TRUE(mModel.SetAtom("b", other));
    other->SyncInformationFrom(standalone);
    ASSERT_EQ(mRecorder->mCalls.size(), 1);
    EXPECT_EQ(mRecorder->mCalls[0].path, "/b");
    // The atom was built with 3, yet the old values are {4}: the synced current list is already in
    // place when the notification reads it.
    EXPECT_EQ(mRecorder->mCalls[0].oldValues, Values({4}));
    EXPECT_EQ(other->GetState(DefaultState), Values({1, 2}));
}
