#include "vyxgui/codec/CodecConfigWidgetMPEG2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <initializer_list>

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

// Sliders move in steps of 10 kbit/s, spin boxes show Mbit/s; the set keeps bit/s.
const int kSliderStep = 10000;
const double kSpinUnit = 1000000.0;
const int kConstantBitrate = 1;
const int kOpenGops = 1;

int SliderFromBitrate(int bitrate)
{
    return bitrate / kSliderStep;
}

double SpinFromBitrate(int bitrate)
{
    return bitrate / kSpinUnit;
}

} // namespace

using CodecForm::SetRangeBlocked;
using CodecForm::SetValueBlocked;

CodecConfigWidgetMPEG2::CodecConfigWidgetMPEG2(const VyxCore::CodecConfigMPEG2& rConfig, QWidget* parent)
    : QWidget(parent), mConfig(rConfig), mPresetBox(new ComboBox(this)), mProfileBox(new ComboBox(this)),
      mLevelBox(new ComboBox(this)), mChromaBox(new ComboBox(this)), mBitrateModeBox(new ComboBox(this)),
      mAverageSlider(new QSlider(Qt::Horizontal, this)), mAverageSpin(new DoubleSpinBox(this)),
      mMaximumSlider(new QSlider(Qt::Horizontal, this)), mMaximumSpin(new DoubleSpinBox(this)),
      mMinimumSlider(new QSlider(Qt::Horizontal, this)), mMinimumSpin(new DoubleSpinBox(this)),
      mGopStructureLine(new QLineEdit(this)), mPFramesSlider(new QSlider(Qt::Horizontal, this)),
      mPFramesSpin(new SpinBox(this)), mBFramesSlider(new QSlider(Qt::Horizontal, this)),
      mBFramesSpin(new SpinBox(this)), mIFramesOnlyBox(new QCheckBox(this)), mGopModeBox(new ComboBox(this)),
      mClosedGopDistanceBox(new SpinBox(this)), mDcPrecisionBox(new ComboBox(this)),
      mMsPrecisionBox(new ComboBox(this)), mAudioBox(new ComboBox(this)), mShownPreset(0)
{
    mGopStructureLine->setReadOnly(true);
    // A typed bit rate counts when confirmed: each keystroke would be settled against the other
    // rates and rewrite the box under the cursor.
    for (DoubleSpinBox* spin : {mAverageSpin, mMaximumSpin, mMinimumSpin})
    {
        spin->setKeyboardTracking(false);
    }
    BuildLayout();
    Connect();
    UpdateGui();
}

void CodecConfigWidgetMPEG2::BuildLayout()
{
    auto label = [this](const char* pText) { return new QLabel(tr(pText), this); };

    ConfigGridLayout* grid = new ConfigGridLayout(this);
    grid->AddHeader(label("Presets"));
    grid->AddRow(label("Current preset"), mPresetBox);
    grid->AddHeader(label("Video settings"));
    grid->AddRow(label("Profile"), mProfileBox);
    grid->AddRow(label("Level"), mLevelBox);
    grid->AddRow(label("Chroma mode"), mChromaBox);
    grid->AddSpace();
    grid->AddRow(label("Bitrate mode"), mBitrateModeBox);
    grid->AddRow(label("Average bitrate [Mbit/s]"), mAverageSlider, mAverageSpin);
    grid->AddRow(label("Maximum bitrate [Mbit/s]"), mMaximumSlider, mMaximumSpin);
    grid->AddRow(label("Minimum bitrate [Mbit/s]"), mMinimumSlider, mMinimumSpin);
    grid->AddSpace();
    grid->AddRow(label("GOP structure"), mGopStructureLine);
    grid->AddRow(label("No. of P-frames between I-frames"), mPFramesSlider, mPFramesSpin);
    grid->AddRow(label("No. of B-frames between I/P-frames"), mBFramesSlider, mBFramesSpin);
    grid->AddRow(label("Only I-frames"), mIFramesOnlyBox);
    grid->AddRow(label("GOP mode"), mGopModeBox);
    grid->AddRow(label("Distance between closed GOPs"), mClosedGopDistanceBox);
    grid->AddSpace();
    grid->AddRow(label("DC coefficient precision"), mDcPrecisionBox);
    grid->AddRow(label("Motion search precision"), mMsPrecisionBox);
    grid->AddSpace();
    grid->AddHeader(label("Audio settings"));
    grid->AddRow(label("Audio compression"), mAudioBox);
    grid->AddStretch();
}

void CodecConfigWidgetMPEG2::Connect()
{
    for (ComboBox* box : {mPresetBox, mProfileBox, mLevelBox, mChromaBox, mBitrateModeBox, mGopModeBox,
                          mDcPrecisionBox, mMsPrecisionBox, mAudioBox})
    {
        connect(box, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetMPEG2::UpdateConfig);
    }
    for (QSlider* slider : {mAverageSlider, mMaximumSlider, mMinimumSlider, mPFramesSlider, mBFramesSlider})
    {
        connect(slider, &QSlider::valueChanged, this, &CodecConfigWidgetMPEG2::UpdateSpins);
    }
    for (DoubleSpinBox* spin : {mAverageSpin, mMaximumSpin, mMinimumSpin})
    {
        connect(spin, &QDoubleSpinBox::valueChanged, this, &CodecConfigWidgetMPEG2::UpdateSliders);
    }
    for (SpinBox* spin : {mPFramesSpin, mBFramesSpin})
    {
        connect(spin, &QSpinBox::valueChanged, this, &CodecConfigWidgetMPEG2::UpdateSliders);
    }
    connect(mIFramesOnlyBox, &QCheckBox::stateChanged, this, &CodecConfigWidgetMPEG2::UpdateConfig);
    connect(mClosedGopDistanceBox, &QSpinBox::valueChanged, this, &CodecConfigWidgetMPEG2::UpdateConfig);
}

void CodecConfigWidgetMPEG2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateGopStructureText();
}

void CodecConfigWidgetMPEG2::SetSliderRange(QSlider* pSlider, int minimum, int maximum)
{
    SetRangeBlocked(pSlider, minimum, maximum);
}
void CodecConfigWidgetMPEG2::SetDoubleSpinRange(DoubleSpinBox* pSpinBox, double minimum, double maximum)
{
    SetRangeBlocked(pSpinBox, minimum, maximum);
}
void CodecConfigWidgetMPEG2::SetSpinRange(SpinBox* pSpinBox, int minimum, int maximum)
{
    SetRangeBlocked(pSpinBox, minimum, maximum);
}
void CodecConfigWidgetMPEG2::SetSliderValue(QSlider* pSlider, int value)
{
    SetValueBlocked(pSlider, value);
}
void CodecConfigWidgetMPEG2::SetDoubleSpinValue(DoubleSpinBox* pSpinBox, double value)
{
    SetValueBlocked(pSpinBox, value);
}
void CodecConfigWidgetMPEG2::SetSpinValue(SpinBox* pSpinBox, int value)
{
    SetValueBlocked(pSpinBox, value);
}

void CodecConfigWidgetMPEG2::UpdateGui()
{
    const bool noPreset = mConfig.GetPreset() == VyxCore::CodecConfigMPEG2::NO_PRESET;
    const int gopN = mConfig.GetGopN();
    const int gopM = mConfig.GetGopM();

    mPresetBox->setEnabled(!mConfig.GetPresetList().isEmpty());
    for (QWidget* control : std::initializer_list<QWidget*>{
             mProfileBox, mLevelBox, mChromaBox, mBitrateModeBox, mAverageSlider, mAverageSpin,
             mIFramesOnlyBox, mGopModeBox, mDcPrecisionBox, mMsPrecisionBox, mAudioBox})
    {
        control->setEnabled(noPreset);
    }
    const bool limits = noPreset && mConfig.GetBitrateMode() != kConstantBitrate;
    for (QWidget* control :
         std::initializer_list<QWidget*>{mMaximumSlider, mMaximumSpin, mMinimumSlider, mMinimumSpin})
    {
        control->setEnabled(limits);
    }
    const bool frames = noPreset && gopN != 1;
    for (QWidget* control :
         std::initializer_list<QWidget*>{mPFramesSlider, mPFramesSpin, mBFramesSlider, mBFramesSpin})
    {
        control->setEnabled(frames);
    }
    mClosedGopDistanceBox->setEnabled(noPreset && mConfig.GetClosedGopInterval() != 0);

    const struct
    {
        QSlider* slider;
        DoubleSpinBox* spin;
        VyxCore::CodecConfig::Range range;
        int bitrate;
    } bitrates[] = {
        {mAverageSlider, mAverageSpin, mConfig.GetAverageBitrateRange(), mConfig.GetAverageBitrate()},
        {mMaximumSlider, mMaximumSpin, mConfig.GetMaxBitrateRange(), mConfig.GetMaxBitrate()},
        {mMinimumSlider, mMinimumSpin, mConfig.GetMinBitrateRange(), mConfig.GetMinBitrate()},
    };
    for (const auto& pair : bitrates)
    {
        SetSliderRange(pair.slider, SliderFromBitrate(pair.range.first),
                       SliderFromBitrate(pair.range.second));
        SetDoubleSpinRange(pair.spin, SpinFromBitrate(pair.range.first), SpinFromBitrate(pair.range.second));
    }
    const VyxCore::CodecConfig::Range pRange = mConfig.GetPFramesRange();
    SetSliderRange(mPFramesSlider, pRange.first, pRange.second);
    SetSpinRange(mPFramesSpin, pRange.first, pRange.second);
    const VyxCore::CodecConfig::Range bRange = mConfig.GetBFramesRange();
    SetSliderRange(mBFramesSlider, bRange.first, bRange.second);
    SetSpinRange(mBFramesSpin, bRange.first, bRange.second);
    const VyxCore::CodecConfig::Range distanceRange = mConfig.GetClosedGopIntervalRange();
    SetSpinRange(mClosedGopDistanceBox, distanceRange.first, distanceRange.second);

    FillCombo(mPresetBox, mConfig.GetPresetList(), mConfig.GetPreset());
    mShownPreset = ComboBoxValue(mPresetBox);
    FillCombo(mProfileBox, mConfig.GetProfileList(), mConfig.GetProfile());
    FillCombo(mLevelBox, mConfig.GetLevelList(), mConfig.GetLevel());
    FillCombo(mChromaBox, mConfig.GetChromaFormatList(), mConfig.GetChromaFormat());
    FillCombo(mBitrateModeBox, mConfig.GetBitrateModeList(), mConfig.GetBitrateMode());
    FillCombo(mGopModeBox, mConfig.GetGopModeList(), mConfig.GetClosedGopInterval() == 0 ? kOpenGops : 0);
    FillCombo(mDcPrecisionBox, mConfig.GetDcPrecisionList(), mConfig.GetDcPrecision());
    FillCombo(mMsPrecisionBox, mConfig.GetMsPrecisionList(), mConfig.GetMsPrecision());
    FillCombo(mAudioBox, mConfig.GetAudioBitrateList(), mConfig.GetAudioBitrate());

    for (const auto& pair : bitrates)
    {
        SetSliderValue(pair.slider, SliderFromBitrate(pair.bitrate));
        SetDoubleSpinValue(pair.spin, SpinFromBitrate(pair.bitrate));
    }

    UpdateGopStructureText();

    // Stored N and M may come from outside the ranges: computed wide, the controls clamp.
    const int pFrames = gopM > 0 ? CodecForm::ClampToInt(qint64(gopN) / gopM - 1) : 0;
    const int bFrames = CodecForm::ClampToInt(qint64(gopM) - 1);
    SetSliderValue(mPFramesSlider, pFrames);
    SetSpinValue(mPFramesSpin, pFrames);
    SetSliderValue(mBFramesSlider, bFrames);
    SetSpinValue(mBFramesSpin, bFrames);

    mIFramesOnlyBox->blockSignals(true);
    mIFramesOnlyBox->setChecked(gopN == 1);
    mIFramesOnlyBox->blockSignals(false);
    SetSpinValue(mClosedGopDistanceBox, mConfig.GetClosedGopInterval());
    mShownGop = {mPFramesSlider->value(), mBFramesSlider->value(), mIFramesOnlyBox->isChecked(),
                 ComboBoxValue(mGopModeBox), mClosedGopDistanceBox->value()};
}

void CodecConfigWidgetMPEG2::UpdateGopStructureText()
{
    const QString text = mGopStructureLine->fontMetrics().elidedText(
        mConfig.GetGopStructure(), Qt::ElideRight, mGopStructureLine->width() - 3);
    mGopStructureLine->setText(text);
}

void CodecConfigWidgetMPEG2::UpdateConfig()
{
    mConfig.SetProfile(ComboBoxValue(mProfileBox));
    mConfig.SetLevel(ComboBoxValue(mLevelBox));
    mConfig.SetChromaFormat(ComboBoxValue(mChromaBox));
    mConfig.SetBitrateMode(ComboBoxValue(mBitrateModeBox));

    // the sliders, not the spin boxes, carry the bit rates
    mConfig.SetBitrates(mMinimumSlider->value() * kSliderStep, mMaximumSlider->value() * kSliderStep,
                        mAverageSlider->value() * kSliderStep);

    // The GOP and the closed-GOP distance are written only when one of their controls changed:
    // the frame counts cannot show every stored N and M (N no multiple of M, M of 0, counts
    // beyond their ranges), nor the distance box a distance beyond its range.
    const int pFrames = mPFramesSlider->value();
    const int bFrames = mBFramesSlider->value();
    if (pFrames != mShownGop.pFrames || bFrames != mShownGop.bFrames ||
        mIFramesOnlyBox->isChecked() != mShownGop.iFramesOnly)
    {
        mConfig.SetGopN((pFrames + 1) * (bFrames + 1));
        mConfig.SetGopM(bFrames + 1);
        if (mIFramesOnlyBox->isChecked())
        {
            mConfig.SetGopN(1);
            mConfig.SetGopM(1);
        }
        else if (mConfig.GetGopN() == 1)
        {
            mConfig.SetGopN(15);
            mConfig.SetGopM(3);
        }
    }

    const int gopMode = ComboBoxValue(mGopModeBox);
    if (gopMode != mShownGop.gopMode || mClosedGopDistanceBox->value() != mShownGop.distance)
    {
        mConfig.SetClosedGopInterval(mClosedGopDistanceBox->value());
        if (gopMode != 0)
        {
            mConfig.SetClosedGopInterval(0);
        }
        else if (mConfig.GetClosedGopInterval() == 0)
        {
            mConfig.SetClosedGopInterval(1);
        }
    }

    mConfig.SetDcPrecision(ComboBoxValue(mDcPrecisionBox));
    mConfig.SetMsPrecision(ComboBoxValue(mMsPrecisionBox));
    mConfig.SetAudioBitrate(ComboBoxValue(mAudioBox));

    // Re-applying the shown "None" would send a set that left its preset back to the defaults.
    const int preset = ComboBoxValue(mPresetBox);
    if (preset != mShownPreset)
    {
        mConfig.SetPreset(preset);
    }
    UpdateGui();
}

void CodecConfigWidgetMPEG2::UpdateSpins()
{
    SetDoubleSpinValue(mAverageSpin, mAverageSlider->value() * kSliderStep / kSpinUnit);
    SetDoubleSpinValue(mMaximumSpin, mMaximumSlider->value() * kSliderStep / kSpinUnit);
    SetDoubleSpinValue(mMinimumSpin, mMinimumSlider->value() * kSliderStep / kSpinUnit);
    SetSpinValue(mPFramesSpin, mPFramesSlider->value());
    SetSpinValue(mBFramesSpin, mBFramesSlider->value());
    UpdateConfig();
}

void CodecConfigWidgetMPEG2::UpdateSliders()
{
    SetSliderValue(mAverageSlider, int(mAverageSpin->value() * kSpinUnit / kSliderStep + 0.5));
    SetSliderValue(mMaximumSlider, int(mMaximumSpin->value() * kSpinUnit / kSliderStep + 0.5));
    SetSliderValue(mMinimumSlider, int(mMinimumSpin->value() * kSpinUnit / kSliderStep + 0.5));
    SetSliderValue(mPFramesSlider, mPFramesSpin->value());
    SetSliderValue(mBFramesSlider, mBFramesSpin->value());
    UpdateConfig();
}

} // namespace VyxGui
