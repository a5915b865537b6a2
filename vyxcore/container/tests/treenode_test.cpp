/*
 * Exercises a single node's own operations: editing the child list, searching by name, removing,
 * printing as text, and building through Make. Children are created with new and handed to a
 * parent, after which the tests do not delete them. Expected orders are compared through Names,
 * and the log capture shows what a refused Make reports.
 */
#include "testsupport/LogCapture.h"
#include "vyxcore/container/AbstractContainerAtom.h"
#include "vyxcore/container/AbstractContainerTreeNode.h"

#include <gtest/gtest.h>

#include <memory>

using namespace VyxCore;
using Node = AbstractContainerTreeNode;

namespace
{

// A null entry becomes the text "null", so an unexpected one shows up as a failed comparison
// instead of a crash.
QStringList Names(const Node::NodeList& rNodes)
{
    QStringList names;
    for (const Node* node : rNodes)
    {
        names << (node ? node->GetName() : QString("null"));
    }
    return names;
}

Node* WithAtom(const QString& rName, const QVariant& rValue)
{
    Node* node = new Node(rName);
    node->SetAtom(new AbstractContainerAtom(nullptr, rValue));
    return node;
}

} // namespace

TEST(AbstractContainerTreeNode, AddingChildren)
{
    Node root("");
    Node* a = new Node("a");
    Node* b = new Node("b");
    EXPECT_TRUE(root.AppendChild(a));
    EXPECT_TRUE(root.AppendChild(b));
    EXPECT_FALSE(root.AppendChild(nullptr));
    // Positions out of range are moved to the nearest end: -3 inserts at the front and 99 at the
    // back.
    EXPECT_TRUE(root.InsertChild(new Node("x"), -3));
    EXPECT_TRUE(root.InsertChild(new Node("y"), 99));
    EXPECT_EQ(Names(root.GetAllChildren()), QStringList({"x", "a", "b", "y"}));
    EXPECT_EQ(a->GetParent(), &root);

    Node one("");
    one.AppendChild(new Node("a"));
    // The group keeps its own order in front of a, giving x, y, a and not y, x, a.
    EXPECT_TRUE(one.PrependChildren({new Node("x"), new Node("y")}));
    EXPECT_EQ(Names(one.GetAllChildren()), QStringList({"x", "y", "a"}));

    Node two("");
    two.AppendChildren({new Node("a"), new Node("b")});
    EXPECT_TRUE(two.InsertChildren({new Node("x"), new Node("y")}, 1));
    EXPECT_EQ(Names(two.GetAllChildren()), QStringList({"a", "x", "y", "b"}));

    Node three("");
    three.AppendChild(new Node("a"));
    // The null is dropped, but x goes in at position 1, its place in the given list, and so lands
    // behind a.
    EXPECT_TRUE(three.PrependChildren({nullptr, new Node("x")}));
    EXPECT_EQ(Names(three.GetAllChildren()), QStringList({"a", "x"}));
    // An empty list makes PrependChildren return false but AppendChildren return true, so callers
    // cannot treat the two results alike.
    EXPECT_FALSE(three.PrependChildren({}));
    EXPECT_TRUE(three.AppendChildren({}));
    EXPECT_EQ(three.GetChild(-1), nullptr);
    EXPECT_EQ(three.GetChild(2), nullptr);
}

TEST(AbstractContainerTreeNode, ChildrenByNameAndDescendants)
{
    Node root("");
    root.AppendChildren({new Node("a"), new Node("b"), new Node("a")});
    Node::NodeList named;
    root.GetChildren("a", named);
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named[0], root.GetChild(0));
    EXPECT_EQ(named[1], root.GetChild(2));
    // GetChildren replaces the contents of the list: the two nodes found before are gone even
    // though no c exists.
    root.GetChildren("c", named);
    EXPECT_TRUE(named.isEmpty());
    EXPECT_EQ(root.GetUniqueChildrenNames(), QStringList({"a", "b"}));

    Node tree("");
    Node* a = new Node("a");
    a->AppendChild(new Node("c"));
    tree.AppendChildren({a, new Node("b")});
    EXPECT_EQ(tree.GetNumberOfDescendants(), 3);
    Node::NodeList all;
    tree.GetAllDescendants(all);
    // The walk goes depth first with a parent ahead of its children, so c comes before b. The
    // starting node is not included.
    EXPECT_EQ(Names(all), QStringList({"a", "c", "b"}));
    // GetDescendants, in contrast to GetChildren, adds to the list it is given, so the a put in
    // beforehand stays at the front.
    Node::NodeList cs{a};
    tree.GetDescendants("c", cs);
    EXPECT_EQ(Names(cs), QStringList({"a", "c"}));
}

TEST(AbstractContainerTreeNode, Removing)
{
    Node root("");
    root.AppendChildren({new Node("a"), new Node("b"), new Node("c")});
    // The arguments are a start and a count. Five are asked for from position 1, and the two that
    // exist are removed.
    EXPECT_TRUE(root.RemoveChildrenAndAtoms(1, 5));
    EXPECT_EQ(Names(root.GetAllChildren()), QStringList({"a"}));
    // A start beyond the last child removes nothing and still returns true.
    EXPECT_TRUE(root.RemoveChildrenAndAtoms(2, 1));
    EXPECT_TRUE(root.RemoveChildAndAtoms(7));
    EXPECT_EQ(root.GetNumberOfChildren(), 1);
    // a huge range stops with the children
    EXPECT_TRUE(root.RemoveChildrenAndAtoms(0, 2147483647));
    EXPECT_FALSE(root.HasChildren());

    Node parent("");
    Node* p = new Node("p");
    parent.AppendChildren({new Node("x"), p});
    // Remove sets the caller's pointer to null, which is why the second call below sees null and
    // returns false.
    EXPECT_TRUE(Node::Remove(p));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(Names(parent.GetAllChildren()), QStringList({"x"}));
    Node::NodeList named;
    parent.GetChildren("p", named);
    EXPECT_TRUE(named.isEmpty());
    EXPECT_FALSE(Node::Remove(p));

    Node* loose = new Node("loose");
    // A node without a parent can be removed in the same way.
    EXPECT_TRUE(Node::Remove(loose));
}

TEST(AbstractContainerTreeNode, Dumps)
{
    Node root("");
    Node* b = new Node("b");
    b->AppendChild(WithAtom("c", "x"));
    root.AppendChildren({WithAtom("a", 5), b, WithAtom("a", 7)});
    // The index counts siblings of the same name, so the last node is a[1] although it is the
    // third child. A node without an atom prints no value, and each deeper level adds a tab.
    EXPECT_EQ(Node::DumpTree(&root, ""), "a[0] = 5\nb[0]\n\tc[0] = x\na[1] = 7\n");
    // DumpTree prints what lies below the given node and not the node itself, so a leaf gives
    // empty text even when it holds an atom.
    EXPECT_EQ(Node::DumpTree(b->GetChild(0), "  "), "");
    EXPECT_EQ(Node::DumpTree(nullptr, "x"), "");

    Node n("n");
    n.SetAtom(new AbstractContainerAtom(nullptr, 1));
    n.AppendChild(new Node("c"));
    // ToString does include the node itself, and a missing atom shows as a question mark.
    EXPECT_EQ(n.ToString(""), "\"n\" = 1 [\n  \"c\" = ?\n]\n");
    EXPECT_EQ(Node("m").ToString("x"), "x\"m\" = ?\n");
}

TEST(AbstractContainerTreeNode, MakeAndAtom)
{
    VyxTest::LogCapture capture;
    // A node cannot be made without an atom: the call returns null and writes one log record,
    // checked field by field below.
    EXPECT_EQ(Node::Make("n", nullptr, {}), nullptr);
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, 2);
    EXPECT_EQ(records[0].subLevel, 0);
    EXPECT_EQ(records[0].component, "AbstractContainerTreeNode");
    EXPECT_EQ(records[0].message, "Make(\"n\") could not create tree node (atom is undefined).");
    EXPECT_EQ(records[0].sourceFile, "vorn/vyxcore/AbstractContainerTreeNode");
    EXPECT_EQ(records[0].function, "Make");
    EXPECT_GT(records[0].line, 0);
    EXPECT_EQ(records[0].timeStamp, nullptr);

    AbstractContainerAtom* atom = new AbstractContainerAtom(nullptr, 3);
    // The node returned has no parent that would delete it, so the test holds it in a unique_ptr.
    std::unique_ptr<Node> made(Node::Make("m", atom, {new Node("k")}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetAtom(), atom);
    // The link runs both ways: the node holds the atom, and the atom knows its node.
    EXPECT_EQ(atom->GetTreeNode(), made.get());
    EXPECT_EQ(made->GetNumberOfChildren(), 1);
    // setting the held atom again keeps it
    made->SetAtom(atom);
    // Reading the value through the node shows that the atom survived being set a second time.
    EXPECT_EQ(made->GetAtom()->GetState(CurrentState), QList<QVariant>({3}));
}
