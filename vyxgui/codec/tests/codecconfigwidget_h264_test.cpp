#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecConfigWidgetH264.h"
#include "vyxgui/codec/tests/FormTestSupport.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::CodecConfigH264;
using VyxGui::CodecConfigWidgetH264;
using VyxGuiTest::ChooseText;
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
