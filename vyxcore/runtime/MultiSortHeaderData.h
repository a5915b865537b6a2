#pragma once

#include <QList>
#include <QMetaType>
#include <Qt>

namespace VyxCore
{
namespace MultiSortHeaderData
{

// One sorted column: its logical index and its direction.
struct SortedSection
{
    SortedSection() = default;
    SortedSection(int sectionIndex, Qt::SortOrder sortOrder) : section(sectionIndex), order(sortOrder) {}

    bool operator==(const SortedSection& other) const
    {
        return section == other.section && order == other.order;
    }
    bool operator!=(const SortedSection& other) const { return !(*this == other); }

    int section = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// The sorted columns by priority: the first entry is the primary key. A column occurs at most
// once; the header that owns the list keeps it so.
class SortedSectionsList : public QList<SortedSection>
{
public:
    using QList<SortedSection>::QList;

    bool IsSectionSorted(int section) const;
    const_iterator FindSection(int section) const;
    iterator FindSection(int section);
    // 0 ascending, 1 descending, -1 when the column is not listed.
    int SortOrder(int section) const;
    // Flips the column's direction in place; false when it is not listed.
    bool AlterSortOrder(int section);
    // Writes the list to standard output, for debugging.
    void Dump() const;
};

} // namespace MultiSortHeaderData
} // namespace VyxCore

Q_DECLARE_METATYPE(VyxCore::MultiSortHeaderData::SortedSection)
Q_DECLARE_METATYPE(VyxCore::MultiSortHeaderData::SortedSectionsList)
