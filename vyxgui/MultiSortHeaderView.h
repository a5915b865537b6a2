#pragma once

#include <QHeaderView>

#include "vyxcore/runtime/MultiSortHeaderData.h"

namespace VyxGui
{

// Horizontal header that keeps an ordered list of sorted columns. A click sorts by one column,
// a control-click adds a column or flips its direction, a double click clears the list; every
// change is published as the whole list, and the owner sorts its model. Sorted columns show an
// arrow, and their priority when more than one is sorted.
class MultiSortHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit MultiSortHeaderView(QWidget* parent = nullptr);

    // add: a listed column flips in place, a new one is appended; otherwise the list is replaced.
    void SetSortedSection(int section, Qt::SortOrder order, bool add);
    const VyxCore::MultiSortHeaderData::SortedSectionsList& SortedSections() const { return mSortedSections; }

    // New columns are appended only while the list is shorter than this.
    void SetMaximumSortedSections(int maximum);
    int MaximumSortedSections() const { return mMaximumSortedSections; }

signals:
    void SortedSectionsChanged(const VyxCore::MultiSortHeaderData::SortedSectionsList& rSortedSections);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VyxCore::MultiSortHeaderData::SortedSectionsList mSortedSections;
    int mMaximumSortedSections;
};

} // namespace VyxGui
