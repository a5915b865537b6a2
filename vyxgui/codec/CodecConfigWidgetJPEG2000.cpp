/*
 * Shows a JPEG2000 parameter set in a small form and writes the user's edits back into the
 * widget's own copy of it. The constructor builds the controls, connects them and loads them from
 * that copy. From then on a change runs UpdateConfig, which stores what differs from the last
 * recorded state and ends in UpdateGui. That reloads the controls with signals blocked and records
 * them as the state for the next comparison.
 */
#include "vyxgui/codec/CodecConfigWidgetJPEG2000.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "vyxgui/ConfigGridLayout.h"
#include "vyxgui/SpinBox.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

namespace VyxGui
{

namespace
{
// The ids only tell the buttons apart within the group; UpdateConfig takes no id and reads the
// checked state instead.
const int kLimitId = 0;
const int kNoLimitId = 1;
} // namespace

CodecConfigWidgetJPEG2000::CodecConfigWidgetJPEG2000(const VyxCore::CodecConfigJPEG2000& rConfig,
                                                     QWidget* parent)
    : QWidget(parent), mConfig(rConfig),
      mColorTransformBox(new QCheckBox(tr("Irreversible color transform"), this)),
      mLimitChoice(new QRadioButton(tr("Limit the maximum bit rate to"), this)),
      mBitRateBox(new SpinBox(this)), mNoLimitChoice(new QRadioButton(tr("No limit"), this)),
      mRateChoiceGroup(new QButtonGroup(this)), mEditLagBox(new SpinBox(this))
{
    // Range before value: a QSpinBox clamps to its current range, which by default ends at 99 and
    // would turn 200 into 99.
    mBitRateBox->setRange(1, 400);
    mBitRateBox->setValue(200);
    mBitRateBox->setSuffix(QStringLiteral(" Mbps"));
    mRateChoiceGroup->addButton(mLimitChoice, kLimitId);
    mRateChoiceGroup->addButton(mNoLimitChoice, kNoLimitId);
    mRateChoiceGroup->setExclusive(true);
    mLimitChoice->setChecked(true);
    mEditLagBox->setRange(7, 12);
    mEditLagBox->setValue(7);

    ConfigGridLayout* grid = new ConfigGridLayout(this);
    grid->AddHeader(new QLabel(tr("JPEG2000 encoding parameters"), this));
    grid->AddRow(mColorTransformBox);
    grid->AddSpace();
    grid->AddRow(mLimitChoice, mBitRateBox);
    grid->AddRow(mNoLimitChoice);
    grid->AddSpace();
    grid->AddRow(new QLabel(tr("Edit lag"), this), mEditLagBox);
    grid->AddStretch();

    // Connected only after the starting values are set, so that setting them cannot run
    // UpdateConfig before a state has been recorded.
    connect(mColorTransformBox, &QCheckBox::stateChanged, this, &CodecConfigWidgetJPEG2000::UpdateConfig);
    connect(mRateChoiceGroup, &QButtonGroup::idClicked, this, &CodecConfigWidgetJPEG2000::UpdateConfig);
    connect(mBitRateBox, &QSpinBox::valueChanged, this, &CodecConfigWidgetJPEG2000::UpdateConfig);
    connect(mEditLagBox, &QSpinBox::valueChanged, this, &CodecConfigWidgetJPEG2000::UpdateConfig);
    UpdateGui();
    new CodecForm::ControlGuard<VyxCore::CodecConfigJPEG2000>(this, mConfig, [this] { UpdateGui(); });
}

void CodecConfigWidgetJPEG2000::SetSpinBoxValue(SpinBox* pSpinBox, int value)
{
    CodecForm::SetValueBlocked(pSpinBox, value);
}

// Text that is not an integer reads as 0, so an unreadable "constant_no_limit" counts as limited.
int CodecConfigWidgetJPEG2000::Value(const char* pKey) const
{
    return mConfig.GetValue(pKey).toInt();
}

void CodecConfigWidgetJPEG2000::UpdateGui()
{
    // A stored rate of 500 appears as 400, the end of the box's range; the set keeps 500 until the
    // user changes the box.
    SetSpinBoxValue(mBitRateBox, Value("constant_bit_rate"));
    mColorTransformBox->blockSignals(true);
    mColorTransformBox->setChecked(mConfig.GetIrreversibleColorTransform());
    mColorTransformBox->blockSignals(false);
    SetSpinBoxValue(mEditLagBox, mConfig.GetOptionValue("flowdisplaylag").toInt());

    // The group is exclusive, so the chosen button is checked and the other one clears itself;
    // unchecking the checked button would have no effect.
    const bool noLimit = Value("constant_no_limit") != 0;
    mRateChoiceGroup->blockSignals(true);
    (noLimit ? mNoLimitChoice : mLimitChoice)->setChecked(true);
    mRateChoiceGroup->blockSignals(false);
    mBitRateBox->setEnabled(!noLimit);
    // Recorded last, once the boxes hold their clamped values. One radio button stands for both,
    // as they always change together.
    mShown.Record({mBitRateBox, mColorTransformBox, mNoLimitChoice, mEditLagBox});
}

void CodecConfigWidgetJPEG2000::UpdateConfig()
{
    // Only settings whose controls the user changed are written (see CodecForm::ShownControls):
    // the boxes cannot show a bit rate or lag beyond their ranges or unreadable as an integer,
    // and the code stream size is recomputed only from a new bit rate or limit choice.
    const bool bitRateChanged = mShown.Changed(mBitRateBox);
    if (bitRateChanged)
    {
        // Stored before the limit choice, which is written again below if "No limit" is checked.
        mConfig.SetConstantBitRate(mBitRateBox->value());
    }
    if (mShown.Changed(mColorTransformBox))
    {
        mConfig.SetIrreversibleColorTransform(mColorTransformBox->isChecked());
    }
    // an unlimited set stays unlimited when its (disabled) bit rate box is set
    if (mShown.Changed(mNoLimitChoice) || (bitRateChanged && mNoLimitChoice->isChecked()))
    {
        mConfig.SetConstantQualityVBRNoLimit(mNoLimitChoice->isChecked());
    }
    if (mShown.Changed(mEditLagBox))
    {
        mConfig.SetSlaveModeEditLag(mEditLagBox->value());
    }
    UpdateGui();
}

} // namespace VyxGui
