/*
 * Drives the MPEG-2 settings form the way a user would and checks the configuration it gives back.
 * A test builds a configuration, opens the form on it, finds the widgets by their row labels,
 * edits some of them, and compares the result of GetConfig() with what it expects, often as whole
 * maps of settings so that a stray change shows up too. The first tests spell out single
 * behaviours; the later ones hand tables of stored sets, controls and permitted changes to shared
 * helpers. Each test makes its own forms, so no test depends on the order they run in. FillCombo()
 * and ComboBoxValue() are tested without a form.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/LocaleTyping.h"
#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecConfigWidgetMPEG2.h"
#include "vyxgui/codec/FillCombo.h"
#include "vyxgui/codec/tests/FormTestSupport.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::CodecConfig;
using VyxCore::CodecConfigMPEG2;
using VyxGui::CodecConfigWidgetMPEG2;
using VyxGuiTest::ChooseValue;
using VyxGuiTest::CurrentValue;
using VyxGuiTest::RowControl;

namespace
{

// The form's controls, found through their row labels.
struct Mpeg2Controls
{
    // The third argument of RowControl() is the grid column: a rate or frame-count row has its
    // slider in the default column and its spin box in column 2. The label texts must match those
    // in the form exactly, so rewording a row means changing it here, in RowsInOrder and in
    // Mpeg2FormControls().
    explicit Mpeg2Controls(const CodecConfigWidgetMPEG2& form)
        : preset(RowControl<QComboBox>(&form, "Current preset")),
          profile(RowControl<QComboBox>(&form, "Profile")), level(RowControl<QComboBox>(&form, "Level")),
          chroma(RowControl<QComboBox>(&form, "Chroma mode")),
          bitrateMode(RowControl<QComboBox>(&form, "Bitrate mode")),
          averageSlider(RowControl<QSlider>(&form, "Average bitrate [Mbit/s]")),
          averageSpin(RowControl<QDoubleSpinBox>(&form, "Average bitrate [Mbit/s]", 2)),
          maximumSlider(RowControl<QSlider>(&form, "Maximum bitrate [Mbit/s]")),
          maximumSpin(RowControl<QDoubleSpinBox>(&form, "Maximum bitrate [Mbit/s]", 2)),
          minimumSlider(RowControl<QSlider>(&form, "Minimum bitrate [Mbit/s]")),
          minimumSpin(RowControl<QDoubleSpinBox>(&form, "Minimum bitrate [Mbit/s]", 2)),
          gopLine(RowControl<QLineEdit>(&form, "GOP structure")),
          pSlider(RowControl<QSlider>(&form, "No. of P-frames between I-frames")),
          pSpin(RowControl<QSpinBox>(&form, "No. of P-frames between I-frames", 2)),
          bSlider(RowControl<QSlider>(&form, "No. of B-frames between I/P-frames")),
          bSpin(RowControl<QSpinBox>(&form, "No. of B-frames between I/P-frames", 2)),
          iFramesOnly(RowControl<QCheckBox>(&form, "Only I-frames")),
          gopMode(RowControl<QComboBox>(&form, "GOP mode")),
          distance(RowControl<QSpinBox>(&form, "Distance between closed GOPs")),
          dcPrecision(RowControl<QComboBox>(&form, "DC coefficient precision")),
          msPrecision(RowControl<QComboBox>(&form, "Motion search precision")),
          audio(RowControl<QComboBox>(&form, "Audio compression"))
    {
    }

    // Tests that go on to use many of the pointers assert this first, so that a row that was not
    // found ends the test instead of being dereferenced. The GOP line needs its own check because
    // All() leaves it out.
    bool Complete() const
    {
        for (QWidget* w : All())
        {
            if (w == nullptr)
            {
                return false;
            }
        }
        return gopLine != nullptr;
    }

    // The order counts: Enabled() keeps it and the tests compare the resulting vectors element by
    // element. The GOP line is left out because it stays enabled while a preset is in force, which
    // would spoil the comparison with the preset box alone.
    std::vector<QWidget*> All() const
    {
        return {preset,      profile,       level,       chroma,        bitrateMode, averageSlider,
                averageSpin, maximumSlider, maximumSpin, minimumSlider, minimumSpin, pSlider,
                pSpin,       bSlider,       bSpin,       iFramesOnly,   gopMode,     distance,
                dcPrecision, msPrecision,   audio};
    }

    // These pointers do not own the widgets, which belong to the form and are destroyed with it.
    // The struct must therefore not be used after its form is gone.
    QComboBox* preset;
    QComboBox* profile;
    QComboBox* level;
    QComboBox* chroma;
    QComboBox* bitrateMode;
    QSlider* averageSlider;
    QDoubleSpinBox* averageSpin;
    QSlider* maximumSlider;
    QDoubleSpinBox* maximumSpin;
    QSlider* minimumSlider;
    QDoubleSpinBox* minimumSpin;
    QLineEdit* gopLine;
    QSlider* pSlider;
    QSpinBox* pSpin;
    QSlider* bSlider;
    QSpinBox* bSpin;
    QCheckBox* iFramesOnly;
    QComboBox* gopMode;
    QSpinBox* distance;
    QComboBox* dcPrecision;
    QComboBox* msPrecision;
    QComboBox* audio;
};

// Dereferences every pointer without a check, so the controls must be complete.
// QWidget::isEnabled() also reports false for a widget whose parent is disabled, so it does not
// matter at which level the form disables a control.
std::vector<QWidget*> Enabled(const Mpeg2Controls& c)
{
    std::vector<QWidget*> enabled;
    for (QWidget* w : c.All())
    {
        if (w->isEnabled())
        {
            enabled.push_back(w);
        }
    }
    return enabled;
}

} // namespace

// Covers both directions of the combo box helpers: FillCombo() puts a value list into the box and
// ComboBoxValue() reads the current item's number back.
TEST(FillCombo, SelectsTheExactValueElseTheFirstItemWithoutSignals)
{
    const CodecConfig::ValueList list = {{4, "High"}, {6, "High 1440"}, {8, "Main"}};
    // The value asked for and the row expected. A value that is not in the list selects row 0 and
    // not the nearest entry: 5 lies between 4 and 6, yet gives index 0, as does -1.
    const struct
    {
        int current;
        int index;
    } cases[] = {{6, 1}, {8, 2}, {5, 0}, {-1, 0}};
    for (const auto& c : cases)
    {
        QComboBox box;
        // Old items, with the second one current, show that filling replaces the content: the
        // count must be 3 afterwards, not 5, and the old index must not survive.
        box.addItems({"stale", "items"});
        box.setCurrentIndex(1);
        // Attached only after the box has been prepared, so the spy counts nothing but what
        // FillCombo() itself emits.
        QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
        VyxGui::FillCombo(&box, list, c.current);
        EXPECT_EQ(3, box.count());
        EXPECT_EQ(QString("High 1440"), box.itemText(1));
        EXPECT_EQ(c.index, box.currentIndex()) << c.current;
        EXPECT_EQ(0, changed.count());
        // Blocked signals must be released again, or the box would stay silent when the user picks
        // another item.
        EXPECT_FALSE(box.signalsBlocked());
    }

    // With nothing to select, the index stays at -1 and the value read is 0.
    QComboBox box;
    VyxGui::FillCombo(&box, CodecConfig::ValueList(), 3);
    EXPECT_EQ(-1, box.currentIndex());
    EXPECT_EQ(0, VyxGui::ComboBoxValue(&box));
    // Qt makes the first item added to an empty box current, so the value now comes from data that
    // is text and does not convert to a number. That reads as 0 as well.
    box.addItem("text data", QString("abc"));
    EXPECT_EQ(0, VyxGui::ComboBoxValue(&box));
    box.addItem("number", 12);
    // Adding a second item does not move the current index, so the item has to be selected before
    // its 12 can be read.
    box.setCurrentIndex(1);
    EXPECT_EQ(12, VyxGui::ComboBoxValue(&box));
    EXPECT_EQ(0, VyxGui::ComboBoxValue(nullptr));
}

TEST(CodecConfigWidgetMPEG2, RowsInOrder)
{
    // The braces are needed: with parentheses this line would declare a function and not a form.
    CodecConfigWidgetMPEG2 form{CodecConfigMPEG2()};
    QGridLayout* grid = qobject_cast<QGridLayout*>(form.layout());
    ASSERT_NE(nullptr, grid);
    QStringList column0;
    for (int row = 0; row < grid->rowCount(); ++row)
    {
        // A cell may be empty or hold something other than a label. Both are skipped, so only the
        // texts of column 0 are collected, the section headings among them.
        QLayoutItem* item = grid->itemAtPosition(row, 0);
        if (QLabel* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr)
        {
            column0 << label->text();
        }
    }
    const QStringList expected = {"Presets",
                                  "Current preset",
                                  "Video settings",
                                  "Profile",
                                  "Level",
                                  "Chroma mode",
                                  "Bitrate mode",
                                  "Average bitrate [Mbit/s]",
                                  "Maximum bitrate [Mbit/s]",
                                  "Minimum bitrate [Mbit/s]",
                                  "GOP structure",
                                  "No. of P-frames between I-frames",
                                  "No. of B-frames between I/P-frames",
                                  "Only I-frames",
                                  "GOP mode",
                                  "Distance between closed GOPs",
                                  "DC coefficient precision",
                                  "Motion search precision",
                                  "Audio settings",
                                  "Audio compression"};
    EXPECT_EQ(expected, column0);
    EXPECT_TRUE(Mpeg2Controls(form).Complete());
    EXPECT_TRUE(Mpeg2Controls(form).gopLine->isReadOnly());
}

// Follows the preset box through three states: a preset loaded with the configuration, another one
// chosen, and 0, which stands for no preset.
TEST(CodecConfigWidgetMPEG2, PresetInForceLeavesOnlyThePresetBoxAndNoneGivesDefaults)
{
    CodecConfigMPEG2 config;
    config.SetPreset(2);
    CodecConfigWidgetMPEG2 form(config);
    Mpeg2Controls c(form);
    ASSERT_TRUE(c.Complete());
    EXPECT_EQ(2, CurrentValue(c.preset));
    // The comparison is exact: one more enabled control, or a disabled preset box, fails it. The
    // read-only GOP line and the labels are checked separately because they keep their enabled
    // look.
    EXPECT_EQ(std::vector<QWidget*>{c.preset}, Enabled(c));
    EXPECT_TRUE(c.gopLine->isEnabled());
    for (QLabel* label : form.findChildren<QLabel*>())
    {
        EXPECT_TRUE(label->isEnabled()) << label->text().toStdString();
    }
    // The rate comes from preset 2, so the disabled controls still show the values in force. The
    // default set has 15 Mbit/s here.
    EXPECT_EQ(25.0, c.averageSpin->value());

    // another preset is applied whole and refills the controls
    ASSERT_TRUE(ChooseValue(c.preset, 3));
    // Preset 3 has only I-frames and an average of 50 Mbit/s, which is 5000 on a slider that
    // counts steps of 10 kbit/s.
    EXPECT_EQ(3, form.GetConfig().GetPreset());
    EXPECT_TRUE(c.iFramesOnly->isChecked());
    EXPECT_EQ(5000, c.averageSlider->value());
    EXPECT_EQ(std::vector<QWidget*>{c.preset}, Enabled(c));

    // Leaving the presets does not keep the values of preset 3 as a starting point: the whole set
    // must equal a freshly constructed one.
    ASSERT_TRUE(ChooseValue(c.preset, 0));
    EXPECT_EQ(VyxTest::Settings(CodecConfigMPEG2()), VyxTest::Settings(form.GetConfig()));
    // variable bit rate, N 15, every GOP open: all but the closed-GOP distance
    std::vector<QWidget*> expected = c.All();
    // erase() needs a valid position, so this relies on All() containing the distance box.
    expected.erase(std::find(expected.begin(), expected.end(), c.distance));
    EXPECT_EQ(expected, Enabled(c));
}

// A set made from a preset and then altered no longer counts as that preset, but still carries its
// UUID. Opening and editing it must neither reset the values to the defaults nor drop the UUID.
TEST(CodecConfigWidgetMPEG2, EditingAnUntiedSetKeepsItsSettingsAndPresetUuid)
{
    CodecConfigMPEG2 config;
    config.SetPreset(2);
    config.SetProfile(4);
    // Setting the profile after the preset is what unties the set. If it were still tied, the
    // controls would be disabled and the rest of the test would check something else.
    ASSERT_EQ(0, config.GetPreset());
    CodecConfigWidgetMPEG2 form(config);
    Mpeg2Controls c(form);
    EXPECT_EQ(0, CurrentValue(c.preset));
    EXPECT_TRUE(c.profile->isEnabled());

    ASSERT_TRUE(ChooseValue(c.level, 6));
    // Starts from a copy of the stored set, so the comparison covers the settings that should have
    // stayed as well as the level.
    CodecConfigMPEG2 expected = config;
    expected.SetLevel(6);
    EXPECT_EQ(VyxTest::Settings(expected), VyxTest::Settings(form.GetConfig()));
    EXPECT_EQ(4, form.GetConfig().GetProfile());
    EXPECT_EQ(config.GetPresetUuid(), form.GetConfig().GetPresetUuid());
}

// With a constant rate the two limits cannot be edited, but they are still part of the set. An
// edit of the average must hand them back as they were stored.
TEST(CodecConfigWidgetMPEG2, ConstantBitrateDisablesTheLimitsYetWritesTheirSliders)
{
    CodecConfigMPEG2 config;
    config.SetBitrateMode(1);
    // The arguments are minimum, maximum and average, in that order. The minimum of 4004999 is
    // chosen to lie between two slider steps.
    config.SetBitrates(4004999, 18000000, 15000000);
    CodecConfigWidgetMPEG2 form(config);
    Mpeg2Controls c(form);
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.maximumSlider, c.maximumSpin, c.minimumSlider, c.minimumSpin})
    {
        EXPECT_FALSE(w->isEnabled());
    }
    EXPECT_TRUE(c.averageSlider->isEnabled());

    // 1600 steps of 10,000 bit/s make 16,000,000 bit/s, shown as 16.0 in the spin box.
    c.averageSlider->setValue(1600);
    EXPECT_EQ(16000000, form.GetConfig().GetAverageBitrate());
    EXPECT_EQ(16.0, c.averageSpin->value());
    // the untouched minimum keeps its rate between the slider's 10 kbit/s steps
    EXPECT_EQ(4004999, form.GetConfig().GetMinBitrate());
    // 4004999 / 10,000 is cut to 400. Were the shown value written back, the stored minimum would
    // turn into 4,000,000.
    EXPECT_EQ(400, c.minimumSlider->value());
    EXPECT_EQ(18000000, form.GetConfig().GetMaxBitrate());
}

// Shown numbers in the process's own locale and in a German desktop's.
using CodecConfigWidgetMPEG2Shown = VyxTest::InTypingLocales<>;
VYX_IN_TYPING_LOCALES(CodecConfigWidgetMPEG2Shown);

// Runs once for each locale parameter, since the decimal separator affects how a typed rate is
// read. It tells showing a rate from writing it: an off-step rate is displayed at the step below
// but stored unchanged until its own control is moved.
TEST_P(CodecConfigWidgetMPEG2Shown, BitratesMoveInTenKilobitSteps)
{
    CodecConfigMPEG2 config;
    config.SetBitrates(4000000, 18000000, 15004999);
    CodecConfigWidgetMPEG2 form(config);
    Mpeg2Controls c(form);
    EXPECT_EQ(1500, c.averageSlider->value());
    EXPECT_EQ(15004999, form.GetConfig().GetAverageBitrate());

    // An edit elsewhere makes the form update its configuration, and the average must come through
    // that with its odd 4,999 bit/s intact.
    ASSERT_TRUE(ChooseValue(c.dcPrecision, 2));
    EXPECT_EQ(15004999, form.GetConfig().GetAverageBitrate());
    EXPECT_EQ(2, form.GetConfig().GetDcPrecision());
    // a slider moved writes its step
    QTest::keyClick(c.averageSlider, Qt::Key_Right);
    EXPECT_EQ(15010000, form.GetConfig().GetAverageBitrate());

    // typed as a user does: select all, type, confirm
    VyxGuiTest::TypeNumberAsUser(c.averageSpin, "12.34");
    EXPECT_EQ(1234, c.averageSlider->value());
    EXPECT_EQ(12340000, form.GetConfig().GetAverageBitrate());
    EXPECT_DOUBLE_EQ(12.34, c.averageSpin->value());
}

// A GOP of length 1 is how the set expresses that there are only I-frames, so the check box is
// derived from N and is not a setting of its own.
TEST(CodecConfigWidgetMPEG2, IFramesOnlyAndTheGopMapping)
{
    CodecConfigMPEG2 config;
    config.SetGopN(1);
    config.SetGopM(1);
    CodecConfigWidgetMPEG2 form(config);
    Mpeg2Controls c(form);
    EXPECT_TRUE(c.iFramesOnly->isChecked());
    EXPECT_FALSE(c.pSlider->isEnabled());
    EXPECT_FALSE(c.bSpin->isEnabled());
    // Opening the form must not write anything, even though it fills and disables several
    // controls.
    EXPECT_EQ(VyxTest::Settings(config), VyxTest::Settings(form.GetConfig()));

    // Clearing the box from a length of 1 gives N 15 and M 3. The frame counts follow from these:
    // 15 / 3 - 1 = 4 P-frames and 3 - 1 = 2 B-frames.
    c.iFramesOnly->click();
    EXPECT_EQ(15, form.GetConfig().GetGopN());
    EXPECT_EQ(3, form.GetConfig().GetGopM());
    EXPECT_EQ(4, c.pSpin->value());
    EXPECT_EQ(4, c.pSlider->value());
    EXPECT_EQ(2, c.bSpin->value());
    EXPECT_TRUE(c.pSlider->isEnabled());

    // N = (P + 1) x (B + 1), M = B + 1
    c.bSpin->setValue(0);
    EXPECT_EQ(0, c.bSlider->value());
    EXPECT_EQ(5, form.GetConfig().GetGopN());
    EXPECT_EQ(1, form.GetConfig().GetGopM());
    EXPECT_EQ(QString("I P P P P I"), c.gopLine->text());
}

// The P-frame count is normally N / M - 1, which has no value for an M of 0. The form must show
// something within the controls' ranges and still leave the stored 0 alone.
TEST(CodecConfigWidgetMPEG2, AnchorDistanceZeroShowsNoPFrames)
{
    const struct
    {
        const char* n;
        int pFrames;
    } cases[] = {{"1", 0}, {"15", 1}}; // 1 is the P-frame minimum while N is not 1
    for (const auto& c : cases)
    {
        CodecConfigMPEG2 config;
        // Options are stored as text under their keys, which lets the test set up the pair N and 0
        // directly.
        config.SetOptionValue("mpegvc_gopn", c.n);
        config.SetOptionValue("mpegvc_gopm", "0");
        CodecConfigWidgetMPEG2 form(config);
        Mpeg2Controls controls(form);
        EXPECT_EQ(c.pFrames, controls.pSlider->value()) << c.n;
        EXPECT_EQ(c.pFrames, controls.pSpin->value()) << c.n;
        EXPECT_EQ(0, controls.bSpin->value()) << c.n;
        EXPECT_EQ(VyxTest::Settings(config), VyxTest::Settings(form.GetConfig()));
    }
}

// One edit of one control changes that setting only: the GOP length and anchor distance stay as
// stored where the P- and B-frame controls cannot show them (a length that is no multiple of the
// distance, a distance of 0, counts beyond the controls' ranges, absent keys), and so does a
// closed-GOP distance beyond its box's range. The bit rates, which move in the sliders' 10 kbit/s
// steps, are on a step here: an off-step rate is written at the step below on the first edit.
TEST(CodecConfigWidgetMPEG2, AnEditChangesOnlyTheSettingEdited)
{
    // A starting set, described as differences from the default configuration: options to
    // overwrite and keys to remove altogether.
    struct Stored
    {
        const char* name;
        QList<QPair<QByteArray, QString>> options;
        QList<QByteArray> absent;
    };
    // Sets with only one of N and M given take the other from the defaults, N 15 and M 3. For
    // example, 16 is not a multiple of 3, so no pair of P and B counts reproduces it.
    const Stored stored[] = {
        {"N 16, M 3", {{"mpegvc_gopn", "16"}}, {}},
        {"N 15, M 0", {{"mpegvc_gopm", "0"}}, {}},
        {"N 27, M 2", {{"mpegvc_gopn", "27"}, {"mpegvc_gopm", "2"}}, {}},
        {"N 1, M 3", {{"mpegvc_gopn", "1"}}, {}},
        {"closed GOP distance 12", {{"mpegvc_closedgopinterval", "12"}}, {}},
        {"closed GOP distance 4, N 40", {{"mpegvc_closedgopinterval", "4"}, {"mpegvc_gopn", "40"}}, {}},
        {"no GOP keys", {}, {"mpegvc_gopn", "mpegvc_gopm", "mpegvc_closedgopinterval"}},
    };
    using Edit = std::function<void(Mpeg2Controls&, CodecConfigMPEG2&)>;
    const QList<QPair<const char*, Edit>> edits = {
        {"DC precision",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             ASSERT_TRUE(ChooseValue(c.dcPrecision, 2));
             rExpected.SetDcPrecision(2);
         }},
        {"motion search precision",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             ASSERT_TRUE(ChooseValue(c.msPrecision, 23));
             rExpected.SetMsPrecision(23);
         }},
        {"audio compression",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             ASSERT_TRUE(ChooseValue(c.audio, 10));
             rExpected.SetAudioBitrate(10);
         }},
        {"average slider",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             c.averageSlider->setValue(1200);
             // SetBitrates() takes all three rates at once, so the two limits are passed back as
             // they are.
             rExpected.SetBitrates(rExpected.GetMinBitrate(), rExpected.GetMaxBitrate(), 12000000);
         }},
        {"P-frames spin box",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             if (!c.pSpin->isEnabled())
             {
                 // The expected set is left untouched here, so the comparison still checks that
                 // merely opening the form changed nothing.
                 return; // only I-frames: the user cannot reach it
             }
             // Once P is edited, both N and M are written from the counts on display, whatever was
             // stored before. With B at 2 and P set to 6, N becomes 7 x 3 = 21 and M becomes 3.
             const int bFrames = c.bSpin->value();
             // Picks a value other than the current one, because setValue() with the same number
             // emits no change and the edit would not take place.
             c.pSpin->setValue(c.pSpin->value() == 6 ? 5 : 6);
             rExpected.SetGopN((c.pSpin->value() + 1) * (bFrames + 1));
             rExpected.SetGopM(bFrames + 1);
         }},
        {"B-frames slider",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             if (!c.bSlider->isEnabled())
             {
                 return; // only I-frames: the user cannot reach it
             }
             // The mirror of the edit above: P is held and B changes. With P at 4 and B set to 1,
             // N becomes 5 x 2 = 10 and M becomes 2.
             const int pFrames = c.pSlider->value();
             c.bSlider->setValue(c.bSlider->value() == 1 ? 2 : 1);
             rExpected.SetGopN((pFrames + 1) * (c.bSlider->value() + 1));
             rExpected.SetGopM(c.bSlider->value() + 1);
         }},
        {"I-frames only",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             // The state and both counts are read before the click, since clicking flips the box
             // and may refill the frame controls.
             const bool wasChecked = c.iFramesOnly->isChecked();
             const int pFrames = c.pSlider->value();
             const int bFrames = c.bSlider->value();
             c.iFramesOnly->click();
             // unchecked: the controls' GOP, and 15 and 3 where that has a length of 1
             rExpected.SetGopN(wasChecked ? (pFrames + 1) * (bFrames + 1) : 1);
             rExpected.SetGopM(wasChecked ? bFrames + 1 : 1);
             // P 0 and B 0 would give N 1, which means only I-frames again and would tick the box
             // straight back. P 0 and B 2 give N 3, which is kept.
             if (wasChecked && rExpected.GetGopN() == 1)
             {
                 rExpected.SetGopN(15);
                 rExpected.SetGopM(3);
             }
         }},
        {"GOP mode",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             // A mode of 0 means closed GOPs. It is read before the change, so an open set is
             // expected to end up with the smallest distance, 1, and a closed one with 0.
             const bool open = CurrentValue(c.gopMode) != 0;
             ASSERT_TRUE(ChooseValue(c.gopMode, open ? 0 : 1));
             rExpected.SetClosedGopInterval(open ? 1 : 0);
         }},
        {"closed-GOP distance",
         [](Mpeg2Controls& c, CodecConfigMPEG2& rExpected)
         {
             const bool open = CurrentValue(c.gopMode) != 0;
             // setValue() works on a disabled box too, so with open GOPs this checks that the
             // distance does not reach the set by that way.
             c.distance->setValue(c.distance->value() == 3 ? 2 : 3);
             // with open GOPs the distance stays 0
             rExpected.SetClosedGopInterval(open ? 0 : c.distance->value());
         }},
    };
    int wrong = 0;
    for (const Stored& set : stored)
    {
        CodecConfigMPEG2 config;
        for (const auto& [key, text] : set.options)
        {
            // A rejected option stops the test here, before a set is tried that does not match its
            // name.
            ASSERT_TRUE(config.SetOptionValue(key, text));
        }
        // Keys are removed after the options are written, so a key named in both lists would end
        // up absent.
        config = VyxGuiTest::WithOptions(config, {}, set.absent);
        for (const auto& [name, edit] : edits)
        {
            SCOPED_TRACE(std::string(set.name) + ", " + name);
            // A new form for each edit keeps the edits apart; on a shared form the changes would
            // pile up and hide which control caused a difference.
            CodecConfigWidgetMPEG2 form(config);
            Mpeg2Controls c(form);
            ASSERT_TRUE(c.Complete());
            CodecConfigMPEG2 expected = config;
            edit(c, expected);
            const QMap<QString, QString> settings = VyxTest::Settings(form.GetConfig());
            EXPECT_EQ(VyxTest::Settings(expected), settings);
            // Each mismatch is already reported with its set and edit. The count adds a summary at
            // the end, out of 7 sets x 9 edits = 63.
            wrong += settings != VyxTest::Settings(expected) ? 1 : 0;
        }
    }
    EXPECT_EQ(0, wrong) << "of " << std::size(stored) * edits.size();
}

// The mode is not stored by itself but follows from the closed-GOP interval: 0 is open, anything
// from 1 up is closed.
TEST(CodecConfigWidgetMPEG2, GopModeSwitchesTheClosedGopDistance)
{
    CodecConfigWidgetMPEG2 form{CodecConfigMPEG2()};
    Mpeg2Controls c(form);
    EXPECT_EQ(1, CurrentValue(c.gopMode));
    EXPECT_FALSE(c.distance->isEnabled());

    ASSERT_TRUE(ChooseValue(c.gopMode, 0));
    // Closing the GOPs must write an interval of at least 1, because 0 would read as open again.
    // The box's minimum of 1 keeps the user from typing that 0.
    EXPECT_EQ(1, form.GetConfig().GetClosedGopInterval());
    EXPECT_TRUE(c.distance->isEnabled());
    EXPECT_EQ(1, c.distance->value());
    EXPECT_EQ(1, c.distance->minimum());

    c.distance->setValue(6);
    EXPECT_EQ(6, form.GetConfig().GetClosedGopInterval());

    ASSERT_TRUE(ChooseValue(c.gopMode, 1));
    EXPECT_EQ(0, form.GetConfig().GetClosedGopInterval());
    EXPECT_FALSE(c.distance->isEnabled());
    // A spin box clamps to its range, so showing 0 again requires the minimum of 1 to be lowered
    // when the GOPs are opened.
    EXPECT_EQ(0, c.distance->value());
}

TEST(CodecConfigWidgetMPEG2, GopStructureLineElidesToItsWidth)
{
    CodecConfigMPEG2 config;
    // 27 pictures make a structure text too long for the narrow width used below.
    config.SetGopN(27);
    CodecConfigWidgetMPEG2 form(config);
    Mpeg2Controls c(form);
    const QString full = config.GetGopStructure();
    // Qt sends a visible widget its resize event at once but holds it back while the widget is
    // hidden. The form is therefore shown wide and waited for first, so the texts read after each
    // later resize belong to that width.
    form.resize(1000, 800);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(380, 800);
    const QString narrow = c.gopLine->text();
    // 0x2026 is the ellipsis character, which marks a text that was cut at the end.
    EXPECT_TRUE(narrow.endsWith(QChar(0x2026))) << narrow.toStdString();

    // Growing again must bring back the whole text, so each cut has to start from the full
    // structure and not from the shortened one on display.
    form.resize(1600, 800);
    const QString wide = c.gopLine->text();
    EXPECT_GT(wide.size(), narrow.size());
    EXPECT_EQ(full, wide);
}

namespace
{

// Gives an option the name it has in the settings map, for example "options/mpegvc_gopn".
QString Mpeg2Key(const char* pKey)
{
    return QString("options/") + pKey;
}

// Lists for each control how to find it and which settings an edit of it may change. A control
// that gains an influence on another setting needs that key added here, or the edit is reported as
// a stray change.
QList<VyxGuiTest::FormControl> Mpeg2FormControls()
{
    // Returns a function that looks the control up when it is given a form, so one table serves
    // many forms. Label and column are captured by value, as they are gone when the function is
    // called; the label pointer itself must stay valid, which string literals do.
    auto row = [](const char* pLabel, int column = 1)
    { return [pLabel, column](QWidget& rForm) { return RowControl(&rForm, pLabel, column); }; };
    const QString average = Mpeg2Key("mpegvc_averagebitrate");
    const QString maximum = Mpeg2Key("mpegvc_maxbitrate");
    const QString minimum = Mpeg2Key("mpegvc_minbitrate");
    // Both keys belong to either frame count, because N = (P + 1) x (B + 1) and M = B + 1 are
    // written together.
    const QStringList gop = {Mpeg2Key("mpegvc_gopn"), Mpeg2Key("mpegvc_gopm")};
    const QString distance = Mpeg2Key("mpegvc_closedgopinterval");
    // A control's own setting comes first and those that follow from it after that. The B-frame
    // rows therefore start with M, and the preset has a wildcard because it replaces the whole
    // set.
    return {
        {"preset", row("Current preset"), {"*"}},
        // the level, chroma and DC precision lists and the rates' range follow the profile
        {"profile",
         row("Profile"),
         {Mpeg2Key("mpegvc_profile"), Mpeg2Key("mpegvc_level"), Mpeg2Key("mpegvc_chromaformat"),
          Mpeg2Key("mpegvc_dcprecision"), average, maximum, minimum}},
        {"level", row("Level"), {Mpeg2Key("mpegvc_level"), average, maximum, minimum}},
        {"chroma", row("Chroma mode"), {Mpeg2Key("mpegvc_chromaformat")}},
        // variable rates keep the average between the limits
        {"bit rate mode", row("Bitrate mode"), {Mpeg2Key("mpegvc_bitratemode"), average}},
        {"average slider", row("Average bitrate [Mbit/s]"), {average}},
        {"average spin box", row("Average bitrate [Mbit/s]", 2), {average}},
        // limits that cross trade places
        {"maximum slider", row("Maximum bitrate [Mbit/s]"), {maximum, average, minimum}},
        {"maximum spin box", row("Maximum bitrate [Mbit/s]", 2), {maximum, average, minimum}},
        {"minimum slider", row("Minimum bitrate [Mbit/s]"), {minimum, average, maximum}},
        {"minimum spin box", row("Minimum bitrate [Mbit/s]", 2), {minimum, average, maximum}},
        {"P-frames slider", row("No. of P-frames between I-frames"), gop},
        {"P-frames spin box", row("No. of P-frames between I-frames", 2), gop, true},
        {"B-frames slider", row("No. of B-frames between I/P-frames"), {gop[1], gop[0]}},
        {"B-frames spin box", row("No. of B-frames between I/P-frames", 2), {gop[1], gop[0]}, true},
        {"I-frames only", row("Only I-frames"), gop},
        {"GOP mode", row("GOP mode"), {distance}},
        {"closed-GOP distance", row("Distance between closed GOPs"), {distance}, true},
        {"DC precision", row("DC coefficient precision"), {Mpeg2Key("mpegvc_dcprecision")}},
        {"motion search precision", row("Motion search precision"), {Mpeg2Key("mpegvc_msprecision")}},
        {"audio compression", row("Audio compression"), {Mpeg2Key("mpegac_bitratetype")}},
    };
}

// Starts from the defaults, so a set differs only in the options and absent keys it names.
CodecConfigMPEG2 Mpeg2Stored(const QList<QPair<QByteArray, QString>>& rOptions,
                             const QList<QByteArray>& rAbsent = {})
{
    return VyxGuiTest::WithOptions(CodecConfigMPEG2(), rOptions, rAbsent);
}

} // namespace

// Shared by the tests that try every control. Besides the defaults it holds sets that a control
// cannot show faithfully, since these are where an unrelated edit could overwrite a stored value
// with the displayed one.
QList<QPair<const char*, CodecConfigMPEG2>> Mpeg2StoredSets()
{
    // The sets fail to fit in different ways: rates between two steps, numbers beyond the ranges,
    // a minimum of 8 Mbit/s above an average of 5, values no list offers, texts such as "15e6" or
    // "1.5" that are not plain whole numbers, and keys that are not there at all.
    return {
        {"defaults", CodecConfigMPEG2()},
        {"off-step", Mpeg2Stored({{"mpegvc_averagebitrate", "15004999"},
                                  {"mpegvc_maxbitrate", "18009999"},
                                  {"mpegvc_minbitrate", "4000001"},
                                  {"mpegvc_gopn", "16"}})},
        {"out of range", Mpeg2Stored({{"mpegvc_averagebitrate", "999999999"},
                                      {"mpegvc_maxbitrate", "100000"},
                                      {"mpegvc_minbitrate", "50"},
                                      {"mpegvc_gopn", "40"},
                                      {"mpegvc_gopm", "0"},
                                      {"mpegvc_closedgopinterval", "12"}})},
        {"minimum above the average",
         Mpeg2Stored({{"mpegvc_averagebitrate", "5000000"}, {"mpegvc_minbitrate", "8000000"}})},
        {"unlisted", Mpeg2Stored({{"mpegvc_level", "99"},
                                  {"mpegvc_chromaformat", "7"},
                                  {"mpegvc_bitratemode", "5"},
                                  {"mpegvc_dcprecision", "9"},
                                  {"mpegvc_msprecision", "5"},
                                  {"mpegac_bitratetype", "3"}})},
        {"unlisted profile", Mpeg2Stored({{"mpegvc_profile", "2"}, {"mpegvc_closedgopinterval", "4"}})},
        {"unreadable", Mpeg2Stored({{"mpegvc_averagebitrate", "15e6"},
                                    {"mpegvc_maxbitrate", ""},
                                    {"mpegvc_minbitrate", "abc"},
                                    {"mpegvc_gopn", "x"},
                                    {"mpegvc_closedgopinterval", "1.5"}})},
        {"missing",
         Mpeg2Stored({}, {"mpegvc_averagebitrate", "mpegvc_maxbitrate", "mpegvc_minbitrate", "mpegvc_gopn",
                          "mpegvc_gopm", "mpegvc_closedgopinterval", "mpegvc_msprecision"})},
    };
}

// Every control edited once as a user does (keys, wheel, typing, clicks) on stored sets whose
// values the controls cannot all show: only the control's own setting and what follows from it
// change; tabbing through the form changes nothing.
TEST(CodecConfigWidgetMPEG2, EveryUserEditChangesOnlyItsSetting)
{
    const QList<QPair<const char*, CodecConfigMPEG2>> stored = Mpeg2StoredSets();
    // The helper gets a factory and not a form, so it can open a new form on a set whenever it
    // needs one and owns what it receives.
    const VyxGuiTest::FormTally tally = VyxGuiTest::EditEveryControlOnce(
        "MPEG-2 form", stored, Mpeg2FormControls(),
        [](const CodecConfigMPEG2& rConfig) { return std::make_unique<CodecConfigWidgetMPEG2>(rConfig); });
    // Guards against a run that passes because it reached few controls. The table has 21 controls
    // and there are 8 sets, or 168 pairs, so more than one edit per pair is asked for on average.
    EXPECT_LT(300, tally.edits);
}

// Escape after typing into a spin box, and the wheel over a control without the focus, change
// nothing.
TEST(CodecConfigWidgetMPEG2, EscapeAndTheWheelWithoutFocusChangeNothing)
{
    EXPECT_EQ(0, VyxGuiTest::EscapeAndWheelChangeNothing(
                     "MPEG-2 form", Mpeg2StoredSets(),
                     [](const CodecConfigMPEG2& rConfig)
                     { return std::make_unique<CodecConfigWidgetMPEG2>(rConfig); }));
}

// Text pasted into a spin box after another control changed the set: Escape gives back the set
// with that change, as it was when the paste began the edit.
TEST(CodecConfigWidgetMPEG2, EscapeAfterAPasteKeepsEarlierChanges)
{
    CodecConfigWidgetMPEG2 form{CodecConfigMPEG2()};
    form.show();
    // Focus and key handling depend on the window being active, so the test waits for that before
    // it sends any keys.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const Mpeg2Controls controls(form);
    controls.averageSlider->setFocus();
    // Moves the average one step, so the set differs from the one the form was opened with. Escape
    // must return to this state and not to the opening one.
    QTest::keyClick(controls.averageSlider, Qt::Key_Left);
    const QMap<QString, QString> moved = VyxTest::Settings(form.GetConfig());
    for (QSpinBox* pBox : {controls.pSpin, controls.bSpin})
    {
        pBox->setFocus();
        // The spin box's inner editor is fetched as a child because QSpinBox does not offer it
        // publicly, and pasting is done by the line edit.
        QLineEdit* pEdit = pBox->findChild<QLineEdit*>();
        // The box reads its text in its own locale, so the digit is converted to that locale's
        // form before it goes to the clipboard.
        QApplication::clipboard()->setText(VyxTest::LocaleDigits(QStringLiteral("2"), pBox->locale()));
        pEdit->selectAll();
        pEdit->paste();
        // Confirms that the paste arrived; otherwise Escape would have nothing to undo and the
        // next check would prove nothing.
        EXPECT_EQ(pBox->locale().toString(2), pBox->text());
        QTest::keyClick(pBox, Qt::Key_Escape);
        // An empty list means no setting differs. The second box relies on this, since it is
        // compared with the same snapshot after the first one was edited.
        EXPECT_EQ(QStringList(), VyxGuiTest::DifferingSettings(moved, VyxTest::Settings(form.GetConfig())));
    }
}

// A setting the user did not change is settled by the set's rules only when one it depends on
// changed: the level, chroma and DC precision lists follow the profile, the rates' range the
// profile and level, the average the limits and the mode; limits that cross trade places.
TEST_P(CodecConfigWidgetMPEG2Shown, UntouchedSettingsFollowOnlyWhatTheyDependOn)
{
    using Form = CodecConfigWidgetMPEG2;
    // Each case names its complete set of changes. For a maximum typed as 3.00 under a minimum of
    // 4, the two swap to 3 and 4 Mbit/s, and the average of 15 comes down to the new maximum of 4.
    // For a minimum of 8 Mbit/s moved one step right, it becomes 8.01 and lifts the average of 5
    // to the same rate. Up in the average spin box adds a whole 1 Mbit/s to the 15.00 shown,
    // giving 16.
    const std::vector<VyxGuiTest::EditCase<Form, CodecConfigMPEG2>> cases = {
        {"profile to Simple: its one level, its rate maximum",
         CodecConfigMPEG2(),
         [](Form& rForm) { ASSERT_TRUE(ChooseValue(Mpeg2Controls(rForm).profile, 5)); },
         {{"options/mpegvc_profile", "5"},
          {"options/mpegvc_level", "8"},
          {"options/mpegvc_maxbitrate", "15000000"}}},
        {"profile to Main: offered level kept, chroma and DC precision settled",
         Mpeg2Stored({{"mpegvc_level", "6"}, {"mpegvc_chromaformat", "2"}, {"mpegvc_dcprecision", "3"}}),
         [](Form& rForm) { ASSERT_TRUE(ChooseValue(Mpeg2Controls(rForm).profile, 4)); },
         {{"options/mpegvc_profile", "4"},
          {"options/mpegvc_chromaformat", "1"},
          {"options/mpegvc_dcprecision", "0"}}},
        {"minimum above the average, DC precision edited",
         Mpeg2Stored({{"mpegvc_averagebitrate", "5000000"}, {"mpegvc_minbitrate", "8000000"}}),
         [](Form& rForm) { ASSERT_TRUE(ChooseValue(Mpeg2Controls(rForm).dcPrecision, 2)); },
         {{"options/mpegvc_dcprecision", "2"}}},
        {"minimum above the average, minimum moved",
         Mpeg2Stored({{"mpegvc_averagebitrate", "5000000"}, {"mpegvc_minbitrate", "8000000"}}),
         [](Form& rForm) { QTest::keyClick(Mpeg2Controls(rForm).minimumSlider, Qt::Key_Right); },
         {{"options/mpegvc_minbitrate", "8010000"}, {"options/mpegvc_averagebitrate", "8010000"}}},
        {"maximum typed below the minimum",
         CodecConfigMPEG2(),
         [](Form& rForm) { VyxGuiTest::TypeNumberAsUser(Mpeg2Controls(rForm).maximumSpin, "3.00"); },
         {{"options/mpegvc_minbitrate", "3000000"},
          {"options/mpegvc_maxbitrate", "4000000"},
          {"options/mpegvc_averagebitrate", "4000000"}}},
        {"constant rate above the maximum, mode to variable",
         Mpeg2Stored({{"mpegvc_bitratemode", "1"}, {"mpegvc_averagebitrate", "30000000"}}),
         [](Form& rForm) { ASSERT_TRUE(ChooseValue(Mpeg2Controls(rForm).bitrateMode, 0)); },
         {{"options/mpegvc_bitratemode", "0"}, {"options/mpegvc_averagebitrate", "18000000"}}},
        {"off-step rates, average spin box up",
         Mpeg2Stored({{"mpegvc_averagebitrate", "15004999"},
                      {"mpegvc_maxbitrate", "18009999"},
                      {"mpegvc_minbitrate", "4000001"}}),
         [](Form& rForm) { QTest::keyClick(Mpeg2Controls(rForm).averageSpin, Qt::Key_Up); },
         {{"options/mpegvc_averagebitrate", "16000000"}}},
        {"rates beyond the range, level edited",
         Mpeg2Stored({{"mpegvc_maxbitrate", "99000000"}, {"mpegvc_minbitrate", "100"}}),
         [](Form& rForm) { ASSERT_TRUE(ChooseValue(Mpeg2Controls(rForm).level, 6)); },
         // the minimum below the range is not the level's doing
         {{"options/mpegvc_level", "6"}, {"options/mpegvc_maxbitrate", "80000000"}}},
    };
    // Settings missing from a case's list must keep their stored values, including odd ones such
    // as the maximum of 18009999 in the off-step case.
    VyxGuiTest::ExpectOnlyTheseChanges(cases, [](const CodecConfigMPEG2& rConfig)
                                       { return std::make_unique<Form>(rConfig); });
}
