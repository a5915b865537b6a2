#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace VyxGui
{

// Two-list chooser: "Available" offers every choice not yet taken, sorted by text; the right
// list holds the chosen items in the user's order. Items are (text, value) pairs; two items are
// the same when both compare equal. The frame sends no signals: the owner reads IncludedItems.
class ListSelectionFrame : public QFrame
{
    Q_OBJECT

public:
    using Item = QPair<QString, QVariant>;
    using ItemList = QList<Item>;

    enum SpecVersion : int
    {
        // Title above the lists, "Included" on the right.
        SpecVersionStandard = 0,
        // No title, "Displayed" on the right, wide up and down buttons, side margins.
        SpecVersionDisplayed = 1
    };
    Q_ENUM(SpecVersion)

    ListSelectionFrame(QWidget* parent, const QString& title, SpecVersion version);

    // Every choice, in the owner's order; the available list is rebuilt from it at once.
    void SetAllItems(const ItemList& items);
    const ItemList& AllItems() const { return mAllItems; }

    void FillListWidgetAvailable(const ItemList& items);
    void FillListWidgetIncluded(const ItemList& items);
    ItemList IncludedItems() const;
    // The available list becomes all items less every one that is included.
    void SynchronizeListWidgets();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void SlotButtonInsertClicked();
    void SlotButtonRemoveClicked();
    void SlotButtonUpClicked();
    void SlotButtonDownClicked();
    void SlotCheckWidgets();
    void ListWidgetAvailableItemDoubleClicked(QListWidgetItem* pItem);
    void ListWidgetIncludedItemDoubleClicked(QListWidgetItem* pItem);

private:
    ItemList mAllItems;
    QLabel* mpTitleLabel;
    QListWidget* mpListWidgetAvailable;
    QListWidget* mpListWidgetIncluded;
    QPushButton* mpButtonUp;
    QPushButton* mpButtonDown;
    QPushButton* mpButtonInsert;
    QPushButton* mpButtonRemove;
};

} // namespace VyxGui
