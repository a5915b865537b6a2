#include "vyxmaintenance/client/app/ListLogStatusWidget.h"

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
// the usual height. The rows are fitted once the events of a change have been handled: after
// rows came or changed, and after the columns' widths or the fonts changed.
class TaskTableView : public QTableView
{
public:
    explicit TaskTableView(QWidget* parent) : QTableView(parent)
    {
        mFit.setSingleShot(true);
        mFit.setInterval(0);
        connect(&mFit, &QTimer::timeout, this, [this] { FitRows(); });
        connect(horizontalHeader(), &QHeaderView::sectionResized, &mFit, qOverload<>(&QTimer::start));
    }

    void setModel(QAbstractItemModel* model) override
    {
        if (QAbstractItemModel* former = this->model())
        {
            disconnect(former, nullptr, &mFit, nullptr);
        }
        QTableView::setModel(model);
        if (model)
        {
            connect(model, &QAbstractItemModel::rowsInserted, &mFit, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::dataChanged, &mFit, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::modelReset, &mFit, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::layoutChanged, &mFit, qOverload<>(&QTimer::start));
        }
        mFit.start();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        {
            mFit.start();
        }
    }

private:
    void FitRows()
    {
        const QAbstractItemModel* rows = model();
        const ProgressWidgetDelegate* delegate = qobject_cast<const ProgressWidgetDelegate*>(itemDelegate());
        if (!rows || !delegate || rows->columnCount() == 0)
        {
            return;
        }
        // Only the details, the stretched last column, can be narrower than their text: the other
        // columns take the width of theirs.
        const int column = rows->columnCount() - 1;
        const int usual = verticalHeader()->defaultSectionSize();
        // A grid line takes a pixel of each cell.
        const int grid = showGrid() ? 1 : 0;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, columnWidth(column) - grid, usual - grid);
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
        for (int row = 0; row < rows->rowCount(); ++row)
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

    QTimer mFit;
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

void ListLogStatusWidget::SlotFilterFinished(bool filterFinished)
{
    mpFilterModel->SetFilter(filterFinished);
}

} // namespace vyxmaintenance
