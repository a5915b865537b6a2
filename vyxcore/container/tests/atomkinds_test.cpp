/*
 * Checks the typed atoms and the model's factory functions that create them. The first tests call
 * the value check of each kind directly on atoms without a model, using tables of accepted and
 * rejected values. The later ones go through the model, from a type id or a typed value to the
 * kind of atom created, and then show when a state write applies the check at all. The last one
 * covers a model that refuses the atom.
 */
#include "vyxcore/container/AbstractContainerAtomBoolean.h"
#include "vyxcore/container/AbstractContainerAtomNumeric.h"
#include "vyxcore/container/AbstractContainerAtomReal.h"
#include "vyxcore/container/AbstractContainerAtomTextual.h"
#include "vyxcore/container/tests/TestModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace VyxCore;

namespace
{

typedef QList<QVariant> Values;

const QVariant kEmpty = QString("");

} // namespace

TEST(AtomKinds, NumericBounds)
{
    const AbstractContainerAtomNumeric atom(nullptr, 5, 0, 10);
    struct Case
    {
        QVariant value;
        bool passes;
    };
    // Both bounds are inclusive, and the variant must hold exactly an int: 5 as double, text,
    // unsigned or 64-bit is rejected although its value lies in range.
    const Case cases[] = {{0, true},   {10, true},           {-1, false},
                          {11, false}, {5.0, false},         {QString("5"), false},
                          {5u, false}, {qlonglong(5), false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(atom.IsWithinSpecifiedParameters(c.value), c.passes) << c.value.typeName();
    }
    // With a minimum of 0, a maximum of -1 leaves the top open, so the largest int passes. The
    // lower bound still holds, and the parameter reads back as the -1 that was given.
    const AbstractContainerAtomNumeric open(nullptr, 5, 0, -1);
    EXPECT_TRUE(open.IsWithinSpecifiedParameters(2147483647));
    EXPECT_FALSE(open.IsWithinSpecifiedParameters(-1));
    EXPECT_EQ(open.GetAtomParameter(ParameterMax, QVariant()), QVariant(-1));
}

TEST(AtomKinds, RealBounds)
{
    const AbstractContainerAtomReal atom(nullptr, 0.5, 0.0, 1.0);
    struct Case
    {
        QVariant value;
        bool passes;
    };
    // Bounds have a small tolerance: the next double above 1.0 passes and 1.000001 does not. Below
    // 0.0 the limit lies between 1e-16 and 1e-15. The int 1 fails for its type, and NaN is
    // rejected too.
    const Case cases[] = {{1.0000000000000002, true},
                          {-1e-16, true},
                          {1.000001, false},
                          {-1e-15, false},
                          {1, false},
                          {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(atom.IsWithinSpecifiedParameters(c.value), c.passes) << c.value.toString().toStdString();
    }
    // Without given bounds the largest finite doubles of either sign must pass, so the tolerance
    // must not spoil the comparison at the ends of the range.
    const AbstractContainerAtomReal open(nullptr);
    EXPECT_TRUE(open.IsWithinSpecifiedParameters(1.7976931348623157e308));
    EXPECT_TRUE(open.IsWithinSpecifiedParameters(-1.7976931348623157e308));
}

TEST(AtomKinds, TextRules)
{
    const AbstractContainerAtomTextual pattern(nullptr, "aa", {}, 3, QRegularExpression("a+"));
    struct Case
    {
        QVariant value;
        bool passes;
    };
    // Length and pattern must both hold, and the pattern must cover the whole text. "aaaa" matches
    // a+ but exceeds 3; "aab" and "baa" fit the length but only contain a match; the empty text
    // lacks the one "a" that a+ needs.
    const Case patterned[] = {{QString("aaa"), true},
                              {QString("aaaa"), false},
                              {QString("aab"), false},
                              {QString(""), false},
                              {QString("baa"), false}};
    for (const Case& c : patterned)
    {
        EXPECT_EQ(pattern.IsWithinSpecifiedParameters(c.value), c.passes) << c.value.toString().toStdString();
    }
    // A length of -1 means no limit, and an empty expression accepts any text. The int 5 still
    // fails because it is not a string.
    const AbstractContainerAtomTextual free(nullptr, "x", {}, -1, QRegularExpression());
    EXPECT_TRUE(free.IsWithinSpecifiedParameters(QString(5000, QChar('z'))));
    EXPECT_FALSE(free.IsWithinSpecifiedParameters(5));
    // Zero is a real limit, unlike -1: only the empty text fits.
    const AbstractContainerAtomTextual none(nullptr, "", {}, 0, QRegularExpression());
    EXPECT_TRUE(none.IsWithinSpecifiedParameters(QString("")));
    EXPECT_FALSE(none.IsWithinSpecifiedParameters(QString("a")));
    // length in UTF-16 units
    const AbstractContainerAtomTextual two(nullptr, "", {}, 2, QRegularExpression());
    // One four-byte UTF-8 sequence becomes a surrogate pair, two units and so exactly the limit.
    // The "a" in front makes three.
    EXPECT_TRUE(two.IsWithinSpecifiedParameters(QString::fromUtf8("\xf0\x9f\x98\x80")));
    EXPECT_FALSE(two.IsWithinSpecifiedParameters(QString::fromUtf8("a\xf0\x9f\x98\x80")));
}

TEST(AtomKinds, KindTextsAndConstructors)
{
    AbstractContainerAtomBoolean boolean(nullptr, true);
    EXPECT_EQ(boolean.GetAtomType(), "AtomBoolean");
    for (AbstractContainerAtomState state : {CurrentState, DefaultState, UndoState, AutoState})
    {
        EXPECT_EQ(boolean.GetState(state), Values({true}));
    }
    // The allowed values are set by the constructor itself, while an atom built without a value
    // still starts with the empty text.
    EXPECT_EQ(boolean.GetAtomParameter(ParameterAllowedValues, QVariant()).toList(), Values({true, false}));
    EXPECT_EQ(AbstractContainerAtomBoolean(nullptr).GetState(CurrentState), Values({kEmpty}));

    EXPECT_EQ(AbstractContainerAtomNumeric(nullptr).GetAtomType(), "AtomNumeric");
    EXPECT_EQ(AbstractContainerAtomReal(nullptr).GetAtomType(), "AtomReal");
    EXPECT_EQ(AbstractContainerAtomTextual(nullptr).GetAtomType(), "AtomTextual");

    EXPECT_EQ(AbstractContainerAtomNumeric(nullptr, QList<int>({3}), 0, 10).GetState(UndoState), Values({3}));
    // The typed list constructors follow the one-value maximum as well: {3} fills the states, {3,
    // 4} is dropped whole.
    EXPECT_EQ(AbstractContainerAtomNumeric(nullptr, QList<int>({3, 4}), 0, 10).GetState(CurrentState),
              Values({kEmpty}));
    const AbstractContainerAtomTextual texts(nullptr, QStringList({"a", "b"}), {"a", "b"}, 4,
                                             QRegularExpression());
    // Two texts exceed the maximum of one, so no state takes them although both are allowed. The
    // allowed values and the length limit are kept all the same.
    EXPECT_EQ(texts.GetState(AutoState), Values({kEmpty}));
    EXPECT_EQ(texts.GetAtomParameter(ParameterAllowedValues, QVariant()).toList(),
              Values({QString("a"), QString("b")}));
    EXPECT_EQ(texts.GetAtomParameter(ParameterMaxLength, QVariant()), QVariant(4));
}

TEST(AtomKinds, ListToVariantList)
{
    EXPECT_TRUE(ModelInterface::ListToVariantList(QList<int>()).isEmpty());
    const Values texts = ModelInterface::ListToVariantList(QStringList({"a", "b"}));
    ASSERT_EQ(texts.size(), 2);
    // operator== on variants may convert between types, so the stored type is checked separately:
    // strings stay QString and ints stay Int.
    EXPECT_EQ(texts[0].userType(), QMetaType::QString);
    EXPECT_EQ(texts, Values({QString("a"), QString("b")}));
    EXPECT_EQ(ModelInterface::ListToVariantList(QList<int>({7}))[0].userType(), QMetaType::Int);
}

TEST(AtomKinds, CreateAtomBasedOnQVariant)
{
    VyxTest::TestModel model;
    // Unsigned ints share the numeric kind with ints. Types without a kind of their own, such as
    // dates or the unknown type, get a plain atom.
    const QList<QPair<int, QString>> cases = {
        {QMetaType::Bool, "AtomBoolean"},    {QMetaType::Int, "AtomNumeric"},
        {QMetaType::UInt, "AtomNumeric"},    {QMetaType::Double, "AtomReal"},
        {QMetaType::QString, "AtomTextual"}, {QMetaType::QDate, "Atom"},
        {QMetaType::UnknownType, "Atom"}};
    for (const auto& c : cases)
    {
        // The new atom knows its model but is not placed in it, so the test owns it and must
        // delete it.
        std::unique_ptr<AbstractContainerAtom> atom(model.CreateAtomBasedOnQVariant(c.first));
        ASSERT_TRUE(atom);
        EXPECT_EQ(atom->GetAtomType(), c.second) << c.first;
        EXPECT_EQ(atom->GetModel(), &model);
        EXPECT_EQ(atom->GetState(CurrentState), Values({kEmpty}));
    }
}

TEST(AtomKinds, InitAtomOverloads)
{
    VyxTest::TestModel model;
    EXPECT_TRUE(model.InitAtom("plain"));
    // A QVariant argument gives a plain atom even when it holds an int; only the typed overloads
    // choose a kind.
    EXPECT_TRUE(model.InitAtom("value", QVariant(3)));
    EXPECT_TRUE(model.InitAtom("flag", true));
    EXPECT_TRUE(model.InitAtom("number", 3, 0, 10));
    EXPECT_TRUE(model.InitAtom("numbers", QList<int>({1}), 0, 10));
    EXPECT_TRUE(model.InitAtom("real", 0.5, 0.0, 1.0));
    EXPECT_TRUE(model.InitAtom("text", QString("t"), QStringList(), 5, QRegularExpression()));
    EXPECT_TRUE(model.InitAtom("texts", QStringList({"t"}), QStringList(), 5, QRegularExpression()));
    // In C++ a character pointer converts to bool in preference to a class type such as QString.
    // The kind check for "chars" below makes sure that the literal ends up as text and not as a
    // flag.
    EXPECT_TRUE(model.InitAtom("chars", "abc"));

    const QList<QPair<QString, QString>> kinds = {
        {"plain", "Atom"},         {"value", "Atom"},          {"flag", "AtomBoolean"},
        {"number", "AtomNumeric"}, {"numbers", "AtomNumeric"}, {"real", "AtomReal"},
        {"text", "AtomTextual"},   {"texts", "AtomTextual"},   {"chars", "AtomTextual"}};
    for (const auto& kind : kinds)
    {
        // Find() gives null for a missing path, so this relies on the InitAtom() calls above
        // having succeeded.
        EXPECT_EQ(model.Find(kind.first)->GetAtomType(), kind.second) << kind.first.toStdString();
    }
    EXPECT_EQ(model.GetState("value", CurrentState), Values({3}));
    EXPECT_EQ(model.GetState("number", CurrentState), Values({3}));

    // a text atom allowing only its own text: one value per state is never checked
    EXPECT_EQ(model.GetAtomParameter(ParameterAllowedValues, "chars", QVariant()).toList(),
              Values({QString("abc")}));
    EXPECT_TRUE(model.SetState("chars", CurrentState, Values({QString("x")})));
    EXPECT_EQ(model.GetState("chars", CurrentState), Values({QString("x")}));
    // With a maximum of 2 a single value is shorter than the limit and gets checked. "y" is not
    // the allowed "abc", so it is dropped and the empty text remains, while SetState() still
    // returns true.
    model.SetAtomParameter(ParameterMaxNumberStateValues, "chars", 2);
    EXPECT_TRUE(model.SetState("chars", CurrentState, Values({QString("y")})));
    EXPECT_EQ(model.GetState("chars", CurrentState), Values({kEmpty}));
}

TEST(AtomKinds, RefusedInitAtomLeavesNothingBehind)
{
    VyxTest::TestModel model;
    // SetAtom() now returns false without taking ownership, so InitAtom() has to delete the atom
    // it created.
    model.mRefuseAtoms = true;
    // the sanitizer run would report the atom if it leaked
    EXPECT_FALSE(model.InitAtom("a", 3, 0, 10));
    EXPECT_FALSE(model.InitAtom("b", "abc"));
    EXPECT_FALSE(model.InitAtom("c"));
    EXPECT_FALSE(model.IsAtom("a"));
}
