/*
 * Tests the parameter classes for numbers, selections, text and paths, and the facade that holds
 * one parameter. The cases pin down the text conversions, show how the static type of the operands
 * picks the assignment or comparison that runs, and check that clones and facade copies are
 * separate objects with equal contents. Each test builds its own parameters, so none relies on
 * what another left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "vyxraw/ParameterEntrySelection.h"
#include "vyxraw/ParameterFacade.h"
#include "vyxraw/ParameterGroup.h"
#include "vyxraw/ParameterPath.h"
#include "vyxraw/ParameterValueSelection.h"

using namespace VyxRaw;

namespace
{

ParameterEntrySelection MakeOneTwo()
{
    ParameterEntrySelection selection(5, QStringLiteral("Mode"), 1);
    // The fields are value, key, display text and extra text, in that order. The selection starts
    // on value 1, the first entry.
    selection.mEntries = {{1, QStringLiteral("one"), QStringLiteral("One"), QString()},
                          {2, QStringLiteral("two"), QStringLiteral("Two"), QStringLiteral("x")}};
    return selection;
}

TEST(ParameterValueRange, DefaultsAndTextForms)
{
    ParameterValueRange range(7, QStringLiteral("Gain"), 0.5);
    EXPECT_EQ(range.mPid, 7);
    EXPECT_EQ(range.mName, QStringLiteral("Gain"));
    EXPECT_EQ(range.mValue, QVariant(0.5));
    EXPECT_EQ(range.mMinimum, 0.0);
    EXPECT_EQ(range.mMaximum, 0.0);
    EXPECT_EQ(range.mStep, 1.0);
    EXPECT_EQ(range.mDefaultValue, 0.0);
    EXPECT_EQ(range.mDecimals, 0);
    EXPECT_FALSE(range.mReadOnly);
    EXPECT_TRUE(range.mEnabled);

    // mDecimals is still 0 here, so 3.14159 is written without a decimal point.
    EXPECT_EQ(range.ValueToString(3.14159), QStringLiteral("3"));
    range.mDecimals = 2;
    EXPECT_EQ(range.ValueToString(3.14159), QStringLiteral("3.14"));
    EXPECT_EQ(range.ValueToDisplayString(3.14159), QStringLiteral("3.14"));
    // The variant holds text; it is converted to a double before formatting, which pads 2.5 to two
    // decimals.
    EXPECT_EQ(range.ValueToString(QStringLiteral("2.5")), QStringLiteral("2.50"));

    const struct
    {
        const char* text;
        double value;
    } readings[] = {{"abc", 0.0}, {"2.75", 2.75}, {"-4", -4.0}, {"", 0.0}};
    for (const auto& reading : readings)
    {
        range.FromString(QString::fromLatin1(reading.text));
        EXPECT_EQ(range.mValue.userType(), QMetaType::Double) << reading.text;
        EXPECT_EQ(range.mValue.toDouble(), reading.value) << reading.text;
    }
}

TEST(ParameterClasses, OnlyModeZeroIsSupported)
{
    std::unique_ptr<ParameterInterface> parameters[] = {
        std::make_unique<ParameterValueRange>(1, QString(), 0),
        std::make_unique<ParameterEntrySelection>(1, QString(), 0),
        std::make_unique<ParameterValueSelection>(1, QString(), 0),
        std::make_unique<ParameterString>(1, QString(), QString()),
        std::make_unique<ParameterPath>(1, QString(), QString()),
        std::make_unique<ParameterGroup>(1, QString(), true)};
    for (const auto& rpParameter : parameters)
    {
        EXPECT_TRUE(rpParameter->IsSupportedForProcessing(0));
        EXPECT_FALSE(rpParameter->IsSupportedForProcessing(1));
        // A negative mode is tried as well, so a check such as "mode below 1" would not pass.
        EXPECT_FALSE(rpParameter->IsSupportedForProcessing(-1));
    }
}

TEST(ParameterEntrySelection, KeysAndDisplayTexts)
{
    ParameterEntrySelection selection = MakeOneTwo();
    EXPECT_EQ(selection.ValueToString(2), QStringLiteral("two"));
    // The double 2.0 must find the entry whose value is the int 2: the lookup goes by number, not
    // by the type inside the variant.
    EXPECT_EQ(selection.ValueToString(2.0), QStringLiteral("two"));
    EXPECT_EQ(selection.ValueToDisplayString(2), QStringLiteral("Two"));
    // No entry has the value 3, so both text forms give their fallback word instead of an empty
    // string.
    EXPECT_EQ(selection.ValueToString(3), QStringLiteral("unknown"));
    EXPECT_EQ(selection.ValueToDisplayString(3), QStringLiteral("Unknown"));

    selection.FromString(QStringLiteral("two"));
    EXPECT_EQ(selection.mValue, QVariant(2));
    // An unknown key leaves the value at 2, unlike ParameterValueRange, where unreadable text
    // stores 0.0.
    selection.FromString(QStringLiteral("three"));
    EXPECT_EQ(selection.mValue, QVariant(2));
    selection.FromString(QStringLiteral("Two")); // keys match exactly
    EXPECT_EQ(selection.mValue, QVariant(2));

    // Two entries now share the key "two" with the values 2 and 9; the later one must win.
    selection.mEntries.append({9, QStringLiteral("two"), QStringLiteral("Nine"), QString()});
    selection.FromString(QStringLiteral("two"));
    EXPECT_EQ(selection.mValue, QVariant(9));
}

TEST(ParameterEntrySelection, EntriesCompareByValue)
{
    ParameterEntrySelection left = MakeOneTwo();
    ParameterEntrySelection right = MakeOneTwo();
    // Changed keys and display texts do not affect equality; the values and the number of entries
    // do.
    right.mEntries[0].key = QStringLiteral("uno");
    right.mEntries[1].displayText = QStringLiteral("Zwei");
    EXPECT_TRUE(left == right);

    right.mEntries[1].value = 3;
    EXPECT_FALSE(left == right);
    // The value goes back to 2 first, so that the missing entry alone can cause the difference.
    right.mEntries[1].value = 2;
    right.mEntries.removeLast();
    EXPECT_FALSE(left == right);
}

TEST(ParameterComparison, BaseComparisonIgnoresDerivedMembers)
{
    ParameterValueRange left(3, QStringLiteral("Level"), 1.0);
    // The int 1 against the double 1.0 on the left: the base comparison is expected to treat them
    // as the same value.
    ParameterValueRange right(3, QStringLiteral("Level"), 1);
    right.mMinimum = -5;
    right.mMaximum = 5;
    right.mStep = 0.5;
    right.mDefaultValue = 2;
    right.mDecimals = 3;
    const ParameterInterface& rLeftBase = left;
    // The static type of rLeftBase is ParameterInterface, so the overload for the base members
    // runs and finds them equal. With left itself the ParameterValueRange overload is the better
    // match and sees the differing bounds, step, default and decimals.
    EXPECT_TRUE(rLeftBase == right);
    EXPECT_FALSE(left == right);

    // each base member counts
    right = ParameterValueRange(3, QStringLiteral("Level"), 1.0);
    EXPECT_TRUE(left == right);
    // The unary plus turns each lambda into a plain function pointer. Without it each lambda has a
    // type of its own and the braced list has no common element type to deduce.
    const auto changes = {+[](ParameterValueRange& r) { r.mPid = 4; },
                          +[](ParameterValueRange& r) { r.mName = QStringLiteral("level"); },
                          +[](ParameterValueRange& r) { r.mValue = 1.5; },
                          +[](ParameterValueRange& r) { r.mReadOnly = true; },
                          +[](ParameterValueRange& r) { r.mEnabled = false; },
                          +[](ParameterValueRange& r) { r.mStep = std::nan(""); }};
    for (const auto& change : changes)
    {
        // Each round starts from a new copy of left, so exactly one member differs at a time.
        ParameterValueRange changed = left;
        change(changed);
        EXPECT_FALSE(left == changed);
    }
    // NaN is unequal to itself, and operator== has no shortcut for comparing an object with
    // itself, so the result is false.
    ParameterValueRange notANumber = left;
    notANumber.mMinimum = std::nan("");
    EXPECT_FALSE(notANumber == notANumber);

    // assigning through the base type copies the base members only
    ParameterValueRange target(9, QString(), 0);
    target.mMaximum = 42;
    // The cast leaves only the base assignment to choose from: target takes Pid 3 from right but
    // keeps its maximum of 42, although right has 0.
    static_cast<ParameterInterface&>(target) = right;
    EXPECT_EQ(target.mPid, 3);
    EXPECT_EQ(target.mMaximum, 42.0);
}

TEST(ParameterClone, EveryClassClonesItsOwnMembers)
{
    // The sources get values other than the constructor defaults, so that the comparisons below
    // can notice a member that Clone left out.
    ParameterEntrySelection entries = MakeOneTwo();
    entries.mMaximum = 2;
    entries.mReadOnly = true;

    ParameterValueSelection values(6, QStringLiteral("Rate"), 20);
    values.mAllowedValues = {10, 20, 30};
    values.mDecimals = 1;
    values.mEnabled = false;

    ParameterPath path(8, QStringLiteral("File"), QStringLiteral("/a/b.txt"));
    path.mFilters = QStringList{QStringLiteral("*.txt")};
    path.mDialogTitle = QStringLiteral("Pick");

    // Clone returns an object the caller owns, hence the smart pointers.
    std::unique_ptr<ParameterInterface> entriesCopy(entries.Clone());
    std::unique_ptr<ParameterInterface> valuesCopy(values.Clone());
    std::unique_ptr<ParameterInterface> pathCopy(path.Clone());

    // The cast confirms the class of the copy and gives the comparison an operand of the derived
    // type; through the base type only the base members would be compared.
    ASSERT_NE(dynamic_cast<ParameterEntrySelection*>(entriesCopy.get()), nullptr);
    EXPECT_TRUE(entries == *dynamic_cast<ParameterEntrySelection*>(entriesCopy.get()));
    EXPECT_EQ(dynamic_cast<ParameterEntrySelection*>(entriesCopy.get())->mEntries.at(1).extraText, "x");
    ASSERT_NE(dynamic_cast<ParameterValueSelection*>(valuesCopy.get()), nullptr);
    EXPECT_TRUE(values == *dynamic_cast<ParameterValueSelection*>(valuesCopy.get()));
    ASSERT_NE(dynamic_cast<ParameterPath*>(pathCopy.get()), nullptr);
    EXPECT_TRUE(path == *dynamic_cast<ParameterPath*>(pathCopy.get()));

    ParameterValueSelection otherValues = values;
    // Only the last allowed value changes, from 30 to 40, so the loop over the list has to reach
    // its end to notice it.
    otherValues.mAllowedValues[2] = 40;
    EXPECT_FALSE(values == otherValues);
    ParameterPath otherPath = path;
    otherPath.mDialogTitle.clear();
    EXPECT_FALSE(path == otherPath);

    // ParameterPath inherits the text conversions of ParameterString, so the path is stored and
    // returned as it was given.
    path.FromString(QStringLiteral("/c/d"));
    EXPECT_EQ(path.mValue, QVariant(QStringLiteral("/c/d")));
    EXPECT_EQ(path.ValueToString(path.mValue), QStringLiteral("/c/d"));
}

TEST(ParameterFacade, CopiesDeeplyAndIgnoresEmptySources)
{
    // The raw pointer is kept to compare addresses: it shows below whether the facade still holds
    // the same object.
    auto* pRange = new ParameterValueRange(4, QStringLiteral("A"), 1.0);
    ParameterFacade facade(pRange);
    ParameterFacade copy(facade);
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_NE(copy.Get(), facade.Get());
    copy->mValue = 2.0;
    EXPECT_EQ(facade->mValue, QVariant(1.0));

    // Assigning an empty facade is expected to leave the target alone, not to clear it; the
    // self-assignment that follows must keep the object too.
    facade = ParameterFacade();
    EXPECT_EQ(facade.Get(), pRange);
    ParameterFacade& rSame = facade;
    facade = rSame;
    EXPECT_EQ(facade.Get(), pRange);

    // A filled source is copied by content: facade takes over the value 2.0 but does not share the
    // object with copy.
    facade = copy;
    EXPECT_NE(facade.Get(), copy.Get());
    EXPECT_EQ(facade->mValue, QVariant(2.0));

    ParameterFacade empty;
    EXPECT_EQ(empty.GetPid(), -1);
    EXPECT_TRUE(ParameterFacade(empty).IsEmpty());

    // A parameter that is no group yields a list with one copy of itself.
    const QList<ParameterFacade> ofRange = copy.GetContents(true);
    ASSERT_EQ(ofRange.size(), 1);
    EXPECT_NE(ofRange.at(0).Get(), copy.Get());
    EXPECT_TRUE(*ofRange.at(0).As<ParameterValueRange>() == *copy.As<ParameterValueRange>());
    // An empty facade gives a list with one empty entry, not an empty list, so a loop over the
    // result has to check IsEmpty() before using an entry.
    const QList<ParameterFacade> ofEmpty = empty.GetContents(false);
    ASSERT_EQ(ofEmpty.size(), 1);
    EXPECT_TRUE(ofEmpty.at(0).IsEmpty());
}

TEST(ParameterFacade, TravelsInVariants)
{
    // Registration comes before the lookups by name at the end, which can find only names the
    // meta-type system already knows.
    RegisterMetaTypes();
    const QVariant variant = QVariant::fromValue(ParameterFacade(new ParameterString(3, "S", "text")));
    const ParameterFacade back = variant.value<ParameterFacade>();
    ASSERT_FALSE(back.IsEmpty());
    EXPECT_EQ(back->mValue, QVariant(QStringLiteral("text")));
    // Pid is a typedef of qint32, so its name has to resolve to the meta type of that integer and
    // not to a separate one.
    EXPECT_EQ(QMetaType::fromName("VyxRaw::Pid"), QMetaType::fromType<Pid>());
    EXPECT_EQ(QMetaType::fromName("VyxRaw::ParameterFacade"), QMetaType::fromType<ParameterFacade>());
}

} // namespace
