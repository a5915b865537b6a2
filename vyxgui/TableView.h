#pragma once

#include <QTableView>

namespace VyxGui
{

// Table view preset for row-wise work. The platform's Delete, Select All and Refresh keys become
// signals; context menus go to overridable hooks; while row moving is on, dragging a selected
// block of rows is reported as row deltas (the owner moves the data); a drop-indicator line can
// be drawn above a row.
class TableView : public QTableView
{
    Q_OBJECT

public:
    // A sortable view sorts by a clicked column instead of selecting it.
    explicit TableView(bool sortable, QWidget* parent = nullptr);

    void SetRowMovingEnabled(bool enabled);
    bool IsRowMovingEnabled() const { return mRowMovingEnabled; }
    // Row before which the line is drawn; the row count puts it under the last row, -1 hides it.
    void SetDropIndicatorRow(int row);
    int DropIndicatorRow() const { return mDropIndicatorRow; }

    // Hooks for derived views that show menus; both do nothing here.
    virtual void ContextMenuTable(QWidget* viewport, const QPoint& pos, const QModelIndex& index);
    virtual void ContextMenuHeader(QWidget* header, Qt::Orientation orientation, const QPoint& pos,
                                   int logicalIndex);

signals:
    void DeletePressed();
    void SelectAllPressed();
    void RefreshPressed();
    void ItemMovingStarted();
    void ItemMovingFinished();
    // Rows that the pointer moved since the last report (negative upwards).
    void ItemMoving(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private slots:
    void CustomMenuVertical(const QPoint& rPos);
    void CustomMenuHorizontal(const QPoint& rPos);

private:
    int mDropIndicatorRow;
    bool mRowMovingEnabled;
    // The current left press began on a selected row while row moving was on.
    bool mPressedOnSelection;
    // ItemMovingStarted has been sent for the current press.
    bool mMovingStarted;
    // Row under the pointer at the press or at the last ItemMoving.
    int mLastRow;
    // The release being handled ends a drag of selected rows.
    bool mEndingDrag = false;
};

} // namespace VyxGui
