/*
 * Puts a fold group into a real window and checks its heights, its signals, the elided summary,
 * the button's context menu and the ownership of header widgets. The fixture builds window and
 * group without showing them, so a test that depends on geometry or visibility calls Show first.
 * TestFold stands in for a concrete group: its overrides supply a settable summary and count the
 * show and hide requests that the menu triggers. Deletion during a signal is tested without the
 * fixture, because there the window itself may have to be deleted.
 */
#include <memory>

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "vyxgui/FoldWidget.h"
#include "vyxgui/ToolButton.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/ModalAnswer.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::FoldWidget;
using VyxGuiTest::ModalAnswer;

namespace
{
// A group with 100 pixels of content that records how often it was asked to show or hide
// its optional settings.
class TestFold : public FoldWidget
{
public:
    explicit TestFold(QWidget* parent) : FoldWidget(parent)
    {
        GroupLabel()->setText(QStringLiteral("Group"));
        QVBoxLayout* layout = new QVBoxLayout(FoldedWidget());
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* content = new QLabel(QStringLiteral("content"));
        // With no layout margins the content is exactly 100 pixels high; added to the folded
        // height of 30 this gives the bound of 130 that the unfolding test checks.
        content->setFixedHeight(100);
        layout->addWidget(content);
    }
    QString GetFoldedText() override { return mSummary; }
    // The overridden method is const, so the counters are mutable. A true argument counts as a
    // hide, false as a show.
    void FoldAllWidgets(bool fold) const override { (fold ? mHidden : mShown)++; }

    QString mSummary = QStringLiteral("summary");
    mutable int mShown = 0;
    mutable int mHidden = 0;
};

class FoldWidgetTest : public testing::Test
{
protected:
    FoldWidgetTest() : mFold(new TestFold(&mWindow))
    {
        QVBoxLayout* layout = new QVBoxLayout(&mWindow);
        layout->addWidget(mFold);
        // The stretch takes the height the group leaves over.
        layout->addStretch();
        mWindow.resize(800, 600);
    }
    void Show()
    {
        mWindow.show();
        mWindow.activateWindow();
        // A failed assertion here returns from this helper but does not stop the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWindow));
    }
    VyxGui::ToolButton* Button() const { return mFold->findChild<VyxGui::ToolButton*>(); }
    QFrame* Line() const { return mFold->findChild<QFrame*>(QStringLiteral("HorizontalLine")); }

    // The entries of the fold button's context menu; triggers the entry when asked.
    QStringList MenuEntries(bool trigger)
    {
        QStringList entries;
        // Must exist before the event is sent: the menu opens and is answered while sendEvent is
        // still running, and the entries are read right after it.
        ModalAnswer answer(
            [&entries, trigger](QWidget* popup)
            {
                QMenu* menu = qobject_cast<QMenu*>(popup);
                for (QAction* action : menu->actions())
                {
                    // Text and status tip are joined with a bar, so one string comparison checks
                    // both.
                    entries << action->text() + QStringLiteral("|") + action->statusTip();
                }
                if (trigger && !menu->actions().isEmpty())
                {
                    menu->actions().first()->trigger();
                }
                // Triggering an action from code does not close its menu, so it is closed here in
                // either case.
                menu->close();
            },
            ModalAnswer::Popup);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), Button()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(Button(), &event);
        EXPECT_TRUE(answer.Answered());
        return entries;
    }

    // Declared before the window, so the style is in place when the widgets are built and goes
    // after them.
    VyxGuiTest::InstalledMetricsStyle mStyle;
    QWidget mWindow;
    // A child of mWindow, which deletes it. It must stay declared after the window, since its
    // initializer passes the window as parent.
    TestFold* mFold;
};
} // namespace

TEST_F(FoldWidgetTest, PartsCarryTheNamesTheStyleSheetUses)
{
    EXPECT_EQ(QStringLiteral("WorkspaceWidget"), mFold->objectName());
    ASSERT_NE(nullptr, Button());
    EXPECT_EQ(QStringLiteral("ToolButtonFold"), Button()->objectName());
    EXPECT_EQ(QStringLiteral("LabelFold"), mFold->GroupLabel()->objectName());
    ASSERT_NE(nullptr, Line());
    EXPECT_EQ(QSize(40, 22), Button()->minimumSize());
    EXPECT_EQ(QSize(128, 22), mFold->GroupLabel()->maximumSize());
    EXPECT_EQ(612, mFold->FoldedWidget()->maximumWidth());
    EXPECT_EQ(2, Line()->maximumHeight());
}

TEST_F(FoldWidgetTest, FoldedIsThirtyHighAndUnfoldingGrowsToTheMinimumSizeHint)
{
    Show();
    EXPECT_TRUE(mFold->IsFolded());
    EXPECT_EQ(30, mFold->height());
    EXPECT_FALSE(mFold->FoldedWidget()->isVisible());
    EXPECT_FALSE(Line()->isVisible());
    EXPECT_EQ(QStringLiteral("summary"), mFold->TextLabel()->text());

    QSignalSpy resized(mFold, &FoldWidget::Resize);
    QSignalSpy folded(mFold, &FoldWidget::Folded);
    mFold->Fold(false);
    const int unfolded = mFold->minimumSizeHint().height();
    EXPECT_GT(unfolded, 130);
    // Minimum and maximum are both pinned to the hint, so the layout cannot stretch or squeeze the
    // group.
    EXPECT_EQ(unfolded, mFold->minimumHeight());
    EXPECT_EQ(unfolded, mFold->maximumHeight());
    ASSERT_EQ(1, resized.count());
    // Resize carries the change in height, not the new height: if the group unfolds to 140, the
    // signal says 110, and folding it again says -110.
    EXPECT_EQ(unfolded - 30, resized.at(0).at(0).toInt());
    ASSERT_EQ(1, folded.count());
    EXPECT_FALSE(folded.at(0).at(0).toBool());
    EXPECT_TRUE(mFold->FoldedWidget()->isVisible());
    EXPECT_TRUE(mFold->TextLabel()->text().isEmpty());

    // Asking for the state the group already has emits neither signal.
    mFold->Fold(false);
    EXPECT_EQ(1, folded.count());
    EXPECT_EQ(1, resized.count());

    QTest::mouseClick(Button(), Qt::LeftButton);
    EXPECT_TRUE(mFold->IsFolded());
    ASSERT_EQ(2, resized.count());
    EXPECT_EQ(30 - unfolded, resized.at(1).at(0).toInt());
    EXPECT_EQ(2, folded.count());
}

// The owner answers the resize of a fold by deleting the group, or the window around it: the
// group touches nothing afterwards.
TEST(FoldWidget, AGroupDeletedOnItsResizeIsNotTouched)
{
    for (const bool toggle : {true, false})
    {
        for (const VyxGuiTest::Gone gone : {VyxGuiTest::Gone::Deleted, VyxGuiTest::Gone::ParentDeleted})
        {
            QPointer<QWidget> window(new QWidget);
            QPointer<TestFold> fold(new TestFold(window));
            ASSERT_TRUE(fold->IsFolded());
            QObject::connect(fold, &FoldWidget::Resize, [&fold, gone] { VyxGuiTest::Remove(gone, fold); });
            if (toggle)
            {
                // The group starts folded, so Toggle unfolds it just as Fold(false) does; both
                // roads must survive the deletion inside Resize.
                fold->Toggle();
            }
            else
            {
                fold->Fold(false);
            }
            EXPECT_TRUE(fold.isNull()) << toggle << " " << DeletionName(gone);
            // If the window went together with the group, the QPointer is null and the delete does
            // nothing; otherwise it frees the window.
            delete window;
        }
    }
}

TEST_F(FoldWidgetTest, AnExplicitlyHiddenGroupTogglesWithoutResize)
{
    Show();
    // The explicit hide is what suppresses Resize. The group in the deletion test is never shown
    // either, yet it emits the signal because nobody hid it.
    mFold->hide();
    QSignalSpy resized(mFold, &FoldWidget::Resize);
    QSignalSpy folded(mFold, &FoldWidget::Folded);
    mFold->Toggle();
    mFold->Toggle();
    EXPECT_EQ(2, folded.count());
    EXPECT_EQ(0, resized.count());
}

TEST_F(FoldWidgetTest, ALongSummaryIsElidedToTheLabelWidth)
{
    mFold->mSummary = QStringLiteral("a summary that is far too long for the label ").repeated(10);
    Show();
    QLabel* label = mFold->TextLabel();
    const QString shown = label->text();
    // The character is the single-glyph ellipsis, not three dots.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());

    mWindow.resize(500, 600);
    // The narrower label gets its new text through later layout and resize events, so the test
    // waits for the text to differ.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() != shown; }));
    EXPECT_LT(label->text().size(), shown.size());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}

TEST_F(FoldWidgetTest, TheButtonMenuOffersToShowOrHideAllSettings)
{
    Show();
    // Comparing whole lists also proves that the menu has a single entry. What it offers follows
    // the fold state: show while folded, hide once unfolded.
    EXPECT_EQ(QStringList{QStringLiteral("Show all settings|Show all settings")}, MenuEntries(true));
    EXPECT_EQ(1, mFold->mShown);
    mFold->Fold(false);
    EXPECT_EQ(QStringList{QStringLiteral("Hide all settings|Hide all settings")}, MenuEntries(true));
    EXPECT_EQ(1, mFold->mHidden);
    // the menu's actions do not pile up in the group
    EXPECT_TRUE(mFold->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(FoldWidgetTest, HeaderWidgetsAreOwnedUntilDeleted)
{
    QPointer<QLabel> first = new QLabel(QStringLiteral("1"));
    QPointer<QLabel> second = new QLabel(QStringLiteral("2"));
    mFold->AddHeaderWidget(first);
    // A null widget is ignored and must not keep the next one from being added.
    mFold->AddHeaderWidget(nullptr);
    mFold->AddHeaderWidget(second);
    EXPECT_EQ(mFold, first->parentWidget());
    mFold->DeleteHeaderWidgets();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    // With the header already emptied, a second call must find nothing to delete.
    mFold->DeleteHeaderWidgets();

    mFold->SetFoldButtonVisible(false);
    Show();
    EXPECT_FALSE(Button()->isVisible());
}

TEST_F(FoldWidgetTest, HeaderWidgetsTheOwnerDeletedAreSkipped)
{
    // Counted before anything is added, so the final comparison shows that the group's own labels
    // were spared.
    const qsizetype ownLabels = mFold->findChildren<QLabel*>().size();
    QPointer<QLabel> kept = new QLabel(QStringLiteral("kept"));
    QLabel* gone = new QLabel(QStringLiteral("gone"));
    mFold->AddHeaderWidget(gone);
    mFold->AddHeaderWidget(kept);
    // The group still has this label on record when it is deleted from outside;
    // DeleteHeaderWidgets must pass over it and go on to the next one.
    delete gone;
    mFold->DeleteHeaderWidgets();
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(ownLabels, mFold->findChildren<QLabel*>().size());
}
