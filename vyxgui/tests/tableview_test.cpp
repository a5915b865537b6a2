/*
 * Drives a table view with synthetic Qt events and checks what comes out: signals, selection,
 * model order, open editors and painted pixels. Most tests build a model, show the view and wait
 * until it is exposed, because row positions are read from the live layout. Drag tests then select
 * rows, attach signal spies, press on a row, send moves with the button held and release. Events
 * are delivered synchronously, so results can be checked right after each call, except for editing
 * after a click, which is delayed. Other tests replace the drag's passive spies with slots that
 * move the rows or delete the widget.
 */
#include <algorithm>
#include <memory>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/TableView.h"
#include "vyxgui/tests/Deletion.h"

using VyxGui::TableView;

namespace
{

// Compared for exact equality with grabbed pixels in BlueRows, so it has to match the indicator's
// painted colour in each channel.
const QColor kBlue(0, 147, 221);

// The caller owns the model and the model owns its items. With rows = 0 the loop is skipped, but
// the model still has three columns.
std::unique_ptr<QStandardItemModel> MakeModel(int rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows, 3);
    for (int row = 0; row < rows; ++row)
    {
        // Reverse order in column 0, so a sort by it changes the row order.
        model->setItem(row, 0, new QStandardItem(QStringLiteral("item %1").arg(rows - row)));
        // Column 1 counts up while column 0 counts down: with six rows, row 0 holds "item 6" and
        // "0", row 5 holds "item 1" and "5".
        model->setItem(row, 1, new QStandardItem(QString::number(row)));
        model->setItem(row, 2, new QStandardItem(QStringLiteral("x")));
    }
    return model;
}

// Reads the display text from top to bottom, so a sort of the model shows up as a changed list. A
// model without rows gives an empty list.
QStringList ColumnTexts(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        texts << model.index(row, column).data().toString();
    }
    return texts;
}

// A shown view over six rows, with room below the last row.
struct Table
{
    // The view borrows the model; setModel takes no ownership. The constructor can only use EXPECT
    // here, since the ASSERT macros return from the function and do not compile in a constructor.
    explicit Table(bool sortable, int rows = 6) : model(MakeModel(rows)), view(sortable)
    {
        view.setModel(model.get());
        view.resize(400, 400);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Viewport coordinates, as the mouse events need them. A row that starts at y 60 and is 30
    // high gives y 75. The value is computed at each call, so it follows the current layout.
    QPoint RowCentre(int row) const
    {
        return QPoint(40, view.rowViewportPosition(row) + view.rowHeight(row) / 2);
    }
    // Replaces the earlier selection instead of adding to it. It goes through the selection model,
    // so no mouse handling runs and the current index stays as it was.
    void SelectRows(std::initializer_list<int> rows)
    {
        view.clearSelection();
        for (int row : rows)
        {
            // The Rows flag widens the single index to its full row, which selectedRows() needs in
            // order to report it.
            view.selectionModel()->select(model->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Sorted because selectedRows() promises no order, while the tests compare with ascending
    // lists.
    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
        {
            rows << index.row();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // A drag sends moves with the left button held.
    void MoveTo(const QPoint& pos)
    {
        // A move is caused by no button, so the button argument is NoButton, and the held button
        // goes into the buttons argument. The view can tell a drag from hovering by the latter.
        QMouseEvent move(QEvent::MouseMove, pos, view.viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }

    // Declared before the view so that it is constructed first and destroyed last: the view never
    // outlives the model it shows.
    std::unique_ptr<QStandardItemModel> model;
    TableView view;
};

// Records the three drag signals from its construction on. Create it before the mouse press, or
// the early signals of the drag are missed.
struct MovingSpies
{
    explicit MovingSpies(TableView& view)
        : started(&view, &TableView::ItemMovingStarted), moving(&view, &TableView::ItemMoving),
          finished(&view, &TableView::ItemMovingFinished)
    {
    }
    // The first argument of each ItemMoving signal in the order of emission. It is empty when no
    // move was reported, which tests use to expect silence.
    QList<int> Deltas() const
    {
        QList<int> deltas;
        for (const QList<QVariant>& arguments : moving)
        {
            deltas << arguments.at(0).toInt();
        }
        return deltas;
    }
    QSignalSpy started;
    QSignalSpy moving;
    QSignalSpy finished;
};

struct KeyCase
{
    QKeySequence::StandardKey key;
    int signal; // index into the spies below
};

TEST(TableView, StandardKeysOnlySignal)
{
    // The number picks which spy must count 1, while the other two must count 0: SelectAll has 1,
    // so the expected counts are 0, 1, 0.
    const KeyCase cases[] = {
        {QKeySequence::Delete, 0}, {QKeySequence::SelectAll, 1}, {QKeySequence::Refresh, 2}};
    for (const KeyCase& c : cases)
    {
        // A new table for each key, so neither the selection nor any state from the previous key
        // carries over.
        Table table(false);
        table.SelectRows({2});
        QSignalSpy deleted(&table.view, &TableView::DeletePressed);
        QSignalSpy selectAll(&table.view, &TableView::SelectAllPressed);
        QSignalSpy refresh(&table.view, &TableView::RefreshPressed);
        // The bindings depend on the platform, so the key sequence is looked up instead of being
        // spelled out. The assertion protects first(), which must not be called on an empty list.
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(c.key);
        ASSERT_FALSE(bindings.isEmpty()) << c.key;
        QTest::keySequence(&table.view, bindings.first());

        EXPECT_EQ(deleted.count(), c.signal == 0 ? 1 : 0) << c.key;
        EXPECT_EQ(selectAll.count(), c.signal == 1 ? 1 : 0) << c.key;
        EXPECT_EQ(refresh.count(), c.signal == 2 ? 1 : 0) << c.key;
        // Neither the rows nor the selection change by themselves.
        EXPECT_EQ(table.model->rowCount(), 6);
        // For SelectAll this is the telling check: Qt's own handling in the item view would select
        // the six rows, but row 2 must remain the sole selection.
        EXPECT_EQ(table.SelectedRows(), QList<int>({2})) << c.key;
    }
}

TEST(TableView, OtherKeysReachTheOrdinaryHandling)
{
    Table table(false);
    QSignalSpy selectAll(&table.view, &TableView::SelectAllPressed);
    // Typing edits the current cell, so there has to be one; setModel alone does not choose it.
    table.view.setCurrentIndex(table.model->index(1, 1));
    // Any key starts editing the current cell.
    QTest::keyClick(&table.view, Qt::Key_X);
    // The delegate creates its editor as a child of the viewport. For text cells the default
    // editor is a line edit.
    const QLineEdit* editor = table.view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(selectAll.count(), 0);
}

TEST(TableView, HeaderClickSelectsTheColumnOnlyWhenNotSortable)
{
    // The constructor flag decides what a header click means: sorting when true, selecting the
    // column when false. Both are tried with the same click.
    for (bool sortable : {false, true})
    {
        Table table(sortable);
        // Row selection never selects a column; item selection shows what a header press does.
        table.view.setSelectionBehavior(QAbstractItemView::SelectItems);
        QHeaderView* header = table.view.horizontalHeader();
        EXPECT_EQ(header->isSortIndicatorShown(), sortable);
        // The middle of the section keeps the click away from its edges, where a press would start
        // resizing the column.
        const QPoint centre(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);

        const bool columnSelected = table.view.selectionModel()->isColumnSelected(0, QModelIndex());
        // Sorting reorders the model itself, so the order is read from the model and not from the
        // view.
        const QStringList order = ColumnTexts(*table.model, 0);
        if (sortable)
        {
            EXPECT_FALSE(columnSelected);
            EXPECT_TRUE(table.view.selectionModel()->selectedIndexes().isEmpty());
            // The sort compares text. With one digit this equals the numeric order; a model of ten
            // or more rows would put "item 10" before "item 2".
            EXPECT_EQ(order.first(), QStringLiteral("item 1"));
            EXPECT_EQ(order.last(), QStringLiteral("item 6"));
        }
        else
        {
            EXPECT_TRUE(columnSelected);
            // Still the order MakeModel created, so the click did not sort.
            EXPECT_EQ(order.first(), QStringLiteral("item 6"));
        }
    }
}

TEST(TableView, DraggingSelectedRowsReportsRowDeltas)
{
    Table table(false);
    table.view.SetRowMovingEnabled(true);
    // Two rows are selected and the press lands on one of them. That makes the gesture a move of
    // the rows instead of a new selection.
    table.SelectRows({1, 2});
    MovingSpies spies(table.view);

    QTest::mousePress(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(1));
    for (int row : {2, 3, 4})
    {
        table.MoveTo(table.RowCentre(row));
    }
    EXPECT_EQ(spies.started.count(), 1);
    // Each delta counts from the previous pointer row, not from the pressed one: going 1, 2, 3, 4
    // reports 1, 1, 1 and not 1, 2, 3.
    EXPECT_EQ(spies.Deltas(), QList<int>({1, 1, 1}));
    // Reaching the target does not finish the drag; the signal comes with the release.
    EXPECT_EQ(spies.finished.count(), 0);
    QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(4));
    EXPECT_EQ(spies.finished.count(), 1);
    EXPECT_EQ(spies.started.count(), 1);
}

TEST(TableView, DragDeltasFollowThePointerAcrossRowsAndTheEmptyArea)
{
    struct Case
    {
        int pressRow;
        QList<int> targets; // -1: the empty area under the last row
        QList<int> deltas;
    };
    // The empty area counts as row -1. From row 4 into it gives -1 - 4 = -5, and back to row 4
    // gives 4 - (-1) = 5. A single jump from row 1 to row 3 gives one delta of 2, not two deltas
    // of 1.
    const Case cases[] = {
        {1, {3}, {2}}, {4, {-1, 4}, {-5, 5}}, {3, {3, 3}, {}}, // moves within the pressed row change nothing
    };
    for (const Case& c : cases)
    {
        Table table(false);
        table.view.SetRowMovingEnabled(true);
        table.SelectRows({c.pressRow});
        MovingSpies spies(table.view);
        // 30 pixels below the bottom edge of the last of the six rows, so no row lies under the
        // point.
        const QPoint empty(40, table.view.rowViewportPosition(5) + table.view.rowHeight(5) + 30);
        QTest::mousePress(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(c.pressRow));
        for (int target : c.targets)
        {
            table.MoveTo(target < 0 ? empty : table.RowCentre(target));
        }
        // Releases over the pressed row, wherever the last move went. In the first case the
        // pointer was on row 3, yet the list stays at 2: a release adds no delta of its own.
        QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                            table.RowCentre(c.pressRow));
        EXPECT_EQ(spies.Deltas(), c.deltas) << c.pressRow;
        // A press and moves without a row change are not a drag, so with an empty delta list
        // neither the start nor the finish is signalled.
        EXPECT_EQ(spies.started.count(), c.deltas.isEmpty() ? 0 : 1) << c.pressRow;
        EXPECT_EQ(spies.finished.count(), c.deltas.isEmpty() ? 0 : 1) << c.pressRow;
    }
}

// The owner answers the start or the end of a drag by deleting the table, or the window
// around it: the table touches nothing afterwards.
TEST(TableView, ATableDeletedWhenADragStartsOrEndsIsNotTouched)
{
    for (const bool atStart : {true, false})
    {
        for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
        {
            // Owned by the loop body and not by the window, so it survives the deletion of the
            // view.
            std::unique_ptr<QStandardItemModel> model = MakeModel(6);
            // QPointer turns null when its widget is destroyed. This is how the test notices the
            // deletion, and why it can go on without a dangling pointer.
            QPointer<QWidget> window(new QWidget);
            QPointer<TableView> view(new TableView(false, window));
            view->setModel(model.get());
            view->resize(400, 400);
            view->SetRowMovingEnabled(true);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            view->selectionModel()->select(model->index(1, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            auto centre = [&view](int row) { return QPoint(40, view->rowViewportPosition(row) + 5); };
            // The slot runs inside the view's own event handler, so the view is destroyed while
            // that handler is still on the call stack.
            QObject::connect(view, atStart ? &TableView::ItemMovingStarted : &TableView::ItemMovingFinished,
                             [&view, gone] { VyxGuiTest::Remove(gone, view); });
            QWidget* viewport = view->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(1));
            // Computed once and kept, because centre() needs a live view and the move below may
            // destroy it. The release reuses the value.
            const QPoint to = centre(2);
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            // When the view was deleted at the start, its viewport pointer dangles from here on,
            // so the release may be sent only in the other case.
            if (!atStart)
            {
                QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(viewport, &release);
            }
            EXPECT_TRUE(view.isNull()) << atStart << " " << DeletionName(gone);
            // Frees the window if just the table was deleted. If the window itself went, the
            // pointer is null and delete does nothing.
            delete window;
        }
    }
}

TEST(TableView, DragFromAnUnselectedRowSelectsAsUsual)
{
    // Row moving makes no difference here: it applies to a press on a selected row, and row 2 is
    // not selected.
    for (bool moving : {true, false})
    {
        Table table(false);
        table.view.SetRowMovingEnabled(moving);
        table.SelectRows({0});
        MovingSpies spies(table.view);
        QTest::mousePress(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(2));
        table.MoveTo(table.RowCentre(3));
        table.MoveTo(table.RowCentre(4));
        QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(4));
        // Row 0 has dropped out: the press on row 2 starts a new selection, which the moves extend
        // to row 4.
        EXPECT_EQ(table.SelectedRows(), QList<int>({2, 3, 4})) << moving;
        EXPECT_EQ(spies.started.count() + spies.moving.count() + spies.finished.count(), 0) << moving;
    }
}

TEST(TableView, DraggingSelectedRowsWithoutRowMovingSelectsAsUsual)
{
    Table table(false);
    // SetRowMovingEnabled is not called, so this also pins the default: a drag from a selected row
    // extends the selection from 1 to 3 and reports nothing.
    table.SelectRows({1});
    MovingSpies spies(table.view);
    QTest::mousePress(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(1));
    table.MoveTo(table.RowCentre(3));
    QTest::mouseRelease(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, table.RowCentre(3));
    EXPECT_EQ(spies.moving.count(), 0);
    EXPECT_EQ(table.SelectedRows(), QList<int>({1, 2, 3}));
}

// Presses on row 1, passes the rows of the path with the button held and releases on the last.
void DragFromRowOneAlong(TableView& view, const QList<int>& path)
{
    // Called anew for each step, because a slot may have reordered the rows after the previous
    // move.
    const auto centre = [&view](int row)
    { return QPoint(40, view.rowViewportPosition(row) + view.rowHeight(row) / 2); };

    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(1));
    // With an empty path the release lands on row 1 too, which turns the call into a plain click.
    int last = 1;
    for (int row : path)
    {
        const QPoint pos = centre(row);
        QMouseEvent move(QEvent::MouseMove, pos, view.viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        last = row;
    }
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(last));
}

// The release that ends a drag of selected rows is no click on a selected item: no editor opens
// after it, whether the rows came back under the pointer by themselves or because the owner moved
// them along. A click on a selected row without dragging still edits.
TEST(TableView, TheReleaseEndingADragStartsNoEditing)
{
    const struct
    {
        const char* name;
        bool ownerMovesRows;
        QList<int> path; // rows the pointer passes after the press on row 1, releasing on the last
        bool edits;
    } cases[] = {
        {"owner moves the rows along", true, {2, 3}, false},
        {"away and back by itself", false, {2, 1}, false},
        {"plain click on the selected row", false, {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The owner's slot relies on moveRows, which QStringListModel implements.
        QStringListModel model(QStringList({"a", "b", "c", "d", "e"}));
        TableView view(false);
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetRowMovingEnabled(true);
        view.selectionModel()->select(model.index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate makes row 1 current without touching the selection made above.
        view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);
        if (c.ownerMovesRows)
        {
            // The model serves as the context object, so the connection ends when either the view
            // or the model is destroyed.
            QObject::connect(&view, &TableView::ItemMoving, &model,
                             [&](int delta)
                             {
                                 // The selection follows a moved row, so its present position can
                                 // be read back from the view instead of being tracked here.
                                 const int row = view.selectionModel()->selectedRows().at(0).row();
                                 // moveRows takes the destination in the numbering before the move
                                 // and inserts in front of it. Down by 1 from row 1 therefore
                                 // needs 1 + 1 + 1 = 3, while up by 1 from row 2 needs just 2 - 1
                                 // = 1.
                                 model.moveRows(QModelIndex(), row, 1, QModelIndex(),
                                                delta > 0 ? row + delta + 1 : row + delta);
                             });
        }
        DragFromRowOneAlong(view, c.path);
        if (c.ownerMovesRows)
        {
            // Two deltas of 1 carry "b" from row 1 to 2 and on to 3. Without this check the test
            // could pass although no drag took place.
            ASSERT_EQ(model.stringList(), QStringList({"a", "c", "d", "b", "e"}));
        }
        // Editing after a click waits for a possible double click first.
        if (c.edits)
        {
            // Polls until the editor appears; the 10000 ms are an upper limit, so the test
            // normally goes on much sooner.
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.findChild<QLineEdit*>() != nullptr; }, 10000));
        }
        else
        {
            // An absent editor proves something only after the delay has run out, so this waits
            // for the full double click interval and 300 ms more.
            QTest::qWait(QApplication::doubleClickInterval() + 300);
            EXPECT_EQ(view.findChild<QLineEdit*>(), nullptr);
        }
    }
}

// The release that ends a drag of a block of selected rows leaves the block selected where it
// ended: it is no click that selects the one row under the pointer. A plain click on a row of
// the block keeps the block too (the click edits instead).
TEST(TableView, TheDraggedBlockStaysSelected)
{
    const struct
    {
        const char* name;
        bool ownerMovesRows;
        QList<int> path; // rows the pointer passes after the press on row 1, releasing on the last
        // The rows expected to be selected after the release, in ascending order.
        QList<int> selected;
    } cases[] = {
        {"owner moves the block along", true, {2, 3}, {3, 4}},
        {"owner moves it down and up again", true, {3, 2}, {2, 3}},
        {"away and back by itself", false, {3, 1}, {1, 2}},
        {"plain click on a selected row", false, {}, {1, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Six rows leave room for the block of two to reach rows 3 and 4 with one row still below
        // it.
        QStringListModel model(QStringList({"a", "b", "c", "d", "e", "f"}));
        TableView view(false);
        view.setModel(&model);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetRowMovingEnabled(true);
        for (int row : {1, 2})
        {
            view.selectionModel()->select(model.index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        if (c.ownerMovesRows)
        {
            QObject::connect(&view, &TableView::ItemMoving, &model,
                             [&](int delta)
                             {
                                 // Finds the top of the block. selectedRows() has no fixed order,
                                 // so the minimum is taken, starting from a value above any row.
                                 int first = model.rowCount();
                                 for (const QModelIndex& index : view.selectionModel()->selectedRows())
                                 {
                                     first = std::min(first, index.row());
                                 }
                                 // The destination lies past the block when moving down. For the
                                 // path 3, 2 the first delta is 2, so 1 + 2 + 2 = 5 puts the block
                                 // on rows 3 and 4; the next is -1, so 3 - 1 = 2 puts it on rows 2
                                 // and 3.
                                 model.moveRows(QModelIndex(), first, 2, QModelIndex(),
                                                delta > 0 ? first + 2 + delta : first + delta);
                             });
        }
        DragFromRowOneAlong(view, c.path);
        QList<int> selected;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
        {
            selected << index.row();
        }
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(c.selected, selected);
        if (c.ownerMovesRows)
        {
            // Matching row numbers alone could hide a selection that stayed behind while other
            // rows moved in; the texts show that it is still the same two rows.
            EXPECT_EQ(QStringList({"b", "c"}),
                      QStringList({model.index(c.selected[0], 0).data().toString(),
                                   model.index(c.selected[1], 0).data().toString()}));
        }
    }
}

// Rows of the viewport's middle column that show the indicator's blue.
QList<int> BlueRows(QWidget* viewport)
{
    // grab() renders the viewport into a pixmap, so the result comes from the view's own painting
    // and not from the screen.
    const QImage image = viewport->grab().toImage();
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
    {
        // Checks two columns, the middle and x 1, so a blue spot or a short stroke does not count
        // as a line across the view.
        if (image.pixelColor(image.width() / 2, y) == kBlue && image.pixelColor(1, y) == kBlue)
        {
            rows << y;
        }
    }
    return rows;
}

TEST(TableView, DropIndicatorLine)
{
    {
        Table table(false);
        // Baseline: the view paints no such blue by itself, so what is found later comes from the
        // indicator.
        EXPECT_TRUE(BlueRows(table.view.viewport()).isEmpty());

        table.view.SetDropIndicatorRow(2);
        const int top = table.view.rowViewportPosition(2);
        // The line is three pixels high and centred on the row's upper edge. For a top of 60 the
        // blue rows are 59, 60 and 61.
        EXPECT_EQ(BlueRows(table.view.viewport()), QList<int>({top - 1, top, top + 1}));

        // One past the last row: at the last row's bottom edge.
        table.view.SetDropIndicatorRow(6);
        const int bottom = table.view.rowViewportPosition(5) + table.view.rowHeight(5);
        EXPECT_EQ(BlueRows(table.view.viewport()), QList<int>({bottom - 1, bottom, bottom + 1}));

        // A negative row takes the line away again.
        table.view.SetDropIndicatorRow(-1);
        EXPECT_TRUE(BlueRows(table.view.viewport()).isEmpty());
    }
    {
        // Without rows, 0 is already the position past the last row, and there is no row geometry
        // to take the edge from.
        Table empty(false, 0);
        empty.view.SetDropIndicatorRow(0);
        // Centred on y 0: the upper third lies outside the viewport.
        EXPECT_EQ(BlueRows(empty.view.viewport()), QList<int>({0, 1}));
    }
}

// Records the hooks' calls.
class HookedTable : public TableView
{
public:
    HookedTable() : TableView(false) {}
    // Writes each call as one string, so a single list comparison checks the widget, the position,
    // the row and the number of calls. An invalid index appears as row -1.
    void ContextMenuTable(QWidget* viewport, const QPoint& pos, const QModelIndex& index) override
    {
        tableCalls << QString::asprintf("%s %d,%d row %d",
                                        viewport == this->viewport() ? "viewport" : "other", pos.x(), pos.y(),
                                        index.row());
    }
    void ContextMenuHeader(QWidget* header, Qt::Orientation orientation, const QPoint& pos,
                           int logicalIndex) override
    {
        // The hook must receive the header that belongs to the orientation, and the header itself,
        // although the event was sent to its viewport.
        const bool right =
            header == (orientation == Qt::Horizontal ? static_cast<QWidget*>(horizontalHeader())
                                                     : static_cast<QWidget*>(verticalHeader()));
        headerCalls << QString::asprintf("%s %s %d,%d section %d", right ? "header" : "other",
                                         orientation == Qt::Horizontal ? "h" : "v", pos.x(), pos.y(),
                                         logicalIndex);
    }
    // Two lists, so a call that reaches the wrong hook is missing from one and surplus in the
    // other.
    QStringList tableCalls;
    QStringList headerCalls;
};

// Delivers the event straight to the widget, with a global position that matches the local one.
void SendContextMenu(QWidget* widget, const QPoint& pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

TEST(TableView, ContextMenusGoToTheHooks)
{
    auto model = MakeModel(3);
    HookedTable view;
    view.setModel(model.get());
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Two pixels below the upper edge, so the point is inside row 1.
    const int rowY = view.rowViewportPosition(1) + 2;
    SendContextMenu(view.viewport(), QPoint(10, rowY));
    // Below the last of the three rows: the hook is still called, with an invalid index.
    SendContextMenu(view.viewport(), QPoint(10, 280));
    EXPECT_EQ(view.tableCalls, QStringList({QStringLiteral("viewport 10,%1 row 1").arg(rowY),
                                            QStringLiteral("viewport 10,280 row -1")}));

    QHeaderView* horizontal = view.horizontalHeader();
    // Five pixels into the last column, so the reported section has to be 2 and cannot be a
    // default of 0.
    const int x = horizontal->sectionViewportPosition(2) + 5;
    SendContextMenu(horizontal->viewport(), QPoint(x, 3));
    // Below the three row sections of the vertical header. The hook still runs and gets -1 as the
    // section.
    SendContextMenu(view.verticalHeader()->viewport(), QPoint(3, 250));
    EXPECT_EQ(view.headerCalls, QStringList({QStringLiteral("header h %1,3 section 2").arg(x),
                                             QStringLiteral("header v 3,250 section -1")}));
}

} // namespace
