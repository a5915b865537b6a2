#include "vyxmaintenance/client/app/ListLogStatusWidget.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "vyxmaintenance/client/app/ListLogStatusModel.h"
#include "vyxmaintenance/client/app/LogStatusFilterProxyModel.h"
#include "vyxmaintenance/client/app/ProgressWidgetDelegate.h"
#include "vyxstyle/BaseStyle.h"

namespace vyxmaintenance
{

ListLogStatusWidget::ListLogStatusWidget(QWidget* parent)
    : QWidget(parent), mpTableView(new QTableView(this)), mpModel(new ListLogStatusModel(this)),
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
