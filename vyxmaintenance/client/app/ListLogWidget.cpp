/*
 * Fills a one-column table with names and turns button clicks into signals that carry the selected
 * ones; downloading and deleting are left to the receivers. An update rebuilds the rows only when
 * the names differ from those shown. The selection decides whether two of the buttons can be
 * clicked, the list's being empty or not decides for the third. Asking for a delete leaves the
 * rows as they are until an update brings another list.
 */
#include "vyxmaintenance/client/app/ListLogWidget.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "vyxstyle/BaseStyle.h"

namespace vyxmaintenance
{

namespace
{
QPushButton* CreateButton(const QString& text, QWidget* parent)
{
    QPushButton* button = new QPushButton(text, parent);
    button->setFixedSize(BaseStyle::ElementsWidth(3), BaseStyle::Metric(BaseStyle::MetricElementHeight));
    // Matches the table, which starts without rows; the update and selection code enable the
    // buttons later.
    button->setEnabled(false);
    return button;
}
} // namespace

ListLogWidget::ListLogWidget(QWidget* parent)
    : QWidget(parent), mpTable(new QTableWidget(0, 1, this)),
      mpDownloadButton(CreateButton(QStringLiteral("Download"), this)),
      mpDeleteButton(CreateButton(QStringLiteral("Delete"), this)),
      mpDeleteAllButton(CreateButton(QStringLiteral("Delete all"), this))
{
    mpTable->horizontalHeader()->hide();
    mpTable->verticalHeader()->hide();
    mpTable->setShowGrid(true);
    mpTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each click toggles its row without a modifier key, so a selection stays until it is cleared.
    mpTable->setSelectionMode(QAbstractItemView::MultiSelection);
    mpTable->horizontalHeader()->setStretchLastSection(true);

    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(mpDownloadButton);
    buttonRow->addWidget(mpDeleteButton);
    buttonRow->addWidget(mpDeleteAllButton);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(mpTable);
    layout->addLayout(buttonRow);

    connect(mpTable, &QTableWidget::itemSelectionChanged, this, &ListLogWidget::SlotSelectionChanged);
    connect(mpDownloadButton, &QPushButton::clicked, this, &ListLogWidget::SlotFetchClicked);
    connect(mpDeleteButton, &QPushButton::clicked, this, &ListLogWidget::SlotDeleteClicked);
    connect(mpDeleteAllButton, &QPushButton::clicked, this, &ListLogWidget::SignalClear);
}

void ListLogWidget::UpdateWidgetFromLogCollections(const QStringList& names)
{
    // The order counts too: "a, b" followed by "b, a" is a rebuild. An empty first list returns
    // here, which fits the empty table and the disabled buttons.
    if (names == mShownNames)
    {
        return;
    }
    mpTable->clearContents();
    mpTable->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row)
    {
        QTableWidgetItem* item = new QTableWidgetItem(names.at(row));
        // The slots send the cell's text as the file's name, so an edited cell would ask for
        // another file.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        mpTable->setItem(row, 0, item);
    }
    mpDeleteAllButton->setEnabled(!names.isEmpty());
    mShownNames = names;
    // A rebuild drops the selection without a selection signal.
    SlotSelectionChanged();
}

void ListLogWidget::SlotFetchClicked()
{
    // With one column, each selected row gives exactly one item and so one name.
    QStringList names;
    for (const QTableWidgetItem* item : mpTable->selectedItems())
    {
        names.append(item->text());
    }
    // The receiver asks for a folder in an event loop, in which the page may go.
    const QPointer<ListLogWidget> self(this);
    emit SignalFetch(names);
    if (self)
    {
        // This also disables both selection buttons, through SlotSelectionChanged.
        mpTable->clearSelection();
    }
}

void ListLogWidget::SlotDeleteClicked()
{
    // The names are copied before the first signal, because a receiver that updates the list
    // meanwhile deletes the table's items.
    QStringList names;
    for (const QTableWidgetItem* item : mpTable->selectedItems())
    {
        names.append(item->text());
    }
    const QPointer<ListLogWidget> self(this);
    for (const QString& name : names)
    {
        // Checked before each signal: if the page goes while the second of three names is handled,
        // the third is not sent.
        if (!self)
        {
            return;
        }
        emit SignalDelete(name);
    }
}

void ListLogWidget::SlotSelectionChanged()
{
    const bool anySelected = !mpTable->selectedItems().isEmpty();
    mpDownloadButton->setEnabled(anySelected);
    mpDeleteButton->setEnabled(anySelected);
}

} // namespace vyxmaintenance
