#include "vyxcore/container/AbstractContainer.h"

#include "platform/vyxlog/VyxLog.h"
#include "vyxcore/container/AbstractContainerAtomBoolean.h"
#include "vyxcore/container/AbstractContainerAtomNumeric.h"
#include "vyxcore/container/AbstractContainerAtomReal.h"
#include "vyxcore/container/AbstractContainerAtomTextual.h"

#include <QMutexLocker>
#include <QVarLengthArray>

#include <new>
#include <utility>
#include <vector>

namespace VyxCore
{

namespace
{

// The records keep the line numbers and the source name they have always carried, so that
// existing log filters still find them.
void Record(int level, int line, const char* pFunction, const QString& rMessage)
{
    const QByteArray message = rMessage.toUtf8();
    Log(level, 0, "AbstractContainer", message.constData(), "vorn/vyxcore/AbstractContainer", line, pFunction,
        nullptr);
}

QList<QVariant> EmptyState()
{
    return QList<QVariant>() << AbstractContainerAtom::EmptyValue();
}

bool IsSettableParameter(AtomParameter parameter)
{
    return parameter >= ParameterMin && parameter <= ParameterAllowedValues;
}

} // namespace

AbstractContainer::AbstractContainer()
    : mpRootNode(new (std::nothrow) AbstractContainerTreeNode(QString())), mCacheStructure(0), mCacheBytes(0),
      mLastValid(false)
{
}

AbstractContainer::~AbstractContainer()
{
    QMutexLocker locker(&mMutex);
    ClearCallbacks();
    // The tree is out of the container before its atoms are destroyed; an atom's destructor that
    // empties the container again leaves a new root behind, which goes as well.
    while (mpRootNode)
    {
        AbstractContainerTreeNode* root = mpRootNode;
        mpRootNode = nullptr;
        ClearMatchCache();
        delete root;
    }
    ClearMatchCache();
}

void AbstractContainer::ClearMatchCache() const
{
    mMatchCache.clear();
    mCacheBytes = 0;
    mLastValid = false;
    mLastPath.clear();
    mLastMatches = Matches();
}

QString AbstractContainer::StateName(AbstractContainerAtomState state)
{
    switch (state)
    {
    case CurrentState:
        return QStringLiteral("CurrentState");
    case DefaultState:
        return QStringLiteral("DefaultState");
    case UndoState:
        return QStringLiteral("UndoState");
    case AutoState:
        return QStringLiteral("AutoState");
    default:
        return QStringLiteral("UnknownState");
    }
}

QString AbstractContainer::ActionName(AtomAction action)
{
    switch (action)
    {
    case ActionReset:
        return QStringLiteral("ActionReset");
    case ActionUndo:
        return QStringLiteral("ActionUndo");
    case ActionAuto:
        return QStringLiteral("ActionAuto");
    case ActionSaveCurrentStateAsUndoState:
        return QStringLiteral("ActionSaveCurrentStateAsUndoState");
    default:
        return QStringLiteral("UnknownAction");
    }
}

void AbstractContainer::FindNodes(const QString& rPath, bool allWhenEmpty, bool create,
                                  ResultMap& rMatches) const
{
    if (!mpRootNode)
    {
        return;
    }
    if (allWhenEmpty && rPath.isEmpty())
    {
        mpRootNode->FindAllNodes(rMatches);
        return;
    }
    const Matches found = Find(rPath, allWhenEmpty, create);
    for (AbstractContainerTreeNode* node : found.nodes)
    {
        rMatches.insert(node->GetCanonicalPath(), node);
    }
}

AbstractContainer::Matches AbstractContainer::Find(const QString& rPath, bool allWhenEmpty, bool create) const
{
    Matches found;
    if (!mpRootNode)
    {
        return found;
    }
    if (allWhenEmpty && rPath.isEmpty())
    {
        mpRootNode->CollectAll(found.nodes, found.keyText, nullptr);
        return found;
    }
    // Entries stay right while no node came or went; a text whose creating resolution made
    // nothing makes nothing again until then.
    if (mCacheStructure != AbstractContainerTreeNode::StructureCount())
    {
        ClearMatchCache();
        mCacheStructure = AbstractContainerTreeNode::StructureCount();
    }
    if (mLastValid && (rPath.isSharedWith(mLastPath) || rPath == mLastPath) &&
        (!create || mLastMatches.complete))
    {
        return mLastMatches;
    }
    const auto cached = mMatchCache.constFind(rPath);
    if (cached != mMatchCache.constEnd() && (!create || cached->complete))
    {
        mLastPath = rPath;
        mLastMatches = *cached;
        mLastValid = true;
        return *cached;
    }
    bool created = false;
    if (!mpRootNode->Collect(AbstractContainerXPath(rPath), create, found.nodes, found.keyText, created))
    {
        // beyond the limits of one creating walk: nothing made, nothing found
        return Matches();
    }
    if (created)
    {
        ClearMatchCache();
        mCacheStructure = AbstractContainerTreeNode::StructureCount();
    }
    found.complete = create;
    if (!create || !found.nodes.isEmpty())
    {
        // the text, the list and the entry itself
        const qint64 bytes = 2 * qint64(rPath.size()) + 8 * qint64(found.nodes.size()) + 128;
        if (bytes <= kMatchCacheBytes)
        {
            if (mCacheBytes + bytes > kMatchCacheBytes)
            {
                ClearMatchCache();
            }
            mMatchCache.insert(rPath, found);
            mCacheBytes += bytes;
        }
    }
    return found;
}

qint64 AbstractContainer::KeyTextOfAtoms(const Matches& rMatches, bool untilNoAtom)
{
    // the keys of all matches are within the limit, so those of their atoms are
    if (rMatches.keyText <= AbstractContainerTreeNode::kMaxAnswerText)
    {
        return rMatches.keyText;
    }
    // A key is its parent's and one level: a parent's length is found once, so many matches
    // below a few deep parents cost one walk up each.
    QHash<const AbstractContainerTreeNode*, qint64> parents;
    qint64 text = 0;
    for (const AbstractContainerTreeNode* node : rMatches.nodes)
    {
        if (!node->GetAtom())
        {
            if (untilNoAtom)
            {
                break;
            }
            continue;
        }
        const AbstractContainerTreeNode* parent = node->GetParent();
        auto known = parents.constFind(parent);
        if (known == parents.constEnd())
        {
            known = parents.insert(parent, parent->GetCanonicalPathLength());
        }
        text += *known + 13 + node->GetName().size();
        if (text > AbstractContainerTreeNode::kMaxAnswerText)
        {
            break;
        }
    }
    return text;
}

QStringList AbstractContainer::NamesOf(const QString& rPath, bool allWhenEmpty, bool create) const
{
    QStringList names;
    if (!mpRootNode)
    {
        return names;
    }
    if (allWhenEmpty && rPath.isEmpty())
    {
        NodeList nodes;
        qint64 keyText = 0;
        mpRootNode->CollectAll(nodes, keyText, &names);
        return names;
    }
    const Matches found = Find(rPath, allWhenEmpty, create);
    if (found.keyText > AbstractContainerTreeNode::kMaxAnswerText)
    {
        return names;
    }
    names.reserve(found.nodes.size());
    for (const AbstractContainerTreeNode* node : found.nodes)
    {
        names.append(node->GetCanonicalPath());
    }
    return names;
}

AbstractContainerStandaloneAtom AbstractContainer::GetAtom(const QString& rPath) const
{
    QMutexLocker locker(&mMutex);
    const Matches matches = Find(rPath, false, false);
    if (matches.nodes.isEmpty())
    {
        Record(2, 96, "GetAtom",
               QStringLiteral("GetAtom(\"%1\") could not create standalone atom (atom could not be found).")
                   .arg(rPath));
        return AbstractContainerStandaloneAtom();
    }
    const AbstractContainerAtom* atom = matches.nodes.constFirst()->GetAtom();
    return atom ? AbstractContainerStandaloneAtom(*atom) : AbstractContainerStandaloneAtom();
}

void AbstractContainer::GetAtoms(const QString& rPath, QList<AbstractContainerStandaloneAtom>& rAtoms) const
{
    QMutexLocker locker(&mMutex);
    const Matches matches = Find(rPath, true, false);
    for (const AbstractContainerTreeNode* node : matches.nodes)
    {
        const AbstractContainerAtom* atom = node->GetAtom();
        rAtoms.append(atom ? AbstractContainerStandaloneAtom(*atom) : AbstractContainerStandaloneAtom());
    }
}

QList<QVariant> AbstractContainer::GetState(const QString& rPath, AbstractContainerAtomState state) const
{
    QMutexLocker locker(&mMutex);
    const Matches matches = Find(rPath, false, false);
    if (matches.nodes.isEmpty())
    {
        Record(
            2, 143, "GetState",
            QStringLiteral("GetState(\"%1\", %2) could not create standalone atom (atom could not be found).")
                .arg(rPath, StateName(state)));
        return EmptyState();
    }
    const AbstractContainerAtom* atom = matches.nodes.constFirst()->GetAtom();
    if (!atom)
    {
        Record(2, 147, "GetState",
               QStringLiteral(
                   "GetState(\"%1\", %2) could not create standalone atom (atom could be found but is not "
                   "in model (weird)).")
                   .arg(rPath, StateName(state)));
        return EmptyState();
    }
    return atom->GetState(state);
}

QStringList AbstractContainer::GetAllMatchingNames(const QString& rPath) const
{
    QMutexLocker locker(&mMutex);
    return NamesOf(rPath, true, false);
}

QStringList AbstractContainer::GetAllNames() const
{
    return GetAllMatchingNames(QString());
}

QStringList AbstractContainer::SortNames() const
{
    QStringList names = GetAllNames();
    names.sort();
    return names;
}

bool AbstractContainer::HasWildcard(const QString& rPath)
{
    return rPath.contains(QLatin1Char('*'));
}

QString AbstractContainer::GetAtomXPathByPointer(AbstractContainerAtom* pAtom) const
{
    QMutexLocker locker(&mMutex);
    if (!pAtom || !pAtom->GetTreeNode())
    {
        return QString();
    }
    return pAtom->GetTreeNode()->GetCanonicalPath();
}

QString AbstractContainer::ToString() const
{
    QMutexLocker locker(&mMutex);
    return AbstractContainerTreeNode::DumpTree(mpRootNode, QString());
}

QStringList AbstractContainer::GetOrCreateAllMatchingNames(const QString& rPath)
{
    QMutexLocker locker(&mMutex);
    return NamesOf(rPath, false, true);
}

bool AbstractContainer::SetState(const QString& rPath, AbstractContainerAtomState state,
                                 const QVariant& rValue, int index)
{
    // no lock of its own until the internal half: the hooks run before it
    const QList<QVariant> oldValues = GetState(rPath, state);
    QList<QVariant> proposed;
    proposed << rValue;
    OnAtomPreChange(rPath, proposed, oldValues);
    const QVariant value = proposed.isEmpty() ? QVariant() : proposed.constFirst();
    if (proposed.size() != 1)
    {
        proposed = QList<QVariant>() << value;
    }
    // InternalSetState with the one-value list made once
    return SetMatches(rPath, state, proposed, value, index, true);
}

bool AbstractContainer::SetState(const QString& rPath, AbstractContainerAtomState state,
                                 const QList<QVariant>& rValues)
{
    const QList<QVariant> oldValues = GetState(rPath, state);
    QList<QVariant> proposed = rValues;
    OnAtomPreChange(rPath, proposed, oldValues);
    return InternalSetState(rPath, state, proposed, QVariant(), -1, false);
}

bool AbstractContainer::InternalSetState(const QString& rPath, AbstractContainerAtomState state,
                                         const QList<QVariant>& rValues, const QVariant& rValue, int index,
                                         bool singleValue)
{
    return SetMatches(rPath, state, singleValue ? QList<QVariant>() << rValue : rValues, rValue, index,
                      singleValue);
}

bool AbstractContainer::SetMatches(const QString& rPath, AbstractContainerAtomState state,
                                   const QList<QVariant>& rProposed, const QVariant& rValue, int index,
                                   bool singleValue)
{
    if (rPath.isEmpty())
    {
        return false;
    }
    QMutexLocker locker(&mMutex);
    const Matches matches = Find(rPath, false, true);
    // beyond the limit the hooks would be handed gigabytes of path texts
    if (matches.nodes.isEmpty() || matches.keyText > AbstractContainerTreeNode::kMaxAnswerText)
    {
        Record(2, 169, "InternalSetState",
               QStringLiteral("SetState(\"%1\", \"%2\", %3) could not find atom with that name.")
                   .arg(rPath, singleValue ? rValue.toString() : QString(), QString::number(index)));
        return false;
    }

    // Hooks, atoms and callbacks may change the tree on this thread while the walk runs: it
    // holds its matches and passes over those that are gone, so it never reaches a destroyed
    // node; atoms are read from their node again after every call out.
    const AbstractContainerTreeNode::HeldNodes held(matches.nodes);
    const QList<QVariant>& proposed = rProposed;
    bool result = true;
    for (qsizetype position = 0; position < held.Size(); ++position)
    {
        AbstractContainerTreeNode* node = held.At(position);
        if (!node)
        {
            continue;
        }
        AbstractContainerAtom* atom = node->GetAtom();
        const QList<QVariant> oldValues = atom ? atom->GetState(CurrentState) : QList<QVariant>();
        // observers of a veto get the key the match has before the hook
        QString key = node->GetCanonicalPath();
        const quint64 keyStructure = AbstractContainerTreeNode::StructureCount();

        if (!OnAtomAboutToChange(rPath, proposed, oldValues))
        {
            // observers get the old values back so they can restore what they show
            CallCallback(QStringLiteral("PostSet"), QVariant(key), oldValues);
            result = false;
            continue;
        }
        node = held.At(position);
        if (!node)
        {
            // the hook took the match away: nothing left to set
            continue;
        }
        atom = node->GetAtom();
        if (!atom)
        {
            const int type = singleValue ? rValue.userType()
                                         : (rProposed.isEmpty() ? int(QMetaType::UnknownType)
                                                                : rProposed.first().userType());
            atom = CreateAtomBasedOnQVariant(type);
            if (!atom)
            {
                result = false;
                continue;
            }
            node->SetAtom(atom);
        }
        // index -1 makes the state the one value: the list already made is that state
        const bool answer = (singleValue && index != -1) ? atom->SetState(state, rValue, index)
                                                         : atom->SetState(state, rProposed);
        result = result && answer;
        // the atom's callbacks may have replaced or removed it: the values are read from what
        // the node holds now, under its present key, and a match that is gone is not reported
        node = held.At(position);
        if (!node)
        {
            continue;
        }
        if (keyStructure != AbstractContainerTreeNode::StructureCount())
        {
            key = node->GetCanonicalPath();
        }
        atom = node->GetAtom();
        OnAtomChanged(key, oldValues, atom ? atom->GetState(CurrentState) : EmptyState());
    }
    return result;
}

bool AbstractContainer::SetAtom(const QString& rPath, AbstractContainerAtom* pAtom)
{
    QMutexLocker locker(&mMutex);
    if (!mpRootNode)
    {
        Record(2, 431, "SetAtom",
               QStringLiteral("SetAtom(%1) could not set atom (invalid internal data (weird)).")
                   .arg(quintptr(pAtom)));
        return false;
    }
    if (!pAtom)
    {
        Record(2, 445, "SetAtom", QStringLiteral("SetAtom(%1) could not set atom (invalid pointer).").arg(0));
        return false;
    }
    const QList<QVariant> oldValues = pAtom->GetState(CurrentState);
    QList<QVariant> proposed = oldValues;
    OnAtomPreChange(rPath, proposed, oldValues);
    pAtom->SetState(CurrentState, proposed);

    // the path may reach no node (an empty last level, an index beyond the limit); the atom is
    // then still the caller's and must not be reported as taken. The atom a node held before is
    // destroyed.
    AbstractContainerAtom* displaced = nullptr;
    const bool placed = mpRootNode->SetAtomsFromXPath(AbstractContainerXPath(rPath), pAtom, displaced) &&
                        pAtom->GetTreeNode();
    const QList<QVariant> current = pAtom->GetState(CurrentState);
    ClearMatchCache();
    // its destructor may change the tree, even remove the new atom: nothing of either is read after
    delete displaced;
    OnAtomChanged(rPath, current, current);
    return placed;
}

bool AbstractContainer::RemoveAtoms(const QString& rPath)
{
    QMutexLocker locker(&mMutex);
    if (mpRootNode)
    {
        mpRootNode->RemoveNodes(AbstractContainerXPath(rPath));
    }
    ClearMatchCache();
    return true;
}

void AbstractContainer::RemoveAllAtoms()
{
    QMutexLocker locker(&mMutex);
    // the new root is in place before the old tree's atoms are destroyed, since their destructors
    // may use the container
    AbstractContainerTreeNode* old = mpRootNode;
    mpRootNode = new (std::nothrow) AbstractContainerTreeNode(QString());
    ClearMatchCache();
    delete old;
    ClearMatchCache();
}

QVariant AbstractContainer::GetAtomParameter(AtomParameter parameter, const QString& rPath,
                                             const QVariant& rDefault) const
{
    QMutexLocker locker(&mMutex);
    const Matches matches = Find(rPath, false, false);
    if (matches.nodes.isEmpty())
    {
        Record(
            2, 279, "GetAtomParameter",
            QStringLiteral("GetAtomParameter(<param>, \"%1\") could not find atom with that name (unknown or "
                           "empty name).")
                .arg(rPath));
        return QVariant(QString(""));
    }
    if (matches.nodes.size() > 1)
    {
        Record(
            5, 283, "GetAtomParameter",
            QStringLiteral("GetAtomParameter(<param>, \"%1\") more than one atom match (is this intended?).")
                .arg(rPath));
    }
    QVariant result = rDefault;
    // the name is the last atom's key: only that one is written
    const AbstractContainerTreeNode* named = nullptr;
    for (const AbstractContainerTreeNode* node : matches.nodes)
    {
        const AbstractContainerAtom* atom = node->GetAtom();
        if (!atom)
        {
            continue;
        }
        if (IsSettableParameter(parameter))
        {
            result = atom->GetAtomParameter(parameter, rDefault);
        }
        else if (parameter == ParameterName)
        {
            named = node;
        }
    }
    if (named)
    {
        result = QVariant(named->GetCanonicalPath());
    }
    return result;
}

bool AbstractContainer::SetAtomParameter(AtomParameter parameter, const QString& rPath,
                                         const QVariant& rValue)
{
    QMutexLocker locker(&mMutex);
    if (parameter == ParameterName)
    {
        Record(2, 322, "SetAtomParameter",
               QStringLiteral("SetAtomParameter(%1, \"%2\") the name of an atom cannot be set.")
                   .arg(AtomParameterToString(ParameterName), rPath));
        return false;
    }
    const Matches matches = Find(rPath, true, false);
    // beyond the limit the atoms would hand out gigabytes of path texts
    if (matches.nodes.isEmpty() || KeyTextOfAtoms(matches, true) > AbstractContainerTreeNode::kMaxAnswerText)
    {
        Record(2, 330, "SetAtomParameter",
               QStringLiteral("SetAtomParameter(%1, \"%2\") could not find atom with that name.")
                   .arg(AtomParameterToString(parameter), rPath));
        return false;
    }
    // each atom notifies its callbacks, which may change the tree: matches they removed are
    // passed over and do not count
    const AbstractContainerTreeNode::HeldNodes held(matches.nodes);
    bool result = true;
    for (qsizetype position = 0; position < held.Size(); ++position)
    {
        AbstractContainerTreeNode* node = held.At(position);
        if (!node)
        {
            continue;
        }
        AbstractContainerAtom* atom = node->GetAtom();
        if (!atom || !IsSettableParameter(parameter))
        {
            result = false;
        }
        else if (result)
        {
            if (parameter == ParameterAllowedValues)
            {
                result = atom->SetAllowedValues(rValue.toList());
            }
            else
            {
                atom->SetAtomParameter(parameter, rValue);
            }
        }
    }
    return result;
}

bool AbstractContainer::PerformAtomsAction(AtomAction action, const QString& rPath)
{
    QMutexLocker locker(&mMutex);
    const Matches matches = Find(rPath, true, false);
    if (matches.nodes.isEmpty() || KeyTextOfAtoms(matches, false) > AbstractContainerTreeNode::kMaxAnswerText)
    {
        Record(2, 376, "PerformAtomsAction",
               QStringLiteral("PerformAtomsAction(%1, \"%2\") could not find atom with that name.")
                   .arg(ActionName(action), rPath));
        return false;
    }
    // as in SetAtomParameter, matches that callbacks removed are passed over
    const AbstractContainerTreeNode::HeldNodes held(matches.nodes);
    bool result = true;
    for (qsizetype position = 0; position < held.Size(); ++position)
    {
        AbstractContainerTreeNode* node = held.At(position);
        AbstractContainerAtom* atom = node ? node->GetAtom() : nullptr;
        if (!atom)
        {
            continue;
        }
        if (action < ActionReset || action > ActionSaveCurrentStateAsUndoState)
        {
            result = false;
        }
        else
        {
            atom->PerformAtomsAction(action);
        }
    }
    return result;
}

namespace
{

// What a sync takes of one source atom: its kind, its defaults and its ranges.
struct SyncedAtom
{
    QString kind;
    QList<QVariant> defaults;
    QVariant minimum;
    QVariant maximum;
    QVariant minimumReal;
    QVariant maximumReal;
    QVariant maximumLength;
    QRegularExpression expression;
};

SyncedAtom ReadSyncedAtom(const AbstractContainerAtom& rSource)
{
    SyncedAtom read;
    read.kind = rSource.GetAtomType();
    read.defaults = rSource.GetState(DefaultState);
    read.minimum = rSource.GetAtomParameter(ParameterMin, QVariant());
    read.maximum = rSource.GetAtomParameter(ParameterMax, QVariant());
    read.minimumReal = rSource.GetAtomParameter(ParameterMinReal, QVariant());
    read.maximumReal = rSource.GetAtomParameter(ParameterMaxReal, QVariant());
    read.maximumLength = rSource.GetAtomParameter(ParameterMaxLength, QVariant());
    read.expression = rSource.GetAtomParameter(ParameterRegExp, QVariant()).value<QRegularExpression>();
    return read;
}

// A new atom of the source's kind for this model; null when it could not be allocated.
AbstractContainerAtom* MakeSyncedAtom(ModelInterface* pModel, const SyncedAtom& rRead)
{
    const QVariant first = rRead.defaults.first();
    if (rRead.kind == QLatin1String("AtomBoolean"))
    {
        return new (std::nothrow) AbstractContainerAtomBoolean(pModel, first.toBool());
    }
    if (rRead.kind == QLatin1String("AtomNumeric"))
    {
        return new (std::nothrow)
            AbstractContainerAtomNumeric(pModel, first.toInt(), rRead.minimum.toInt(), rRead.maximum.toInt());
    }
    if (rRead.kind == QLatin1String("AtomReal"))
    {
        return new (std::nothrow) AbstractContainerAtomReal(pModel, first.toDouble(), rRead.minimumReal.toDouble(),
                                                            rRead.maximumReal.toDouble());
    }
    if (rRead.kind == QLatin1String("AtomTextual"))
    {
        return new (std::nothrow) AbstractContainerAtomTextual(pModel, first.toString(), QStringList(),
                                                               rRead.maximumLength.toInt(), rRead.expression);
    }
    return new (std::nothrow) AbstractContainerAtom(pModel, rRead.defaults);
}

// One node of the other container as a sync copies it: its level of the key, the node above it
// (an earlier entry, -1 for a child of the root) and its atom's place among the atoms read, -1
// for none. Keys are written from these one at a time, so a deep tree is not copied as text.
struct SyncedNode
{
    qsizetype parent;
    QString name;
    int index;
    qsizetype atom;
};

QString SyncedKey(const std::vector<SyncedNode>& rNodes, qsizetype position)
{
    QVarLengthArray<qsizetype, 16> chain;
    for (qsizetype at = position; at >= 0; at = rNodes[size_t(at)].parent)
    {
        chain.append(at);
    }
    QString key;
    for (qsizetype i = chain.size(); i-- > 0;)
    {
        const SyncedNode& node = rNodes[size_t(chain[i])];
        key += QLatin1Char('/');
        AbstractContainerXPath::AppendCanonicalLevel(key, node.name, node.index);
    }
    return key;
}

} // namespace

void AbstractContainer::SyncAtomsInformationFrom(const AbstractContainer& rOther)
{
    if (&rOther == this)
    {
        SyncAtomsInformationFromItself();
        return;
    }
    // The other container is read under its own lock, and released before this one is taken:
    // holding both could deadlock against a sync the other way round on another thread, and this
    // container's hooks run without the other's lock.
    std::vector<SyncedNode> nodes;
    std::vector<SyncedAtom> atoms;
    {
        QMutexLocker otherLocker(&rOther.mMutex);
        if (!rOther.mpRootNode)
        {
            return;
        }
        NodeList all;
        qint64 keyText = 0;
        rOther.mpRootNode->CollectAll(all, keyText, nullptr);
        // a node comes after the node above it
        QHash<const AbstractContainerTreeNode*, qsizetype> positions;
        positions.reserve(all.size());
        nodes.reserve(size_t(all.size()));
        for (const AbstractContainerTreeNode* node : std::as_const(all))
        {
            const AbstractContainerAtom* source = node->GetAtom();
            positions.insert(node, qsizetype(nodes.size()));
            nodes.push_back({positions.value(node->GetParent(), -1), node->GetName(), node->GetKeyIndex(),
                             source ? qsizetype(atoms.size()) : -1});
            if (source)
            {
                atoms.push_back(ReadSyncedAtom(*source));
            }
        }
    }
    QMutexLocker locker(&mMutex);
    for (qsizetype position = 0; position < qsizetype(nodes.size()); ++position)
    {
        const qsizetype read = nodes[size_t(position)].atom;
        // a hook may have emptied the container for good
        if (read < 0 || !mpRootNode)
        {
            continue;
        }
        AbstractContainerAtom* atom = MakeSyncedAtom(this, atoms[size_t(read)]);
        if (atom && !SetAtom(SyncedKey(nodes, position), atom))
        {
            // not taken: still ours
            delete atom;
        }
    }
}

void AbstractContainer::SyncAtomsInformationFromItself()
{
    QMutexLocker locker(&mMutex);
    if (!mpRootNode)
    {
        return;
    }
    NodeList nodes;
    qint64 keyText = 0;
    mpRootNode->CollectAll(nodes, keyText, nullptr);
    // the hooks run in SetAtom and may change the tree: the sources are held, and each is read
    // before its atom is placed
    const AbstractContainerTreeNode::HeldNodes sources(nodes);
    nodes.clear();
    for (qsizetype position = 0; position < sources.Size(); ++position)
    {
        const AbstractContainerTreeNode* node = sources.At(position);
        const AbstractContainerAtom* source = node ? node->GetAtom() : nullptr;
        if (!source)
        {
            continue;
        }
        AbstractContainerAtom* atom = MakeSyncedAtom(this, ReadSyncedAtom(*source));
        if (atom && !SetAtom(node->GetAllNodesKey(), atom))
        {
            delete atom;
        }
    }
}

} // namespace VyxCore
