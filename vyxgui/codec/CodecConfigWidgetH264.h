#pragma once

#include <QWidget>

#include "vyxcore/codec/CodecConfigH264.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

class QSlider;

namespace VyxGui
{

class ComboBox;
class DoubleSpinBox;
class SpinBox;

// Edits its own copy of an H.264 parameter set. A new profile or level resets both bit rates to
// that level's and profile's maximum and half of it; bit rates move in steps of 0.1 Mbit/s. A host
// reads the result through GetConfig().
class CodecConfigWidgetH264 : public QWidget
{
    Q_OBJECT

public:
    CodecConfigWidgetH264(const VyxCore::CodecConfigH264& rConfig, QWidget* parent = nullptr);

    const VyxCore::CodecConfigH264& GetConfig() const { return mConfig; }

protected:
    static void SetSliderRange(QSlider* pSlider, int minimum, int maximum);
    static void SetDoubleSpinRange(DoubleSpinBox* pSpinBox, double minimum, double maximum);
    static void SetSpinRange(SpinBox* pSpinBox, int minimum, int maximum);
    static void SetDoubleSpinValue(DoubleSpinBox* pSpinBox, double value);
    static void SetSliderValue(QSlider* pSlider, int value);
    static void SetSpinValue(SpinBox* pSpinBox, int value);

private slots:
    void UpdateGui();
    void UpdateConfig();
    void UpdateSpins();
    void UpdateSliders();
    void UpdateBitrates();

private:
    void BuildLayout();
    void Connect();
    int Option(const char* pKey) const;
    // The chroma list follows the profile.
    void KeepChromaWithinProfile();

    ComboBox* mProfileBox;
    ComboBox* mLevelBox;
    ComboBox* mChromaBox;
    ComboBox* mRateControlBox;
    ComboBox* mSpeedPresetBox;
    ComboBox* mAudioCodecBox;
    ComboBox* mAudioBitrateBox;
    QSlider* mAverageSlider;
    QSlider* mMaximumSlider;
    DoubleSpinBox* mAverageSpin;
    DoubleSpinBox* mMaximumSpin;
    SpinBox* mGopSizeBox;
    VyxCore::CodecConfigH264 mConfig;

    CodecForm::ShownControls mShown;
};

} // namespace VyxGui
