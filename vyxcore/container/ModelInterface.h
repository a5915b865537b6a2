#pragma once

#include "vyxcore/container/AbstractContainerAtom.h"
#include "vyxcore/container/AbstractContainerDefinitions.h"

#include <QList>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVariant>

namespace VyxCore
{

class AbstractContainerCallback;

// The atom model: named atoms addressed by paths, the change hooks, conveniences built on the
// path operations, and the observers notified after changes. The container implements the path
// operations.
class ModelInterface
{
public:
    ModelInterface();
    // Deletes no callback: the implementation clears them before.
    virtual ~ModelInterface();

    virtual bool IsAtom(const QString& rPath) const;
    virtual QList<QVariant> GetState(const QString& rPath, AbstractContainerAtomState state) const = 0;
    virtual bool SetState(const QString& rPath, AbstractContainerAtomState state, const QVariant& rValue,
                          int index) = 0;
    virtual bool SetState(const QString& rPath, AbstractContainerAtomState state,
                          const QList<QVariant>& rValues) = 0;
    // May rewrite the new values in place.
    virtual void OnAtomPreChange(const QString& rPath, QList<QVariant>& rNewValues,
                                 const QList<QVariant>& rOldValues);
    // False vetoes the change of that atom.
    virtual bool OnAtomAboutToChange(const QString& rPath, const QList<QVariant>& rNewValues,
                                     const QList<QVariant>& rOldValues);
    virtual void OnAtomChanged(const QString& rPath, const QList<QVariant>& rOldValues,
                               const QList<QVariant>& rNewValues);
    virtual QString ToString() const = 0;
    virtual AbstractContainerStandaloneAtom GetAtom(const QString& rPath) const = 0;
    virtual void GetAtoms(const QString& rPath, QList<AbstractContainerStandaloneAtom>& rAtoms) const = 0;
    virtual int GetNumberOfAtoms(const QString& rPath) const;
    virtual QStringList GetAllMatchingNames(const QString& rPath) const = 0;
    virtual bool RemoveAtoms(const QString& rPath) = 0;
    virtual void RemoveAllAtoms() = 0;
    virtual QString GetAtomXPathByPointer(AbstractContainerAtom* pAtom) const = 0;
    virtual QVariant GetAtomParameter(AtomParameter parameter, const QString& rPath,
                                      const QVariant& rDefault) const = 0;
    virtual bool SetAtomParameter(AtomParameter parameter, const QString& rPath, const QVariant& rValue) = 0;
    virtual bool PerformAtomsAction(AtomAction action, const QString& rPath) = 0;
    // Takes the atom over when the answer is true.
    virtual bool SetAtom(const QString& rPath, AbstractContainerAtom* pAtom) = 0;

    QString GetFirstMatchingName(const QString& rPath) const;
    // Current, default, auto and undo state in this order, stopping at the first refusal.
    bool SetAllStates(const QString& rPath, const QList<QVariant>& rValues);

    // Each makes an atom with this model and hands it to SetAtom. An atom the model does not take
    // is deleted again.
    bool InitAtom(const QString& rName);
    bool InitAtom(const QString& rName, const QVariant& rValue);
    bool InitAtom(const QString& rName, const QList<QVariant>& rValues);
    bool InitAtom(const QString& rName, bool value);
    bool InitAtom(const QString& rName, int value, int minimum, int maximum);
    bool InitAtom(const QString& rName, const QList<int>& rValues, int minimum, int maximum);
    bool InitAtom(const QString& rName, double value, double minimum, double maximum);
    bool InitAtom(const QString& rName, const QString& rText, const QStringList& rAllowed, int maximumLength,
                  const QRegularExpression& rExpression);
    bool InitAtom(const QString& rName, const QStringList& rTexts, const QStringList& rAllowed,
                  int maximumLength, const QRegularExpression& rExpression);
    // A text atom whose only allowed text is this one.
    bool InitAtom(const QString& rName, const char* pText);

    // An atom of the kind that suits the variant type, owned by the caller; null when it could
    // not be allocated.
    AbstractContainerAtom* CreateAtomBasedOnQVariant(int type);

    static QString AtomParameterToString(AtomParameter parameter);

    template <typename T> static QList<QVariant> ListToVariantList(const QList<T>& rList)
    {
        QList<QVariant> variants;
        variants.reserve(rList.size());
        for (const T& value : rList)
        {
            variants.append(QVariant::fromValue(value));
        }
        return variants;
    }

    void SetCallback(AbstractContainerCallback* pCallback);
    // Removes and deletes a registered callback; anything else is left alone.
    void ClearCallback(AbstractContainerCallback* pCallback);
    // Deletes the callbacks that carry the parameter "model", unregisters all.
    void ClearCallbacks();
    bool HasCallback(const QString& rName) const;
    // Notifies the callbacks of that name whose path filter matches the path exactly.
    void CallCallback(const QString& rName, const QVariant& rPath, const QList<QVariant>& rOldValues);

protected:
    mutable QRecursiveMutex mMutex;
    QList<AbstractContainerCallback*> mCallbacks;

private:
    ModelInterface(const ModelInterface&) = delete;
    ModelInterface& operator=(const ModelInterface&) = delete;

    bool Take(const QString& rName, AbstractContainerAtom* pAtom);
    void Discard(AbstractContainerCallback* pCallback);

    // A callback removed while callbacks run is deleted when the outermost run ends, so the
    // run's copy of the list never reaches a deleted object.
    int mDispatchDepth;
    QList<AbstractContainerCallback*> mPendingDeletes;
};

} // namespace VyxCore
