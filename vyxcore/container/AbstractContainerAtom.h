#pragma once

#include "vyxcore/container/AbstractContainerDefinitions.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

namespace VyxCore
{

class ModelInterface;
class AbstractContainerTreeNode;
class AbstractContainerStandaloneAtom;

// One value of the atom model in four states (current, default, undo, auto), each a list of
// variants, with the parameters that constrain it. An atom has no name: its path is that of the
// tree node holding it, which it asks its model for. An atom in no tree (or without model)
// neither validates nor notifies.
class AbstractContainerAtom
{
public:
    explicit AbstractContainerAtom(ModelInterface* pModel);
    AbstractContainerAtom(ModelInterface* pModel, const QVariant& rValue);
    AbstractContainerAtom(ModelInterface* pModel, const QList<QVariant>& rValues);
    // A detached copy: no model, no tree node, the other's parameters and states.
    AbstractContainerAtom(const AbstractContainerAtom& rOther);
    // Takes parameters and states; the model and the tree node stay this atom's own.
    AbstractContainerAtom& operator=(const AbstractContainerAtom& rOther);
    virtual ~AbstractContainerAtom();

    // Validation hook, consulted when there are no allowed values; accepts everything here.
    virtual bool IsWithinSpecifiedParameters(const QVariant& rValue) const;
    virtual QString GetAtomType() const;
    virtual bool OnAtomAboutToChange(const QString& rPath, const QList<QVariant>& rNewValues,
                                     const QList<QVariant>& rCurrentValues);
    virtual void OnAtomChanged(const QString& rPath, const QList<QVariant>& rOldValues,
                               const QList<QVariant>& rCurrentValues);

    void SyncInformationFrom(const AbstractContainerAtom& rOther);
    void SyncInformationFrom(const AbstractContainerStandaloneAtom& rOther);

    // Never an empty list: an empty state (or no state) reads as the one empty text.
    QList<QVariant> GetState(AbstractContainerAtomState state) const;
    // The answer of OnAtomAboutToChange (or true); it does not say whether the list was stored.
    bool SetState(AbstractContainerAtomState state, const QList<QVariant>& rValues);
    // Index -1 makes the state the one value; 0 or more replaces that position, padding with
    // empty texts before it. An index at or beyond the maximum number of values (and the list's
    // length), or beyond kMaxValueIndex, is not padded to: nothing is stored, the change is
    // announced and the answer is true; the same when the padded list cannot be allocated.
    bool SetState(AbstractContainerAtomState state, const QVariant& rValue, int index);
    // The largest index a single value is set at: a state holds at most 1,048,576 values that
    // way, whatever its maximum number of values allows.
    static const int kMaxValueIndex = (1 << 20) - 1;
    bool SetAllStatesWithoutChangeNotification(const QList<QVariant>& rValues);

    bool SetAtomParameter(AtomParameter parameter, const QVariant& rValue);
    QVariant GetAtomParameter(AtomParameter parameter, const QVariant& rDefault) const;
    bool SetAllowedValues(const QList<QVariant>& rValues);
    bool PerformAtomsAction(AtomAction action);

    void BeginChangeSet();
    void EndChangeSet(const QList<QVariant>& rOldValues);
    void AfterStateChange(const QList<QVariant>& rOldValues);
    void AfterStateChange(const QList<QVariant>& rOldValues, AbstractContainerAtomState state);
    // Removes the values that fail validation; examines only lists shorter than the maximum
    // number of values. The list is left as it was when a validation hook destroys the atom.
    void ValidateState(QList<QVariant>& rValues) const;

    ModelInterface* GetModel() const { return mpModel; }
    AbstractContainerTreeNode* GetTreeNode() const { return mpTreeNode; }
    // Set by the tree node that takes the atom.
    void SetTreeNode(AbstractContainerTreeNode* pTreeNode) { mpTreeNode = pTreeNode; }

    // The variant of the empty text that stands for an empty state.
    static QVariant EmptyValue();

protected:
    QList<QVariant>* StateList(AbstractContainerAtomState state);
    const QList<QVariant>* StateList(AbstractContainerAtomState state) const;
    QString Path() const;
    void SetChangeNotification(bool on) { mChangeNotification = on; }
    bool ValuePasses(const QVariant& rValue) const;

    ModelInterface* mpModel;
    AbstractContainerTreeNode* mpTreeNode;
    QList<QVariant> mCurrentValues;
    QList<QVariant> mDefaultValues;
    QList<QVariant> mUndoValues;
    QList<QVariant> mAutoValues;
    int mMaxNumberStateValues;
    QList<QVariant> mAllowedValues;
    int mMin;
    int mMax;
    double mMinReal;
    double mMaxReal;
    int mMaxLength;
    QRegularExpression mRegExp;
    bool mChangeNotification;

private:
    // Put on the stack around a call that may destroy the atom (its hooks, the model's
    // callbacks); the destructor clears every one, so the atom reads nothing of itself after it.
    class Alive;

    // Validates a copy of the state's list, since the validation hooks may set the atom's
    // states, change its parameters or destroy it. The result is stored unless the state was
    // stored meanwhile (that store had its own validation). False when the atom is gone.
    bool ValidateStored(AbstractContainerAtomState state);
    // ValidateState on a list the hooks cannot reach; false when a hook destroyed the atom (the
    // guard, put up by the caller, says so).
    bool Filter(QList<QVariant>& rValues, const Alive& rAlive) const;
    // The path read before hooks ran, read again when they changed the tree's structure.
    QString PathAfterHooks(const QString& rPath, quint64 structure) const;
    // AfterStateChange (old values, state) with the atom's path already known.
    void Notify(const QString& rPath, const QList<QVariant>& rOldValues, AbstractContainerAtomState state);
    // The atom's OnAtomChanged, then the model's "PostSet" callbacks.
    void Announce(const QString& rPath, const QList<QVariant>& rOldValues);
    void ResetParameters();
    bool AnnounceUnstored(AbstractContainerAtomState state);
    void SetInitialStates(const QList<QVariant>& rValues);
    void SyncFrom(const AbstractContainerAtom& rOther);

    // the innermost guard on the stack, null when none; guards are put up in const calls too
    mutable Alive* mpAlive = nullptr;
    // how often each state's list was stored, so that a validation finds out that its hooks
    // stored the list it works on
    quint64 mStores[4] = {};
};

// A detached copy of an atom as the container hands it out: always a plain atom (kind "Atom"),
// without model or node, and a flag saying whether an atom was found.
class AbstractContainerStandaloneAtom : public AbstractContainerAtom
{
public:
    // No atom: every state the one empty text, every parameter at its default, not valid.
    AbstractContainerStandaloneAtom();
    // A valid copy of the atom.
    explicit AbstractContainerStandaloneAtom(const AbstractContainerAtom& rAtom);
    AbstractContainerStandaloneAtom(const AbstractContainerStandaloneAtom& rOther);
    AbstractContainerStandaloneAtom& operator=(const AbstractContainerStandaloneAtom& rOther);

    bool IsValid() const { return mValid; }

    bool mValid;
};

} // namespace VyxCore
