/*
 * Holds integers between two limits and supplies the range check that validation uses while no
 * allowed values are set. Both value constructors pass through Init, which sets limits and states
 * in one change set.
 */
#include "vyxcore/container/AbstractContainerAtomNumeric.h"

#include "vyxcore/container/ModelInterface.h"

namespace VyxCore
{

AbstractContainerAtomNumeric::AbstractContainerAtomNumeric(ModelInterface* pModel)
    : AbstractContainerAtom(pModel)
{
}

AbstractContainerAtomNumeric::AbstractContainerAtomNumeric(ModelInterface* pModel, int value, int minimum,
                                                           int maximum)
    : AbstractContainerAtom(pModel, QVariant(value))
{
    Init(QList<QVariant>() << QVariant(value), minimum, maximum);
}

AbstractContainerAtomNumeric::AbstractContainerAtomNumeric(ModelInterface* pModel, const QList<int>& rValues,
                                                           int minimum, int maximum)
    : AbstractContainerAtom(pModel, ModelInterface::ListToVariantList(rValues))
{
    Init(ModelInterface::ListToVariantList(rValues), minimum, maximum);
}

// Inside the change set the AfterStateChange calls return at once, so no state is checked against
// only one new limit. The maximum number of values is still 1 here, so a longer list is not
// stored.
void AbstractContainerAtomNumeric::Init(const QList<QVariant>& rValues, int minimum, int maximum)
{
    BeginChangeSet();
    mMin = minimum;
    AfterStateChange(GetState(CurrentState));
    mMax = maximum;
    AfterStateChange(GetState(CurrentState));
    SetState(CurrentState, rValues);
    SetState(DefaultState, rValues);
    SetState(AutoState, rValues);
    SetState(UndoState, rValues);
    EndChangeSet(GetState(CurrentState));
}

bool AbstractContainerAtomNumeric::IsWithinSpecifiedParameters(const QVariant& rValue) const
{
    if (rValue.userType() != QMetaType::Int)
    {
        return false;
    }
    const int value = rValue.toInt();
    if (value < mMin)
    {
        return false;
    }
    // Because -1 switches the upper bound off, it cannot serve as a bound itself: with limits -10
    // and -1, the value 5 passes.
    return mMax == -1 || value <= mMax;
}

QString AbstractContainerAtomNumeric::GetAtomType() const
{
    return QStringLiteral("AtomNumeric");
}

} // namespace VyxCore
