#include "vyxgui/codec/CodecConfigWidgetH264.h"

#include <QLabel>
#include <QSlider>

#include "vyxgui/ComboBox.h"
#include "vyxgui/ConfigGridLayout.h"
#include "vyxgui/DoubleSpinBox.h"
#include "vyxgui/SpinBox.h"
#include "vyxgui/codec/CodecFormSupport_p.h"
#include "vyxgui/codec/FillCombo.h"

namespace VyxGui
{

namespace
{

// The set keeps kbit/s; the spin boxes show Mbit/s with one decimal.
const double kSpinUnit = 1000.0;
// Slider steps in kbit/s: one tenth of a Mbit/s, and a whole one per page.
const int kSliderStep = 100;
const int kSliderPageStep = 1000;

// Rounded, not truncated: 32.3 x 1000 is 32299.99... in binary.
int KbitFromSpin(const DoubleSpinBox* pSpinBox)
{
    return int(pSpinBox->value() * kSpinUnit + 0.5);
}

} // namespace

using VyxCore::CodecConfigH264;

CodecConfigWidgetH264::CodecConfigWidgetH264(const CodecConfigH264& rConfig, QWidget* parent)
    : QWidget(parent), mProfileBox(new ComboBox(this)), mLevelBox(new ComboBox(this)),
      mChromaBox(new ComboBox(this)), mRateControlBox(new ComboBox(this)),
      mSpeedPresetBox(new ComboBox(this)), mAudioCodecBox(new ComboBox(this)),
      mAudioBitrateBox(new ComboBox(this)), mAverageSlider(new QSlider(Qt::Horizontal, this)),
      mMaximumSlider(new QSlider(Qt::Horizontal, this)), mAverageSpin(new DoubleSpinBox(this)),
      mMaximumSpin(new DoubleSpinBox(this)), mGopSizeBox(new SpinBox(this)), mConfig(rConfig)
{
    // A typed bit rate counts when confirmed: each keystroke would be settled against the other
    // rate and rewrite the box under the cursor.
    for (DoubleSpinBox* spin : {mAverageSpin, mMaximumSpin})
    {
        spin->setDecimals(1);
        spin->setKeyboardTracking(false);
    }
    // The sliders count kbit/s, yet a rate is kept in the boxes' 0.1 Mbit/s steps: a key or wheel
    // step smaller than that would be rounded away (or back below where it started).
    for (QSlider* slider : {mAverageSlider, mMaximumSlider})
    {
        slider->setSingleStep(kSliderStep);
        slider->setPageStep(kSliderPageStep);
    }
    BuildLayout();
    Connect();
    UpdateGui();
    new CodecForm::ControlGuard<VyxCore::CodecConfigH264>(this, mConfig, [this] { UpdateGui(); });
}

void CodecConfigWidgetH264::BuildLayout()
{
    auto label = [this](const char* pText) { return new QLabel(tr(pText), this); };

    ConfigGridLayout* grid = new ConfigGridLayout(this);
    grid->AddHeader(label("Video settings"));
    grid->AddRow(label("Profile"), mProfileBox);
    grid->AddRow(label("Level"), mLevelBox);
    grid->AddRow(label("Chroma mode"), mChromaBox);
    grid->AddSpace();
    grid->AddRow(label("Bitrate mode"), mRateControlBox);
    grid->AddRow(label("Average bitrate [Mbit/s]"), mAverageSlider, mAverageSpin);
    grid->AddRow(label("Maximum bitrate [Mbit/s]"), mMaximumSlider, mMaximumSpin);
    grid->AddRow(label("Speed preset"), mSpeedPresetBox);
    grid->AddSpace();
    grid->AddRow(label("Distance between closed GOPs"), mGopSizeBox);
    grid->AddSpace();
    grid->AddHeader(label("Audio settings"));
    grid->AddRow(label("Codec"), mAudioCodecBox);
    grid->AddRow(label("Bitrate"), mAudioBitrateBox);
    grid->AddStretch();
}

void CodecConfigWidgetH264::Connect()
{
    for (ComboBox* box : {mProfileBox, mLevelBox})
    {
        connect(box, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetH264::UpdateBitrates);
    }
    for (ComboBox* box : {mChromaBox, mRateControlBox, mSpeedPresetBox, mAudioCodecBox, mAudioBitrateBox})
    {
        connect(box, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetH264::UpdateConfig);
    }
    connect(mGopSizeBox, &QSpinBox::valueChanged, this, &CodecConfigWidgetH264::UpdateConfig);
    for (QSlider* slider : {mAverageSlider, mMaximumSlider})
    {
        connect(slider, &QSlider::valueChanged, this, &CodecConfigWidgetH264::UpdateSpins);
    }
    for (DoubleSpinBox* spin : {mAverageSpin, mMaximumSpin})
    {
        connect(spin, &QDoubleSpinBox::valueChanged, this, &CodecConfigWidgetH264::UpdateSliders);
    }
}

int CodecConfigWidgetH264::Option(const char* pKey) const
{
    return mConfig.GetOptionValue(pKey).toInt();
}

void CodecConfigWidgetH264::SetSliderRange(QSlider* pSlider, int minimum, int maximum)
{
    CodecForm::SetRangeBlocked(pSlider, minimum, maximum);
}
void CodecConfigWidgetH264::SetDoubleSpinRange(DoubleSpinBox* pSpinBox, double minimum, double maximum)
{
    CodecForm::SetRangeBlocked(pSpinBox, minimum, maximum);
}
void CodecConfigWidgetH264::SetSpinRange(SpinBox* pSpinBox, int minimum, int maximum)
{
    CodecForm::SetRangeBlocked(pSpinBox, minimum, maximum);
}
void CodecConfigWidgetH264::SetDoubleSpinValue(DoubleSpinBox* pSpinBox, double value)
{
    CodecForm::SetValueBlocked(pSpinBox, value);
}
void CodecConfigWidgetH264::SetSliderValue(QSlider* pSlider, int value)
{
    CodecForm::SetValueBlocked(pSlider, value);
}
void CodecConfigWidgetH264::SetSpinValue(SpinBox* pSpinBox, int value)
{
    CodecForm::SetValueBlocked(pSpinBox, value);
}

void CodecConfigWidgetH264::UpdateGui()
{
    // only the average bit rate mode is steered by bit rates
    const bool bitrates = Option("ffmedia_rcmode") == CodecConfigH264::eRateAverageBitrate;
    mAverageSlider->setEnabled(bitrates);
    mMaximumSlider->setEnabled(bitrates);
    mAverageSpin->setEnabled(bitrates);
    mMaximumSpin->setEnabled(bitrates);

    FillCombo(mProfileBox, mConfig.GetVideoProfileList(), Option("ffmedia_profile"));
    FillCombo(mLevelBox, mConfig.GetVideoLevelList(), Option("ffmedia_level"));
    FillCombo(mChromaBox, mConfig.GetChromaModeList(), Option("ffmedia_chroma"));
    FillCombo(mRateControlBox, mConfig.GetVideoRateControlModeList(), Option("ffmedia_rcmode"));
    FillCombo(mSpeedPresetBox, mConfig.GetVideoSpeedPresetList(), Option("ffmedia_spreset"));
    FillCombo(mAudioCodecBox, mConfig.GetAudioCodecList(), Option("ffmedia_acodec"));
    FillCombo(mAudioBitrateBox, mConfig.GetAudioBitrateList(), Option("ffmedia_abitrate"));

    const VyxCore::CodecConfig::Range range = mConfig.GetBitrateRange();
    SetSliderRange(mAverageSlider, range.first, range.second);
    SetSliderRange(mMaximumSlider, range.first, range.second);
    SetDoubleSpinRange(mAverageSpin, range.first / kSpinUnit, range.second / kSpinUnit);
    SetDoubleSpinRange(mMaximumSpin, range.first / kSpinUnit, range.second / kSpinUnit);
    const VyxCore::CodecConfig::Range gopRange = mConfig.GetGopSizeRange();
    SetSpinRange(mGopSizeBox, gopRange.first, gopRange.second);

    const int average = Option("ffmedia_vbitrate");
    const int maximum = Option("ffmedia_vmaxrate");
    SetDoubleSpinValue(mAverageSpin, average / kSpinUnit);
    SetDoubleSpinValue(mMaximumSpin, maximum / kSpinUnit);
    SetSliderValue(mAverageSlider, average);
    SetSliderValue(mMaximumSlider, maximum);
    SetSpinValue(mGopSizeBox, Option("ffmedia_gopsize"));
    mShown.Record({mProfileBox, mLevelBox, mChromaBox, mRateControlBox, mSpeedPresetBox, mAudioCodecBox,
                   mAudioBitrateBox, mAverageSlider, mMaximumSlider, mAverageSpin, mMaximumSpin,
                   mGopSizeBox});
}

void CodecConfigWidgetH264::KeepChromaWithinProfile()
{
    CodecForm::KeepWithinList(mConfig.GetChromaModeList(), Option("ffmedia_chroma"),
                              [this](int chroma)
                              { mConfig.SetChromaMode(static_cast<CodecConfigH264::ChromaMode>(chroma)); });
}

void CodecConfigWidgetH264::UpdateConfig()
{
    // Only settings whose controls the user changed are written (see CodecForm::ShownControls);
    // profile and level go through UpdateBitrates. The spin boxes, not the sliders, carry the bit
    // rates; the set itself keeps the average at or below the maximum.
    if (mShown.Changed(mChromaBox))
    {
        mConfig.SetChromaMode(static_cast<CodecConfigH264::ChromaMode>(ComboBoxValue(mChromaBox)));
    }
    if (mShown.Changed(mRateControlBox))
    {
        mConfig.SetVideoRateControlMode(
            static_cast<CodecConfigH264::VideoRateControlMode>(ComboBoxValue(mRateControlBox)));
    }
    if (mShown.Changed(mSpeedPresetBox))
    {
        mConfig.SetVideoSpeedPreset(
            static_cast<CodecConfigH264::VideoSpeedPreset>(ComboBoxValue(mSpeedPresetBox)));
    }
    if (mShown.Changed(mAudioCodecBox))
    {
        mConfig.SetAudioCodec(static_cast<CodecConfigH264::AudioCodec>(ComboBoxValue(mAudioCodecBox)));
    }
    if (mShown.Changed(mAudioBitrateBox))
    {
        mConfig.SetAudioBitrate(static_cast<CodecConfigH264::AudioBitrate>(ComboBoxValue(mAudioBitrateBox)));
    }
    if (mShown.AnyChanged({mAverageSpin, mAverageSlider}))
    {
        mConfig.SetVideoBitrate(KbitFromSpin(mAverageSpin));
    }
    if (mShown.AnyChanged({mMaximumSpin, mMaximumSlider}))
    {
        mConfig.SetVideoMaxBitrate(KbitFromSpin(mMaximumSpin));
    }
    if (mShown.Changed(mGopSizeBox))
    {
        mConfig.SetGopSize(mGopSizeBox->value());
    }
    UpdateGui();
}

void CodecConfigWidgetH264::UpdateSpins()
{
    // only a moved slider passes its value on, so that the other pair keeps the stored rate
    if (mShown.Changed(mAverageSlider))
    {
        SetDoubleSpinValue(mAverageSpin, mAverageSlider->value() / kSpinUnit);
    }
    if (mShown.Changed(mMaximumSlider))
    {
        SetDoubleSpinValue(mMaximumSpin, mMaximumSlider->value() / kSpinUnit);
    }
    UpdateConfig();
}

void CodecConfigWidgetH264::UpdateSliders()
{
    if (mShown.Changed(mAverageSpin))
    {
        SetSliderValue(mAverageSlider, KbitFromSpin(mAverageSpin));
    }
    if (mShown.Changed(mMaximumSpin))
    {
        SetSliderValue(mMaximumSlider, KbitFromSpin(mMaximumSpin));
    }
    UpdateConfig();
}

void CodecConfigWidgetH264::UpdateBitrates()
{
    // An untouched box leaves its stored level or profile (even one it cannot show); the rates
    // follow the pair stored then.
    if (mShown.Changed(mProfileBox))
    {
        mConfig.SetVideoProfile(static_cast<CodecConfigH264::VideoProfile>(ComboBoxValue(mProfileBox)));
        KeepChromaWithinProfile();
    }
    if (mShown.Changed(mLevelBox))
    {
        mConfig.SetVideoLevel(static_cast<CodecConfigH264::VideoLevel>(ComboBoxValue(mLevelBox)));
    }
    const int maximum = mConfig.CalculateBitrateRangeMax(
        static_cast<CodecConfigH264::VideoLevel>(Option("ffmedia_level")),
        static_cast<CodecConfigH264::VideoProfile>(Option("ffmedia_profile")));
    // The maximum first: the average is capped at the stored maximum.
    mConfig.SetVideoMaxBitrate(maximum);
    mConfig.SetVideoBitrate(maximum / 2);
    UpdateGui();
}

} // namespace VyxGui
