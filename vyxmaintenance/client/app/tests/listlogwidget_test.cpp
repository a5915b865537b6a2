/*
 * Drives a ListLogWidget through its table and its Download, Delete and Delete all buttons, and
 * checks what it shows, enables and signals. The fixture shows one page and finds its controls by
 * type or button text; the tests feed it names through UpdateWidgetFromLogCollections and click as
 * a user would. Later checks in a test build on the selection earlier steps left. The lifetime
 * test stands apart from the fixture because its page is deleted during a click.
 */
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxmaintenance/client/app/ListLogWidget.h"

using vyxmaintenance::ListLogWidget;

namespace
{

class ListLogWidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        page.resize(600, 400);
        page.show();
        // The simulated clicks land at pixel positions, so the window must be on screen first. A
        // failure here is fatal and keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    QPushButton* Button(const QString& text) const
    {
        for (QPushButton* button : page.findChildren<QPushButton*>())
        {
            // The whole text must match: a search by prefix could return "Delete all" for
            // "Delete".
            if (button->text() == text)
            {
                return button;
            }
        }
        return nullptr;
    }

    QStringList Shown() const
    {
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
        {
            names << table->item(row, 0)->text();
        }
        return names;
    }

    // As a user does: each click toggles one row.
    void ClickRow(int row)
    {
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the table itself.
        const QRect cell = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    ListLogWidget page;
    // These initializers search the page, so it must stay declared above them; members are
    // initialized in order of declaration.
    QTableWidget* table = page.findChild<QTableWidget*>();
    QPushButton* download = Button("Download");
    QPushButton* remove = Button("Delete");
    QPushButton* removeAll = Button("Delete all");
};

TEST_F(ListLogWidgetTest, ShowsNamesAndKeepsTheSelectionWhileTheListIsUnchanged)
{
    EXPECT_FALSE(download->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(removeAll->isEnabled());

    page.UpdateWidgetFromLogCollections({"a.zip", "b.zip", "c.zip"});
    EXPECT_EQ(QStringList({"a.zip", "b.zip", "c.zip"}), Shown());
    EXPECT_TRUE(removeAll->isEnabled());
    EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEditable);

    ClickRow(1);
    EXPECT_TRUE(download->isEnabled());
    EXPECT_TRUE(remove->isEnabled());

    page.UpdateWidgetFromLogCollections({"a.zip", "b.zip", "c.zip"});
    EXPECT_TRUE(table->item(1, 0)->isSelected());

    // Another order rebuilds the table; the buttons follow the lost selection.
    page.UpdateWidgetFromLogCollections({"c.zip", "b.zip", "a.zip"});
    EXPECT_EQ(QStringList({"c.zip", "b.zip", "a.zip"}), Shown());
    EXPECT_TRUE(table->selectedItems().isEmpty());
    EXPECT_FALSE(download->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    page.UpdateWidgetFromLogCollections({});
    EXPECT_EQ(0, table->rowCount());
    EXPECT_FALSE(removeAll->isEnabled());
}

TEST_F(ListLogWidgetTest, ButtonsAskForTheSelectedNames)
{
    page.UpdateWidgetFromLogCollections({"a.zip", "b.zip", "c.zip", "d.zip"});
    QSignalSpy fetch(&page, &ListLogWidget::SignalFetch);
    QSignalSpy deleted(&page, &ListLogWidget::SignalDelete);
    QSignalSpy clear(&page, &ListLogWidget::SignalClear);

    ClickRow(0);
    ClickRow(2);
    ClickRow(3);
    remove->click();
    // Delete signals once per selected name, so three rows give three signals, while Download
    // below sends one signal with the whole list.
    ASSERT_EQ(3, deleted.count());
    QStringList deletedNames;
    for (const QList<QVariant>& arguments : deleted)
    {
        deletedNames << arguments.at(0).toString();
    }
    // Sorted because the order in which the selected names arrive is left open.
    deletedNames.sort();
    EXPECT_EQ(QStringList({"a.zip", "c.zip", "d.zip"}), deletedNames);
    // The selection outlives the delete requests, and the download below relies on these same
    // three rows.
    EXPECT_EQ(3, table->selectedItems().size());

    download->click();
    ASSERT_EQ(1, fetch.count());
    QStringList fetched = fetch.at(0).at(0).toStringList();
    fetched.sort();
    EXPECT_EQ(QStringList({"a.zip", "c.zip", "d.zip"}), fetched);
    EXPECT_TRUE(table->selectedItems().isEmpty());
    EXPECT_FALSE(download->isEnabled());

    ClickRow(1);
    EXPECT_TRUE(remove->isEnabled());
    ClickRow(1);
    EXPECT_FALSE(download->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    removeAll->click();
    EXPECT_EQ(1, clear.count());
}

// The receiver of a request may delete the page (the workspace asks for a folder in an event
// loop first): the page then touches nothing and sends no further request.
TEST(ListLogWidgetLifetime, PageDeletedByTheReceiverOfItsRequest)
{
    for (const char* button : {"Download", "Delete"})
    {
        QPointer<ListLogWidget> page(new ListLogWidget);
        page->UpdateWidgetFromLogCollections({"a.zip", "b.zip"});
        // With both rows selected, Delete has two names to signal, so a count of 1 shows that it
        // stopped after the first.
        page->findChild<QTableWidget*>()->selectAll();
        int requests = 0;
        const auto answer = [&]
        {
            ++requests;
            delete page.data();
        };
        QObject::connect(page, &ListLogWidget::SignalFetch, answer);
        QObject::connect(page, &ListLogWidget::SignalDelete, answer);
        for (QPushButton* candidate : page->findChildren<QPushButton*>())
        {
            if (candidate->text() == button)
            {
                candidate->click();
                // The list being looped over still holds pointers to the buttons destroyed with
                // the page, so the loop must end here.
                break;
            }
        }
        EXPECT_TRUE(page.isNull()) << button;
        EXPECT_EQ(1, requests) << button;
    }
}

} // namespace
