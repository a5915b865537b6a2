/*
 * Covers the binding itself rather than single widget kinds: which mapping keys a model path
 * matches, which widgets are then refreshed, what is announced, and what happens when mappings,
 * widgets or the container go away. A model change reaches the container through its PostSet
 * callback, which refreshes the visible widgets of the first matching key and announces that key
 * and then the model's path. An edit goes the other way, from the widget to its key and on to the
 * model. Emitted() returns the announcements since its last call, so a bare call throws away those
 * of the setup. Tests that destroy the container release mpSpy before mpSync.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMultiMap>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QComboBox>

#include "vyxgui/parameters/tests/SyncFixture.h"

using VyxCore::CurrentState;
using VyxGui::SynchronizableContainer;
using VyxGui::SynchronizableContainerPostSetCallback;
using VyxSyncTest::SyncTest;

namespace
{

// Entries of one key are visited newest first: Qt 6's multi-map puts a new entry before the
// equal keys, which the binding relies on.
TEST(SynchronizableContainerMapping, MultiMapVisitsEntriesOfOneKeyNewestFirst)
{
    QMultiMap<QString, int> map;
    map.insert(QStringLiteral("k"), 1);
    map.insert(QStringLiteral("a"), 0);
    map.insert(QStringLiteral("k"), 2);
    EXPECT_EQ(map.values(QStringLiteral("k")), QList<int>({2, 1}));
    // Different keys still come in ascending order, so the 0 of "a" leads although it was inserted
    // between the two entries of "k".
    EXPECT_EQ(map.values(), QList<int>({0, 2, 1}));
}

TEST_F(SyncTest, BindingNotifiesTheKeyAndTheFirstMappingKey)
{
    mModel.InitAtom(QStringLiteral("gain"), 5, 0, 10);
    QLineEdit* edit = Add<QLineEdit>();

    mpSync->SetMapping(QStringLiteral("gain"), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    // The binding announces twice, for the bound key and for the first mapping key that matches
    // it. Only one key is mapped, so both are "gain".
    ASSERT_EQ(mpSync->mHookCalls.size(), 2);
    EXPECT_EQ(mpSync->mHookCalls.at(0).first, QStringLiteral("gain"));
    EXPECT_EQ(mpSync->mHookCalls.at(0).second, QList<QVariant>({5}));
    EXPECT_EQ(Emitted(), QStringList({"gain", "gain"}));

    // the model names its atom in padded form: once as the mapping key, once as the model's path
    mModel.SetState(QStringLiteral("gain"), CurrentState, 7, -1);
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
    EXPECT_EQ(Emitted(), QStringList({"gain", "/gain[0000000000]"}));

    // a change that no mapping key matches is still announced
    mModel.InitAtom(QStringLiteral("other"), 1, 0, 10);
    // Drops whatever creating the atom announced, so that only the state change is checked.
    Emitted();
    mModel.SetState(QStringLiteral("other"), CurrentState, 2, -1);
    EXPECT_EQ(Emitted(), QStringList({"/other[0000000000]"}));

    // no atom: refreshed with the defaults, nothing announced
    QLineEdit* orphan = Add<QLineEdit>(QStringLiteral("before"));
    // The text given to the edit beforehand shows that the refresh really happens: without an atom
    // it is cleared rather than left alone.
    mpSync->SetMapping(QStringLiteral("missing"), orphan);
    EXPECT_TRUE(orphan->text().isEmpty());
    EXPECT_TRUE(Emitted().isEmpty());
}

TEST_F(SyncTest, BindingAnEmptyListChangesNothing)
{
    mModel.InitAtom(QStringLiteral("gain"), 5, 0, 10);
    // Both list overloads must ignore an empty list completely. No mapping key may remain, or
    // later lookups would find a key without widgets.
    mpSync->SetMapping(QStringLiteral("gain"), QList<QWidget*>());
    mpSync->SetMapping(QStringLiteral("gain"), QList<QAbstractButton*>());
    EXPECT_TRUE(Emitted().isEmpty());
    EXPECT_TRUE(mpSync->GetMatchingMappingKeys(QStringLiteral("gain"), true).isEmpty());
}

// A key to look up, whether indices count, and the mapping keys expected in exactly the order they
// are returned.
struct MatchCase
{
    const char* key;
    bool exact;
    QStringList expected;
};

TEST_F(SyncTest, MatchingKeysAscendByTextAndCompareIndicesOnlyWhereBothHaveOne)
{
    QLabel* label = Add<QLabel>();
    // The keys are bound in mixed order, so a sorted result comes from the lookup. One label
    // serves for all of them, as only the keys matter here.
    for (const char* key : {"list/item", "list[2]/item", "video/gain", "*/gain", "alpha/x", "Zeta/x"})
    {
        mpSync->SetMapping(QString::fromLatin1(key), label);
    }
    // An index only counts where both sides name one: "list/item[3]" matches "list[2]/item",
    // because neither level has an index on both sides, while "list[3]/item" fails on 3 against 2
    // unless the match is inexact. A "*" stands for any name on either side, but the number of
    // levels must agree, so "list" finds nothing. The order is by character code: "*" before
    // letters, "Zeta" before "alpha", and "/" before "[".
    const MatchCase cases[] = {
        {"list/item[3]", true, {"list/item", "list[2]/item"}},
        {"list[3]/item", true, {"list/item"}},
        {"list[2]/item", true, {"list/item", "list[2]/item"}},
        {"list[3]/item", false, {"list/item", "list[2]/item"}},
        {"/video[0000000000]/gain[0000000000]", true, {"*/gain", "video/gain"}},
        {"*/x", true, {"Zeta/x", "alpha/x"}},
        {"list", true, {}},
        {"", true, {}},
    };
    for (const MatchCase& c : cases)
    {
        EXPECT_EQ(mpSync->GetMatchingMappingKeys(QString::fromLatin1(c.key), c.exact), c.expected)
            << c.key << (c.exact ? " exact" : "");
    }

    // the memo follows every change of the mapping
    EXPECT_TRUE(mpSync->GetMatchingMappingKeys(QStringLiteral("a/b"), true).isEmpty());
    // The lookup just before has already stored an empty result for "a/b". Binding must discard
    // it, or the new key would not be found.
    mpSync->SetMapping(QStringLiteral("a/b"), label);
    EXPECT_EQ(mpSync->GetMatchingMappingKeys(QStringLiteral("a/b"), true), QStringList({"a/b"}));
    // The argument is a plain text prefix: "a/" covers "a/b" but not "alpha/x".
    mpSync->RemoveMapping(QStringLiteral("a/"));
    EXPECT_TRUE(mpSync->GetMatchingMappingKeys(QStringLiteral("a/b"), true).isEmpty());
}

TEST_F(SyncTest, AnIndexedChangeRefreshesTheKeyWithoutIndex)
{
    mModel.InitAtom(QStringLiteral("list/item"), QVariant(QStringLiteral("first")));
    mModel.InitAtom(QStringLiteral("list/item[3]"), QVariant(QStringLiteral("fourth")));
    QLineEdit* edit = Add<QLineEdit>();
    mpSync->SetMapping(QStringLiteral("list/item"), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("first"));
    Emitted();

    // The changed path matches "list/item" because that key names no index. The refresh then reads
    // the atom through the mapping key, not through the changed path, and so finds item 0 with
    // "first".
    mModel.SetState(QStringLiteral("list/item[3]"), CurrentState, QStringLiteral("changed"), -1);
    // refreshed from the first atom the key finds
    EXPECT_EQ(edit->text(), QStringLiteral("first"));
    EXPECT_EQ(Emitted(), QStringList({"list/item", "/list[0000000000]/item[0000000003]"}));
}

TEST_F(SyncTest, OnlyTheFirstMatchingKeyIsRefreshedAndDecidesWrites)
{
    mModel.InitAtom(QStringLiteral("audio/gain"), QVariant(QStringLiteral("A")));
    mModel.InitAtom(QStringLiteral("video/gain"), QVariant(QStringLiteral("V")));
    QLineEdit* any = Add<QLineEdit>();
    QLineEdit* video = Add<QLineEdit>();
    mpSync->SetMapping(QStringLiteral("*/gain"), any);
    mpSync->SetMapping(QStringLiteral("video/gain"), video);
    // binding video/gain refreshed the widgets of */gain instead
    EXPECT_EQ(any->text(), QStringLiteral("A"));
    EXPECT_TRUE(video->text().isEmpty());
    Emitted();

    mModel.SetState(QStringLiteral("video/gain"), CurrentState, QStringLiteral("V2"), -1);
    EXPECT_EQ(any->text(), QStringLiteral("A"));
    EXPECT_TRUE(video->text().isEmpty());
    EXPECT_EQ(Emitted(), QStringList({"*/gain", "/video[0000000000]/gain[0000000000]"}));

    // the lists of */gain are examined, and they do not hold the sender alone
    video->setText(QStringLiteral("typed"));
    EXPECT_EQ(mModel.Current(QStringLiteral("video/gain")), QVariant(QStringLiteral("V2")));

    // its show event, too, refreshes the widgets of the first matching key
    video->hide();
    video->show();
    EXPECT_EQ(video->text(), QStringLiteral("typed"));
}

TEST_F(SyncTest, ShowEventsRefreshWithoutNotification)
{
    mModel.InitAtom(QStringLiteral("h"), QVariant(QStringLiteral("H")));
    QLineEdit* edit = Add<QLineEdit>();
    // Hidden before the binding, so SetMapping announces the key but leaves the text alone until
    // the widget is shown.
    edit->hide();
    mpSync->SetMapping(QStringLiteral("h"), edit);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(Emitted(), QStringList({"h", "h"}));

    edit->show();
    EXPECT_EQ(edit->text(), QStringLiteral("H"));
    EXPECT_TRUE(Emitted().isEmpty());
    EXPECT_TRUE(mpSync->mHookCalls.isEmpty());

    // a hidden window hides its children too
    mWindow.hide();
    // The edit was not hidden itself but is not visible either, so the refresh skips it. Showing
    // the window sends it a show event, and that fetches "H2".
    mModel.SetState(QStringLiteral("h"), CurrentState, QStringLiteral("H2"), -1);
    EXPECT_EQ(edit->text(), QStringLiteral("H"));
    mWindow.show();
    EXPECT_EQ(edit->text(), QStringLiteral("H2"));
}

TEST_F(SyncTest, AWidgetUnderTwoKeysFollowsTheKeyThatSortsFirst)
{
    mModel.InitAtom(QStringLiteral("a"), QVariant(QStringLiteral("A")));
    mModel.InitAtom(QStringLiteral("b"), QVariant(QStringLiteral("B")));
    QLineEdit* edit = Add<QLineEdit>();
    // The later sorting key is bound first, so the result for "a" cannot come from the order of
    // binding.
    mpSync->SetMapping(QStringLiteral("b"), edit);
    mpSync->SetMapping(QStringLiteral("a"), edit);
    EXPECT_EQ(mpSync->GetKeyByWidget(edit), QStringLiteral("a"));
    EXPECT_EQ(mpSync->GetKeyByWidget(nullptr), QString());

    // connected twice: one edit offers the change twice
    mModel.mOffered = 0;
    // Each binding made its own connection, and both look the key up from the widget. The change
    // is thus offered twice to "a" and not once to "b".
    edit->setText(QStringLiteral("typed"));
    EXPECT_EQ(mModel.mOffered, 2);
    EXPECT_EQ(mModel.Current(QStringLiteral("a")), QVariant(QStringLiteral("typed")));
    EXPECT_EQ(mModel.Current(QStringLiteral("b")), QVariant(QStringLiteral("B")));

    edit->hide();
    // Both atoms change while the edit is hidden. The refresh on showing has to choose one of them
    // and takes the key that sorts first.
    mModel.SetState(QStringLiteral("a"), CurrentState, QStringLiteral("A2"), -1);
    mModel.SetState(QStringLiteral("b"), CurrentState, QStringLiteral("B2"), -1);
    edit->show();
    EXPECT_EQ(edit->text(), QStringLiteral("A2"));
}

TEST_F(SyncTest, RemoveMappingRemovesEveryKeyWithThePrefix)
{
    mModel.InitAtom(QStringLiteral("video/gain"), QVariant(QStringLiteral("G")));
    // The prefix "video/gain" is compared as text, not level by level, so "video/gain2" goes as
    // well. "video/gai" is shorter than the prefix and stays.
    const QStringList keys = {"video/gain", "video/gain2", "video/gain/left", "video/gai", "audio/gain"};
    QList<QLineEdit*> edits;
    for (const QString& key : keys)
    {
        edits.append(Add<QLineEdit>());
        mpSync->SetMapping(key, edits.last());
    }
    mpSync->RemoveMapping(QStringLiteral("video/gain"));
    const QStringList remaining = {"", "", "", "video/gai", "audio/gain"};
    for (int i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(mpSync->GetKeyByWidget(edits.at(i)), remaining.at(i)) << keys.at(i).toStdString();
    }

    // a removed widget's edits, model changes and show events change nothing
    QLineEdit* removed = edits.first();
    // Removing a mapping does not clear the widget: it keeps the last text it was given.
    EXPECT_EQ(removed->text(), QStringLiteral("G"));
    removed->setText(QStringLiteral("typed"));
    EXPECT_EQ(mModel.Current(QStringLiteral("video/gain")), QVariant(QStringLiteral("G")));
    mModel.SetState(QStringLiteral("video/gain"), CurrentState, QStringLiteral("G2"), -1);
    removed->hide();
    removed->show();
    EXPECT_EQ(removed->text(), QStringLiteral("typed"));

    // Every key starts with the empty prefix, so this removes all mappings that are left.
    mpSync->RemoveMapping(QString());
    for (QLineEdit* edit : edits)
    {
        EXPECT_TRUE(mpSync->GetKeyByWidget(edit).isEmpty());
    }
}

TEST_F(SyncTest, AVetoedEditPutsTheModelsValueBack)
{
    mModel.InitAtom(QStringLiteral("v"), QVariant(QStringLiteral("kept")));
    QLineEdit* edit = Add<QLineEdit>();
    mpSync->SetMapping(QStringLiteral("v"), edit);
    // Set after the binding, so the edit has already been filled with "kept" when the model starts
    // to refuse.
    mModel.mVetoedPath = QStringLiteral("v");

    // The model refuses the new text and keeps its own. The container has to refresh the edit
    // afterwards, or it would go on showing a value that is not stored.
    edit->setText(QStringLiteral("refused"));
    EXPECT_EQ(mModel.Current(QStringLiteral("v")), QVariant(QStringLiteral("kept")));
    EXPECT_EQ(edit->text(), QStringLiteral("kept"));
}

TEST_F(SyncTest, TheCallbackRefreshesOnlyThroughAPointerToItsContainer)
{
    mModel.InitAtom(QStringLiteral("gain"), 5, 0, 10);
    mpSync->SetMapping(QStringLiteral("gain"), Add<QLineEdit>());
    Emitted();

    // The callback does not keep its container in a typed member that can be seen here but in the
    // parameter "model", as a void pointer. The type is checked because other types are refused
    // further down.
    SynchronizableContainerPostSetCallback callback(mpSync.get());
    EXPECT_EQ(callback.GetName(), QStringLiteral("PostSet"));
    EXPECT_EQ(callback.GetParameter(QStringLiteral("model")).metaType(), QMetaType::fromType<void*>());
    EXPECT_EQ(callback.GetParameter(QStringLiteral("model")).value<void*>(),
              static_cast<void*>(mpSync.get()));

    const QString path = QStringLiteral("/gain[0000000000]");
    // Called directly, without a state change, it gives the same pair of announcements as a change
    // made through the model.
    callback.OnAtomChanged(mModel, path, {}, {});
    EXPECT_EQ(Emitted(), QStringList({"gain", path}));

    // An invalid variant stands for leaving the parameter out. The text row looks like an address
    // and must not be turned into a pointer.
    const std::pair<const char*, QVariant> refused[] = {
        {"missing", QVariant()},
        {"text", QVariant(QStringLiteral("0x1234"))},
        {"null pointer", QVariant::fromValue(static_cast<void*>(nullptr))},
    };
    for (const auto& c : refused)
    {
        // The constructor has stored a valid pointer. Unless it is cleared first, the row without
        // a parameter would still refresh.
        callback.ClearParameters();
        if (c.second.isValid())
        {
            callback.SetParameter(QStringLiteral("model"), c.second);
        }
        callback.OnAtomChanged(mModel, path, {}, {});
        EXPECT_TRUE(Emitted().isEmpty()) << c.first;
    }
}

TEST_F(SyncTest, DestroyingTheContainerUnregistersItsCallback)
{
    mModel.InitAtom(QStringLiteral("gain"), 5, 0, 10);
    QLineEdit* edit = Add<QLineEdit>();
    mpSync->SetMapping(QStringLiteral("gain"), edit);
    EXPECT_TRUE(mModel.HasCallback(QStringLiteral("PostSet")));

    // The spy watches the container and is released before it.
    mpSpy.reset();
    mpSync.reset();
    EXPECT_FALSE(mModel.HasCallback(QStringLiteral("PostSet")));
    // neither the model nor the widget reaches the container any more
    mModel.SetState(QStringLiteral("gain"), CurrentState, 6, -1);
    edit->setText(QStringLiteral("9"));
    EXPECT_EQ(mModel.Current(QStringLiteral("gain")), QVariant(6));
}

// Bound widgets may die while the container lives: they read as null from then on.
TEST_F(SyncTest, DestroyedWidgetsAreSkippedEverywhere)
{
    mModel.InitAtom(QStringLiteral("k"), QVariant(QStringLiteral("K")));
    mModel.InitAtom(QStringLiteral("g"), 1, 0, 10);
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("g"), QVariantList({1, 2, 3}));
    QLineEdit* doomed = Add<QLineEdit>();
    QLineEdit* survivor = Add<QLineEdit>();
    // Set before the binding, so that each of the two edits gets a validator when it is bound.
    mModel.SetAtomParameter(VyxCore::ParameterRegExp, QStringLiteral("k"),
                            QVariant::fromValue(QRegularExpression(QStringLiteral("[A-Z0-9]*"))));
    mpSync->SetMapping(QStringLiteral("k"), doomed);
    mpSync->SetMapping(QStringLiteral("k"), survivor);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < 3; ++i)
    {
        buttons.append(Add<QRadioButton>(QStringLiteral("r%1").arg(i)));
    }
    mpSync->SetMapping(QStringLiteral("g"), buttons);
    QRadioButton* last = static_cast<QRadioButton*>(buttons.at(2));
    // One validator for each line edit; the radio buttons have none.
    ASSERT_EQ(mpSync->findChildren<QRegularExpressionValidator*>().size(), 2);

    delete doomed;
    delete buttons.at(0);
    delete buttons.at(1);
    // the dead edit's validator went with it
    EXPECT_EQ(mpSync->findChildren<QRegularExpressionValidator*>().size(), 1);

    mModel.SetState(QStringLiteral("k"), CurrentState, QStringLiteral("K2"), -1);
    EXPECT_EQ(survivor->text(), QStringLiteral("K2"));
    // 2 belongs to the second button, which is deleted. Neither this change nor the show events
    // after it may touch a dead pointer or check the button that is left.
    mModel.SetState(QStringLiteral("g"), CurrentState, 2, -1);
    mWindow.hide();
    mWindow.show();
    survivor->setText(QStringLiteral("K3"));
    EXPECT_EQ(mModel.Current(QStringLiteral("k")), QVariant(QStringLiteral("K3")));
    // a group whose first button is gone is neither refreshed nor written
    EXPECT_FALSE(last->isChecked());
    // By position this button stands for 3, but the atom keeps 2 because the group has lost its
    // first button. The button still counts as bound and reports its key.
    last->click();
    EXPECT_EQ(mModel.Current(QStringLiteral("g")), QVariant(2));
    EXPECT_EQ(mpSync->GetKeyByWidget(last), QStringLiteral("g"));
}

// One validator per widget, whose expression follows the atom, however often it is refreshed.
TEST_F(SyncTest, RefreshesReuseOneValidatorPerWidget)
{
    mModel.InitAtom(QStringLiteral("t"), QStringLiteral("abc"), QStringList(), -1,
                    QRegularExpression(QStringLiteral("[a-z]*")));
    // The limit of 4 makes the combo box editable, which it must be to have a validator at all.
    mModel.InitAtom(QStringLiteral("c"), QStringLiteral("x"), QStringList({"x", "y"}), 4,
                    QRegularExpression(QStringLiteral("[xy]*")));
    QLineEdit* edit = Add<QLineEdit>();
    QComboBox* combo = Add<QComboBox>();
    mpSync->SetMapping(QStringLiteral("t"), edit);
    mpSync->SetMapping(QStringLiteral("c"), combo);
    // The values alternate so that nearly every pass is a real change with a refresh. One new
    // validator per refresh would leave about two thousand in the container.
    for (int i = 0; i < 1000; ++i)
    {
        mModel.SetState(QStringLiteral("t"), CurrentState, QStringLiteral("v%1").arg(i % 2), -1);
        mModel.SetState(QStringLiteral("c"), CurrentState, i % 2 ? QStringLiteral("y") : QStringLiteral("x"),
                        -1);
    }
    EXPECT_EQ(mpSync->findChildren<QRegularExpressionValidator*>().size(), 2);

    // Gives "(none)" for a missing validator or one of another class, so a failing comparison
    // shows a readable text instead of reading through null.
    auto pattern = [](const QValidator* validator)
    {
        const auto* expression = qobject_cast<const QRegularExpressionValidator*>(validator);
        return expression ? expression->regularExpression().pattern() : QStringLiteral("(none)");
    };
    const QValidator* first = edit->validator();
    EXPECT_EQ(pattern(first), QStringLiteral("[a-z]*"));
    EXPECT_EQ(pattern(combo->validator()), QStringLiteral("[xy]*"));

    // Changing the parameter alone is enough to refresh the edit. The validator must be the same
    // object with a new expression, which is why its pointer was kept.
    mModel.SetAtomParameter(VyxCore::ParameterRegExp, QStringLiteral("t"),
                            QVariant::fromValue(QRegularExpression(QStringLiteral("[0-9]*"))));
    EXPECT_EQ(edit->validator(), first);
    EXPECT_EQ(pattern(edit->validator()), QStringLiteral("[0-9]*"));

    // an empty pattern keeps the validator the edit has
    mModel.SetAtomParameter(VyxCore::ParameterRegExp, QStringLiteral("t"),
                            QVariant::fromValue(QRegularExpression()));
    EXPECT_EQ(edit->validator(), first);
    EXPECT_EQ(pattern(edit->validator()), QStringLiteral("[0-9]*"));
    EXPECT_EQ(mpSync->findChildren<QRegularExpressionValidator*>().size(), 2);

    // the validators are the container's
    mpSpy.reset();
    // The validators are children of the container and are deleted with it. The edit lives on and
    // must report no validator instead of a dangling one.
    mpSync.reset();
    EXPECT_EQ(edit->validator(), nullptr);
}

TEST(SynchronizableContainerStatics, TheDummyModelIsAnEmptyContainer)
{
    // With neither atoms nor a PostSet callback, a change in this static model would reach no
    // container.
    EXPECT_TRUE(SynchronizableContainer::mDummyModel.GetAllNames().isEmpty());
    EXPECT_FALSE(SynchronizableContainer::mDummyModel.HasCallback(QStringLiteral("PostSet")));
}

} // namespace
