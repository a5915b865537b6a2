/*
 * Lets the user pick items from an available list into an ordered included list, by buttons,
 * double clicks and dragging. mAllItems is the full set and the included list widget itself holds
 * the choice; the available list is derived, rebuilt by SynchronizeListWidgets as the full set
 * minus the included items. Each insertion or removal therefore edits the included list first and
 * then synchronizes. SlotCheckWidgets enables the four buttons to suit the selection and runs
 * after refills, selection changes and drags. SetAllItems and FillListWidgetIncluded may come in
 * either order, as both synchronize.
 */
#include "vyxgui/ListSelectionFrame.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxstyle/MorvantoStyle.h"

namespace VyxGui
{
namespace
{
const int kLabelHeight = 15;
const int kButtonHeight = 15;
const int kSideButtonWidth = 45;
const int kWideButtonWidth = 93;
const int kListMinimumHeight = 157;
const int kSpacing = 3;
const int kDisplayedSideMargin = 5;
const QSize kIconSize(32, 32);

QVBoxLayout* MakeColumn()
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    return column;
}

QFrame* MakeBaseFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    frame->setContentsMargins(0, 0, 0, 0);
    return frame;
}

QLabel* MakeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(kLabelHeight);
    return label;
}

// Name and data travel together: the data sits under Qt::UserRole, where IncludedItems and
// SlotButtonInsertClicked read it back. The new item has no owner until it is added to a list.
QListWidgetItem* MakeItem(const ListSelectionFrame::Item& item)
{
    auto* listItem = new QListWidgetItem(item.first);
    listItem->setData(Qt::UserRole, item.second);
    return listItem;
}
} // namespace

// The version changes only the looks. Standard shows the title above the lists; displayed has side
// margins, highlighted labels and wide up and down buttons; any other version has neither title
// nor label texts.
ListSelectionFrame::ListSelectionFrame(QWidget* parent, const QString& title, SpecVersion version)
    : QFrame(parent), mpTitleLabel(nullptr), mpListWidgetAvailable(nullptr), mpListWidgetIncluded(nullptr),
      mpButtonUp(nullptr), mpButtonDown(nullptr), mpButtonInsert(nullptr), mpButtonRemove(nullptr)
{
    const bool standard = version == SpecVersionStandard;
    const bool displayed = version == SpecVersionDisplayed;

    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setContentsMargins(0, 0, 0, 0);

    mpTitleLabel = MakeLabel(title, this);
    mpTitleLabel->setForegroundRole(QPalette::HighlightedText);
    mpTitleLabel->setBackgroundRole(QPalette::Window);

    mpListWidgetAvailable = new QListWidget(this);
    mpListWidgetAvailable->setMinimumHeight(kListMinimumHeight);
    mpListWidgetAvailable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorted by text, so the order of the items handed in does not show here.
    mpListWidgetAvailable->setSortingEnabled(true);
    connect(mpListWidgetAvailable, &QListWidget::itemSelectionChanged, this,
            &ListSelectionFrame::SlotCheckWidgets);
    connect(mpListWidgetAvailable, &QListWidget::itemDoubleClicked, this,
            &ListSelectionFrame::ListWidgetAvailableItemDoubleClicked);

    mpListWidgetIncluded = new QListWidget(this);
    mpListWidgetIncluded->setMinimumHeight(kListMinimumHeight);
    mpListWidgetIncluded->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The order in this list is part of the user's choice, so sorting must stay off; it would undo
    // every move by button or drag.
    mpListWidgetIncluded->setSortingEnabled(false);
    mpListWidgetIncluded->setDragEnabled(true);
    mpListWidgetIncluded->setDropIndicatorShown(true);
    mpListWidgetIncluded->setDragDropMode(QAbstractItemView::InternalMove);
    connect(mpListWidgetIncluded, &QListWidget::itemSelectionChanged, this,
            &ListSelectionFrame::SlotCheckWidgets);
    connect(mpListWidgetIncluded, &QListWidget::itemDoubleClicked, this,
            &ListSelectionFrame::ListWidgetIncludedItemDoubleClicked);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(kSpacing);
    if (standard)
    {
        outer->addWidget(mpTitleLabel);
        outer->addSpacing(kSpacing);
    }
    else
    {
        // Created for every version, shown only above the standard layout.
        mpTitleLabel->hide();
    }

    QFrame* listArea = MakeBaseFrame(this);
    if (displayed)
    {
        listArea->setContentsMargins(kDisplayedSideMargin, 0, kDisplayedSideMargin, 0);
    }
    outer->addWidget(listArea);
    auto* grid = new QGridLayout(listArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kSpacing);

    QString availableText;
    QString includedText;
    if (standard || displayed)
    {
        availableText = tr("Available");
        includedText = standard ? tr("Included") : tr("Displayed");
    }
    // Both labels are made even with empty texts; their fixed height keeps the two columns alike.
    QLabel* availableLabel = MakeLabel(availableText, listArea);
    QLabel* includedLabel = MakeLabel(includedText, listArea);
    if (displayed)
    {
        availableLabel->setForegroundRole(QPalette::HighlightedText);
        includedLabel->setForegroundRole(QPalette::HighlightedText);
    }

    mpButtonUp = new QPushButton(listArea);
    mpButtonDown = new QPushButton(listArea);
    mpButtonInsert = new QPushButton(listArea);
    mpButtonRemove = new QPushButton(listArea);
    mpButtonUp->setFixedHeight(kButtonHeight);
    mpButtonDown->setFixedHeight(kButtonHeight);
    if (displayed)
    {
        mpButtonUp->setFixedWidth(kWideButtonWidth);
        mpButtonDown->setFixedWidth(kWideButtonWidth);
    }
    mpButtonInsert->setFixedSize(kSideButtonWidth, kButtonHeight);
    mpButtonRemove->setFixedSize(kSideButtonWidth, kButtonHeight);
    const QString up = QStringLiteral("arrow_up.png");
    const QString right = QStringLiteral("arrows_right.png");
    // Two images serve four buttons; only the flags tell Down from Up and Remove from Insert.
    MorvantoStyle::CreateAndApplyIconWithSize(mpButtonUp, palette(), up, false, false, kIconSize);
    MorvantoStyle::CreateAndApplyIconWithSize(mpButtonDown, palette(), up, false, true, kIconSize);
    MorvantoStyle::CreateAndApplyIconWithSize(mpButtonInsert, palette(), right, false, false, kIconSize);
    MorvantoStyle::CreateAndApplyIconWithSize(mpButtonRemove, palette(), right, true, false, kIconSize);
    connect(mpButtonUp, &QPushButton::clicked, this, &ListSelectionFrame::SlotButtonUpClicked);
    connect(mpButtonDown, &QPushButton::clicked, this, &ListSelectionFrame::SlotButtonDownClicked);
    connect(mpButtonInsert, &QPushButton::clicked, this, &ListSelectionFrame::SlotButtonInsertClicked);
    connect(mpButtonRemove, &QPushButton::clicked, this, &ListSelectionFrame::SlotButtonRemoveClicked);

    // Left: the available list, over a gap as high as the up/down row so both lists end level.
    QVBoxLayout* availableColumn = MakeColumn();
    availableColumn->addWidget(availableLabel);
    availableColumn->addWidget(mpListWidgetAvailable);
    QFrame* filler = MakeBaseFrame(listArea);
    filler->setFixedHeight(kButtonHeight);
    availableColumn->addWidget(filler);

    QVBoxLayout* buttonColumn = MakeColumn();
    buttonColumn->addStretch();
    buttonColumn->addWidget(mpButtonInsert);
    buttonColumn->addWidget(mpButtonRemove);
    buttonColumn->addStretch();

    QVBoxLayout* includedColumn = MakeColumn();
    includedColumn->addWidget(includedLabel);
    includedColumn->addWidget(mpListWidgetIncluded);
    QFrame* buttonRow = MakeBaseFrame(listArea);
    auto* buttonRowLayout = new QHBoxLayout(buttonRow);
    buttonRowLayout->setContentsMargins(0, 0, 0, 0);
    buttonRowLayout->setSpacing(kSpacing);
    buttonRowLayout->addWidget(mpButtonUp);
    buttonRowLayout->addWidget(mpButtonDown);
    includedColumn->addWidget(buttonRow);

    grid->addLayout(availableColumn, 0, 0);
    grid->addLayout(buttonColumn, 0, 1);
    grid->addLayout(includedColumn, 0, 2);

    // Only now: the filter re-checks the buttons, which exist from here on.
    mpListWidgetIncluded->installEventFilter(this);
    // Both lists are still empty, so all four buttons start disabled.
    SlotCheckWidgets();
}

void ListSelectionFrame::SetAllItems(const ItemList& items)
{
    // Included items stay as they are, even those that the new set lacks.
    mAllItems = items;
    SynchronizeListWidgets();
}

void ListSelectionFrame::FillListWidgetAvailable(const ItemList& items)
{
    // Clearing deletes the old items and their selection. mAllItems is not changed, so the next
    // synchronization replaces whatever was filled in here.
    mpListWidgetAvailable->clear();
    for (const Item& item : items)
    {
        mpListWidgetAvailable->addItem(MakeItem(item));
    }
    SlotCheckWidgets();
}

void ListSelectionFrame::FillListWidgetIncluded(const ItemList& items)
{
    mpListWidgetIncluded->clear();
    for (const Item& item : items)
    {
        mpListWidgetIncluded->addItem(MakeItem(item));
    }
    // The available list has to lose the items just included and regain those that were dropped.
    SynchronizeListWidgets();
    SlotCheckWidgets();
}

ListSelectionFrame::ItemList ListSelectionFrame::IncludedItems() const
{
    // Read from the widget row by row, so the result follows the order shown, drags included.
    ItemList items;
    for (int row = 0; row < mpListWidgetIncluded->count(); ++row)
    {
        const QListWidgetItem* item = mpListWidgetIncluded->item(row);
        items.append(Item(item->text(), item->data(Qt::UserRole)));
    }
    return items;
}

void ListSelectionFrame::SynchronizeListWidgets()
{
    ItemList available = mAllItems;
    for (const Item& included : IncludedItems())
    {
        // Items match only if both name and data are equal, and all duplicates go at once: with A,
        // A, B, C in the full set and A included, B and C remain. An included item that the full
        // set lacks matches nothing, and so does not come back to the available list once removed.
        available.removeAll(included);
    }
    FillListWidgetAvailable(available);
}

void ListSelectionFrame::SlotButtonInsertClicked()
{
    for (int row = 0; row < mpListWidgetAvailable->count(); ++row)
    {
        const QListWidgetItem* item = mpListWidgetAvailable->item(row);
        if (item->isSelected())
        {
            // Inserts a copy, because synchronizing clears the available list and deletes the
            // originals. Copies are appended at the end in the order shown and start unselected:
            // with X included and A and C selected, the result is X, A, C.
            mpListWidgetIncluded->addItem(MakeItem(Item(item->text(), item->data(Qt::UserRole))));
        }
    }
    SynchronizeListWidgets();
    SlotCheckWidgets();
}

void ListSelectionFrame::SlotButtonRemoveClicked()
{
    // Deleting an item takes it out of its list.
    qDeleteAll(mpListWidgetIncluded->selectedItems());
    SynchronizeListWidgets();
    SlotCheckWidgets();
}

void ListSelectionFrame::SlotButtonUpClicked()
{
    // Selected rows below an unselected one move up past it; a selected block at the top stays.
    bool passedUnselected = false;
    // Walking down means that a moved item lands on a row already visited, so it moves one step
    // per click. With B and D selected, A B C D becomes B A C D at row 1 and B A D C at row 3.
    for (int row = 0; row < mpListWidgetIncluded->count(); ++row)
    {
        if (!mpListWidgetIncluded->item(row)->isSelected())
        {
            passedUnselected = true;
            continue;
        }
        if (row > 0 && passedUnselected)
        {
            QListWidgetItem* item = mpListWidgetIncluded->takeItem(row);
            mpListWidgetIncluded->insertItem(row - 1, item);
            // Taking an item out drops its selection. Restoring it lets the user click again, and
            // the selection signal makes SlotCheckWidgets update the buttons for the new rows.
            item->setSelected(true);
        }
    }
}

void ListSelectionFrame::SlotButtonDownClicked()
{
    bool passedUnselected = false;
    const int last = mpListWidgetIncluded->count() - 1;
    // Mirrors the upward move and must walk from the bottom, or a moved item would be met again
    // and carried on to the end. With A and C selected, A B C D becomes A B D C, then B A D C. A
    // selected block at the bottom stays.
    for (int row = last; row >= 0; --row)
    {
        if (!mpListWidgetIncluded->item(row)->isSelected())
        {
            passedUnselected = true;
            continue;
        }
        if (row < last && passedUnselected)
        {
            QListWidgetItem* item = mpListWidgetIncluded->takeItem(row);
            mpListWidgetIncluded->insertItem(row + 1, item);
            item->setSelected(true);
        }
    }
}

void ListSelectionFrame::SlotCheckWidgets()
{
    int selected = 0;
    int first = -1;
    int last = -1;
    const int count = mpListWidgetIncluded->count();
    for (int row = 0; row < count; ++row)
    {
        if (mpListWidgetIncluded->item(row)->isSelected())
        {
            ++selected;
            if (first < 0)
            {
                first = row;
            }
            last = row;
        }
    }
    // With nothing or everything selected no row can pass another.
    const bool movable = selected >= 1 && selected < count;
    // Fewer selected rows than the span holds means an unselected row lies between them. Rows 0
    // and 2 of 3 give 2 < 3, so both directions are possible although the selection touches both
    // ends. With no selection, 0 < 1 is true as well, but movable rules that out.
    const bool gaps = selected < last - first + 1;
    mpButtonInsert->setEnabled(!mpListWidgetAvailable->selectedItems().isEmpty());
    mpButtonRemove->setEnabled(selected >= 1);
    // Uses the same rule as the move slots: rows 0 and 1 of 4 selected cannot go up, but can go
    // down.
    mpButtonUp->setEnabled(movable && (first > 0 || gaps));
    mpButtonDown->setEnabled(movable && (last < count - 1 || gaps));
}

bool ListSelectionFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A drag from the included list ends with its drag object leaving the list: the order and
    // selection may have changed.
    if (watched == mpListWidgetIncluded && event->type() == QEvent::ChildRemoved)
    {
        SlotCheckWidgets();
        // The event is used up here and does not reach the list.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ListSelectionFrame::ListWidgetAvailableItemDoubleClicked(QListWidgetItem* pItem)
{
    if (!pItem)
    {
        return;
    }
    // Narrows the selection to this item, so that other selected rows are not inserted with it.
    // The refill after the insertion deletes pItem, so it must not be used afterwards.
    mpListWidgetAvailable->setCurrentItem(pItem, QItemSelectionModel::ClearAndSelect);
    SlotButtonInsertClicked();
}

void ListSelectionFrame::ListWidgetIncludedItemDoubleClicked(QListWidgetItem* pItem)
{
    if (!pItem)
    {
        return;
    }
    // Only the clicked item may go, whatever else was selected; the next call deletes pItem.
    mpListWidgetIncluded->setCurrentItem(pItem, QItemSelectionModel::ClearAndSelect);
    SlotButtonRemoveClicked();
}

} // namespace VyxGui
