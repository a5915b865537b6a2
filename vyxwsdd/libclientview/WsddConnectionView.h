#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTableView>

#include "vyxwsdd/vyxwsdd/WebServiceInfo.h"

class QDrag;

namespace VyxWsdd
{

class WsddConnectionItemDelegate;

// The server list's table: shows the proxy over the controller's model, reports the selected
// services after every mouse press (not after keyboard moves) and drags the selected services
// to other applications. A reported row that leaves the list (removed, cleared, filtered out)
// takes the selection with it and is reported as an empty selection; a row that leaves never
// hands the selection or the current row to a neighbour. When a reported row's record changes,
// the reported rows are reported again with their records as they are now, so that the receiver
// can follow a server to another address.
class WsddConnectionView : public QTableView
{
    Q_OBJECT

public:
    enum eSortType
    {
        SortByUrl = 0,
        SortByName = 1
    };

    explicit WsddConnectionView(QWidget* parent);
    // A drag still running goes on without its source.
    ~WsddConnectionView() override;

    // Headers hidden, rows sized to their contents, column 0 stretched and painted by the list's
    // delegate, column 1 fixed at 40 pixels; whole rows are selected.
    // Rows are sized one by one as they come or change, never all at once on every change: sizing
    // to contents by the header re-reads the whole list for each change.
    void SetupView(QAbstractItemView::SelectionMode selectionMode, bool clearOnEmptySpace);
    // Rows of several lines of detail text instead of the name alone.
    void SetShowDetail(bool showDetail);
    bool IsSupported(const QModelIndex& index) const;
    // Runs a drag of the selected services; none when one of them is unavailable or unsupported.
    void ConnectionDrag();
    void setModel(QAbstractItemModel* model) override;

    // Test hook: runs a started drag instead of QDrag::exec (empty: QDrag::exec). The view may be
    // gone when it returns.
    using DragRunner = std::function<Qt::DropAction(QDrag& drag)>;
    static void SetDragRunner(DragRunner runner);

public slots:
    // Empties the selection and the current row without reporting: the receiver has let the
    // server go by itself.
    void ClearSelectionQuietly();

signals:
    void SignalStartConnectionDrag();
    void SignalEndConnectionDrag();
    void SignalSelectionChanged(QList<VyxWsdd::WebServiceInfoPtr> selectedEntries);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void reset() override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Tab is left to the parent widgets, so that it moves the focus and never the current cell.
    void keyPressEvent(QKeyEvent* event) override;
    // Focus (the window activated, a tab) makes no row current that none was: after a server was
    // let go, no row may look like the one in hand. Arrow keys still start from the top.
    void focusInEvent(QFocusEvent* event) override;

private slots:
    // After rows left or the model was reset or re-laid out.
    void ReportLeftRows();

private:
    // What sizing to contents gives the row.
    int ContentsHeight(int row);
    void FitRows(int first, int last);
    // After a change of font, style or detail mode.
    void FitAllRows();
    // The records of the reported rows that are still listed.
    QList<WebServiceInfoPtr> ReportedRecords() const;

    QPoint mPressPosition;
    WsddConnectionItemDelegate* mpDelegate;
    // The drag while it runs.
    QPointer<QDrag> mpDrag;
    bool mClearOnEmptySpace;
    // Row heights by the text of column 1, the only part of a row whose size varies (it may wrap
    // in its narrow column); emptied when the font, style or detail mode changes.
    QHash<QString, int> mHeights;
    // The rows of the last report, followed through sorting and moves; a row that leaves
    // becomes invalid.
    QList<QPersistentModelIndex> mReported;
    // A report of changed records is on its way.
    bool mChangeReportPending = false;
};

} // namespace VyxWsdd
