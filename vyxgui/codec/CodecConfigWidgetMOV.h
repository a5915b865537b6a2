#pragma once

#include <QWidget>

#include "vyxcore/codec/CodecConfigMOV.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace VyxGui
{

// Edits its own copy of a movie container writer parameter set: audio track packing, the closed
// caption track and the reference file. A host reads the result through GetConfig().
class CodecConfigWidgetMOV : public QWidget
{
    Q_OBJECT

public:
    CodecConfigWidgetMOV(const VyxCore::CodecConfigMOV& rConfig, QWidget* parent = nullptr);

    const VyxCore::CodecConfigMOV& GetConfig() const { return mConfig; }

private slots:
    void UpdateConfig();

private:
    void UpdateGui();

    VyxCore::CodecConfigMOV mConfig;
    QComboBox* mTrackPackingBox;
    QComboBox* mClosedCaptionBox;
    QCheckBox* mForceCaptionBox;
    QCheckBox* mReferenceFileBox;
    QCheckBox* mFinalizeBox;
    QSpinBox* mChunkSizeBox;
    QSpinBox* mDataRateBox;
    QSpinBox* mFallbackBox;
    CodecForm::ShownControls mShown;
};

} // namespace VyxGui
