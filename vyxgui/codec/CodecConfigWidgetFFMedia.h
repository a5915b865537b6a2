#pragma once

#include <QWidget>

#include "vyxcore/codec/CodecConfigFFMedia.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QSlider;
class QSpinBox;
class QVBoxLayout;

namespace VyxGui
{

class DoubleSpinBox;

// Edits its own copy of a media encoder parameter set in framed sections: general settings
// always, bit rate and GOP settings with video, audio settings with audio. Only the user preset
// "Customized" lets the other settings be changed. A host reads the result through GetConfig().
class CodecConfigWidgetFFMedia : public QWidget
{
    Q_OBJECT

public:
    // Bits of the layout options.
    enum LayoutOption
    {
        // a 15 x 15 gap after the general, the bit rate and (before audio) the GOP section
        eSectionSpacers = 1,
        // the stream type row is hidden; its value is still written
        eHideStreamType = 512
    };

    CodecConfigWidgetFFMedia(const VyxCore::CodecConfigFFMedia& rConfig, bool video, bool audio,
                             int layoutOptions, QWidget* parent = nullptr);

    const VyxCore::CodecConfigFFMedia& GetConfig() const { return mConfig; }

protected:
    static void SetSliderRange(QSlider* pSlider, int minimum, int maximum);
    static void SetDoubleSpinRange(QDoubleSpinBox* pSpinBox, double minimum, double maximum);
    static void SetSpinRange(QSpinBox* pSpinBox, int minimum, int maximum);
    static void SetSliderValue(QSlider* pSlider, int value);
    static void SetDoubleSpinValue(QDoubleSpinBox* pSpinBox, double value);
    static void SetSpinValue(QSpinBox* pSpinBox, int value);

private slots:
    void UpdateGui();
    void UpdateConfig();
    void UpdateSpins();
    void UpdateSliders();

private:
    // A framed section with its header in row 0.
    QFrame* CreateSection(const char* pHeader, QLabel*& rHeader, QGridLayout*& rGrid);
    QLabel* AddRowLabel(QGridLayout* pGrid, int row, const char* pText);
    QComboBox* AddComboRow(QGridLayout* pGrid, int row, const char* pText, QLabel*& rLabel, int width);
    QWidget* BuildGeneralSection();
    QWidget* BuildBitrateSection();
    QWidget* BuildGopSection();
    QWidget* BuildAudioSection();
    void AddSpacer(QVBoxLayout* pLayout);
    void Connect();

    VyxCore::CodecConfigFFMedia mConfig;
    QComboBox* mPresetBox;
    QComboBox* mStreamTypeBox;
    QComboBox* mProfileBox;
    QSlider* mAverageSlider;
    QSlider* mMaximumSlider;
    DoubleSpinBox* mAverageSpin;
    DoubleSpinBox* mMaximumSpin;
    QSpinBox* mGopSizeBox;
    QLabel* mBitrateHeader;
    QLabel* mGopHeader;
    QLabel* mPresetLabel;
    QLabel* mStreamTypeLabel;
    QLabel* mProfileLabel;
    QLabel* mAverageLabel;
    QLabel* mMaximumLabel;
    QLabel* mGopSizeLabel;
    QLabel* mAudioCodecLabel;
    QComboBox* mAudioCodecBox;
    QLabel* mAudioHeader;
    QLabel* mAudioBitrateLabel;
    QComboBox* mAudioBitrateBox;
    bool mVideo;
    bool mAudio;
    int mLayoutOptions;

    CodecForm::ShownControls mShown;
};

} // namespace VyxGui
