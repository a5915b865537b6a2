/*
 * Builds a text atom from its limits and starting texts, and tests candidate values against those
 * limits. Both filling constructors end in Init, which stores the length limit and the expression
 * before it hands over any text. The test reads these two members when called, so it follows their
 * present values.
 */
#include "vyxcore/container/AbstractContainerAtomTextual.h"

#include "vyxcore/container/ModelInterface.h"

namespace VyxCore
{

AbstractContainerAtomTextual::AbstractContainerAtomTextual(ModelInterface* pModel)
    : AbstractContainerAtom(pModel)
{
}

AbstractContainerAtomTextual::AbstractContainerAtomTextual(ModelInterface* pModel, const QString& rText,
                                                           const QStringList& rAllowed, int maximumLength,
                                                           const QRegularExpression& rExpression)
    : AbstractContainerAtom(pModel, QVariant(rText))
{
    Init(QList<QVariant>() << QVariant(rText), rAllowed, maximumLength, rExpression);
}

AbstractContainerAtomTextual::AbstractContainerAtomTextual(ModelInterface* pModel, const QStringList& rTexts,
                                                           const QStringList& rAllowed, int maximumLength,
                                                           const QRegularExpression& rExpression)
    : AbstractContainerAtom(pModel, ModelInterface::ListToVariantList(rTexts))
{
    Init(ModelInterface::ListToVariantList(rTexts), rAllowed, maximumLength, rExpression);
}

void AbstractContainerAtomTextual::Init(const QList<QVariant>& rValues, const QStringList& rAllowed,
                                        int maximumLength, const QRegularExpression& rExpression)
{
    BeginChangeSet();
    mMaxLength = maximumLength;
    AfterStateChange(GetState(CurrentState));
    mRegExp = rExpression;
    AfterStateChange(GetState(CurrentState));
    SetAllowedValues(ModelInterface::ListToVariantList(rAllowed));
    // The same list goes to all four states, the current one first.
    SetState(CurrentState, rValues);
    SetState(DefaultState, rValues);
    SetState(AutoState, rValues);
    SetState(UndoState, rValues);
    EndChangeSet(GetState(CurrentState));
}

bool AbstractContainerAtomTextual::IsWithinSpecifiedParameters(const QVariant& rValue) const
{
    // The type itself must match: a variant holding the number 5 fails, although toString() would
    // give "5".
    if (rValue.userType() != QMetaType::QString)
    {
        return false;
    }
    const QString text = rValue.toString();
    // Without this guard an empty pattern, once anchored, would match only the empty text.
    if (!mRegExp.pattern().isEmpty())
    {
        // Anchoring makes the whole text count: "ab" accepts "ab" but not "xab". The options are
        // passed on because the pattern text does not carry them, case insensitivity for instance.
        const QRegularExpression exact(QRegularExpression::anchoredPattern(mRegExp.pattern()),
                                       mRegExp.patternOptions());
        if (!exact.match(text).hasMatch())
        {
            return false;
        }
    }
    // With a limit of 0 only the empty text passes.
    return mMaxLength == -1 || text.size() <= mMaxLength;
}

QString AbstractContainerAtomTextual::GetAtomType() const
{
    return QStringLiteral("AtomTextual");
}

} // namespace VyxCore
