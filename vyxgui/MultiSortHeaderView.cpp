/*
 * Turns left presses on a header into changes of the sorted list and paints that list over the
 * stock header. Presses go through SetSortedSection, which changes the list, requests a repaint
 * and then emits the list; a double click empties it directly. Painting walks the list in order,
 * so an entry's position is also the number drawn beside its arrow. Slots may delete the header
 * during the signal, so both mouse handlers check that it still exists before calling the base
 * class.
 */
#include "vyxgui/MultiSortHeaderView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPolygon>

#include <limits>

#include "vyxstyle/VYXColors.h"

namespace VyxGui
{
namespace
{
// Pixels at either end of a section that belong to the resize grip, not to a sort click.
const int kGripWidth = 3;
// The arrow sits this far right of the label's start.
const int kArrowOffset = 16;
const int kNumberOffsetX = 6;
const int kNumberOffsetY = 4;
} // namespace

using VyxCore::MultiSortHeaderData::SortedSection;

// The largest int as limit means that, in effect, columns can be added without bound until
// SetMaximumSortedSections lowers it.
MultiSortHeaderView::MultiSortHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), mMaximumSortedSections(std::numeric_limits<int>::max())
{
}

void MultiSortHeaderView::SetMaximumSortedSections(int maximum)
{
    mMaximumSortedSections = maximum;
}

// The order argument counts only for a section not yet in the list; a listed one flips whatever is
// passed. Section -1 without add empties the list.
void MultiSortHeaderView::SetSortedSection(int section, Qt::SortOrder order, bool add)
{
    if (mSortedSections.IsSectionSorted(section))
    {
        if (add)
        {
            mSortedSections.AlterSortOrder(section);
        }
        else
        {
            // The column stays alone, with its former direction flipped.
            const Qt::SortOrder former = mSortedSections.FindSection(section)->order;
            // The direction has to be read before this, because clearing drops the entry that
            // holds it.
            mSortedSections.clear();
            mSortedSections.append(SortedSection(section, former == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                       : Qt::AscendingOrder));
        }
    }
    else if (add)
    {
        // A refused addition returns without repaint or signal. With a maximum of 2 and two sorted
        // columns, adding a third does nothing, though either listed column can still be flipped.
        if (section < 0 || mSortedSections.size() >= mMaximumSortedSections)
        {
            return;
        }
        mSortedSections.append(SortedSection(section, order));
    }
    else
    {
        // Clearing first means the limit is compared with a size of 0, so a maximum of 1 or more
        // admits the new column.
        mSortedSections.clear();
        if (section >= 0 && mSortedSections.size() < mMaximumSortedSections)
        {
            mSortedSections.append(SortedSection(section, order));
        }
    }
    viewport()->update();
    // This stays the last statement: a slot may delete the header, after which no member can be
    // touched.
    emit SortedSectionsChanged(mSortedSections);
}

void MultiSortHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const int x = event->position().toPoint().x();
        // This is -1 for a press beyond the last section. A plain press there empties the list,
        // while one with Control leaves it alone.
        const int section = logicalIndexAt(x);
        const int start = sectionViewportPosition(section);
        const int size = sectionSize(section);
        // For a section starting at 100 with size 80, presses at 100 to 102 and from 177 on belong
        // to the grip, and 103 to 176 sort.
        const bool onGrip =
            (start <= x && x < start + kGripWidth) || (start + size - kGripWidth <= x && x <= start + size);
        if (!onGrip)
        {
            // the owner may answer the signal by deleting the header
            const QPointer<MultiSortHeaderView> self(this);
            SetSortedSection(section, Qt::AscendingOrder, event->modifiers().testFlag(Qt::ControlModifier));
            if (!self)
            {
                return;
            }
        }
    }
    QHeaderView::mousePressEvent(event);
}

void MultiSortHeaderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        // The first click of the double click has sorted already; the pair ends unsorted.
        mSortedSections.clear();
        viewport()->update();
        const QPointer<MultiSortHeaderView> self(this);
        emit SortedSectionsChanged(mSortedSections);
        if (!self)
        {
            return;
        }
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void MultiSortHeaderView::paintEvent(QPaintEvent* event)
{
    // The base class paints first so that the arrows end up on top of the section backgrounds.
    QHeaderView::paintEvent(event);
    if (!model())
    {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(QPen(VYXColors::VYXGrey125, 0));
    painter.setBrush(QBrush(VYXColors::VYXGrey125));
    const QFontMetrics metrics(font());
    const int height = this->height();
    int number = 1;
    for (const SortedSection& entry : mSortedSections)
    {
        const QString label = model()->headerData(entry.section, orientation(), Qt::DisplayRole).toString();
        const int labelWidth = metrics.boundingRect(label).width();
        const int start = sectionViewportPosition(entry.section);
        const int size = sectionSize(entry.section);
        // A long label in a narrow column pushes the arrow out of the section: clip it away.
        painter.setClipRect(QRect(QPoint(start + 1, 1), QPoint(start + size - 2, height - 2)));

        // With start 100, a label 40 wide and a height of 24, x is 156 and y is 12. The ascending
        // arrow then has its base at y 15 and its tip at 11; the descending one has its base at 9
        // and its tip at 12.
        const int x = start + labelWidth + kArrowOffset;
        const int y = 1 + (height - 2) / 2;
        QPolygon arrow;
        if (entry.order == Qt::AscendingOrder)
        {
            arrow << QPoint(x - 3, y + 3) << QPoint(x + 3, y + 3) << QPoint(x, y - 1);
        }
        else
        {
            arrow << QPoint(x - 3, y - 3) << QPoint(x + 3, y - 3) << QPoint(x, y);
        }
        painter.drawPolygon(arrow, Qt::WindingFill);
        if (mSortedSections.size() >= 2)
        {
            painter.drawText(QPoint(x + kNumberOffsetX, y + kNumberOffsetY),
                             QStringLiteral("%1").arg(number));
        }
        ++number;
    }
}

} // namespace VyxGui
