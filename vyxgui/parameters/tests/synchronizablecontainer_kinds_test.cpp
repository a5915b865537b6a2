/*
 * Covers each kind of widget the container can bind: how it shows its atom and what an edit in it
 * writes to the model. A test creates an atom in mModel, sets its parameters, binds a widget with
 * SetMapping and then changes one side to watch the other. Parameters are set before the binding,
 * because the binding is what fills the widget from them. After that an edit goes from the widget
 * to the model and returns as a refresh, so many checks look at both the stored value and what the
 * widget shows afterwards.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include "vyxgui/FileDirChooser.h"
#include "vyxgui/parameters/tests/SyncFixture.h"

using VyxCore::CurrentState;
using VyxGui::SynchronizableContainer;
using VyxSyncTest::SyncTest;

namespace
{

TEST_F(SyncTest, LineEditKeepsItsCursorAndWritesItsText)
{
    mModel.InitAtom(QStringLiteral("t"), QVariant(QStringLiteral("abcdef")));
    QLineEdit* edit = Add<QLineEdit>();
    mpSync->SetMapping(QStringLiteral("t"), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("abcdef"));

    // Qt's setText leaves the cursor at the end, which would be 8 for the new text. Finding it at
    // 2 shows that the refresh puts the cursor back.
    edit->setCursorPosition(2);
    mModel.SetState(QStringLiteral("t"), CurrentState, QStringLiteral("abcdefgh"), -1);
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit->cursorPosition(), 2);

    // X goes in at position 2, so "abcdefgh" becomes "abXcdefgh" and the cursor moves to 3. The
    // refresh that follows the write must not move it again.
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(mModel.Current(QStringLiteral("t")), QVariant(QStringLiteral("abXcdefgh")));
    EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(SyncTest, LabelShowsTheCurrentValue)
{
    // The atom holds an int, so the label has to show its text form.
    mModel.InitAtom(QStringLiteral("l"), 42, 0, 100);
    QLabel* label = Add<QLabel>();
    mpSync->SetMapping(QStringLiteral("l"), label);
    EXPECT_EQ(label->text(), QStringLiteral("42"));
}

// One row of the refresh table: allowed, current and maxLength go into the atom, and the members
// after them are what the box must show once it is bound.
struct ComboCase
{
    const char* name;
    QVariantList allowed;
    QString current;
    // In this table -1 goes with boxes that cannot be edited and 4 with editable ones. The typing
    // test further down shows that 0 makes a box editable as well.
    int maxLength;
    bool editable;
    int count;
    // Stays -1 when no item matches the current value. An editable box can still show that value
    // as text, a fixed one then shows nothing.
    int currentIndex;
    QString currentText;
    bool enabled;
};

TEST_F(SyncTest, ComboBoxRefresh)
{
    const QVariantList greek = {QStringLiteral("alpha"), QStringLiteral("beta")};
    // The maximum length does not shorten what is shown: "gamma" has five characters and appears
    // whole under a limit of 4. A fixed box without a list is disabled, since there is nothing to
    // pick or type. In the last row the int 1 and the string "1" both read "1", and the box must
    // settle on index 1, whose data is a string like the atom's value.
    const ComboCase cases[] = {
        {"fixed list, value outside it", greek, "gamma", -1, false, 2, -1, "", true},
        {"editable list, value outside it", greek, "gamma", 4, true, 2, -1, "gamma", true},
        {"fixed list, value in it", greek, "beta", -1, false, 2, 1, "beta", true},
        {"editable without a list", {}, "gamma", 4, true, 0, -1, "gamma", true},
        {"fixed without a list", {}, "gamma", -1, false, 0, -1, "", false},
        {"two values with the current text", {1, QStringLiteral("1")}, "1", -1, false, 2, 1, "1", true},
    };
    int n = 0;
    for (const ComboCase& c : cases)
    {
        // The boxes of earlier rows stay bound, so each row gets a key of its own to keep its
        // changes away from them.
        const QString key = QStringLiteral("combo%1").arg(n++);
        mModel.InitAtom(key, QVariant(c.current));
        mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, key, c.allowed);
        mModel.SetAtomParameter(VyxCore::ParameterMaxLength, key, c.maxLength);
        QComboBox* combo = Add<QComboBox>();
        // earlier contents go
        combo->addItem(QStringLiteral("stale"));
        mpSync->SetMapping(key, combo);
        EXPECT_EQ(combo->isEditable(), c.editable) << c.name;
        EXPECT_EQ(combo->count(), c.count) << c.name;
        EXPECT_EQ(combo->currentIndex(), c.currentIndex) << c.name;
        EXPECT_EQ(combo->currentText(), c.currentText) << c.name;
        EXPECT_EQ(combo->isEnabled(), c.enabled) << c.name;
        // Item i carries allowed value i itself as its data, not just the text made from it, so
        // the int 1 and the string "1" remain different items.
        for (int i = 0; i < combo->count(); ++i)
        {
            EXPECT_EQ(combo->itemData(i), c.allowed.at(i)) << c.name;
        }
    }
}

TEST_F(SyncTest, ComboBoxWrites)
{
    const QVariantList greek = {QStringLiteral("alpha"), QStringLiteral("beta")};
    // Three atoms separate the effects: "limited" has a list and a maximum length, "free" only the
    // length, "fixed" only the list.
    mModel.InitAtom(QStringLiteral("limited"), QVariant(QStringLiteral("gamma")));
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("limited"), greek);
    mModel.SetAtomParameter(VyxCore::ParameterMaxLength, QStringLiteral("limited"), 4);
    mModel.InitAtom(QStringLiteral("free"), QVariant(QStringLiteral("gamma")));
    mModel.SetAtomParameter(VyxCore::ParameterMaxLength, QStringLiteral("free"), 4);
    mModel.InitAtom(QStringLiteral("fixed"), QVariant(QStringLiteral("alpha")));
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("fixed"), greek);
    QComboBox* limited = Add<QComboBox>();
    QComboBox* free = Add<QComboBox>();
    QComboBox* fixed = Add<QComboBox>();
    mpSync->SetMapping(QStringLiteral("limited"), limited);
    mpSync->SetMapping(QStringLiteral("free"), free);
    mpSync->SetMapping(QStringLiteral("fixed"), fixed);

    // a text outside the list is cut to the maximum length
    limited->setEditText(QStringLiteral("gamma-ray"));
    // Four characters are allowed, so "gamma-ray" is stored as "gamm", and the refresh after the
    // write brings the shortened text into the box as well.
    EXPECT_EQ(mModel.Current(QStringLiteral("limited")), QVariant(QStringLiteral("gamm")));
    EXPECT_EQ(limited->currentText(), QStringLiteral("gamm"));
    // Picking an item writes its value. "beta" is exactly four characters long, so the limit has
    // nothing to cut here.
    limited->setCurrentIndex(1);
    EXPECT_EQ(mModel.Current(QStringLiteral("limited")), QVariant(QStringLiteral("beta")));

    // without a list nothing is cut
    free->setEditText(QStringLiteral("gamma-ray"));
    EXPECT_EQ(mModel.Current(QStringLiteral("free")), QVariant(QStringLiteral("gamma-ray")));
    EXPECT_EQ(free->currentText(), QStringLiteral("gamma-ray"));

    fixed->setCurrentIndex(1);
    EXPECT_EQ(mModel.Current(QStringLiteral("fixed")), QVariant(QStringLiteral("beta")));
}

// Typed key by key into an editable combo box, the text is stored and stays shown with the cursor
// where the keys left it, and a box bound anew shows what was stored.
TEST_F(SyncTest, EditableComboBoxKeepsWhatIsTyped)
{
    const QVariantList greek = {QStringLiteral("alpha"), QStringLiteral("beta")};
    // Each key is written and refreshed on its own, so a refresh that moved the cursor would
    // scramble the text. In "ab<<<yz" the cursor stops at 0 and y and z go in front, giving
    // "yzab"; a jump to the end after y would give "yabz". In "xyz<w" the w makes "xywz", and the
    // limit of 3 with a list cuts that to "xyw". Without a list the limit of 4 leaves "hello"
    // whole.
    const struct
    {
        QVariantList allowed;
        int maxLength;
        const char* keys;
        const char* stored;
    } cases[] = {
        {{}, 0, "hello", "hello"},  {{}, 4, "hello", "hello"}, {{}, 0, "hello<X", "hellXo"},
        {{}, 0, "ab<<<yz", "yzab"}, {greek, 8, "gam", "gam"},  {greek, 8, "gamma<X", "gammXa"},
        {greek, 3, "xyz<w", "xyw"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The rows share the checks below, so a failure has to name the keys that were typed.
        SCOPED_TRACE(c.keys);
        const QString key = QStringLiteral("typed%1").arg(n++);
        mModel.InitAtom(key, QVariant(QString()));
        mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, key, c.allowed);
        mModel.SetAtomParameter(VyxCore::ParameterMaxLength, key, c.maxLength);
        QComboBox* combo = Add<QComboBox>();
        mpSync->SetMapping(key, combo);
        ASSERT_TRUE(combo->isEditable());
        combo->setFocus();
        // "<" moves the cursor one to the left
        for (const QChar k : QString::fromLatin1(c.keys))
        {
            if (k == QLatin1Char('<'))
            {
                QTest::keyClick(combo, Qt::Key_Left);
            }
            else
            {
                QTest::keyClicks(combo, QString(k));
            }
        }
        EXPECT_EQ(mModel.Current(key).toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.stored));
        // The first box could show the right text merely because it was typed there. A second box
        // on the same key can only get it from the model.
        QComboBox* reopened = Add<QComboBox>();
        mpSync->SetMapping(key, reopened);
        EXPECT_EQ(reopened->currentText(), QString::fromLatin1(c.stored));
    }
}

// Shows every allowed value under one text, so items can only be told apart by their data.
class OneTextContainer : public SynchronizableContainer
{
public:
    using SynchronizableContainer::SynchronizableContainer;
    // Supplies the text of the items and ignores both key and value. The item data is not affected
    // and still holds the allowed values.
    QString LocalizeAtomValue(const QString&, const QVariant&) override { return QStringLiteral("Same"); }
};

TEST_F(SyncTest, ComboBoxWriteTakesTheDataOfTheFirstItemWithTheText)
{
    mModel.InitAtom(QStringLiteral("same"), QVariant(QStringLiteral("alpha")));
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("same"),
                            QVariantList({QStringLiteral("alpha"), QStringLiteral("beta")}));
    // The override only acts in a container of this class, so the test binds through a local one
    // and leaves the fixture's mpSync without a mapping.
    OneTextContainer sync(mModel, nullptr);
    QComboBox* combo = Add<QComboBox>();
    sync.SetMapping(QStringLiteral("same"), combo);
    ASSERT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Same"));

    // The write looks the item up by its text. Both items read "Same", so the search ends at index
    // 0 and stores its data "alpha", although item 1 holds "beta". Texts of one list therefore
    // have to differ for a choice to be told apart.
    combo->setCurrentIndex(1);
    EXPECT_EQ(mModel.Current(QStringLiteral("same")), QVariant(QStringLiteral("alpha")));
}

// A translation in the context the combo box texts are looked up in.
class UpperCaseTranslator : public QTranslator
{
public:
    // A null string tells Qt that this translator has no entry, so texts from contexts other than
    // QObject stay untouched.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return qstrcmp(context, "QObject") == 0 ? QString::fromUtf8(sourceText).toUpper() : QString();
    }
    // The base class judges by loaded translation data. This class computes its answers and loads
    // none, so it has to say itself that it is not empty.
    bool isEmpty() const override { return false; }
};

TEST_F(SyncTest, ComboBoxShowsTranslatedTextsAndWritesTheValues)
{
    UpperCaseTranslator translator;
    // Must be installed before the binding, because that is when the item texts are made.
    QCoreApplication::installTranslator(&translator);
    mModel.InitAtom(QStringLiteral("tr"), QVariant(QStringLiteral("alpha")));
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("tr"),
                            QVariantList({QStringLiteral("alpha"), QStringLiteral("beta")}));
    QComboBox* combo = Add<QComboBox>();
    mpSync->SetMapping(QStringLiteral("tr"), combo);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("BETA"));
    // The chosen item reads "BETA" at this moment, yet "beta" must reach the model: the item's
    // data is written, not the translated text.
    combo->setCurrentIndex(1);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(mModel.Current(QStringLiteral("tr")), QVariant(QStringLiteral("beta")));
}

TEST_F(SyncTest, RadioGroupChecksAndWritesByPosition)
{
    mModel.InitAtom(QStringLiteral("r"), 20, 0, 100);
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("r"), QVariantList({10, 20, 30}));
    QList<QRadioButton*> buttons;
    // One button more than there are allowed values. Buttons 0 to 2 stand for 10, 20 and 30 by
    // position, and button 3 has no value.
    for (int i = 0; i < 4; ++i)
    {
        buttons.append(Add<QRadioButton>(QStringLiteral("b%1").arg(i)));
    }
    auto checked = [&buttons]()
    {
        QList<bool> states;
        for (QRadioButton* button : buttons)
        {
            states.append(button->isChecked());
        }
        return states;
    };
    mpSync->SetMapping(QStringLiteral("r"), QList<QAbstractButton*>(buttons.begin(), buttons.end()));
    EXPECT_EQ(checked(), QList<bool>({false, true, false, false}));

    // Position 2 in the allowed values is 30, so that is written, and the refresh keeps the same
    // button checked.
    buttons.at(2)->click();
    EXPECT_EQ(mModel.GetState(QStringLiteral("r"), CurrentState), QList<QVariant>({30}));
    EXPECT_EQ(checked(), QList<bool>({false, false, true, false}));

    // a button beyond the allowed values writes no value, and no refresh touches it
    buttons.at(3)->click();
    const QList<QVariant> written = mModel.GetState(QStringLiteral("r"), CurrentState);
    ASSERT_EQ(written.size(), 1);
    EXPECT_FALSE(written.first().isValid());
    EXPECT_EQ(checked(), QList<bool>({false, false, false, true}));

    // refreshed only while its first button is visible
    buttons.at(0)->hide();
    mModel.SetState(QStringLiteral("r"), CurrentState, 10, -1);
    EXPECT_EQ(checked(), QList<bool>({false, false, false, true}));
    // Showing the first button makes up for the refresh that was skipped. The atom now holds 10,
    // the value at position 0, so button 0 becomes checked.
    buttons.at(0)->show();
    EXPECT_EQ(checked(), QList<bool>({true, false, false, false}));
}

TEST_F(SyncTest, ListsThatAreNoRadioGroupAreNeitherRefreshedNorWritten)
{
    // Both atoms hold a value that would check a widget if a refresh reached it: 1 is the first
    // allowed value of "lone", and "boxes" is true. A single radio button and a list of check
    // boxes are both left out.
    mModel.InitAtom(QStringLiteral("lone"), 1, 0, 10);
    mModel.SetAtomParameter(VyxCore::ParameterAllowedValues, QStringLiteral("lone"), QVariantList({1}));
    mModel.InitAtom(QStringLiteral("boxes"), true);
    QRadioButton* lone = Add<QRadioButton>(QStringLiteral("lone"));
    QCheckBox* first = Add<QCheckBox>(QStringLiteral("first"));
    QCheckBox* second = Add<QCheckBox>(QStringLiteral("second"));
    mpSync->SetMapping(QStringLiteral("lone"), lone);
    mpSync->SetMapping(QStringLiteral("boxes"), QList<QAbstractButton*>({first, second}));
    EXPECT_FALSE(lone->isChecked());
    EXPECT_FALSE(first->isChecked());

    lone->click();
    first->click();
    EXPECT_EQ(mModel.Current(QStringLiteral("lone")), QVariant(1));
    EXPECT_EQ(mModel.Current(QStringLiteral("boxes")), QVariant(true));
}

TEST_F(SyncTest, SpinBoxesAndSlidersTakeTheRangeBeforeTheValue)
{
    mModel.InitAtom(QStringLiteral("n"), 250, 200, 300);
    QSpinBox* spin = Add<QSpinBox>();
    QSlider* slider = Add<QSlider>(Qt::Horizontal);
    QSpinBox* spinWithout = Add<QSpinBox>();
    QSlider* sliderWithout = Add<QSlider>(Qt::Horizontal);
    // All four start at 50 in a range of 0 to 99, which does not overlap the atom's 200 to 300.
    // Set before the range, the value 250 would be clamped to 99 and then raised to 200, so the
    // check for 250 depends on the order.
    for (QAbstractSlider* s :
         {static_cast<QAbstractSlider*>(slider), static_cast<QAbstractSlider*>(sliderWithout)})
    {
        s->setRange(0, 99);
        s->setValue(50);
    }
    for (QSpinBox* s : {spin, spinWithout})
    {
        s->setRange(0, 99);
        s->setValue(50);
    }
    mpSync->SetMapping(QStringLiteral("n"), spin);
    mpSync->SetMapping(QStringLiteral("n"), slider);
    mpSync->SetMapping(QStringLiteral("none"), spinWithout);
    mpSync->SetMapping(QStringLiteral("none"), sliderWithout);

    EXPECT_EQ(spin->minimum(), 200);
    EXPECT_EQ(spin->maximum(), 300);
    EXPECT_EQ(spin->value(), 250);
    EXPECT_EQ(slider->minimum(), 200);
    EXPECT_EQ(slider->maximum(), 300);
    EXPECT_EQ(slider->value(), 250);
    // without an atom they stay as they were
    EXPECT_EQ(spinWithout->maximum(), 99);
    EXPECT_EQ(spinWithout->value(), 50);
    EXPECT_EQ(sliderWithout->maximum(), 99);
    EXPECT_EQ(sliderWithout->value(), 50);

    // Spin box and slider share the key "n", so an edit in either one passes through the model and
    // refreshes the other.
    spin->setValue(270);
    EXPECT_EQ(mModel.Current(QStringLiteral("n")), QVariant(270));
    EXPECT_EQ(slider->value(), 270);
    slider->setValue(220);
    EXPECT_EQ(mModel.Current(QStringLiteral("n")), QVariant(220));
    EXPECT_EQ(spin->value(), 220);
}

TEST_F(SyncTest, CheckBoxWritesTrueOnlyWhenFullyChecked)
{
    mModel.InitAtom(QStringLiteral("on"), true);
    QCheckBox* box = Add<QCheckBox>(QStringLiteral("on"));
    box->setTristate(true);
    mpSync->SetMapping(QStringLiteral("on"), box);
    EXPECT_EQ(box->checkState(), Qt::Checked);

    // The partial state is written as false, and the refresh then turns the box to unchecked, so
    // the third state does not last in a bound box.
    box->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(mModel.Current(QStringLiteral("on")), QVariant(false));
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    box->setCheckState(Qt::Checked);
    EXPECT_EQ(mModel.Current(QStringLiteral("on")), QVariant(true));
}

TEST_F(SyncTest, FileChooserShowsTheAtomAndWritesItsEditsText)
{
    mModel.InitAtom(QStringLiteral("path"), QVariant(QStringLiteral("/srv/a")));
    auto* chooser = new VyxGui::CustomWidgets::FileDirChooser(&mWindow, QFileDialog::ExistingFile,
                                                              QStringLiteral("Choose"), 300);
    // Shown before the binding, since the container does not fill hidden widgets.
    chooser->show();
    ASSERT_NE(chooser->GetLineEdit(), nullptr);
    // The spy has to be in place before the binding to catch a signal sent while the chooser is
    // filled.
    QSignalSpy choices(chooser, &VyxGui::CustomWidgets::FileDirChooser::ChoiceChanged);
    mpSync->SetMapping(QStringLiteral("path"), chooser);
    EXPECT_EQ(chooser->GetLineEdit()->text(), QStringLiteral("/srv/a"));
    // filling does not feed back
    EXPECT_EQ(choices.count(), 0);

    chooser->GetLineEdit()->setText(QStringLiteral("/srv/b"));
    EXPECT_EQ(mModel.Current(QStringLiteral("path")), QVariant(QStringLiteral("/srv/b")));
}

// A dialog that rebuilds the atom of a key whenever the key changes (here with a wider range)
// while the user's edit is still being written: the write must not go on with the atom it
// replaced.
TEST_F(SyncTest, ASlotThatRebuildsTheEditedAtomWhileItIsWritten)
{
    mModel.InitAtom(QStringLiteral("gain"), 3, 0, 10);
    QSpinBox* spin = Add<QSpinBox>();
    mpSync->SetMapping(QStringLiteral("gain"), spin);
    int rebuilt = 0;
    // Connected after the binding, whose own announcements of "gain" would otherwise use up the
    // single rebuild.
    QObject::connect(mpSync.get(), qOverload<const QString&>(&VyxGui::SynchronizableContainer::Changed),
                     [this, &rebuilt](const QString& rKey)
                     {
                         if (rKey == QStringLiteral("gain") && rebuilt == 0)
                         {
                             // Counted before InitAtom, so that an announcement caused by the
                             // rebuild itself cannot start another one.
                             ++rebuilt;
                             mModel.InitAtom(rKey, mModel.Current(rKey).toInt(), 0, 20);
                         }
                     });

    // the user steps the box up by four
    spin->setFocus();
    // The key takes the value from 3 to 4, and the slot replaces the atom during that write. The
    // step of three then has to reach the new atom and give 7. A maximum of 20 at the end shows
    // that the rebuilt atom is still the one in the model.
    QTest::keyClick(spin, Qt::Key_Up);
    spin->stepBy(3);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(mModel.Current(QStringLiteral("gain")), QVariant(7));
    EXPECT_EQ(mModel.GetAtomParameter(VyxCore::ParameterMax, QStringLiteral("gain"), QVariant()),
              QVariant(20));
    EXPECT_EQ(spin->value(), 7);
}

} // namespace
