/*
 * Builds a form for a CodecConfigFFMedia set and keeps form and set in step. The constructor
 * builds the sections asked for, connects their controls and fills them through UpdateGui, which
 * ends by recording in mShown what the controls show. An edit goes the other way: UpdateConfig
 * writes the controls that differ from that record into mConfig and calls UpdateGui again. A moved
 * slider or spin box first goes through UpdateSpins or UpdateSliders, which bring its partner to
 * the same rate. Controls of sections that were not built stay null.
 */
#include "vyxgui/codec/CodecConfigWidgetFFMedia.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>

#include "vyxgui/DoubleSpinBox.h"
#include "vyxgui/codec/CodecFormSupport_p.h"
#include "vyxgui/codec/FillCombo.h"

namespace VyxGui
{

namespace
{

using VyxCore::CodecConfigFFMedia;

// The set keeps kbit/s and its ranges in bit/s; sliders move in steps of 10 kbit/s and spin boxes
// show Mbit/s.
const int kSliderStep = 10000;
// A double, so that dividing an integer bit rate by it keeps the fraction.
const double kSpinUnit = 1000000.0;
const int kBitsPerKbit = 1000;
// SetVideoBitrates writes both rates; the form takes over only those that follow from an edit.
const char* const kAverageKey = "ffmedia_vbitrate";
const char* const kMaximumKey = "ffmedia_vmaxrate";

const int kRowHeight = 15;
const int kHeaderWidth = 192;
const int kLabelWidth = 189;
const int kWideBoxWidth = 189;
const int kNarrowBoxWidth = 117;
const int kSpinWidth = 69;

// A stored bit rate may be anything an XML file held: computed in 64 bits, the control clamps.
int SliderFromKbit(int kbit)
{
    // 5000 kbit/s is 5000000 bit/s and gives slider position 500. The division drops the rest:
    // 5005 kbit/s also gives 500, so a position cannot always be turned back into the stored rate.
    return CodecForm::ClampToInt(qint64(kbit) * kBitsPerKbit / kSliderStep);
}

double SpinFromKbit(int kbit)
{
    // The conversion to double comes before the multiplication, so a large rate cannot overflow an
    // int. 5000 kbit/s gives 5.0.
    return double(kbit) * kBitsPerKbit / kSpinUnit;
}

// The pointers are used without a test, so a caller may list only controls that have been built.
void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
    {
        widget->setEnabled(enabled);
    }
}

} // namespace

// The order matters: the sections create the controls, Connect needs them to exist, and UpdateGui
// gives mShown the first record, against which later edits are compared.
CodecConfigWidgetFFMedia::CodecConfigWidgetFFMedia(const CodecConfigFFMedia& rConfig, bool video, bool audio,
                                                   int layoutOptions, QWidget* parent)
    : QWidget(parent), mConfig(rConfig), mPresetBox(nullptr), mStreamTypeBox(nullptr), mProfileBox(nullptr),
      mAverageSlider(nullptr), mMaximumSlider(nullptr), mAverageSpin(nullptr), mMaximumSpin(nullptr),
      mGopSizeBox(nullptr), mBitrateHeader(nullptr), mGopHeader(nullptr), mPresetLabel(nullptr),
      mStreamTypeLabel(nullptr), mProfileLabel(nullptr), mAverageLabel(nullptr), mMaximumLabel(nullptr),
      mGopSizeLabel(nullptr), mAudioCodecLabel(nullptr), mAudioCodecBox(nullptr), mAudioHeader(nullptr),
      mAudioBitrateLabel(nullptr), mAudioBitrateBox(nullptr), mVideo(video), mAudio(audio),
      mLayoutOptions(layoutOptions)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(BuildGeneralSection());
    AddSpacer(layout);
    if (mVideo)
    {
        layout->addWidget(BuildBitrateSection());
        AddSpacer(layout);
        layout->addWidget(BuildGopSection());
        // The gap after the GOP section is added only when the audio section follows, so the form
        // does not end in empty space.
        if (mAudio)
        {
            AddSpacer(layout);
        }
    }
    if (mAudio)
    {
        layout->addWidget(BuildAudioSection());
    }

    // Hidden, not left out: UpdateGui, UpdateConfig and Connect use the stream type controls
    // without testing for null.
    if (mLayoutOptions & eHideStreamType)
    {
        mStreamTypeLabel->hide();
        mStreamTypeBox->hide();
    }
    Connect();
    UpdateGui();
    new CodecForm::ControlGuard<VyxCore::CodecConfigFFMedia>(this, mConfig, [this] { UpdateGui(); });
}

// Does nothing unless the layout options ask for spacers, so callers need not test. The layout
// takes ownership of the item.
void CodecConfigWidgetFFMedia::AddSpacer(QVBoxLayout* pLayout)
{
    if (mLayoutOptions & eSectionSpacers)
    {
        pLayout->addItem(new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Fixed));
    }
}

// Creates a framed section and hands back its header and grid through the reference parameters.
// The header takes row 0, so callers place their own rows from 1 on.
QFrame* CodecConfigWidgetFFMedia::CreateSection(const char* pHeader, QLabel*& rHeader, QGridLayout*& rGrid)
{
    QFrame* section = new QFrame(this);
    // Without this a child widget does not paint its background, and the Base role set below would
    // have no effect.
    section->setAutoFillBackground(true);
    section->setFrameShadow(QFrame::Plain);
    section->setBackgroundRole(QPalette::Base);
    section->setContentsMargins(0, 0, 0, 0);
    section->setFrameShape(QFrame::NoFrame);
    // Constructed with the section, the grid becomes its layout. AddRowLabel and AddComboRow rely
    // on this when they find the section through parentWidget().
    rGrid = new QGridLayout(section);
    rGrid->setContentsMargins(5, 0, 5, 0);
    rGrid->setSpacing(3);
    rHeader = new QLabel(tr(pHeader), section);
    CodecForm::SetFixedSizeToFit(rHeader, kHeaderWidth, kRowHeight);
    rHeader->setForegroundRole(QPalette::HighlightedText);
    rGrid->addWidget(rHeader, 0, 0);
    return section;
}

// Puts the label in column 0 and leaves columns 1 and 2 of the row to the control.
QLabel* CodecConfigWidgetFFMedia::AddRowLabel(QGridLayout* pGrid, int row, const char* pText)
{
    QLabel* label = new QLabel(tr(pText), pGrid->parentWidget());
    CodecForm::SetFixedSizeToFit(label, kLabelWidth, kRowHeight);
    pGrid->addWidget(label, row, 0);
    return label;
}

// Returns the box and passes the label out through rLabel, so that UpdateGui can enable and
// disable the two together.
QComboBox* CodecConfigWidgetFFMedia::AddComboRow(QGridLayout* pGrid, int row, const char* pText,
                                                 QLabel*& rLabel, int width)
{
    rLabel = AddRowLabel(pGrid, row, pText);
    QComboBox* box = new QComboBox(pGrid->parentWidget());
    // the size hint follows the items, which UpdateGui fills
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box is still empty here, so this size is provisional; UpdateGui fits the box again after
    // filling it.
    CodecForm::SetFixedSizeToFit(box, width, kRowHeight);
    pGrid->addWidget(box, row, 1);
    return box;
}

// Built in every form, unlike the other sections. The header is not kept, so UpdateGui cannot grey
// it out with the rest.
QWidget* CodecConfigWidgetFFMedia::BuildGeneralSection()
{
    QGridLayout* grid = nullptr;
    QLabel* header = nullptr;
    QFrame* section = CreateSection("General settings", header, grid);
    mPresetBox = AddComboRow(grid, 1, "Preset", mPresetLabel, kWideBoxWidth);
    mStreamTypeBox = AddComboRow(grid, 2, "Stream type", mStreamTypeLabel, kWideBoxWidth);
    // Without video, row 3 stays empty and mProfileBox stays null.
    if (mVideo)
    {
        mProfileBox = AddComboRow(grid, 3, "Profile", mProfileLabel, kWideBoxWidth);
    }
    return section;
}

QWidget* CodecConfigWidgetFFMedia::BuildBitrateSection()
{
    QGridLayout* grid = nullptr;
    QFrame* section = CreateSection("Bitrate settings", mBitrateHeader, grid);
    // Creates one label, slider and spin box and stores them in the members passed by reference,
    // so the average and maximum rows cannot drift apart in their setup.
    auto addRow = [&](int row, const char* pText, QLabel*& rLabel, QSlider*& rSlider, DoubleSpinBox*& rSpin)
    {
        rLabel = AddRowLabel(grid, row, pText);
        rSlider = new QSlider(Qt::Horizontal, section);
        rSlider->setFixedHeight(kRowHeight);
        rSpin = new DoubleSpinBox(section);
        // Two decimals make the smallest step 0.01 Mbit/s, which is 10000 bit/s and so exactly one
        // slider step.
        rSpin->setDecimals(2);
        // a typed bit rate counts when confirmed, not keystroke by keystroke
        rSpin->setKeyboardTracking(false);
        // Qt shows this text in place of the number when the value is at the minimum of the range,
        // so it depends on the range that UpdateGui sets.
        rSpin->setSpecialValueText(tr("Automatic"));
        CodecForm::SetFixedSizeToFit(rSpin, kSpinWidth, kRowHeight);
        grid->addWidget(rSlider, row, 1);
        grid->addWidget(rSpin, row, 2);
    };
    addRow(1, "Average bitrate [Mbit/s]", mAverageLabel, mAverageSlider, mAverageSpin);
    addRow(2, "Maximum bitrate [Mbit/s]", mMaximumLabel, mMaximumSlider, mMaximumSpin);
    return section;
}

QWidget* CodecConfigWidgetFFMedia::BuildGopSection()
{
    QGridLayout* grid = nullptr;
    QFrame* section = CreateSection("Group of picture settings", mGopHeader, grid);
    mGopSizeLabel = AddRowLabel(grid, 1, "Distance between I-frames");
    mGopSizeBox = new QSpinBox(section);
    mGopSizeBox->setSuffix(QStringLiteral(" frames"));
    // Shown in place of the number at the lowest value that GetGopSizeRange allows.
    mGopSizeBox->setSpecialValueText(tr("Automatic"));
    CodecForm::SetFixedSizeToFit(mGopSizeBox, kNarrowBoxWidth, kRowHeight);
    grid->addWidget(mGopSizeBox, 1, 1);
    // Nothing is placed in column 2 here; the minimum width keeps its room free.
    grid->setColumnMinimumWidth(2, 72);
    return section;
}

// Called only with mAudio set; otherwise both audio boxes and their labels stay null.
QWidget* CodecConfigWidgetFFMedia::BuildAudioSection()
{
    QGridLayout* grid = nullptr;
    QFrame* section = CreateSection("Audio settings", mAudioHeader, grid);
    mAudioCodecBox = AddComboRow(grid, 1, "Audio codec", mAudioCodecLabel, kWideBoxWidth);
    mAudioBitrateBox = AddComboRow(grid, 2, "Audio bitrate [Kbit/s]", mAudioBitrateLabel, kNarrowBoxWidth);
    return section;
}

// Combo boxes and the GOP box go straight to UpdateConfig. Sliders and spin boxes take the detour
// through UpdateSpins and UpdateSliders, because each rate has two controls that must agree before
// it is read. The tests for mVideo and mAudio keep null controls out of connect.
void CodecConfigWidgetFFMedia::Connect()
{
    connect(mPresetBox, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetFFMedia::UpdateConfig);
    connect(mStreamTypeBox, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetFFMedia::UpdateConfig);
    if (mVideo)
    {
        connect(mProfileBox, &QComboBox::currentIndexChanged, this, &CodecConfigWidgetFFMedia::UpdateConfig);
        connect(mAverageSlider, &QSlider::valueChanged, this, &CodecConfigWidgetFFMedia::UpdateSpins);
        connect(mMaximumSlider, &QSlider::valueChanged, this, &CodecConfigWidgetFFMedia::UpdateSpins);
        connect(mAverageSpin, &QDoubleSpinBox::valueChanged, this, &CodecConfigWidgetFFMedia::UpdateSliders);
        connect(mMaximumSpin, &QDoubleSpinBox::valueChanged, this, &CodecConfigWidgetFFMedia::UpdateSliders);
        connect(mGopSizeBox, &QSpinBox::valueChanged, this, &CodecConfigWidgetFFMedia::UpdateConfig);
    }
    if (mAudio)
    {
        connect(mAudioCodecBox, &QComboBox::currentIndexChanged, this,
                &CodecConfigWidgetFFMedia::UpdateConfig);
        connect(mAudioBitrateBox, &QComboBox::currentIndexChanged, this,
                &CodecConfigWidgetFFMedia::UpdateConfig);
    }
}

// This and the five functions below pass the form's own changes to the CodecForm helpers. Use them
// instead of the plain Qt setters: a valueChanged sent while the form is being filled would run
// through Connect into UpdateConfig and be taken for an edit.
void CodecConfigWidgetFFMedia::SetSliderRange(QSlider* pSlider, int minimum, int maximum)
{
    CodecForm::SetRangeBlocked(pSlider, minimum, maximum);
}
void CodecConfigWidgetFFMedia::SetDoubleSpinRange(QDoubleSpinBox* pSpinBox, double minimum, double maximum)
{
    CodecForm::SetRangeBlocked(pSpinBox, minimum, maximum);
}
void CodecConfigWidgetFFMedia::SetSpinRange(QSpinBox* pSpinBox, int minimum, int maximum)
{
    CodecForm::SetRangeBlocked(pSpinBox, minimum, maximum);
}
// Qt limits a value to the control's range, so the matching range has to be set before this is
// called.
void CodecConfigWidgetFFMedia::SetSliderValue(QSlider* pSlider, int value)
{
    CodecForm::SetValueBlocked(pSlider, value);
}
void CodecConfigWidgetFFMedia::SetDoubleSpinValue(QDoubleSpinBox* pSpinBox, double value)
{
    CodecForm::SetValueBlocked(pSpinBox, value);
}
void CodecConfigWidgetFFMedia::SetSpinValue(QSpinBox* pSpinBox, int value)
{
    CodecForm::SetValueBlocked(pSpinBox, value);
}

// Fills every control that was built from mConfig: enabled states, then ranges, then values, and
// the record in mShown last. It also runs after each edit, so whatever the set adjusted becomes
// visible at once.
void CodecConfigWidgetFFMedia::UpdateGui()
{
    // Under any other preset the settings are shown but cannot be edited.
    const bool customized = mConfig.GetUserPreset() == CodecConfigFFMedia::eUserPresetCustomized;
    // Stays enabled under every preset, as it is the way back to "Customized".
    mPresetBox->setEnabled(true);
    SetEnabled({mStreamTypeBox, mStreamTypeLabel}, customized);
    FillCombo(mPresetBox, mConfig.GetUserPresetList(), int(mConfig.GetUserPreset()));
    FillCombo(mStreamTypeBox, mConfig.GetMediaFormatList(), mConfig.GetMediaFormat());
    // Fitted after filling, because the width of the box depends on its items.
    CodecForm::SetFixedSizeToFit(mPresetBox, kWideBoxWidth, kRowHeight);
    CodecForm::SetFixedSizeToFit(mStreamTypeBox, kWideBoxWidth, kRowHeight);

    if (mVideo)
    {
        SetEnabled({mProfileBox, mProfileLabel, mBitrateHeader, mAverageSlider, mMaximumSlider, mAverageSpin,
                    mMaximumSpin, mAverageLabel, mMaximumLabel, mGopHeader, mGopSizeBox, mGopSizeLabel},
                   customized);
        const VyxCore::CodecConfig::Range averageRange = mConfig.GetVideoAverageBitrateRange();
        const VyxCore::CodecConfig::Range maximumRange = mConfig.GetVideoMaximumBitrateRange();
        // The range is in bit/s, unlike the stored rates in kbit/s. An upper limit of 15000000
        // becomes position 1500 on the slider and 15.0 in the spin box.
        SetSliderRange(mAverageSlider, averageRange.first / kSliderStep, averageRange.second / kSliderStep);
        SetSliderRange(mMaximumSlider, maximumRange.first / kSliderStep, maximumRange.second / kSliderStep);
        SetDoubleSpinRange(mAverageSpin, averageRange.first / kSpinUnit, averageRange.second / kSpinUnit);
        SetDoubleSpinRange(mMaximumSpin, maximumRange.first / kSpinUnit, maximumRange.second / kSpinUnit);
        const VyxCore::CodecConfig::Range gopRange = mConfig.GetGopSizeRange();
        // The ranges come before the values further down: under an old, narrower range Qt would
        // cut a new value short.
        SetSpinRange(mGopSizeBox, gopRange.first, gopRange.second);
        // the widest value depends on the ranges
        CodecForm::SetFixedSizeToFit(mAverageSpin, kSpinWidth, kRowHeight);
        CodecForm::SetFixedSizeToFit(mMaximumSpin, kSpinWidth, kRowHeight);
        CodecForm::SetFixedSizeToFit(mGopSizeBox, kNarrowBoxWidth, kRowHeight);
        FillCombo(mProfileBox, mConfig.GetVideoProfileList(), mConfig.GetVideoProfile());
        CodecForm::SetFixedSizeToFit(mProfileBox, kWideBoxWidth, kRowHeight);
        // Slider and spin box are both set from the stored rate, not one from the other, so the
        // slider's coarser steps do not reach the spin box.
        SetSliderValue(mAverageSlider, SliderFromKbit(mConfig.GetVideoAverageBitrate()));
        SetSliderValue(mMaximumSlider, SliderFromKbit(mConfig.GetVideoMaximumBitrate()));
        SetDoubleSpinValue(mAverageSpin, SpinFromKbit(mConfig.GetVideoAverageBitrate()));
        SetDoubleSpinValue(mMaximumSpin, SpinFromKbit(mConfig.GetVideoMaximumBitrate()));
        SetSpinValue(mGopSizeBox, mConfig.GetGopSize());
    }
    if (mAudio)
    {
        SetEnabled({mAudioHeader, mAudioCodecLabel, mAudioBitrateLabel, mAudioCodecBox, mAudioBitrateBox},
                   customized);
        FillCombo(mAudioCodecBox, mConfig.GetAudioCodecList(), mConfig.GetAudioCodec());
        FillCombo(mAudioBitrateBox, mConfig.GetAudioBitrateList(), mConfig.GetAudioBitrate());
        CodecForm::SetFixedSizeToFit(mAudioCodecBox, kWideBoxWidth, kRowHeight);
        CodecForm::SetFixedSizeToFit(mAudioBitrateBox, kNarrowBoxWidth, kRowHeight);
    }
    // Must stay last. It records what the controls show, not what mConfig holds, so a stored rate
    // that a control had to clamp or round does not count as an edit later. In a form without
    // video or audio some of these pointers are null.
    mShown.Record({mPresetBox, mStreamTypeBox, mProfileBox, mAverageSlider, mMaximumSlider, mAverageSpin,
                   mMaximumSpin, mGopSizeBox, mAudioCodecBox, mAudioBitrateBox});
}

void CodecConfigWidgetFFMedia::UpdateConfig()
{
    // Only settings whose controls the user changed are written (see CodecForm::ShownControls):
    // a preset only when chosen anew, since applying the one in force again would reset the
    // settings it fixes (for "Customized": codec, x264 preset, rate control).
    if (mShown.Changed(mPresetBox))
    {
        // Done first, since the test below has to see the preset just chosen. With any preset but
        // "Customized", the other controls are not read and UpdateGui sets them back to the
        // preset's values.
        mConfig.SetUserPreset(static_cast<CodecConfigFFMedia::UserPreset>(ComboBoxValue(mPresetBox)));
    }
    if (mConfig.GetUserPreset() == CodecConfigFFMedia::eUserPresetCustomized)
    {
        if (mShown.Changed(mStreamTypeBox))
        {
            mConfig.SetMediaFormat(static_cast<mediacodecs::MediaFormat>(ComboBoxValue(mStreamTypeBox)));
        }
        if (mVideo)
        {
            // the bit rate ranges follow the profile
            const bool profileChanged = mShown.Changed(mProfileBox);
            if (profileChanged)
            {
                // Set before the bit rates, so that the copy made below already has the ranges of
                // the new profile.
                mConfig.SetVideoProfile(static_cast<mediacodecs::VideoProfile>(ComboBoxValue(mProfileBox)));
            }
            // Either control of a pair may have been the one moved. By now the slider carries the
            // rate for both, so only the slider is read below.
            const bool averageMoved = mShown.AnyChanged({mAverageSlider, mAverageSpin});
            const bool maximumMoved = mShown.AnyChanged({mMaximumSlider, mMaximumSpin});
            if (averageMoved || maximumMoved || profileChanged)
            {
                // Position 500 gives 500 * 10000 / 1000 = 5000 kbit/s. A rate that was not moved
                // comes from the set instead: reading its slider would turn a stored 5005 into
                // 5000.
                const int average = averageMoved ? mAverageSlider->value() * kSliderStep / kBitsPerKbit
                                                 : mConfig.GetVideoAverageBitrate();
                const int maximum = maximumMoved ? mMaximumSlider->value() * kSliderStep / kBitsPerKbit
                                                 : mConfig.GetVideoMaximumBitrate();
                // A trial copy takes both rates, and TakeOption is then told for each key whether
                // the result goes into mConfig. A rate the user did not touch can so keep its
                // stored value.
                CodecConfigFFMedia settled = mConfig;
                settled.SetVideoBitrates(average, maximum);
                // The average never stays above a new maximum; a new profile brings rates above
                // its range down (the range's minimum stays the same). The set compares the
                // rates with the range numbers as they stand, and so does the form.
                CodecForm::TakeOption(
                    mConfig, settled, kAverageKey, averageMoved,
                    (maximumMoved && average > maximum) ||
                        (profileChanged && average > settled.GetVideoAverageBitrateRange().second));
                // Unlike the average, the maximum does not follow the other rate: it is taken over
                // when it was moved itself or when the profile changed.
                CodecForm::TakeOption(mConfig, settled, kMaximumKey, maximumMoved,
                                      profileChanged &&
                                          maximum > settled.GetVideoMaximumBitrateRange().second);
            }
            // Compared with the record and not with the set, so a stored GOP size outside the
            // box's range survives edits to other controls.
            if (mShown.Changed(mGopSizeBox))
            {
                mConfig.SetVideoGopSize(mGopSizeBox->value());
            }
        }
        // Testing mAudio first keeps the null boxes of a form without audio out of Changed.
        if (mAudio && mShown.Changed(mAudioCodecBox))
        {
            mConfig.SetAudioCodec(static_cast<mediacodecs::AudioCodec>(ComboBoxValue(mAudioCodecBox)));
        }
        if (mAudio && mShown.Changed(mAudioBitrateBox))
        {
            mConfig.SetAudioBitrate(ComboBoxValue(mAudioBitrateBox));
        }
    }
    // Runs even when nothing was written. It shows what the set made of the edit, refills lists
    // and ranges that may depend on it, and makes a new record for the next comparison.
    UpdateGui();
}

// Runs when a slider moves. It brings the spin box of the same rate in line before UpdateConfig
// reads the form.
void CodecConfigWidgetFFMedia::UpdateSpins()
{
    if (mVideo)
    {
        // only a moved slider passes its value on, so that the other pair keeps what it shows
        if (mShown.Changed(mAverageSlider))
        {
            // Position 500 gives 5000000 / 1000000.0 = 5.0 Mbit/s.
            SetDoubleSpinValue(mAverageSpin, mAverageSlider->value() * kSliderStep / kSpinUnit);
        }
        if (mShown.Changed(mMaximumSlider))
        {
            SetDoubleSpinValue(mMaximumSpin, mMaximumSlider->value() * kSliderStep / kSpinUnit);
        }
    }
    UpdateConfig();
}

// The counterpart of UpdateSpins, run when a spin box changes. UpdateConfig reads rates from the
// sliders, so a typed rate reaches the set only through the slider set here.
void CodecConfigWidgetFFMedia::UpdateSliders()
{
    if (mVideo)
    {
        // a spin box still showing the stored rate leaves its slider (and so the rate) alone
        if (mShown.Changed(mAverageSpin))
        {
            // Adding 0.5 rounds to the nearest step. 4.35 Mbit/s means position 435, but a
            // floating-point result just below that would be cut to 434 by the conversion to int.
            // This rounding holds for rates of zero and above.
            SetSliderValue(mAverageSlider, int(mAverageSpin->value() * kSpinUnit / kSliderStep + 0.5));
        }
        if (mShown.Changed(mMaximumSpin))
        {
            SetSliderValue(mMaximumSlider, int(mMaximumSpin->value() * kSpinUnit / kSliderStep + 0.5));
        }
    }
    UpdateConfig();
}

} // namespace VyxGui
