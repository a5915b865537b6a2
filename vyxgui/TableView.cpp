#include "vyxgui/TableView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "vyxstyle/VYXColors.h"

namespace VyxGui
{
namespace
{
const int kDropIndicatorWidth = 3;
}

TableView::TableView(bool sortable, QWidget* parent)
    : QTableView(parent), mDropIndicatorRow(-1), mRowMovingEnabled(false), mPressedOnSelection(false),
      mMovingStarted(false), mLastRow(-1)
{
    // The headers' empty area shows the table's base colour instead of the window's.
    QPalette headerPalette = palette();
    headerPalette.setBrush(QPalette::All, QPalette::Window, QBrush(headerPalette.color(QPalette::Base)));

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setWordWrap(false);

    QHeaderView* vertical = verticalHeader();
    vertical->setPalette(headerPalette);
    vertical->setContextMenuPolicy(Qt::CustomContextMenu);
    vertical->setSectionResizeMode(QHeaderView::ResizeToContents);
    vertical->setHighlightSections(false);

    QHeaderView* horizontal = horizontalHeader();
    horizontal->setPalette(headerPalette);
    horizontal->setContextMenuPolicy(Qt::CustomContextMenu);
    horizontal->setSortIndicatorShown(sortable);
    horizontal->setHighlightSections(false);

    if (sortable)
    {
        // A press on a column header sorts; it must not select the column as well.
        disconnect(horizontal, SIGNAL(sectionPressed(int)), nullptr, nullptr);
        connect(horizontal, &QHeaderView::sectionClicked, this,
                [this](int column) { sortByColumn(column, horizontalHeader()->sortIndicatorOrder()); });
    }

    connect(horizontal, &QWidget::customContextMenuRequested, this, &TableView::CustomMenuHorizontal);
    connect(vertical, &QWidget::customContextMenuRequested, this, &TableView::CustomMenuVertical);
}

void TableView::SetRowMovingEnabled(bool enabled)
{
    mRowMovingEnabled = enabled;
}

void TableView::SetDropIndicatorRow(int row)
{
    if (row == mDropIndicatorRow)
    {
        return;
    }
    mDropIndicatorRow = row;
    viewport()->update();
}

void TableView::ContextMenuTable(QWidget*, const QPoint&, const QModelIndex&) {}

void TableView::ContextMenuHeader(QWidget*, Qt::Orientation, const QPoint&, int) {}

void TableView::CustomMenuVertical(const QPoint& rPos)
{
    QHeaderView* header = verticalHeader();
    ContextMenuHeader(header, Qt::Vertical, rPos, header->logicalIndexAt(rPos));
}

void TableView::CustomMenuHorizontal(const QPoint& rPos)
{
    QHeaderView* header = horizontalHeader();
    ContextMenuHeader(header, Qt::Horizontal, rPos, header->logicalIndexAt(rPos));
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    // The owner decides what these keys do; Select All in particular selects nothing here.
    if (event->matches(QKeySequence::Delete))
    {
        emit DeletePressed();
    }
    else if (event->matches(QKeySequence::SelectAll))
    {
        emit SelectAllPressed();
    }
    else if (event->matches(QKeySequence::Refresh))
    {
        emit RefreshPressed();
    }
    else
    {
        QTableView::keyPressEvent(event);
    }
}

void TableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (mDropIndicatorRow == -1)
    {
        return;
    }
    int y = rowViewportPosition(mDropIndicatorRow);
    if (y < 0)
    {
        // No such row, as for one past the last: the line goes under the last row.
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        y = rows != 0 ? rowViewportPosition(mDropIndicatorRow - 1) + rowHeight(mDropIndicatorRow - 1) : 0;
    }
    QPainter painter(viewport());
    painter.setPen(QPen(VYXColors::BrushVYX, kDropIndicatorWidth));
    painter.drawLine(0, y, viewport()->width(), y);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    if (mRowMovingEnabled && event->button() == Qt::LeftButton)
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        mPressedOnSelection = selectionModel() && selectionModel()->selection().contains(index);
        if (mPressedOnSelection)
        {
            mMovingStarted = false;
            mLastRow = index.row();
        }
    }
    QTableView::mousePressEvent(event);
}

void TableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!mPressedOnSelection)
    {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // The block of selected rows is being dragged: no rubber band, no drag selection.
    const int row = indexAt(event->position().toPoint()).row();
    if (row == mLastRow)
    {
        return;
    }
    if (!mMovingStarted)
    {
        mMovingStarted = true;
        // the owner may answer by deleting the table
        const QPointer<TableView> self(this);
        emit ItemMovingStarted();
        if (!self)
        {
            return;
        }
    }
    const int delta = row - mLastRow;
    mLastRow = row;
    emit ItemMoving(delta);
}

void TableView::mouseReleaseEvent(QMouseEvent* event)
{
    bool endsDrag = false;
    if (event->button() == Qt::LeftButton)
    {
        endsDrag = mMovingStarted;
        if (mMovingStarted)
        {
            const QPointer<TableView> self(this);
            emit ItemMovingFinished();
            if (!self)
            {
                return;
            }
        }
        mMovingStarted = false;
        mPressedOnSelection = false;
        mLastRow = -1;
    }
    if (!endsDrag)
    {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    // The dragged rows end under the pointer (moved along by the owner, or back where they
    // started), so the ordinary handling would take the release for a click on a selected item
    // and open an editor on it, and without that editor it selects the one row under the
    // pointer instead of the block.
    const EditTriggers triggers = editTriggers();
    setEditTriggers(triggers & ~QAbstractItemView::SelectedClicked);
    mEndingDrag = true;
    QTableView::mouseReleaseEvent(event);
    mEndingDrag = false;
    setEditTriggers(triggers);
}

QItemSelectionModel::SelectionFlags TableView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const
{
    if (mEndingDrag)
    {
        return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

void TableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event)
    {
        ContextMenuTable(viewport(), event->pos(), indexAt(event->pos()));
    }
}

} // namespace VyxGui
