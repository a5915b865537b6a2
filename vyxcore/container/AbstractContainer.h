#pragma once

#include "vyxcore/container/AbstractContainerTreeNode.h"
#include "vyxcore/container/ModelInterface.h"

#include <QHash>

namespace VyxCore
{

// The atom model kept in a tree of named nodes. A path text resolves to the matching nodes,
// remembered per text until the node set changes. Every operation holds the model's recursive
// lock, so hooks, atoms and callbacks may call back on the same thread; the walks that run them
// hold their matches as AbstractContainerTreeNode::HeldNodes and pass over those that went away.
class AbstractContainer : public ModelInterface
{
public:
    typedef AbstractContainerTreeNode::ResultMap ResultMap;

    // What the match cache of one container holds at most.
    static const qint64 kMatchCacheBytes = qint64(32) << 20;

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
    // New atoms of the other container's kinds at its paths, from its defaults and ranges. The
    // other container is read under its own lock first, then this one is changed under its lock.
    void SyncAtomsInformationFrom(const AbstractContainer& rOther);

    static QString StateName(AbstractContainerAtomState state);
    static QString ActionName(AtomAction action);

private:
    typedef AbstractContainerTreeNode::NodeList NodeList;

    // The matches of a path text in canonical order, and the length of their canonical texts in
    // all (which none of the container's own walks writes down unless it hands them out).
    struct Matches
    {
        NodeList nodes;
        qint64 keyText = 0;
        // a creating resolution of the same text would make nothing and find these
        bool complete = false;
    };

    // FindNodes without keys; remembered per path text while no tree changes.
    Matches Find(const QString& rPath, bool allWhenEmpty, bool create) const;
    // InternalSetState with the values the hooks see made by the caller: the one value's list
    // in the single-value form.
    bool SetMatches(const QString& rPath, AbstractContainerAtomState state, const QList<QVariant>& rProposed,
                    const QVariant& rValue, int index, bool singleValue);
    void ClearMatchCache() const;
    // The length of the keys a walk over these matches hands out: only atoms are told theirs; a
    // walk that stops at the first match without atom hands out none after it.
    static qint64 KeyTextOfAtoms(const Matches& rMatches, bool untilNoAtom);
    // The sync from this container itself: sources are read as the walk reaches them, and those
    // a hook removed are passed over.
    void SyncAtomsInformationFromItself();
    // The canonical texts of the matches (FindAllNodes keys for all nodes); empty when their text
    // would pass the limit of one answer.
    QStringList NamesOf(const QString& rPath, bool allWhenEmpty, bool create) const;

    AbstractContainerTreeNode* mpRootNode;
    // matches by the exact path text a caller passed, misses included, all made while the
    // trees' structure count was mCacheStructure
    mutable QHash<QString, Matches> mMatchCache;
    mutable quint64 mCacheStructure;
    // the bytes the cache's texts and matches take, about; it is emptied before it would hold
    // more than kMatchCacheBytes, and a larger entry is not kept
    mutable qint64 mCacheBytes;
    // the entry last looked up, kept aside for a caller that reads and then sets one path; part
    // of the cache and emptied with it
    mutable QString mLastPath;
    mutable Matches mLastMatches;
    mutable bool mLastValid;
};

} // namespace VyxCore
