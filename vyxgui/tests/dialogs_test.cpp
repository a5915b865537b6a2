// The simple, wizard and line-input dialogs under the installed style's metrics.

#include <functional>
#include <stdexcept>

#include <QBoxLayout>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWizardPage>

#include <gtest/gtest.h>

#include "vyxgui/LineEditDialog.h"
#include "vyxgui/SimpleDialog.h"
#include "vyxgui/WizardDialog.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/FeedbackTestSupport.h"

using VyxGui::LineEditDialog;
using VyxGui::SimpleDialog;
using VyxGui::WizardDialog;

namespace
{
// TEST_F names the suite after its fixture, so this alias lists the tests as DialogsTest while the
// setup stays in the shared class.
typedef VyxGuiTest::InstalledMetricsTest DialogsTest;
using VyxGuiTest::ButtonWithText;

bool IsFixedHeight(const QWidget* widget, int height)
{
    // Null counts as a mismatch because a layout item that is a spacer has no widget; the check
    // then fails instead of crashing.
    return widget != nullptr && widget->minimumHeight() == height && widget->maximumHeight() == height;
}

// Counts what the wizard asks of it.
class Page : public QWizardPage
{
public:
    explicit Page(const QString& title) { setTitle(title); }
    void initializePage() override { ++initialized; }
    void cleanupPage() override
    {
        ++cleanedUp;
        CallOut();
    }
    bool validatePage() override
    {
        // The answer is read before the callback runs, since the callback may delete this page and
        // its members with it.
        const bool result = valid;
        CallOut();
        return result;
    }

    int initialized = 0;
    int cleanedUp = 0;
    bool valid = true;
    // runs in validation and clean-up; it may delete the page
    std::function<void()> callOut;

private:
    void CallOut()
    {
        // Runs a copy, because deleting the page destroys the callOut member while the function
        // would still be executing.
        const std::function<void()> run = callOut;
        if (run)
        {
            run();
        }
    }
};

// A wizard of three pages with the middle one disabled, which also opens the base class's
// protected widgets to the tests. The constructor flags choose whether a custom button is added
// and whether page set-up reports success.
class ThreePageWizard : public WizardDialog
{
public:
    explicit ThreePageWizard(bool customButton = false, bool pagesAccepted = true)
        : WizardDialog(nullptr, Qt::WindowFlags()), mCustomButton(customButton), mPagesAccepted(pagesAccepted)
    {
    }

    bool InitWizardPages() override
    {
        for (int i = 0; i < 3; ++i)
        {
            pages[i] = new Page(QStringLiteral("Page %1").arg(i + 1));
            // The stack takes ownership of each page, even when the method goes on to return
            // false.
            mpPageStack->addWidget(pages[i]);
        }
        pages[1]->setEnabled(false);
        return mPagesAccepted;
    }
    bool InitCustomButtons(QHBoxLayout& layout) override
    {
        if (mCustomButton)
        {
            layout.addWidget(new QPushButton(QStringLiteral("Extra")));
        }
        return true;
    }

    QStackedWidget* Stack() const { return mpPageStack; }
    QPushButton* Previous() const { return mpPrevButton; }
    QPushButton* Next() const { return mpNextButton; }
    QWidget* ButtonFrame() const { return mpButtonFrame; }
    QLayout* BannerLayout() const { return mpBanner->layout(); }

    // Null until Init has run InitWizardPages. The stack owns the pages, so these pointers dangle
    // once the wizard is gone.
    Page* pages[3] = {nullptr, nullptr, nullptr};

private:
    bool mCustomButton;
    bool mPagesAccepted;
};

QString BannerStyle(int red, int green, int blue)
{
    // Compared character for character with the labels' style sheets, so a change to the wizard's
    // format, even in spacing, has to be repeated here.
    return QStringLiteral("QLabel{background-color:rgb(%1,%2,%3); color:rgb(41,41,41); font: bold 11px;};")
        .arg(red)
        .arg(green)
        .arg(blue);
}

const QString kCurrent = BannerStyle(255, 255, 100);
const QString kOther = BannerStyle(239, 117, 0);
const QString kDisabled = BannerStyle(138, 138, 138);

// The banner's labels in layout order: bars, title, bars, title, ..., arrow.
QList<QLabel*> BannerLabels(const ThreePageWizard& wizard)
{
    QList<QLabel*> labels;
    QLayout* layout = wizard.BannerLayout();
    for (int i = 0; i < layout->count(); ++i)
    {
        // Items without a widget give a null cast and are left out, so the indexes used by the
        // tests count labels only.
        if (QLabel* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget()))
        {
            labels.append(label);
        }
    }
    return labels;
}

void ExpectBannerColours(const ThreePageWizard& wizard, const QStringList& styles)
{
    const QList<QLabel*> labels = BannerLabels(wizard);
    // A fatal assertion in a helper leaves only the helper, not the calling test, so a caller that
    // indexes the labels itself must check the size again.
    ASSERT_EQ(7, labels.size());
    for (int page = 0; page < 3; ++page)
    {
        // Titles stand at odd indexes: pages 0, 1 and 2 have labels 1, 3 and 5. The bars are at 0,
        // 2 and 4 and the arrow at 6.
        EXPECT_EQ(styles[page], labels[2 * page + 1]->styleSheet()) << "page " << page;
    }
}
} // namespace

TEST_F(DialogsTest, SimpleDialogRefusesANullWidget)
{
    try
    {
        SimpleDialog dialog(nullptr, nullptr, Qt::WindowFlags());
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ("passed NULL widget to SimpleDialog - invalid argument!", error.what());
    }
}

TEST_F(DialogsTest, SimpleDialogFramesItsWidgetAboveOkAndCancel)
{
    QLabel* inner = new QLabel(QStringLiteral("inner"));
    SimpleDialog dialog(inner, nullptr, Qt::WindowFlags());
    QPushButton* ok = ButtonWithText(dialog, QStringLiteral("OK"));
    QPushButton* cancel = ButtonWithText(dialog, QStringLiteral("Cancel"));
    ASSERT_NE(nullptr, ok);
    ASSERT_NE(nullptr, cancel);
    for (QPushButton* button : {ok, cancel})
    {
        EXPECT_EQ(QSize(128, 22), button->minimumSize());
        EXPECT_EQ(QSize(128, 22), button->maximumSize());
    }
    // The dialog puts the given widget inside a frame of its own, so the margins and background
    // belong to the parent of the label, not to the label.
    QWidget* frame = inner->parentWidget();
    EXPECT_EQ(QMargins(8, 0, 8, 0), frame->contentsMargins());
    EXPECT_TRUE(frame->autoFillBackground());
    EXPECT_EQ(QPalette::Base, frame->backgroundRole());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    // Accepting has hidden the dialog, so it is shown again before Cancel is clicked.
    dialog.show();
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(QDialog::Rejected, dialog.result());
}

// The Cancel button is still created, which is why two buttons are found, but it is hidden.
TEST_F(DialogsTest, SimpleDialogWithoutCancelTextShowsOnlyOk)
{
    SimpleDialog dialog(new QLabel, QStringLiteral("Go"), QString(), nullptr, Qt::WindowFlags());
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    ASSERT_EQ(2, buttons.size());
    QPushButton* ok = ButtonWithText(dialog, QStringLiteral("Go"));
    ASSERT_NE(nullptr, ok);
    // The dialog is never shown here, so isVisible would be false for both buttons. isHidden tells
    // apart the one that was hidden explicitly.
    EXPECT_FALSE(ok->isHidden());
    EXPECT_TRUE((buttons[0] == ok ? buttons[1] : buttons[0])->isHidden());
}

TEST_F(DialogsTest, AddedWidgetsStackBelowTheFirstInCallOrder)
{
    QLabel* inner = new QLabel(QStringLiteral("inner"));
    QLabel* first = new QLabel(QStringLiteral("first"));
    QLabel* second = new QLabel(QStringLiteral("second"));
    SimpleDialog dialog(inner, nullptr, Qt::WindowFlags());
    QBoxLayout* layout = qobject_cast<QBoxLayout*>(dialog.layout());
    ASSERT_NE(nullptr, layout);
    const int before = layout->count();
    // A null widget adds nothing, not even the gap that goes before an added widget.
    dialog.AddInnerWidget(nullptr);
    EXPECT_EQ(before, layout->count());

    dialog.AddInnerWidget(first);
    dialog.AddInnerWidget(second);
    // Each added widget brings two items, a gap of fixed height and a frame. The inner frame is at
    // 1, so the gaps land at 2 and 4 and the new frames at 3 and 5.
    ASSERT_EQ(before + 4, layout->count());
    EXPECT_EQ(1, layout->indexOf(inner->parentWidget()));
    EXPECT_EQ(3, layout->indexOf(first->parentWidget()));
    EXPECT_EQ(5, layout->indexOf(second->parentWidget()));
    EXPECT_TRUE(IsFixedHeight(layout->itemAt(2)->widget(), 22));
    EXPECT_TRUE(IsFixedHeight(layout->itemAt(4)->widget(), 22));
    EXPECT_EQ(QMargins(8, 0, 8, 0), second->parentWidget()->contentsMargins());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int innerBottom = inner->parentWidget()->geometry().bottom();
    const int firstTop = first->parentWidget()->y();
    // bottom() is the last pixel row inside the frame, hence the 1. After it come layout spacing,
    // gap and spacing again: a frame whose bottom is 99 puts the next one at 99 + 1 + 4 + 22 + 4 =
    // 130.
    EXPECT_EQ(innerBottom + 1 + 4 + 22 + 4, firstTop);
    EXPECT_EQ(first->parentWidget()->geometry().bottom() + 1 + 4 + 22 + 4, second->parentWidget()->y());
    EXPECT_LT(second->parentWidget()->geometry().bottom(),
              ButtonWithText(dialog, QStringLiteral("OK"))->parentWidget()->y());
}

// Page 1 is disabled, so Next goes from 0 straight to 2 and Previous from 2 straight to 0. The
// skipped page is never initialised, and going back cleans up the page being left.
TEST_F(DialogsTest, WizardSkipsDisabledPagesBothWays)
{
    ThreePageWizard wizard;
    ASSERT_TRUE(wizard.Init());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));

    EXPECT_EQ(0, wizard.Stack()->currentIndex());
    EXPECT_FALSE(wizard.Previous()->isEnabled());
    EXPECT_EQ(QStringLiteral("Next"), wizard.Next()->text());

    QTest::mouseClick(wizard.Next(), Qt::LeftButton);
    EXPECT_EQ(2, wizard.Stack()->currentIndex());
    EXPECT_EQ(1, wizard.pages[2]->initialized);
    EXPECT_EQ(0, wizard.pages[1]->initialized);
    // The button text follows the position: on the last page Next becomes Finish, and it changes
    // back after a step to the first page.
    EXPECT_EQ(QStringLiteral("Finish"), wizard.Next()->text());
    EXPECT_TRUE(wizard.Previous()->isEnabled());

    QTest::mouseClick(wizard.Previous(), Qt::LeftButton);
    EXPECT_EQ(0, wizard.Stack()->currentIndex());
    EXPECT_EQ(1, wizard.pages[2]->cleanedUp);
    EXPECT_EQ(QStringLiteral("Next"), wizard.Next()->text());
}

TEST_F(DialogsTest, WizardFinishesOnlyWhenTheLastPageValidates)
{
    ThreePageWizard wizard;
    ASSERT_TRUE(wizard.Init());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    QTest::mouseClick(wizard.Next(), Qt::LeftButton);
    ASSERT_EQ(2, wizard.Stack()->currentIndex());

    // A page that refuses validation keeps the wizard open on the same page. The next click, with
    // the page valid again, closes it as accepted.
    wizard.pages[2]->valid = false;
    QTest::mouseClick(wizard.Next(), Qt::LeftButton);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(2, wizard.Stack()->currentIndex());

    wizard.pages[2]->valid = true;
    QTest::mouseClick(wizard.Next(), Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(QDialog::Accepted, wizard.result());
}

TEST_F(DialogsTest, WizardBannerColoursBarsAndArrow)
{
    ThreePageWizard wizard;
    ASSERT_TRUE(wizard.Init());
    // Page 0 is current, page 1 is disabled and page 2 is merely another page, so one fresh wizard
    // covers all three colours.
    ExpectBannerColours(wizard, {kCurrent, kDisabled, kOther});

    const QList<QLabel*> labels = BannerLabels(wizard);
    ASSERT_EQ(7, labels.size());
    EXPECT_EQ(QStringLiteral("  Page 1  "), labels[1]->text());
    EXPECT_EQ(15, labels[1]->maximumHeight());
    // The bars in front of the titles get narrower from page to page, while their height stays at
    // 15.
    const int barWidths[] = {19, 10, 6};
    for (int page = 0; page < 3; ++page)
    {
        EXPECT_EQ(QSize(barWidths[page], 15), labels[2 * page]->pixmap().size()) << page;
    }
    const QPixmap arrow = labels[6]->pixmap();
    EXPECT_EQ(QSize(36, 48), arrow.size());
    // in the colour of the last page, transparent outside the triangle
    EXPECT_EQ(QColor(239, 117, 0), arrow.toImage().pixelColor(10, 24));
    // This point lies near the upper right corner, away from the triangle's tip at mid-height, so
    // it must be fully transparent.
    EXPECT_EQ(0, arrow.toImage().pixelColor(30, 5).alpha());

    // A page that is current and enabled is yellow; disabled it stays grey.
    wizard.pages[1]->setEnabled(true);
    // Moving the stack directly bypasses the wizard's own navigation, so Update has to be called
    // for the banner to follow.
    wizard.Stack()->setCurrentIndex(1);
    wizard.Update();
    ExpectBannerColours(wizard, {kOther, kCurrent, kOther});
    wizard.pages[1]->setEnabled(false);
    wizard.Update();
    // Disabled takes precedence over current: page 1 is still the one shown, yet its title is
    // grey.
    ExpectBannerColours(wizard, {kOther, kDisabled, kOther});
}

// The button row holds four items either way. The first is a stretchable spacer by default and the
// custom button otherwise, and Previous always comes second.
TEST_F(DialogsTest, WizardCustomButtonTakesThePlaceOfTheSpacer)
{
    for (const bool custom : {false, true})
    {
        ThreePageWizard wizard(custom);
        ASSERT_TRUE(wizard.Init());
        QLayout* row = wizard.ButtonFrame()->layout();
        ASSERT_EQ(4, row->count()) << custom;
        QLayoutItem* first = row->itemAt(0);
        if (custom)
        {
            QPushButton* extra = qobject_cast<QPushButton*>(first->widget());
            ASSERT_NE(nullptr, extra);
            EXPECT_EQ(QStringLiteral("Extra"), extra->text());
        }
        else
        {
            EXPECT_NE(nullptr, first->spacerItem());
        }
        EXPECT_EQ(wizard.Previous(), row->itemAt(1)->widget()) << custom;
    }
}

TEST_F(DialogsTest, WizardUpdateCurrentPageIgnoresAPlainWidget)
{
    // The first page is a plain QWidget, not a QWizardPage. This override does not fill the
    // inherited pages array, so the test must use the page member instead.
    class PlainFirstWizard : public ThreePageWizard
    {
    public:
        bool InitWizardPages() override
        {
            mpPageStack->addWidget(new QWidget);
            mpPageStack->addWidget(page = new Page(QStringLiteral("Last")));
            return true;
        }
        Page* page = nullptr;
    };
    PlainFirstWizard wizard;
    ASSERT_TRUE(wizard.Init());
    ASSERT_EQ(0, wizard.Stack()->currentIndex());
    const QList<QLabel*> before = BannerLabels(wizard);
    // The guarded pointer turns null if the label is deleted. Comparing addresses alone could miss
    // a rebuild that happened to reuse the same memory.
    QPointer<QLabel> kept(before.first());
    // A marker text: if UpdateCurrentPage refreshed the buttons, it would be replaced by Next or
    // Finish.
    wizard.Next()->setText(QStringLiteral("untouched"));

    wizard.UpdateCurrentPage();
    EXPECT_FALSE(kept.isNull()) << "the banner was rebuilt";
    EXPECT_EQ(before, BannerLabels(wizard));
    EXPECT_EQ(QStringLiteral("untouched"), wizard.Next()->text());
    EXPECT_EQ(0, wizard.page->initialized);
}

// The Previous button exists from construction but gets a parent only when Init succeeds. Until
// then Qt's parent-child clean-up does not reach it, so the wizard's own destruction has to free
// it in the first two cases.
TEST_F(DialogsTest, WizardButtonsThatNeverGotAParentGoWithTheDialog)
{
    struct Case
    {
        const char* name;
        bool init;
        bool pagesAccepted;
    } const cases[] = {
        {"never initialised", false, true},
        {"pages refused", true, false},
        {"initialised", true, true},
    };
    for (const Case& c : cases)
    {
        ThreePageWizard* wizard = new ThreePageWizard(false, c.pagesAccepted);
        if (c.init)
        {
            EXPECT_EQ(c.pagesAccepted, wizard->Init()) << c.name;
        }
        QPointer<QPushButton> previous(wizard->Previous());
        EXPECT_EQ(c.init && c.pagesAccepted, previous->parent() != nullptr) << c.name;
        delete wizard;
        EXPECT_TRUE(previous.isNull()) << c.name;
    }
}

// A page's own code (validation going forward, clean-up going back) runs a loop, as a message
// box would, in which the wizard goes: the wizard touches nothing afterwards.
TEST_F(DialogsTest, WizardGoneWhileAPageRunsStopsAtOnce)
{
    for (const bool back : {false, true})
    {
        for (const VyxGuiTest::Gone gone : VyxGuiTest::kEveryDeletion)
        {
            // One kind of removal deletes the parent itself. The guarded pointer is then null and
            // the delete at the end of the loop does nothing.
            QPointer<QWidget> parent(new QWidget);
            QPointer<ThreePageWizard> wizard(new ThreePageWizard);
            // The window flags are passed along because setParent with a parent alone would clear
            // them and turn the wizard from a window into an embedded child.
            wizard->setParent(parent, wizard->windowFlags());
            ASSERT_TRUE(wizard->Init());
            if (back)
            {
                // Previous is disabled on the first page, so the backward case first has to move
                // on to page 2, whose clean-up then runs the callback.
                wizard->Next()->click();
                ASSERT_EQ(2, wizard->Stack()->currentIndex());
            }
            wizard->pages[back ? 2 : 0]->callOut = [&wizard, gone]
            {
                VyxGuiTest::Remove(gone, wizard);
                // A deletion that was only scheduled needs an event loop to take effect. The zero
                // timer ends this loop again once pending events have been handled.
                QEventLoop loop;
                QTimer::singleShot(0, &loop, &QEventLoop::quit);
                loop.exec();
            };
            (back ? wizard->Previous() : wizard->Next())->click();
            // Reaching this line at all is part of the test: the click returned although the
            // wizard, its buttons and its pages were destroyed inside it.
            EXPECT_TRUE(wizard.isNull()) << back << " " << DeletionName(gone);
            delete parent;
        }
    }
}

// The last argument decides: true selects the whole text, and false puts the cursor at the given
// position, here 2, with nothing selected.
TEST_F(DialogsTest, LineEditDialogSelectsAllOrPlacesTheCursor)
{
    LineEditDialog selecting(QStringLiteral("Rename"), QStringLiteral("Name"), QStringLiteral("hello"), 2,
                             nullptr, Qt::WindowFlags(), true);
    QLineEdit* edit = selecting.findChild<QLineEdit*>();
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(QStringLiteral("hello"), edit->selectedText());
    EXPECT_EQ(QStringLiteral("Rename"), selecting.windowTitle());

    LineEditDialog placing(QStringLiteral("Rename"), QStringLiteral("Name"), QStringLiteral("hello"), 2,
                           nullptr, Qt::WindowFlags(), false);
    edit = placing.findChild<QLineEdit*>();
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(2, edit->cursorPosition());
    EXPECT_EQ(4 * 40 + 3 * 4, edit->minimumWidth());

    // gap, line band, gap, button band, gap
    EXPECT_EQ(6 + 22 + 8 + 22 + 8, placing.minimumHeight());
    // Equal limits fix the height of the dialog, at 66 pixels with these metrics.
    EXPECT_EQ(placing.minimumHeight(), placing.maximumHeight());
}

TEST_F(DialogsTest, LineEditDialogHandsOverTheEnteredText)
{
    LineEditDialog dialog(QStringLiteral("Rename"), QStringLiteral("Name"), QStringLiteral("ab"), 2, nullptr,
                          Qt::WindowFlags(), false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* edit = dialog.findChild<QLineEdit*>();
    edit->setFocus();
    // The cursor starts behind "ab" with nothing selected, so the typed letter is appended. With
    // the text selected it would replace it and leave just "c".
    QTest::keyClicks(edit, QStringLiteral("c"));
    QTest::mouseClick(ButtonWithText(dialog, QStringLiteral("OK")), Qt::LeftButton);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(QStringLiteral("abc"), dialog.Text());
}
