#pragma once

#include "vyxcore/container/AbstractContainerAtom.h"

namespace VyxCore
{

// An integer atom between mMin and mMax; a maximum of -1 means no upper bound.
class AbstractContainerAtomNumeric : public AbstractContainerAtom
{
public:
    explicit AbstractContainerAtomNumeric(ModelInterface* pModel);
    AbstractContainerAtomNumeric(ModelInterface* pModel, int value, int minimum, int maximum);
    AbstractContainerAtomNumeric(ModelInterface* pModel, const QList<int>& rValues, int minimum, int maximum);

    // Only int variants pass.
    bool IsWithinSpecifiedParameters(const QVariant& rValue) const override;
    QString GetAtomType() const override;

private:
    void Init(const QList<QVariant>& rValues, int minimum, int maximum);
};

} // namespace VyxCore
