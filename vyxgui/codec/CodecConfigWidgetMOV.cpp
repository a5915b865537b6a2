/*
 * Shows the settings of a QuickTime writer parameter set in combo, check and spin boxes and writes
 * edits back into the form's own copy, mConfig. The constructor builds the grid, connects the
 * boxes' change signals to UpdateConfig and fills the form once. From then on each edit runs a
 * round trip: UpdateConfig writes the settings whose controls differ from what mShown recorded,
 * then UpdateGui refills the controls from mConfig and records them again. That record must match
 * what is on screen, or untouched settings would be taken for edits.
 */
#include "vyxgui/codec/CodecConfigWidgetMOV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <limits>

#include "vyxgui/ConfigGridLayout.h"
#include "vyxgui/WidgetHelpers.h"
#include "vyxgui/codec/FillCombo.h"

namespace VyxGui
{

CodecConfigWidgetMOV::CodecConfigWidgetMOV(const VyxCore::CodecConfigMOV& rConfig, QWidget* parent)
    : QWidget(parent), mConfig(rConfig), mTrackPackingBox(new QComboBox(this)),
      mClosedCaptionBox(new QComboBox(this)), mForceCaptionBox(new QCheckBox(this)),
      mReferenceFileBox(new QCheckBox(this)), mFinalizeBox(new QCheckBox(this)),
      mChunkSizeBox(new QSpinBox(this)), mDataRateBox(new QSpinBox(this)), mFallbackBox(new QSpinBox(this))
{
    // The ranges must be set before UpdateGui fills in values: a QSpinBox starts with 0 to 99 and
    // would clamp a larger stored size or rate. The special texts replace the minimum, so 0 reads
    // as "No limit" or "No rate-control".
    mChunkSizeBox->setRange(0, std::numeric_limits<int>::max());
    mChunkSizeBox->setSpecialValueText(tr("No limit"));
    mDataRateBox->setRange(0, std::numeric_limits<int>::max());
    mDataRateBox->setSpecialValueText(tr("No rate-control"));
    // A stored duration of 24 is shown, and recorded, as 12. It therefore counts as unchanged and
    // stays 24 in mConfig until the user picks another value.
    mFallbackBox->setRange(1, 12);

    ConfigGridLayout* grid = new ConfigGridLayout(this);
    grid->AddHeader(new QLabel(tr("QuickTime settings"), this));
    grid->AddRow(new QLabel(tr("Audio track packing"), this), mTrackPackingBox);
    grid->AddRow(new QLabel(tr("Closed caption track"), this), mClosedCaptionBox);
    grid->AddRow(new QLabel(tr("Force closed caption track"), this), mForceCaptionBox);
    grid->AddRow(new QLabel(tr("Generate reference file"), this), mReferenceFileBox);
    grid->AddRow(new QLabel(tr("Finalize reference file duration"), this), mFinalizeBox);
    QLabel* chunkSizeLabel = new QLabel(tr("Reference file write chunk size (bytes)"), this);
    grid->AddRow(chunkSizeLabel, mChunkSizeBox);
    grid->AddRow(new QLabel(tr("Reference file write data rate (bytes/sec)"), this), mDataRateBox);
    grid->AddRow(new QLabel(tr("Reference file fallback duration (hours)"), this), mFallbackBox);
    grid->AddStretch();
    // the chunk size is kept and written, but not offered
    chunkSizeLabel->hide();
    mChunkSizeBox->hide();

    for (QComboBox* box : {mTrackPackingBox, mClosedCaptionBox})
    {
        connect(box, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetMOV::UpdateConfig);
    }
    for (QCheckBox* box : {mForceCaptionBox, mReferenceFileBox, mFinalizeBox})
    {
        connect(box, &QCheckBox::stateChanged, this, &CodecConfigWidgetMOV::UpdateConfig);
    }
    for (QSpinBox* box : {mChunkSizeBox, mDataRateBox, mFallbackBox})
    {
        connect(box, &QSpinBox::valueChanged, this, &CodecConfigWidgetMOV::UpdateConfig);
    }
    // Fills the form before the guard is made; the guard looks up the child controls once, in its
    // constructor, so a control added later would go without it.
    UpdateGui();
    new CodecForm::ControlGuard<VyxCore::CodecConfigMOV>(this, mConfig, [this] { UpdateGui(); });
}

void CodecConfigWidgetMOV::UpdateGui()
{
    FillCombo(mTrackPackingBox, mConfig.GetTrackPackingList(), mConfig.GetTrackPacking());
    FillCombo(mClosedCaptionBox, mConfig.GetClosedCaptionTrackTypeList(),
              mConfig.GetClosedCaptionTrackType());
    SetCheckBoxValue(mForceCaptionBox, mConfig.IsForceCCTrack());
    SetCheckBoxValue(mReferenceFileBox, mConfig.IsEnableWriteSidecar());
    SetCheckBoxValue(mFinalizeBox, mConfig.DoFinalSidecarUpdate());
    SetSpinBoxValue(mChunkSizeBox, mConfig.GetSidecarChunkSize());
    SetSpinBoxValue(mDataRateBox, mConfig.GetSidecarDataRate());
    SetSpinBoxValue(mFallbackBox, mConfig.GetSidecarFallbackDuration());
    // Has to come after the last control is filled: it stores the states as clamped or matched by
    // the controls, which Changed later compares with.
    mShown.Record({mTrackPackingBox, mClosedCaptionBox, mForceCaptionBox, mReferenceFileBox, mFinalizeBox,
                   mChunkSizeBox, mDataRateBox, mFallbackBox});
}

void CodecConfigWidgetMOV::UpdateConfig()
{
    // Only settings whose controls the user changed are written (see CodecForm::ShownControls): the
    // boxes cannot show values beyond their ranges, the combo boxes none missing from their lists.
    if (mShown.Changed(mTrackPackingBox))
    {
        mConfig.SetTrackPacking(static_cast<VyxQuickTime::AudioPacking>(ComboBoxValue(mTrackPackingBox)));
    }
    if (mShown.Changed(mClosedCaptionBox))
    {
        mConfig.SetClosedCaptionTrackType(
            static_cast<VyxQuickTime::eClosedCaptionTrackType>(ComboBoxValue(mClosedCaptionBox)));
    }
    if (mShown.Changed(mForceCaptionBox))
    {
        mConfig.SetForceCCTrack(mForceCaptionBox->isChecked());
    }
    if (mShown.Changed(mReferenceFileBox))
    {
        mConfig.SetEnableWriteSidecar(mReferenceFileBox->isChecked());
    }
    if (mShown.Changed(mFinalizeBox))
    {
        mConfig.SetSidecarFinalUpdate(mFinalizeBox->isChecked());
    }
    // The box is hidden, so its state stays as recorded and a stored chunk size passes through
    // untouched.
    if (mShown.Changed(mChunkSizeBox))
    {
        mConfig.SetSidecarChunkSize(mChunkSizeBox->value());
    }
    if (mShown.Changed(mDataRateBox))
    {
        mConfig.SetSidecarDataRate(mDataRateBox->value());
    }
    if (mShown.Changed(mFallbackBox))
    {
        mConfig.SetSidecarFallbackDuration(mFallbackBox->value());
    }
    // Shows what the setters made of the edit and renews the record; without it the edited control
    // would count as changed on every later call.
    UpdateGui();
}

} // namespace VyxGui
