#pragma once

#include <QWidget>

#include "vyxcore/codec/CodecConfigJPEG2000.h"
#include "vyxgui/codec/CodecFormSupport_p.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace VyxGui
{

class SpinBox;

// Edits its own copy of a JPEG 2000 parameter set: colour transform, bit rate limit and edit
// lag. A host reads the result through GetConfig().
class CodecConfigWidgetJPEG2000 : public QWidget
{
    Q_OBJECT

public:
    CodecConfigWidgetJPEG2000(const VyxCore::CodecConfigJPEG2000& rConfig, QWidget* parent = nullptr);

    const VyxCore::CodecConfigJPEG2000& GetConfig() const { return mConfig; }

protected:
    static void SetSpinBoxValue(SpinBox* pSpinBox, int value);

private slots:
    void UpdateGui();
    void UpdateConfig();

private:
    int Value(const char* pKey) const;

    VyxCore::CodecConfigJPEG2000 mConfig;
    QCheckBox* mColorTransformBox;
    QRadioButton* mLimitChoice;
    SpinBox* mBitRateBox;
    QRadioButton* mNoLimitChoice;
    QButtonGroup* mRateChoiceGroup;
    SpinBox* mEditLagBox;
    CodecForm::ShownControls mShown;
};

} // namespace VyxGui
