/*
 * Checks how a container of atoms in a tree of named, indexed nodes answers to paths: reads,
 * writes, parameters, actions, removal, copying between containers, and who owns atoms and
 * callbacks. Calls go through the public interface; results are read back by path, and a log
 * capture holds the records the container emits on the way. Tests clear that capture just before a
 * call whose records they count, since setup calls may add their own. A subclass with recording
 * hooks shows the order in which a change is announced and can refuse it. Much of the checking
 * turns on one distinction: a node can exist without holding an atom.
 */
#include "testsupport/LogCapture.h"
#include "vyxcore/container/AbstractContainer.h"
#include "vyxcore/container/AbstractContainerAtomNumeric.h"
#include "vyxcore/container/AbstractContainerAtomReal.h"
#include "vyxcore/container/AbstractContainerAtomTextual.h"
#include "vyxcore/container/tests/TestModel.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>

using namespace VyxCore;

namespace
{

typedef QList<QVariant> Values;

// A failed state read answers a list holding this one element, not an empty list, so expectations
// compare with Values({kEmpty}).
const QVariant kEmpty = QString("");

// A container whose hooks record their calls and can veto.
class HookedContainer : public AbstractContainer
{
public:
    // The two value lists are kept in the order the hook received them, so their meaning depends
    // on the hook: new then old for "pre" and "about", old then new for "changed".
    struct HookCall
    {
        QString hook;
        QString path;
        Values first;
        Values second;
    };

    // rNew could be altered here before it is applied; this override stores a copy and leaves it
    // as it came.
    void OnAtomPreChange(const QString& rPath, Values& rNew, const Values& rOld) override
    {
        mCalls.append({"pre", rPath, rNew, rOld});
    }
    // The answer is the reverse of mVeto's: a veto of true returns false and refuses the change.
    // With no veto set, changes go through.
    bool OnAtomAboutToChange(const QString& rPath, const Values& rNew, const Values& rOld) override
    {
        mCalls.append({"about", rPath, rNew, rOld});
        return mVeto ? !mVeto(rOld) : true;
    }
    void OnAtomChanged(const QString& rPath, const Values& rOld, const Values& rNew) override
    {
        mCalls.append({"changed", rPath, rOld, rNew});
    }

    // Gives the hook names in call order, so a test can compare the sequence without spelling out
    // paths and values.
    QStringList Hooks() const
    {
        QStringList hooks;
        for (const HookCall& call : mCalls)
        {
            hooks << call.hook;
        }
        return hooks;
    }

    QList<HookCall> mCalls;
    // Receives the old values and returns true to refuse. Assigning nullptr empties it, which is
    // why the hook tests it first: calling an empty std::function throws.
    std::function<bool(const Values&)> mVeto;
};

// Checks one record of the container field by field.
void ExpectRecord(const VyxTest::LogRecord& rRecord, int level, int line, const std::string& rFunction,
                  const std::string& rMessage)
{
    // EXPECT rather than ASSERT, so one run reports each field that differs instead of stopping at
    // the first.
    EXPECT_EQ(rRecord.level, level);
    EXPECT_EQ(rRecord.subLevel, 0);
    EXPECT_EQ(rRecord.component, "AbstractContainer");
    EXPECT_EQ(rRecord.sourceFile, "vorn/vyxcore/AbstractContainer");
    // The line is compared with a literal from the test, so the number is part of what the
    // container must report and tells apart records with similar texts, such as 143 and 147 from
    // GetState.
    EXPECT_EQ(rRecord.line, line);
    EXPECT_EQ(rRecord.function, rFunction);
    EXPECT_EQ(rRecord.message, rMessage);
    EXPECT_EQ(rRecord.timeStamp, nullptr);
}

} // namespace

TEST(AbstractContainer, ReadingWithRecords)
{
    VyxTest::LogCapture capture;
    AbstractContainer container;
    const AbstractContainerStandaloneAtom none = container.GetAtom("");
    EXPECT_FALSE(none.mValid);
    // ASSERT because the next statement indexes the first record; with an empty list it would read
    // out of bounds.
    ASSERT_EQ(capture.Records().size(), 1u);
    ExpectRecord(capture.Records()[0], 2, 96, "GetAtom",
                 "GetAtom(\"\") could not create standalone atom (atom could not be found).");

    // Creating a/b also creates its parent "a" as a node without atom. Reading "a" therefore finds
    // a node but no state, which gives record 147 instead of the 143 for an unknown path.
    container.InitAtom("a/b", 3, 0, 10);
    capture.Clear();
    EXPECT_EQ(container.GetState("a", CurrentState), Values({kEmpty}));
    ASSERT_EQ(capture.Records().size(), 1u);
    ExpectRecord(
        capture.Records()[0], 2, 147, "GetState",
        "GetState(\"a\", CurrentState) could not create standalone atom (atom could be found but is not in "
        "model (weird)).");
    capture.Clear();
    // 7 is no named state; the record prints it as UnknownState. The path is not found, so the
    // answer is the same as for a valid state.
    EXPECT_EQ(container.GetState("x", static_cast<AbstractContainerAtomState>(7)), Values({kEmpty}));
    ExpectRecord(capture.Records().at(0), 2, 143, "GetState",
                 "GetState(\"x\", UnknownState) could not create standalone atom (atom could not be found).");

    // an atom-less first match gives an invalid atom without a record
    capture.Clear();
    EXPECT_FALSE(container.GetAtom("a").mValid);
    EXPECT_TRUE(capture.Records().empty());
    const AbstractContainerStandaloneAtom found = container.GetAtom("a/b");
    EXPECT_TRUE(found.mValid);
    EXPECT_EQ(found.GetAtomType(), "Atom");
    EXPECT_EQ(found.GetState(CurrentState), Values({3}));

    QList<AbstractContainerStandaloneAtom> atoms;
    // The empty path matches the whole tree, here /a and /a/b. The node without atom is not
    // skipped but takes its place in the list as an invalid entry, and GetNumberOfAtoms counts it
    // too.
    container.GetAtoms("", atoms);
    ASSERT_EQ(atoms.size(), 2);
    EXPECT_FALSE(atoms[0].mValid);
    EXPECT_TRUE(atoms[1].mValid);
    EXPECT_EQ(container.GetNumberOfAtoms(""), 2);
    // True although "a" holds no atom: the answer tells whether the path matches a node.
    EXPECT_TRUE(container.IsAtom("a"));
    EXPECT_FALSE(container.IsAtom("q"));
}

TEST(AbstractContainer, NamesInCanonicalOrder)
{
    AbstractContainer container;
    // Eleven items take the index to 10, the first case where plain text order goes wrong: "10"
    // sorts before "2". Padded to ten digits, 0000000002 comes before 0000000010.
    for (int i = 0; i < 11; ++i)
    {
        container.InitAtom(QString("x[%1]").arg(i), i, 0, 100);
    }
    const QStringList names = container.GetAllMatchingNames("x");
    ASSERT_EQ(names.size(), 11);
    EXPECT_LT(names.indexOf("/x[0000000002]"), names.indexOf("/x[0000000010]"));
    // Eleven nodes match; a state read answers with the first of them, x[0], whose value is 0.
    EXPECT_EQ(container.GetState("x", CurrentState), Values({0}));
    EXPECT_EQ(container.SortNames(), container.GetAllNames());

    AbstractContainer tree;
    // Asking for index 2 also makes a[0] and a[1], since namesakes are numbered without gaps. Only
    // a[2] gets the child b.
    tree.InitAtom("a[2]/b", 1, 0, 9);
    // every node in the key form that indexes only shared names
    EXPECT_EQ(tree.GetAllNames(),
              QStringList({"/a[0000000000]", "/a[0000000001]", "/a[0000000002]", "/a[0000000002]/b"}));
    // Unlike GetAllNames, this gives the full key with an index at each level, even where a name
    // occurs once.
    EXPECT_EQ(tree.GetOrCreateAllMatchingNames("c/d"), QStringList({"/c[0000000000]/d[0000000000]"}));
    EXPECT_TRUE(tree.GetOrCreateAllMatchingNames("").isEmpty());
    EXPECT_TRUE(AbstractContainer::HasWildcard("a/*"));
    EXPECT_FALSE(AbstractContainer::HasWildcard("a[1]"));
}

TEST(AbstractContainer, SetStateMakesNodesAndAtoms)
{
    VyxTest::LogCapture capture;
    AbstractContainer container;
    // Succeeds and still leaves one record: it comes from GetState, which finds no atom at the
    // path before the write has made one.
    EXPECT_TRUE(container.SetState("a/b", CurrentState, 5, -1));
    ASSERT_EQ(capture.Records().size(), 1u);
    ExpectRecord(
        capture.Records()[0], 2, 143, "GetState",
        "GetState(\"a/b\", CurrentState) could not create standalone atom (atom could not be found).");
    EXPECT_EQ(container.GetAtomParameter(ParameterName, "a/b", QVariant()),
              QVariant("/a[0000000000]/b[0000000000]"));
    EXPECT_EQ(container.GetState("a/b", CurrentState), Values({5}));
    EXPECT_EQ(container.ToString(), "a[0]\n\tb[0] = 5\n");

    EXPECT_TRUE(container.SetState("l1", CurrentState, Values()));
    // A double makes an atom with a real range, whose minimum reads back as the lowest finite
    // double.
    EXPECT_TRUE(container.SetState("l2", CurrentState, Values({2.5})));
    QList<AbstractContainerStandaloneAtom> atoms;
    // kinds are seen through the standalone copies' parameters only, so ask the tree's records
    EXPECT_EQ(container.GetAtomParameter(ParameterMinReal, "l2", QVariant()).toDouble(),
              -1.7976931348623157e308);

    capture.Clear();
    // An empty path names no node to create, so the write is refused even though the tree already
    // holds nodes. The single record is the one from GetState.
    EXPECT_FALSE(container.SetState("", CurrentState, 1, -1));
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].line, 143);
}

TEST(AbstractContainer, HooksAndVeto)
{
    HookedContainer container;
    VyxTest::RecordingCallback* postSet = new VyxTest::RecordingCallback("PostSet");
    postSet->SetParameter("model", 1); // the container deletes it
    container.SetCallback(postSet);
    container.mVeto = [](const Values&) { return true; };

    EXPECT_FALSE(container.SetState("a/b", CurrentState, 5, -1));
    // "changed" is missing because the veto stopped the change after the first two hooks.
    EXPECT_EQ(container.Hooks(), QStringList({"pre", "about"}));
    // The callback runs despite the veto. Its old values are empty because the path had no atom
    // before.
    ASSERT_EQ(postSet->mCalls.size(), 1);
    EXPECT_EQ(postSet->mCalls[0].path, "/a[0000000000]/b[0000000000]");
    EXPECT_TRUE(postSet->mCalls[0].oldValues.isEmpty());
    // A refused first write leaves the nodes it made in the tree, but no atom in them.
    EXPECT_EQ(container.GetAllNames(), QStringList({"/a", "/a/b"}));
    EXPECT_FALSE(container.GetAtom("a/b").mValid);

    // three matches, one vetoed: the other two change, the answer is false
    container.mVeto = nullptr;
    container.InitAtom("g/x[0]", 1, 0, 9);
    container.InitAtom("g/x[1]", 2, 0, 9);
    container.InitAtom("g/x[2]", 3, 0, 9);
    // Refuses by old value: of 1, 2 and 3 only x[1] holds 2, so x[0] and x[2] go to 7.
    container.mVeto = [](const Values& rOld) { return rOld == Values({2}); };
    container.mCalls.clear();
    EXPECT_FALSE(container.SetState("g/*", CurrentState, 7, -1));
    EXPECT_EQ(container.GetState("g/x[0]", CurrentState), Values({7}));
    EXPECT_EQ(container.GetState("g/x[1]", CurrentState), Values({2}));
    EXPECT_EQ(container.GetState("g/x[2]", CurrentState), Values({7}));
    // the hooks see the caller's path, OnAtomChanged the key
    EXPECT_EQ(container.mCalls[1].path, "g/*");
    EXPECT_EQ(container.mCalls.last().path, "/g[0000000000]/x[0000000002]");

    // another state: the pre hook sees that state, the others the current values
    container.mVeto = nullptr;
    container.SetState("g/x[0]", DefaultState, 4, -1);
    container.mCalls.clear();
    // By now the default state is 4 and the current state is 7, so the old values each hook
    // recorded show which state it was given.
    container.SetState("g/x[0]", DefaultState, 5, -1);
    ASSERT_EQ(container.Hooks(), QStringList({"pre", "about", "changed"}));
    EXPECT_EQ(container.mCalls[0].second, Values({4}));
    EXPECT_EQ(container.mCalls[1].second, Values({7}));
    EXPECT_EQ(container.mCalls[2].first, Values({7}));
}

TEST(AbstractContainer, SetAtomAndCache)
{
    VyxTest::LogCapture capture;
    HookedContainer container;
    // This miss comes first on purpose: it gives the container a failed lookup to remember, which
    // SetAtom then has to discard.
    EXPECT_FALSE(container.GetAtom("x").mValid);
    // Made with new because the tree takes over an atom it accepts. One on the stack would do only
    // for a call that is refused, as with "loose" below.
    AbstractContainerAtom* atom = new AbstractContainerAtom(&container, 9);
    EXPECT_TRUE(container.SetAtom("x", atom));
    // the cached miss is gone
    EXPECT_TRUE(container.GetAtom("x").mValid);
    EXPECT_EQ(container.GetAtomXPathByPointer(atom), "/x[0000000000]");

    container.mCalls.clear();
    AbstractContainerAtom loose(&container, 1);
    EXPECT_FALSE(container.SetAtom("", &loose));
    // Placing an atom directly does not ask "about", so there is no veto on this way. The other
    // two hooks run even though the empty path is refused.
    EXPECT_EQ(container.Hooks(), QStringList({"pre", "changed"}));
    EXPECT_EQ(container.GetAtomXPathByPointer(&loose), "");
    EXPECT_EQ(container.GetAtomXPathByPointer(nullptr), "");

    capture.Clear();
    EXPECT_FALSE(container.SetAtom("y", nullptr));
    ASSERT_EQ(capture.Records().size(), 1u);
    ExpectRecord(capture.Records()[0], 2, 445, "SetAtom", "SetAtom(0) could not set atom (invalid pointer).");

    // Removing a path that matches nothing counts as success.
    EXPECT_TRUE(container.RemoveAtoms("nothing"));
    EXPECT_TRUE(container.RemoveAtoms("x"));
    // The earlier successful lookup of "x" must be forgotten as well, or a removed atom would
    // still be found.
    EXPECT_FALSE(container.GetAtom("x").mValid);
    container.InitAtom("p/q", 1, 0, 1);
    container.RemoveAllAtoms();
    EXPECT_TRUE(container.GetAllNames().isEmpty());
    EXPECT_EQ(container.ToString(), "");
}

TEST(AbstractContainer, AtomsTheTreeDoesNotTakeStayTheCallers)
{
    VyxTest::LogCapture capture;
    AbstractContainer container;
    AbstractContainerAtom* atom = new AbstractContainerAtom(&container, 1);
    // The trailing slash leaves the last name empty, so no node takes the atom. Its tree node
    // stays null and the caller has to delete it.
    EXPECT_FALSE(container.SetAtom("a/", atom));
    EXPECT_EQ(atom->GetTreeNode(), nullptr);
    delete atom;

    // the index limit: no nodes, the records, an answer at once
    const QStringList before = container.GetAllNames();
    // Lower indices are created along with the one asked for, so this path would need 2147483648
    // siblings. It is refused before any node is made, which the comparison with "before"
    // confirms.
    EXPECT_FALSE(container.SetState("a[2147483647]", CurrentState, 1, -1));
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].line, 143);
    ExpectRecord(records[1], 2, 169, "InternalSetState",
                 "SetState(\"a[2147483647]\", \"1\", -1) could not find atom with that name.");
    EXPECT_EQ(container.GetAllNames(), before);
    AbstractContainerAtom* far = new AbstractContainerAtom(&container, 1);
    // The limit holds for SetAtom and InitAtom too: 70000 and 100000 are both refused, and the
    // atom again stays with the caller.
    EXPECT_FALSE(container.SetAtom("b[70000]", far));
    delete far;
    EXPECT_FALSE(container.InitAtom("c[100000]", 1, 0, 2));
}

TEST(AbstractContainer, Parameters)
{
    VyxTest::LogCapture capture;
    AbstractContainer container;
    // With no match the answer is an empty string, not the default 42 passed in. The default is
    // for a node that exists without an atom, as "e" below, and that case leaves no record.
    EXPECT_EQ(container.GetAtomParameter(ParameterMax, "none", 42), QVariant(QString("")));
    ExpectRecord(
        capture.Records().at(0), 2, 279, "GetAtomParameter",
        "GetAtomParameter(<param>, \"none\") could not find atom with that name (unknown or empty name).");

    container.InitAtom("a/x", 1, 0, 10);
    container.InitAtom("a/y", 2, 0, 20);
    container.InitAtom("a/z", 3, 0, 30);
    container.GetOrCreateAllMatchingNames("e/f");
    capture.Clear();
    EXPECT_EQ(container.GetAtomParameter(ParameterMax, "e", 42), QVariant(42));
    EXPECT_TRUE(capture.Records().empty());
    // With several matches the last one answers, here z; a state read takes the first instead. The
    // maximum of 30 below is z's as well, not x's 10.
    EXPECT_EQ(container.GetAtomParameter(ParameterName, "a/*", QVariant()),
              QVariant("/a[0000000000]/z[0000000000]"));
    ASSERT_EQ(capture.Records().size(), 1u);
    ExpectRecord(capture.Records()[0], 5, 283, "GetAtomParameter",
                 "GetAtomParameter(<param>, \"a/*\") more than one atom match (is this intended?).");
    EXPECT_EQ(container.GetAtomParameter(ParameterMax, "a/*", QVariant()), QVariant(30));
    // 9 is no known parameter, so even an existing atom gives back the default.
    EXPECT_EQ(container.GetAtomParameter(static_cast<AtomParameter>(9), "a/x", 5), QVariant(5));

    capture.Clear();
    EXPECT_FALSE(container.SetAtomParameter(ParameterName, "a/x", "n"));
    ExpectRecord(capture.Records().at(0), 2, 322, "SetAtomParameter",
                 "SetAtomParameter(ParameterName, \"a/x\") the name of an atom cannot be set.");
    capture.Clear();
    EXPECT_FALSE(container.SetAtomParameter(ParameterMin, "q", 1));
    ExpectRecord(capture.Records().at(0), 2, 330, "SetAtomParameter",
                 "SetAtomParameter(ParameterMin, \"q\") could not find atom with that name.");

    VyxTest::RecordingCallback* postSet = new VyxTest::RecordingCallback("PostSet");
    postSet->SetParameter("model", 1); // the container deletes it
    container.SetCallback(postSet);
    // The text "7" is converted to the atom's number type and reads back as the integer 7.
    EXPECT_TRUE(container.SetAtomParameter(ParameterMin, "a/x", QString("7")));
    EXPECT_EQ(container.GetAtomParameter(ParameterMin, "a/x", QVariant()), QVariant(7));
    ASSERT_EQ(postSet->mCalls.size(), 1);
    // The callback is given the atom's state, not the parameter. It still shows 1, although the
    // new minimum of 7 lies above it.
    EXPECT_EQ(postSet->mCalls[0].newValues, Values({1}));

    // the empty path begins with the atom-less /a: nothing changes
    EXPECT_FALSE(container.SetAtomParameter(ParameterMax, "", 99));
    EXPECT_EQ(container.GetAtomParameter(ParameterMax, "a/x", QVariant()), QVariant(10));
    EXPECT_TRUE(container.SetAtomParameter(ParameterAllowedValues, "a/*", QVariantList({1, 2})));
    EXPECT_FALSE(container.SetAtomParameter(static_cast<AtomParameter>(8 + 1), "a/x", 1));
}

TEST(AbstractContainer, Actions)
{
    VyxTest::LogCapture capture;
    AbstractContainer container;
    EXPECT_FALSE(container.PerformAtomsAction(ActionUndo, "a"));
    ExpectRecord(capture.Records().at(0), 2, 376, "PerformAtomsAction",
                 "PerformAtomsAction(ActionUndo, \"a\") could not find atom with that name.");

    container.InitAtom("a/x", 1, 0, 10);
    container.InitAtom("a/y", 2, 0, 10);
    // Each atom keeps its own undo state: after both are set to 5, undoing brings back 1 for x and
    // 2 for y.
    EXPECT_TRUE(container.PerformAtomsAction(ActionSaveCurrentStateAsUndoState, "a/*"));
    container.SetState("a/*", CurrentState, 5, -1);
    EXPECT_TRUE(container.PerformAtomsAction(ActionUndo, "a/*"));
    EXPECT_EQ(container.GetState("a/x", CurrentState), Values({1}));
    EXPECT_EQ(container.GetState("a/y", CurrentState), Values({2}));

    // An unknown action is refused by the atoms and changes nothing. On "a", which has no atom to
    // refuse it, the same action returns true.
    EXPECT_FALSE(container.PerformAtomsAction(static_cast<AtomAction>(4), "a/*"));
    EXPECT_EQ(container.GetState("a/x", CurrentState), Values({1}));
    EXPECT_TRUE(container.PerformAtomsAction(static_cast<AtomAction>(4), "a"));
    capture.Clear();
    container.PerformAtomsAction(static_cast<AtomAction>(9), "zz");
    EXPECT_EQ(capture.Records().at(0).message,
              "PerformAtomsAction(UnknownAction, \"zz\") could not find atom with that name.");
}

TEST(AbstractContainer, SyncAtomsInformation)
{
    AbstractContainer source;
    source.SetAtom("r", new AbstractContainerAtomReal(&source, 1.0, 0.5, 2.5));
    // Moves the current value away from the initial 1.0, so that the sync shows which one it
    // copies: the target ends up with 1.0, not 2.0.
    source.SetState("r", CurrentState, 2.0, -1);
    source.SetAtom(
        "t", new AbstractContainerAtomTextual(&source, "ab", {"ab", "cd"}, 4, QRegularExpression("[a-d]+")));
    source.SetAtom("p", new AbstractContainerAtom(&source, QVariant(QDate(2020, 1, 2))));
    // Nodes without atoms are not carried over, so this path must be unknown in the target
    // afterwards.
    source.GetOrCreateAllMatchingNames("empty/node");

    AbstractContainer target;
    target.InitAtom("own", 5, 0, 9);
    // Adds to the target instead of replacing it: its own atom "own" keeps its value 5, and an
    // empty source leaves the names as they are.
    target.SyncAtomsInformationFrom(source);
    EXPECT_EQ(target.GetState("r", CurrentState), Values({1.0}));
    EXPECT_EQ(target.GetAtomParameter(ParameterMinReal, "r", QVariant()), QVariant(0.5));
    EXPECT_EQ(target.GetAtomParameter(ParameterMaxReal, "r", QVariant()), QVariant(2.5));
    EXPECT_EQ(target.GetAtomParameter(ParameterMaxLength, "t", QVariant()), QVariant(4));
    EXPECT_EQ(target.GetAtomParameter(ParameterRegExp, "t", QVariant()).value<QRegularExpression>().pattern(),
              "[a-d]+");
    // The allowed values "ab" and "cd" are not copied, while the length limit and the pattern are.
    EXPECT_TRUE(target.GetAtomParameter(ParameterAllowedValues, "t", QVariant()).toList().isEmpty());
    EXPECT_EQ(target.GetState("p", DefaultState), Values({QDate(2020, 1, 2)}));
    EXPECT_EQ(target.GetState("own", CurrentState), Values({5}));
    EXPECT_FALSE(target.IsAtom("empty/node"));

    AbstractContainer empty;
    const QStringList before = target.GetAllNames();
    target.SyncAtomsInformationFrom(empty);
    EXPECT_EQ(target.GetAllNames(), before);
}

TEST(AbstractContainer, DestructionDeletesModelCallbacks)
{
    int destroyed = 0;
    // Lives on the stack and has no "model" parameter, so the container must not delete it.
    // Declared outside the inner block, it outlives the container that uses it.
    VyxTest::RecordingCallback kept("PostSet", &destroyed);
    {
        AbstractContainer container;
        VyxTest::RecordingCallback* owned = new VyxTest::RecordingCallback("PostSet", &destroyed);
        // Setting "model" is what hands the callback to the container for deletion.
        owned->SetParameter("model", QVariant::fromValue(static_cast<void*>(&container)));
        container.SetCallback(owned);
        container.SetCallback(&kept);
        container.InitAtom("a", 1, 0, 2);
    }
    // Checked after the block has destroyed the container and while "kept" is still alive, so the
    // count of 1 stands for the owned callback alone.
    EXPECT_EQ(destroyed, 1);
}
