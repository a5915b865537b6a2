/*
 * Builds the settings form for a CodecConfigFFMedia, moves its controls and compares the config it
 * hands back with the one expected. Controls are found by their row label's text and a column: 0
 * for the label, 1 for the main control, 2 for the spin box beside a slider. Expected configs are
 * mostly copies of the starting one, changed through its own setters and compared as a settings
 * map, so an unwanted change shows too. Later tests pass stored configs, control finders and
 * permitted keys to shared helpers. Rates are stored in kbit/s; sliders count 10 kbit/s, spin
 * boxes show Mbit/s.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecConfigWidgetFFMedia.h"
#include "vyxgui/codec/tests/FormTestSupport.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::CodecConfigFFMedia;
using VyxGui::CodecConfigWidgetFFMedia;
using VyxGuiTest::ChooseValue;
using VyxGuiTest::RowControl;

namespace
{

// Passed as the form's options argument with no bit set, where other tests pass eHideStreamType or
// eSectionSpacers.
const int kBoth = 0;

// The Customized preset matters here, as a form on another preset keeps its setting controls
// disabled and a test could not use them as a user does. The values are those the constructor gave
// the config, such as an average of 1900 kbit/s, since Customized keeps what was set before it.
CodecConfigFFMedia Customized(bool video = true, bool audio = true)
{
    CodecConfigFFMedia config(VyxCore::eFormatTypeMPEG4, video, audio);
    config.SetUserPreset(CodecConfigFFMedia::eUserPresetCustomized);
    return config;
}

QStringList LabelTexts(const QWidget& form)
{
    QStringList texts;
    for (const QLabel* label : form.findChildren<QLabel*>())
    {
        texts << label->text();
    }
    return texts;
}

// Counts the spacers in the form's own layout that are 15 by 15 pixels with a minimum width and a
// fixed height policy. Items of nested layouts are not looked into, and widgets are skipped
// because spacerItem() gives null for them.
int FixedSpacers(const QWidget& form)
{
    int count = 0;
    for (int i = 0; i < form.layout()->count(); ++i)
    {
        if (QSpacerItem* spacer = form.layout()->itemAt(i)->spacerItem())
        {
            const bool fixed = spacer->sizeHint() == QSize(15, 15) &&
                               spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Minimum &&
                               spacer->sizePolicy().verticalPolicy() == QSizePolicy::Fixed;
            // A spacer of another size or policy adds 100, so it cannot pass for a right one: two
            // good spacers and a bad one give 102, which matches no expected count.
            count += fixed ? 1 : 100;
        }
    }
    return count;
}

} // namespace

// Goes from Customized to another preset and back. The edit made before the switch shows that a
// preset is applied on top of the edited config, not on the one the form was built with.
TEST(CodecConfigWidgetFFMedia, OnlyCustomizedOpensTheSettings)
{
    CodecConfigFFMedia config = Customized();
    config.SetVideoBitrates(8000, 9000);
    CodecConfigWidgetFFMedia form(config, true, true, kBoth);
    QComboBox* preset = RowControl<QComboBox>(&form, "Preset");
    QSlider* average = RowControl<QSlider>(&form, "Average bitrate [Mbit/s]");
    ASSERT_NE(nullptr, preset);
    ASSERT_NE(nullptr, average);
    // 8000 kbit/s is 800 of the slider's 10 kbit/s steps.
    EXPECT_EQ(800, average->value());
    for (QWidget* w : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        EXPECT_TRUE(w->isEnabled());
    }

    // 567 steps store 5670 kbit/s; as that is below the maximum of 9000, the maximum must not
    // move.
    average->setValue(567);
    EXPECT_EQ(5670, form.GetConfig().GetVideoAverageBitrate());
    EXPECT_EQ(9000, form.GetConfig().GetVideoMaximumBitrate());
    // A copy, taken before the preset changes the form's config, so that it can serve as the
    // starting point for the expected result.
    const CodecConfigFFMedia edited = form.GetConfig();

    ASSERT_TRUE(ChooseValue(preset, CodecConfigFFMedia::eUserPresetDailiesWeb));
    CodecConfigFFMedia expected = edited;
    expected.SetUserPreset(CodecConfigFFMedia::eUserPresetDailiesWeb);
    EXPECT_EQ(VyxTest::Settings(expected), VyxTest::Settings(form.GetConfig()));
    // every label and control but the preset row and the general header
    QList<QWidget*> open = {preset, RowControl<QLabel>(&form, "Preset", 0)};
    int checked = 0;
    for (QWidget* w : form.findChildren<QWidget*>())
    {
        // The search goes through all depths and so also meets inner parts such as a spin box's
        // line edit; the casts keep labels, combo boxes, sliders and spin boxes and pass over the
        // rest.
        QLabel* label = qobject_cast<QLabel*>(w);
        if (label != nullptr && label->text() == "General settings")
        {
            open << label;
        }
        if (label != nullptr || qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
        {
            ++checked;
            EXPECT_EQ(open.contains(w), w->isEnabled()) << w->metaObject()->className();
        }
    }
    // Twelve labels, five combo boxes, two sliders and three spin boxes. The exact count keeps the
    // loop from passing because it found too few widgets.
    EXPECT_EQ(22, checked);
    EXPECT_FALSE(RowControl<QComboBox>(&form, "Audio bitrate [Kbit/s]")->isEnabled());
    EXPECT_FALSE(RowControl<QLabel>(&form, "Stream type", 0)->isEnabled());

    ASSERT_TRUE(ChooseValue(preset, CodecConfigFFMedia::eUserPresetCustomized));
    EXPECT_TRUE(average->isEnabled());
    EXPECT_TRUE(RowControl<QSpinBox>(&form, "Distance between I-frames")->isEnabled());
}

// Customized keeps what the preset before it set; the form writes the same settings back, an
// automatic maximum bit rate and GOP size as their "Automatic" values.
TEST(CodecConfigWidgetFFMedia, CustomizedKeepsTheSettingsOfThePresetBefore)
{
    // What the config must hold after the switch to Customized, rates in kbit/s. A maximum of 0
    // and a GOP size of -1 are the automatic values; in the other rows the maximum is a tenth
    // above the average, as with 300 and 330.
    struct Case
    {
        CodecConfigFFMedia::UserPreset from;
        int average;
        int maximum;
        int gop;
    } cases[] = {
        {CodecConfigFFMedia::eUserPresetProxy, 1900, 0, -1},
        {CodecConfigFFMedia::eUserPresetDailiesWeb, 300, 330, 120},
        {CodecConfigFFMedia::eUserPresetDailies720p, 3500, 3850, 120},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.from));
        CodecConfigFFMedia config(VyxCore::eFormatTypeMPEG4, true, true);
        config.SetUserPreset(c.from);
        const CodecConfigFFMedia before = config;
        CodecConfigWidgetFFMedia form(config, true, true, kBoth);
        QComboBox* preset = RowControl<QComboBox>(&form, "Preset");
        ASSERT_NE(nullptr, preset);
        ASSERT_TRUE(ChooseValue(preset, CodecConfigFFMedia::eUserPresetCustomized));

        const CodecConfigFFMedia& chosen = form.GetConfig();
        EXPECT_EQ(CodecConfigFFMedia::eUserPresetCustomized, chosen.GetUserPreset());
        EXPECT_EQ(c.average, chosen.GetVideoAverageBitrate());
        EXPECT_EQ(c.maximum, chosen.GetVideoMaximumBitrate());
        EXPECT_EQ(c.gop, chosen.GetGopSize());
        EXPECT_EQ(before.GetVideoProfile(), chosen.GetVideoProfile());
        EXPECT_EQ(before.GetMediaFormat(), chosen.GetMediaFormat());
        EXPECT_EQ(before.GetAudioCodec(), chosen.GetAudioCodec());
        EXPECT_EQ(before.GetAudioBitrate(), chosen.GetAudioBitrate());
        QDoubleSpinBox* average = RowControl<QDoubleSpinBox>(&form, "Average bitrate [Mbit/s]", 2);
        // The expected text is made with the box's own locale, so the test holds with a decimal
        // comma as well as a point: 1900 becomes 1.90 or 1,90.
        EXPECT_EQ(average->locale().toString(c.average / 1000.0, 'f', 2), average->text());

        // a later edit keeps the average too
        QComboBox* profile = RowControl<QComboBox>(&form, "Profile");
        ASSERT_TRUE(ChooseValue(profile, mediacodecs::eVideoProfileHigh));
        // The new profile's rate range covers these averages and maxima, so changing it leaves
        // both rates alone.
        EXPECT_EQ(c.average, form.GetConfig().GetVideoAverageBitrate());
        EXPECT_EQ(c.maximum, form.GetConfig().GetVideoMaximumBitrate());
    }
}

// One edit of one control changes that setting only: the other controls keep the stored values
// even where those lie between the sliders' 10 kbit/s steps or outside a control's range, and so
// do the settings that no control shows. (A combo value missing from its list still gives way to
// the list's first item, as the forms do everywhere.)
TEST(CodecConfigWidgetFFMedia, AnEditChangesOnlyTheSettingEdited)
{
    struct Stored
    {
        const char* name;
        QList<QPair<QByteArray, QString>> options;
    };
    // Each row has something a careless write-back would lose: 1234 lies between slider steps 123
    // and 124, a GOP size of 200 is beyond its box, and speed preset and rate control mode have no
    // control on this form.
    const Stored stored[] = {
        {"1234/2345", {{"ffmedia_vbitrate", "1234"}, {"ffmedia_vmaxrate", "2345"}}},
        {"1235/auto", {{"ffmedia_vbitrate", "1235"}, {"ffmedia_vmaxrate", "0"}, {"ffmedia_gopsize", "7"}}},
        {"999/1001, gop 200",
         {{"ffmedia_vbitrate", "999"}, {"ffmedia_vmaxrate", "1001"}, {"ffmedia_gopsize", "200"}}},
        {"no maximum, no gop", {{"ffmedia_vbitrate", "4321"}}},
        {"slow x264, crf", {{"ffmedia_vbitrate", "1901"}, {"ffmedia_spreset", "7"}, {"ffmedia_rcmode", "3"}}},
    };
    using Edit = std::function<void(CodecConfigWidgetFFMedia&, CodecConfigFFMedia&)>;
    // Each entry changes one control on the form and makes the matching change on a plain config;
    // equal maps afterwards mean that nothing else moved. An ASSERT inside such a lambda returns
    // from the lambda, not from the test, so the loop below carries on after a failed choice.
    const QList<QPair<const char*, Edit>> edits = {
        {"audio bit rate",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             ASSERT_TRUE(ChooseValue(RowControl<QComboBox>(&rForm, "Audio bitrate [Kbit/s]"), 192));
             rExpected.SetAudioBitrate(192);
         }},
        {"audio codec",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             ASSERT_TRUE(
                 ChooseValue(RowControl<QComboBox>(&rForm, "Audio codec"), mediacodecs::eAudioCodecAC3));
             rExpected.SetAudioCodec(mediacodecs::eAudioCodecAC3);
         }},
        {"profile",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             ASSERT_TRUE(
                 ChooseValue(RowControl<QComboBox>(&rForm, "Profile"), mediacodecs::eVideoProfileHigh));
             rExpected.SetVideoProfile(mediacodecs::eVideoProfileHigh);
         }},
        {"I-frame distance",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             RowControl<QSpinBox>(&rForm, "Distance between I-frames")->setValue(30);
             rExpected.SetVideoGopSize(30);
         }},
        {"average slider",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             // 50 steps are 500 kbit/s. The raw option is set on the expected side because
             // SetVideoBitrates takes both rates, and the maximum has to keep its stored text or
             // stay absent.
             RowControl<QSlider>(&rForm, "Average bitrate [Mbit/s]")->setValue(50);
             // below every stored maximum: the maximum stays as stored, or absent
             rExpected.SetOptionValue("ffmedia_vbitrate", "500");
         }},
        {"average spin box",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             RowControl<QDoubleSpinBox>(&rForm, "Average bitrate [Mbit/s]", 2)->setValue(0.5);
             rExpected.SetOptionValue("ffmedia_vbitrate", "500");
         }},
        {"maximum slider",
         [](CodecConfigWidgetFFMedia& rForm, CodecConfigFFMedia& rExpected)
         {
             // 900 steps are 9000 kbit/s, well over the largest stored average of 4321, so the
             // average has no reason to follow.
             RowControl<QSlider>(&rForm, "Maximum bitrate [Mbit/s]")->setValue(900);
             // above every stored average
             rExpected.SetOptionValue("ffmedia_vmaxrate", "9000");
         }},
    };
    int wrong = 0;
    for (const Stored& set : stored)
    {
        CodecConfigFFMedia config = Customized();
        for (const auto& [key, text] : set.options)
        {
            ASSERT_TRUE(config.SetOptionValue(key, text));
        }
        for (const auto& [name, edit] : edits)
        {
            SCOPED_TRACE(std::string(set.name) + ", " + name);
            // A new form for each edit, built from the unchanged config, keeps one edit from
            // hiding or causing the result of the next.
            CodecConfigWidgetFFMedia form(config, true, true, kBoth);
            CodecConfigFFMedia expected = config;
            edit(form, expected);
            const QMap<QString, QString> settings = VyxTest::Settings(form.GetConfig());
            EXPECT_EQ(VyxTest::Settings(expected), settings);
            wrong += settings != VyxTest::Settings(expected) ? 1 : 0;
        }
    }
    EXPECT_EQ(0, wrong) << "of " << std::size(stored) * edits.size();
}

// Checks the spin boxes' special text: at its lowest value a box shows "Automatic" in place of the
// number, which for the GOP size is -1.
TEST(CodecConfigWidgetFFMedia, AutomaticAtTheMinimum)
{
    // the proxy preset leaves maximum bit rate and GOP size to the encoder
    CodecConfigWidgetFFMedia form(CodecConfigFFMedia(VyxCore::eFormatTypeMPEG4, true, true), true, true,
                                  kBoth);
    QDoubleSpinBox* maximum = RowControl<QDoubleSpinBox>(&form, "Maximum bitrate [Mbit/s]", 2);
    QDoubleSpinBox* average = RowControl<QDoubleSpinBox>(&form, "Average bitrate [Mbit/s]", 2);
    QSpinBox* gop = RowControl<QSpinBox>(&form, "Distance between I-frames");
    ASSERT_NE(nullptr, maximum);
    ASSERT_NE(nullptr, gop);
    EXPECT_EQ(QString("Automatic"), maximum->text());
    EXPECT_EQ(QString("Automatic"), gop->text());
    EXPECT_EQ(-1, gop->minimum());
    EXPECT_EQ(average->locale().toString(1.9, 'f', 2), average->text());
    // fixed at the row height, never narrower than 69 pixels
    EXPECT_EQ(15, maximum->maximumHeight());
    EXPECT_EQ(maximum->minimumSize(), maximum->maximumSize());
    EXPECT_LE(69, maximum->maximumWidth());
}

// Fixed sizes follow the font, at the desktop's size and at a large one: every label, header,
// spin box and combo box text shows whole, never smaller than the given sizes.
TEST(CodecConfigWidgetFFMedia, FixedSizeTextsShowWhole)
{
    const QFont desktop = QApplication::font();
    QFont large = desktop;
    large.setPointSizeF(desktop.pointSizeF() * 2);
    for (const QFont& font : {desktop, large})
    {
        SCOPED_TRACE(font.pointSizeF());
        QApplication::setFont(font);
        CodecConfigWidgetFFMedia form(CodecConfigFFMedia(VyxCore::eFormatTypeH264Stream, true, true), true,
                                      true, kBoth);
        form.show();
        // Lets the show and layout events run; until then the widgets do not have their final
        // widths and heights.
        QApplication::processEvents();
        int labels = 0;
        for (const QLabel* label : form.findChildren<QLabel*>())
        {
            ++labels;
            const QFontMetrics metrics = label->fontMetrics();
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
            EXPECT_LE(metrics.height(), label->contentsRect().height()) << label->text().toStdString();
            EXPECT_LE(189, label->width()) << label->text().toStdString();
            EXPECT_LE(15, label->height()) << label->text().toStdString();
        }
        EXPECT_EQ(12, labels);
        int spins = 0;
        for (const QAbstractSpinBox* box : form.findChildren<QAbstractSpinBox*>())
        {
            ++spins;
            // The text is drawn by the box's inner line edit, which is narrower than the box by
            // frame and buttons, so that is the width to compare.
            const QLineEdit* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(nullptr, edit);
            // the line edit keeps two pixels on either side of its text
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(box->text()) + 4, edit->width())
                << box->text().toStdString();
            EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
            EXPECT_LE(box->fontMetrics().height(), box->height()) << box->text().toStdString();
            EXPECT_LE(15, box->height());
        }
        EXPECT_EQ(3, spins);
        for (const QComboBox* box : form.findChildren<QComboBox*>())
        {
            EXPECT_LE(box->sizeHint().width(), box->width()) << box->currentText().toStdString();
            EXPECT_LE(box->fontMetrics().height(), box->height()) << box->currentText().toStdString();
            EXPECT_LE(117, box->width());
        }
    }
    // Later tests in the same process would otherwise lay out their forms with the doubled font.
    QApplication::setFont(desktop);
}

// The form's two flags decide which sections are built, whatever streams the config was made for:
// Customized() has both video and audio here.
TEST(CodecConfigWidgetFFMedia, SectionsFollowTheFlags)
{
    CodecConfigFFMedia config = Customized();
    // A rate between two slider steps: if the audio form wrote video settings back through a
    // slider, 12345 would lose its last digit.
    config.SetOptionValue("ffmedia_vbitrate", "12345");
    CodecConfigWidgetFFMedia audioOnly(config, false, true, kBoth);
    const QStringList texts = LabelTexts(audioOnly);
    for (const char* missing : {"Profile", "Bitrate settings", "Group of picture settings"})
    {
        EXPECT_FALSE(texts.contains(missing)) << missing;
    }
    EXPECT_TRUE(texts.contains("Audio settings"));
    ASSERT_TRUE(ChooseValue(RowControl<QComboBox>(&audioOnly, "Audio bitrate [Kbit/s]"), 192));
    EXPECT_EQ(192, audioOnly.GetConfig().GetAudioBitrate());
    EXPECT_EQ(QString("12345"), audioOnly.GetConfig().GetOptionValue("ffmedia_vbitrate"));

    CodecConfigWidgetFFMedia videoOnly(config, true, false, kBoth);
    EXPECT_FALSE(LabelTexts(videoOnly).contains("Audio settings"));
    EXPECT_TRUE(LabelTexts(videoOnly).contains("Group of picture settings"));
}

// Covers a stored value that the hidden box cannot show: it has to survive a preset change and a
// return to Customized, and yet give way once the box itself is changed.
TEST(CodecConfigWidgetFFMedia, HiddenStreamTypeIsStillWritten)
{
    // without video and audio the preset itself writes no stream type
    CodecConfigFFMedia config = Customized(false, false);
    config.SetOptionValue("ffmedia_format", "3");
    CodecConfigWidgetFFMedia form(config, false, false, CodecConfigWidgetFFMedia::eHideStreamType);
    QComboBox* streamType = RowControl<QComboBox>(&form, "Stream type");
    ASSERT_NE(nullptr, streamType);
    EXPECT_TRUE(streamType->isHidden());
    EXPECT_TRUE(RowControl<QLabel>(&form, "Stream type", 0)->isHidden());

    QComboBox* preset = RowControl<QComboBox>(&form, "Preset");
    ASSERT_TRUE(ChooseValue(preset, CodecConfigFFMedia::eUserPresetProxy));
    EXPECT_EQ(QString("3"), form.GetConfig().GetOptionValue("ffmedia_format"));
    // the box shows the list's first item for the unlisted 3; untouched, it leaves 3 as stored
    ASSERT_TRUE(ChooseValue(preset, CodecConfigFFMedia::eUserPresetCustomized));
    EXPECT_EQ(QString("3"), form.GetConfig().GetOptionValue("ffmedia_format"));
    EXPECT_EQ(0, streamType->currentIndex());
    // a host that sets the hidden box has it written
    streamType->addItem("mpg", 2);
    // A combo box signals when its index really changes; this one stands at 0, so moving to 1
    // reaches the form.
    streamType->setCurrentIndex(1);
    EXPECT_EQ(QString("0"), form.GetConfig().GetOptionValue("ffmedia_format"));
}

// The video part brings two spacers and the audio part one, so both together give three. The last
// row leaves out eSectionSpacers and expects none.
TEST(CodecConfigWidgetFFMedia, SectionSpacers)
{
    const struct
    {
        bool video, audio;
        int options, spacers;
    } cases[] = {
        {true, true, CodecConfigWidgetFFMedia::eSectionSpacers, 3},
        {true, false, CodecConfigWidgetFFMedia::eSectionSpacers, 2},
        {false, true, CodecConfigWidgetFFMedia::eSectionSpacers, 1},
        {true, true, CodecConfigWidgetFFMedia::eHideStreamType, 0},
    };
    for (const auto& c : cases)
    {
        CodecConfigWidgetFFMedia form(Customized(), c.video, c.audio, c.options);
        EXPECT_EQ(c.spacers, FixedSpacers(form)) << c.video << c.audio << c.options;
    }
}

// The stored texts are the two ends of a 32-bit int, where turning kbit/s into slider steps or
// Mbit/s could overflow. The controls must stand at the matching end of their range instead; what
// is stored is not checked here.
TEST(CodecConfigWidgetFFMedia, HugeStoredBitrateShowsClamped)
{
    CodecConfigFFMedia config = Customized();
    config.SetOptionValue("ffmedia_vbitrate", "2147483647");
    config.SetOptionValue("ffmedia_vmaxrate", "-2147483648");
    CodecConfigWidgetFFMedia form(config, true, true, kBoth);
    QSlider* average = RowControl<QSlider>(&form, "Average bitrate [Mbit/s]");
    QSlider* maximum = RowControl<QSlider>(&form, "Maximum bitrate [Mbit/s]");
    EXPECT_EQ(average->maximum(), average->value());
    EXPECT_EQ(maximum->minimum(), maximum->value());
    EXPECT_EQ(RowControl<QDoubleSpinBox>(&form, "Average bitrate [Mbit/s]", 2)->maximum(),
              RowControl<QDoubleSpinBox>(&form, "Average bitrate [Mbit/s]", 2)->value());
}

namespace
{

QString FFMediaKey(const char* pKey)
{
    return QString("options/") + pKey;
}

// Names each control, how to find it and the settings that may change with it. The preset entry
// has "*" in place of single keys, because a preset can rewrite many settings at once; elsewhere
// the list has to include side effects, such as the average lowered by a new maximum.
QList<VyxGuiTest::FormControl> FFMediaFormControls()
{
    // Returns a finder, not a widget, since the helper builds forms of its own to search. The
    // label is kept as a bare pointer, which holds because string literals are passed.
    auto row = [](const char* pLabel, int column = 1)
    { return [pLabel, column](QWidget& rForm) { return RowControl(&rForm, pLabel, column); }; };
    const QString average = FFMediaKey("ffmedia_vbitrate");
    const QString maximum = FFMediaKey("ffmedia_vmaxrate");
    return {
        {"preset", row("Preset"), {"*"}},
        {"stream type", row("Stream type"), {FFMediaKey("ffmedia_format")}},
        // the rates' range follows the profile
        {"profile", row("Profile"), {FFMediaKey("ffmedia_profile"), average, maximum}},
        {"average slider", row("Average bitrate [Mbit/s]"), {average}},
        {"average spin box", row("Average bitrate [Mbit/s]", 2), {average}},
        // the average never stays above the maximum
        {"maximum slider", row("Maximum bitrate [Mbit/s]"), {maximum, average}},
        {"maximum spin box", row("Maximum bitrate [Mbit/s]", 2), {maximum, average}},
        {"I-frame distance", row("Distance between I-frames"), {FFMediaKey("ffmedia_gopsize")}, true},
        {"audio codec", row("Audio codec"), {FFMediaKey("ffmedia_acodec")}},
        {"audio bit rate", row("Audio bitrate [Kbit/s]"), {FFMediaKey("ffmedia_abitrate")}},
    };
}

// Starts from Customized so that the controls are enabled, then sets the given options and takes
// out the absent ones.
CodecConfigFFMedia FFMediaStored(const QList<QPair<QByteArray, QString>>& rOptions,
                                 const QList<QByteArray>& rAbsent = {})
{
    return VyxGuiTest::WithOptions(Customized(), rOptions, rAbsent);
}

} // namespace

// Stands outside the unnamed namespace, so the name must stay unique in the linked program. The
// sets cover values that controls cannot show as they are: 1234 between steps, -5 below the range,
// an unlisted audio codec 9, text such as 1.5k that is no whole number, and options missing
// altogether.
QList<QPair<const char*, CodecConfigFFMedia>> FFMediaStoredSets()
{
    return {
        {"customized", FFMediaStored({{"ffmedia_vmaxrate", "3000"}, {"ffmedia_gopsize", "60"}})},
        {"off-step", FFMediaStored({{"ffmedia_vbitrate", "1234"}, {"ffmedia_vmaxrate", "2345"}})},
        {"out of range",
         FFMediaStored(
             {{"ffmedia_vbitrate", "-5"}, {"ffmedia_vmaxrate", "99999999"}, {"ffmedia_gopsize", "200"}})},
        {"unlisted", FFMediaStored({{"ffmedia_profile", "2"},
                                    {"ffmedia_acodec", "9"},
                                    {"ffmedia_abitrate", "200"},
                                    {"ffmedia_format", "3"},
                                    {"ffmedia_vmaxrate", "5000"}})},
        {"unreadable",
         FFMediaStored({{"ffmedia_vbitrate", "1.5k"}, {"ffmedia_gopsize", "abc"}, {"ffmedia_vmaxrate", ""}})},
        {"missing",
         FFMediaStored({}, {"ffmedia_vbitrate", "ffmedia_abitrate", "ffmedia_acodec", "ffmedia_profile"})},
    };
}

// Every control edited once as a user does (keys, wheel, typing) on stored sets whose values the
// controls cannot all show: only the control's own setting and what follows from it change;
// tabbing through the form changes nothing.
TEST(CodecConfigWidgetFFMedia, EveryUserEditChangesOnlyItsSetting)
{
    const QList<QPair<const char*, CodecConfigFFMedia>> stored = FFMediaStoredSets();
    const VyxGuiTest::FormTally tally = VyxGuiTest::EditEveryControlOnce(
        "Media encoder form", stored, FFMediaFormControls(),
        [](const CodecConfigFFMedia& rConfig)
        { return std::make_unique<CodecConfigWidgetFFMedia>(rConfig, true, true, kBoth); });
    // Ten controls on six sets make 60 pairs, so a tally above 100 means that more than one edit
    // was tried on some of them.
    EXPECT_LT(100, tally.edits);
}

// Escape after typing into a spin box, and the wheel over a control without the focus, change
// nothing.
TEST(CodecConfigWidgetFFMedia, EscapeAndTheWheelWithoutFocusChangeNothing)
{
    EXPECT_EQ(0, VyxGuiTest::EscapeAndWheelChangeNothing(
                     "Media encoder form", FFMediaStoredSets(),
                     [](const CodecConfigFFMedia& rConfig)
                     { return std::make_unique<CodecConfigWidgetFFMedia>(rConfig, true, true, kBoth); }));
}

// Shown numbers in the process's own locale and in a German desktop's.
using CodecConfigWidgetFFMediaShown = VyxTest::InTypingLocales<>;
VYX_IN_TYPING_LOCALES(CodecConfigWidgetFFMediaShown);

// A setting the user did not change is settled by the set's rules only when one it depends on
// changed: the average never stays above a new maximum, and a new profile brings rates above its
// range down.
TEST_P(CodecConfigWidgetFFMediaShown, UntouchedSettingsFollowOnlyWhatTheyDependOn)
{
    using Form = CodecConfigWidgetFFMedia;
    auto maximumSpin = [](Form& rForm)
    { return RowControl<QDoubleSpinBox>(&rForm, "Maximum bitrate [Mbit/s]", 2); };
    // Each case holds a start, one user action and the complete list of settings that may differ
    // afterwards. In the first, one key press takes the average from 1900 to 1910, one slider
    // step, and the oversized maximum stays as stored. Typing a maximum of 3.00 under an average
    // of 5000 brings both to 3000, while raising 6000 by one box step to 7000 leaves an average of
    // -5 alone, as it is still below the maximum.
    const std::vector<VyxGuiTest::EditCase<Form, CodecConfigFFMedia>> cases = {
        {"maximum beyond the range, average moved",
         FFMediaStored({{"ffmedia_vmaxrate", "99999999"}}),
         [](Form& rForm)
         { QTest::keyClick(RowControl<QSlider>(&rForm, "Average bitrate [Mbit/s]"), Qt::Key_Right); },
         {{"options/ffmedia_vbitrate", "1910"}}},
        {"maximum beyond the range, profile to High",
         FFMediaStored({{"ffmedia_vmaxrate", "99999999"}}),
         [](Form& rForm) {
             // The profile does bound the maximum, so 99999999 comes down to the top of High's
             // range, 62500000 kbit/s; the average of 1900 lies inside it and is not listed.
             ASSERT_TRUE(
                 ChooseValue(RowControl<QComboBox>(&rForm, "Profile"), mediacodecs::eVideoProfileHigh));
         },
         {{"options/ffmedia_profile", "3"}, {"options/ffmedia_vmaxrate", "62500000"}}},
        {"profile to High 10, whose range is empty",
         FFMediaStored({{"ffmedia_vmaxrate", "3000"}}),
         [](Form& rForm) {
             // With an empty range no rate fits, so both go to 0.
             ASSERT_TRUE(
                 ChooseValue(RowControl<QComboBox>(&rForm, "Profile"), mediacodecs::eVideoProfileHigh10));
         },
         {{"options/ffmedia_profile", "4"},
          {"options/ffmedia_vbitrate", "0"},
          {"options/ffmedia_vmaxrate", "0"}}},
        {"maximum typed below the average",
         FFMediaStored({{"ffmedia_vbitrate", "5000"}, {"ffmedia_vmaxrate", "6000"}}),
         [maximumSpin](Form& rForm) { VyxGuiTest::TypeNumberAsUser(maximumSpin(rForm), "3.00"); },
         {{"options/ffmedia_vbitrate", "3000"}, {"options/ffmedia_vmaxrate", "3000"}}},
        {"average below the range, maximum raised",
         FFMediaStored({{"ffmedia_vbitrate", "-5"}, {"ffmedia_vmaxrate", "6000"}}),
         [maximumSpin](Form& rForm) { QTest::keyClick(maximumSpin(rForm), Qt::Key_Up); },
         {{"options/ffmedia_vmaxrate", "7000"}}},
        {"unlisted audio, I-frame distance typed",
         FFMediaStored({{"ffmedia_acodec", "9"}, {"ffmedia_abitrate", "200"}}),
         [](Form& rForm)
         { VyxGuiTest::TypeNumberAsUser(RowControl<QSpinBox>(&rForm, "Distance between I-frames"), "50"); },
         {{"options/ffmedia_gopsize", "50"}}},
    };
    VyxGuiTest::ExpectOnlyTheseChanges(cases, [](const CodecConfigFFMedia& rConfig)
                                       { return std::make_unique<Form>(rConfig, true, true, kBoth); });
}
