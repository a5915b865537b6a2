/*
 * Runs the H.264 settings form through edits by setter, key, wheel and typing and checks the raw
 * option texts it stores. H264Controls collects the row controls of one form and Option reads a
 * stored text back, so a test can compare what is shown with what is stored. Two rules run through
 * the expectations: a new profile or level resets both rates, the average to half the maximum, and
 * a maximum set below the average pulls the average down. Unlike those of the FFMedia form, the
 * sliders here count kbit/s, while edited rates move in steps of 100.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecConfigWidgetH264.h"
#include "vyxgui/codec/tests/FormTestSupport.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::CodecConfigH264;
using VyxGui::CodecConfigWidgetH264;
using VyxGuiTest::ChooseText;
using VyxGuiTest::ChooseValue;
using VyxGuiTest::RowControl;

namespace
{

// Pointers to the controls of one form, found by row label when this is built. The form owns them,
// so they are good as long as it lives, and a temporary H264Controls may go at once. Column 2 of a
// rate row holds the spin box beside the slider.
struct H264Controls
{
    explicit H264Controls(const CodecConfigWidgetH264& form)
        : profile(RowControl<QComboBox>(&form, "Profile")), level(RowControl<QComboBox>(&form, "Level")),
          rateControl(RowControl<QComboBox>(&form, "Bitrate mode")),
          averageSlider(RowControl<QSlider>(&form, "Average bitrate [Mbit/s]")),
          averageSpin(RowControl<QDoubleSpinBox>(&form, "Average bitrate [Mbit/s]", 2)),
          maximumSlider(RowControl<QSlider>(&form, "Maximum bitrate [Mbit/s]")),
          maximumSpin(RowControl<QDoubleSpinBox>(&form, "Maximum bitrate [Mbit/s]", 2)),
          gopSize(RowControl<QSpinBox>(&form, "Distance between closed GOPs"))
    {
    }

    QComboBox* profile;
    QComboBox* level;
    QComboBox* rateControl;
    // Counts kbit/s, so 12500 here stands beside 12.5 Mbit/s in the spin box.
    QSlider* averageSlider;
    QDoubleSpinBox* averageSpin;
    QSlider* maximumSlider;
    QDoubleSpinBox* maximumSpin;
    QSpinBox* gopSize;
};

// Gives the stored text, not a number, so that values such as abc or 1234 can be told from what
// the controls show.
QString Option(const CodecConfigWidgetH264& form, const char* key)
{
    return form.GetConfig().GetOptionValue(key);
}

} // namespace

// The rates belong to a pair of profile and level: choosing either one anew sets the maximum to
// the pair's limit and the average to half of it, whatever the rates were before.
TEST(CodecConfigWidgetH264, ProfileOrLevelResetsBothBitrates)
{
    CodecConfigWidgetH264 form{CodecConfigH264()};
    H264Controls c(form);
    ASSERT_NE(nullptr, c.profile);
    EXPECT_EQ(QString("High"), c.profile->currentText());
    EXPECT_EQ(12500, c.averageSlider->value());
    EXPECT_EQ(12.5, c.averageSpin->value());
    EXPECT_EQ(1, c.averageSpin->decimals());

    // The steps build on each other on one form, so their order counts: level 3.0 is chosen while
    // the profile is High10, and gives 30000, half of High10's maximum at the level before.
    const struct
    {
        QComboBox* box;
        const char* choice;
        int average, maximum;
    } steps[] = {
        {c.profile, "Main", 10000, 20000},
        // above the maximum stored so far
        {c.profile, "High10", 30000, 60000},
        {c.level, "3.0", 15000, 30000},
    };
    for (const auto& step : steps)
    {
        // Takes the maximum to its lowest value first, so the expected rates cannot be left over
        // from the step before.
        c.maximumSlider->setValue(c.maximumSlider->minimum());
        ASSERT_TRUE(ChooseText(step.box, step.choice));
        EXPECT_EQ(QString::number(step.average), Option(form, "ffmedia_vbitrate")) << step.choice;
        EXPECT_EQ(QString::number(step.maximum), Option(form, "ffmedia_vmaxrate")) << step.choice;
        EXPECT_EQ(step.maximum, c.maximumSlider->maximum()) << step.choice;
        EXPECT_EQ(step.average, c.averageSlider->value()) << step.choice;
        EXPECT_EQ(step.maximum / 1000.0, c.maximumSpin->value()) << step.choice;
    }
}

// With CRF20 the bit rates have no say, so their four controls are disabled and the other direct
// children, labels included, stay enabled.
TEST(CodecConfigWidgetH264, RateControlDisablesOnlyTheBitrates)
{
    CodecConfigWidgetH264 form{CodecConfigH264()};
    H264Controls c(form);
    ASSERT_TRUE(ChooseText(c.rateControl, "CRF20"));
    EXPECT_EQ(QString("3"), Option(form, "ffmedia_rcmode"));
    const QList<QWidget*> bitrates = {c.averageSlider, c.averageSpin, c.maximumSlider, c.maximumSpin};
    for (QWidget* control : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        EXPECT_EQ(!bitrates.contains(control), control->isEnabled()) << control->metaObject()->className();
    }
    ASSERT_TRUE(ChooseText(c.rateControl, "Average bitrate"));
    EXPECT_TRUE(c.maximumSpin->isEnabled());
}

// Shown numbers in the process's own locale and in a German desktop's.
using CodecConfigWidgetH264Shown = VyxTest::InTypingLocales<>;
VYX_IN_TYPING_LOCALES(CodecConfigWidgetH264Shown);

TEST_P(CodecConfigWidgetH264Shown, SliderStoresTenthsOfMegabitAndSnaps)
{
    CodecConfigWidgetH264 form{CodecConfigH264()};
    H264Controls c(form);
    // High10 raises the range to 60000; under the default High, which ends at 25000, neither 32345
    // nor 40.7 Mbit/s would fit.
    ASSERT_TRUE(ChooseText(c.profile, "High10"));
    // 32345 lies between two steps of 100 and is stored as 32300; the slider itself then moves to
    // the stored value, so slider, box and option agree.
    c.averageSlider->setValue(32345);
    EXPECT_EQ(QString("32300"), Option(form, "ffmedia_vbitrate"));
    EXPECT_EQ(32300, c.averageSlider->value());
    EXPECT_DOUBLE_EQ(32.3, c.averageSpin->value());

    // a typed value counts once confirmed
    VyxGuiTest::TypeNumberAsUser(c.maximumSpin, "40.7");
    EXPECT_EQ(QString("40700"), Option(form, "ffmedia_vmaxrate"));
    EXPECT_EQ(40700, c.maximumSlider->value());

    // The box's range ends at 120, and setValue() cuts 200 down to it before the form hears of the
    // change.
    c.gopSize->setValue(200);
    EXPECT_EQ(QString("120"), Option(form, "ffmedia_gopsize"));
}

TEST(CodecConfigWidgetH264, BitrateThatIsNoNumberReadsAsZero)
{
    CodecConfigH264 config;
    config.SetOptionValue("ffmedia_vbitrate", "abc");
    CodecConfigWidgetH264 form(config);
    H264Controls c(form);
    // zero lies below the bit rate range, which starts at 1000 kbit/s
    EXPECT_EQ(c.averageSlider->minimum(), c.averageSlider->value());
    EXPECT_EQ(1000, c.averageSlider->value());
    EXPECT_EQ(c.averageSpin->minimum(), c.averageSpin->value());
    // Showing a value is not an edit: the controls stand at 1000, yet the stored text stays until
    // the user changes the rate.
    EXPECT_EQ(QString("abc"), Option(form, "ffmedia_vbitrate"));
}

// One edit of one control changes that setting only: the bit rates stay as stored where they lie
// between the spin boxes' 0.1 Mbit/s steps, and so does a GOP distance outside its box's range or
// a setting that is absent. (A combo value missing from its list still gives way to the list's
// first item, as the forms do everywhere.)
TEST(CodecConfigWidgetH264, AnEditChangesOnlyTheSettingEdited)
{
    // Options are set first and the absent ones taken out afterwards, so a set can lack a setting
    // that the default config has.
    struct Stored
    {
        const char* name;
        QList<QPair<QByteArray, QString>> options;
        QList<QByteArray> absent;
    };
    const Stored stored[] = {
        {"1234/2345", {{"ffmedia_vbitrate", "1234"}, {"ffmedia_vmaxrate", "2345"}}, {}},
        {"12345/24999, gop 7",
         {{"ffmedia_vbitrate", "12345"}, {"ffmedia_vmaxrate", "24999"}, {"ffmedia_gopsize", "7"}},
         {}},
        {"gop 200", {{"ffmedia_vbitrate", "12501"}, {"ffmedia_gopsize", "200"}}, {}},
        {"no gop, no maximum", {{"ffmedia_vbitrate", "7777"}}, {"ffmedia_gopsize", "ffmedia_vmaxrate"}},
        {"bit rate no number", {{"ffmedia_vbitrate", "abc"}}, {}},
    };
    using Edit = std::function<void(CodecConfigWidgetH264&, CodecConfigH264&)>;
    // Pairs an edit on the form with the same change through the config's setter. Where that
    // setter treats the rates in its own way, for instance an average of 5000 against a stored
    // maximum of 2345, the form has to come to the same result.
    const QList<QPair<const char*, Edit>> edits = {
        {"audio bit rate",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             // The plain "Bitrate" row is the audio one; the video rates have longer labels.
             ASSERT_TRUE(ChooseValue(RowControl<QComboBox>(&rForm, "Bitrate"), CodecConfigH264::eAudio192));
             rExpected.SetAudioBitrate(CodecConfigH264::eAudio192);
         }},
        {"speed preset",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             ASSERT_TRUE(
                 ChooseValue(RowControl<QComboBox>(&rForm, "Speed preset"), CodecConfigH264::eSpeedFast));
             rExpected.SetVideoSpeedPreset(CodecConfigH264::eSpeedFast);
         }},
        {"rate control",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             ASSERT_TRUE(
                 ChooseValue(RowControl<QComboBox>(&rForm, "Bitrate mode"), CodecConfigH264::eRateCrf20));
             rExpected.SetVideoRateControlMode(CodecConfigH264::eRateCrf20);
         }},
        {"GOP distance",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             RowControl<QSpinBox>(&rForm, "Distance between closed GOPs")->setValue(60);
             rExpected.SetGopSize(60);
         }},
        {"average slider",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             // 5049 falls on the step of 5000.
             RowControl<QSlider>(&rForm, "Average bitrate [Mbit/s]")->setValue(5049);
             rExpected.SetVideoBitrate(5000);
         }},
        {"average spin box",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             RowControl<QDoubleSpinBox>(&rForm, "Average bitrate [Mbit/s]", 2)->setValue(5.5);
             rExpected.SetVideoBitrate(5500);
         }},
        {"maximum spin box",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
             RowControl<QDoubleSpinBox>(&rForm, "Maximum bitrate [Mbit/s]", 2)->setValue(20.0);
             rExpected.SetVideoMaxBitrate(20000);
         }},
    };
    // Five sets times seven edits make 35 combinations; the count gives the summary line its share
    // of failures.
    int wrong = 0;
    for (const Stored& set : stored)
    {
        CodecConfigH264 config;
        for (const auto& [key, text] : set.options)
        {
            ASSERT_TRUE(config.SetOptionValue(key, text));
        }
        config = VyxGuiTest::WithOptions(config, {}, set.absent);
        for (const auto& [name, edit] : edits)
        {
            SCOPED_TRACE(std::string(set.name) + ", " + name);
            // Built anew from the untouched config, so edits do not add up.
            CodecConfigWidgetH264 form(config);
            CodecConfigH264 expected = config;
            edit(form, expected);
            const QMap<QString, QString> settings = VyxTest::Settings(form.GetConfig());
            EXPECT_EQ(VyxTest::Settings(expected), settings);
            wrong += settings != VyxTest::Settings(expected) ? 1 : 0;
        }
    }
    EXPECT_EQ(0, wrong) << "of " << std::size(stored) * edits.size();
}

namespace
{

// An option of the H.264 set as the settings map names it.
QString H264Key(const char* pKey)
{
    return QString("options/") + pKey;
}

// The keys beside each control are the settings that may change with it. Side effects have to be
// listed: the profile carries chroma, speed preset and both rates, while an average control has
// its own key alone because moving the average leaves the maximum as it is.
QList<VyxGuiTest::FormControl> H264FormControls()
{
    // Gives back a function that looks the control up in whichever form it is handed, since forms
    // are built and dropped during a run.
    auto row = [](const char* pLabel, int column = 1)
    { return [pLabel, column](QWidget& rForm) { return RowControl(&rForm, pLabel, column); }; };
    const QString rates[] = {H264Key("ffmedia_vbitrate"), H264Key("ffmedia_vmaxrate")};
    return {
        // the speed preset and chroma lists follow the profile; a new level or profile resets the rates
        {"profile",
         row("Profile"),
         {H264Key("ffmedia_profile"), H264Key("ffmedia_spreset"), H264Key("ffmedia_chroma"), rates[0],
          rates[1]}},
        {"level", row("Level"), {H264Key("ffmedia_level"), rates[0], rates[1]}},
        {"chroma", row("Chroma mode"), {H264Key("ffmedia_chroma")}},
        {"rate control", row("Bitrate mode"), {H264Key("ffmedia_rcmode")}},
        {"speed preset", row("Speed preset"), {H264Key("ffmedia_spreset")}},
        {"audio codec", row("Codec"), {H264Key("ffmedia_acodec")}},
        {"audio bit rate", row("Bitrate"), {H264Key("ffmedia_abitrate")}},
        {"average slider", row("Average bitrate [Mbit/s]"), {rates[0]}},
        {"average spin box", row("Average bitrate [Mbit/s]", 2), {rates[0]}},
        // the average never stays above the maximum
        {"maximum slider", row("Maximum bitrate [Mbit/s]"), {rates[1], rates[0]}},
        {"maximum spin box", row("Maximum bitrate [Mbit/s]", 2), {rates[1], rates[0]}},
        {"GOP distance", row("Distance between closed GOPs"), {H264Key("ffmedia_gopsize")}, true},
    };
}

// Starts from the default config, whose profile is High with rates of 12500 and 25000, so a set
// lists just what differs.
CodecConfigH264 H264Stored(const QList<QPair<QByteArray, QString>>& rOptions,
                           const QList<QByteArray>& rAbsent = {})
{
    return VyxGuiTest::WithOptions(CodecConfigH264(), rOptions, rAbsent);
}

} // namespace

// Visible outside the unnamed namespace, so its name has to differ from others in the linked
// program. The rows reach cases a control cannot show: 99999 above the range and 500 below it,
// which also puts the average over the maximum, unlisted numbers, and texts that are no plain
// whole number, such as 12.5e3.
QList<QPair<const char*, CodecConfigH264>> H264StoredSets()
{
    return {
        {"defaults", CodecConfigH264()},
        {"off-step", H264Stored({{"ffmedia_vbitrate", "1234"}, {"ffmedia_vmaxrate", "2345"}})},
        {"out of range",
         H264Stored(
             {{"ffmedia_vbitrate", "99999"}, {"ffmedia_vmaxrate", "500"}, {"ffmedia_gopsize", "200"}})},
        {"unlisted", H264Stored({{"ffmedia_level", "99"},
                                 {"ffmedia_profile", "2"},
                                 {"ffmedia_chroma", "5"},
                                 {"ffmedia_spreset", "9"},
                                 {"ffmedia_acodec", "3"},
                                 {"ffmedia_abitrate", "200"}})},
        {"unreadable", H264Stored({{"ffmedia_vbitrate", "12.5e3"},
                                   {"ffmedia_vmaxrate", "abc"},
                                   {"ffmedia_gopsize", ""},
                                   {"ffmedia_abitrate", "128 "}})},
        // level 1 and Baseline by the reading: a range below its minimum, so the rates cannot move
        {"unreadable level", H264Stored({{"ffmedia_level", "x"}, {"ffmedia_profile", "3.0"}})},
        {"missing", H264Stored({}, {"ffmedia_vbitrate", "ffmedia_vmaxrate", "ffmedia_gopsize",
                                    "ffmedia_spreset", "ffmedia_chroma", "ffmedia_level"})},
    };
}

// Every control edited once as a user does (keys, wheel, typing, clicks) on stored sets whose
// values the controls cannot all show: only the control's own setting and what follows from it
// change; tabbing through the form changes nothing.
TEST(CodecConfigWidgetH264, EveryUserEditChangesOnlyItsSetting)
{
    const QList<QPair<const char*, CodecConfigH264>> stored = H264StoredSets();
    const VyxGuiTest::FormTally tally = VyxGuiTest::EditEveryControlOnce(
        "H.264 form", stored, H264FormControls(),
        [](const CodecConfigH264& rConfig) { return std::make_unique<CodecConfigWidgetH264>(rConfig); });
    // Twelve controls on seven sets make 84 pairs, so passing 100 takes more than one edit on some
    // of them.
    EXPECT_LT(100, tally.edits);
}

// Escape after typing into a spin box, and the wheel over a control without the focus, change
// nothing.
TEST(CodecConfigWidgetH264, EscapeAndTheWheelWithoutFocusChangeNothing)
{
    EXPECT_EQ(0, VyxGuiTest::EscapeAndWheelChangeNothing(
                     "H.264 form", H264StoredSets(),
                     [](const CodecConfigH264& rConfig)
                     { return std::make_unique<CodecConfigWidgetH264>(rConfig); }));
}

// Keys and the wheel move a bit rate by its slider's or spin box's own step in their direction,
// from any stored rate: the slider counts kbit/s but steps by the box's 0.1 Mbit/s. The other rate
// stays as stored unless the average must stay at or below the maximum.
TEST(CodecConfigWidgetH264, KeysAndWheelStepTheBitratesInTheirDirection)
{
    // 24999 and 25000 start next to the upper end, 1049 and 1051 lie on either side of half a
    // step, and abc reads as 0, below the range.
    const struct
    {
        const char* average;
        const char* maximum;
    } stored[] = {
        {"12500", "25000"}, {"1234", "2345"}, {"24999", "25000"}, {"1049", "1051"}, {"abc", "25000"}};
    // A wheel notch is worth three slider steps of 100, hence 300, while a page is ten, 1000. The
    // box steps by a whole Mbit/s, and its page key by ten of them.
    const struct
    {
        const char* name;
        bool spin;
        bool wheel;
        Qt::Key key;
        int direction;
        int step; // kbit/s
    } moves[] = {
        {"Right", false, false, Qt::Key_Right, 1, 100},
        {"Up", false, false, Qt::Key_Up, 1, 100},
        {"PageUp", false, false, Qt::Key_PageUp, 1, 1000},
        {"Left", false, false, Qt::Key_Left, -1, 100},
        {"Down", false, false, Qt::Key_Down, -1, 100},
        {"PageDown", false, false, Qt::Key_PageDown, -1, 1000},
        {"wheel up", false, true, Qt::Key_unknown, 1, 300},
        {"wheel down", false, true, Qt::Key_unknown, -1, 300},
        {"box Up", true, false, Qt::Key_Up, 1, 1000},
        {"box Down", true, false, Qt::Key_Down, -1, 1000},
        {"box PageUp", true, false, Qt::Key_PageUp, 1, 10000},
        {"box wheel up", true, true, Qt::Key_unknown, 1, 1000},
        {"box wheel down", true, true, Qt::Key_unknown, -1, 1000},
    };
    int presses = 0;
    int wrong = 0;
    for (const auto& set : stored)
    {
        for (const auto& move : moves)
        {
            for (bool onMaximum : {false, true})
            {
                SCOPED_TRACE(std::string(set.average) + "/" + set.maximum + ", " + move.name +
                             (onMaximum ? ", maximum" : ", average"));
                CodecConfigWidgetH264 form(
                    H264Stored({{"ffmedia_vbitrate", set.average}, {"ffmedia_vmaxrate", set.maximum}}));
                form.show();
                // Focus is given only within the active window, and a wheel notch over a control
                // without focus changes nothing, so the form must be shown and activated before
                // setFocus().
                QApplication::setActiveWindow(&form);
                H264Controls c(form);
                QWidget* control = move.spin
                                       ? static_cast<QWidget*>(onMaximum ? c.maximumSpin : c.averageSpin)
                                       : static_cast<QWidget*>(onMaximum ? c.maximumSlider : c.averageSlider);
                const char* key = onMaximum ? "ffmedia_vmaxrate" : "ffmedia_vbitrate";
                const char* otherKey = onMaximum ? "ffmedia_vbitrate" : "ffmedia_vmaxrate";
                control->setFocus();
                // Five presses in a row test the later ones from a value the form itself stored,
                // no longer from the off-step start.
                for (int press = 0; press < 5; ++press)
                {
                    ++presses;
                    // Read afresh for each press, since the rate moves on and a lowered maximum
                    // can take the other rate along.
                    const QString before = Option(form, key);
                    const QString otherBefore = Option(form, otherKey);
                    // where the control starts: the slider at the rate, the box at its tenth
                    const int shown =
                        move.spin ? int(std::lround(static_cast<QDoubleSpinBox*>(control)->value() * 1000))
                                  : static_cast<QSlider*>(control)->value();
                    // the range, and for the average the stored maximum above it
                    const int lowest = 1000;
                    // An average cannot pass the stored maximum: with 1234 and 2345 it ends at
                    // 2345, although the slider's range goes on to 25000.
                    const int highest = onMaximum ? c.maximumSlider->maximum()
                                                  : std::min(c.averageSlider->maximum(), otherBefore.toInt());
                    if (move.wheel)
                    {
                        VyxGuiTest::WheelNotch(control, move.direction);
                    }
                    else
                    {
                        QTest::keyClick(control, move.key);
                    }
                    // toInt() gives 0 for a text that is no number, so abc counts as 0 here.
                    const int after = Option(form, key).toInt();
                    const int current = before.toInt();
                    // Looks at the shown value and the stored one, because they can differ: with
                    // abc the slider stands at 1000 while the stored rate counts as 0, and a step
                    // down is already at the lower end.
                    const bool atEnd = move.direction > 0 ? std::max(shown, current) >= highest
                                                          : std::min(shown, current) <= lowest;
                    bool right = true;
                    if (atEnd)
                    {
                        // stays, or goes to the end it is at
                        right = after == current || after == (move.direction > 0 ? highest : lowest);
                    }
                    else
                    {
                        const int moved = (after - before.toInt()) * move.direction;
                        // The rate has to land on a step of 100 or on an end of the range. The 50
                        // on top of the step leaves room for rounding: 1051 plus 100 is 1151, and
                        // a result of 1200 is 149 away from the start, within 150.
                        right = moved > 0 && std::abs(after - shown) <= move.step + 50 &&
                                (after % 100 == 0 || after == highest || after == lowest);
                    }
                    // the other rate: as stored, or the average lowered to a lower maximum
                    const bool otherRight =
                        Option(form, otherKey) == otherBefore ||
                        (onMaximum && Option(form, otherKey).toInt() == after && otherBefore.toInt() > after);
                    EXPECT_TRUE(right) << press << ": " << before.toStdString() << " -> " << after
                                       << " (shown " << shown << ")";
                    EXPECT_TRUE(otherRight) << press << ": " << otherBefore.toStdString() << " -> "
                                            << Option(form, otherKey).toStdString();
                    // Each press counts once, even when both rates are off. The total is 5 sets,
                    // 13 moves, 2 rates and 5 presses, 650.
                    wrong += right && otherRight ? 0 : 1;
                }
            }
        }
    }
    EXPECT_EQ(0, wrong) << "of " << presses;

    // the case that was seen: five steps up from 12500 kbit/s
    CodecConfigWidgetH264 form{CodecConfigH264()};
    H264Controls c(form);
    for (int press = 0; press < 5; ++press)
    {
        // Each press adds 100 kbit/s, so the average goes from 12500 to 13000 while the maximum
        // stays.
        QTest::keyClick(c.averageSlider, Qt::Key_Right);
    }
    EXPECT_EQ(QString("13000"), Option(form, "ffmedia_vbitrate"));
    EXPECT_EQ(13000, c.averageSlider->value());
    EXPECT_DOUBLE_EQ(13.0, c.averageSpin->value());
    EXPECT_EQ(QString("25000"), Option(form, "ffmedia_vmaxrate"));
}

// A setting the user did not change is settled only when one it depends on changed: a new
// profile or level resets both rates to that pair's maximum and half of it (an untouched box
// leaves its stored level or profile, even one it cannot show), the chroma and speed preset lists
// follow the profile, and the average never stays above a new maximum.
TEST(CodecConfigWidgetH264, UntouchedSettingsFollowOnlyWhatTheyDependOn)
{
    using Form = CodecConfigWidgetH264;
    // Settings missing from a case's list must come out as stored. One box step takes 25000 to
    // 24000 and leaves the unlisted level 99 in place. From High422 to High the chroma setting
    // falls back to 0, but speed preset 1 is on High's list and stays; from High to High10 the
    // speed preset is the one to change. An unlisted profile 2 stays stored when the level is
    // chosen, while the rates still go to 40000 and half of it.
    const std::vector<VyxGuiTest::EditCase<Form, CodecConfigH264>> cases = {
        {"unlisted level, maximum box down",
         H264Stored({{"ffmedia_level", "99"}}),
         [](Form& rForm) { QTest::keyClick(H264Controls(rForm).maximumSpin, Qt::Key_Down); },
         {{H264Key("ffmedia_vmaxrate"), "24000"}}},
        {"High422 to High: chroma settled, rates reset",
         H264Stored({{"ffmedia_profile", "6"},
                     {"ffmedia_chroma", "1"},
                     {"ffmedia_spreset", "1"},
                     {"ffmedia_vbitrate", "1234"},
                     {"ffmedia_vmaxrate", "2345"}}),
         [](Form& rForm)
         { ASSERT_TRUE(ChooseValue(H264Controls(rForm).profile, CodecConfigH264::eProfileHigh)); },
         {{H264Key("ffmedia_profile"), "3"},
          {H264Key("ffmedia_chroma"), "0"},
          {H264Key("ffmedia_vbitrate"), "12500"},
          {H264Key("ffmedia_vmaxrate"), "25000"}}},
        {"High to High10: speed preset settled, rates reset",
         CodecConfigH264(),
         [](Form& rForm)
         { ASSERT_TRUE(ChooseValue(H264Controls(rForm).profile, CodecConfigH264::eProfileHigh10)); },
         {{H264Key("ffmedia_profile"), "4"},
          {H264Key("ffmedia_spreset"), "1"},
          {H264Key("ffmedia_vbitrate"), "30000"},
          {H264Key("ffmedia_vmaxrate"), "60000"}}},
        {"unlisted profile, level to 3.0",
         H264Stored({{"ffmedia_profile", "2"}}),
         [](Form& rForm) { ASSERT_TRUE(ChooseValue(H264Controls(rForm).level, CodecConfigH264::eLevel3)); },
         {{H264Key("ffmedia_level"), "8"},
          {H264Key("ffmedia_vbitrate"), "20000"},
          {H264Key("ffmedia_vmaxrate"), "40000"}}},
        {"maximum typed below the average",
         CodecConfigH264(),
         [](Form& rForm) { VyxGuiTest::TypeNumberAsUser(H264Controls(rForm).maximumSpin, "10.0"); },
         {{H264Key("ffmedia_vbitrate"), "10000"}, {H264Key("ffmedia_vmaxrate"), "10000"}}},
    };
    VyxGuiTest::ExpectOnlyTheseChanges(cases, [](const CodecConfigH264& rConfig)
                                       { return std::make_unique<Form>(rConfig); });
}
