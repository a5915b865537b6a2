/*
 * Checks two choosers: ToolButtonCombo, a tool button whose menu lists actions, and
 * LabelButtonGroup, a row of buttons known by ids. The combo is observed through its inner
 * button's text and menu, and the group through its buttons' check states and icons. Throughout, a
 * choice made by the user must emit the index signal, while a change made by code must stay
 * silent. Spies are therefore created just before the step whose signals are to be counted.
 */
#include <functional>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxgui/LabelButtonGroup.h"
#include "vyxgui/ToolButton.h"
#include "vyxgui/ToolButtonCombo.h"
#include "vyxgui/tests/InstalledMetricsStyle.h"
#include "vyxgui/tests/PopupAnswer.h"

using VyxGui::LabelButtonGroup;
using VyxGui::ToolButton;
using VyxGui::ToolButtonCombo;
using VyxGuiTest::PopupAnswer;

namespace
{

// Finds the button among the combo's children by type, so it relies on there being just one
// ToolButton.
ToolButton* ButtonOf(const ToolButtonCombo& combo)
{
    return combo.findChild<ToolButton*>();
}

// Reads the texts from the button's menu instead of the combo's own list, so a mismatch between
// the two shows up.
QStringList MenuTexts(const ToolButtonCombo& combo)
{
    QStringList texts;
    for (const QAction* action : ButtonOf(combo)->menu()->actions())
    {
        texts << action->text();
    }
    return texts;
}

TEST(ToolButtonCombo, AddedEntriesBecomeCurrent)
{
    ToolButtonCombo combo;
    EXPECT_EQ(combo.GetCurrentIndex(), -1);
    QSignalSpy changed(&combo, &ToolButtonCombo::SigCurrentIndexChanged);
    combo.AddItem(QStringLiteral("alpha"), 10);
    combo.AddItem(QStringLiteral("beta"), 20);
    QAction* gamma = combo.AddItem(QStringLiteral("gamma"), 30);
    EXPECT_EQ(combo.GetCurrentIndex(), 2);
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("gamma"));
    // For entries added by text the combo creates the action and becomes its parent.
    EXPECT_EQ(gamma->parent(), &combo);
    EXPECT_EQ(MenuTexts(combo), QStringList({"alpha", "beta", "gamma"}));
    // The cast selects the overload that takes an action. Null is answered with null and adds no
    // entry, so the count stays at 3.
    EXPECT_EQ(combo.AddItem(static_cast<QAction*>(nullptr)), nullptr);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(changed.count(), 0);
}

TEST(ToolButtonCombo, AMenuPickShowsTheEntryAndSignalsOnce)
{
    ToolButtonCombo combo;
    combo.resize(150, 22);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    for (const char* text : {"alpha", "beta", "gamma"})
    {
        combo.AddItem(QString::fromLatin1(text));
    }
    QSignalSpy changed(&combo, &ToolButtonCombo::SigCurrentIndexChanged);
    QSignalSpy aboutToShow(&combo, &ToolButtonCombo::SignalAboutToShowMenu);
    QStringList offered;
    // Set up before the click because the callback has to run while the menu is open.
    PopupAnswer answer(
        [&](QMenu& menu)
        {
            // The texts are collected before the pick, since picking ends the menu.
            for (const QAction* action : menu.actions())
            {
                offered << action->text();
            }
            PopupAnswer::Pick(menu, QStringLiteral("alpha"));
        });
    QTest::mouseClick(ButtonOf(combo), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return answer.Seen(); }));
    EXPECT_EQ(offered, QStringList({"alpha", "beta", "gamma"}));
    // The entry moves from gamma, current since it was added last, to alpha, and this one pick
    // must give one signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(aboutToShow.count(), 1);
    EXPECT_EQ(combo.GetCurrentIndex(), 0);
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("alpha"));
}

TEST(ToolButtonCombo, AnIndexOutsideTheListSelectsNothing)
{
    ToolButtonCombo combo;
    for (const char* text : {"alpha", "beta", "gamma"})
    {
        combo.AddItem(QString::fromLatin1(text));
    }
    QSignalSpy changed(&combo, &ToolButtonCombo::SigCurrentIndexChanged);
    combo.SetCurrentIndex(1);
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("beta"));
    // The valid indices are 0 to 2. 3 is just past the end and -1 just before the start; each bad
    // value is stored as -1, not as given.
    for (int index : {5, 3, -1, -7})
    {
        combo.SetCurrentIndex(index);
        EXPECT_EQ(combo.GetCurrentIndex(), -1) << index;
        EXPECT_EQ(ButtonOf(combo)->text(), QString()) << index;
    }
    EXPECT_EQ(changed.count(), 0);

    // The default text and upper case.
    combo.SetDefaultText(QStringLiteral("none"));
    // With no entry selected, the default text appears at once, without another call to
    // SetCurrentIndex.
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("none"));
    combo.SetUpperCase(true);
    // Upper case applies to the default text too and to what is already on show.
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("NONE"));
    combo.SetCurrentIndex(2);
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("GAMMA"));
}

TEST(ToolButtonCombo, ToolTipsFollowEntriesThatHaveTheirOwn)
{
    ToolButtonCombo combo;
    combo.AddItem(QStringLiteral("plain"));
    QAction* tipped = combo.AddItem(QStringLiteral("tipped"));
    tipped->setToolTip(QStringLiteral("Has its own tip"));
    // Set after the entries are added, because adding makes an entry current and could change the
    // tip.
    ButtonOf(combo)->setToolTip(QStringLiteral("before"));
    combo.SetCurrentIndex(0);
    // QAction::toolTip() falls back to the action's text when no tip was set, so the combo must
    // tell such an entry apart and leave the button's tip alone.
    EXPECT_EQ(ButtonOf(combo)->toolTip(), QStringLiteral("before"));
    combo.SetCurrentIndex(1);
    EXPECT_EQ(ButtonOf(combo)->toolTip(), QStringLiteral("Has its own tip"));
    combo.SetCurrentIndex(0);
    // Going back to the plain entry does not bring back the earlier tip: the last one set stays.
    EXPECT_EQ(ButtonOf(combo)->toolTip(), QStringLiteral("Has its own tip"));
}

TEST(ToolButtonCombo, RemovingAndInserting)
{
    ToolButtonCombo combo;
    QAction* only = combo.AddItem(QStringLiteral("only"));
    // With a single entry, 1 and -1 are both outside the list and remove nothing.
    combo.RemoveItem(1);
    combo.RemoveItem(-1);
    EXPECT_EQ(combo.GetCount(), 1);
    combo.RemoveItem(0);
    // The action stays alive; the button keeps its text.
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurrentIndex(), -1);
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("only"));
    EXPECT_TRUE(MenuTexts(combo).isEmpty());
    EXPECT_EQ(only->parent(), &combo);

    // Lives on the stack, so it must be off the list before any Clear, which deletes the listed
    // actions.
    QAction outside(QStringLiteral("outside"));
    // A negative position hands the action back but does not list it, as the count of 0 below
    // shows.
    EXPECT_EQ(combo.InsertItem(-1, &outside), &outside);
    EXPECT_EQ(combo.InsertItem(0, nullptr), nullptr);
    EXPECT_EQ(combo.GetCount(), 0);

    combo.InsertItem(0, QStringLiteral("b"));
    // A position past the end appends: the list becomes b, d with d current at 1. Then a goes in
    // at 0 for a, b, d, and outside at 2 for a, b, outside, d. Each inserted entry becomes
    // current.
    combo.InsertItem(9, QStringLiteral("d"));
    EXPECT_EQ(combo.GetCurrentIndex(), 1);
    combo.InsertItem(0, QStringLiteral("a"));
    EXPECT_EQ(combo.GetCurrentIndex(), 0);
    combo.InsertItem(2, &outside);
    EXPECT_EQ(combo.GetCurrentIndex(), 2);
    EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("outside"));
    EXPECT_EQ(MenuTexts(combo), QStringList({"a", "b", "outside", "d"}));

    combo.RemoveItem(1);
    EXPECT_EQ(MenuTexts(combo), QStringList({"a", "outside", "d"}));
    // With b gone, outside has moved up to 1, so this removes it.
    combo.RemoveItem(1);
    EXPECT_NE(outside.text(), QString()); // not deleted
}

TEST(ToolButtonCombo, AnEntryRemovedAndAddedAgainSignalsOncePerPick)
{
    const struct
    {
        const char* name;
        // Puts an action that was taken out back into the combo. The cases differ in the method
        // used and in how often it is done.
        std::function<void(ToolButtonCombo&, QAction*)> addAgain;
    } cases[] = {
        {"AddItem", [](ToolButtonCombo& combo, QAction* action) { combo.AddItem(action); }},
        {"InsertItem", [](ToolButtonCombo& combo, QAction* action) { combo.InsertItem(0, action); }},
        {"twice",
         [](ToolButtonCombo& combo, QAction* action)
         {
             // The list is alpha, gamma at this point. Beta is appended at 2, removed as the last
             // entry and then inserted at 1.
             combo.AddItem(action);
             combo.RemoveItem(combo.GetCount() - 1);
             combo.InsertItem(1, action);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ToolButtonCombo combo;
        combo.AddItem(QStringLiteral("alpha"));
        QAction* beta = combo.AddItem(QStringLiteral("beta"));
        combo.AddItem(QStringLiteral("gamma"));
        combo.RemoveItem(1);
        c.addAgain(combo, beta);
        // Adding made beta current, so the selection is cleared to make sure that the text checked
        // below comes from the trigger.
        combo.SetCurrentIndex(-1);

        QSignalSpy changed(&combo, &ToolButtonCombo::SigCurrentIndexChanged);
        // Stands for a pick in the menu. A connection left over from an earlier listing would make
        // the count 2 or more.
        beta->trigger();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(ButtonOf(combo)->text(), QStringLiteral("beta"));
    }
}

TEST(ToolButtonCombo, Lookups)
{
    ToolButtonCombo combo;
    QAction* alpha = combo.AddItem(QStringLiteral("Alpha"), QStringLiteral("a"));
    QAction* beta = combo.AddItem(QStringLiteral("Beta"), 2);
    EXPECT_EQ(combo.FindIndex(QStringLiteral("Beta")), 1);
    // Lookups by text respect case; a miss gives -1 here and null from FindItem.
    EXPECT_EQ(combo.FindIndex(QStringLiteral("beta")), -1);
    EXPECT_EQ(combo.FindItem(QStringLiteral("Alpha")), alpha);
    EXPECT_EQ(combo.FindItem(QStringLiteral("ALPHA")), nullptr);
    EXPECT_EQ(combo.FindItemData(2), 1);
    // Strings and numbers may be mixed as data, and each is found by its own value.
    EXPECT_EQ(combo.FindItemData(QStringLiteral("a")), 0);
    EXPECT_EQ(combo.FindItemData(3), -1);
    EXPECT_EQ(combo.GetItemData(1), QVariant(2));
    EXPECT_FALSE(combo.GetItemData(2).isValid());
    EXPECT_FALSE(combo.GetItemData(-1).isValid());
    // The data is kept on the action itself, so it can be read without the combo.
    EXPECT_EQ(beta->data(), QVariant(2));
}

TEST(ToolButtonCombo, ClearDeletesEveryListedActionOnce)
{
    ToolButtonCombo combo;
    QPointer<QAction> own = combo.AddItem(QStringLiteral("own"));
    QPointer<QAction> outside = new QAction(QStringLiteral("outside"));
    combo.AddItem(outside.data());
    // The same action is listed twice and counts twice, but Clear may delete it just once; a
    // second delete would hit freed memory.
    combo.AddItem(outside.data());
    EXPECT_EQ(combo.GetCount(), 3);
    QSignalSpy changed(&combo, &ToolButtonCombo::SigCurrentIndexChanged);

    combo.Clear();
    EXPECT_TRUE(own.isNull());
    EXPECT_TRUE(outside.isNull());
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurrentIndex(), -1);
    EXPECT_EQ(ButtonOf(combo)->text(), QString());
    EXPECT_TRUE(MenuTexts(combo).isEmpty());
    EXPECT_EQ(changed.count(), 0);
}

// Renders the icon at a fixed size so that two icons can be compared pixel by pixel; QIcon has no
// equality operator.
QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(24, 24)).toImage();
}

// The two pictures must differ when rendered, or Icons could not tell a selected button from a
// normal one.
const QString kNormal = QStringLiteral(":/GuiIcons/service_stopped.png");
const QString kSelected = QStringLiteral(":/GuiIcons/service_locked.png");

// A shown group of three buttons whose ids 4, 7 and 9 differ from their positions 0, 1 and 2, so
// mixing up the two shows. The Edit button has no selected icon, which gives the tests that case.
struct Group
{
    Group()
    {
        group.AddLabelButton(4, QStringLiteral("Record"), QStringLiteral("Record mode"), kNormal, kSelected,
                             QStringLiteral("RecordButton"));
        group.AddLabelButton(7, QStringLiteral("play"), QStringLiteral("Play mode"), kNormal, kSelected,
                             QStringLiteral("PlayButton"));
        group.AddLabelButton(9, QStringLiteral("Edit"), QString(), kNormal, QString(),
                             QStringLiteral("EditButton"));
        group.resize(300, 22);
        group.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&group));
    }
    // Gives null for an unknown name; the callers use the result unchecked, so the names must
    // match those set in the constructor.
    QPushButton* Button(const char* name) const
    {
        return group.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Which buttons show which icon: "s" selected, "n" normal, "-" none.
    QString Icons() const
    {
        QString shown;
        for (const char* name : {"RecordButton", "PlayButton", "EditButton"})
        {
            const QIcon icon = Button(name)->icon();
            // The null test comes first. A picture that matches neither file gives a question
            // mark, which fails any comparison in these tests.
            shown += icon.isNull()                                    ? QLatin1Char('-')
                     : IconImage(icon) == IconImage(QIcon(kSelected)) ? QLatin1Char('s')
                     : IconImage(icon) == IconImage(QIcon(kNormal))   ? QLatin1Char('n')
                                                                      : QLatin1Char('?');
        }
        return shown;
    }
    LabelButtonGroup group;
};

TEST(LabelButtonGroup, ButtonsCarryUpperCaseTextsAndTheirSettings)
{
    VyxGuiTest::InstalledMetricsStyle style;
    Group g;
    EXPECT_EQ(g.Button("RecordButton")->text(), QStringLiteral("RECORD"));
    EXPECT_EQ(g.Button("PlayButton")->text(), QStringLiteral("PLAY"));
    EXPECT_EQ(g.Button("PlayButton")->toolTip(), QStringLiteral("Play mode"));
    EXPECT_TRUE(g.Button("EditButton")->isCheckable());
    // No button is shown as selected until an index has been set.
    EXPECT_EQ(g.Icons(), QStringLiteral("nnn"));
    EXPECT_EQ(g.group.height(), 22);
}

TEST(LabelButtonGroup, SilentIndexChecksAndSwapsIconsWithoutSignal)
{
    Group g;
    QSignalSpy changed(&g.group, &LabelButtonGroup::SigCurrentIndexChanged);
    // The argument is an id: 7 is the Play button, the middle letter of the result.
    g.group.SetSilentIndex(7);
    EXPECT_TRUE(g.Button("PlayButton")->isChecked());
    EXPECT_EQ(g.Icons(), QStringLiteral("nsn"));
    g.group.SetSilentIndex(4);
    EXPECT_TRUE(g.Button("RecordButton")->isChecked());
    EXPECT_FALSE(g.Button("PlayButton")->isChecked());
    EXPECT_EQ(g.Icons(), QStringLiteral("snn"));
    // No selected icon recorded: none shown.
    g.group.SetSilentIndex(9);
    EXPECT_EQ(g.Icons(), QStringLiteral("nn-"));
    // An unknown id only resets the icons.
    g.group.SetSilentIndex(5);
    EXPECT_EQ(g.Icons(), QStringLiteral("nnn"));
    // The check mark stays on Edit although the icons no longer show any choice.
    EXPECT_TRUE(g.Button("EditButton")->isChecked());
    EXPECT_EQ(changed.count(), 0);
}

TEST(LabelButtonGroup, AClickSendsTheButtonsId)
{
    Group g;
    // Record is the confirmed choice before the click, which gives the icons snn.
    g.group.SetSilentIndex(4);
    QSignalSpy changed(&g.group, &LabelButtonGroup::SigCurrentIndexChanged);
    QTest::mouseClick(g.Button("EditButton"), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the id 9 and not the position 2.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 9);
    EXPECT_TRUE(g.Button("EditButton")->isChecked());
    EXPECT_FALSE(g.Button("RecordButton")->isChecked());
    // The icons change only when the receiver confirms the choice.
    EXPECT_EQ(g.Icons(), QStringLiteral("snn"));
}

} // namespace
