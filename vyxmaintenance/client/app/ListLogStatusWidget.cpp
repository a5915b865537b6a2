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
// The task table. The kind, progress and state columns take the width of their widest cell; the
// details, the stretched last column, take the rest, and a row whose details do not fit grows to
// show them wrapped, so that a long detail such as the name a package was stored under is read
// whole; the other rows keep the usual height.
//
// A page holds tens of thousands of rows and a poll may change every one: the columns are measured
// once per text, not through the header's measuring of every cell at every change, and the rows
// are fitted as they are painted, those in view and the last screenful, which sets the scroll
// range. A row out of view keeps its height until it comes into view.
class TaskTableView : public QTableView
{
public:
    explicit TaskTableView(QWidget* parent) : QTableView(parent)
    {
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
            const auto refit = [this]
            {
                if (!mFitColumns.isActive())
                {
                    mFitColumns.start();
                }
            };
            mModelConnections = {connect(model, &QAbstractItemModel::rowsInserted, this, refit),
                                 connect(model, &QAbstractItemModel::rowsRemoved, this, refit),
                                 connect(model, &QAbstractItemModel::dataChanged, this, refit),
                                 connect(model, &QAbstractItemModel::modelReset, this, refit),
                                 connect(model, &QAbstractItemModel::layoutChanged, this, refit)};
        }
        mFitColumns.start();
    }

protected:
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
        FitRowsInView();
        QTableView::paintEvent(event);
    }

private:
    // Only the details, the stretched last column, can be narrower than their text.
    int DetailsColumn() const { return model() ? model()->columnCount() - 1 : -1; }

    // The width the header gives a column sized to its contents, from each text measured once.
    void FitColumns()
    {
        const QAbstractItemModel* rows = model();
        if (!rows)
        {
            return;
        }
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int columns = DetailsColumn();
        if (option.font != mWidthsFont || static_cast<int>(mTextWidths.size()) != std::max(columns, 0))
        {
            mTextWidths.assign(std::max(columns, 0), QHash<QString, int>());
            mWidthsFont = option.font;
        }
        const int count = rows->rowCount();
        QHeaderView* header = horizontalHeader();
        for (int column = 0; column < columns; ++column)
        {
            QHash<QString, int>& widths = mTextWidths[column];
            if (widths.size() > 2 * count + 1000)
            {
                widths.clear();
            }
            int widest = 0;
            for (int row = 0; row < count; ++row)
            {
                const QModelIndex index = rows->index(row, column);
                const QString text = index.data().toString();
                auto known = widths.constFind(text);
                if (known == widths.constEnd())
                {
                    known = widths.insert(text, itemDelegateForIndex(index)->sizeHint(option, index).width());
                }
                widest = std::max(widest, known.value());
            }
            // A grid line takes a pixel of each cell.
            const int width = std::max(widest + (showGrid() ? 1 : 0), header->sectionSizeHint(column));
            header->resizeSection(
                column, std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize()));
        }
    }

    void FitRowsInView()
    {
        const QAbstractItemModel* rows = model();
        const ProgressWidgetDelegate* delegate = qobject_cast<const ProgressWidgetDelegate*>(itemDelegate());
        const int column = DetailsColumn();
        const int count = rows ? rows->rowCount() : 0;
        if (!delegate || column < 0 || count == 0)
        {
            return;
        }
        const int usual = verticalHeader()->defaultSectionSize();
        // A grid line takes a pixel of each cell.
        const int grid = showGrid() ? 1 : 0;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, columnWidth(column) - grid, usual - grid);
        // Rows come again with each poll, mostly with the texts they had: each text is laid out once
        // for a width and font.
        if (option.rect.width() != mHeightsWidth || option.font != mHeightsFont ||
            mExtraHeights.size() > 2 * count + 1000)
        {
            mExtraHeights.clear();
            mHeightsWidth = option.rect.width();
            mHeightsFont = option.font;
        }
        const auto fit = [&](int row)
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
        };
        // With its updates off, the header does not place every row anew for each one resized.
        QHeaderView* header = verticalHeader();
        const bool updates = header->updatesEnabled();
        header->setUpdatesEnabled(false);
        const int height = viewport()->height();
        int row = std::max(rowAt(0), 0);
        for (int y = rowViewportPosition(row); row < count && y < height; ++row)
        {
            fit(row);
            y += rowHeight(row);
        }
        for (int last = count - 1, below = 0; last >= 0 && below <= height; --last)
        {
            fit(last);
            below += rowHeight(last);
        }
        header->setUpdatesEnabled(updates);
    }

    QTimer mFitColumns;
    std::vector<QMetaObject::Connection> mModelConnections;
    // The width of each text of the kind, progress and state columns in this font.
    std::vector<QHash<QString, int>> mTextWidths;
    QFont mWidthsFont;
    // The extra height of each details text laid out at this width and font.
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
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addLayout(tableRow);
    layout->addLayout(buttonRow);
    layout->addStretch();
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
