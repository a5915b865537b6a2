#pragma once

#include "vyxcore/container/AbstractContainerAtom.h"

#include <QStringList>

namespace VyxCore
{

// A text atom: an exact match of its expression (an empty pattern checks nothing), then at most
// mMaxLength UTF-16 units (-1: no limit). Allowed texts, when there are any, decide instead.
class AbstractContainerAtomTextual : public AbstractContainerAtom
{
public:
    explicit AbstractContainerAtomTextual(ModelInterface* pModel);
    AbstractContainerAtomTextual(ModelInterface* pModel, const QString& rText, const QStringList& rAllowed,
                                 int maximumLength, const QRegularExpression& rExpression);
    AbstractContainerAtomTextual(ModelInterface* pModel, const QStringList& rTexts,
                                 const QStringList& rAllowed, int maximumLength,
                                 const QRegularExpression& rExpression);

    // Only text variants pass.
    bool IsWithinSpecifiedParameters(const QVariant& rValue) const override;
    QString GetAtomType() const override;

private:
    void Init(const QList<QVariant>& rValues, const QStringList& rAllowed, int maximumLength,
              const QRegularExpression& rExpression);
};

} // namespace VyxCore
