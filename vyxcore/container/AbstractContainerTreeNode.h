#pragma once

#include "vyxcore/container/AbstractContainerXPath.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace VyxCore
{

class AbstractContainerAtom;

// One node of the container's tree: a name, at most one atom, ordered children and a by-name
// index of them. The node owns its atom and its children. A child's position among the children
// bearing its name is the index that paths use for it.
class AbstractContainerTreeNode
{
public:
    // Canonical path text to node, in text order (tree order, since indices are padded).
    typedef QMap<QString, AbstractContainerTreeNode*> ResultMap;
    typedef QList<AbstractContainerTreeNode*> NodeList;

    explicit AbstractContainerTreeNode(const QString& rName);
    ~AbstractContainerTreeNode();

    // A node holding the atom with the children appended; null (and a warning) without atom.
    static AbstractContainerTreeNode* Make(const QString& rName, AbstractContainerAtom* pAtom,
                                           const NodeList& rChildren);

    // Destroys the atom held so far and links the new one to this node.
    void SetAtom(AbstractContainerAtom* pAtom);
    AbstractContainerAtom* GetAtom() const { return mpAtom; }
    QString GetName() const { return mName; }
    AbstractContainerTreeNode* GetParent() const { return mpParent; }

    int GetNumberOfChildren() const { return int(mChildren.size()); }
    bool HasChildren() const { return !mChildren.isEmpty(); }
    AbstractContainerTreeNode* GetChild(int position) const;
    const NodeList& GetAllChildren() const { return mChildren; }
    void GetChildren(const QString& rName, NodeList& rChildren) const;
    QStringList GetUniqueChildrenNames() const;

    bool AppendChild(AbstractContainerTreeNode* pNode);
    bool PrependChild(AbstractContainerTreeNode* pNode);
    bool InsertChild(AbstractContainerTreeNode* pNode, int position);
    bool AppendChildren(const NodeList& rNodes);
    bool PrependChildren(const NodeList& rNodes);
    bool InsertChildren(const NodeList& rNodes, int position);

    void InitChildrenCache();

    int GetNumberOfDescendants() const;
    void GetDescendants(const QString& rName, NodeList& rNodes) const;
    void GetAllDescendants(NodeList& rNodes) const;

    bool RemoveChildAndAtoms(int position);
    bool RemoveChildrenAndAtoms(int first, int last);
    // Destroys the node (through its parent when it has one) and nulls the pointer.
    static bool Remove(AbstractContainerTreeNode*& rpNode);

    // Everything below the node, one line per node with its index and first current value.
    static QString DumpTree(const AbstractContainerTreeNode* pNode, const QString& rIndent);
    QString ToString(const QString& rIndent) const;

    // Resolution of paths below this node; level 0 addresses its children.
    void Traverse(const AbstractContainerXPath& rPath, unsigned int level, ResultMap* pResult, bool create,
                  AbstractContainerAtom*& rpAtom);
    void FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath, ResultMap& rResult);
    // The same, telling whether any node was made.
    bool FindAndCreateNodesMatchingXPath(const AbstractContainerXPath& rPath, ResultMap& rResult,
                                         bool& rCreated);
    void CreateEmptyTreeNodes(const AbstractContainerXPath& rPath);
    void CreateEmptyTreeNodes(const AbstractContainerXPath& rPath, unsigned int level);
    // Gives the atom to the first node the path reaches; false only for a path without levels.
    bool SetAtomsFromXPath(const AbstractContainerXPath& rPath, AbstractContainerAtom* pAtom);
    void FindNodesMatchingXPath(const AbstractContainerXPath& rPath, ResultMap& rResult) const;
    void FindNodesMatchingXPath(const AbstractContainerXPath& rPath, unsigned int level,
                                ResultMap& rResult) const;
    void FindAllNodes(ResultMap& rResult) const;
    void FindAllNodes(const AbstractContainerXPath& rPrefix, ResultMap& rResult) const;
    bool RemoveNodes(const AbstractContainerXPath& rPath);
    AbstractContainerXPath GetXPath() const;
    // The canonical text of GetXPath(); empty for a root.
    QString GetCanonicalPath() const;

    // Creating walks make no sibling with an index above this, so one path text cannot make
    // billions of nodes; finding is not limited.
    static const int kMaxCreatedIndex = 65535;

private:
    AbstractContainerTreeNode(const AbstractContainerTreeNode&) = delete;
    AbstractContainerTreeNode& operator=(const AbstractContainerTreeNode&) = delete;

    void Walk(const AbstractContainerXPath& rPath, unsigned int level, ResultMap* pResult, bool create,
              AbstractContainerAtom*& rpAtom, bool* pCreated);
    int CountChildren(const QString& rName) const;
    // Appends nodes bearing the name until index exists; the cache is rebuilt once. The last node
    // made, or null when none could be (index beyond the limit, no memory).
    AbstractContainerTreeNode* AppendUpToIndex(const QString& rName, int index);

    QString mName;
    AbstractContainerAtom* mpAtom;
    AbstractContainerTreeNode* mpParent;
    NodeList mChildren;
    QMap<QString, NodeList> mChildrenCache;
};

} // namespace VyxCore
