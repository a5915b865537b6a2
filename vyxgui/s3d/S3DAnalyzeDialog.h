#pragma once

#include <QDialog>

class QPushButton;

namespace VyxGui
{

class S3DAnalyzeFrame;
class S3DRectifyFrame;

// "3D auto correction": the analysis settings above the rectification choices, with OK and
// Cancel. The analysis frame's signals are passed on as the dialog's own; the host reads the
// choices from the two frames after the dialog was accepted.
class S3DAnalyzeDialog : public QDialog
{
    Q_OBJECT

public:
    S3DAnalyzeDialog(int keyframes, bool sceneDetection, bool splitAtSceneMarkers, bool customKeyframes,
                     int rectifyType, int dynamicType, int mode, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());

    S3DAnalyzeFrame* GetAnalyzeFrame() const { return mAnalyzeFrame; }
    S3DRectifyFrame* GetRectifyFrame() const { return mRectifyFrame; }

signals:
    void SpinBoxKeyframesValueChanged(int keyframes);
    void CheckBoxSceneDetectionToggled(bool on);
    void SplitAtSceneMarkersToggled(bool split);

private:
    S3DAnalyzeFrame* mAnalyzeFrame;
    S3DRectifyFrame* mRectifyFrame;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
};

} // namespace VyxGui
