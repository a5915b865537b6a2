/*
 * Restricts an atom to true and false through the allowed values, which ValuePasses checks in
 * place of IsWithinSpecifiedParameters.
 */
#include "vyxcore/container/AbstractContainerAtomBoolean.h"

namespace VyxCore
{

namespace
{

QList<QVariant> BooleanValues()
{
    return QList<QVariant>() << QVariant(true) << QVariant(false);
}

} // namespace

// The states keep the empty text from the base constructor, not false.
AbstractContainerAtomBoolean::AbstractContainerAtomBoolean(ModelInterface* pModel)
    : AbstractContainerAtom(pModel)
{
    SetAllowedValues(BooleanValues());
}

AbstractContainerAtomBoolean::AbstractContainerAtomBoolean(ModelInterface* pModel, bool value)
    : AbstractContainerAtom(pModel, QVariant(value))
{
    // Holds validation back until the allowed values and all four states are set.
    BeginChangeSet();
    SetAllowedValues(BooleanValues());
    SetState(CurrentState, QVariant(value), -1);
    SetState(DefaultState, QVariant(value), -1);
    SetState(AutoState, QVariant(value), -1);
    SetState(UndoState, QVariant(value), -1);
    EndChangeSet(GetState(CurrentState));
}

QString AbstractContainerAtomBoolean::GetAtomType() const
{
    return QStringLiteral("AtomBoolean");
}

} // namespace VyxCore
