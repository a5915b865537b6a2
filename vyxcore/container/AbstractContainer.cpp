#include "vyxcore/container/AbstractContainer.h"

#include "platform/vyxlog/VyxLog.h"
#include "vyxcore/container/AbstractContainerAtomBoolean.h"
#include "vyxcore/container/AbstractContainerAtomNumeric.h"
#include "vyxcore/container/AbstractContainerAtomReal.h"
#include "vyxcore/container/AbstractContainerAtomTextual.h"

#include <QMutexLocker>

#include <new>
#include <utility>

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
    : mpRootNode(new (std::nothrow) AbstractContainerTreeNode(QString())), mLastLookupValid(false),
      mGeneration(0)
{
}

AbstractContainer::~AbstractContainer()
{
    QMutexLocker locker(&mMutex);
    ClearCallbacks();
    AbstractContainerTreeNode::Remove(mpRootNode);
    ClearMatchCache();
}

void AbstractContainer::ClearMatchCache() const
{
    mMatchCache.clear();
    mLastLookupValid = false;
    mLastLookupPath.clear();
    mLastLookup = CachedMatches();
}

AbstractContainer::VisitList AbstractContainer::ToVisits(const ResultMap& rMatches)
{
    VisitList visits;
    visits.reserve(rMatches.size());
    for (auto it = rMatches.constBegin(); it != rMatches.constEnd(); ++it)
    {
        visits.append({it.key(), it.value(), it.value()->GetSerial()});
    }
    return visits;
}

void AbstractContainer::Revisit(const QString& rPath, bool allWhenEmpty, VisitList& rVisits,
                                qsizetype position) const
{
    ResultMap present;
    FindNodes(rPath, allWhenEmpty, false, present);
    QHash<quint64, ResultMap::const_iterator> bySerial;
    for (auto it = present.constBegin(); it != present.constEnd(); ++it)
    {
        bySerial.insert(it.value()->GetSerial(), it);
    }
    for (qsizetype i = position; i < rVisits.size(); ++i)
    {
        Visit& visit = rVisits[i];
        const auto found = bySerial.constFind(visit.serial);
        if (found == bySerial.constEnd())
        {
            visit.node = nullptr;
        }
        else
        {
            visit.key = found.value().key();
            visit.node = found.value().value();
        }
    }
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
    // the entry of the last text looked up is kept aside: a write reads and then sets one path,
    // and callers mostly pass the same string object again
    const CachedMatches* cached = nullptr;
    if (mLastLookupValid && (rPath.isSharedWith(mLastLookupPath) || rPath == mLastLookupPath))
    {
        cached = &mLastLookup;
    }
    else
    {
        const auto found = mMatchCache.constFind(rPath);
        if (found != mMatchCache.constEnd())
        {
            Remember(rPath, *found);
            cached = &mLastLookup;
        }
    }
    if (create)
    {
        // Cached match maps stay right while the node set is unchanged; a text whose creating
        // resolution made nothing makes nothing again until then.
        if (cached && cached->complete)
        {
            rMatches = cached->matches;
            return;
        }
        bool created = false;
        mpRootNode->FindAndCreateNodesMatchingXPath(AbstractContainerXPath(rPath), rMatches, created);
        if (created)
        {
            ClearMatchCache();
        }
        else if (!rMatches.isEmpty())
        {
            const CachedMatches entry = {rMatches, true};
            mMatchCache.insert(rPath, entry);
            Remember(rPath, entry);
        }
        return;
    }
    if (cached)
    {
        rMatches = cached->matches;
        return;
    }
    mpRootNode->FindNodesMatchingXPath(AbstractContainerXPath(rPath), rMatches);
    const CachedMatches entry = {rMatches, false};
    mMatchCache.insert(rPath, entry);
    Remember(rPath, entry);
}

void AbstractContainer::Remember(const QString& rPath, const CachedMatches& rEntry) const
{
    mLastLookupPath = rPath;
    mLastLookup = rEntry;
    mLastLookupValid = true;
}

AbstractContainerStandaloneAtom AbstractContainer::GetAtom(const QString& rPath) const
{
    QMutexLocker locker(&mMutex);
    ResultMap matches;
    FindNodes(rPath, false, false, matches);
    if (matches.isEmpty())
    {
        Record(2, 96, "GetAtom",
               QStringLiteral("GetAtom(\"%1\") could not create standalone atom (atom could not be found).")
                   .arg(rPath));
        return AbstractContainerStandaloneAtom();
    }
    const AbstractContainerAtom* atom = std::as_const(matches).first()->GetAtom();
    return atom ? AbstractContainerStandaloneAtom(*atom) : AbstractContainerStandaloneAtom();
}

void AbstractContainer::GetAtoms(const QString& rPath, QList<AbstractContainerStandaloneAtom>& rAtoms) const
{
    QMutexLocker locker(&mMutex);
    ResultMap matches;
    FindNodes(rPath, true, false, matches);
    for (const AbstractContainerTreeNode* node : matches)
    {
        const AbstractContainerAtom* atom = node->GetAtom();
        rAtoms.append(atom ? AbstractContainerStandaloneAtom(*atom) : AbstractContainerStandaloneAtom());
    }
}

QList<QVariant> AbstractContainer::GetState(const QString& rPath, AbstractContainerAtomState state) const
{
    QMutexLocker locker(&mMutex);
    ResultMap matches;
    FindNodes(rPath, false, false, matches);
    if (matches.isEmpty())
    {
        Record(
            2, 143, "GetState",
            QStringLiteral("GetState(\"%1\", %2) could not create standalone atom (atom could not be found).")
                .arg(rPath, StateName(state)));
        return EmptyState();
    }
    const AbstractContainerAtom* atom = std::as_const(matches).first()->GetAtom();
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
    ResultMap matches;
    FindNodes(rPath, true, false, matches);
    return matches.keys();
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
    ResultMap matches;
    FindNodes(rPath, false, true, matches);
    return matches.keys();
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
    ResultMap matches;
    FindNodes(rPath, false, true, matches);
    if (matches.isEmpty())
    {
        Record(2, 169, "InternalSetState",
               QStringLiteral("SetState(\"%1\", \"%2\", %3) could not find atom with that name.")
                   .arg(rPath, singleValue ? rValue.toString() : QString(), QString::number(index)));
        return false;
    }

    // Hooks, atoms and callbacks may change the tree on this thread while the walk runs; the
    // walk then finds its remaining matches again and passes over those that are gone, so it
    // never reaches a destroyed node or atom.
    VisitList visits = ToVisits(matches);
    matches.clear();
    const QList<QVariant>& proposed = rProposed;
    quint64 generation = mGeneration;
    auto stillThere = [&](qsizetype position) -> AbstractContainerTreeNode*
    {
        if (TreeChangedSince(generation))
        {
            Revisit(rPath, false, visits, position);
            generation = mGeneration;
        }
        return visits[position].node;
    };

    bool result = true;
    for (qsizetype position = 0; position < visits.size(); ++position)
    {
        AbstractContainerTreeNode* node = stillThere(position);
        if (!node)
        {
            continue;
        }
        AbstractContainerAtom* atom = node->GetAtom();
        const QList<QVariant> oldValues = atom ? atom->GetState(CurrentState) : QList<QVariant>();

        if (!OnAtomAboutToChange(rPath, proposed, oldValues))
        {
            // observers get the old values back so they can restore what they show
            CallCallback(QStringLiteral("PostSet"), QVariant(visits[position].key), oldValues);
            result = false;
            continue;
        }
        node = stillThere(position);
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
        // the node holds now, and a match that is gone is not reported
        node = stillThere(position);
        if (!node)
        {
            continue;
        }
        atom = node->GetAtom();
        OnAtomChanged(visits[position].key, oldValues, atom ? atom->GetState(CurrentState) : EmptyState());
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
    ++mGeneration;
    const bool placed =
        mpRootNode->SetAtomsFromXPath(AbstractContainerXPath(rPath), pAtom) && pAtom->GetTreeNode();
    const QList<QVariant> current = pAtom->GetState(CurrentState);
    ClearMatchCache();
    OnAtomChanged(rPath, current, current);
    return placed;
}

bool AbstractContainer::RemoveAtoms(const QString& rPath)
{
    QMutexLocker locker(&mMutex);
    ++mGeneration;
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
    ++mGeneration;
    AbstractContainerTreeNode::Remove(mpRootNode);
    mpRootNode = new (std::nothrow) AbstractContainerTreeNode(QString());
    ClearMatchCache();
}

QVariant AbstractContainer::GetAtomParameter(AtomParameter parameter, const QString& rPath,
                                             const QVariant& rDefault) const
{
    QMutexLocker locker(&mMutex);
    ResultMap matches;
    FindNodes(rPath, false, false, matches);
    if (matches.isEmpty())
    {
        Record(
            2, 279, "GetAtomParameter",
            QStringLiteral("GetAtomParameter(<param>, \"%1\") could not find atom with that name (unknown or "
                           "empty name).")
                .arg(rPath));
        return QVariant(QString(""));
    }
    if (matches.size() > 1)
    {
        Record(
            5, 283, "GetAtomParameter",
            QStringLiteral("GetAtomParameter(<param>, \"%1\") more than one atom match (is this intended?).")
                .arg(rPath));
    }
    QVariant result = rDefault;
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it)
    {
        const AbstractContainerAtom* atom = it.value()->GetAtom();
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
            result = QVariant(it.key());
        }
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
    ResultMap matches;
    FindNodes(rPath, true, false, matches);
    if (matches.isEmpty())
    {
        Record(2, 330, "SetAtomParameter",
               QStringLiteral("SetAtomParameter(%1, \"%2\") could not find atom with that name.")
                   .arg(AtomParameterToString(parameter), rPath));
        return false;
    }
    // each atom notifies its callbacks, which may change the tree: matches they removed are
    // passed over and do not count
    VisitList visits = ToVisits(matches);
    matches.clear();
    quint64 generation = mGeneration;
    bool result = true;
    for (qsizetype position = 0; position < visits.size(); ++position)
    {
        if (TreeChangedSince(generation))
        {
            Revisit(rPath, true, visits, position);
            generation = mGeneration;
        }
        AbstractContainerTreeNode* node = visits[position].node;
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
    ResultMap matches;
    FindNodes(rPath, true, false, matches);
    if (matches.isEmpty())
    {
        Record(2, 376, "PerformAtomsAction",
               QStringLiteral("PerformAtomsAction(%1, \"%2\") could not find atom with that name.")
                   .arg(ActionName(action), rPath));
        return false;
    }
    // as in SetAtomParameter, matches that callbacks removed are passed over
    VisitList visits = ToVisits(matches);
    matches.clear();
    quint64 generation = mGeneration;
    bool result = true;
    for (qsizetype position = 0; position < visits.size(); ++position)
    {
        if (TreeChangedSince(generation))
        {
            Revisit(rPath, true, visits, position);
            generation = mGeneration;
        }
        AbstractContainerTreeNode* node = visits[position].node;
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

void AbstractContainer::SyncAtomsInformationFrom(const AbstractContainer& rOther)
{
    QMutexLocker locker(&mMutex);
    if (!mpRootNode || !rOther.mpRootNode)
    {
        return;
    }
    ResultMap sources;
    rOther.mpRootNode->FindAllNodes(sources);
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it)
    {
        const AbstractContainerAtom* source = it.value()->GetAtom();
        if (!source)
        {
            continue;
        }
        const QString kind = source->GetAtomType();
        const QList<QVariant> defaults = source->GetState(DefaultState);
        const QVariant first = defaults.first();
        AbstractContainerAtom* atom = nullptr;
        if (kind == QLatin1String("AtomBoolean"))
        {
            atom = new (std::nothrow) AbstractContainerAtomBoolean(this, first.toBool());
        }
        else if (kind == QLatin1String("AtomNumeric"))
        {
            atom = new (std::nothrow) AbstractContainerAtomNumeric(
                this, first.toInt(), source->GetAtomParameter(ParameterMin, QVariant()).toInt(),
                source->GetAtomParameter(ParameterMax, QVariant()).toInt());
        }
        else if (kind == QLatin1String("AtomReal"))
        {
            atom = new (std::nothrow) AbstractContainerAtomReal(
                this, first.toDouble(), source->GetAtomParameter(ParameterMinReal, QVariant()).toDouble(),
                source->GetAtomParameter(ParameterMaxReal, QVariant()).toDouble());
        }
        else if (kind == QLatin1String("AtomTextual"))
        {
            atom = new (std::nothrow) AbstractContainerAtomTextual(
                this, first.toString(), QStringList(),
                source->GetAtomParameter(ParameterMaxLength, QVariant()).toInt(),
                source->GetAtomParameter(ParameterRegExp, QVariant()).value<QRegularExpression>());
        }
        else
        {
            atom = new (std::nothrow) AbstractContainerAtom(this, defaults);
        }
        if (atom && !SetAtom(it.key(), atom))
        {
            // not taken: still ours
            delete atom;
        }
    }
}

} // namespace VyxCore
