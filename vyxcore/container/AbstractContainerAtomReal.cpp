/*
 * Holds doubles between two limits, compared with a small tolerance. The value constructor sets
 * limits and states in one change set, so validation waits until both limits are known.
 */
#include "vyxcore/container/AbstractContainerAtomReal.h"

namespace VyxCore
{

namespace
{

const double kEpsilon = 2.220446049250313e-16;

} // namespace

AbstractContainerAtomReal::AbstractContainerAtomReal(ModelInterface* pModel) : AbstractContainerAtom(pModel)
{
}

AbstractContainerAtomReal::AbstractContainerAtomReal(ModelInterface* pModel, double value, double minimum,
                                                     double maximum)
    : AbstractContainerAtom(pModel, QVariant(value))
{
    BeginChangeSet();
    mMinReal = minimum;
    AfterStateChange(GetState(CurrentState));
    mMaxReal = maximum;
    AfterStateChange(GetState(CurrentState));
    SetState(CurrentState, QVariant(value), -1);
    SetState(DefaultState, QVariant(value), -1);
    SetState(AutoState, QVariant(value), -1);
    SetState(UndoState, QVariant(value), -1);
    EndChangeSet(GetState(CurrentState));
}

// Only double variants pass; an int 3 fails. The tolerance is absolute: with a maximum of 1.0 the
// next larger double still passes, while at 10.0 the sum rounds back to 10.0 and the bound is
// exact. Here -1 is an ordinary maximum.
bool AbstractContainerAtomReal::IsWithinSpecifiedParameters(const QVariant& rValue) const
{
    if (rValue.userType() != QMetaType::Double)
    {
        return false;
    }
    const double value = rValue.toDouble();
    // comparisons with not-a-number are false, so it fails both
    return value >= mMinReal - kEpsilon && value <= mMaxReal + kEpsilon;
}

QString AbstractContainerAtomReal::GetAtomType() const
{
    return QStringLiteral("AtomReal");
}

} // namespace VyxCore
