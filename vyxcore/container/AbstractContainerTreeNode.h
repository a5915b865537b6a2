#pragma once

#include "vyxcore/container/AbstractContainerXPath.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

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
    // Links the new atom and hands back the one held so far, already out of the tree.
    AbstractContainerAtom* ExchangeAtom(AbstractContainerAtom* pAtom);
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
    // Both dumps are empty when their text would pass kMaxAnswerText.
    static QString DumpTree(const AbstractContainerTreeNode* pNode, const QString& rIndent);
    QString ToString(const QString& rIndent) const;

    // Resolution of paths below this node; level 0 addresses its children. A creating walk that
    // would go beyond the limits below makes nothing and reports nothing.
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
    // The same, handing back (out of the tree, not destroyed) the atom the node held before.
    bool SetAtomsFromXPath(const AbstractContainerXPath& rPath, AbstractContainerAtom* pAtom,
                           AbstractContainerAtom*& rpDisplaced);
    void FindNodesMatchingXPath(const AbstractContainerXPath& rPath, ResultMap& rResult) const;
    void FindNodesMatchingXPath(const AbstractContainerXPath& rPath, unsigned int level,
                                ResultMap& rResult) const;
    void FindAllNodes(ResultMap& rResult) const;
    void FindAllNodes(const AbstractContainerXPath& rPrefix, ResultMap& rResult) const;
    bool RemoveNodes(const AbstractContainerXPath& rPath);
    AbstractContainerXPath GetXPath() const;
    // The canonical text of GetXPath(); empty for a root.
    QString GetCanonicalPath() const;
    // Its length, without writing it.
    qint64 GetCanonicalPathLength() const;
    // The key FindAllNodes gives this node below its root.
    QString GetAllNodesKey() const;
    // The index that key gives this node's level: -1 when no sibling shares its name.
    int GetKeyIndex() const;

    // The container's resolution: the matches in the order of their canonical texts, and the
    // length of those texts in all, without writing them. False when a creating walk went beyond
    // the limits and made nothing; rCreated tells whether nodes were made.
    bool Collect(const AbstractContainerXPath& rPath, bool create, NodeList& rNodes, qint64& rKeyText,
                 bool& rCreated);
    // Every node below this one in the order of their FindAllNodes keys, with the length of their
    // canonical texts in all; with pKeys also those keys, unless their text would pass the limit
    // (then false and no keys).
    bool CollectAll(NodeList& rNodes, qint64& rKeyText, QStringList* pKeys) const;
    // Destroys nodes of which none lies below another, one pass over each parent's children.
    static void RemoveAll(const NodeList& rNodes);

    // Limits of one creating walk, checked before anything is made: no call makes more than
    // kMaxCreatedNodes nodes in all (every level and every match counted), nor appends more than
    // kMaxCreatedRun siblings of one name at once, so one path text cannot make billions of nodes.
    // A list still grows past kMaxCreatedRun one index at a time; finding is not limited.
    static const qint64 kMaxCreatedNodes = 1000000;
    static const int kMaxCreatedRun = 65536;
    // No answer hands out more path or dump text than this (characters): a list of names, a
    // dump, or the keys a walk passes to hooks, atoms and callbacks. Beyond it the call is
    // refused as the container refuses other requests.
    static const qint64 kMaxAnswerText = qint64(1) << 26;

    // Raised whenever children are added, removed or moved in any tree, and when a node is
    // destroyed: nodes, paths and matches seen before are known to be unchanged while it stays.
    static quint64 StructureCount();

    // Nodes held across calls that may change the trees (hooks, atoms, callbacks). A node is
    // given back only while it exists: nothing is looked up while no tree changed, one look-up
    // among the live nodes after a change.
    class HeldNodes
    {
    public:
        explicit HeldNodes(const NodeList& rNodes);
        qsizetype Size() const { return qsizetype(mHeld.size()); }
        // The node, or null once it was destroyed.
        AbstractContainerTreeNode* At(qsizetype position) const;

    private:
        struct Held
        {
            AbstractContainerTreeNode* node;
            quint64 serial;
        };
        // most walks hold one node: kept in place, without allocation
        QVarLengthArray<Held, 4> mHeld;
        quint64 mStructure;
    };

    // The node's position among its parent's children bearing its name; 0 for a root.
    int GetIndexAmongNamesakes() const { return mIndexInName; }
    // Unique for the life of the process: tells a node apart from a later one at the same address.
    quint64 GetSerial() const { return mSerial; }

private:
    // The name's plainness known to the caller, which read the name once for all nodes it makes.
    AbstractContainerTreeNode(const QString& rName, bool plainName);
    AbstractContainerTreeNode(const AbstractContainerTreeNode&) = delete;
    AbstractContainerTreeNode& operator=(const AbstractContainerTreeNode&) = delete;

    struct Match
    {
        AbstractContainerTreeNode* node;
        int index;
    };
    // most levels match one node: kept in place, so a deep path costs no allocation per level
    typedef QVarLengthArray<Match, 1> MatchList;

    // What one level of a path reaches below a node: the children it addresses and how many
    // namesakes a creating walk appends for it. Shared by the count and the walk.
    struct Reach
    {
        int kind;
        // the namesakes bearing the level's name; null for "*" and for nothing
        const NodeList* named;
        qint64 missing;
    };
    Reach ReachOf(const AbstractContainerXPath& rPath, unsigned int level) const;
    // The existing children a level reaches, in children order.
    void ListReached(const Reach& rReach, const AbstractContainerXPath& rPath, unsigned int level,
                     MatchList& rMatches) const;

    // The walks of paths: iterative and depth first, so their cost is linear in the path's
    // length, whatever its depth. The creating walk first counts what it would make and makes
    // nothing when that is beyond the limits. A result map gets the keys; a node list gets the
    // matches in key order and rKeyText the length of their keys.
    bool Resolve(const AbstractContainerXPath& rPath, unsigned int startLevel, bool create,
                 ResultMap* pResult, NodeList* pNodes, qint64* pKeyText, AbstractContainerAtom*& rpAtom,
                 bool* pCreated, AbstractContainerAtom** ppDisplaced = nullptr);
    // The number of nodes a creating walk would make, or -1 beyond the limits.
    qint64 CountNodesToCreate(const AbstractContainerXPath& rPath, unsigned int startLevel) const;
    void CollectMatches(const AbstractContainerXPath& rPath, unsigned int level, bool create,
                        MatchList& rMatches);
    // Appends nodes bearing the name until index exists. The last node made, or null when none
    // could be (no memory).
    AbstractContainerTreeNode* AppendUpToIndex(const QString& rName, int index);
    // Children-cache upkeep for one child added at or taken from a position.
    void CacheAdded(AbstractContainerTreeNode* pNode, int position);
    void CacheRemoved(AbstractContainerTreeNode* pNode);
    static void Renumber(NodeList& rNamed, qsizetype from);
    // Takes one child out of the children and the by-name index, numbering its namesakes after
    // it again; the child is not destroyed.
    void TakeChild(AbstractContainerTreeNode* pChild);
    // RemoveAll takes up to this many children of one parent out one by one
    static const qsizetype kFewRemoved = 16;
    QString BuildCanonicalPath() const;
    // The dumps, without recursion; false when the text would pass the limit.
    static bool Dump(const AbstractContainerTreeNode* pNode, const QString& rIndent, bool withSelf,
                     QString& rText);

    QString mName;
    AbstractContainerAtom* mpAtom;
    AbstractContainerTreeNode* mpParent;
    NodeList mChildren;
    QMap<QString, NodeList> mChildrenCache;
    int mIndexInName;
    quint64 mSerial;
    // the name holds neither "[" nor "/", so its path text can be written without parsing
    bool mPlainName;
    // set while RemoveAll takes the node out
    bool mDoomed;
    // GetCanonicalPath's last answer (short ones only) and the structure count it was made at
    mutable QString mPathText;
    mutable quint64 mPathStructure;
};

} // namespace VyxCore
