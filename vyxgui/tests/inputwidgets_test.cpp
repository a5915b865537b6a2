/*
 * Drives the input widgets with focus, mouse, key and wheel events and checks their values, the
 * order of their signals and how they cope with being deleted. A dialog or menu blocks the code
 * that opened it, so a test first sets up a ModalAnswer whose function inspects and ends the popup
 * from inside that run; Answered then tells whether it opened. Results are copied out of that
 * function and compared afterwards. The deletion tests hold widgets in QPointers, which turn null
 * when the widget goes, and remove them while a dialog runs or a signal is being delivered.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "vyxgui/CheckBoxLabel.h"
#include "vyxgui/ColorSelectWidget.h"
#include "vyxgui/ComboBox.h"
#include "vyxgui/DoubleSpinBox.h"
#include "vyxgui/FileDirChooser.h"
#include "vyxgui/LineEdit.h"
#include "vyxgui/LineEdit_p.h"
#include "vyxgui/PopupLineEdit.h"
#include "vyxgui/SpinBox.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/ModalAnswer.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGuiTest::ModalAnswer;

namespace
{
// A shown, active window, so that focus and clicks behave as on a desktop.
void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // A widget reports the focus only while its window is active, and activation may arrive later
    // than the request. A failed wait returns from this helper but does not stop the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// One notch of the wheel downwards over the middle of the widget, delivered to the child there
// as the window system would: only such events travel on to the parents.
void WheelDown(QWidget* widget)
{
    const QPoint centre = widget->rect().center();
    // In a spin box the inner line edit covers the middle, so the event starts there and has to
    // travel up; a widget without a child at that point gets it directly.
    QWidget* target = widget->childAt(centre) ? widget->childAt(centre) : widget;
    const QPointF local = target->mapFrom(widget, centre);
    // The angle is given in eighths of a degree: -120 is 15 degrees, and the negative sign turns
    // the wheel towards the user.
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // QEvent has no public setter for this flag. The Qt Test helper takes any event, despite its
    // name.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // sendEvent would clear the spontaneous flag again, so the event goes straight to notify.
    qApp->notify(target, &event);
}

// A tall page in a scroll area, as a settings page is.
struct ScrolledPage
{
    ScrolledPage()
    {
        QWidget* page = new QWidget;
        // Far taller than the 200 pixel area, so there is room to scroll, while the three inputs
        // end at 112 pixels and are in view at the top.
        page->setFixedSize(300, 3000);
        combo = new VyxGui::ComboBox(page);
        combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        // The middle entry, so that a step in either direction would show.
        combo->setCurrentIndex(1);
        combo->setGeometry(10, 10, 120, 22);
        spin = new VyxGui::SpinBox(page);
        spin->setValue(5);
        spin->setGeometry(10, 50, 120, 22);
        doubleSpin = new VyxGui::DoubleSpinBox(page);
        doubleSpin->setValue(5.0);
        doubleSpin->setGeometry(10, 90, 120, 22);
        // The area takes ownership of the page, and with it of the three inputs; the pointers
        // below are valid as long as the area lives.
        area.setWidget(page);
        area.resize(200, 200);
    }
    // Returns how far the area has scrolled since the last call and moves it back to the top, so
    // that successive checks do not add up.
    int Scrolled()
    {
        const int value = area.verticalScrollBar()->value();
        area.verticalScrollBar()->setValue(0);
        return value;
    }
    QScrollArea area;
    VyxGui::ComboBox* combo;
    VyxGui::SpinBox* spin;
    VyxGui::DoubleSpinBox* doubleSpin;
};
} // namespace

TEST(WheelGuard, TheComboNeverTakesTheWheelAndTheAreaScrolls)
{
    ScrolledPage page;
    ShowActive(page.area);
    EXPECT_EQ(Qt::StrongFocus, page.combo->focusPolicy());
    // The combo box must pass the wheel on in both states; this is where it differs from the spin
    // boxes.
    for (bool focused : {false, true})
    {
        if (focused)
        {
            page.combo->setFocus();
            ASSERT_TRUE(page.combo->hasFocus());
        }
        WheelDown(page.combo);
        EXPECT_EQ(1, page.combo->currentIndex()) << focused;
        EXPECT_GT(page.Scrolled(), 0) << focused;
    }
}

TEST(WheelGuard, SpinBoxesTakeTheWheelOnlyWithTheFocus)
{
    ScrolledPage page;
    ShowActive(page.area);
    EXPECT_EQ(Qt::StrongFocus, page.spin->focusPolicy());
    EXPECT_EQ(Qt::StrongFocus, page.doubleSpin->focusPolicy());

    WheelDown(page.spin);
    WheelDown(page.doubleSpin);
    EXPECT_EQ(5, page.spin->value());
    EXPECT_EQ(5.0, page.doubleSpin->value());
    // Neither value moved, so the wheel events went up to the scroll area instead.
    EXPECT_GT(page.Scrolled(), 0);
    EXPECT_FALSE(page.spin->hasFocus()); // the wheel gives no focus either

    // A click on the inner edit puts the focus on the spin box itself, because the edit has the
    // box as its focus proxy.
    QTest::mouseClick(page.spin->findChild<QLineEdit*>(), Qt::LeftButton);
    ASSERT_TRUE(page.spin->hasFocus());
    WheelDown(page.spin);
    EXPECT_EQ(4, page.spin->value());
    // A wheel step the spin box uses must not scroll the page as well.
    EXPECT_EQ(0, page.Scrolled());

    page.doubleSpin->setFocus();
    WheelDown(page.doubleSpin);
    EXPECT_EQ(4.0, page.doubleSpin->value());
    EXPECT_EQ(0, page.Scrolled());
}

TEST(ComboBox, UnderTheStyleSheetStyleItsDelegateDiesWithIt)
{
    // Declared outside the block so that it can be checked after combo box and style are gone.
    QPointer<QAbstractItemDelegate> delegate;
    {
        VyxGuiTest::InstalledMetricsStyle style;
        // Created after the style, hence destroyed before it at the end of the block.
        auto combo = std::make_unique<VyxGui::ComboBox>();
        delegate = combo->itemDelegate();
        ASSERT_NE(nullptr, qobject_cast<QStyledItemDelegate*>(delegate));
        EXPECT_EQ(combo.get(), delegate->parent());
    }
    EXPECT_TRUE(delegate.isNull());
}

TEST(ComboBox, SetCurrentTextSelectsEditsOrRenames)
{
    QComboBox fixed;
    fixed.addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
    fixed.setCurrentIndex(1);
    // There is no entry "gamma" and the box is not editable, so the current entry, "beta" at index
    // 1, is renamed; the count stays at 2.
    VyxGui::ComboBox::SetCurrentText(&fixed, QStringLiteral("gamma"));
    EXPECT_EQ(2, fixed.count());
    EXPECT_EQ(QStringLiteral("alpha"), fixed.itemText(0));
    EXPECT_EQ(QStringLiteral("gamma"), fixed.itemText(1));
    EXPECT_EQ(1, fixed.currentIndex());

    VyxGui::ComboBox::SetCurrentText(&fixed, QStringLiteral("alpha"));
    EXPECT_EQ(0, fixed.currentIndex());
    // Matching is case-sensitive: "gamma" at index 1 does not count, so the current entry at index
    // 0 takes the new text.
    VyxGui::ComboBox::SetCurrentText(&fixed, QStringLiteral("Gamma")); // no match: renames alpha
    EXPECT_EQ(QStringLiteral("Gamma"), fixed.itemText(0));

    VyxGui::ComboBox editable;
    editable.setEditable(true);
    editable.addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
    // An editable box takes an unknown text into its edit field and leaves the entries as they
    // were.
    VyxGui::ComboBox::SetCurrentText(&editable, QStringLiteral("delta"));
    EXPECT_EQ(QStringLiteral("delta"), editable.currentText());
    EXPECT_EQ(QStringLiteral("alpha"), editable.itemText(0));

    // A null combo box is accepted and nothing happens.
    VyxGui::ComboBox::SetCurrentText(nullptr, QStringLiteral("ignored"));
}

TEST(LineEdit, EscapeRestoresTheTextItHadOnFocusIn)
{
    QWidget window;
    VyxGui::LineEdit* other = new VyxGui::LineEdit(QString(), &window);
    VyxGui::LineEdit* edit = new VyxGui::LineEdit(QStringLiteral("start"), &window);
    edit->move(0, 30);
    ShowActive(window);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(QStringLiteral("startabc"), edit->text());
    // Escape goes back to the text held at focus-in, not just one typing step.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("start"), edit->text());

    // the next focus-in takes the text then
    QTest::keyClicks(edit, QStringLiteral("xy"));
    // Leaving and coming back makes "startxy" the remembered text, so the Escape below drops the
    // "z" alone.
    other->setFocus();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("z"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(QStringLiteral("startxy"), edit->text());
}

TEST(LineEdit, ContextMenuEndsWithSelectAll)
{
    QWidget window;
    VyxGui::LineEdit* edit = new VyxGui::LineEdit(QStringLiteral("text"), &window);
    ShowActive(window);
    QStringList texts;
    // Both flags start with the failing value, so the test cannot pass if the menu never opens.
    bool endsInSeparator = true;
    bool hasSubmenu = true;
    ModalAnswer answer(
        [&](QWidget* popup)
        {
            QMenu* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(nullptr, menu);
            const QList<QAction*> actions = menu->actions();
            endsInSeparator = actions.isEmpty() || actions.last()->isSeparator();
            hasSubmenu = false;
            for (QAction* action : actions)
            {
                hasSubmenu = hasSubmenu || action->menu() != nullptr;
                if (!action->isSeparator())
                {
                    // An action text can carry a shortcut after a tab and an ampersand for its
                    // mnemonic: "&Undo" followed by a tab and the keys becomes "Undo".
                    texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
                }
            }
            menu->close();
        },
        ModalAnswer::Popup);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ((QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Cut"),
                           QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete"),
                           QStringLiteral("Select All")}),
              texts);
    EXPECT_FALSE(endsInSeparator);
    EXPECT_FALSE(hasSubmenu);
}

TEST(LineEdit, TheUnicodeControlSubmenuGoesWithItsSeparator)
{
    // Qt adds the submenu only on right-to-left desktops: the same shape, built by hand.
    QMenu menu;
    menu.addAction(QStringLiteral("Select All"));
    menu.addSeparator();
    QMenu* other = new QMenu(QStringLiteral("Other"), &menu);
    menu.addMenu(other);
    menu.addSeparator();
    QPointer<QMenu> unicode = new QMenu(QStringLiteral("Insert Unicode control character"), &menu);
    menu.addMenu(unicode);
    VyxGui::Detail::RemoveUnicodeControlMenu(&menu);
    EXPECT_TRUE(unicode.isNull());
    const QList<QAction*> actions = menu.actions();
    // Of five actions, the submenu and the separator right before it are gone. The first separator
    // and the other submenu stay, so not just any submenu is removed.
    ASSERT_EQ(3, actions.size());
    EXPECT_EQ(QStringLiteral("Select All"), actions[0]->text());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(other, actions[2]->menu());
}

namespace
{
// Runs act and the queued work it leaves; a dialog that opens is cancelled.
bool OpensADialog(const std::function<void()>& act)
{
    // Without this guard an unexpected dialog would block the test, since nobody would close it.
    ModalAnswer guard([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    act();
    QCoreApplication::processEvents();
    return guard.Answered();
}

// Copied while the popup is open, because by the time the test compares the values, the button has
// already closed it and may have changed the texts.
struct SeenInPopup
{
    QString title;
    QString popupText;
    QString smallText;
    QPoint position;
};

// A shown popup line edit that holds "take".
class PopupLineEditTest : public testing::Test
{
protected:
    PopupLineEditTest()
    {
        popup = new VyxGui::PopupLineEdit(QStringLiteral("Clip Name"), &window);
        popup->setGeometry(20, 200, 150, 22);
        // Limited to direct children, because the popup dialog is itself below the widget and has
        // a line edit of its own that a recursive search could return.
        small = popup->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        dialog = popup->findChild<QDialog*>();
        popupEdit = dialog->findChild<QLineEdit*>();
    }
    void SetUp() override
    {
        ShowActive(window);
        popup->SetText(QStringLiteral("take"));
    }
    // Finds a dialog button by its exact text; null if there is none.
    QPushButton* Button(const QString& text) const
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
        {
            if (button->text() == text)
            {
                return button;
            }
        }
        return nullptr;
    }
    // Types one character at the end of the small edit.
    void Type(char character)
    {
        small->setFocus();
        // Moves the cursor to the end without selecting, so the character is appended: "take" and
        // '1' give "take1".
        small->end(false);
        QTest::keyClick(small, character);
    }
    // Types the character, notes what the popup shows and closes it with the button.
    SeenInPopup TypeAndAnswer(char character, const QString& button)
    {
        SeenInPopup seen;
        ModalAnswer answer(
            [this, &seen, button](QWidget* modal)
            {
                // The small edit is read before the answer, to show that the typed character has
                // gone to the popup and not into the widget.
                seen = {modal->windowTitle(), popupEdit->text(), small->text(), modal->pos()};
                QTest::mouseClick(Button(button), Qt::LeftButton);
            });
        Type(character);
        // The popup may open after the key press has returned, so this waits until it has been
        // answered and has closed again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.Answered() && !dialog->isVisible(); }));
        return seen;
    }

    QWidget window;
    VyxGui::PopupLineEdit* popup;
    QLineEdit* small;
    QDialog* dialog;
    QLineEdit* popupEdit;
};
} // namespace

TEST_F(PopupLineEditTest, ATypedCharacterOpensThePopupAndCancelKeepsTheValue)
{
    QSignalSpy finished(popup, &VyxGui::PopupLineEdit::EditingFinished);
    const SeenInPopup seen = TypeAndAnswer('1', QStringLiteral("Cancel"));
    // The title is made from the name given to the constructor, in lower case: "Clip Name" becomes
    // "Enter clip name".
    EXPECT_EQ(QStringLiteral("Enter clip name"), seen.title);
    EXPECT_EQ(QStringLiteral("take1"), seen.popupText);
    EXPECT_EQ(QStringLiteral("take"), seen.smallText);
    // directly above the widget, left edges aligned
    EXPECT_EQ(window.mapToGlobal(popup->pos()) - QPoint(0, dialog->sizeHint().height()), seen.position);
    EXPECT_EQ(QStringLiteral("take"), popup->GetText());
    EXPECT_EQ(0, finished.count());
}

TEST_F(PopupLineEditTest, OkSetsBothEditsAndReportsOnce)
{
    QSignalSpy finished(popup, &VyxGui::PopupLineEdit::EditingFinished);
    TypeAndAnswer('2', QStringLiteral("OK"));
    EXPECT_EQ(QStringLiteral("take2"), popup->GetText());
    EXPECT_EQ(QStringLiteral("take2"), popupEdit->text());
    EXPECT_EQ(1, finished.count());

    // typing over the last character with the same one leaves the committed text: no popup
    small->setFocus();
    // Selects the one character at index 4, the "2" of "take2", so typing "2" replaces it with
    // itself.
    small->setSelection(4, 1);
    EXPECT_FALSE(OpensADialog([&] { QTest::keyClick(small, '2'); }));
    EXPECT_EQ(1, finished.count());
}

TEST_F(PopupLineEditTest, MaxLengthLimitsBothEdits)
{
    popup->SetMaxLength(5);
    popup->SetText(QStringLiteral("abcde"));
    EXPECT_EQ(5, small->maxLength());
    EXPECT_EQ(5, popupEdit->maxLength());
    // With five characters of five used, the edit refuses the sixth; the text does not change, and
    // so no popup opens.
    EXPECT_FALSE(OpensADialog([&] { Type('f'); }));
    EXPECT_EQ(QStringLiteral("abcde"), popup->GetText());
}

namespace
{
// The chooser's two signals in the order they came.
struct ChoiceLog
{
    explicit ChoiceLog(VyxGui::CustomWidgets::FileDirChooser& chooser)
    {
        // Both connections hang on the context member, so they end with the log even when the
        // chooser lives on; the functions capture this log's address.
        QObject::connect(&chooser, &VyxGui::CustomWidgets::FileDirChooser::ChoiceChanged, &context,
                         [this](const QString& text) { entries << QStringLiteral("changed ") + text; });
        QObject::connect(&chooser, &VyxGui::CustomWidgets::FileDirChooser::ChoiceFinished, &context,
                         [this](const QString& text) { entries << QStringLiteral("finished ") + text; });
    }
    QObject context;
    QStringList entries;
};

QPushButton* ChooserButton(const QWidget& chooser)
{
    return chooser.findChild<QPushButton*>();
}
} // namespace

TEST(FileDirChooser, EditAndButtonShareTheGivenWidth)
{
    QWidget window;
    auto* chooser = new VyxGui::CustomWidgets::FileDirChooser(&window, QFileDialog::Directory,
                                                              QStringLiteral("Target folder"), 120);
    ShowActive(window);
    ASSERT_NE(nullptr, chooser->GetLineEdit());
    // Of the 120 pixels given, 99 go to the edit and 18 to the button, which leaves 3 between or
    // around them.
    EXPECT_EQ(99, chooser->GetLineEdit()->width());
    EXPECT_EQ(18, ChooserButton(*chooser)->width());
    EXPECT_EQ(QStringLiteral("Target folder"), ChooserButton(*chooser)->toolTip());
    EXPECT_EQ(QStringLiteral("..."), ChooserButton(*chooser)->text());
}

TEST(FileDirChooser, SetChoiceReportsAChangeThenItsEndAndKeepsTheCursor)
{
    VyxGui::CustomWidgets::FileDirChooser chooser(nullptr, QFileDialog::AnyFile, QStringLiteral("File"), 0);
    // Set before the log is connected, so the entries start with the next change.
    chooser.SetChoice(QStringLiteral("/media/a"));
    chooser.GetLineEdit()->setCursorPosition(3);
    ChoiceLog log(chooser);
    chooser.SetChoice(QStringLiteral("/media/clips/b"));
    EXPECT_EQ(
        (QStringList{QStringLiteral("changed /media/clips/b"), QStringLiteral("finished /media/clips/b")}),
        log.entries);
    // Setting the text of a QLineEdit puts the cursor at its end, so the chooser has to restore
    // position 3.
    EXPECT_EQ(3, chooser.GetLineEdit()->cursorPosition());

    log.entries.clear();
    // The same text again is no change and reports neither signal.
    chooser.SetChoice(QStringLiteral("/media/clips/b"));
    EXPECT_TRUE(log.entries.isEmpty());

    // Blocking the chooser's signals silences the reports, but the edit still takes the new text.
    chooser.blockSignals(true);
    chooser.SetChoice(QStringLiteral("/silent"));
    chooser.blockSignals(false);
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(QStringLiteral("/silent"), chooser.GetLineEdit()->text());
}

TEST(FileDirChooser, TypingReportsTheEndOnlyWhenTheEditLosesTheFocus)
{
    QWidget window;
    auto* chooser =
        new VyxGui::CustomWidgets::FileDirChooser(&window, QFileDialog::AnyFile, QStringLiteral("File"), 200);
    ShowActive(window);
    ChoiceLog log(*chooser);
    chooser->GetLineEdit()->setFocus();
    QTest::keyClicks(chooser->GetLineEdit(), QStringLiteral("/a"));
    // Return makes a plain QLineEdit report the end of editing; the chooser must not pass that on
    // while the edit keeps the focus.
    QTest::keyClick(chooser->GetLineEdit(), Qt::Key_Return);
    EXPECT_EQ((QStringList{QStringLiteral("changed /"), QStringLiteral("changed /a")}), log.entries);
    QTest::keyClick(chooser->GetLineEdit(), 'b');
    // Moving the focus to the button is what ends the editing. The log was not cleared, so the
    // list below holds the whole sequence.
    ChooserButton(*chooser)->setFocus();
    EXPECT_EQ((QStringList{QStringLiteral("changed /"), QStringLiteral("changed /a"),
                           QStringLiteral("changed /ab"), QStringLiteral("finished /ab")}),
              log.entries);
}

TEST(FileDirChooser, TheDialogButtonReportsTheChoiceEvenWhenCancelled)
{
    QWidget window;
    auto* chooser =
        new VyxGui::CustomWidgets::FileDirChooser(&window, QFileDialog::AnyFile, QStringLiteral("Pick"), 200);
    chooser->SetChoice(QStringLiteral("/tmp/current.mov"));
    // The button takes the focus before the log starts: the edit's focus-out ends its editing.
    auto clickButton = [&]
    {
        // Activated again before each click, because the dialog of the previous round was a window
        // of its own and the button works only with the focus.
        ShowActive(window);
        ChooserButton(*chooser)->setFocus();
        QTest::mouseClick(ChooserButton(*chooser), Qt::LeftButton);
    };
    ShowActive(window);
    ChooserButton(*chooser)->setFocus();
    ChoiceLog log(*chooser);
    QString title;
    {
        ModalAnswer cancel(
            [&title](QWidget* modal)
            {
                title = modal->windowTitle();
                qobject_cast<QDialog*>(modal)->reject();
            });
        clickButton();
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(QStringLiteral("Pick"), title);
    // Cancelling reports the unchanged choice once as changed, with no finished signal after it.
    EXPECT_EQ(QStringList{QStringLiteral("changed /tmp/current.mov")}, log.entries);

    log.entries.clear();
    {
        ModalAnswer choose(
            [](QWidget* modal)
            {
                QFileDialog* dialog = qobject_cast<QFileDialog*>(modal);
                // In AnyFile mode the name need not belong to an existing file, so the test
                // creates none.
                dialog->selectFile(QStringLiteral("/tmp/chosen.mov"));
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it, yet validates the choice
            });
        clickButton();
        EXPECT_TRUE(choose.Answered());
    }
    // The first two entries are what SetChoice reports for a new text; the third is the report
    // that also follows a cancelled dialog.
    EXPECT_EQ(
        (QStringList{QStringLiteral("changed /tmp/chosen.mov"), QStringLiteral("finished /tmp/chosen.mov"),
                     QStringLiteral("changed /tmp/chosen.mov")}),
        log.entries);

    // without the focus (a programmatic click) nothing opens
    ShowActive(window);
    chooser->GetLineEdit()->setFocus();
    log.entries.clear();
    // Unlike a mouse click, click() does not move the focus, so it stays in the edit.
    ChooserButton(*chooser)->click();
    EXPECT_TRUE(log.entries.isEmpty());
}

// The chooser goes while its dialog runs; the dialog has no parent and stays until the user
// picks a file. Nothing touches the gone chooser afterwards.
TEST(FileDirChooser, AChooserGoneWhileItsDialogRunsReportsNothing)
{
    using VyxGui::CustomWidgets::FileDirChooser;
    for (const VyxGuiTest::Gone gone : VyxGuiTest::kEveryDeletion)
    {
        QPointer<QWidget> window(new QWidget);
        QPointer<FileDirChooser> chooser(
            new FileDirChooser(window, QFileDialog::AnyFile, QStringLiteral("Pick"), 200));
        ShowActive(*window);
        // Needed because the button opens its dialog only when it has the focus, and click() does
        // not give it.
        ChooserButton(*chooser)->setFocus();
        int reports = 0;
        QObject::connect(chooser, &FileDirChooser::ChoiceChanged, [&reports] { ++reports; });
        ModalAnswer answer(
            [&](QWidget* modal)
            {
                // The dialog is still used after this call, which works because it does not belong
                // to the chooser.
                VyxGuiTest::Remove(gone, chooser);
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                dialog->selectFile(QStringLiteral("/tmp/chosen.mov"));
                // queued: after a later deletion
                QMetaObject::invokeMethod(
                    dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); }, Qt::QueuedConnection);
            });
        ChooserButton(*chooser)->click();
        EXPECT_TRUE(answer.Answered()) << DeletionName(gone);
        EXPECT_TRUE(chooser.isNull()) << DeletionName(gone);
        EXPECT_EQ(0, reports) << DeletionName(gone);
        delete window;
    }
}

TEST(ColorSelectWidget, SetColorSignalsOnlyWhenAskedAndIgnoresInvalidColours)
{
    VyxGui::ColorSelectWidget widget;
    // The default colour is opaque black.
    EXPECT_EQ(QColor(0, 0, 0, 255), widget.GetColor());
    QSignalSpy selected(&widget, &VyxGui::ColorSelectWidget::SigColorSelected);
    // The signal is off unless the second argument asks for it.
    widget.SetColor(QColor(10, 20, 30));
    EXPECT_EQ(QColor(10, 20, 30), widget.GetColor());
    EXPECT_EQ(0, selected.count());
    widget.SetColor(QColor(40, 50, 60), true);
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(QColor(40, 50, 60), selected.at(0).at(0).value<QColor>());
    // An invalid colour is dropped before anything else: the old value stays, and no signal comes
    // even though one was asked for.
    widget.SetColor(QColor(), true);
    EXPECT_EQ(QColor(40, 50, 60), widget.GetColor());
    EXPECT_EQ(1, selected.count());
}

TEST(ColorSelectWidget, TheButtonOpensTheColourDialog)
{
    QWidget window;
    auto* widget = new VyxGui::ColorSelectWidget(QColor(1, 2, 3), &window);
    ShowActive(window);
    QToolButton* button = widget->findChild<QToolButton*>();
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(QStringLiteral("..."), button->text());
    QSignalSpy selected(widget, &VyxGui::ColorSelectWidget::SigColorSelected);
    QSignalSpy clicked(widget, &VyxGui::ColorSelectWidget::SigClicked);
    // Starts invalid, so the comparison with the widget's colour also proves that the dialog
    // opened.
    QColor initial;
    {
        ModalAnswer cancel(
            [&initial](QWidget* modal)
            {
                QColorDialog* dialog = qobject_cast<QColorDialog*>(modal);
                initial = dialog->currentColor();
                dialog->reject();
            });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(QColor(1, 2, 3), initial);
    EXPECT_EQ(0, selected.count());
    // SigClicked follows a cancelled dialog as well as an accepted one; SigColorSelected needs an
    // accepted colour.
    EXPECT_EQ(1, clicked.count());
    {
        ModalAnswer choose(
            [](QWidget* modal)
            {
                QColorDialog* dialog = qobject_cast<QColorDialog*>(modal);
                dialog->setCurrentColor(QColor(200, 100, 0));
                dialog->accept();
            });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(QColor(200, 100, 0), widget->GetColor());
    EXPECT_EQ(1, selected.count());
    EXPECT_EQ(2, clicked.count());
}

TEST(CheckBoxLabel, APressTogglesTheBoxWithoutAClick)
{
    QWidget window;
    QCheckBox* box = new QCheckBox(&window);
    auto* label = new VyxGui::CustomWidgets::CheckBoxLabel(QStringLiteral("Loop"), box, &window);
    label->move(0, 30);
    ShowActive(window);
    QSignalSpy toggled(box, &QCheckBox::toggled);
    QSignalSpy clicked(box, &QCheckBox::clicked);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(1, toggled.count());
    // The box is switched from code, which emits toggled but not clicked; a slot on clicked does
    // not hear a press on the label.
    EXPECT_EQ(0, clicked.count());

    // Without a controlled widget a press does nothing, so the box keeps its check.
    label->SetControlledWidget(nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());

    // Attached again first, so that the label really refers to the box when it is deleted.
    label->SetControlledWidget(box);
    delete box;
    QTest::mouseClick(label, Qt::LeftButton); // a deleted box is not touched
}

// The widget goes while its colour dialog runs, or when the receiver of the chosen colour
// answers: nothing touches it afterwards.
TEST(ColorSelectWidget, AWidgetGoneWhileItsDialogRunsOrItsColourIsTakenStops)
{
    // Two moments of deletion: while the dialog is open, and inside SigColorSelected after a
    // colour was accepted.
    for (const bool byReceiver : {false, true})
    {
        for (const VyxGuiTest::Gone gone : VyxGuiTest::kEveryDeletion)
        {
            // A deferred deletion needs an event loop to carry it out, and the dialog's own loop
            // has ended by then; the widget would still exist at the check below.
            if (byReceiver && gone == VyxGuiTest::Gone::DeletedLater)
            {
                continue; // no loop runs after the signal
            }
            QPointer<QWidget> window(new QWidget);
            QPointer<VyxGui::ColorSelectWidget> widget(
                new VyxGui::ColorSelectWidget(QColor(1, 2, 3), window));
            ShowActive(*window);
            int clicked = 0;
            QObject::connect(widget, &VyxGui::ColorSelectWidget::SigClicked, [&clicked] { ++clicked; });
            if (byReceiver)
            {
                QObject::connect(widget, &VyxGui::ColorSelectWidget::SigColorSelected,
                                 [&] { VyxGuiTest::Remove(gone, widget); });
            }
            ModalAnswer answer(
                [&](QWidget* modal)
                {
                    if (!byReceiver)
                    {
                        VyxGuiTest::Remove(gone, widget); // the dialog is the widget's and goes along
                        return;
                    }
                    auto* dialog = qobject_cast<QColorDialog*>(modal);
                    dialog->setCurrentColor(QColor(200, 100, 0));
                    dialog->accept();
                });
            // Unlike the chooser's button, this one is not given the focus first and opens its
            // dialog all the same.
            widget->findChild<QToolButton*>()->click();
            EXPECT_TRUE(answer.Answered()) << byReceiver << " " << DeletionName(gone);
            EXPECT_TRUE(widget.isNull()) << byReceiver << " " << DeletionName(gone);
            // SigClicked normally comes once the dialog has closed, so a count of zero shows that
            // the widget stopped at its deletion.
            EXPECT_EQ(0, clicked) << byReceiver << " " << DeletionName(gone);
            delete window;
        }
    }
}
