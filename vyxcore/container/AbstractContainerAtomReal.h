#pragma once

#include "vyxcore/container/AbstractContainerAtom.h"

namespace VyxCore
{

// A double atom between mMinReal and mMaxReal, with an absolute tolerance of 2^-52.
class AbstractContainerAtomReal : public AbstractContainerAtom
{
public:
    explicit AbstractContainerAtomReal(ModelInterface* pModel);
    AbstractContainerAtomReal(ModelInterface* pModel, double value, double minimum, double maximum);

    // Only double variants pass; not-a-number fails.
    bool IsWithinSpecifiedParameters(const QVariant& rValue) const override;
    QString GetAtomType() const override;
};

} // namespace VyxCore
