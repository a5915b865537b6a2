#pragma once

#include <QMetaType>
#include <QVariant>
#include <QtGlobal>

namespace VyxCore
{

namespace Detail
{

inline bool IsNumericVariantType(int type)
{
    switch (type)
    {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

inline bool IsFloatingVariantType(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace Detail

// Variant equality as stored values, allowed values and lists of them have always been compared:
// two numbers of different types compare by value (fuzzily when either is floating), anything
// else of another type is converted to the left operand's type first, and fails when it cannot
// be. Qt's own operator== no longer converts, so true and "true" or "5" and 5 would differ.
inline bool VariantEqual(const QVariant& rLeft, const QVariant& rRight)
{
    const int leftType = rLeft.userType();
    const int rightType = rRight.userType();
    if (leftType == rightType)
    {
        return rLeft == rRight;
    }
    if (Detail::IsNumericVariantType(leftType) && Detail::IsNumericVariantType(rightType))
    {
        if (Detail::IsFloatingVariantType(leftType) || Detail::IsFloatingVariantType(rightType))
        {
            return qFuzzyCompare(rLeft.toDouble(), rRight.toDouble());
        }
        return rLeft.toLongLong() == rRight.toLongLong();
    }
    if (!rLeft.isValid() || !rRight.isValid())
    {
        return false;
    }
    QVariant converted = rRight;
    const QMetaType leftMetaType = rLeft.metaType();
    if (!converted.canConvert(leftMetaType) || !converted.convert(leftMetaType))
    {
        return false;
    }
    return rLeft == converted;
}

} // namespace VyxCore
