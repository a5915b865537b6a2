/*
 * Runs VariantEqual over pairs of equal, numeric and convertible types. The operands are not
 * interchangeable, because the right one is converted to the type of the left.
 */
#include "vyxcore/base/VariantEqual.h"

#include <gtest/gtest.h>

#include <QStringList>

using VyxCore::VariantEqual;

TEST(VariantEqual, ConvertsTheRightOperandToTheLeftType)
{
    struct Case
    {
        QVariant left;
        QVariant right;
        bool equal;
    };
    // With "5" on the left, the number 5 becomes "5" and matches; with 5 on the left, "abc" fails
    // to convert and the pair is unequal. A list holding "a" matches the string "a" because the
    // string converts to a list of one.
    const Case cases[] = {
        {true, QString("true"), true},
        {false, QString("false"), true},
        {true, QString("false"), false},
        {1, 1.0, true},
        {1.0, 1, true},
        {1, 2.0, false},
        {true, 1, true},
        {7, 7u, true},
        {qlonglong(5), 5, true},
        {QString("5"), 5, true},
        {5, QString("5"), true},
        {QString("abc"), 5, false},
        {5, QString("abc"), false},
        {QString("a"), QString("a"), true},
        {QString(""), QString(), true},
        {QVariant(), QVariant(), true},
        {QVariant(), 0, false},
        {0, QVariant(), false},
        {QStringList({"a"}), QString("a"), true},
        {QString("x"), QStringList({"x", "y"}), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VariantEqual(c.left, c.right), c.equal)
            << c.left.typeName() << " " << c.left.toString().toStdString() << " vs " << c.right.typeName()
            << " " << c.right.toString().toStdString();
    }
}
