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
// A page holds tens of thousands of rows and a poll may change every one: each text of a column is
// measured once, not laid out again by the header at every change; the columns are fitted once per
// round of changes over the rows a header would measure, and to every row in view as it is
// painted. The rows are fitted as they are painted, those in view and the last screenful, which
// sets the scroll range; a row out of view keeps its height until it comes into view.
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
        FitColumnsToRowsInView();
        FitRowsInView();
        QTableView::paintEvent(event);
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

    // Whatever the rows measured last, each cell in view is as wide as its text.
    void FitColumnsToRowsInView()
    {
        const int count = model() ? model()->rowCount() : 0;
        ColumnWidths widths(*this);
        const int height = viewport()->height();
        int row = std::max(rowAt(0), 0);
        for (int y = count > 0 ? rowViewportPosition(row) : height; row < count && y < height; ++row)
        {
            widths.Measure(row);
            y += rowHeight(row);
        }
        widths.Apply(true);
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

        // As the header sizes a column to its contents; a column only grows where asked to.
        void Apply(bool growOnly)
        {
            QHeaderView* header = mView.horizontalHeader();
            for (int column = 0; column < mColumns; ++column)
            {
                // A grid line takes a pixel of each cell.
                int width =
                    std::max(mWidest[column] + (mView.showGrid() ? 1 : 0), header->sectionSizeHint(column));
                width = std::clamp(width, header->minimumSectionSize(), header->maximumSectionSize());
                if (!growOnly || width > mView.columnWidth(column))
                {
                    header->resizeSection(column, width);
                }
            }
        }

    private:
        TaskTableView& mView;
        const int mColumns;
        QStyleOptionViewItem mOption;
        std::vector<int> mWidest;
    };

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
