#pragma once

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QVariant>

#include "vyxcore/base/VariantEqual.h"
#include "vyxraw/ParameterFacade.h"
#include "vyxraw/ParameterValueSelection.h"

namespace VyxGui
{
namespace Detail
{

// Takes minimum, maximum, step and decimals of a value range into the box, in this order; all
// are 0 for another kind or no parameter.
inline void SetSpinRange(QDoubleSpinBox& rBox, const VyxRaw::ParameterFacade& rFacade)
{
    const auto* pRange = rFacade.As<VyxRaw::ParameterValueRange>();
    rBox.setMinimum(pRange ? pRange->mMinimum : 0.0);
    rBox.setMaximum(pRange ? pRange->mMaximum : 0.0);
    rBox.setSingleStep(pRange ? pRange->mStep : 0.0);
    rBox.setDecimals(pRange ? pRange->mDecimals : 0);
}

// The line edit of a spin box, where the user types.
inline QLineEdit* SpinLineEdit(const QAbstractSpinBox& rBox)
{
    return rBox.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// A value as the box keeps it when set: its steps add up without rounding to the decimals.
inline double RoundedForBox(const QDoubleSpinBox& rBox, double value)
{
    return QString::number(value, 'f', rBox.decimals()).toDouble();
}

// A key or wheel event that makes the box step its value.
inline bool StepsSpin(const QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Wheel)
    {
        return true;
    }
    if (pEvent->type() != QEvent::KeyPress)
    {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(pEvent)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Escape pressed in the box.
inline bool GivesUpTyping(const QEvent* pEvent)
{
    return pEvent->type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent*>(pEvent)->key() == Qt::Key_Escape;
}

// The allowed values of a value selection; empty for anything else.
inline QList<QVariant> AllowedValues(const VyxRaw::ParameterFacade& rFacade)
{
    const auto* pSelection = rFacade.As<VyxRaw::ParameterValueSelection>();
    return pSelection ? pSelection->mAllowedValues : QList<QVariant>();
}

// The numbers of a list of allowed values, each as key and value.
inline QMap<double, double> SelectionLookup(const QList<QVariant>& rValues)
{
    QMap<double, double> lookup;
    for (const QVariant& rValue : rValues)
    {
        const double number = rValue.toDouble();
        lookup.insert(number, number);
    }
    return lookup;
}

// Position of the first allowed value equal to the number, -1 when none is.
inline qsizetype SelectionPosition(const QList<QVariant>& rValues, double number)
{
    const QVariant wanted(number);
    for (qsizetype i = 0; i < rValues.size(); ++i)
    {
        if (VyxCore::VariantEqual(rValues.at(i), wanted))
        {
            return i;
        }
    }
    return -1;
}

// Position of the smallest allowed value at or above x. Above every allowed value the largest
// one is the bound, since the list has nothing higher to offer; -1 for an empty list.
inline qsizetype SelectionLowerBound(const QList<QVariant>& rValues, const QMap<double, double>& rLookup,
                                     double x)
{
    if (rLookup.isEmpty())
    {
        return -1;
    }
    auto it = rLookup.lowerBound(x);
    if (it == rLookup.cend())
    {
        --it;
    }
    return SelectionPosition(rValues, it.value());
}

// Position that a value changed from `before` to x snaps to: an allowed value is itself; between
// two allowed values the next one in the direction of the change. May be -1 below the first.
inline qsizetype SnapPosition(const QList<QVariant>& rValues, const QMap<double, double>& rLookup, double x,
                              double before)
{
    qsizetype k = SelectionLowerBound(rValues, rLookup, x);
    if (before > x && !rLookup.contains(x))
    {
        --k;
    }
    return k;
}

} // namespace Detail
} // namespace VyxGui
