/*
 * Resolves paths against small trees to find, create and remove nodes and to place atoms. The
 * lookups fill a map from full path to node, and the helpers reduce it to its keys so that results
 * compare as text. Indices in the keys are padded to ten digits, which makes text order agree with
 * numeric order. Within a test the steps build on the same tree, so the expected counts depend on
 * the steps before them.
 */
#include "vyxcore/container/AbstractContainerAtom.h"
#include "vyxcore/container/AbstractContainerTreeNode.h"

#include <gtest/gtest.h>

using namespace VyxCore;
using Node = AbstractContainerTreeNode;
using Path = AbstractContainerXPath;

namespace
{

QStringList Found(const Node& rNode, const QString& rPath)
{
    Node::ResultMap result;
    rNode.FindNodesMatchingXPath(Path(rPath), result);
    return result.keys();
}

QStringList Created(Node& rNode, const QString& rPath)
{
    Node::ResultMap result;
    rNode.FindAndCreateNodesMatchingXPath(Path(rPath), result);
    return result.keys();
}

// Counts direct children of that name; deeper nodes are not included.
int Count(const Node& rNode, const QString& rName)
{
    Node::NodeList named;
    rNode.GetChildren(rName, named);
    return int(named.size());
}

} // namespace

TEST(TreeResolution, FindAndCreate)
{
    Node root("");
    Node::ResultMap created;
    root.FindAndCreateNodesMatchingXPath(Path("/a[2]/b"), created);
    EXPECT_EQ(created.keys(), QStringList({"/a[0000000002]/b[0000000000]"}));
    // Asking for a[2] also creates the missing a[0] and a[1], which gives three, but b is added
    // under a[2] alone.
    EXPECT_EQ(Count(root, "a"), 3);
    Node* b = created.first();
    EXPECT_EQ(b->GetParent(), root.GetChild(2));

    // A level without an index covers every a. Just one of the three has a b, so there is one
    // result.
    EXPECT_EQ(Found(root, "a/b"), QStringList({"/a[0000000002]/b[0000000000]"}));
    const QStringList threeAs = {"/a[0000000000]", "/a[0000000001]", "/a[0000000002]"};
    EXPECT_EQ(Found(root, "a"), threeAs);
    EXPECT_EQ(Found(root, "*"), threeAs);
    EXPECT_TRUE(Found(root, "a[5]").isEmpty());
    EXPECT_TRUE(Found(root, "").isEmpty());
    EXPECT_TRUE(Found(root, "a[-5]").isEmpty());

    Node::ResultMap all;
    root.FindAllNodes(all);
    // The last key has b without an index, while the path lookup and GetXPath both give
    // b[0000000000], so keys from the two maps cannot be compared as text.
    EXPECT_EQ(all.keys(),
              QStringList({"/a[0000000000]", "/a[0000000001]", "/a[0000000002]", "/a[0000000002]/b"}));
    EXPECT_EQ(b->GetXPath().ToString(), "/a[0000000002]/b[0000000000]");
    // The root contributes no level, so paths start at its children.
    EXPECT_EQ(root.GetXPath().GetNumLevels(), 0u);

    // The tree grows from three to six a nodes, but the result holds just the requested one, not
    // the fillers a[3] and a[4].
    EXPECT_EQ(Created(root, "a[5]"), QStringList({"/a[0000000005]"}));
    EXPECT_EQ(Count(root, "a"), 6);
    EXPECT_EQ(Created(root, "c"), QStringList({"/c[0000000000]"}));
    EXPECT_EQ(Created(root, "c"), QStringList({"/c[0000000000]"}));
    EXPECT_EQ(Count(root, "c"), 1);
    // "d/" has a second level with an empty name. Node d is made before the walk gives up there,
    // so an empty result does not mean an unchanged tree.
    EXPECT_TRUE(Created(root, "d/").isEmpty());
    EXPECT_EQ(Count(root, "d"), 1);
    EXPECT_TRUE(Created(root, "a[-5]").isEmpty());
    EXPECT_EQ(Count(root, "a"), 6);

    Node empty("");
    // A wildcard stands for existing children and is not used as a name for a new one, so an empty
    // tree stays empty.
    EXPECT_TRUE(Created(empty, "*/x").isEmpty());
    EXPECT_FALSE(empty.HasChildren());
}

TEST(TreeResolution, AtomGoesToTheFirstNodeOnly)
{
    Node root("");
    root.AppendChildren({new Node("a"), new Node("a"), new Node("a")});
    AbstractContainerAtom* old = new AbstractContainerAtom(nullptr, 1);
    root.GetChild(0)->SetAtom(old);

    AbstractContainerAtom* atom = new AbstractContainerAtom(nullptr, 2);
    // All three nodes match, but an atom can sit in just one node; the first takes it in place of
    // the old one.
    EXPECT_TRUE(root.SetAtomsFromXPath(Path("a"), atom));
    EXPECT_EQ(root.GetChild(0)->GetAtom(), atom);
    EXPECT_EQ(root.GetChild(1)->GetAtom(), nullptr);

    // An empty path matches no node, so no node takes this atom and it can live on the stack.
    AbstractContainerAtom other(nullptr, 3);
    EXPECT_FALSE(root.SetAtomsFromXPath(Path(""), &other));

    // with "*" the match key in text order decides, not the position
    Node mixed("");
    mixed.AppendChildren({new Node("b"), new Node("a")});
    AbstractContainerAtom* starred = new AbstractContainerAtom(nullptr, 4);
    mixed.SetAtomsFromXPath(Path("*"), starred);
    EXPECT_EQ(mixed.GetChild(1)->GetAtom(), starred);
    EXPECT_EQ(mixed.GetChild(0)->GetAtom(), nullptr);
}

TEST(TreeResolution, RemoveNodes)
{
    Node root("");
    root.AppendChildren({new Node("a"), new Node("a"), new Node("a")});
    Node* third = root.GetChild(2);
    root.GetChild(1)->AppendChild(new Node("sub"));
    EXPECT_TRUE(root.RemoveNodes(Path("a[1]")));
    EXPECT_EQ(Count(root, "a"), 2);
    Node::ResultMap found;
    root.FindNodesMatchingXPath(Path("a[1]"), found);
    // An index is a node's place among siblings of the same name. With a[1] gone, the third node
    // moves up from 2 to 1.
    EXPECT_EQ(found.value("/a[0000000001]"), third);
    // A path that matches nothing still counts as success, so the return value does not tell
    // whether a node was removed.
    EXPECT_TRUE(root.RemoveNodes(Path("zzz")));
    EXPECT_EQ(root.GetNumberOfChildren(), 2);
}

TEST(TreeResolution, CreateEmptyTreeNodesWithLevel)
{
    Node root("");
    Node* first = new Node("a");
    first->AppendChild(new Node("b"));
    Node* second = new Node("a");
    root.AppendChildren({first, second});
    // Both a nodes already have a b, so the walk must reuse what exists and leave one under each.
    root.CreateEmptyTreeNodes(Path("a[1]/b"), 0);
    EXPECT_EQ(Count(*first, "b"), 1);
    EXPECT_EQ(Count(*second, "b"), 1);

    Node plain("");
    plain.AppendChildren({new Node("a"), new Node("a")});
    // The third a is created to reach index 2, and b goes under it alone; the two a nodes passed
    // on the way stay empty.
    plain.CreateEmptyTreeNodes(Path("a[2]/b"), 0);
    EXPECT_EQ(Count(plain, "a"), 3);
    EXPECT_EQ(Count(*plain.GetChild(0), "b"), 0);
    EXPECT_EQ(Count(*plain.GetChild(1), "b"), 0);
    EXPECT_EQ(Count(*plain.GetChild(2), "b"), 1);

    // a negative index creates nothing, like the other walks
    plain.CreateEmptyTreeNodes(Path("a[-5]"), 0);
    EXPECT_EQ(plain.GetNumberOfChildren(), 3);

    // "*" walks the existing children; a new name is made once
    plain.CreateEmptyTreeNodes(Path("*/c"), 0);
    EXPECT_EQ(Count(*plain.GetChild(0), "c"), 1);
    EXPECT_EQ(Count(*plain.GetChild(2), "c"), 1);
    plain.CreateEmptyTreeNodes(Path("n/m"), 0);
    plain.CreateEmptyTreeNodes(Path("n/m"), 0);
    EXPECT_EQ(Count(plain, "n"), 1);

    plain.CreateEmptyTreeNodes(Path("q/r"));
    Node::ResultMap found;
    plain.FindNodesMatchingXPath(Path("q/r"), found);
    EXPECT_EQ(found.keys(), QStringList({"/q[0000000000]/r[0000000000]"}));
}

TEST(TreeResolution, CreatingWalksStopAtTheIndexLimit)
{
    Node root("");
    // Creating index n also creates the siblings below it, so this path would need 2147483648
    // nodes. An index above 65535 is refused outright, not lowered to the limit, and leaves no
    // partial nodes.
    EXPECT_TRUE(Created(root, "a[2147483647]").isEmpty());
    EXPECT_TRUE(Created(root, "a[65536]").isEmpty());
    root.CreateEmptyTreeNodes(Path("a[2147483647]/b"), 0);
    EXPECT_FALSE(root.HasChildren());

    EXPECT_EQ(Created(root, "a[65535]"), QStringList({"/a[0000065535]"}));
    // The highest index allowed is 65535, and counting from zero that makes 65536 nodes.
    EXPECT_EQ(Count(root, "a"), 65536);
    // finding is not limited by it
    EXPECT_EQ(Found(root, "a[65535]"), QStringList({"/a[0000065535]"}));
}
