/*
 * Keeps a list of values for each of four states and takes a new list through fixed steps: ask the
 * about-to-change hook (current state only), compare, check the length, store, validate, announce.
 * The path asked from the model decides whether hooks, validation and announcement run; an empty
 * path skips them. Hooks and callbacks may set states, move the atom or destroy it, so stack
 * guards, a store counter per state and the tree's structure count show afterwards what still
 * holds. mChangeNotification is a plain flag, not a counter, so change sets do not nest.
 */
#include "vyxcore/container/AbstractContainerAtom.h"

#include "vyxcore/base/VariantEqual.h"
#include "vyxcore/container/AbstractContainerTreeNode.h"
#include "vyxcore/container/ModelInterface.h"

#include <limits>
#include <new>

namespace VyxCore
{

namespace
{

// The states validated when no single state is named, since a changed limit can rule out values in
// any of the four.
const AbstractContainerAtomState kAllStatesValidated[] = {CurrentState, DefaultState, AutoState, UndoState};

// One empty expression shared by every atom without a pattern: a default-made expression has
// data of its own, which would cost every atom an allocation.
const QRegularExpression& NoExpression()
{
    static const QRegularExpression none;
    return none;
}

} // namespace

// Guards form a linked stack through mpAlive: a new one remembers the previous head in mpOuter and
// becomes the head. When a hook calls SetState again, the inner and outer calls each hold their
// own guard, and the atom's destructor reaches both. Guards must go in reverse order of creation,
// as local variables do.
class AbstractContainerAtom::Alive
{
public:
    explicit Alive(const AbstractContainerAtom* pAtom) : mpAtom(pAtom), mpOuter(pAtom->mpAlive)
    {
        pAtom->mpAlive = this;
    }
    ~Alive()
    {
        // With mpAtom cleared the atom is destroyed, so there is no mpAlive left to restore.
        if (mpAtom)
        {
            mpAtom->mpAlive = mpOuter;
        }
    }
    // A copy would not be in the chain: the atom's destructor could not clear it, and its own
    // destructor would unlink guards that are still in use.
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;

    explicit operator bool() const { return mpAtom != nullptr; }

private:
    friend class AbstractContainerAtom;
    const AbstractContainerAtom* mpAtom;
    Alive* mpOuter;
};

QVariant AbstractContainerAtom::EmptyValue()
{
    return QVariant(QStringLiteral(""));
}

AbstractContainerAtom::AbstractContainerAtom(ModelInterface* pModel)
    : mpModel(pModel), mpTreeNode(nullptr), mRegExp(NoExpression()), mChangeNotification(true)
{
    // Has to come before the states: SetState compares the list's length with
    // mMaxNumberStateValues, which the initializer list leaves unset.
    ResetParameters();
    SetInitialStates(QList<QVariant>() << EmptyValue());
}

AbstractContainerAtom::AbstractContainerAtom(ModelInterface* pModel, const QVariant& rValue)
    : mpModel(pModel), mpTreeNode(nullptr), mRegExp(NoExpression()), mChangeNotification(true)
{
    ResetParameters();
    SetInitialStates(QList<QVariant>() << rValue);
}

AbstractContainerAtom::AbstractContainerAtom(ModelInterface* pModel, const QList<QVariant>& rValues)
    : mpModel(pModel), mpTreeNode(nullptr), mRegExp(NoExpression()), mChangeNotification(true)
{
    ResetParameters();
    SetInitialStates(rValues);
}

AbstractContainerAtom::AbstractContainerAtom(const AbstractContainerAtom& rOther)
    : mpModel(nullptr), mpTreeNode(nullptr), mRegExp(NoExpression()), mChangeNotification(true)
{
    ResetParameters();
    // The model is null here, so Path() is empty and no hook runs during construction.
    SyncFrom(rOther);
}

AbstractContainerAtom& AbstractContainerAtom::operator=(const AbstractContainerAtom& rOther)
{
    // Syncing an atom in a tree with itself would still run the hooks and announce a change.
    if (this != &rOther)
    {
        SyncFrom(rOther);
    }
    return *this;
}

AbstractContainerAtom::~AbstractContainerAtom()
{
    // The guards belong to calls still running further up the stack. They are only marked; each
    // call finds the null once its hook returns and stops using the atom.
    for (Alive* alive = mpAlive; alive; alive = alive->mpOuter)
    {
        alive->mpAtom = nullptr;
    }
}

void AbstractContainerAtom::ResetParameters()
{
    mMaxNumberStateValues = 1;
    mAllowedValues.clear();
    mMin = std::numeric_limits<int>::min();
    mMax = std::numeric_limits<int>::max();
    // For double, min() is the smallest positive normal number and no bound for negative values,
    // hence lowest().
    mMinReal = std::numeric_limits<double>::lowest();
    mMaxReal = std::numeric_limits<double>::max();
    mMaxLength = -1;
    mRegExp = NoExpression();
}

void AbstractContainerAtom::SetInitialStates(const QList<QVariant>& rValues)
{
    // Not in a tree yet: nothing is validated or notified. With the maximum of one value a
    // longer list is stored in no state.
    mChangeNotification = false;
    SetState(CurrentState, rValues);
    SetState(DefaultState, rValues);
    SetState(UndoState, rValues);
    SetState(AutoState, rValues);
    mChangeNotification = true;
}

bool AbstractContainerAtom::IsWithinSpecifiedParameters(const QVariant&) const
{
    return true;
}

QString AbstractContainerAtom::GetAtomType() const
{
    return QStringLiteral("Atom");
}

bool AbstractContainerAtom::OnAtomAboutToChange(const QString&, const QList<QVariant>&,
                                                const QList<QVariant>&)
{
    return true;
}

void AbstractContainerAtom::OnAtomChanged(const QString&, const QList<QVariant>&, const QList<QVariant>&) {}

void AbstractContainerAtom::SyncInformationFrom(const AbstractContainerAtom& rOther)
{
    if (this != &rOther)
    {
        SyncFrom(rOther);
    }
}

void AbstractContainerAtom::SyncInformationFrom(const AbstractContainerStandaloneAtom& rOther)
{
    // The cast picks the other overload; without it this function would call itself without end.
    SyncInformationFrom(static_cast<const AbstractContainerAtom&>(rOther));
}

// Takes over parameters and states with notification off, then has AfterStateChange validate all
// four states and announce once. In a tree, setting the current state still asks
// OnAtomAboutToChange, because that hook does not depend on mChangeNotification.
void AbstractContainerAtom::SyncFrom(const AbstractContainerAtom& rOther)
{
    // The hooks below may destroy the other atom as well: all of it is read before they run.
    static const AbstractContainerAtomState kOrder[] = {CurrentState, DefaultState, AutoState, UndoState};
    const QList<QVariant> states[] = {rOther.GetState(kOrder[0]), rOther.GetState(kOrder[1]),
                                      rOther.GetState(kOrder[2]), rOther.GetState(kOrder[3])};
    const int minimum = rOther.mMin;
    const int maximum = rOther.mMax;
    const double minimumReal = rOther.mMinReal;
    const double maximumReal = rOther.mMaxReal;
    const int maximumLength = rOther.mMaxLength;
    const QRegularExpression expression = rOther.mRegExp;

    mChangeNotification = false;
    mAllowedValues = rOther.mAllowedValues;
    // The maximum must be in place before the states: with an old maximum of 1, SetState would not
    // store a source list of three values.
    mMaxNumberStateValues = rOther.mMaxNumberStateValues;
    const Alive alive(this);
    for (int k = 0; k < 4; ++k)
    {
        SetState(kOrder[k], states[k]);
        if (!alive)
        {
            return;
        }
    }
    mMin = minimum;
    mMax = maximum;
    mMinReal = minimumReal;
    mMaxReal = maximumReal;
    mMaxLength = maximumLength;
    mRegExp = expression;
    mChangeNotification = true;
    AfterStateChange(GetState(CurrentState));
}

// Null for a state outside the four. GetState reads that as an empty state, SetState as nothing to
// store, ValidateStored as nothing to examine.
QList<QVariant>* AbstractContainerAtom::StateList(AbstractContainerAtomState state)
{
    switch (state)
    {
    case CurrentState:
        return &mCurrentValues;
    case DefaultState:
        return &mDefaultValues;
    case UndoState:
        return &mUndoValues;
    case AutoState:
        return &mAutoValues;
    default:
        return nullptr;
    }
}

const QList<QVariant>* AbstractContainerAtom::StateList(AbstractContainerAtomState state) const
{
    return const_cast<AbstractContainerAtom*>(this)->StateList(state);
}

// Looks the atom up by its address on each call, so the result follows the atom when the tree
// changes. Without a model the path is empty, which callers take as the sign to skip hooks and
// announcements.
QString AbstractContainerAtom::Path() const
{
    return mpModel ? mpModel->GetAtomXPathByPointer(const_cast<AbstractContainerAtom*>(this)) : QString();
}

QList<QVariant> AbstractContainerAtom::GetState(AbstractContainerAtomState state) const
{
    const QList<QVariant>* list = StateList(state);
    if (!list || list->isEmpty())
    {
        return QList<QVariant>() << EmptyValue();
    }
    return *list;
}

// The hook's answer is returned only when the list differs; an equal list gives true and is
// neither stored nor announced. The old values are read after the hook, so a change the hook made
// to the current state already counts as old. They are the current state's values even when
// another state is set.
bool AbstractContainerAtom::SetState(AbstractContainerAtomState state, const QList<QVariant>& rValues)
{
    QString path = Path();
    // The atom's own veto only becomes the answer; it does not stop the change. A hook that
    // removed the atom leaves nothing to change.
    bool answer = true;
    if (state == CurrentState && !path.isEmpty())
    {
        const Alive alive(this);
        const quint64 structure = AbstractContainerTreeNode::StructureCount();
        answer = OnAtomAboutToChange(path, rValues, GetState(CurrentState));
        if (!alive)
        {
            return answer;
        }
        // the hook may have removed a namesake before the atom: it is announced where it is now
        path = PathAfterHooks(path, structure);
    }
    const QList<QVariant> oldValues = mCurrentValues;

    QList<QVariant>* list = StateList(state);
    // An unknown state compares as an empty list, so a non-empty rValues goes on to Notify without
    // being stored.
    const QList<QVariant> noList;
    const QList<QVariant>& stored = list ? *list : noList;
    if (stored.size() == rValues.size())
    {
        bool same = true;
        for (qsizetype i = 0; i < stored.size() && same; ++i)
        {
            same = VariantEqual(stored.at(i), rValues.at(i));
        }
        if (same)
        {
            return true;
        }
    }

    // With a maximum of 1, a list of two values is not stored, yet Notify still runs. An empty
    // list is not too long even for a maximum of zero or less.
    const bool tooLong = rValues.size() > mMaxNumberStateValues && !rValues.isEmpty();
    if (list && !tooLong)
    {
        *list = rValues;
        // Tells a ValidateStored call further up the stack that its copy of this state is out of
        // date.
        ++mStores[state];
    }
    // the path is where the atom is now: nothing that could move it ran since it was read
    Notify(path, oldValues, state);
    return answer;
}

bool AbstractContainerAtom::SetState(AbstractContainerAtomState state, const QVariant& rValue, int index)
{
    QList<QVariant> values;
    if (index != -1)
    {
        if (const QList<QVariant>* list = StateList(state))
        {
            values = *list;
        }
        // A padded list that could never be stored is not built (an index near INT_MAX would
        // not fit in memory), nor one beyond the largest list kept, whatever the maximum says.
        if ((index >= mMaxNumberStateValues && index >= values.size()) || index > kMaxValueIndex)
        {
            return AnnounceUnstored(state);
        }
    }
    // Negative indexes other than -1 count as position 0. With one value stored, a maximum of 5
    // and index 3, two empty texts are put in before rValue, which makes four values.
    const qsizetype position = index == -1 ? 0 : qMax(index, 0);
    // The list is built in a local copy, so running out of memory leaves the stored state as it
    // was.
    try
    {
        if (values.size() < position + 1)
        {
            values.reserve(position + 1);
            while (values.size() < position)
            {
                values.append(EmptyValue());
            }
            values.append(rValue);
        }
        else
        {
            values[position] = rValue;
        }
    }
    catch (const std::bad_alloc&)
    {
        return AnnounceUnstored(state);
    }
    return SetState(state, values);
}

// OnAtomAboutToChange is not asked on this way, unlike for a list that SetState itself finds too
// long.
bool AbstractContainerAtom::AnnounceUnstored(AbstractContainerAtomState state)
{
    // as for any list too long to store: nothing changes, the change is announced, the answer is
    // true
    const QList<QVariant> oldValues = mCurrentValues;
    AfterStateChange(oldValues, state);
    return true;
}

bool AbstractContainerAtom::SetAllStatesWithoutChangeNotification(const QList<QVariant>& rValues)
{
    mChangeNotification = false;
    bool result = true;
    const Alive alive(this);
    for (AbstractContainerAtomState state : {CurrentState, DefaultState, UndoState, AutoState})
    {
        // SetState stands left of the && so that it still runs for the remaining states after one
        // answered false.
        result = SetState(state, rValues) && result;
        if (!alive)
        {
            return result;
        }
    }
    // Set to true whatever it was before, so a change set opened by the caller is over after this
    // call.
    mChangeNotification = true;
    return result;
}

// Values are converted by QVariant's rules without a check: text that is no number sets an int
// limit to 0. An unknown parameter returns false before anything is validated or announced.
bool AbstractContainerAtom::SetAtomParameter(AtomParameter parameter, const QVariant& rValue)
{
    switch (parameter)
    {
    case ParameterMin:
        mMin = rValue.toInt();
        break;
    case ParameterMax:
        mMax = rValue.toInt();
        break;
    case ParameterMinReal:
        mMinReal = rValue.toDouble();
        break;
    case ParameterMaxReal:
        mMaxReal = rValue.toDouble();
        break;
    case ParameterMaxLength:
        mMaxLength = rValue.toInt();
        break;
    case ParameterRegExp:
        // only an expression is taken; a variant of another type clears the pattern
        mRegExp = rValue.userType() == QMetaType::QRegularExpression ? rValue.value<QRegularExpression>()
                                                                     : QRegularExpression();
        break;
    case ParameterMaxNumberStateValues:
        mMaxNumberStateValues = rValue.toInt();
        break;
    case ParameterAllowedValues:
        mAllowedValues = rValue.toList();
        break;
    default:
        return false;
    }
    // The argument is read before validation, so the old values still hold what the new limit
    // removes. A numeric atom with {5, 12} and room for four values, given a maximum of 10,
    // announces {5, 12} as old and {5} as current.
    AfterStateChange(GetState(CurrentState));
    return true;
}

QVariant AbstractContainerAtom::GetAtomParameter(AtomParameter parameter, const QVariant& rDefault) const
{
    switch (parameter)
    {
    case ParameterMin:
        return mMin;
    case ParameterMax:
        return mMax;
    case ParameterMinReal:
        return mMinReal;
    case ParameterMaxReal:
        return mMaxReal;
    case ParameterMaxLength:
        return mMaxLength;
    case ParameterRegExp:
        return QVariant::fromValue(mRegExp);
    case ParameterMaxNumberStateValues:
        return mMaxNumberStateValues;
    case ParameterAllowedValues:
        return QVariant(mAllowedValues);
    default:
        return rDefault;
    }
}

bool AbstractContainerAtom::SetAllowedValues(const QList<QVariant>& rValues)
{
    mAllowedValues = rValues;
    AfterStateChange(GetState(CurrentState));
    return true;
}

// True means that the action is known, not that the state changed, since SetState's answer is
// dropped.
bool AbstractContainerAtom::PerformAtomsAction(AtomAction action)
{
    switch (action)
    {
    case ActionReset:
        SetState(CurrentState, GetState(DefaultState));
        return true;
    case ActionUndo:
        SetState(CurrentState, GetState(UndoState));
        return true;
    case ActionAuto:
        SetState(CurrentState, GetState(AutoState));
        return true;
    case ActionSaveCurrentStateAsUndoState:
        SetState(UndoState, GetState(CurrentState));
        return true;
    default:
        return false;
    }
}

// Holds back validation and announcement until EndChangeSet, so that limits and states may
// contradict each other in between. After two calls the first EndChangeSet already ends both.
void AbstractContainerAtom::BeginChangeSet()
{
    mChangeNotification = false;
}

// The atom keeps no copy of the values from before the change set, so the caller has to supply
// them.
void AbstractContainerAtom::EndChangeSet(const QList<QVariant>& rOldValues)
{
    mChangeNotification = true;
    AfterStateChange(rOldValues);
}

void AbstractContainerAtom::AfterStateChange(const QList<QVariant>& rOldValues)
{
    if (!mChangeNotification)
    {
        return;
    }
    const QString path = Path();
    if (path.isEmpty())
    {
        return;
    }
    const quint64 structure = AbstractContainerTreeNode::StructureCount();
    for (AbstractContainerAtomState state : kAllStatesValidated)
    {
        // False means that a hook destroyed the atom: no member may be read from here on.
        if (!ValidateStored(state))
        {
            return;
        }
    }
    Announce(PathAfterHooks(path, structure), rOldValues);
}

void AbstractContainerAtom::AfterStateChange(const QList<QVariant>& rOldValues,
                                             AbstractContainerAtomState state)
{
    if (!mChangeNotification)
    {
        return;
    }
    Notify(Path(), rOldValues, state);
}

// Takes the path from the caller, so SetState does not search the model a second time for the same
// change.
void AbstractContainerAtom::Notify(const QString& rPath, const QList<QVariant>& rOldValues,
                                   AbstractContainerAtomState state)
{
    if (!mChangeNotification)
    {
        return;
    }
    if (rPath.isEmpty())
    {
        return;
    }
    const quint64 structure = AbstractContainerTreeNode::StructureCount();
    if (ValidateStored(state))
    {
        Announce(PathAfterHooks(rPath, structure), rOldValues);
    }
}

// An unchanged count saves another search of the model. When the atom was taken out of the tree,
// the new path is empty and Announce returns without a call.
QString AbstractContainerAtom::PathAfterHooks(const QString& rPath, quint64 structure) const
{
    return structure == AbstractContainerTreeNode::StructureCount() ? rPath : Path();
}

void AbstractContainerAtom::Announce(const QString& rPath, const QList<QVariant>& rOldValues)
{
    // validation hooks may have taken the atom out of the tree
    if (rPath.isEmpty())
    {
        return;
    }
    // the hook may remove the atom from its model: then it is gone and announces nothing more
    const Alive alive(this);
    OnAtomChanged(rPath, rOldValues, GetState(CurrentState));
    if (alive && mpModel)
    {
        mpModel->CallCallback(QStringLiteral("PostSet"), QVariant(rPath), rOldValues);
    }
}

// A non-empty list of allowed values decides alone; the limits and the validation hook are then
// not consulted.
bool AbstractContainerAtom::ValuePasses(const QVariant& rValue) const
{
    if (mAllowedValues.isEmpty())
    {
        return IsWithinSpecifiedParameters(rValue);
    }
    for (const QVariant& allowed : mAllowedValues)
    {
        if (VariantEqual(allowed, rValue))
        {
            return true;
        }
    }
    return false;
}

void AbstractContainerAtom::ValidateState(QList<QVariant>& rValues) const
{
    // the hooks work on a list of their own, whatever list the caller hands in
    const Alive alive(this);
    QList<QVariant> values = rValues;
    if (Filter(values, alive))
    {
        rValues = values;
    }
}

// An empty list is let through to Filter, which turns it into the one empty text.
bool AbstractContainerAtom::ValidateStored(AbstractContainerAtomState state)
{
    QList<QVariant>* list = StateList(state);
    // a list that is not examined stays as it is, and no hook runs
    if (!list || (!list->isEmpty() && list->size() >= mMaxNumberStateValues))
    {
        return true;
    }
    const Alive alive(this);
    const quint64 stores = mStores[state];
    QList<QVariant> values = *list;
    if (!Filter(values, alive))
    {
        return false;
    }
    // If the counter went from 4 to 5 while the hooks ran, a hook stored a newer list, and the
    // filtered copy is dropped.
    if (stores == mStores[state])
    {
        *list = values;
        // This store counts as well, so an outer validation of the same state will drop its older
        // copy.
        ++mStores[state];
    }
    return true;
}

bool AbstractContainerAtom::Filter(QList<QVariant>& rValues, const Alive& rAlive) const
{
    // A list that is not shorter than the maximum is not examined; one that is stays so while
    // values go, so every value is examined once. The values that pass move up in one pass: a
    // removal at a time would cost the square of a long list.
    if (rValues.size() < mMaxNumberStateValues)
    {
        // With a maximum of 4 values, limits 0 to 10 and {5, 12, 7}, 5 stays, 12 fails, 7 moves to
        // position 1 and the resize leaves {5, 7}.
        qsizetype kept = 0;
        for (qsizetype position = 0; position < rValues.size(); ++position)
        {
            const bool passes = ValuePasses(rValues.at(position));
            // Asked after each value, because checking the next one would read the allowed values
            // of a destroyed atom.
            if (!rAlive)
            {
                return false;
            }
            if (passes)
            {
                if (kept != position)
                {
                    rValues[kept] = rValues.at(position);
                }
                ++kept;
            }
        }
        if (kept != rValues.size())
        {
            rValues.resize(kept);
        }
    }
    // The empty text goes in unchecked, even where it would fail validation itself.
    if (rValues.isEmpty())
    {
        rValues.append(EmptyValue());
    }
    return true;
}

AbstractContainerStandaloneAtom::AbstractContainerStandaloneAtom()
    : AbstractContainerAtom(nullptr), mValid(false)
{
}

// Only the base part is copied: limits come along as plain data, but a derived atom's own check of
// them does not.
AbstractContainerStandaloneAtom::AbstractContainerStandaloneAtom(const AbstractContainerAtom& rAtom)
    : AbstractContainerAtom(rAtom), mValid(true)
{
}

AbstractContainerStandaloneAtom::AbstractContainerStandaloneAtom(
    const AbstractContainerStandaloneAtom& rOther)
    : AbstractContainerAtom(rOther), mValid(rOther.mValid)
{
}

// SyncFrom knows nothing of mValid, so the flag is copied here; SyncInformationFrom leaves it as
// it was.
AbstractContainerStandaloneAtom&
AbstractContainerStandaloneAtom::operator=(const AbstractContainerStandaloneAtom& rOther)
{
    AbstractContainerAtom::operator=(rOther);
    mValid = rOther.mValid;
    return *this;
}

} // namespace VyxCore
