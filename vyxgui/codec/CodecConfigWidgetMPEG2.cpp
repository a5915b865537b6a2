/*
 * Presents an MPEG-2 parameter set as a form whose controls depend on each other, and keeps form
 * and set in step. Combo boxes, the check box and the closed GOP distance report straight to
 * UpdateConfig, while a slider or its paired spin box first passes its value to its partner
 * through UpdateSpins or UpdateSliders. UpdateConfig writes what differs from the states in
 * mShown, adjusts settings that depend on it, and ends in UpdateGui. UpdateGui sets enabled
 * states, ranges, lists and values from mConfig, in that order, and records the result. The
 * setters block signals so that refilling does not start another round.
 */
#include "vyxgui/codec/CodecConfigWidgetMPEG2.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <initializer_list>
#include <utility>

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
// A double, so that dividing an int bit rate by it keeps the fraction.
const double kSpinUnit = 1000000.0;
const int kConstantBitrate = 1;
// The GOP mode has no setting of its own here: UpdateGui derives it from the closed GOP interval,
// where 0 selects this value and anything else selects 0.
const int kOpenGops = 1;
// SetBitrates writes all three rates; the form takes over only those that follow from an edit.
const char* const kAverageKey = "mpegvc_averagebitrate";
const char* const kMaximumKey = "mpegvc_maxbitrate";
const char* const kMinimumKey = "mpegvc_minbitrate";

// Integer division drops what lies between steps: 4567890 bit/s gives position 456, which stands
// for 4560000. UpdateConfig therefore reads a rate back from its slider only after an edit.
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

// The controls are created in the initializer list, so BuildLayout, Connect and UpdateGui can use
// them without null checks. The guard comes last because it searches the form's children once,
// when it is made.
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
      mMsPrecisionBox(new ComboBox(this)), mAudioBox(new ComboBox(this))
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
    new CodecForm::ControlGuard<VyxCore::CodecConfigMPEG2>(this, mConfig, [this] { UpdateGui(); });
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

// Paired controls go through UpdateSpins or UpdateSliders rather than straight to UpdateConfig,
// which reads the sliders for rates and frame counts: a typed value has to reach its slider first.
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

// The text was cut to the old width, so it is cut anew from the full structure in mConfig; a wider
// line then shows more of it.
void CodecConfigWidgetMPEG2::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateGopStructureText();
}

// Signals are blocked in the range setters too, since a narrower range can move the current value.
// The resulting valueChanged would start UpdateConfig while UpdateGui is still halfway through.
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
// A value outside the control's range is clamped, so the matching range has to be set first.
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

// Refills the whole form from mConfig. Ranges and lists are read again each time because they can
// change with the profile and level. The order counts: ranges before values, and the record after
// everything else.
void CodecConfigWidgetMPEG2::UpdateGui()
{
    const bool noPreset = mConfig.GetPreset() == VyxCore::CodecConfigMPEG2::NO_PRESET;
    const int gopN = mConfig.GetGopN();
    const int gopM = mConfig.GetGopM();

    // Does not depend on noPreset: with a preset in force the other controls are disabled, and
    // this box is the way back out.
    mPresetBox->setEnabled(!mConfig.GetPresetList().isEmpty());
    for (QWidget* control : std::initializer_list<QWidget*>{
             mProfileBox, mLevelBox, mChromaBox, mBitrateModeBox, mAverageSlider, mAverageSpin,
             mIFramesOnlyBox, mGopModeBox, mDcPrecisionBox, mMsPrecisionBox, mAudioBox})
    {
        control->setEnabled(noPreset);
    }
    // With a constant bit rate the two limits cannot be edited; the average remains the rate to
    // set.
    const bool limits = noPreset && mConfig.GetBitrateMode() != kConstantBitrate;
    for (QWidget* control :
         std::initializer_list<QWidget*>{mMaximumSlider, mMaximumSpin, mMinimumSlider, mMinimumSpin})
    {
        control->setEnabled(limits);
    }
    // N of 1 means I-frames only, which leaves no P- or B-frame counts to choose.
    const bool frames = noPreset && gopN != 1;
    for (QWidget* control :
         std::initializer_list<QWidget*>{mPFramesSlider, mPFramesSpin, mBFramesSlider, mBFramesSpin})
    {
        control->setEnabled(frames);
    }
    // An interval of 0 stands for open GOPs, where a distance has no meaning.
    mClosedGopDistanceBox->setEnabled(noPreset && mConfig.GetClosedGopInterval() != 0);

    // Ranges and rates are read once and used by two loops, the first setting ranges, the second
    // values.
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
        // A range ending at 15000000 bit/s ends at 1500 on the slider and at 15.0 in the spin box.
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
    FillCombo(mProfileBox, mConfig.GetProfileList(), mConfig.GetProfile());
    FillCombo(mLevelBox, mConfig.GetLevelList(), mConfig.GetLevel());
    FillCombo(mChromaBox, mConfig.GetChromaFormatList(), mConfig.GetChromaFormat());
    FillCombo(mBitrateModeBox, mConfig.GetBitrateModeList(), mConfig.GetBitrateMode());
    // Turns the interval into a list value: 0 shows the open mode, while an interval of 4 shows
    // the mode with value 0 and leaves the 4 to the distance box.
    FillCombo(mGopModeBox, mConfig.GetGopModeList(), mConfig.GetClosedGopInterval() == 0 ? kOpenGops : 0);
    FillCombo(mDcPrecisionBox, mConfig.GetDcPrecisionList(), mConfig.GetDcPrecision());
    FillCombo(mMsPrecisionBox, mConfig.GetMsPrecisionList(), mConfig.GetMsPrecision());
    FillCombo(mAudioBox, mConfig.GetAudioBitrateList(), mConfig.GetAudioBitrate());

    for (const auto& pair : bitrates)
    {
        // The slider shows the step at or below the stored rate, the spin box the rate itself, to
        // its number of decimals. The two may differ slightly until one of them is edited.
        SetSliderValue(pair.slider, SliderFromBitrate(pair.bitrate));
        SetDoubleSpinValue(pair.spin, SpinFromBitrate(pair.bitrate));
    }

    UpdateGopStructureText();

    // Stored N and M may come from outside the ranges: computed wide, the controls clamp.
    const int pFrames = gopM > 0 ? CodecForm::ClampToInt(qint64(gopN) / gopM - 1) : 0;
    // With N 15 and M 3 the form shows 15 / 3 - 1 = 4 P-frames and 3 - 1 = 2 B-frames. N 16 also
    // gives 4, as the division drops the remainder, yet 16 stays stored while the frame controls
    // are left alone.
    const int bFrames = CodecForm::ClampToInt(qint64(gopM) - 1);
    SetSliderValue(mPFramesSlider, pFrames);
    SetSpinValue(mPFramesSpin, pFrames);
    SetSliderValue(mBFramesSlider, bFrames);
    SetSpinValue(mBFramesSpin, bFrames);

    // Setting the check would otherwise emit stateChanged and run UpdateConfig before the new
    // states are recorded.
    mIFramesOnlyBox->blockSignals(true);
    mIFramesOnlyBox->setChecked(gopN == 1);
    mIFramesOnlyBox->blockSignals(false);
    SetSpinValue(mClosedGopDistanceBox, mConfig.GetClosedGopInterval());
    // Last step, after every range and value is in place: a control altered after this would look
    // like a user's edit in the next UpdateConfig.
    mShown.Record({mPresetBox,      mProfileBox,           mLevelBox,       mChromaBox,
                   mBitrateModeBox, mAverageSlider,        mAverageSpin,    mMaximumSlider,
                   mMaximumSpin,    mMinimumSlider,        mMinimumSpin,    mPFramesSlider,
                   mPFramesSpin,    mBFramesSlider,        mBFramesSpin,    mIFramesOnlyBox,
                   mGopModeBox,     mClosedGopDistanceBox, mDcPrecisionBox, mMsPrecisionBox,
                   mAudioBox});
}

// Elides from the set's text, not from the line's, which may already be shortened. The 3 pixels
// taken off the width keep the text a little short of the line's full width.
void CodecConfigWidgetMPEG2::UpdateGopStructureText()
{
    const QString text = mGopStructureLine->fontMetrics().elidedText(
        mConfig.GetGopStructure(), Qt::ElideRight, mGopStructureLine->width() - 3);
    mGopStructureLine->setText(text);
}

// Carries edits into mConfig in order of dependence: profile, level and chroma, then the rate mode
// and rates, the GOP, the precisions and audio, and finally the preset.
void CodecConfigWidgetMPEG2::UpdateConfig()
{
    using VyxCore::CodecConfigMPEG2;
    // Only settings whose controls the user changed are written (see CodecForm::ShownControls),
    // and those that follow from them: the level, chroma and DC precision lists follow the
    // profile, the rates' range the profile and level, the average the limits and the mode.
    const bool profileChanged = mShown.Changed(mProfileBox);
    // The profile, level and mode changes are kept in flags because the rates further down have to
    // be settled again after any of them.
    const bool levelChanged = mShown.Changed(mLevelBox);
    const bool modeChanged = mShown.Changed(mBitrateModeBox);
    if (profileChanged)
    {
        mConfig.SetProfile(ComboBoxValue(mProfileBox));
    }
    if (levelChanged)
    {
        mConfig.SetLevel(ComboBoxValue(mLevelBox));
    }
    else if (profileChanged)
    {
        // The user left the level alone, but the new profile may not offer it. SetProfile has
        // already run, so GetLevelList gives the new list, and the setter is called only if the
        // stored level is not in it.
        CodecForm::KeepWithinList(mConfig.GetLevelList(), mConfig.GetLevel(),
                                  [this](int level) { mConfig.SetLevel(level); });
    }
    if (mShown.Changed(mChromaBox))
    {
        mConfig.SetChromaFormat(ComboBoxValue(mChromaBox));
    }
    else if (profileChanged)
    {
        CodecForm::KeepWithinList(mConfig.GetChromaFormatList(), mConfig.GetChromaFormat(),
                                  [this](int format) { mConfig.SetChromaFormat(format); });
    }
    if (modeChanged)
    {
        mConfig.SetBitrateMode(ComboBoxValue(mBitrateModeBox));
    }

    // The sliders, not the spin boxes, carry the bit rates.
    const bool averageChanged = mShown.AnyChanged({mAverageSlider, mAverageSpin});
    const bool maximumChanged = mShown.AnyChanged({mMaximumSlider, mMaximumSpin});
    const bool minimumChanged = mShown.AnyChanged({mMinimumSlider, mMinimumSpin});
    // The range of the rates follows profile and level, so a change of either means checking
    // stored rates against the new highest value.
    const bool rangeChanged = profileChanged || levelChanged;
    if (averageChanged || maximumChanged || minimumChanged || rangeChanged || modeChanged)
    {
        // An edited rate comes from its slider, so position 456 gives 4560000. An untouched one
        // comes from mConfig, so a stored 4567890 enters the calculation exactly and is not cut to
        // the slider's step.
        const int minimum = minimumChanged ? mMinimumSlider->value() * kSliderStep : mConfig.GetMinBitrate();
        const int maximum = maximumChanged ? mMaximumSlider->value() * kSliderStep : mConfig.GetMaxBitrate();
        const int average =
            averageChanged ? mAverageSlider->value() * kSliderStep : mConfig.GetAverageBitrate();
        // SetBitrates works on a copy because it writes all three rates; TakeOption then carries
        // over the edited ones and those that follow from the edit. The copy is made after
        // profile, level and mode were written, so the rates are settled under the new values.
        CodecConfigMPEG2 settled = mConfig;
        settled.SetBitrates(minimum, maximum, average);
        // A limit moved past the other makes them trade places; a new profile or level brings
        // rates above its maximum down (the minimum of the range stays the same).
        const bool crossed = (minimumChanged || maximumChanged) && minimum > maximum;
        // Read from the copy, which already has the new profile and level. If this is 8000000 and
        // the stored maximum 15000000, the maximum counts as following from the change and is
        // taken over as settled.
        const int highest = settled.GetMaxBitrateRange().second;
        CodecForm::TakeOption(mConfig, settled, kMinimumKey, minimumChanged,
                              crossed || (rangeChanged && minimum > highest));
        CodecForm::TakeOption(mConfig, settled, kMaximumKey, maximumChanged,
                              crossed || (rangeChanged && maximum > highest));
        // The average depends on more than its own controls: a moved limit or a new mode can shift
        // it too. TakeOption still leaves it alone when the settled value is the same number.
        CodecForm::TakeOption(mConfig, settled, kAverageKey, averageChanged,
                              minimumChanged || maximumChanged || modeChanged ||
                                  (rangeChanged && average > highest));
    }

    // The frame counts cannot show every stored N and M (N no multiple of M, M of 0, counts beyond
    // their ranges), nor the distance box a distance beyond its range.
    const int pFrames = mPFramesSlider->value();
    const int bFrames = mBFramesSlider->value();
    if (mShown.AnyChanged({mPFramesSlider, mPFramesSpin, mBFramesSlider, mBFramesSpin, mIFramesOnlyBox}))
    {
        // Reverses the calculation in UpdateGui: 4 P-frames and 2 B-frames give N = 5 * 3 = 15 and
        // M = 3.
        mConfig.SetGopN((pFrames + 1) * (bFrames + 1));
        mConfig.SetGopM(bFrames + 1);
        // The check box overrides the counts, which are disabled while it is ticked but still hold
        // values.
        if (mIFramesOnlyBox->isChecked())
        {
            mConfig.SetGopN(1);
            mConfig.SetGopM(1);
        }
        else if (mConfig.GetGopN() == 1)
        {
            // Clearing the check box with both counts at 0 gives N = 1 * 1 = 1, and UpdateGui
            // would tick the box again at once. N 15 and M 3, shown as 4 P- and 2 B-frames, give a
            // GOP that is not I-frames only. Setting both counts to 0 by hand ends here as well.
            mConfig.SetGopN(15);
            mConfig.SetGopM(3);
        }
    }

    const int gopMode = ComboBoxValue(mGopModeBox);
    if (mShown.AnyChanged({mGopModeBox, mClosedGopDistanceBox}))
    {
        // The distance is written first and then corrected by the mode: an open GOP mode forces 0.
        // In the other mode a distance of 0 becomes 1, because UpdateGui would read 0 as open and
        // switch the mode back.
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

    if (mShown.Changed(mDcPrecisionBox))
    {
        mConfig.SetDcPrecision(ComboBoxValue(mDcPrecisionBox));
    }
    else if (profileChanged)
    {
        // Follows the profile as level and chroma do; the motion search precision below does not,
        // so it is written only after an edit.
        CodecForm::KeepWithinList(mConfig.GetDcPrecisionList(), mConfig.GetDcPrecision(),
                                  [this](int precision) { mConfig.SetDcPrecision(precision); });
    }
    if (mShown.Changed(mMsPrecisionBox))
    {
        mConfig.SetMsPrecision(ComboBoxValue(mMsPrecisionBox));
    }
    if (mShown.Changed(mAudioBox))
    {
        mConfig.SetAudioBitrate(ComboBoxValue(mAudioBox));
    }

    // Re-applying the shown "None" would send a set that left its preset back to the defaults.
    if (mShown.Changed(mPresetBox))
    {
        // Applied after the other settings, so a newly chosen preset has the last word in this
        // pass.
        mConfig.SetPreset(ComboBoxValue(mPresetBox));
    }
    // Shows adjusted rates, lists and enabled states, and renews the record so that this edit is
    // not written a second time.
    UpdateGui();
}

// Runs when a slider moves. The spin box is set with signals blocked, so UpdateSliders is not
// called in return, and UpdateConfig runs once for the pair.
void CodecConfigWidgetMPEG2::UpdateSpins()
{
    // only a moved slider passes its value on, so that the other pairs keep what they show
    const std::initializer_list<std::pair<QSlider*, DoubleSpinBox*>> rates = {
        {mAverageSlider, mAverageSpin}, {mMaximumSlider, mMaximumSpin}, {mMinimumSlider, mMinimumSpin}};
    for (const auto& [slider, spin] : rates)
    {
        if (mShown.Changed(slider))
        {
            // Position 456 becomes 4560000 bit/s and is shown as 4.56.
            SetDoubleSpinValue(spin, slider->value() * kSliderStep / kSpinUnit);
        }
    }
    // Frame counts need no conversion: slider and spin box use the same units and range.
    for (const auto& [slider, spin] : {std::pair<QSlider*, SpinBox*>{mPFramesSlider, mPFramesSpin},
                                       std::pair<QSlider*, SpinBox*>{mBFramesSlider, mBFramesSpin}})
    {
        if (mShown.Changed(slider))
        {
            SetSpinValue(spin, slider->value());
        }
    }
    UpdateConfig();
}

// Counterpart of UpdateSpins for typed or stepped values. UpdateConfig takes rates and frame
// counts from the sliders, so an edit that did not reach its slider here would be lost.
void CodecConfigWidgetMPEG2::UpdateSliders()
{
    // only a changed spin box moves its slider: a box showing a stored rate between the sliders'
    // steps would otherwise round it
    const std::initializer_list<std::pair<QSlider*, DoubleSpinBox*>> rates = {
        {mAverageSlider, mAverageSpin}, {mMaximumSlider, mMaximumSpin}, {mMinimumSlider, mMinimumSpin}};
    for (const auto& [slider, spin] : rates)
    {
        if (mShown.Changed(spin))
        {
            // Adding 0.5 rounds to the nearest step. A decimal such as 4.56 has no exact binary
            // form, so the quotient can come out just below 456, and plain truncation would give
            // 455.
            SetSliderValue(slider, int(spin->value() * kSpinUnit / kSliderStep + 0.5));
        }
    }
    for (const auto& [slider, spin] : {std::pair<QSlider*, SpinBox*>{mPFramesSlider, mPFramesSpin},
                                       std::pair<QSlider*, SpinBox*>{mBFramesSlider, mBFramesSpin}})
    {
        if (mShown.Changed(spin))
        {
            SetSliderValue(slider, spin->value());
        }
    }
    UpdateConfig();
}

} // namespace VyxGui
