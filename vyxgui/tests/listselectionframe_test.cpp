/*
 * Drives a two-list chooser, with available entries in one list and included ones in the other,
 * through its real widgets and checks what lands where. Each test builds a Frame, which shows the
 * widget and works out its lists and buttons from their properties and positions. Entries go in
 * through SetAllItems and FillListWidgetIncluded, rows are selected, buttons are clicked, and the
 * outcome is read back as texts, selected rows or IncludedItems. An entry is a text with a value,
 * and both count when entries are matched between the lists.
 */
#include <algorithm>
#include <memory>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/ListSelectionFrame.h"
#include "vyxgui/tests/DoubleClick.h"

using VyxGui::ListSelectionFrame;
using Items = ListSelectionFrame::ItemList;

namespace
{

// Values follow the argument order, not the sorted order: "one", "two", "three" get 1, 2 and 3,
// although the available list shows them as one, three, two.
Items Named(std::initializer_list<const char*> texts)
{
    Items items;
    int value = 1;
    for (const char* text : texts)
    {
        items.append({QString::fromLatin1(text), value++});
    }
    return items;
}

// A shown frame and its parts, found as a user sees them.
struct Frame
{
    explicit Frame(ListSelectionFrame::SpecVersion version = ListSelectionFrame::SpecVersionStandard)
        : frame(nullptr, QStringLiteral("Columns"), version)
    {
        frame.resize(500, 300);
        // The buttons are told apart by position below, so the window has to be up and laid out
        // before anything is measured.
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // Sorting tells the lists apart: the available one sorts itself, while the included one
        // keeps the order its entries were put in.
        for (QListWidget* list : frame.findChildren<QListWidget*>())
        {
            (list->isSortingEnabled() ? available : included) = list;
        }
        // Insert above remove at the lists' sides, up left of down under the included list.
        QList<QPushButton*> buttons = frame.findChildren<QPushButton*>();
        // Up and down share a row, so they compare equal here and std::sort may leave them either
        // way round; the horizontal check below settles that pair. Mapping to the window gives all
        // positions one origin, whatever the buttons' parents are.
        std::sort(buttons.begin(), buttons.end(),
                  [](QPushButton* a, QPushButton* b)
                  { return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y(); });
        EXPECT_EQ(buttons.size(), 4);
        insert = buttons.at(0);
        remove = buttons.at(1);
        up = buttons.at(2);
        down = buttons.at(3);
        if (up->mapTo(&frame, QPoint()).x() > down->mapTo(&frame, QPoint()).x())
        {
            std::swap(up, down);
        }
    }

    static QStringList Texts(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
        {
            texts << list->item(row)->text();
        }
        return texts;
    }
    // Replaces the selection instead of adding to it. Each row must exist, because item() returns
    // null outside the list and the result is used at once.
    static void Select(QListWidget* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int row : rows)
        {
            list->item(row)->setSelected(true);
        }
    }
    // Scans from the top, so the rows come back ascending whatever order they were selected in.
    static QList<int> SelectedRows(const QListWidget* list)
    {
        QList<int> rows;
        for (int row = 0; row < list->count(); ++row)
        {
            if (list->item(row)->isSelected())
            {
                rows << row;
            }
        }
        return rows;
    }
    // Finds hidden labels too, since findChildren ignores visibility; LayoutVersions needs that to
    // reach a title that exists but is not shown. Null means that no label has exactly this text.
    QLabel* LabelReading(const QString& text) const
    {
        for (QLabel* label : frame.findChildren<QLabel*>())
        {
            if (label->text() == text)
            {
                return label;
            }
        }
        return nullptr;
    }

    ListSelectionFrame frame;
    QListWidget* available = nullptr;
    QListWidget* included = nullptr;
    QPushButton* insert = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* up = nullptr;
    QPushButton* down = nullptr;
};

TEST(ListSelectionFrame, IncludedItemsLeaveTheAvailableList)
{
    Frame f;
    const Items all = Named({"one", "two", "three"});
    f.frame.SetAllItems(all);
    EXPECT_EQ(Frame::Texts(f.available), QStringList({"one", "three", "two"}));

    // The entry at index 1 is "two" in Named's order, though it stands last in the sorted list.
    f.frame.FillListWidgetIncluded({all.at(1)});
    EXPECT_EQ(Frame::Texts(f.available), QStringList({"one", "three"}));
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"two"}));
    EXPECT_EQ(f.frame.IncludedItems(), Items({all.at(1)}));
    // The entry's value is kept in the item's user role; row 0 is "one", which Named numbered 1.
    EXPECT_EQ(f.available->item(0)->data(Qt::UserRole), QVariant(1));
}

TEST(ListSelectionFrame, ASameTextWithAnotherValueStaysAvailable)
{
    Frame f;
    f.frame.SetAllItems(Named({"one", "two"}));
    // Here "one" carries 99 where Named gave it 1, so the entries differ and the available one is
    // not taken out.
    f.frame.FillListWidgetIncluded({{QStringLiteral("one"), 99}});
    EXPECT_EQ(Frame::Texts(f.available), QStringList({"one", "two"}));
}

TEST(ListSelectionFrame, InsertAppendsTheSelectedEntriesInSortedOrder)
{
    Frame f;
    const Items all = Named({"one", "two", "three"});
    f.frame.SetAllItems(all);
    f.frame.FillListWidgetIncluded({all.at(1)});
    // Row 1 is selected before row 0, yet "one" is inserted ahead of "three": the list's order
    // decides, not the order of selection.
    Frame::Select(f.available, {1, 0}); // three, one
    ASSERT_TRUE(f.insert->isEnabled());
    QTest::mouseClick(f.insert, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"two", "one", "three"}));
    EXPECT_TRUE(Frame::Texts(f.available).isEmpty());
    EXPECT_EQ(f.frame.IncludedItems(), Items({all.at(1), all.at(0), all.at(2)}));
    // The selected entries have left the list, so there is nothing more to insert.
    EXPECT_FALSE(f.insert->isEnabled());
}

TEST(ListSelectionFrame, RemovedEntryReturnsToItsSortedPlace)
{
    Frame f;
    const Items all = Named({"one", "two", "three"});
    f.frame.SetAllItems(all);
    f.frame.FillListWidgetIncluded({all.at(1), all.at(0)});
    // Row 0 is "two", because the included list keeps the order it was filled in and does not
    // sort.
    Frame::Select(f.included, {0});
    QTest::mouseClick(f.remove, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"one"}));
    EXPECT_EQ(Frame::Texts(f.available), QStringList({"three", "two"}));
    EXPECT_FALSE(f.remove->isEnabled());
}

TEST(ListSelectionFrame, WithoutAllItemsARemovedEntryIsGone)
{
    Frame f;
    // SetAllItems is not called, so "one" belongs to no known set and has no place to return to
    // when removed.
    f.frame.FillListWidgetIncluded(Named({"one", "two"}));
    EXPECT_TRUE(Frame::Texts(f.available).isEmpty());
    Frame::Select(f.included, {0});
    QTest::mouseClick(f.remove, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"two"}));
    EXPECT_TRUE(Frame::Texts(f.available).isEmpty());
}

TEST(ListSelectionFrame, DoubleClicksInsertAndRemoveOneEntry)
{
    Frame f;
    f.frame.SetAllItems(Named({"one", "two", "three"}));
    // "one" and "three" are selected, but the double click lands on "two", and just that entry
    // moves.
    Frame::Select(f.available, {0, 1});
    QListWidgetItem* two = f.available->item(2);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list itself.
    VyxGuiTest::DoubleClick(f.available->viewport(), f.available->visualItemRect(two).center());
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"two"}));
    EXPECT_EQ(Frame::Texts(f.available), QStringList({"one", "three"}));

    VyxGuiTest::DoubleClick(f.included->viewport(), f.included->visualItemRect(f.included->item(0)).center());
    EXPECT_TRUE(Frame::Texts(f.included).isEmpty());
    EXPECT_EQ(Frame::Texts(f.available), QStringList({"one", "three", "two"}));
}

TEST(ListSelectionFrame, UpAndDownMoveSelectedRowsPastUnselectedOnes)
{
    Frame f;
    f.frame.FillListWidgetIncluded(Named({"a", "b", "c", "d", "e"}));
    // b and d each pass the unselected row above them, which turns a b c d e into b a d c e; the
    // selection travels along to rows 0 and 2.
    Frame::Select(f.included, {1, 3});
    QTest::mouseClick(f.up, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"b", "a", "d", "c", "e"}));
    EXPECT_EQ(Frame::SelectedRows(f.included), QList<int>({0, 2}));

    // The row already at the top stays; the other closes up to it.
    QTest::mouseClick(f.up, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"b", "d", "a", "c", "e"}));
    EXPECT_EQ(Frame::SelectedRows(f.included), QList<int>({0, 1}));
    // The selected rows 0 and 1 now fill the top, so no unselected row is left for up to pass.
    EXPECT_FALSE(f.up->isEnabled());

    QTest::mouseClick(f.down, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"a", "b", "d", "c", "e"}));
    EXPECT_EQ(Frame::SelectedRows(f.included), QList<int>({1, 2}));

    // e is already last and stays, while d passes c from row 2 to row 3 and closes up to it.
    Frame::Select(f.included, {2, 4});
    QTest::mouseClick(f.down, Qt::LeftButton);
    EXPECT_EQ(Frame::Texts(f.included), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(Frame::SelectedRows(f.included), QList<int>({3, 4}));
    // Up and down keep the available list as it is.
    EXPECT_TRUE(Frame::Texts(f.available).isEmpty());
}

TEST(ListSelectionFrame, ButtonsFollowTheSelection)
{
    struct Case
    {
        // Up needs an unselected row above some selected one, and down needs one below. Rows 0 and
        // 2 allow both, since row 1 lies between them; selecting all four rows allows neither.
        std::initializer_list<int> selected;
        bool up;
        bool down;
    };
    const Case cases[] = {
        {{}, false, false},   {{0, 1}, false, true},        {{0, 2}, true, true}, {{2, 3}, true, false},
        {{1, 2}, true, true}, {{0, 1, 2, 3}, false, false}, {{0, 3}, true, true},
    };
    Frame f;
    f.frame.SetAllItems(Named({"a", "b", "c", "d", "e"}));
    // Named numbers a to d as 1 to 4 in both calls, so these entries match and e alone stays
    // available.
    f.frame.FillListWidgetIncluded(Named({"a", "b", "c", "d"}));
    for (const Case& c : cases)
    {
        Frame::Select(f.included, c.selected);
        const bool any = c.selected.size() > 0;
        EXPECT_EQ(f.up->isEnabled(), c.up) << Frame::SelectedRows(f.included).size();
        EXPECT_EQ(f.down->isEnabled(), c.down) << Frame::SelectedRows(f.included).size();
        EXPECT_EQ(f.remove->isEnabled(), any);
        EXPECT_FALSE(f.insert->isEnabled());
    }
    Frame::Select(f.available, {0});
    EXPECT_TRUE(f.insert->isEnabled());
}

TEST(ListSelectionFrame, LayoutVersions)
{
    {
        Frame f(ListSelectionFrame::SpecVersionDisplayed);
        EXPECT_NE(f.LabelReading(QStringLiteral("Available")), nullptr);
        EXPECT_NE(f.LabelReading(QStringLiteral("Displayed")), nullptr);
        EXPECT_EQ(f.LabelReading(QStringLiteral("Included")), nullptr);
        // The title label exists in this version too, but hidden.
        EXPECT_FALSE(f.LabelReading(QStringLiteral("Columns"))->isVisible());
        EXPECT_EQ(f.up->width(), 93);
        EXPECT_EQ(f.down->width(), 93);
        EXPECT_EQ(f.available->parentWidget()->contentsMargins(), QMargins(5, 0, 5, 0));
        EXPECT_EQ(f.LabelReading(QStringLiteral("Displayed"))->foregroundRole(), QPalette::HighlightedText);
    }
    {
        Frame f(ListSelectionFrame::SpecVersionStandard);
        QLabel* title = f.LabelReading(QStringLiteral("Columns"));
        QLabel* included = f.LabelReading(QStringLiteral("Included"));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(included, nullptr);
        EXPECT_TRUE(title->isVisible());
        // Compares the title's bottom edge with the top of the "Included" heading, both in frame
        // coordinates, so the title must end above it.
        EXPECT_LT(title->mapTo(&f.frame, QPoint(0, title->height())).y(),
                  included->mapTo(&f.frame, QPoint()).y());
        EXPECT_EQ(title->height(), 15);
        EXPECT_EQ(f.available->parentWidget()->contentsMargins(), QMargins());
        EXPECT_NE(f.up->width(), 93);
    }
    for (ListSelectionFrame::SpecVersion version :
         {ListSelectionFrame::SpecVersionStandard, ListSelectionFrame::SpecVersionDisplayed})
    {
        Frame f(version);
        EXPECT_EQ(f.insert->size(), QSize(45, 15));
        EXPECT_EQ(f.remove->size(), QSize(45, 15));
        EXPECT_EQ(f.up->height(), 15);
        for (QPushButton* button : {f.insert, f.remove, f.up, f.down})
        {
            EXPECT_TRUE(button->text().isEmpty());
            // A null pixmap would mean that the icon has no image, leaving a button with neither
            // text nor picture.
            EXPECT_FALSE(button->icon().pixmap(QSize(32, 32)).isNull());
        }
    }
}

} // namespace
