/*
 * Checks which callbacks a model runs, in what order, and who deletes them, plus a few calls on
 * states, paths and parameter names. RecordingCallback notes what it was called with, can append
 * its name to a shared order list, and can count its destruction in an int, so the tests read
 * results from those records. Callbacks on the stack die before the model declared ahead of them,
 * so the tests unregister them with ClearCallbacks while the pointers are still valid.
 */
#include "vyxcore/container/tests/TestModel.h"

#include <gtest/gtest.h>

using namespace VyxCore;
using VyxTest::RecordingCallback;
using VyxTest::TestModel;

namespace
{

typedef QList<QVariant> Values;

const QVariant kEmpty = QString("");

} // namespace

TEST(ModelCallbacks, NameAndPathFilter)
{
    TestModel model;
    QStringList order;
    RecordingCallback all("PostSet", nullptr, &order);
    RecordingCallback exact("PostSet:/a/b", nullptr, &order);
    RecordingCallback wildcard("PostSet:a/*", nullptr, &order);
    RecordingCallback other("PostSet:/a/c", nullptr, &order);
    RecordingCallback otherName("Other", nullptr, &order);
    for (RecordingCallback* callback : {&all, &exact, &wildcard, &other, &otherName})
    {
        model.SetCallback(callback);
    }
    model.InitAtom("a[0]/b[0]", 4, 0, 10);
    // The order list restarts here but mCalls does not, so the count of 1 below also shows that
    // InitAtom sent no PostSet of its own.
    order.clear();

    model.CallCallback("PostSet", QString("/a[0000000000]/b[0000000000]"), Values({1}));
    EXPECT_EQ(order, QStringList({"PostSet", "PostSet:/a/b", "PostSet:a/*"}));
    ASSERT_EQ(all.mCalls.size(), 1);
    EXPECT_EQ(all.mCalls[0].path, "/a[0000000000]/b[0000000000]");
    EXPECT_EQ(all.mCalls[0].oldValues, Values({1}));
    // the new values are the model's, not passed in
    EXPECT_EQ(all.mCalls[0].newValues, Values({4}));

    order.clear();
    model.CallCallback("Other", QString("/x"), Values());
    EXPECT_EQ(order, QStringList({"Other"}));
    // No atom exists at /x, yet the callback still runs, and its new values are a list of one
    // entry rather than an empty list.
    EXPECT_EQ(otherName.mCalls[0].newValues, Values({kEmpty}));

    model.ClearCallbacks();
}

TEST(ModelCallbacks, OnlyThePostSetPrefixCarriesAPath)
{
    TestModel model;
    // With nothing after the colon the filter accepts every path, while b[1] in the next filter
    // does not accept the b[0] that is dispatched below.
    RecordingCallback everyPath("PostSet:");
    RecordingCallback indexed("PostSet:/a/b[1]");
    RecordingCallback otherWithPath("Other:/a");
    RecordingCallback other("Other");
    for (RecordingCallback* callback : {&everyPath, &indexed, &otherWithPath, &other})
    {
        model.SetCallback(callback);
    }
    model.CallCallback("PostSet", QString("/a[0000000000]/b[0000000000]"), Values());
    model.CallCallback("Other", QString("/z"), Values());
    EXPECT_EQ(everyPath.mCalls.size(), 1);
    EXPECT_EQ(indexed.mCalls.size(), 0);
    EXPECT_EQ(otherWithPath.mCalls.size(), 0);
    EXPECT_EQ(other.mCalls.size(), 1);

    // HasCallback compares the whole registered name, filter included. "PostSet" is therefore not
    // found, although a PostSet dispatch has just reached the callback registered as "PostSet:".
    EXPECT_FALSE(model.HasCallback("PostSet"));
    EXPECT_TRUE(model.HasCallback("PostSet:"));
    EXPECT_TRUE(model.HasCallback("Other"));
    model.ClearCallbacks();
}

TEST(ModelCallbacks, Ownership)
{
    int destroyed = 0;
    {
        TestModel model;
        RecordingCallback* owned = new RecordingCallback("PostSet", &destroyed);
        // Carrying a "model" parameter makes the callback the model's property: ClearCallbacks
        // deletes this one but merely unregisters kept, which has no such parameter.
        owned->SetParameter("model", QVariant::fromValue(static_cast<void*>(&model)));
        RecordingCallback kept("PostSet", &destroyed);
        model.SetCallback(owned);
        model.SetCallback(&kept);
        model.SetCallback(nullptr);

        model.ClearCallbacks();
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(model.HasCallback("PostSet"));

        // not registered: neither removed nor deleted
        model.ClearCallback(&kept);
        EXPECT_EQ(destroyed, 1);

        RecordingCallback* registered = new RecordingCallback("x", &destroyed);
        model.SetCallback(registered);
        // Clearing a single callback deletes it even without the "model" parameter, so a stack
        // object must not be passed here while it is registered.
        model.ClearCallback(registered);
        EXPECT_EQ(destroyed, 2);

        // the destructor deletes none
        RecordingCallback* left = new RecordingCallback("y", &destroyed);
        model.SetCallback(left);
        // A null pointer removes nothing, so y is still registered and has to be cleared by hand
        // before the model goes away.
        model.ClearCallback(nullptr);
        EXPECT_TRUE(model.HasCallback("y"));
        model.ClearCallback(left);
    }
    // Three of the four were deleted through the model: owned, registered and left. The fourth is
    // kept, destroyed when its own scope ended.
    EXPECT_EQ(destroyed, 4);

    RecordingCallback parameters("p");
    EXPECT_FALSE(parameters.GetParameter("missing").isValid());
    parameters.SetParameter("k", 1);
    // Setting a parameter again replaces its value, so k reads 2 afterwards.
    parameters.SetParameter("k", 2);
    EXPECT_EQ(parameters.GetParameter("k"), QVariant(2));
    EXPECT_TRUE(parameters.HasParameter("k"));
    parameters.ClearParameters();
    EXPECT_FALSE(parameters.HasParameter("k"));
    parameters.SetName("q");
    EXPECT_EQ(parameters.GetName(), "q");
}

// A callback may clear itself or others while a dispatch is running. The model has to skip the
// cleared ones at once but put off deleting them, because the running callback's own object is
// still in use.
TEST(ModelCallbacks, CallbackRemovedDuringADispatchIsNotCalledLater)
{
    int destroyed = 0;
    TestModel model;
    RecordingCallback* first = new RecordingCallback("PostSet", &destroyed);
    RecordingCallback* second = new RecordingCallback("PostSet", &destroyed);
    RecordingCallback* third = new RecordingCallback("PostSet", &destroyed);
    model.SetCallback(first);
    model.SetCallback(second);
    model.SetCallback(third);
    // the second clears itself and the third; neither is deleted while the run lasts
    second->mOnCall = [&](ModelInterface& rModel)
    {
        rModel.ClearCallback(second);
        rModel.ClearCallback(third);
        EXPECT_EQ(destroyed, 0);
        // The call is recorded before mOnCall runs, and reading it after ClearCallback(second)
        // relies on the object still being alive.
        EXPECT_EQ(second->mCalls.size(), 1);
    };
    model.CallCallback("PostSet", QString("/a"), Values());
    EXPECT_EQ(first->mCalls.size(), 1);
    // Second and third are gone now, so their pointers must not be used again; first was not
    // cleared and stays registered for the next dispatch.
    EXPECT_EQ(destroyed, 2);

    // clearing all from inside a run: the model-owned ones go once the run ends
    // the model-owned one would be called after the first; it is deleted, never called
    RecordingCallback* owned = new RecordingCallback("PostSet", &destroyed);
    owned->mOnCall = [](ModelInterface&) { ADD_FAILURE() << "called after it was cleared"; };
    // The value is 1 and not a model pointer, which shows that the presence of the parameter is
    // enough to pass ownership.
    owned->SetParameter("model", 1);
    model.SetCallback(owned);
    first->mOnCall = [](ModelInterface& rModel) { rModel.ClearCallbacks(); };
    model.CallCallback("PostSet", QString("/a"), Values());
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(model.HasCallback("PostSet"));
    // ClearCallbacks took first off the model without deleting it, since it has no "model"
    // parameter, so the test must free it.
    delete first;
}

TEST(ModelCallbacks, SetAllStatesStopsAtTheFirstRefusal)
{
    TestModel model;
    model.InitAtom("a", QVariant(1));
    QList<int> order;
    int refuseAt = -1;
    model.mAboutToChange = [&](const QString&, const Values&, const Values&)
    {
        // After the append, size() - 1 is the zero-based number of the current call. With refuseAt
        // at -1 no call is refused; with 0 the first one is.
        order.append(order.size());
        return order.size() - 1 != refuseAt;
    };
    EXPECT_TRUE(model.SetAllStates("a", Values({2})));
    EXPECT_EQ(order.size(), 4);
    for (AbstractContainerAtomState state : {CurrentState, DefaultState, UndoState, AutoState})
    {
        EXPECT_EQ(model.GetState("a", state), Values({2}));
    }

    // Call numbers come from the list's size, so it must be emptied for refuseAt = 0 to mean the
    // first call of the next run.
    order.clear();
    refuseAt = 0;
    EXPECT_FALSE(model.SetAllStates("a", Values({3})));
    // One call instead of four shows that the states after the refused one are not even asked
    // about, and the loop below finds the old value 2 in all four.
    EXPECT_EQ(order.size(), 1);
    for (AbstractContainerAtomState state : {CurrentState, DefaultState, UndoState, AutoState})
    {
        EXPECT_EQ(model.GetState("a", state), Values({2}));
    }
}

TEST(ModelCallbacks, ConveniencesOnThePathOperations)
{
    TestModel model;
    EXPECT_FALSE(model.IsAtom("a"));
    EXPECT_EQ(model.GetFirstMatchingName("a"), "");
    model.InitAtom("a/b", 3, 0, 10);
    model.InitAtom("a/c", 4, 0, 10);
    EXPECT_TRUE(model.IsAtom("a/b"));
    // The returned path carries no indices, unlike the padded paths used in the dispatches above.
    EXPECT_EQ(model.GetFirstMatchingName("a/*"), "/a/b");
    EXPECT_EQ(model.GetNumberOfAtoms("a/*"), 2);
    EXPECT_EQ(model.GetState("a/b", CurrentState), Values({3}));
}

TEST(ModelCallbacks, ParameterTexts)
{
    const QStringList texts = {"ParameterMin",
                               "ParameterMax",
                               "ParameterMinReal",
                               "ParameterMaxReal",
                               "ParameterMaxLength",
                               "ParameterRegExp",
                               "ParameterMaxNumberStateValues",
                               "ParameterAllowedValues",
                               "ParameterName"};
    // A text's position in the list is the enumerator's numeric value, 0 to 8, so inserting or
    // reordering enumerators breaks this loop. The values 9 and -1 lie just outside.
    for (int value = 0; value < texts.size(); ++value)
    {
        EXPECT_EQ(ModelInterface::AtomParameterToString(static_cast<AtomParameter>(value)), texts[value]);
    }
    EXPECT_EQ(ModelInterface::AtomParameterToString(static_cast<AtomParameter>(9)), "UnknownParameter");
    EXPECT_EQ(ModelInterface::AtomParameterToString(static_cast<AtomParameter>(-1)), "UnknownParameter");
}
