#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "vyxcore/codec/tests/CodecTestSupport.h"
#include "vyxgui/codec/CodecConfigWidgetJPEG2000.h"
#include "vyxgui/codec/CodecConfigWidgetMOV.h"
#include "vyxgui/codec/tests/FormTestSupport.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxCore::CodecConfigJPEG2000;
using VyxCore::CodecConfigMOV;
using VyxGui::CodecConfigWidgetJPEG2000;
using VyxGui::CodecConfigWidgetMOV;
using VyxGuiTest::RowControl;

namespace
{

template <typename T> T* WithText(const QWidget& form, const char* text)
{
    for (T* widget : form.findChildren<T*>())
    {
        if (widget->text() == text)
        {
            return widget;
        }
    }
    return nullptr;
}

QString CodeStreamSize(const CodecConfigWidgetJPEG2000& form)
{
    return form.GetConfig().GetEffectValue("jp2kratecontrol", "codestreamsize");
}

} // namespace

TEST(CodecConfigWidgetJPEG2000, NoLimitDisablesTheBitRate)
{
    CodecConfigWidgetJPEG2000 form{CodecConfigJPEG2000()};
    QRadioButton* limit = WithText<QRadioButton>(form, "Limit the maximum bit rate to");
    QRadioButton* noLimit = WithText<QRadioButton>(form, "No limit");
    ASSERT_NE(nullptr, limit);
    ASSERT_NE(nullptr, noLimit);
    QSpinBox* bitRate = RowControl<QSpinBox>(&form, "Limit the maximum bit rate to");
    QSpinBox* editLag = RowControl<QSpinBox>(&form, "Edit lag");
    ASSERT_NE(nullptr, bitRate);
    ASSERT_NE(nullptr, editLag);
    EXPECT_TRUE(limit->isChecked());
    EXPECT_TRUE(bitRate->isEnabled());
    EXPECT_EQ(250, bitRate->value());
    EXPECT_EQ(QString("250 Mbps"), bitRate->text());
    EXPECT_EQ(1, bitRate->minimum());
    EXPECT_EQ(400, bitRate->maximum());
    EXPECT_EQ(7, editLag->minimum());
    EXPECT_EQ(12, editLag->maximum());

    noLimit->click();
    EXPECT_FALSE(bitRate->isEnabled());
    EXPECT_EQ(QString("1"), form.GetConfig().GetValue("constant_no_limit"));
    EXPECT_EQ(QString("-1"), CodeStreamSize(form));

    // the bit rate is still passed on, yet the size stays unlimited
    editLag->setValue(9);
    EXPECT_EQ(QString("9"), form.GetConfig().GetOptionValue("flowdisplaylag"));
    EXPECT_EQ(QString("250"), form.GetConfig().GetValue("constant_bit_rate"));
    EXPECT_EQ(QString("-1"), CodeStreamSize(form));

    limit->click();
    EXPECT_TRUE(bitRate->isEnabled());
    bitRate->setValue(100);
    EXPECT_EQ(QString::number(CodecConfigJPEG2000::ConvertBitRateToStreamSize(100, 24.0)),
              CodeStreamSize(form));

    WithText<QCheckBox>(form, "Irreversible color transform")->click();
    EXPECT_FALSE(form.GetConfig().GetIrreversibleColorTransform());
}

TEST(CodecConfigWidgetJPEG2000, LoadedValuesOutsideTheRangesShowClamped)
{
    CodecConfigJPEG2000 config;
    config.SetValue("constant_bit_rate", "500");
    config.SetValue("constant_no_limit", "1");
    config.SetOptionValue("flowdisplaylag", "3");
    CodecConfigWidgetJPEG2000 form(config);
    EXPECT_EQ(400, RowControl<QSpinBox>(&form, "Limit the maximum bit rate to")->value());
    EXPECT_EQ(7, RowControl<QSpinBox>(&form, "Edit lag")->value());
    EXPECT_TRUE(WithText<QRadioButton>(form, "No limit")->isChecked());
    EXPECT_EQ(VyxTest::Settings(config), VyxTest::Settings(form.GetConfig()));
}

TEST(CodecConfigWidgetMOV, HiddenChunkSizeAndClampedFallback)
{
    CodecConfigMOV config;
    config.SetSidecarChunkSize(-5);
    config.SetSidecarFallbackDuration(24);
    CodecConfigWidgetMOV form(config);
    QSpinBox* chunkSize = RowControl<QSpinBox>(&form, "Reference file write chunk size (bytes)");
    QSpinBox* dataRate = RowControl<QSpinBox>(&form, "Reference file write data rate (bytes/sec)");
    QSpinBox* fallback = RowControl<QSpinBox>(&form, "Reference file fallback duration (hours)");
    ASSERT_NE(nullptr, chunkSize);
    EXPECT_TRUE(chunkSize->isHidden());
    EXPECT_TRUE(RowControl<QLabel>(&form, "Reference file write chunk size (bytes)", 0)->isHidden());
    EXPECT_EQ(QString("No limit"), chunkSize->text());
    EXPECT_EQ(QString("No rate-control"), dataRate->text());
    EXPECT_EQ(12, fallback->value());
    EXPECT_EQ(24, form.GetConfig().GetSidecarFallbackDuration());

    // untouched, the boxes leave what they cannot show as stored
    RowControl<QCheckBox>(&form, "Generate reference file")->click();
    EXPECT_TRUE(form.GetConfig().IsEnableWriteSidecar());
    EXPECT_EQ(24, form.GetConfig().GetSidecarFallbackDuration());
    EXPECT_EQ(-5, form.GetConfig().GetSidecarChunkSize());
    // a change from what the box shows is stored
    fallback->setValue(11);
    EXPECT_EQ(11, form.GetConfig().GetSidecarFallbackDuration());

    dataRate->setValue(1000000);
    EXPECT_EQ(1000000, form.GetConfig().GetSidecarDataRate());
    QComboBox* captions = RowControl<QComboBox>(&form, "Closed caption track");
    ASSERT_TRUE(VyxGuiTest::ChooseValue(captions, 708));
    EXPECT_EQ(708, form.GetConfig().GetClosedCaptionTrackType());
}
