/*
 * Implements the parts of the atom model that do not depend on how atoms are stored: typed atoms
 * are built here and handed to the container's SetAtom, and changes are announced to registered
 * observers. The InitAtom overloads end in Take, which settles who owns the new atom. CallCallback
 * walks a copy of the observer list and raises mDispatchDepth meanwhile; Discard reads that depth
 * to choose between deleting at once and parking the observer in mPendingDeletes. Registration and
 * dispatch hold the recursive mMutex, so a callback may register, remove or write from inside a
 * run.
 */
#include "vyxcore/container/ModelInterface.h"

#include "vyxcore/container/AbstractContainerAtomBoolean.h"
#include "vyxcore/container/AbstractContainerAtomNumeric.h"
#include "vyxcore/container/AbstractContainerAtomReal.h"
#include "vyxcore/container/AbstractContainerAtomTextual.h"
#include "vyxcore/container/AbstractContainerCallback.h"
#include "vyxcore/container/AbstractContainerXPath.h"

#include <QMutexLocker>

#include <new>

namespace VyxCore
{

namespace
{

const QString kPostSetPrefix = QStringLiteral("PostSet:");
const QString kPostSet = QStringLiteral("PostSet");
const QString kModelParameter = QStringLiteral("model");

} // namespace

ModelInterface::ModelInterface() : mDispatchDepth(0) {}

// Observers still registered are only forgotten here, not deleted. Those in the pending list were
// already removed during a run and belong to this class, so they are deleted.
ModelInterface::~ModelInterface()
{
    mCallbacks.clear();
    qDeleteAll(mPendingDeletes);
}

bool ModelInterface::IsAtom(const QString& rPath) const
{
    return !GetFirstMatchingName(rPath).isEmpty();
}

// The three hooks let values pass unchanged and veto nothing, so a subclass overrides only what it
// needs.
void ModelInterface::OnAtomPreChange(const QString&, QList<QVariant>&, const QList<QVariant>&) {}

bool ModelInterface::OnAtomAboutToChange(const QString&, const QList<QVariant>&, const QList<QVariant>&)
{
    return true;
}

void ModelInterface::OnAtomChanged(const QString&, const QList<QVariant>&, const QList<QVariant>&) {}

int ModelInterface::GetNumberOfAtoms(const QString& rPath) const
{
    QList<AbstractContainerStandaloneAtom> atoms;
    GetAtoms(rPath, atoms);
    return int(atoms.size());
}

QString ModelInterface::GetFirstMatchingName(const QString& rPath) const
{
    const QStringList names = GetAllMatchingNames(rPath);
    return names.isEmpty() ? QString() : names.first();
}

bool ModelInterface::SetAllStates(const QString& rPath, const QList<QVariant>& rValues)
{
    // Held over all four writes so that no other thread taking this mutex gets in between. A
    // refusal leaves the states written before it in place.
    QMutexLocker locker(&mMutex);
    return SetState(rPath, CurrentState, rValues) && SetState(rPath, DefaultState, rValues) &&
           SetState(rPath, AutoState, rValues) && SetState(rPath, UndoState, rValues);
}

bool ModelInterface::Take(const QString& rName, AbstractContainerAtom* pAtom)
{
    // A null atom, left by a failed nothrow new, goes through here too; if it is refused, the
    // delete does nothing.
    if (SetAtom(rName, pAtom))
    {
        return true;
    }
    // the model did not take it, so it is still ours
    delete pAtom;
    return false;
}

bool ModelInterface::InitAtom(const QString& rName)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtom(this));
}

bool ModelInterface::InitAtom(const QString& rName, const QVariant& rValue)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtom(this, rValue));
}

bool ModelInterface::InitAtom(const QString& rName, const QList<QVariant>& rValues)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtom(this, rValues));
}

bool ModelInterface::InitAtom(const QString& rName, bool value)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtomBoolean(this, value));
}

bool ModelInterface::InitAtom(const QString& rName, int value, int minimum, int maximum)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtomNumeric(this, value, minimum, maximum));
}

bool ModelInterface::InitAtom(const QString& rName, const QList<int>& rValues, int minimum, int maximum)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtomNumeric(this, rValues, minimum, maximum));
}

bool ModelInterface::InitAtom(const QString& rName, double value, double minimum, double maximum)
{
    return Take(rName, new (std::nothrow) AbstractContainerAtomReal(this, value, minimum, maximum));
}

bool ModelInterface::InitAtom(const QString& rName, const QString& rText, const QStringList& rAllowed,
                              int maximumLength, const QRegularExpression& rExpression)
{
    return Take(rName, new (std::nothrow)
                           AbstractContainerAtomTextual(this, rText, rAllowed, maximumLength, rExpression));
}

bool ModelInterface::InitAtom(const QString& rName, const QStringList& rTexts, const QStringList& rAllowed,
                              int maximumLength, const QRegularExpression& rExpression)
{
    return Take(rName, new (std::nothrow)
                           AbstractContainerAtomTextual(this, rTexts, rAllowed, maximumLength, rExpression));
}

// Without this overload a literal would pick the bool one, since pointer to bool is a standard
// conversion and pointer to QString a user-defined one.
bool ModelInterface::InitAtom(const QString& rName, const char* pText)
{
    const QString text = QString::fromUtf8(pText);
    return InitAtom(rName, text, QStringList() << text, -1, QRegularExpression());
}

// The type is a QMetaType id. Kinds without a case, QMetaType::LongLong for one, get the plain
// base atom. The atom is not yet in the model: the caller passes it to SetAtom and deletes it if
// that answers false.
AbstractContainerAtom* ModelInterface::CreateAtomBasedOnQVariant(int type)
{
    switch (type)
    {
    case QMetaType::Bool:
        return new (std::nothrow) AbstractContainerAtomBoolean(this);
    case QMetaType::Int:
    case QMetaType::UInt:
        return new (std::nothrow) AbstractContainerAtomNumeric(this);
    case QMetaType::Double:
        return new (std::nothrow) AbstractContainerAtomReal(this);
    case QMetaType::QString:
        return new (std::nothrow) AbstractContainerAtomTextual(this);
    default:
        return new (std::nothrow) AbstractContainerAtom(this);
    }
}

QString ModelInterface::AtomParameterToString(AtomParameter parameter)
{
    switch (parameter)
    {
    case ParameterMin:
        return QStringLiteral("ParameterMin");
    case ParameterMax:
        return QStringLiteral("ParameterMax");
    case ParameterMinReal:
        return QStringLiteral("ParameterMinReal");
    case ParameterMaxReal:
        return QStringLiteral("ParameterMaxReal");
    case ParameterMaxLength:
        return QStringLiteral("ParameterMaxLength");
    case ParameterRegExp:
        return QStringLiteral("ParameterRegExp");
    case ParameterMaxNumberStateValues:
        return QStringLiteral("ParameterMaxNumberStateValues");
    case ParameterAllowedValues:
        return QStringLiteral("ParameterAllowedValues");
    case ParameterName:
        return QStringLiteral("ParameterName");
    default:
        return QStringLiteral("UnknownParameter");
    }
}

// Duplicates are kept: an observer registered twice is called twice in each run that fits it. Null
// is ignored.
void ModelInterface::SetCallback(AbstractContainerCallback* pCallback)
{
    QMutexLocker locker(&mMutex);
    if (pCallback)
    {
        mCallbacks.append(pCallback);
    }
}

// Expects the mutex held and the callback already taken out of mCallbacks. During a run the delete
// waits, because a caller up the stack may still be executing the callback's own method.
void ModelInterface::Discard(AbstractContainerCallback* pCallback)
{
    if (mDispatchDepth > 0)
    {
        if (!mPendingDeletes.contains(pCallback))
        {
            mPendingDeletes.append(pCallback);
        }
        return;
    }
    delete pCallback;
}

void ModelInterface::ClearCallback(AbstractContainerCallback* pCallback)
{
    QMutexLocker locker(&mMutex);
    // Only the address is compared, so a pointer that is not registered is never dereferenced.
    if (!pCallback || !mCallbacks.contains(pCallback))
    {
        return;
    }
    mCallbacks.removeAll(pCallback);
    Discard(pCallback);
}

void ModelInterface::ClearCallbacks()
{
    QMutexLocker locker(&mMutex);
    const QList<AbstractContainerCallback*> callbacks = mCallbacks;
    mCallbacks.clear();
    QSet<AbstractContainerCallback*> discarded;
    for (AbstractContainerCallback* callback : callbacks)
    {
        // The set is asked before HasParameter: a callback registered twice may already be deleted
        // when its second entry comes up. Those without the parameter are only unregistered and
        // stay with their owner.
        if (callback && !discarded.contains(callback) && callback->HasParameter(kModelParameter))
        {
            discarded.insert(callback);
            callback->ClearParameters();
            Discard(callback);
        }
    }
}

bool ModelInterface::HasCallback(const QString& rName) const
{
    QMutexLocker locker(&mMutex);
    for (AbstractContainerCallback* callback : mCallbacks)
    {
        // Compares the full name: one registered as "PostSet:/a/b" is not found under "PostSet".
        if (callback && callback->GetName() == rName)
        {
            return true;
        }
    }
    return false;
}

void ModelInterface::CallCallback(const QString& rName, const QVariant& rPath,
                                  const QList<QVariant>& rOldValues)
{
    QMutexLocker locker(&mMutex);
    if (mCallbacks.isEmpty())
    {
        // nothing to notify; a run further out deletes what was removed during it
        return;
    }
    const QString pathText = rPath.toString();
    // parsed once, and only when a callback narrows its notifications to a path
    AbstractContainerXPath changed;
    bool parsed = false;
    // Callbacks may add or remove observers while the loop runs. Walking a copy keeps the
    // iteration valid; one added now is first called in a later run.
    const QList<AbstractContainerCallback*> callbacks = mCallbacks;

    ++mDispatchDepth;
    for (AbstractContainerCallback* callback : callbacks)
    {
        // one removed by an earlier callback of this run is not called any more
        if (!callback || !mCallbacks.contains(callback))
        {
            continue;
        }
        QString name = callback->GetName();
        AbstractContainerXPath filter;
        // With "PostSet:/a/b" the filter is read from "/a/b" and the name becomes "PostSet", so
        // the comparison below treats it like a plain "PostSet" callback.
        if (name.startsWith(kPostSetPrefix))
        {
            filter.FromString(name.mid(kPostSetPrefix.size()));
            name = kPostSet;
        }
        if (name != rName)
        {
            continue;
        }
        if (filter.GetNumLevels() != 0)
        {
            if (!parsed)
            {
                changed.FromString(pathText);
                parsed = true;
            }
            if (!filter.MatchesExactly(changed))
            {
                continue;
            }
        }
        // The state is read afresh for each callback, so a later one sees what an earlier one
        // wrote. The lock is still held; calls back into the model work from this thread because
        // the mutex is recursive.
        callback->OnAtomChanged(*this, pathText, rOldValues, GetState(pathText, CurrentState));
    }
    --mDispatchDepth;

    // Only the outermost run deletes. The list is emptied first, so a destructor that removes
    // further callbacks deletes them directly, the depth being 0, and does not disturb the list
    // being walked.
    if (mDispatchDepth == 0 && !mPendingDeletes.isEmpty())
    {
        const QList<AbstractContainerCallback*> pending = mPendingDeletes;
        mPendingDeletes.clear();
        qDeleteAll(pending);
    }
}

} // namespace VyxCore
