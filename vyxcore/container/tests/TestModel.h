/*
 * An in-memory model and a recording callback that the container tests build on. The model keeps
 * owned atom pointers in a sorted map keyed by canonical path; lookups of a single atom by path go
 * through Canonical() and Find(), so different spellings of one path meet in one entry. List
 * writes pass a replaceable veto hook before they reach the atom. The callback stores what it is
 * told, so that a test can check paths, old and new values and the order of notifications
 * afterwards.
 */
#pragma once

#include "vyxcore/container/AbstractContainerCallback.h"
#include "vyxcore/container/AbstractContainerXPath.h"
#include "vyxcore/container/ModelInterface.h"

#include <QMap>
#include <QMutexLocker>

#include <functional>

namespace VyxTest
{

// A flat model for the atom tests: one atom per canonical path, no tree. Hooks can be replaced.
class TestModel : public VyxCore::ModelInterface
{
public:
    // The map holds raw pointers, so the atoms must be deleted here. Callbacks are cleared first,
    // while the atoms still exist.
    ~TestModel() override
    {
        ClearCallbacks();
        RemoveAllAtoms();
    }

    QList<QVariant> GetState(const QString& rPath, VyxCore::AbstractContainerAtomState state) const override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        return atom ? atom->GetState(state)
                    : QList<QVariant>() << VyxCore::AbstractContainerAtom::EmptyValue();
    }

    // Hands the value to the atom without consulting the veto hook here, unlike the list overload.
    // An unknown path gives false.
    bool SetState(const QString& rPath, VyxCore::AbstractContainerAtomState state, const QVariant& rValue,
                  int index) override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        return atom && atom->SetState(state, rValue, index);
    }

    // The veto hook and the notifications run with mMutex held and get the canonical path, "/a"
    // for "a". The old values are read before the write, which may replace them. OnAtomChanged()
    // gets the CurrentState lists from before and after, even when another state is written.
    bool SetState(const QString& rPath, VyxCore::AbstractContainerAtomState state,
                  const QList<QVariant>& rValues) override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        if (!atom)
        {
            return false;
        }
        const QList<QVariant> old = atom->GetState(VyxCore::CurrentState);
        if (!OnAtomAboutToChange(Canonical(rPath), rValues, old))
        {
            // A veto still fires "PostSet" with the old values, so a listener hears of the attempt
            // although nothing was written.
            CallCallback("PostSet", QVariant(Canonical(rPath)), old);
            return false;
        }
        const bool result = atom->SetState(state, rValues);
        OnAtomChanged(Canonical(rPath), old, atom->GetState(VyxCore::CurrentState));
        return result;
    }

    bool OnAtomAboutToChange(const QString& rPath, const QList<QVariant>& rNew,
                             const QList<QVariant>& rOld) override
    {
        return mAboutToChange ? mAboutToChange(rPath, rNew, rOld) : true;
    }

    QString ToString() const override { return QString(); }

    VyxCore::AbstractContainerStandaloneAtom GetAtom(const QString& rPath) const override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        return atom ? VyxCore::AbstractContainerStandaloneAtom(*atom)
                    : VyxCore::AbstractContainerStandaloneAtom();
    }

    // GetAllMatchingNames() locks mMutex again on the same thread, so the mutex has to be
    // recursive. The lock held across the loop keeps the names valid, which is why the map's
    // pointer is dereferenced unchecked. Copies are appended; rAtoms is not cleared first.
    void GetAtoms(const QString& rPath,
                  QList<VyxCore::AbstractContainerStandaloneAtom>& rAtoms) const override
    {
        QMutexLocker locker(&mMutex);
        for (const QString& name : GetAllMatchingNames(rPath))
        {
            rAtoms.append(VyxCore::AbstractContainerStandaloneAtom(*mAtoms.value(name)));
        }
    }

    QStringList GetAllMatchingNames(const QString& rPath) const override
    {
        QMutexLocker locker(&mMutex);
        if (rPath.isEmpty())
        {
            return mAtoms.keys();
        }
        const VyxCore::AbstractContainerXPath wanted(rPath);
        QStringList names;
        for (auto it = mAtoms.constBegin(); it != mAtoms.constEnd(); ++it)
        {
            if (wanted.MatchesExactly(VyxCore::AbstractContainerXPath(it.key())))
            {
                names << it.key();
            }
        }
        return names;
    }

    // Deletes only the atom at exactly this canonical path. For an unknown path take() gives a
    // null pointer, which delete ignores, and the result is still true.
    bool RemoveAtoms(const QString& rPath) override
    {
        QMutexLocker locker(&mMutex);
        delete mAtoms.take(Canonical(rPath));
        return true;
    }

    void RemoveAllAtoms() override
    {
        QMutexLocker locker(&mMutex);
        qDeleteAll(mAtoms);
        mAtoms.clear();
    }

    QString GetAtomXPathByPointer(VyxCore::AbstractContainerAtom* pAtom) const override
    {
        QMutexLocker locker(&mMutex);
        // A linear search by value. An atom that is not in the map gives an empty path, just as a
        // null pointer does.
        return pAtom ? mAtoms.key(pAtom) : QString();
    }

    QVariant GetAtomParameter(VyxCore::AtomParameter parameter, const QString& rPath,
                              const QVariant& rDefault) const override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        return atom ? atom->GetAtomParameter(parameter, rDefault) : rDefault;
    }

    bool SetAtomParameter(VyxCore::AtomParameter parameter, const QString& rPath,
                          const QVariant& rValue) override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        return atom && atom->SetAtomParameter(parameter, rValue);
    }

    bool PerformAtomsAction(VyxCore::AtomAction action, const QString& rPath) override
    {
        QMutexLocker locker(&mMutex);
        VyxCore::AbstractContainerAtom* atom = Find(rPath);
        return atom && atom->PerformAtomsAction(action);
    }

    // On true the model owns pAtom and deletes it on replacement, removal or destruction; on false
    // ownership stays with the caller. An atom already under the key is deleted, so pointers to it
    // kept by a test dangle afterwards.
    bool SetAtom(const QString& rPath, VyxCore::AbstractContainerAtom* pAtom) override
    {
        QMutexLocker locker(&mMutex);
        if (!pAtom || mRefuseAtoms)
        {
            return false;
        }
        const QString key = Canonical(rPath);
        delete mAtoms.take(key);
        mAtoms.insert(key, pAtom);
        return true;
    }

    static QString Canonical(const QString& rPath)
    {
        return VyxCore::AbstractContainerXPath(rPath).ToString();
    }

    // Null for an unknown path, because QMap::value() then returns a default pointer. Takes no
    // lock itself; the model's methods hold mMutex when they call it.
    VyxCore::AbstractContainerAtom* Find(const QString& rPath) const
    {
        return mAtoms.value(Canonical(rPath));
    }

    bool mRefuseAtoms = false;
    // Gets the path, the new values and then the old ones; false stops a list write. While it is
    // empty, writes are accepted.
    std::function<bool(const QString&, const QList<QVariant>&, const QList<QVariant>&)> mAboutToChange;

private:
    QMap<QString, VyxCore::AbstractContainerAtom*> mAtoms;
};

// Records every notification it gets; counts its own destruction.
class RecordingCallback : public VyxCore::AbstractContainerCallback
{
public:
    struct Call
    {
        QString path;
        QList<QVariant> oldValues;
        QList<QVariant> newValues;
    };

    explicit RecordingCallback(const QString& rName, int* pDestroyed = nullptr, QStringList* pOrder = nullptr)
        : AbstractContainerCallback(rName), mpDestroyed(pDestroyed), mpOrder(pOrder)
    {
    }
    ~RecordingCallback() override
    {
        if (mpDestroyed)
        {
            ++*mpDestroyed;
        }
    }

    void OnAtomChanged(VyxCore::ModelInterface& rModel, const QString& rPath, const QList<QVariant>& rOld,
                       const QList<QVariant>& rNew) override
    {
        // Stored before mOnCall runs, so the hook finds its own call last in mCalls, and calls
        // caused by a nested change come after it.
        mCalls.append({rPath, rOld, rNew});
        if (mpOrder)
        {
            mpOrder->append(GetName());
        }
        if (mOnCall)
        {
            mOnCall(rModel);
        }
    }

    QList<Call> mCalls;
    std::function<void(VyxCore::ModelInterface&)> mOnCall;

private:
    int* mpDestroyed;
    QStringList* mpOrder;
};

} // namespace VyxTest
