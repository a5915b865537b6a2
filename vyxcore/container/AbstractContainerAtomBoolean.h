#pragma once

#include "vyxcore/container/AbstractContainerAtom.h"

namespace VyxCore
{

// A boolean atom: its allowed values true and false do the checking.
class AbstractContainerAtomBoolean : public AbstractContainerAtom
{
public:
    explicit AbstractContainerAtomBoolean(ModelInterface* pModel);
    AbstractContainerAtomBoolean(ModelInterface* pModel, bool value);

    QString GetAtomType() const override;
};

} // namespace VyxCore
