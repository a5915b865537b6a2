/*
 * Looks up and changes sorted columns by a linear search on the column's logical index. The
 * queries and the flip all go through FindSection, whose end iterator means "not listed". An
 * entry's position is its priority and says nothing about its section number.
 */
#include "vyxcore/runtime/MultiSortHeaderData.h"

#include <algorithm>
#include <cstdio>

namespace VyxCore
{
namespace MultiSortHeaderData
{

bool SortedSectionsList::IsSectionSorted(int section) const
{
    return FindSection(section) != cend();
}

SortedSectionsList::const_iterator SortedSectionsList::FindSection(int section) const
{
    return std::find_if(cbegin(), cend(),
                        [section](const SortedSection& entry) { return entry.section == section; });
}

SortedSectionsList::iterator SortedSectionsList::FindSection(int section)
{
    return std::find_if(begin(), end(),
                        [section](const SortedSection& entry) { return entry.section == section; });
}

int SortedSectionsList::SortOrder(int section) const
{
    const const_iterator it = FindSection(section);
    // The cast relies on Qt numbering ascending 0 and descending 1, which leaves -1 free for "not
    // listed".
    return it == cend() ? -1 : static_cast<int>(it->order);
}

bool SortedSectionsList::AlterSortOrder(int section)
{
    const iterator it = FindSection(section);
    if (it == end())
    {
        return false;
    }
    // Written through the iterator, so the entry keeps its place and with it its priority.
    it->order = it->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    return true;
}

void SortedSectionsList::Dump() const
{
    std::printf("---- start dumping SortedSectionsList ----\n");
    int position = 0;
    for (const SortedSection& entry : *this)
    {
        std::printf("%d: Section: %d Order: %d\n", position++, entry.section, static_cast<int>(entry.order));
    }
    std::printf("-----------------------------------------\n");
    std::fflush(stdout);
}

} // namespace MultiSortHeaderData
} // namespace VyxCore
