#include "testsupport/LogCapture.h"
#include "vyxcore/container/AbstractContainer.h"
#include "vyxcore/container/AbstractContainerCallback.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <climits>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
// from the sanitizer runtime; GCC installs no header for it
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace VyxCore;

namespace
{

typedef QList<QVariant> Values;
using Node = AbstractContainerTreeNode;

// A "PostSet" observer that runs the given action on the model at its first notification, the
// way a dialog rebuilds its atoms when one of them changes.
class ActingCallback : public AbstractContainerCallback
{
public:
    explicit ActingCallback(std::function<void(ModelInterface&)> action)
        : AbstractContainerCallback(QStringLiteral("PostSet")), mAction(std::move(action))
    {
    }

    void OnAtomChanged(ModelInterface& rModel, const QString& rPath, const Values&, const Values&) override
    {
        mPaths.append(rPath);
        if (mPaths.size() == 1)
        {
            mAction(rModel);
        }
    }

    std::function<void(ModelInterface&)> mAction;
    QStringList mPaths;
};

// Counts the model's OnAtomChanged hook and what it was given.
class CountingContainer : public AbstractContainer
{
public:
    void OnAtomChanged(const QString& rPath, const Values&, const Values& rNew) override
    {
        mChanged.append(qMakePair(rPath, rNew));
    }
    QList<QPair<QString, Values>> mChanged;
};

// Bytes the heap hands out at the moment, large blocks included.
qint64 LimitsHeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

int Descendants(const AbstractContainer& rContainer)
{
    return int(rContainer.GetAllNames().size());
}

} // namespace

// Callbacks run inside the walks over matches and may remove or replace what the walk is about to
// visit. Under AddressSanitizer a walk that touched a freed node or atom would end the test.
TEST(ContainerCallbacksThatChangeTheTree, WalksPassOverWhatCallbacksRemoved)
{
    struct Case
    {
        const char* what;
        std::function<void(ModelInterface&)> action;
        std::function<bool(CountingContainer&)> walk;
        bool answer;
        int atomsLeft;
        const char* firstNotified;
    };
    const QList<Case> cases = {
        {"SetState through a path of three atoms, the first callback removes them all",
         [](ModelInterface& rModel) { rModel.RemoveAtoms(QStringLiteral("a")); },
         [](CountingContainer& rModel) { return rModel.SetState(QStringLiteral("a"), CurrentState, 5, -1); },
         true, 0, "/a[0000000000]"},
        {"SetState whose callback makes the atom being set anew",
         [](ModelInterface& rModel) { rModel.InitAtom(QStringLiteral("a[1]"), 9, 0, 10); },
         [](CountingContainer& rModel)
         { return rModel.SetState(QStringLiteral("a[1]"), CurrentState, 5, -1); },
         true, 3, "/a[0000000001]"},
        {"SetAtomParameter whose callback removes every atom",
         [](ModelInterface& rModel) { rModel.RemoveAllAtoms(); },
         [](CountingContainer& rModel)
         { return rModel.SetAtomParameter(ParameterMax, QStringLiteral("a"), 50); },
         true, 0, "/a[0000000000]"},
        {"PerformAtomsAction over every node, the callback removes the atoms",
         [](ModelInterface& rModel) { rModel.RemoveAtoms(QStringLiteral("a")); },
         [](CountingContainer& rModel) { return rModel.PerformAtomsAction(ActionReset, QString()); }, true, 0,
         "/a[0000000000]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CountingContainer model;
        for (int i = 0; i < 3; ++i)
        {
            model.InitAtom(QStringLiteral("a[%1]").arg(i), i, 0, 10);
            // current differs from default, so that a reset changes every atom
            model.SetState(QStringLiteral("a[%1]").arg(i), CurrentState, i + 1, -1);
        }
        model.mChanged.clear();
        ActingCallback* callback = new ActingCallback(c.action);
        callback->SetParameter(QStringLiteral("model"), QVariant::fromValue(static_cast<void*>(&model)));
        model.SetCallback(callback);

        EXPECT_EQ(c.walk(model), c.answer);
        // the first match was notified; the walk went on only over what was left
        EXPECT_EQ(callback->mPaths.value(0), QString::fromLatin1(c.firstNotified));
        EXPECT_EQ(model.GetAllMatchingNames(QStringLiteral("a")).size(), c.atomsLeft);
    }
}

TEST(ContainerCallbacksThatChangeTheTree, TheReplacedAtomIsWhatTheHookReports)
{
    CountingContainer model;
    model.InitAtom(QStringLiteral("x"), 1, 0, 10);
    model.mChanged.clear();
    ActingCallback* callback =
        new ActingCallback([](ModelInterface& rModel) { rModel.InitAtom(QStringLiteral("x"), 9, 0, 10); });
    model.SetCallback(callback);

    EXPECT_TRUE(model.SetState(QStringLiteral("x"), CurrentState, 5, -1));
    EXPECT_EQ(model.GetState(QStringLiteral("x"), CurrentState), Values({9}));
    // the hook saw the atom the node holds now, under the match's key
    ASSERT_FALSE(model.mChanged.isEmpty());
    EXPECT_EQ(model.mChanged.last().first, QStringLiteral("/x[0000000000]"));
    EXPECT_EQ(model.mChanged.last().second, Values({9}));
    model.ClearCallbacks();
    delete callback;
}

TEST(ContainerCallbacksThatChangeTheTree, MatchesThatStayAreStillVisitedUnderTheirNewKeys)
{
    AbstractContainer model;
    for (int i = 0; i < 3; ++i)
    {
        model.InitAtom(QStringLiteral("a[%1]").arg(i), 0, 0, 10);
    }
    // the first notification removes the first atom: the other two move down one index
    ActingCallback* callback =
        new ActingCallback([](ModelInterface& rModel) { rModel.RemoveAtoms(QStringLiteral("a[0]")); });
    model.SetCallback(callback);

    EXPECT_TRUE(model.SetState(QStringLiteral("a"), CurrentState, 4, -1));
    EXPECT_EQ(callback->mPaths, QStringList({"/a[0000000000]", "/a[0000000000]", "/a[0000000001]"}));
    EXPECT_EQ(model.GetState(QStringLiteral("a[0]"), CurrentState), Values({4}));
    EXPECT_EQ(model.GetState(QStringLiteral("a[1]"), CurrentState), Values({4}));
    model.ClearCallbacks();
    delete callback;
}

TEST(ContainerLimits, OneCallCreatesABoundedNumberOfNodesOrNone)
{
    VyxTest::LogCapture capture;
    AbstractContainer model;

    // 64 levels of 65,536 siblings each: far beyond the bound, so nothing is made
    const QString deep = QStringLiteral("n[65535]/").repeated(64).chopped(1);
    EXPECT_TRUE(model.GetOrCreateAllMatchingNames(deep).isEmpty());
    EXPECT_FALSE(model.SetState(deep, CurrentState, 1, -1));
    EXPECT_EQ(Descendants(model), 0);
    ASSERT_FALSE(capture.Records().empty());
    EXPECT_EQ(capture.Records().back().line, 169);

    // 3,000 nodes, then 3,000 times 3,000 below them: the second call makes nothing
    EXPECT_TRUE(model.InitAtom(QStringLiteral("a[2999]"), 1, 0, 10));
    EXPECT_EQ(Descendants(model), 3000);
    EXPECT_FALSE(model.SetState(QStringLiteral("a/b[2999]"), CurrentState, 1, -1));
    EXPECT_FALSE(model.InitAtom(QStringLiteral("a/b[2999]"), 1, 0, 10));
    EXPECT_EQ(Descendants(model), 3000);

    // the same fan-out through a wildcard
    EXPECT_TRUE(model.GetOrCreateAllMatchingNames(QStringLiteral("*/b[2999]")).isEmpty());
    EXPECT_EQ(Descendants(model), 3000);
    // within the bound it is made: 3,000 times 10
    EXPECT_EQ(model.GetOrCreateAllMatchingNames(QStringLiteral("*/b[9]")).size(), 3000);
    EXPECT_EQ(Descendants(model), 33000);

    // one run of more than 65,536 siblings is refused as before, the path's first level included
    EXPECT_TRUE(model.GetOrCreateAllMatchingNames(QStringLiteral("c/d[65536]")).isEmpty());
    EXPECT_EQ(Descendants(model), 33000);
}

TEST(ContainerLimits, AListGrowsPastTheRunLimitOneIndexAtATime)
{
    AbstractContainer model;
    const int count = 100000;
    for (int i = 0; i < count; ++i)
    {
        ASSERT_TRUE(
            model.InitAtom(QStringLiteral("list/x[") + QString::number(i) + QLatin1Char(']'), QVariant(i)))
            << i;
    }
    EXPECT_EQ(model.GetAllMatchingNames(QStringLiteral("list/x")).size(), count);
    EXPECT_EQ(model.GetState(QStringLiteral("list/x[99999]"), CurrentState), Values({99999}));
    EXPECT_EQ(model.GetAllMatchingNames(QStringLiteral("list/x[65536]")),
              QStringList({"/list[0000000000]/x[0000065536]"}));
}

TEST(ContainerLimits, DeepPathsResolveInLinearTime)
{
    // the records carry the whole path text
    VyxTest::LogCapture capture;
    AbstractContainer model;
    const int levels = 100000;
    const QString deep = QStringLiteral("d/").repeated(levels).chopped(1);
    EXPECT_TRUE(model.SetState(deep, CurrentState, 7, -1));
    EXPECT_EQ(model.GetState(deep, CurrentState), Values({7}));
    const QStringList names = model.GetAllMatchingNames(deep + QStringLiteral("[0]"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.first().size(), qsizetype(levels) * 14);
    EXPECT_TRUE(names.first().endsWith(QStringLiteral("/d[0000000000]")));

    // a text of a megabyte: refused at once when it would make too much, found (as nothing)
    // when it only looks
    const QString huge = QStringLiteral("big[2147483647]/").repeated(65536);
    ASSERT_GE(huge.size(), 1000000);
    EXPECT_FALSE(model.SetState(huge, CurrentState, 1, -1));
    EXPECT_TRUE(model.GetAllMatchingNames(QStringLiteral("*/").repeated(500000)).isEmpty());
    model.RemoveAllAtoms();
    EXPECT_EQ(Descendants(model), 0);
}

TEST(ContainerLimits, AnIndexBeyondTheMaximumIsNotPaddedTo)
{
    AbstractContainer model;
    model.InitAtom(QStringLiteral("v"), 1, 0, 10);
    ActingCallback* callback = new ActingCallback([](ModelInterface&) {});
    model.SetCallback(callback);

    // with the default maximum of one value nothing beyond position 0 can be stored
    EXPECT_TRUE(model.SetState(QStringLiteral("v"), CurrentState, 7, INT_MAX));
    EXPECT_EQ(model.GetState(QStringLiteral("v"), CurrentState), Values({1}));
    // still announced, as for any list too long to store
    EXPECT_EQ(callback->mPaths.size(), 1);

    EXPECT_TRUE(model.SetAtomParameter(ParameterMaxNumberStateValues, QStringLiteral("v"), 3));
    EXPECT_TRUE(model.SetState(QStringLiteral("v"), CurrentState, 7, 3));
    EXPECT_EQ(model.GetState(QStringLiteral("v"), CurrentState), Values({1}));
    EXPECT_TRUE(model.SetState(QStringLiteral("v"), CurrentState, 7, 2));
    EXPECT_EQ(model.GetState(QStringLiteral("v"), CurrentState), Values({1, QString(""), 7}));
    model.ClearCallbacks();
    delete callback;
}

// With the maximum number of values raised as far as it goes, an index far out is not padded
// to either: the value is not stored and the change is announced, at once, through the
// container as through the atom. The largest index kept is stored.
TEST(ContainerLimits, AnIndexOutOfReachOfAnyListIsNotPaddedTo)
{
    struct Case
    {
        int index;
        bool stored;
    };
    const QList<Case> cases = {
        {INT_MAX, false},
        {2000000000, false},
        {50000000, false},
        {AbstractContainerAtom::kMaxValueIndex + 1, false},
        {AbstractContainerAtom::kMaxValueIndex, true},
    };
    for (const bool throughContainer : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.index << (throughContainer ? " container" : " atom"));
            AbstractContainer model;
            model.InitAtom(QStringLiteral("x"), 1, 0, 9);
            ActingCallback* callback = new ActingCallback([](ModelInterface&) {});
            model.SetCallback(callback);
            ASSERT_TRUE(model.SetAtomParameter(ParameterMaxNumberStateValues, QStringLiteral("x"), INT_MAX));
            callback->mPaths.clear();

            if (throughContainer)
            {
                EXPECT_TRUE(model.SetState(QStringLiteral("x"), AutoState, 3, c.index));
            }
            else
            {
                AbstractContainer::ResultMap found;
                model.FindNodes(QStringLiteral("x"), false, false, found);
                ASSERT_EQ(found.size(), 1);
                EXPECT_TRUE(found.first()->GetAtom()->SetState(AutoState, 3, c.index));
            }
            const Values state = model.GetState(QStringLiteral("x"), AutoState);
            if (c.stored)
            {
                // the integer atom drops the empty texts that padded the list, in one pass
                EXPECT_EQ(state, Values({1, 3}));
            }
            else
            {
                EXPECT_EQ(state, Values({1}));
            }
            EXPECT_EQ(callback->mPaths, QStringList({QStringLiteral("/x[0000000000]")}));
            model.ClearCallbacks();
            delete callback;
        }
    }
}

// Sequences of reads whose answers the caller drops at once: what the container keeps for speed
// afterwards is bounded, whatever the answers and the number of reads were.
TEST(ContainerLimits, ReadsLeaveBoundedMemoryBehind)
{
    struct Case
    {
        const char* what;
        std::function<void(AbstractContainer&)> build;
        std::function<void(const AbstractContainer&)> read;
    };
    const int chains = 4;
    // 69 levels: each full path just under 1,000 characters
    auto chainOf = [](int k) { return QStringLiteral("c%1/").arg(k) + QStringLiteral("d/").repeated(67); };
    const QList<Case> cases = {
        {"the names of long lists at the end of deep chains",
         [&](AbstractContainer& rModel)
         {
             for (int k = 0; k < chains; ++k)
             {
                 rModel.SetState(chainOf(k) + QStringLiteral("x[16383]"), CurrentState, 1, -1);
             }
         },
         [&](const AbstractContainer& rModel)
         {
             for (int k = 0; k < chains; ++k)
             {
                 EXPECT_EQ(rModel.GetAllMatchingNames(chainOf(k) + QStringLiteral("x")).size(), 16384);
             }
         }},
        {"many texts that match one long list",
         [](AbstractContainer& rModel)
         { rModel.SetState(QStringLiteral("d/").repeated(7) + QStringLiteral("x[32767]"), CurrentState, 1, -1); },
         [](const AbstractContainer& rModel)
         {
             // every mix of "d" and "*" on the seven levels above the list
             for (int mix = 0; mix < 128; ++mix)
             {
                 QString path;
                 for (int level = 0; level < 7; ++level)
                 {
                     path += (mix >> level) & 1 ? QStringLiteral("*/") : QStringLiteral("d/");
                 }
                 EXPECT_EQ(rModel.GetState(path + QStringLiteral("x"), CurrentState), Values({QString("")}));
             }
         }},
        {"long texts that match nothing",
         [](AbstractContainer& rModel) { rModel.InitAtom(QStringLiteral("a"), 1, 0, 9); },
         [](const AbstractContainer& rModel)
         {
             for (int i = 0; i < 48; ++i)
             {
                 EXPECT_EQ(rModel.GetNumberOfAtoms(QString(1 << 20, QLatin1Char('n')) + QString::number(i)), 0);
             }
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        VyxTest::LogCapture capture;
        AbstractContainer model;
        c.build(model);
        const qint64 before = LimitsHeapInUse();
        c.read(model);
        const qint64 grown = LimitsHeapInUse() - before;
        // the reads came to 96 MiB or more; the match cache keeps at most 32 MiB, and one short
        // path text is kept per thread
        EXPECT_LT(grown, AbstractContainer::kMatchCacheBytes + (qint64(16) << 20));
    }
}

TEST(ContainerTexts, NamesHoldingPlaceholdersKeepTheirText)
{
    VyxTest::LogCapture capture;
    AbstractContainer model;
    model.InitAtom(QStringLiteral("x%1"), 1, 0, 10);
    model.InitAtom(QStringLiteral("x0"), 2, 0, 10);
    EXPECT_EQ(model.GetAllMatchingNames(QStringLiteral("x%1")), QStringList({"/x%1[0000000000]"}));
    EXPECT_EQ(model.GetAtomParameter(ParameterName, QStringLiteral("x%1"), QVariant()),
              QVariant(QStringLiteral("/x%1[0000000000]")));
    EXPECT_EQ(model.ToString(), QStringLiteral("x%1[0] = 1\nx0[0] = 2\n"));

    Node root{QString()};
    Node* child = new Node(QStringLiteral("y%1"));
    root.AppendChild(child);
    EXPECT_EQ(child->GetXPath().ToString(), QStringLiteral("/y%1[0000000000]"));

    capture.Clear();
    EXPECT_FALSE(model.SetState(QStringLiteral("q%3[-2]"), CurrentState, 1, 4));
    ASSERT_FALSE(capture.Records().empty());
    EXPECT_EQ(capture.Records().back().message,
              "SetState(\"q%3[-2]\", \"1\", 4) could not find atom with that name.");
}

TEST(TreeNodeChildren, TheByNameIndexFollowsInsertionsAndRemovals)
{
    Node root{QString()};
    // a, b, a, then an a put in front and one at position 2
    for (const char* name : {"a", "b", "a"})
    {
        root.AppendChild(new Node(QString::fromLatin1(name)));
    }
    Node* front = new Node(QStringLiteral("a"));
    root.PrependChild(front);
    Node* middle = new Node(QStringLiteral("a"));
    root.InsertChild(middle, 2);
    // children: a(front), a, a(middle), b, a
    Node::NodeList named;
    root.GetChildren(QStringLiteral("a"), named);
    ASSERT_EQ(named.size(), 4);
    EXPECT_EQ(named.at(0), front);
    EXPECT_EQ(named.at(2), middle);
    for (int k = 0; k < named.size(); ++k)
    {
        EXPECT_EQ(named.at(k)->GetIndexAmongNamesakes(), k);
        EXPECT_EQ(named.at(k)->GetCanonicalPath(), named.at(k)->GetXPath().ToString());
    }

    root.RemoveChildAndAtoms(0);
    root.GetChildren(QStringLiteral("a"), named);
    ASSERT_EQ(named.size(), 3);
    EXPECT_EQ(named.at(1), middle);
    EXPECT_EQ(middle->GetCanonicalPath(), QStringLiteral("/a[0000000001]"));
    root.RemoveChildrenAndAtoms(0, 3);
    EXPECT_FALSE(root.HasChildren());
    root.GetChildren(QStringLiteral("a"), named);
    EXPECT_TRUE(named.isEmpty());
    EXPECT_TRUE(root.GetUniqueChildrenNames().isEmpty());
}
