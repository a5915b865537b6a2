// The failed-items dialog under the installed style's metrics.

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "vyxgui/FailedItemsDialog.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/FeedbackTestSupport.h"
#include "vyxgui/tests/ModalAnswer.h"

using VyxGui::FailedItemsDialog;
typedef FailedItemsDialog::ButtonType ButtonType;

namespace
{
typedef VyxGuiTest::InstalledMetricsTest FailedItemsDialogTest;
using VyxGuiTest::ButtonWithText;

// Runs ShowItems and hands the running dialog to act; a dialog that act leaves open is
// rejected so the test cannot hang.
int ShowItemsWith(const std::function<void(FailedItemsDialog&)>& act)
{
    // ShowItems blocks until the dialog closes, so the work is queued beforehand and runs inside
    // the dialog's own event loop. Capturing by reference works because this function is still
    // waiting in ShowItems at that point.
    QTimer::singleShot(0,
                       [&]
                       {
                           QWidget* modal = QApplication::activeModalWidget();
                           FailedItemsDialog* dialog = qobject_cast<FailedItemsDialog*>(modal);
                           if (dialog == nullptr)
                           {
                               ADD_FAILURE() << "no modal failed-items dialog";
                               if (modal != nullptr)
                               {
                                   // Some other modal window is running, so it is closed to let
                                   // the blocked call return; the failure is already recorded.
                                   modal->close();
                               }
                               return;
                           }
                           act(*dialog);
                           if (dialog->isVisible())
                           {
                               dialog->reject();
                           }
                       });
    return FailedItemsDialog::ShowItems(QStringLiteral("t"), QStringLiteral("x"),
                                        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                        nullptr);
}
} // namespace

TEST_F(FailedItemsDialogTest, ShowItemsListsTheItemsUnderOneFocusedOk)
{
    // A fatal assertion in this lambda leaves only the lambda. The helper then rejects the dialog,
    // so the result check after it fails too instead of the test hanging.
    const int result = ShowItemsWith(
        [](FailedItemsDialog& dialog)
        {
            EXPECT_EQ(QStringLiteral("t"), dialog.windowTitle());
            EXPECT_EQ(QSize(500, 160), dialog.size());
            QListWidget* list = dialog.findChild<QListWidget*>();
            ASSERT_NE(nullptr, list);
            ASSERT_EQ(3, list->count());
            EXPECT_EQ(QStringLiteral("a"), list->item(0)->text());
            EXPECT_EQ(QStringLiteral("b"), list->item(1)->text());
            EXPECT_EQ(QStringLiteral("c"), list->item(2)->text());
            EXPECT_EQ(QAbstractItemView::NoSelection, list->selectionMode());
            EXPECT_EQ(Qt::NoFocus, list->focusPolicy());
            // One 22 pixel line for each of the three items plus 1, so 67: the list is tall enough
            // to show them all without scrolling.
            EXPECT_EQ(3 * 22 + 1, list->minimumHeight());
            QLabel* text = nullptr;
            QLabel* icon = nullptr;
            // The dialog has two labels here. The one that carries the message is the text, and
            // the other must be the icon.
            for (QLabel* label : dialog.findChildren<QLabel*>())
            {
                (label->text() == QStringLiteral("x") ? text : icon) = label;
            }
            ASSERT_NE(nullptr, text);
            ASSERT_NE(nullptr, icon);
            EXPECT_LT(text->geometry().bottom(), list->y());
            EXPECT_FALSE(icon->pixmap().isNull());
            EXPECT_LT(icon->x(), list->x());

            const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
            ASSERT_EQ(1, buttons.size());
            EXPECT_EQ(QStringLiteral("OK"), buttons[0]->text());
            EXPECT_EQ(QSize(128, 22), buttons[0]->minimumSize());
            EXPECT_EQ(QSize(128, 22), buttons[0]->maximumSize());
            EXPECT_TRUE(buttons[0]->autoDefault());
            // Opening the dialog gives the only button the focus; the list refuses focus and
            // cannot take it away.
            EXPECT_EQ(buttons[0], dialog.focusWidget());
            QTest::mouseClick(buttons[0], Qt::LeftButton);
        });
    EXPECT_EQ(1, result);

    // Escape rejects the dialog, which gives 0, whereas the OK button above gives 1.
    EXPECT_EQ(0, ShowItemsWith([](FailedItemsDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }));
}

// The dialog goes while it runs: deleted, deleted later, or with its parent. It answers as a
// rejected one.
TEST_F(FailedItemsDialogTest, ADialogThatGoesWhileItRunsAnswersAsRejected)
{
    for (const VyxGuiTest::Gone gone : VyxGuiTest::kEveryDeletion)
    {
        // Guarded because the removal may take the parent too; deleting it at the end of the loop
        // is then a no-op.
        QPointer<QWidget> parent(new QWidget);
        // Set up before ShowItems, since that call does not return until the dialog is gone.
        VyxGuiTest::ModalAnswer answer([gone](QWidget* modal) { VyxGuiTest::Remove(gone, modal); });
        EXPECT_EQ(0, FailedItemsDialog::ShowItems(QStringLiteral("t"), QStringLiteral("x"),
                                                  {QStringLiteral("a")}, parent))
            << DeletionName(gone);
        // Shows that a dialog really was running and was removed; the result 0 alone would not
        // prove it.
        EXPECT_TRUE(answer.Answered());
        delete parent;
    }
}

TEST_F(FailedItemsDialogTest, ButtonsStandInListOrderAtTheRightWithTheDefaultFocused)
{
    FailedItemsDialog dialog(QStringLiteral("t"), QStringLiteral("x"), QString(), {QStringLiteral("a")},
                             {FailedItemsDialog::Yes, FailedItemsDialog::No}, FailedItemsDialog::No, nullptr,
                             Qt::WindowFlags());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* yes = ButtonWithText(dialog, QStringLiteral("Yes"));
    QPushButton* no = ButtonWithText(dialog, QStringLiteral("No"));
    ASSERT_NE(nullptr, yes);
    ASSERT_NE(nullptr, no);
    EXPECT_EQ(2, dialog.findChildren<QPushButton*>().size());
    // Yes comes first in the list and so stands on the left. No begins one button width, 128, and
    // one spacing, 4, further right.
    EXPECT_EQ(yes->x() + 128 + 4, no->x());
    // the right edge of the band, less its margin
    EXPECT_EQ(no->parentWidget()->width() - 8, no->geometry().right() + 1);
    EXPECT_EQ(no, dialog.focusWidget());

    QTest::mouseClick(yes, Qt::LeftButton);
    // A click closes the dialog with the numeric value of its button type as the result, and Yes
    // is 4. Callers thus tell buttons apart by type and not by position.
    EXPECT_EQ(4, dialog.result());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FailedItemsDialogTest, ATypeWithoutCaptionStillAnswersWithItsValue)
{
    // A single button gets the focus even when it is not the default.
    const ButtonType unknown = static_cast<ButtonType>(16);
    FailedItemsDialog dialog(QStringLiteral("t"), QStringLiteral("x"), QString(), {}, {unknown},
                             FailedItemsDialog::OK, nullptr, Qt::WindowFlags());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(1, buttons.size());
    EXPECT_TRUE(buttons[0]->text().isEmpty());
    EXPECT_EQ(buttons[0], dialog.focusWidget());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(16, dialog.result());
}

TEST_F(FailedItemsDialogTest, ExtraTextAddsOneLineUnderTheList)
{
    // Builds a dialog for each call and returns only its label count. Comparing two counts keeps
    // the test independent of how many labels the dialog has otherwise.
    auto labels = [](const QString& extra)
    {
        FailedItemsDialog dialog(QStringLiteral("t"), QStringLiteral("x"), extra, {QStringLiteral("a")},
                                 {FailedItemsDialog::OK}, FailedItemsDialog::OK, nullptr, Qt::WindowFlags());
        return dialog.findChildren<QLabel*>().size();
    };
    EXPECT_EQ(labels(QString()) + 1, labels(QStringLiteral("more")));

    FailedItemsDialog dialog(QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("more"),
                             {QStringLiteral("a")}, {FailedItemsDialog::OK}, FailedItemsDialog::OK, nullptr,
                             Qt::WindowFlags());
    QLabel* extra = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
    {
        if (label->text() == QStringLiteral("more"))
        {
            extra = label;
        }
    }
    ASSERT_NE(nullptr, extra);
    EXPECT_EQ(22, extra->minimumHeight());
    EXPECT_EQ(22, extra->maximumHeight());
    // The layout gives the widgets their final positions when the dialog is shown, so the
    // comparison of positions has to wait until then.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QListWidget* list = dialog.findChild<QListWidget*>();
    EXPECT_GT(extra->y(), list->geometry().bottom());
}

// A plain TEST is enough, because the caption table is a static object that needs neither a dialog
// nor the installed style.
TEST(FailedItemsDialogButtonTypesText, CaptionsAndTheirLookup)
{
    const FailedItemsDialog::ButtonTypesText& table = FailedItemsDialog::ButtonTypesText::mInstance;
    struct Case
    {
        const char* text;
        ButtonType expected;
    } const cases[] = {
        {"Cancel", FailedItemsDialog::Cancel},
        {"cancel", FailedItemsDialog::Yes}, // no match: the default
        {"", FailedItemsDialog::None},
        {"No", FailedItemsDialog::No},
    };
    for (const Case& c : cases)
    {
        // Yes serves as the default because no caption in the cases belongs to it, so a result of
        // Yes can only mean that nothing matched.
        EXPECT_EQ(c.expected, table.TextToEnum(c.text, FailedItemsDialog::Yes)) << c.text;
    }
    EXPECT_EQ("OK", table.Text(FailedItemsDialog::OK));
    // The reverse lookup accepts a value outside the table and returns an empty caption instead of
    // failing.
    EXPECT_EQ("", table.Text(static_cast<ButtonType>(16)));
}
