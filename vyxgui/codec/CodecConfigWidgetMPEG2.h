#pragma once

#include <QWidget>

#include "vyxcore/codec/CodecConfigMPEG2.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace VyxGui
{

class ComboBox;
class DoubleSpinBox;
class SpinBox;

// Edits its own copy of an MPEG-2 parameter set. Every change of a control is written into the
// copy at once and the controls are refilled from it, so the set's rules show immediately. With a
// preset in force only the preset can be chosen. A host reads the result through GetConfig().
class CodecConfigWidgetMPEG2 : public QWidget
{
    Q_OBJECT

public:
    CodecConfigWidgetMPEG2(const VyxCore::CodecConfigMPEG2& rConfig, QWidget* parent = nullptr);

    const VyxCore::CodecConfigMPEG2& GetConfig() const { return mConfig; }

protected:
    void resizeEvent(QResizeEvent* event) override;

    static void SetSliderRange(QSlider* pSlider, int minimum, int maximum);
    static void SetDoubleSpinRange(DoubleSpinBox* pSpinBox, double minimum, double maximum);
    static void SetSpinRange(SpinBox* pSpinBox, int minimum, int maximum);
    static void SetSliderValue(QSlider* pSlider, int value);
    static void SetDoubleSpinValue(DoubleSpinBox* pSpinBox, double value);
    static void SetSpinValue(SpinBox* pSpinBox, int value);

private slots:
    void UpdateGui();
    void UpdateGopStructureText();
    void UpdateConfig();
    void UpdateSpins();
    void UpdateSliders();

private:
    void BuildLayout();
    void Connect();

    VyxCore::CodecConfigMPEG2 mConfig;

    ComboBox* mPresetBox;
    ComboBox* mProfileBox;
    ComboBox* mLevelBox;
    ComboBox* mChromaBox;
    ComboBox* mBitrateModeBox;
    QSlider* mAverageSlider;
    DoubleSpinBox* mAverageSpin;
    QSlider* mMaximumSlider;
    DoubleSpinBox* mMaximumSpin;
    QSlider* mMinimumSlider;
    DoubleSpinBox* mMinimumSpin;
    QLineEdit* mGopStructureLine;
    QSlider* mPFramesSlider;
    SpinBox* mPFramesSpin;
    QSlider* mBFramesSlider;
    SpinBox* mBFramesSpin;
    QCheckBox* mIFramesOnlyBox;
    ComboBox* mGopModeBox;
    SpinBox* mClosedGopDistanceBox;
    ComboBox* mDcPrecisionBox;
    ComboBox* mMsPrecisionBox;
    ComboBox* mAudioBox;

    // What UpdateGui showed: only a control the user changed has its setting written, and only
    // a preset chosen anew is applied, so a set that left its preset keeps its settings.
    CodecForm::ShownControls mShown;
};

} // namespace VyxGui
