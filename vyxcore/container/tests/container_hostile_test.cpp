#include "testsupport/LogCapture.h"
#include "vyxcore/container/AbstractContainer.h"
#include "vyxcore/container/AbstractContainerCallback.h"
#include "vyxcore/container/tests/TestModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace VyxCore;

namespace
{

typedef QList<QVariant> HostileValues;
typedef std::function<void(ModelInterface&, const QString&)> ModelAction;

// Runs an action at most once; the action is moved out first, since it may destroy its owner.
void RunOnce(ModelAction& rAction, ModelInterface* pModel, const QString& rPath)
{
    if (!rAction || !pModel)
    {
        return;
    }
    const ModelAction action = std::move(rAction);
    rAction = nullptr;
    action(*pModel, rPath);
}

// An atom whose own hooks call its model back, as the atom hooks may.
class HookedAtom : public AbstractContainerAtom
{
public:
    HookedAtom(ModelInterface* pModel, int value) : AbstractContainerAtom(pModel, QVariant(value)) {}

    bool OnAtomAboutToChange(const QString& rPath, const HostileValues&, const HostileValues&) override
    {
        RunOnce(mBefore, GetModel(), rPath);
        return true;
    }
    void OnAtomChanged(const QString& rPath, const HostileValues&, const HostileValues&) override
    {
        RunOnce(mAfter, GetModel(), rPath);
    }

    ModelAction mBefore;
    ModelAction mAfter;
};

// A container whose change hooks call it back.
class CallingBackContainer : public AbstractContainer
{
public:
    void OnAtomPreChange(const QString& rPath, HostileValues&, const HostileValues&) override
    {
        RunOnce(mPreChange, this, rPath);
    }
    void OnAtomChanged(const QString& rPath, const HostileValues&, const HostileValues&) override
    {
        RunOnce(mChanged, this, rPath);
    }

    ModelAction mPreChange;
    ModelAction mChanged;
};

// A "PostSet" observer that makes every atom it is told about anew, as a dialog rebuilding its
// bound atoms does.
class RebuildingCallback : public AbstractContainerCallback
{
public:
    RebuildingCallback() : AbstractContainerCallback(QStringLiteral("PostSet")) {}
    void OnAtomChanged(ModelInterface& rModel, const QString& rPath, const HostileValues&,
                       const HostileValues&) override
    {
        ++mCalls;
        const AbstractContainerStandaloneAtom copy = rModel.GetAtom(rPath);
        AbstractContainerAtom* atom = new AbstractContainerAtom(&rModel);
        atom->SyncInformationFrom(copy);
        if (!rModel.SetAtom(rPath, atom))
        {
            delete atom;
        }
    }
    int mCalls = 0;
};

int ValidAtoms(const AbstractContainer& rModel)
{
    QList<AbstractContainerStandaloneAtom> atoms;
    rModel.GetAtoms(QString(), atoms);
    int count = 0;
    for (const AbstractContainerStandaloneAtom& atom : atoms)
    {
        count += atom.IsValid() ? 1 : 0;
    }
    return count;
}

} // namespace

// Hooks of the container and of its atoms destroy what the walk or the atom is working on. Under
// AddressSanitizer a read of a destroyed node or atom ends the test.
TEST(ContainerHooksThatDestroy, NothingDestroyedIsReadAgain)
{
    struct Case
    {
        const char* what;
        // atoms a[0], a[1], a[2] are hooked atoms; arms the hooks
        std::function<void(CallingBackContainer&, QList<HookedAtom*>&)> arm;
        std::function<bool(CallingBackContainer&, QList<HookedAtom*>&)> run;
        bool answer;
        int atomsLeft;
    };
    const ModelAction removeAll = [](ModelInterface& rModel, const QString&) { rModel.RemoveAllAtoms(); };
    const ModelAction removeThis = [](ModelInterface& rModel, const QString& rPath)
    { rModel.RemoveAtoms(rPath); };
    const QList<Case> cases = {
        {"SyncAtomsInformationFrom itself, OnAtomChanged empties the container",
         [&](CallingBackContainer& rModel, QList<HookedAtom*>&) { rModel.mChanged = removeAll; },
         [](CallingBackContainer& rModel, QList<HookedAtom*>&)
         {
             rModel.SyncAtomsInformationFrom(rModel);
             return true;
         },
         true, 0},
        {"SyncAtomsInformationFrom itself, OnAtomPreChange removes the last source",
         [](CallingBackContainer& rModel, QList<HookedAtom*>&) {
             rModel.mPreChange = [](ModelInterface& rM, const QString&)
             { rM.RemoveAtoms(QStringLiteral("a[2]")); };
         },
         [](CallingBackContainer& rModel, QList<HookedAtom*>&)
         {
             rModel.SyncAtomsInformationFrom(rModel);
             return true;
         },
         true, 2},
        {"SetState, the atom's OnAtomAboutToChange removes that atom",
         [&](CallingBackContainer&, QList<HookedAtom*>& rAtoms) { rAtoms[0]->mBefore = removeThis; },
         [](CallingBackContainer& rModel, QList<HookedAtom*>&)
         { return rModel.SetState(QStringLiteral("a[0]"), CurrentState, 5, -1); },
         true, 2},
        {"PerformAtomsAction over *, the atom's OnAtomChanged empties the container",
         [&](CallingBackContainer&, QList<HookedAtom*>& rAtoms) { rAtoms[0]->mAfter = removeAll; },
         [](CallingBackContainer& rModel, QList<HookedAtom*>&)
         { return rModel.PerformAtomsAction(ActionReset, QStringLiteral("*")); },
         true, 0},
        {"SetAtomParameter, the atom's OnAtomChanged makes it anew",
         [](CallingBackContainer&, QList<HookedAtom*>& rAtoms)
         {
             rAtoms[1]->mAfter = [](ModelInterface& rModel, const QString& rPath)
             { rModel.InitAtom(rPath, 9, 0, 10); };
         },
         [](CallingBackContainer& rModel, QList<HookedAtom*>&)
         { return rModel.SetAtomParameter(ParameterMax, QStringLiteral("a"), 50); },
         true, 3},
        {"SetAllStates, the atom's OnAtomAboutToChange empties the container",
         [&](CallingBackContainer&, QList<HookedAtom*>& rAtoms) { rAtoms[2]->mBefore = removeAll; },
         [](CallingBackContainer& rModel, QList<HookedAtom*>&)
         { return rModel.SetAllStates(QStringLiteral("a[2]"), HostileValues({4})); },
         true, 1},
        {"the atom's SyncInformationFrom, its OnAtomAboutToChange removes it",
         [&](CallingBackContainer&, QList<HookedAtom*>& rAtoms) { rAtoms[0]->mBefore = removeThis; },
         [](CallingBackContainer&, QList<HookedAtom*>& rAtoms)
         {
             rAtoms[0]->SyncInformationFrom(AbstractContainerAtom(nullptr, QVariant(3)));
             return true;
         },
         true, 2},
        {"the atom's SyncInformationFrom another atom, its OnAtomAboutToChange removes the other",
         [&](CallingBackContainer&, QList<HookedAtom*>& rAtoms)
         {
             rAtoms[0]->mBefore = [](ModelInterface& rModel, const QString&)
             { rModel.RemoveAtoms(QStringLiteral("a[2]")); };
         },
         [](CallingBackContainer&, QList<HookedAtom*>& rAtoms)
         {
             rAtoms[0]->SyncInformationFrom(*rAtoms[2]);
             return true;
         },
         true, 2},
        {"the atom's SetAllStatesWithoutChangeNotification, its OnAtomAboutToChange removes it",
         [&](CallingBackContainer&, QList<HookedAtom*>& rAtoms) { rAtoms[1]->mBefore = removeThis; },
         [](CallingBackContainer&, QList<HookedAtom*>& rAtoms)
         { return rAtoms[1]->SetAllStatesWithoutChangeNotification(HostileValues({3})); },
         true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::LogCapture capture;
        CallingBackContainer model;
        QList<HookedAtom*> atoms;
        for (int i = 0; i < 3; ++i)
        {
            HookedAtom* atom = new HookedAtom(&model, 1);
            ASSERT_TRUE(model.SetAtom(QStringLiteral("a[%1]").arg(i), atom));
            // current differs from default, so that a reset changes it
            model.SetState(QStringLiteral("a[%1]").arg(i), CurrentState, 2, -1);
            atoms.append(atom);
        }
        c.arm(model, atoms);
        EXPECT_EQ(c.run(model, atoms), c.answer);
        EXPECT_EQ(ValidAtoms(model), c.atomsLeft);
    }
}

// The atom's own veto hook removes a namesake before it, so the atom moves down one index while
// it changes: what it announces afterwards names the place where it now is.
TEST(ContainerHooksThatDestroy, AnAtomMovedByItsHookAnnouncesWhereItIs)
{
    for (const bool throughContainer : {true, false})
    {
        SCOPED_TRACE(throughContainer);
        VyxTest::LogCapture capture;
        // outlives the model, which reads it when it clears its callbacks
        VyxTest::RecordingCallback postSet("PostSet");
        AbstractContainer model;
        QList<HookedAtom*> atoms;
        for (int i = 0; i < 2; ++i)
        {
            atoms.append(new HookedAtom(&model, 1));
            ASSERT_TRUE(model.SetAtom(QStringLiteral("a[%1]").arg(i), atoms.last()));
        }
        model.SetCallback(&postSet);
        atoms[1]->mBefore = [](ModelInterface& rModel, const QString&)
        { rModel.RemoveAtoms(QStringLiteral("a[0]")); };
        QString announced;
        atoms[1]->mAfter = [&announced](ModelInterface&, const QString& rPath) { announced = rPath; };

        if (throughContainer)
        {
            EXPECT_TRUE(model.SetState(QStringLiteral("a[1]"), CurrentState, 5, -1));
        }
        else
        {
            EXPECT_TRUE(atoms[1]->SetState(CurrentState, 5, -1));
        }
        const QString now = QStringLiteral("/a[0000000000]");
        EXPECT_EQ(model.GetAtomXPathByPointer(atoms[1]), now);
        EXPECT_EQ(announced, now);
        ASSERT_EQ(postSet.mCalls.size(), 1);
        EXPECT_EQ(postSet.mCalls[0].path, now);
        EXPECT_EQ(postSet.mCalls[0].newValues, HostileValues({5}));
    }
}

// Every atom a walk tells about is made anew by the callback: the walk goes on over the rest at
// the cost of the changes, not by finding them all again. Twenty thousand matches would take
// minutes that way.
TEST(ContainerHooksThatDestroy, ACallbackRebuildingEveryAtomOfAWildcard)
{
    const int count = 20000;
    AbstractContainer model;
    ASSERT_TRUE(model.SetState(QStringLiteral("list/x[%1]").arg(count - 1), CurrentState, 0, -1));
    ASSERT_EQ(model.GetOrCreateAllMatchingNames(QStringLiteral("list/x")).size(), count);
    for (int i = 0; i < count; ++i)
    {
        model.InitAtom(QStringLiteral("list/x[%1]").arg(i), i, 0, 1000000);
    }
    RebuildingCallback* callback = new RebuildingCallback;
    model.SetCallback(callback);

    EXPECT_TRUE(model.SetState(QStringLiteral("list/*"), CurrentState, 999999, -1));
    EXPECT_EQ(callback->mCalls, count);
    EXPECT_EQ(model.GetState(QStringLiteral("list/x[19999]"), CurrentState), HostileValues({999999}));

    EXPECT_TRUE(model.SetAtomParameter(ParameterMax, QStringLiteral("list/*"), 500000));
    EXPECT_EQ(callback->mCalls, 2 * count);

    EXPECT_TRUE(model.PerformAtomsAction(ActionReset, QStringLiteral("list/*")));
    EXPECT_EQ(callback->mCalls, 3 * count);
    EXPECT_EQ(model.GetState(QStringLiteral("list/x[5]"), CurrentState), HostileValues({5}));
    EXPECT_EQ(model.GetAtomParameter(ParameterMax, QStringLiteral("list/x[5]"), QVariant()),
              QVariant(500000));
    EXPECT_EQ(ValidAtoms(model), count);
    model.ClearCallbacks();
    delete callback;
}

namespace
{

// An atom whose destructor asks its model where it is and reads the whole tree, and may run an
// action on the model as well.
class PathAskingAtom : public AbstractContainerAtom
{
public:
    PathAskingAtom(ModelInterface* pModel, QStringList& rAsked)
        : AbstractContainerAtom(pModel, QVariant(1)), mrAsked(rAsked)
    {
    }
    ~PathAskingAtom() override
    {
        ModelInterface* model = GetModel();
        mrAsked.append(model->GetAtomXPathByPointer(this));
        // every node the model still lists must be readable
        for (const QString& name : model->GetAllMatchingNames(QString()))
        {
            model->GetAtomParameter(ParameterName, name, QVariant());
        }
        RunOnce(mInDestructor, model, QString());
    }

    QStringList& mrAsked;
    ModelAction mInDestructor;
};

} // namespace

// Atoms on every level of a subtree ask for their own path while the subtree goes: the nodes
// are out of the tree and the atoms out of their nodes before any of them is destroyed, so they
// are told they sit nowhere and the tree they read is whole.
TEST(ContainerHooksThatDestroy, AtomDestructorsSeeAConsistentTree)
{
    struct Case
    {
        const char* what;
        std::function<void(std::unique_ptr<AbstractContainer>&)> run;
        // atoms at g, g/s, g/s/a[0..2] destroyed, in no particular order
        int destroyed;
        // the destructor of the atom at g/s/a[0] runs this
        ModelAction inDestructor;
        int atomsLeft;
    };
    const ModelAction nothing;
    const QList<Case> cases = {
        {"RemoveAtoms of the middle node",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel->RemoveAtoms(QStringLiteral("g/s")); }, 4,
         nothing, 1},
        {"RemoveAtoms of the top node",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel->RemoveAtoms(QStringLiteral("g")); }, 5,
         nothing, 0},
        {"RemoveAtoms of namesakes, one destructor removes their parent",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel->RemoveAtoms(QStringLiteral("g/s/a")); }, 5,
         [](ModelInterface& rModel, const QString&) { rModel.RemoveAtoms(QStringLiteral("g")); }, 0},
        {"RemoveAtoms of one item of a longer list, its destructor removes the top node",
         [](std::unique_ptr<AbstractContainer>& rModel)
         {
             rModel->GetOrCreateAllMatchingNames(QStringLiteral("g/s/a[40]"));
             rModel->RemoveAtoms(QStringLiteral("g/s/a[0]"));
         },
         5, [](ModelInterface& rModel, const QString&) { rModel.RemoveAtoms(QStringLiteral("g")); }, 0},
        {"RemoveAllAtoms",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel->RemoveAllAtoms(); }, 5, nothing, 0},
        {"RemoveAllAtoms, one destructor empties the container again",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel->RemoveAllAtoms(); }, 5,
         [](ModelInterface& rModel, const QString&) { rModel.RemoveAllAtoms(); }, 0},
        {"the container destroyed",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel.reset(); }, 5, nothing, -1},
        {"the container destroyed, one destructor empties it and places an atom",
         [](std::unique_ptr<AbstractContainer>& rModel) { rModel.reset(); }, 5,
         [](ModelInterface& rModel, const QString&)
         {
             rModel.RemoveAllAtoms();
             rModel.InitAtom(QStringLiteral("late"), 3, 0, 9);
         },
         -1},
        {"an atom replaced by SetAtom, its destructor removes the new one",
         [](std::unique_ptr<AbstractContainer>& rModel)
         { rModel->InitAtom(QStringLiteral("g/s/a[0]"), 7, 0, 9); },
         1, [](ModelInterface& rModel, const QString&) { rModel.RemoveAtoms(QStringLiteral("g/s/a[0]")); },
         4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::LogCapture capture;
        QStringList asked;
        auto model = std::make_unique<AbstractContainer>();
        for (const char* path : {"g", "g/s", "g/s/a[0]", "g/s/a[1]", "g/s/a[2]"})
        {
            PathAskingAtom* atom = new PathAskingAtom(model.get(), asked);
            if (QLatin1String(path) == QLatin1String("g/s/a[0]"))
            {
                atom->mInDestructor = c.inDestructor;
            }
            ASSERT_TRUE(model->SetAtom(QString::fromLatin1(path), atom));
        }
        c.run(model);
        EXPECT_EQ(asked.size(), c.destroyed);
        EXPECT_EQ(asked.count(QString()), asked.size()) << asked.join(QLatin1Char(',')).toStdString();
        if (model)
        {
            EXPECT_EQ(ValidAtoms(*model), c.atomsLeft);
            model.reset();
        }
    }
}

// A sync reads the other container under that container's lock: one thread keeps changing the
// source while another syncs from it, and two containers sync from each other at once, each
// while a third thread changes it. Under AddressSanitizer an unlocked read of the source ends the
// test; a sync that held both locks at once would hang it.
TEST(ContainerAcrossThreads, SyncReadsTheOtherContainerUnderItsLock)
{
    const int rounds = 300;
    AbstractContainer first;
    AbstractContainer second;
    std::atomic<bool> stop{false};
    // changes made by the changing threads: each part runs until they have made enough
    std::atomic<int> changes{0};
    auto churn = [&stop, &changes](AbstractContainer& rModel, int salt)
    {
        for (int i = 0; !stop.load(); ++i, ++changes)
        {
            const QString group = QStringLiteral("g%1").arg((i + salt) % 7);
            rModel.InitAtom(group + QStringLiteral("/x[%1]").arg(i % 40), i, 0, 1000);
            rModel.InitAtom(group + QStringLiteral("/t"), QStringLiteral("t%1").arg(i), QStringList(), 40,
                            QRegularExpression());
            if (i % 25 == 0)
            {
                rModel.RemoveAtoms(QStringLiteral("g%1").arg((i + salt + 3) % 7));
            }
        }
    };
    {
        // one way: the source changes under the sync
        std::thread changer(churn, std::ref(second), 0);
        for (int round = 0; round < rounds || changes.load() < 4000; ++round)
        {
            first.SyncAtomsInformationFrom(second);
        }
        stop = true;
        changer.join();
    }
    {
        // both ways at once, each source changing as well
        stop = false;
        changes = 0;
        std::thread changeFirst(churn, std::ref(first), 1);
        std::thread changeSecond(churn, std::ref(second), 2);
        std::thread syncFirst(
            [&]
            {
                for (int round = 0; round < rounds || changes.load() < 8000; ++round)
                {
                    first.SyncAtomsInformationFrom(second);
                }
            });
        for (int round = 0; round < rounds || changes.load() < 8000; ++round)
        {
            second.SyncAtomsInformationFrom(first);
        }
        syncFirst.join();
        stop = true;
        changeFirst.join();
        changeSecond.join();
    }
    // once quiet, a sync copies every atom of the source to its path
    first.RemoveAllAtoms();
    first.SyncAtomsInformationFrom(second);
    QStringList atomsOfSecond;
    for (const QString& name : second.GetAllNames())
    {
        if (second.GetAtom(name).IsValid())
        {
            atomsOfSecond.append(name);
            EXPECT_EQ(first.GetAtom(name).GetState(DefaultState), second.GetAtom(name).GetState(DefaultState));
        }
    }
    EXPECT_FALSE(atomsOfSecond.isEmpty());
    EXPECT_EQ(ValidAtoms(first), atomsOfSecond.size());
}

namespace
{

// An atom of up to eight values whose validation hook refuses 5 and, when it meets 3, calls its
// model back once, as a hook may.
class ValidationHookedAtom : public AbstractContainerAtom
{
public:
    explicit ValidationHookedAtom(ModelInterface* pModel) : AbstractContainerAtom(pModel)
    {
        mMaxNumberStateValues = 8;
    }
    bool IsWithinSpecifiedParameters(const QVariant& rValue) const override
    {
        if (rValue.toInt() == 3)
        {
            RunOnce(mOnThree, GetModel(), QStringLiteral("v[1]"));
        }
        return rValue.toInt() != 5;
    }

    mutable ModelAction mOnThree;
};

} // namespace

// The validation hook sets its own atom, changes its parameters, removes or replaces it while
// the list it is judging is being walked: the walk works on a list of its own, a state stored
// meanwhile is what stays (validated by its own store), and a removed atom is read no more.
TEST(ContainerHooksThatDestroy, AValidationHookThatChangesItsOwnAtom)
{
    typedef std::function<bool(AbstractContainer&)> Road;
    const Road setCurrent = [](AbstractContainer& rModel) {
        return rModel.SetState(QStringLiteral("v[1]"), CurrentState, HostileValues({5, 1, 3, 2}));
    };
    const auto setOwn = [](AbstractContainerAtomState state, const HostileValues& rValues) -> ModelAction
    { return [=](ModelInterface& rModel, const QString& rPath) { rModel.SetState(rPath, state, rValues); }; };
    struct Case
    {
        const char* what;
        Road road;
        ModelAction onThree;
        // where the atom is afterwards, empty when it is gone
        const char* path;
        HostileValues current;
        HostileValues defaults;
        // whether the last "PostSet" announces the atom where it is, or none is sent
        bool announced = true;
    };
    const HostileValues none({QString()});
    const HostileValues set({1, 3, 2});
    const QList<Case> cases = {
        {"sets its current state shorter", setCurrent, setOwn(CurrentState, {7}), "v[1]", {7}, set},
        {"sets its current state with a refused value",
         setCurrent,
         setOwn(CurrentState, {5, 9}),
         "v[1]",
         {9},
         set},
        {"sets its current state longer",
         setCurrent,
         setOwn(CurrentState, {9, 8, 7, 6, 4}),
         "v[1]",
         {9, 8, 7, 6, 4},
         set},
        {"sets its default state", setCurrent, setOwn(DefaultState, {5, 4}), "v[1]", set, {4}},
        {"sets its allowed values", setCurrent,
         [](ModelInterface& rModel, const QString& rPath) {
             rModel.SetAtomParameter(ParameterAllowedValues, rPath, HostileValues({1, 2, 3}));
         },
         "v[1]", set, set},
        {"removes its atom",
         setCurrent,
         [](ModelInterface& rModel, const QString& rPath) { rModel.RemoveAtoms(rPath); },
         "",
         {},
         {},
         false},
        {"empties the container",
         setCurrent,
         [](ModelInterface& rModel, const QString&) { rModel.RemoveAllAtoms(); },
         "",
         {},
         {},
         false},
        {"replaces its atom",
         setCurrent,
         [](ModelInterface& rModel, const QString& rPath) { rModel.InitAtom(rPath, 9, 0, 10); },
         "v[1]",
         {9},
         {9},
         false},
        {"removes the namesake before it", setCurrent,
         [](ModelInterface& rModel, const QString&) { rModel.RemoveAtoms(QStringLiteral("v[0]")); }, "v[0]",
         set, set},
        {"a parameter's validation, sets its default state",
         [](AbstractContainer& rModel)
         { return rModel.SetAtomParameter(ParameterMin, QStringLiteral("v[1]"), 0); },
         setOwn(DefaultState, {8}),
         "v[1]",
         none,
         {8}},
        {"a reset's validation, sets its current state",
         [](AbstractContainer& rModel)
         { return rModel.PerformAtomsAction(ActionReset, QStringLiteral("v[1]")); },
         setOwn(CurrentState, {7}),
         "v[1]",
         {7},
         set},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::LogCapture capture;
        // outlives the model, which reads it when it clears its callbacks
        VyxTest::RecordingCallback postSet("PostSet");
        AbstractContainer model;
        ASSERT_TRUE(model.InitAtom(QStringLiteral("v[0]"), 0, 0, 10));
        ValidationHookedAtom* atom = new ValidationHookedAtom(&model);
        ASSERT_TRUE(model.SetAtom(QStringLiteral("v[1]"), atom));
        model.SetState(QStringLiteral("v[1]"), DefaultState, set);
        model.SetCallback(&postSet);
        atom->mOnThree = c.onThree;

        EXPECT_TRUE(c.road(model));
        const QString path = QString::fromLatin1(c.path);
        EXPECT_EQ(model.GetAtom(QStringLiteral("v[1]")).IsValid(), path == "v[1]");
        EXPECT_EQ(postSet.mCalls.isEmpty(), !c.announced);
        if (path.isEmpty())
        {
            continue;
        }
        EXPECT_EQ(model.GetState(path, CurrentState), c.current);
        EXPECT_EQ(model.GetState(path, DefaultState), c.defaults);
        if (!c.announced)
        {
            continue;
        }
        // the last announcement names the atom where it is, with what it holds
        ASSERT_FALSE(postSet.mCalls.isEmpty());
        EXPECT_EQ(postSet.mCalls.last().path, model.GetFirstMatchingName(path));
        EXPECT_EQ(postSet.mCalls.last().newValues, c.current);
    }
}
