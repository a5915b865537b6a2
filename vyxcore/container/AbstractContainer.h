#pragma once

#include "vyxcore/container/AbstractContainerTreeNode.h"
#include "vyxcore/container/ModelInterface.h"

#include <QHash>
#include <QVarLengthArray>

namespace VyxCore
{

// The atom model kept in a tree of named nodes. A path text resolves to the matching nodes,
// remembered per text until the node set changes. Every operation holds the model's recursive
// lock, so hooks, atoms and callbacks may call back on the same thread.
class AbstractContainer : public ModelInterface
{
public:
    typedef AbstractContainerTreeNode::ResultMap ResultMap;

    AbstractContainer();
    ~AbstractContainer() override;

    QList<QVariant> GetState(const QString& rPath, AbstractContainerAtomState state) const override;
    bool SetState(const QString& rPath, AbstractContainerAtomState state, const QVariant& rValue,
                  int index) override;
    bool SetState(const QString& rPath, AbstractContainerAtomState state,
                  const QList<QVariant>& rValues) override;
    QString ToString() const override;
    AbstractContainerStandaloneAtom GetAtom(const QString& rPath) const override;
    void GetAtoms(const QString& rPath, QList<AbstractContainerStandaloneAtom>& rAtoms) const override;
    QStringList GetAllMatchingNames(const QString& rPath) const override;
    bool RemoveAtoms(const QString& rPath) override;
    void RemoveAllAtoms() override;
    QString GetAtomXPathByPointer(AbstractContainerAtom* pAtom) const override;
    QVariant GetAtomParameter(AtomParameter parameter, const QString& rPath,
                              const QVariant& rDefault) const override;
    bool SetAtomParameter(AtomParameter parameter, const QString& rPath, const QVariant& rValue) override;
    bool PerformAtomsAction(AtomAction action, const QString& rPath) override;
    // False, the atom staying the caller's, whenever no node took it.
    bool SetAtom(const QString& rPath, AbstractContainerAtom* pAtom) override;

    void FindNodes(const QString& rPath, bool allWhenEmpty, bool create, ResultMap& rMatches) const;
    bool InternalSetState(const QString& rPath, AbstractContainerAtomState state,
                          const QList<QVariant>& rValues, const QVariant& rValue, int index,
                          bool singleValue);
    QStringList GetOrCreateAllMatchingNames(const QString& rPath);
    QStringList GetAllNames() const;
    QStringList SortNames() const;
    static bool HasWildcard(const QString& rPath);
    // New atoms of the other container's kinds at its paths, from its defaults and ranges.
    void SyncAtomsInformationFrom(const AbstractContainer& rOther);

    static QString StateName(AbstractContainerAtomState state);
    static QString ActionName(AtomAction action);

private:
    // One match of a walk that runs callbacks. The serial tells whether the node is still in the
    // tree once callbacks changed it; the pointer is used only while the tree is unchanged.
    struct Visit
    {
        QString key;
        AbstractContainerTreeNode* node;
        quint64 serial;
    };
    typedef QVarLengthArray<Visit, 4> VisitList;

    struct CachedMatches
    {
        ResultMap matches;
        // a creating resolution of the same text would make nothing and find these
        bool complete = false;
    };

    // InternalSetState with the values the hooks see made by the caller: the one value's list
    // in the single-value form.
    bool SetMatches(const QString& rPath, AbstractContainerAtomState state, const QList<QVariant>& rProposed,
                    const QVariant& rValue, int index, bool singleValue);
    static VisitList ToVisits(const ResultMap& rMatches);
    // True when the tree may have lost nodes or atoms since the generation was read.
    bool TreeChangedSince(quint64 generation) const { return mGeneration != generation; }
    // After callbacks changed the tree: the visits from position on are found again by the path;
    // those no longer in the tree get a null node, the others their present key.
    void Revisit(const QString& rPath, bool allWhenEmpty, VisitList& rVisits, qsizetype position) const;
    void Remember(const QString& rPath, const CachedMatches& rEntry) const;
    void ClearMatchCache() const;

    AbstractContainerTreeNode* mpRootNode;
    // match maps by the exact path text a caller passed, misses included
    mutable QHash<QString, CachedMatches> mMatchCache;
    // the entry last looked up, valid while the cache is unchanged
    mutable QString mLastLookupPath;
    mutable CachedMatches mLastLookup;
    mutable bool mLastLookupValid;
    // raised whenever nodes or atoms of the tree may have been destroyed
    quint64 mGeneration;
};

} // namespace VyxCore
