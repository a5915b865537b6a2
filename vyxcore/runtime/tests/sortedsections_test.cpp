/*
 * Checks lookup, flipping, dumping and QVariant transport of the sorted columns. The tests work on
 * a two-entry sample built anew by each call, so changes in one test do not reach another.
 */
#include <QVariant>

#include <gtest/gtest.h>

#include "vyxcore/runtime/MultiSortHeaderData.h"

using VyxCore::MultiSortHeaderData::SortedSection;
using VyxCore::MultiSortHeaderData::SortedSectionsList;

namespace
{

SortedSectionsList Sample()
{
    // The higher section comes first, so a list ordered by section number instead of priority
    // would fail the checks.
    return {SortedSection(4, Qt::DescendingOrder), SortedSection(1, Qt::AscendingOrder)};
}

TEST(SortedSectionsList, LooksUpListedAndAbsentColumns)
{
    SortedSectionsList list = Sample();
    EXPECT_TRUE(list.IsSectionSorted(4));
    EXPECT_FALSE(list.IsSectionSorted(2));
    // The distance is the position in the list, here the second entry.
    EXPECT_EQ(list.FindSection(1) - list.begin(), 1);
    EXPECT_EQ(list.FindSection(2), list.end());
    // The const reference selects the const overload of FindSection, which the calls above do not
    // reach.
    const SortedSectionsList& constant = list;
    EXPECT_EQ(constant.FindSection(4), constant.cbegin());
    EXPECT_EQ(constant.FindSection(7), constant.cend());
    EXPECT_EQ(list.SortOrder(4), 1);
    EXPECT_EQ(list.SortOrder(1), 0);
    EXPECT_EQ(list.SortOrder(2), -1);
}

TEST(SortedSectionsList, AlterSortOrderFlipsInPlaceOrRefuses)
{
    SortedSectionsList list = Sample();
    EXPECT_TRUE(list.AlterSortOrder(4));
    EXPECT_TRUE(list.AlterSortOrder(1));
    // Comparing whole lists also proves that the flips left the priorities alone.
    EXPECT_EQ(list, SortedSectionsList(
                        {SortedSection(4, Qt::AscendingOrder), SortedSection(1, Qt::DescendingOrder)}));

    EXPECT_FALSE(list.AlterSortOrder(3));
    // A refused column must not be added either.
    EXPECT_EQ(list.size(), 2);
}

TEST(SortedSectionsList, DumpWritesOneLinePerEntryBetweenMarkers)
{
    testing::internal::CaptureStdout();
    Sample().Dump();
    // An empty list still prints both markers, with nothing between them.
    SortedSectionsList().Dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "---- start dumping SortedSectionsList ----\n"
                                                      "0: Section: 4 Order: 1\n"
                                                      "1: Section: 1 Order: 0\n"
                                                      "-----------------------------------------\n"
                                                      "---- start dumping SortedSectionsList ----\n"
                                                      "-----------------------------------------\n");
}

TEST(SortedSectionsList, TravelsInAVariant)
{
    // Signals carry the list by value, queued ones through QVariant.
    const QVariant carried = QVariant::fromValue(Sample());
    // value() returns an empty list when the stored type does not match, so the comparison with a
    // filled sample would reveal it.
    EXPECT_EQ(carried.value<SortedSectionsList>(), Sample());
}

} // namespace
