#include "vyxmaintenance/client/app/ListLogStatusWidget.h"

#include <algorithm>
#include <vector>

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"
#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"
#include "vyxstyle/BaseStyle.h"

namespace vyxmaintenance
{

namespace
{
// The task table. A row whose details do not fit their column grows to show them wrapped, so that
// a long detail such as the name a package was stored under is read whole; the other rows keep
// the usual height. Rows that come or change are fitted at once, in the details column's last
// known width; all rows again once the columns' widths or the fonts have changed.
class TaskTableView : public QTableView
{
public:
    explicit TaskTableView(QWidget* parent) : QTableView(parent)
    {
        mFitAll.setSingleShot(true);
        mFitAll.setInterval(0);
        connect(&mFitAll, &QTimer::timeout, this, [this] { FitAllRows(); });
        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int column, int, int width)
                {
                    if (column == DetailsColumn())
                    {
                        mDetailsWidth = width;
                    }
                    mFitAll.start();
                });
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
            // Made after the view's and its headers' own connections: the rows are in place then.
            mModelConnections = {
                connect(model, &QAbstractItemModel::rowsInserted, this,
                        [this](const QModelIndex& parent, int first, int last)
                        {
                            if (!parent.isValid())
                            {
                                FitRows(first, last);
                            }
                        }),
                connect(model, &QAbstractItemModel::dataChanged, this,
                        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight)
                        {
                            if (!topLeft.parent().isValid())
                            {
                                FitRows(topLeft.row(), bottomRight.row());
                            }
                        }),
                connect(model, &QAbstractItemModel::modelReset, &mFitAll, qOverload<>(&QTimer::start)),
                connect(model, &QAbstractItemModel::layoutChanged, &mFitAll, qOverload<>(&QTimer::start))};
        }
        mFitAll.start();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        {
            mFitAll.start();
        }
    }

private:
    // Only the details, the stretched last column, can be narrower than their text: the other
    // columns take the width of theirs.
    int DetailsColumn() const { return model() ? model()->columnCount() - 1 : -1; }

    void FitAllRows()
    {
        // Asking for a width lays the columns out first: done here, not for every change.
        const int column = DetailsColumn();
        mDetailsWidth = column >= 0 ? columnWidth(column) : -1;
        FitRows(0, model() ? model()->rowCount() - 1 : -1);
    }

    void FitRows(int first, int last)
    {
        const QAbstractItemModel* rows = model();
        const ProgressWidgetDelegate* delegate = qobject_cast<const ProgressWidgetDelegate*>(itemDelegate());
        const int column = DetailsColumn();
        if (!rows || !delegate || column < 0 || mDetailsWidth < 0 || first > last)
        {
            return;
        }
        const int usual = verticalHeader()->defaultSectionSize();
        // A grid line takes a pixel of each cell.
        const int grid = showGrid() ? 1 : 0;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, mDetailsWidth - grid, usual - grid);
        // Every poll brings the rows again, mostly with the texts they had: each text is laid out
        // once for a width and font.
        if (option.rect.width() != mHeightsWidth || option.font != mHeightsFont ||
            mExtraHeights.size() > 2 * rows->rowCount() + 1000)
        {
            mExtraHeights.clear();
            mHeightsWidth = option.rect.width();
            mHeightsFont = option.font;
        }
        // With its updates off, the header does not place every row anew for each one resized.
        QHeaderView* header = verticalHeader();
        const bool updates = header->updatesEnabled();
        header->setUpdatesEnabled(false);
        last = std::min(last, rows->rowCount() - 1);
        for (int row = std::max(first, 0); row <= last; ++row)
        {
            const QModelIndex index = rows->index(row, column);
            const QString text = index.data().toString();
            auto known = mExtraHeights.constFind(text);
            if (known == mExtraHeights.constEnd())
            {
                known = mExtraHeights.insert(text, delegate->ExtraTextHeight(option, index));
            }
            if (rowHeight(row) != usual + known.value())
            {
                setRowHeight(row, usual + known.value());
            }
        }
        header->setUpdatesEnabled(updates);
    }

    QTimer mFitAll;
    std::vector<QMetaObject::Connection> mModelConnections;
    // The details column's width as last laid out.
    int mDetailsWidth = -1;
    // The extra height of each text laid out at this width and font.
    QHash<QString, int> mExtraHeights;
    int mHeightsWidth = -1;
    QFont mHeightsFont;
};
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
    mpTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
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
    mpModel->Reset(url, statuses);
}

void ListLogStatusWidget::UpdateToDisconnectState(const QString& url)
{
    mpModel->Disconnect(url);
}

void ListLogStatusWidget::AddCommandOutcome(const QString& url, const CommandStatusPtr& status)
{
    mpModel->AddCommandOutcome(url, status);
}

void ListLogStatusWidget::HideServer(const QString& url)
{
    mpModel->HideServer(url);
}

void ListLogStatusWidget::ShowServer(const QString& url)
{
    mpModel->ShowServer(url);
}

void ListLogStatusWidget::RemoveServer(const QString& url)
{
    mpModel->RemoveServer(url);
}

void ListLogStatusWidget::RenameServer(const QString& from, const QString& to)
{
    mpModel->RenameServer(from, to);
}

void ListLogStatusWidget::SlotFilterFinished(bool filterFinished)
{
    mpFilterModel->SetFilter(filterFinished);
}

} // namespace vyxmaintenance
