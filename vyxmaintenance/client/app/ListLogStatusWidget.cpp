#include "vyxmaintenance/client/app/ListLogStatusWidget.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"
#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"
#include "vyxmaintenance/client/commands/ReceivingTransfers.h"
#include "vyxstyle/BaseStyle.h"

namespace vyxmaintenance
{

namespace
{
// The task table. The kind, progress and state columns take the width of their widest cell; the
// details, the stretched last column, take the rest, and a row whose details do not fit grows to
// show them wrapped, so that a long detail such as the name a package was stored under is read
// whole; the other rows keep the usual height. The view scrolls by pixels, so that a row taller
// than the view is read whole too.
//
// A page holds tens of thousands of rows and a poll may change every one: each text of a column is
// measured once, not laid out again by the header at every change; the columns are fitted once per
// round of changes over the rows a header would measure, and to every row in view as it is
// painted. The rows are fitted as they are painted, those in view and the last screenful, which
// sets the scroll range; a row out of view keeps its height until it comes into view. Qt places
// the view around a row and pages with the heights the rows have, so those it is about to count
// with are fitted first.
//
// What the user reads stays where it is while the rows change: through a poll, a fitting of rows
// or a resize, the row at the top of the view keeps its place on the screen (a row in view that
// grows pushes what is below it), a view at its end stays at its end, and a current row whole in
// view stays whole in view. Where the rows before the one read leave, it keeps its place and the
// rows that come into view above it, of any height once painted, do not move it, nor does a new
// width or font, however many rows it wraps anew, until the user moves the view; where the view
// moves to keep a current row whole, the row read goes back to its place once both fit there
// again. Where the row read leaves in turn, the rows above it keep their places and the row after
// them takes its place, read from then on, also a row listed there anew. A row in view above it
// whose height changes with what it shows moves what is below it, as any row in view does. A row
// taller than the view is read by keyboard a view at a time.
class TaskTableView : public QTableView
{
public:
    // How many rows after and before the current one may take its place.
    static constexpr int kFollowers = 64;

    explicit TaskTableView(QWidget* parent) : QTableView(parent)
    {
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        mFitColumns.setSingleShot(true);
        mFitColumns.setInterval(0);
        connect(&mFitColumns, &QTimer::timeout, this, [this] { FitColumns(); });
    }

    void setModel(QAbstractItemModel* model) override
    {
        for (const QMetaObject::Connection& connection : mModelConnections)
        {
            disconnect(connection);
        }
        mModelConnections.clear();
        QTableView::setModel(model);
        if (model)
        {
            // A change of the rows' layout leaves the columns as they are: the column header would
            // take their widths apart and stretch the details anew, which paints the table again.
            disconnect(model, &QAbstractItemModel::layoutAboutToBeChanged, horizontalHeader(), nullptr);
            disconnect(model, &QAbstractItemModel::layoutChanged, horizontalHeader(), nullptr);
            const auto refit = [this]
            {
                if (!mFitColumns.isActive())
                {
                    mFitColumns.start();
                }
            };
            const auto hold = [this] { HoldForChange(); };
            const auto changed = [this, refit]
            {
                refit();
                mRowsChanged = true;
                if (mChanges == 0)
                {
                    Restore();
                }
            };
            const auto relay = [this, model]
            {
                HoldForChange();
                mHeld.AboutToRelay(*model);
            };
            const auto relaid = [this, changed]
            {
                mHeld.Relaid();
                // Qt lays every row out again, at once rather than after the next paint, which it
                // would repeat.
                executeDelayedItemsLayout();
                changed();
            };
            mModelConnections = {connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, hold),
                                 connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, hold),
                                 connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, relay),
                                 connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, relay),
                                 connect(model, &QAbstractItemModel::modelAboutToBeReset, this, hold),
                                 connect(model, &QAbstractItemModel::rowsInserted, this,
                                         [this, changed](const QModelIndex&, int first, int last)
                                         {
                                             mHeld.Inserted(first, last);
                                             changed();
                                         }),
                                 connect(model, &QAbstractItemModel::rowsRemoved, this,
                                         [this, changed](const QModelIndex&, int first, int last)
                                         {
                                             mHeld.Removed(first, last);
                                             changed();
                                         }),
                                 connect(model, &QAbstractItemModel::dataChanged, this, refit),
                                 connect(model, &QAbstractItemModel::modelReset, this,
                                         [this, changed]
                                         {
                                             mHeld.Gone();
                                             changed();
                                         }),
                                 connect(model, &QAbstractItemModel::layoutChanged, this, relaid),
                                 connect(model, &QAbstractItemModel::rowsMoved, this, relaid)};
        }
        mFitColumns.start();
    }

    // Around changes of the model made together (a poll): the view keeps its place through all of
    // them, as through one.
    void BeginChanges()
    {
        HoldForChange();
        ++mChanges;
    }
    void EndChanges()
    {
        // Rows changed in place keep their heights until they are painted.
        if (--mChanges == 0 && mRowsChanged)
        {
            Restore();
        }
        else if (mChanges == 0)
        {
            mHeld = Place();
            mHolding = false;
        }
    }

    // Wherever Qt places the row, the rows in view now and those that may be shown with it have
    // their painted heights first, and the scroll range counts with them. Moving up onto a row
    // taller than the view shows its end, where reading it upwards begins.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        if (index.isValid() && index.model() == model() &&
            FitRows(
                [&](RowHeights& rows)
                {
                    rows.FitInView();
                    rows.FitAround(index.row());
                }))
        {
            updateGeometries();
        }
        const int room = viewport()->height();
        if (mMovingUp && hint == EnsureVisible && index.isValid() && rowHeight(index.row()) > room)
        {
            verticalScrollBar()->setValue(verticalHeader()->sectionPosition(index.row()) +
                                          rowHeight(index.row()) - room);
            return;
        }
        QTableView::scrollTo(index, hint);
    }

protected:
    // A notch of the wheel scrolls by rows of the usual height. Qt's own step is a share of the
    // view by the rows of the last page, up to a page where a row there is taller than the view:
    // a line cut at the view's edge would then never be shown whole.
    //
    // While Qt lays out the view, the scroll range it sets may move the view, whose rows are then
    // fitted; the range cannot follow them until it is done, so the view's place is restored then.
    void updateGeometries() override
    {
        const bool outermost = !mInGeometries;
        mInGeometries = true;
        QTableView::updateGeometries();
        verticalScrollBar()->setSingleStep(verticalHeader()->defaultSectionSize());
        if (outermost)
        {
            mInGeometries = false;
            if (mLaidOutPlace)
            {
                const Place place = std::move(*mLaidOutPlace);
                mLaidOutPlace.reset();
                RestorePlace(place);
            }
        }
    }

    // Scrolled to its end, the view shows the last rows as painted: their heights set the range first.
    // While rows change, the range may take the view to its end for a moment: its place is put back
    // after, and a view at its end has its last rows fitted as it is painted.
    void verticalScrollbarValueChanged(int value) override
    {
        QTableView::verticalScrollbarValueChanged(value);
        if (!mHolding && value > 0 && value == verticalScrollBar()->maximum())
        {
            FitRows([](RowHeights& rows) { rows.FitLastScreenful(); });
        }
    }

    // A page down goes to the last row that fits into the view below the current one, a page up to
    // the first one above it, and at least to the next row: paging shows every row on its way, also
    // past a row taller than the view.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        if ((action == MovePageDown || action == MovePageUp) && current.isValid() &&
            current.model() == model())
        {
            const int step = action == MovePageDown ? 1 : -1;
            int target = current.row();
            if (FitRows(
                    [&](RowHeights& rows)
                    {
                        target = rows.FitPage(current.row() + step, step);
                        rows.FitAround(target);
                    }))
            {
                return current.siblingAtRow(target);
            }
        }
        return QTableView::moveCursor(action, modifiers);
    }

    // On a current row taller than the view, the arrows and the page keys go through it a view at a
    // time, a line of the former view kept, before going on to the next row.
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool down = key == Qt::Key_Down || key == Qt::Key_PageDown;
        const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
        const QModelIndex current = currentIndex();
        if ((down || up) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && current.isValid())
        {
            const int room = viewport()->height();
            const int top = rowViewportPosition(current.row());
            const int bottom = top + rowHeight(current.row());
            if (bottom - top > room && top < room && bottom > 0 && (down ? bottom > room : top < 0))
            {
                const int step = std::max(room - fontMetrics().lineSpacing(), 1);
                QScrollBar* bar = verticalScrollBar();
                bar->setValue(down ? bar->value() + std::min(step, bottom - room)
                                   : bar->value() - std::min(step, -top));
                event->accept();
                return;
            }
        }
        mMovingUp = up;
        QTableView::keyPressEvent(event);
        mMovingUp = false;
    }

    // A row read that the view left to keep a current row whole goes back where it belongs as far
    // as the new size lets both be shown.
    void resizeEvent(QResizeEvent* event) override
    {
        Place place = HoldPlace();
        BackWhereItBelongs(place);
        QTableView::resizeEvent(event);
        RestorePlace(place);
    }

    // The kind, progress and state of a row taller than the view are drawn where its part in view
    // begins: they move with the view.
    //
    // While rows change, the view is painted anew whole: its pixels are not moved first.
    void scrollContentsBy(int dx, int dy) override
    {
        QWidget* port = viewport();
        const bool repaint = mHolding && port->updatesEnabled();
        if (repaint)
        {
            port->setUpdatesEnabled(false);
        }
        QTableView::scrollContentsBy(dx, dy);
        if (repaint)
        {
            port->setUpdatesEnabled(true);
            port->update();
        }
        const int room = viewport()->height();
        for (int row = std::max(rowAt(0), 0);
             dy != 0 && model() && row < model()->rowCount() && rowViewportPosition(row) < room; ++row)
        {
            if (rowHeight(row) > room)
            {
                viewport()->update();
                break;
            }
        }
    }

    void changeEvent(QEvent* event) override
    {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        {
            mFitColumns.start();
        }
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (mFitColumns.isActive())
        {
            mFitColumns.stop();
            FitColumns();
        }
        const int value = verticalScrollBar()->value();
        FitRows(
            [](RowHeights& rows)
            {
                rows.FitInView();
                rows.FitLastScreenful();
            });
        QTableView::paintEvent(event);
        // Kept in its place, the view shows other pixels than those Qt asked to paint.
        if (verticalScrollBar()->value() != value)
        {
            viewport()->update();
        }
    }

private:
    // Only the details, the stretched last column, can be narrower than their text.
    int DetailsColumn() const { return model() ? model()->columnCount() - 1 : -1; }

    // The widths a header sizing the columns to their contents gives them, over as many rows as it
    // would measure: those in view, then by turns those above and below them.
    void FitColumns()
    {
        const QAbstractItemModel* rows = model();
        if (!rows)
        {
            return;
        }
        const int count = rows->rowCount();
        const int precision = horizontalHeader()->resizeContentsPrecision();
        int top = std::max(rowAt(0), 0);
        int bottom = rowAt(viewport()->height());
        if (!isVisible() || bottom < 0)
        {
            bottom = count - 1;
        }
        ColumnWidths widths(*this);
        int measured = 0;
        for (int row = top; row <= bottom && (precision <= 0 || measured < precision); ++row, ++measured)
        {
            widths.Measure(row);
        }
        for (int above = top - 1, below = bottom + 1;
             (above >= 0 || below < count) && (precision < 0 || measured < precision); ++measured)
        {
            widths.Measure((measured % 2 == 0 && above >= 0) || below >= count ? above-- : below++);
        }
        widths.Apply(false);
    }

    // The widest cell of each column but the details among the rows measured, each text measured
    // once for a font.
    class ColumnWidths
    {
    public:
        explicit ColumnWidths(TaskTableView& view) : mView(view), mColumns(std::max(view.DetailsColumn(), 0))
        {
            mView.initViewItemOption(&mOption);
            if (mOption.font != mView.mWidthsFont || static_cast<int>(mView.mTextWidths.size()) != mColumns)
            {
                mView.mTextWidths.assign(mColumns, QHash<QString, int>());
                mView.mWidthsFont = mOption.font;
            }
            for (QHash<QString, int>& widths : mView.mTextWidths)
            {
                if (widths.size() > 10000)
                {
                    widths.clear();
                }
            }
            mWidest.assign(mColumns, 0);
        }

        void Measure(int row)
        {
            for (int column = 0; column < mColumns; ++column)
            {
                const QModelIndex index = mView.model()->index(row, column);
                const QString text = index.data().toString();
                QHash<QString, int>& widths = mView.mTextWidths[column];
                auto known = widths.constFind(text);
                if (known == widths.constEnd())
                {
                    known = widths.insert(
                        text, mView.itemDelegateForIndex(index)->sizeHint(mOption, index).width());
                }
                mWidest[column] = std::max(mWidest[column], known.value());
            }
        }

        // As the header sizes a column to its contents; a column only grows where asked to. Answers
        // whether a column changed.
        bool Apply(bool growOnly)
        {
            QHeaderView* header = mView.horizontalHeader();
            bool changed = false;
            for (int column = 0; column < mColumns; ++column)
            {
                // A grid line takes a pixel of each cell.
                int width =
                    std::max(mWidest[column] + (mView.showGrid() ? 1 : 0), header->sectionSizeHint(column));
                width = std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize());
                if (width != mView.columnWidth(column) && (!growOnly || width > mView.columnWidth(column)))
                {
                    header->resizeSection(column, width);
                    changed = true;
                }
            }
            return changed;
        }

    private:
        TaskTableView& mView;
        const int mColumns;
        QStyleOptionViewItem mOption;
        std::vector<int> mWidest;
    };

    // Gives rows the height of their details as painted at the details column's width, and measures
    // their cells for the columns' widths. Rows come again with each poll, mostly with the texts they
    // had: each text is laid out once for a width and font.
    class RowHeights
    {
    public:
        RowHeights(TaskTableView& view, ColumnWidths& widths)
            : mView(view), mWidths(widths), mRows(view.model()),
              mDelegate(qobject_cast<const ProgressWidgetDelegate*>(view.itemDelegate())),
              mColumn(view.DetailsColumn()), mCount(mRows ? mRows->rowCount() : 0),
              mUsual(view.verticalHeader()->defaultSectionSize()), mRoom(view.viewport()->height()),
              mHeader(view.verticalHeader()), mUpdates(mHeader->updatesEnabled())
        {
            if (!Ready())
            {
                return;
            }
            // A grid line takes a pixel of each cell.
            const int grid = view.showGrid() ? 1 : 0;
            view.initViewItemOption(&mOption);
            mOption.rect = QRect(0, 0, view.columnWidth(mColumn) - grid, mUsual - grid);
            const bool rewrap =
                mOption.rect.width() != view.mHeightsWidth || mOption.font != view.mHeightsFont;
            view.mRewrapped = view.mRewrapped || rewrap;
            if (rewrap || view.mExtraHeights.size() > 2 * mCount + 1000)
            {
                view.mExtraHeights.clear();
                view.mHeightsWidth = mOption.rect.width();
                view.mHeightsFont = mOption.font;
            }
            // With its updates off, the header does not place every row anew for each one resized.
            mHeader->setUpdatesEnabled(false);
        }
        ~RowHeights()
        {
            if (Ready())
            {
                mHeader->setUpdatesEnabled(mUpdates);
            }
        }

        RowHeights(const RowHeights&) = delete;
        RowHeights& operator=(const RowHeights&) = delete;

        bool Ready() const { return mDelegate && mColumn >= 0 && mCount > 0; }

        // Answers the row's height.
        int Fit(int row, bool measure = true)
        {
            if (measure)
            {
                mWidths.Measure(row);
            }
            const QModelIndex index = mRows->index(row, mColumn);
            const QString text = index.data().toString();
            auto known = mView.mExtraHeights.constFind(text);
            if (known == mView.mExtraHeights.constEnd())
            {
                known = mView.mExtraHeights.insert(text, mDelegate->ExtraTextHeight(mOption, index));
            }
            const int height = mUsual + known.value();
            if (mView.rowHeight(row) != height)
            {
                mView.setRowHeight(row, height);
                mView.mHeightsChanged = true;
            }
            return height;
        }

        // Fits the rows from `first` on, going by `step`, as far as they fit into the view and one
        // more; answers the last that fits, `first` at least, or the row before `first` where there
        // is none.
        int FitPage(int first, int step)
        {
            int last = first - step;
            for (int row = first, filled = 0; row >= 0 && row < mCount; row += step)
            {
                filled += Fit(row);
                if (filled > mRoom && row != first)
                {
                    break;
                }
                last = row;
            }
            return last;
        }

        // The row and the rows a view's height above and below it: whichever of them the view shows
        // the row with.
        void FitAround(int row)
        {
            if (row >= 0 && row < mCount)
            {
                Fit(row);
                FitPage(row - 1, -1);
                FitPage(row + 1, 1);
            }
        }

        // The rows in view with `row` beginning at `y`: those above it up to the top of the view and
        // those from it down to the bottom, each as it will be shown, so that the rows above fill the
        // space above it at their new heights. A row `through` beyond them, which the view is to
        // show whole, is fitted with the rows a view around it, whichever the view shows it with.
        // Only the rows that `stale` names take their heights, any where it is empty.
        void FitInViewAt(int row, int y, int through, const std::function<bool(int)>& stale)
        {
            const auto fit = [&](int at) { return !stale || stale(at) ? Fit(at) : mView.rowHeight(at); };
            int above = row - 1;
            for (int top = y; above >= 0 && top > 0; --above)
            {
                top -= fit(above);
            }
            int below = row;
            for (int bottom = y; below < mCount && bottom < mRoom; ++below)
            {
                bottom += fit(below);
            }
            if (through >= 0 && through < mCount && (through <= above || through >= below))
            {
                fit(through);
                for (int at = through - 1, filled = 0; at >= 0 && filled <= mRoom; --at)
                {
                    filled += fit(at);
                }
                for (int at = through + 1, filled = 0; at < mCount && filled <= mRoom; ++at)
                {
                    filled += fit(at);
                }
            }
        }

        void FitInView()
        {
            int row = std::max(mView.rowAt(0), 0);
            for (int y = mView.rowViewportPosition(row); row < mCount && y < mRoom; ++row)
            {
                y += Fit(row);
            }
        }

        // The rows at the end set the scroll range; only those in view count for the columns.
        void FitLastScreenful()
        {
            for (int last = mCount - 1, below = 0; last >= 0 && below <= mRoom; --last)
            {
                below += Fit(last, false);
            }
        }

    private:
        TaskTableView& mView;
        ColumnWidths& mWidths;
        const QAbstractItemModel* mRows;
        const ProgressWidgetDelegate* mDelegate;
        const int mColumn;
        const int mCount;
        const int mUsual;
        const int mRoom;
        QHeaderView* mHeader;
        const bool mUpdates;
        QStyleOptionViewItem mOption;
    };

    // Rows held by their number: through rows that come and go the numbers follow them (-1: gone),
    // and through a change of the layout they are held as persistent indexes, which only that needs.
    struct HeldRows
    {
        std::vector<int> rows;
        std::vector<QPersistentModelIndex> relaid;

        void Inserted(int first, int last)
        {
            for (int& row : rows)
            {
                row += row >= first ? last - first + 1 : 0;
            }
        }
        void Removed(int first, int last)
        {
            for (int& row : rows)
            {
                row = row < first ? row : row > last ? row - (last - first + 1) : -1;
            }
        }
        void AboutToRelay(const QAbstractItemModel& model)
        {
            relaid.clear();
            for (const int row : rows)
            {
                relaid.emplace_back(row < 0 ? QModelIndex() : model.index(row, 0));
            }
        }
        void Relaid()
        {
            for (size_t i = 0; i < relaid.size(); ++i)
            {
                rows[i] = relaid[i].isValid() ? relaid[i].row() : -1;
            }
            relaid.clear();
        }
        void Gone() { rows.assign(rows.size(), -1); }
    };

    // Where the view stands: the row at its top and where it begins on the screen, whether the view
    // is at its end, and the current row where it is whole in view (a row taller than the view:
    // where any of it is). A view at its end stays there, whatever rows come after the current one.
    //
    // Through changes of the rows it also holds the rows below the top, through the view and a
    // view's height on, then those above it, each with where it begins: where the top row goes, the
    // first of them that stays keeps its place on the screen. And the current row wherever it is,
    // with the rows after it and before it: where it goes, the first of those that stays takes its
    // place as the current row, selected where it was.
    struct Place
    {
        HeldRows marks;
        std::vector<int> markYs;
        std::vector<int> markHeights;
        // The first mark is the row read, below the top of the view; and where it belongs, which
        // differs from where it is shown while the view cannot put it there.
        bool reading = false;
        int readingY = 0;
        bool atEnd = false;
        QPersistentModelIndex current;
        QPersistentModelIndex anyCurrent;
        HeldRows followers;
        int currentColumn = 0;
        bool currentSelected = false;
        bool currentWhole = false;

        void Inserted(int first, int last)
        {
            marks.Inserted(first, last);
            followers.Inserted(first, last);
        }
        void Removed(int first, int last)
        {
            marks.Removed(first, last);
            followers.Removed(first, last);
        }
        void AboutToRelay(const QAbstractItemModel& model)
        {
            marks.AboutToRelay(model);
            followers.AboutToRelay(model);
        }
        void Relaid()
        {
            marks.Relaid();
            followers.Relaid();
        }
        void Gone()
        {
            marks.Gone();
            followers.Gone();
        }
    };

    // The scroll value at which the last row ends at the bottom of the view, as the rows are now
    // (the scroll bar learns of them later).
    int EndValue() const { return std::max(verticalHeader()->length() - viewport()->height(), 0); }

    // The row read, where there is one and the view has not moved, or else the row at the top.
    Place HoldPlace(bool reading = true) const
    {
        Place place;
        if (!model() || model()->rowCount() == 0)
        {
            return place;
        }
        // At the end of the rows as they are now, or as the scroll bar knows them yet.
        const QScrollBar* bar = verticalScrollBar();
        const int end = EndValue();
        place.atEnd =
            (end > 0 && bar->value() >= end) || (bar->maximum() > 0 && bar->value() >= bar->maximum());
        int top = std::max(rowAt(0), 0);
        int topY = rowViewportPosition(top);
        // Rows came into view above the row read through a change: it is still the one read while
        // the view is where it was put.
        if (reading && mReading.isValid() && mReading.model() == model() &&
            rowViewportPosition(mReading.row()) == mReadingAt)
        {
            top = mReading.row();
            topY = mReadingAt;
            place.reading = true;
            place.readingY = mReadingY;
        }
        place.marks.rows.push_back(top);
        place.markYs.push_back(topY);
        place.markHeights.push_back(rowHeight(top));
        const QModelIndex current = currentIndex();
        if (current.isValid() && current.model() == model())
        {
            const int room = viewport()->height();
            const int y = rowViewportPosition(current.row());
            const int height = rowHeight(current.row());
            if (height > room ? y < room && y + height > 0 : y >= 0 && y + height <= room)
            {
                place.current = current;
                place.currentWhole = true;
            }
        }
        return place;
    }

    // The place held through changes of the rows.
    Place HoldPlaceAndRows() const
    {
        Place place = HoldPlace();
        if (place.marks.rows.empty())
        {
            return place;
        }
        const int count = model()->rowCount();
        const int room = viewport()->height();
        const int top = place.marks.rows.front();
        const auto mark = [&place, this](int row, int y)
        {
            place.marks.rows.push_back(row);
            place.markYs.push_back(y);
            place.markHeights.push_back(rowHeight(row));
        };
        // Where the row read goes, the rows above it in view keep their places.
        int above = top - 1;
        int aboveY = place.markYs.front();
        for (; place.reading && above >= 0 && aboveY > 0; --above)
        {
            aboveY -= rowHeight(above);
            mark(above, aboveY);
        }
        for (int row = top + 1, y = place.markYs.front() + rowHeight(top); row < count && y < 2 * room;
             y += rowHeight(row), ++row)
        {
            mark(row, y);
        }
        for (; above >= 0 && aboveY > -room; --above)
        {
            aboveY -= rowHeight(above);
            mark(above, aboveY);
        }
        const QModelIndex current = currentIndex();
        if (current.isValid() && current.model() == model())
        {
            place.anyCurrent = current;
            place.currentColumn = current.column();
            place.currentSelected = selectionModel()->isSelected(current);
            for (int row = current.row() + 1; row < count && row <= current.row() + kFollowers; ++row)
            {
                place.followers.rows.push_back(row);
            }
            for (int row = current.row() - 1; row >= 0 && row >= current.row() - kFollowers; --row)
            {
                place.followers.rows.push_back(row);
            }
        }
        return place;
    }

    // A current row that went, and that Qt gave no successor, is followed by the first of its
    // neighbours that stays.
    void FollowCurrent(Place& place)
    {
        if (!place.followers.rows.empty() && !place.anyCurrent.isValid())
        {
            QModelIndex next = currentIndex();
            const auto stays = std::find_if(place.followers.rows.begin(), place.followers.rows.end(),
                                            [](int row) { return row >= 0; });
            if (!next.isValid() && stays != place.followers.rows.end())
            {
                next = model()->index(*stays, place.currentColumn);
                // The place is restored after.
                const bool scroll = hasAutoScroll();
                setAutoScroll(false);
                selectionModel()->setCurrentIndex(next, place.currentSelected
                                                            ? QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows
                                                            : QItemSelectionModel::NoUpdate);
                setAutoScroll(scroll);
            }
            place.current = place.currentWhole ? QPersistentModelIndex(next) : QPersistentModelIndex();
        }
        place.followers = HeldRows();
    }

    void HoldForChange()
    {
        if (mChanges == 0 && !mHolding)
        {
            mHeld = HoldPlaceAndRows();
            mHolding = true;
        }
    }

    // The rows have changed: the view goes back to the place held.
    void Restore()
    {
        FollowCurrent(mHeld);
        RestorePlace(mHeld);
        KeepReading(mHeld);
        FitComeIntoView(mHeld);
        mHeld = Place();
        mHolding = false;
        mRowsChanged = false;
    }

    // Brings the view back to its place once rows have changed.
    void RestorePlace(const Place& place)
    {
        if (!model() || (place.marks.rows.empty() && !place.atEnd && !place.current.isValid()))
        {
            return;
        }
        if (mInGeometries)
        {
            if (!mLaidOutPlace)
            {
                mLaidOutPlace = place;
            }
            return;
        }
        // A place beyond the end of the rows as their heights are known yet: the last rows take
        // their painted heights first (rows changed in place keep theirs until painted).
        if (!place.atEnd && PlaceValue(place, std::numeric_limits<int>::max()) > EndValue())
        {
            FitRowsInPlace([](RowHeights& rows) { rows.FitLastScreenful(); });
        }
        QScrollBar* bar = verticalScrollBar();
        // Qt lays the view out later: where the rows give the place it has, that is all.
        if (place.current.isValid() || PlaceValue(place, EndValue()) != bar->value())
        {
            updateGeometries();
            const int value = PlaceValue(place, bar->maximum());
            if (value != bar->value())
            {
                bar->setValue(value);
            }
        }
        // The row read stays the one read where the view was put, also where that is not where it
        // belongs.
        if (place.reading && mReading.isValid() && mReading.row() == place.marks.rows.front())
        {
            mReadingAt = rowViewportPosition(mReading.row());
        }
    }

    // Where the row kept in place stays below the top of the view, it is the row read, not those
    // that came into view above it: their heights change as they are painted or the columns are
    // fitted anew, and the row read keeps its place through that. Where the row read went, the rows
    // above it kept their places, and the row that took its place is the row read from then on.
    void KeepReading(const Place& place)
    {
        mReading = QPersistentModelIndex();
        const auto& rows = place.marks.rows;
        auto mark = std::find_if(rows.begin(), rows.end(), [](int row) { return row >= 0; });
        if (place.atEnd || mark == rows.end())
        {
            return;
        }
        int row = *mark;
        int y = place.markYs[mark - rows.begin()];
        if (place.reading && mark == rows.begin())
        {
            // The row read stays: it belongs where it did, wherever a current row kept whole put it.
            y = place.readingY;
        }
        else if (place.reading)
        {
            // Where a row above it kept its place, the row after that one takes the row read's
            // place, a row listed there anew as well; else the first row after it that stays.
            row = y < place.markYs.front() ? row + 1 : row;
            if (row >= model()->rowCount())
            {
                return;
            }
            y = rowViewportPosition(row);
        }
        if (y > 0 && y < viewport()->height() && row > 0)
        {
            mReading = model()->index(row, 0);
            mReadingY = y;
            mReadingAt = rowViewportPosition(row);
        }
    }

    // The rows that came into view above the row read through a change, and those listed anew in
    // its place, take their painted heights at once, the row read kept where it is shown as far as
    // a current row whole in view stays whole in view: so every row in view has been painted at its
    // height, and a row in view whose height changes later changed what it shows (or its width).
    void FitComeIntoView(const Place& before)
    {
        Place place = HoldPlace();
        if (!place.reading)
        {
            return;
        }
        const int room = viewport()->height();
        std::vector<int> seen;
        for (size_t i = 0; i < before.marks.rows.size(); ++i)
        {
            if (before.marks.rows[i] >= 0 && before.markYs[i] < room &&
                before.markYs[i] + before.markHeights[i] > 0)
            {
                seen.push_back(before.marks.rows[i]);
            }
        }
        std::sort(seen.begin(), seen.end());
        const int read = place.marks.rows.front();
        place.current = before.current;
        // A column widened by a row fitted here wraps the rows seen anew as well.
        if (FitInViewAt(read, mReadingAt, before.current,
                        [&](int row)
                        { return mRewrapped || !std::binary_search(seen.begin(), seen.end(), row); }))
        {
            // Rows wrapped anew at a width or font no paint has shown yet: the row read goes back
            // where it belongs, as that paint would put it.
            if (mRewrapped && BackWhereItBelongs(place))
            {
                FitInViewAt(read, place.readingY, before.current, nullptr);
            }
            RestorePlace(place);
        }
    }

    // The rows in view around the row read take their heights as they will be shown with it at `y`:
    // those above it as far as they fill the space above it (rows that shrink bring more into view,
    // rows that grow push others out) and those below it down to the bottom of the view; and the
    // current row, which the view keeps whole, with the rows it is shown with. So the place is
    // restored in one step, however many rows change. Answers whether a height changed.
    bool FitInViewAt(int read, int y, const QPersistentModelIndex& current,
                     const std::function<bool(int)>& stale)
    {
        const int through = current.isValid() && current.model() == model() ? current.row() : -1;
        mHeightsChanged = false;
        mRewrapped = false;
        FitRowsInPlace([&](RowHeights& rows) { rows.FitInViewAt(read, y, through, stale); });
        return mHeightsChanged;
    }

    // A place of the row read puts it where it belongs rather than where it is shown. Answers whether
    // the place is one of the row read.
    static bool BackWhereItBelongs(Place& place)
    {
        if (place.reading)
        {
            place.markYs.front() = place.readingY;
        }
        return place.reading;
    }

    // The scroll value that puts the view at its place, within [0, maximum].
    int PlaceValue(const Place& place, int maximum) const
    {
        const QHeaderView* header = verticalHeader();
        int value = verticalScrollBar()->value();
        const auto mark =
            std::find_if(place.marks.rows.begin(), place.marks.rows.end(), [](int row) { return row >= 0; });
        if (mark != place.marks.rows.end())
        {
            value = header->sectionPosition(*mark) - place.markYs[mark - place.marks.rows.begin()];
        }
        if (place.atEnd)
        {
            value = maximum;
        }
        else if (place.current.isValid())
        {
            const int room = viewport()->height();
            const int top = header->sectionPosition(place.current.row());
            const int height = header->sectionSize(place.current.row());
            value = height > room ? std::clamp(value, top - room + 1, top + height - 1)
                                  : std::clamp(value, top + height - room, top);
        }
        return std::clamp(value, 0, maximum);
    }

    // Runs `fit`; where the cells it measured widen a column, the details narrow, and it runs again
    // at the width they are then painted at. False where there are no rows to fit. The view keeps its
    // place.
    //
    // The row read keeps its place where every row is wrapped anew (a new width or font); where
    // rows change as what they show changes, the row at the top of the view keeps its place.
    //
    // Wrapped anew, rows that shrink bring rows into view above the row read at the heights of the
    // former width or font: all of them up to the top of the view take their heights at once, the
    // row read put back where it belongs, as a later paint would keep the top of the view instead.
    bool FitRows(const std::function<void(RowHeights&)>& fit)
    {
        Place reading = HoldPlace();
        const Place top = HoldPlace(false);
        mHeightsChanged = false;
        mRewrapped = false;
        const bool fitted = FitRowsInPlace(fit);
        if (!mHeightsChanged)
        {
            return fitted;
        }
        if (!mRewrapped)
        {
            RestorePlace(top);
            return fitted;
        }
        // Every row is wrapped anew: the row read goes back where it belongs, with the rows around it
        // at their new heights.
        if (BackWhereItBelongs(reading) && !mInGeometries)
        {
            FitInViewAt(reading.marks.rows.front(), reading.readingY, reading.current, nullptr);
        }
        RestorePlace(reading);
        return fitted;
    }

    bool FitRowsInPlace(const std::function<void(RowHeights&)>& fit)
    {
        for (int round = 0; round < 3; ++round)
        {
            ColumnWidths widths(*this);
            {
                RowHeights rows(*this, widths);
                if (!rows.Ready())
                {
                    return false;
                }
                fit(rows);
            }
            if (!widths.Apply(true))
            {
                break;
            }
            // The stretched details take what is left now, not after the next turn of the event loop.
            QMetaObject::invokeMethod(horizontalHeader(), "resizeSections");
        }
        return true;
    }

    QTimer mFitColumns;
    std::vector<QMetaObject::Connection> mModelConnections;
    // The place held through changes of the model, and how many are under way.
    Place mHeld;
    bool mHolding = false;
    int mChanges = 0;
    bool mRowsChanged = false;
    // The row read below rows that came into view above it through a change, and where it belongs,
    // until the user moves the view.
    QPersistentModelIndex mReading;
    int mReadingY = 0;
    // Where it is shown: elsewhere only while the view cannot put it there (a current row kept whole
    // in view, the first or last rows).
    int mReadingAt = 0;
    bool mHeightsChanged = false;
    // Rows were wrapped at another width or font than before.
    bool mRewrapped = false;
    bool mMovingUp = false;
    // Qt lays out the view; the place to restore once it is done.
    bool mInGeometries = false;
    std::optional<Place> mLaidOutPlace;
    // The width of each text of the kind, progress and state columns in this font.
    std::vector<QHash<QString, int>> mTextWidths;
    QFont mWidthsFont;
    // The extra height of each details text laid out at this width and font.
    QHash<QString, int> mExtraHeights;
    int mHeightsWidth = -1;
    QFont mHeightsFont;
};

// Changes the rows as one change, through which the view keeps its place.
void ChangeRows(QTableView* view, const std::function<void()>& change)
{
    TaskTableView* table = static_cast<TaskTableView*>(view);
    table->BeginChanges();
    change();
    table->EndChanges();
}
} // namespace

ListLogStatusWidget::ListLogStatusWidget(QWidget* parent)
    : QWidget(parent), mpTableView(new TaskTableView(this)), mpModel(new ListLogStatusModel(this)),
      mpFilterModel(new LogStatusFilterProxyModel(this)), mpDelegate(new ProgressWidgetDelegate(this)),
      mpFilterButton(new QPushButton(QStringLiteral("Filter finished"), this))
{
    mpTableView->verticalHeader()->hide();
    mpTableView->horizontalHeader()->hide();
    mpTableView->setShowGrid(true);
    mpTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    mpTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view sizes the columns to their contents itself.
    mpTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mpTableView->horizontalHeader()->setStretchLastSection(true);
    mpTableView->setWordWrap(true);
    mpFilterModel->setSourceModel(mpModel);
    mpTableView->setModel(mpFilterModel);
    mpTableView->setItemDelegate(mpDelegate);

    mpFilterButton->setCheckable(true);
    mpFilterButton->setChecked(false);
    mpFilterButton->setFixedSize(BaseStyle::ElementsWidth(3),
                                 BaseStyle::Metric(BaseStyle::MetricElementHeight));
    mpFilterButton->setToolTip(QStringLiteral("Do not show successfully finished Jobs in table."));
    connect(mpFilterButton, &QPushButton::clicked, this, &ListLogStatusWidget::SlotFilterFinished);

    QHBoxLayout* tableRow = new QHBoxLayout;
    tableRow->addWidget(mpTableView);
    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(mpFilterButton);
    // The table takes the page's height: grown rows scroll only once the page is full.
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addLayout(tableRow, 1);
    layout->addLayout(buttonRow);
}

void ListLogStatusWidget::UpdateWidgetFromCommandList(const QString& url,
                                                      const QList<CommandStatusPtr>& statuses)
{
    ChangeRows(mpTableView, [&] { mpModel->Reset(url, statuses); });
}

void ListLogStatusWidget::UpdateToDisconnectState(const QString& url)
{
    ChangeRows(mpTableView, [&] { mpModel->Disconnect(url); });
}

void ListLogStatusWidget::AddCommandOutcome(const QString& url, const CommandStatusPtr& status)
{
    ChangeRows(mpTableView, [&] { mpModel->AddCommandOutcome(url, status); });
}

void ListLogStatusWidget::FollowReceiving(std::function<QString(const QString& commandId)> serverOf)
{
    connect(ReceivingTransfers::Instance(), &ReceivingTransfers::SignalReceiving, this,
            [this, serverOf](QString id, int type, qulonglong received, qlonglong total)
            {
                const QString url = serverOf(id);
                if (!url.isEmpty())
                {
                    ChangeRows(mpTableView,
                               [&] { mpModel->SetReceiving(url, id, eCommandType(type), received, total); });
                }
            });
}

void ListLogStatusWidget::EndReceiving(const CommandStatusPtr& outcome)
{
    ChangeRows(mpTableView, [&] { mpModel->EndReceiving(outcome); });
}

void ListLogStatusWidget::HideServer(const QString& url)
{
    ChangeRows(mpTableView, [&] { mpModel->HideServer(url); });
}

void ListLogStatusWidget::ShowServer(const QString& url)
{
    ChangeRows(mpTableView, [&] { mpModel->ShowServer(url); });
}

void ListLogStatusWidget::RemoveServer(const QString& url)
{
    ChangeRows(mpTableView, [&] { mpModel->RemoveServer(url); });
}

void ListLogStatusWidget::RenameServer(const QString& from, const QString& to)
{
    ChangeRows(mpTableView, [&] { mpModel->RenameServer(from, to); });
}

void ListLogStatusWidget::SlotFilterFinished(bool filterFinished)
{
    ChangeRows(mpTableView, [&] { mpFilterModel->SetFilter(filterFinished); });
}

} // namespace vyxmaintenance
