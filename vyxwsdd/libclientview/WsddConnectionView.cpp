#include "vyxwsdd/libclientview/WsddConnectionView.h"

#include <algorithm>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionItemDelegate.h"

namespace VyxWsdd
{

namespace
{
WsddConnectionView::DragRunner& DragRunnerHook()
{
    static WsddConnectionView::DragRunner runner;
    return runner;
}
} // namespace

WsddConnectionView::WsddConnectionView(QWidget* parent)
    : QTableView(parent), mpDelegate(nullptr), mClearOnEmptySpace(false)
{
}

WsddConnectionView::~WsddConnectionView()
{
    if (mpDrag)
    {
        // The view goes while its drag's loop runs: the drag must outlive it, because the loop
        // and the drag manager still use it and delete it themselves when it ends.
        mpDrag->setParent(nullptr);
    }
}

void WsddConnectionView::SetDragRunner(DragRunner runner)
{
    DragRunnerHook() = std::move(runner);
}

void WsddConnectionView::SetupView(QAbstractItemView::SelectionMode selectionMode, bool clearOnEmptySpace)
{
    mClearOnEmptySpace = clearOnEmptySpace;
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    setColumnWidth(1, 40);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    setSelectionMode(selectionMode);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    mpDelegate = new WsddConnectionItemDelegate(this);
    setItemDelegateForColumn(0, mpDelegate);
    FitAllRows();
}

void WsddConnectionView::SetShowDetail(bool showDetail)
{
    if (mpDelegate && mpDelegate->GetDetailMode() != showDetail)
    {
        mpDelegate->SetDetailMode(showDetail);
        // The rows take the delegate's new height.
        FitAllRows();
    }
}

void WsddConnectionView::setModel(QAbstractItemModel* model)
{
    if (this->model())
    {
        disconnect(this->model(), nullptr, this, SLOT(ReportLeftRows()));
    }
    mReported.clear();
    QTableView::setModel(model);
    if (model)
    {
        // After the view's and the selection model's own handling of the same signals.
        connect(model, &QAbstractItemModel::rowsRemoved, this, &WsddConnectionView::ReportLeftRows);
        connect(model, &QAbstractItemModel::modelReset, this, &WsddConnectionView::ReportLeftRows);
        connect(model, &QAbstractItemModel::layoutChanged, this, &WsddConnectionView::ReportLeftRows);
    }
    FitAllRows();
}

void WsddConnectionView::ClearSelectionQuietly()
{
    mReported.clear();
    if (selectionModel())
    {
        // the current row too, which would be drawn as the one in hand
        selectionModel()->clear();
    }
}

void WsddConnectionView::ReportLeftRows()
{
    const bool left = std::any_of(mReported.cbegin(), mReported.cend(),
                                  [](const QPersistentModelIndex& row) { return !row.isValid(); });
    if (!left)
    {
        return;
    }
    // The receiver holds a server that is no longer listed: it hears what a press on empty
    // space tells it, and the list shows nothing selected, so that both name the same server.
    ClearSelectionQuietly();
    emit SignalSelectionChanged(QList<WebServiceInfoPtr>());
}

void WsddConnectionView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (!parent.isValid())
    {
        FitRows(start, end);
    }
}

void WsddConnectionView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The table would make a neighbour the current row and, in single selection, select it: the
    // selection would pass to another server. A row that leaves hands nothing on.
    const QModelIndex current = currentIndex();
    if (selectionModel() && current.isValid() && current.parent() == parent && current.row() >= start &&
        current.row() <= end)
    {
        selectionModel()->clearCurrentIndex();
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void WsddConnectionView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (topLeft.isValid() && bottomRight.isValid() && !topLeft.parent().isValid())
    {
        FitRows(topLeft.row(), bottomRight.row());
    }
    const bool reportedChanged = std::any_of(mReported.cbegin(), mReported.cend(),
                                             [&](const QPersistentModelIndex& row)
                                             {
                                                 return row.isValid() && row.parent() == topLeft.parent() &&
                                                        row.row() >= topLeft.row() &&
                                                        row.row() <= bottomRight.row();
                                             });
    if (reportedChanged && !mChangeReportPending)
    {
        // Once the model has finished its change: the receiver may connect elsewhere, or run a
        // box's event loop.
        mChangeReportPending = true;
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                mChangeReportPending = false;
                const QList<WebServiceInfoPtr> records = ReportedRecords();
                if (!records.isEmpty())
                {
                    emit SignalSelectionChanged(records);
                }
            },
            Qt::QueuedConnection);
    }
}

QList<WebServiceInfoPtr> WsddConnectionView::ReportedRecords() const
{
    QList<WebServiceInfoPtr> records;
    const QAbstractProxyModel* proxy = qobject_cast<const QAbstractProxyModel*>(model());
    const ConnectionModel* source = ConnectionController::GetInstance()->GetModel();
    for (const QPersistentModelIndex& row : mReported)
    {
        if (row.isValid())
        {
            records.append(source->GetWebServiceInfo(proxy ? proxy->mapToSource(row).row() : row.row()));
        }
    }
    return records;
}

void WsddConnectionView::reset()
{
    QTableView::reset();
    FitAllRows();
}

void WsddConnectionView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    {
        FitAllRows();
    }
}

int WsddConnectionView::ContentsHeight(int row)
{
    // Every row has the same font and the delegate's fixed height in column 0, so the text of
    // column 1 decides; the measure is the header's own for sizing to contents.
    const QString text = model()->index(row, 1).data(Qt::DisplayRole).toString();
    const auto known = mHeights.constFind(text);
    if (known != mHeights.constEnd())
    {
        return known.value();
    }
    const QHeaderView* header = verticalHeader();
    const int height =
        qBound(header->minimumSectionSize(), qMax(sizeHintForRow(row), header->sectionSizeHint(row)),
               header->maximumSectionSize());
    mHeights.insert(text, height);
    return height;
}

void WsddConnectionView::FitRows(int first, int last)
{
    // Until SetupView the table keeps Qt's own sizes.
    if (!mpDelegate || !model())
    {
        return;
    }
    // A style sheet applied now changes font and grid: measure after it.
    ensurePolished();
    QHeaderView* header = verticalHeader();
    last = qMin(last, header->count() - 1);
    for (int row = qMax(first, 0); row <= last; ++row)
    {
        const int height = ContentsHeight(row);
        if (mHeights.size() == 1 && header->defaultSectionSize() != height)
        {
            // The first height measured becomes the default, which most rows share: a new row
            // then starts right, and a re-sort carries only the few rows of other heights.
            header->setDefaultSectionSize(height);
        }
        if (header->sectionSize(row) != height)
        {
            header->resizeSection(row, height);
        }
    }
}

void WsddConnectionView::FitAllRows()
{
    mHeights.clear();
    if (model())
    {
        FitRows(0, model()->rowCount(rootIndex()) - 1);
    }
}

bool WsddConnectionView::IsSupported(const QModelIndex& index) const
{
    return index.data(ConnectionModel::RoleTypeSupported).toBool();
}

void WsddConnectionView::ConnectionDrag()
{
    if (!model())
    {
        return;
    }
    const QModelIndexList indexes = selectedIndexes();
    for (const QModelIndex& index : indexes)
    {
        if (!index.data(ConnectionModel::RoleAvailable).toBool() || !IsSupported(index))
        {
            return;
        }
    }
    QDrag* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(indexes));
    // The receivers and the drag's loop may delete the view.
    const QPointer<WsddConnectionView> self(this);
    emit SignalStartConnectionDrag();
    if (!self)
    {
        return;
    }
    mpDrag = drag;
    if (DragRunnerHook())
    {
        DragRunnerHook()(*drag);
    }
    else
    {
        drag->exec(Qt::MoveAction);
    }
    if (!self)
    {
        return;
    }
    mpDrag = nullptr;
    emit SignalEndConnectionDrag();
}

void WsddConnectionView::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrent && selectionModel() && event->reason() != Qt::MouseFocusReason)
    {
        selectionModel()->clearCurrentIndex();
    }
}

void WsddConnectionView::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    mPressPosition = event->position().toPoint();

    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows(0) : QModelIndexList();
    mReported.clear();
    if (mClearOnEmptySpace && !indexAt(mPressPosition).isValid())
    {
        clearSelection();
        emit SignalSelectionChanged(QList<WebServiceInfoPtr>());
        return;
    }
    for (const QModelIndex& row : rows)
    {
        if (row.isValid())
        {
            mReported.append(row);
        }
    }
    emit SignalSelectionChanged(ReportedRecords());
}

void WsddConnectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->buttons() & Qt::LeftButton)
    {
        ConnectionDrag();
    }
}

void WsddConnectionView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - mPressPosition).manhattanLength() >= QApplication::startDragDistance())
    {
        ConnectionDrag();
    }
}

void WsddConnectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab)
    {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace VyxWsdd
