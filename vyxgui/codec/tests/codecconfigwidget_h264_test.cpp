#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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
    QSlider* averageSlider;
    QDoubleSpinBox* averageSpin;
    QSlider* maximumSlider;
    QDoubleSpinBox* maximumSpin;
    QSpinBox* gopSize;
};

QString Option(const CodecConfigWidgetH264& form, const char* key)
{
    return form.GetConfig().GetOptionValue(key);
}

// The set as a stored file without the given option keys would give it.
CodecConfigH264 H264SetWithout(const CodecConfigH264& rConfig, const QList<QByteArray>& rKeys)
{
    struct Access : CodecConfigH264
    {
        using CodecConfig::RemoveOptionValue;
    } access;
    static_cast<CodecConfigH264&>(access) = rConfig;
    for (const QByteArray& key : rKeys)
    {
        access.RemoveOptionValue(key);
    }
    return access;
}

} // namespace

TEST(CodecConfigWidgetH264, ProfileOrLevelResetsBothBitrates)
{
    CodecConfigWidgetH264 form{CodecConfigH264()};
    H264Controls c(form);
    ASSERT_NE(nullptr, c.profile);
    EXPECT_EQ(QString("High"), c.profile->currentText());
    EXPECT_EQ(12500, c.averageSlider->value());
    EXPECT_EQ(12.5, c.averageSpin->value());
    EXPECT_EQ(1, c.averageSpin->decimals());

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
        c.maximumSlider->setValue(c.maximumSlider->minimum());
        ASSERT_TRUE(ChooseText(step.box, step.choice));
        EXPECT_EQ(QString::number(step.average), Option(form, "ffmedia_vbitrate")) << step.choice;
        EXPECT_EQ(QString::number(step.maximum), Option(form, "ffmedia_vmaxrate")) << step.choice;
        EXPECT_EQ(step.maximum, c.maximumSlider->maximum()) << step.choice;
        EXPECT_EQ(step.average, c.averageSlider->value()) << step.choice;
        EXPECT_EQ(step.maximum / 1000.0, c.maximumSpin->value()) << step.choice;
    }
}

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

TEST(CodecConfigWidgetH264, SliderStoresTenthsOfMegabitAndSnaps)
{
    CodecConfigWidgetH264 form{CodecConfigH264()};
    H264Controls c(form);
    ASSERT_TRUE(ChooseText(c.profile, "High10"));
    c.averageSlider->setValue(32345);
    EXPECT_EQ(QString("32300"), Option(form, "ffmedia_vbitrate"));
    EXPECT_EQ(32300, c.averageSlider->value());
    EXPECT_DOUBLE_EQ(32.3, c.averageSpin->value());

    // a typed value counts once confirmed
    c.maximumSpin->setFocus();
    QTest::keyClick(c.maximumSpin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c.maximumSpin, "40.7");
    QTest::keyClick(c.maximumSpin, Qt::Key_Return);
    EXPECT_EQ(QString("40700"), Option(form, "ffmedia_vmaxrate"));
    EXPECT_EQ(40700, c.maximumSlider->value());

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
    EXPECT_EQ(QString("abc"), Option(form, "ffmedia_vbitrate"));
}

// One edit of one control changes that setting only: the bit rates stay as stored where they lie
// between the spin boxes' 0.1 Mbit/s steps, and so does a GOP distance outside its box's range or
// a setting that is absent. (A combo value missing from its list still gives way to the list's
// first item, as the forms do everywhere.)
TEST(CodecConfigWidgetH264, AnEditChangesOnlyTheSettingEdited)
{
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
    const QList<QPair<const char*, Edit>> edits = {
        {"audio bit rate",
         [](CodecConfigWidgetH264& rForm, CodecConfigH264& rExpected)
         {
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
    int wrong = 0;
    for (const Stored& set : stored)
    {
        CodecConfigH264 config;
        for (const auto& [key, text] : set.options)
        {
            ASSERT_TRUE(config.SetOptionValue(key, text));
        }
        config = H264SetWithout(config, set.absent);
        for (const auto& [name, edit] : edits)
        {
            SCOPED_TRACE(std::string(set.name) + ", " + name);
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
