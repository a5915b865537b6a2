#pragma once

#include <QFrame>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace VyxGui
{

// The analysis settings before an automatic stereo 3D correction: the number of key frames,
// scene detection, and with scene detection whether the material is split at scene markers.
// Every change is reported as a signal.
class S3DAnalyzeFrame : public QFrame
{
    Q_OBJECT

public:
    S3DAnalyzeFrame(int keyframes, bool sceneDetection, bool splitAtSceneMarkers, QWidget* parent = nullptr);

    int GetNumberOfKeyframes() const;
    bool IsSceneDetection() const;
    // The splitting choice, kept while scene detection is off.
    bool IsSplitAtSceneMarkers() const;

signals:
    void SpinBoxKeyframesValueChanged(int keyframes);
    void CheckBoxSceneDetectionToggled(bool on);
    void SplitAtSceneMarkersToggled(bool split);

public slots:
    void SetNumberOfKeyframes(int keyframes);
    void SetDoSceneDetection(bool on);
    void SetSplitAtSceneMarkers(bool split);
    void UpdateGUI();

private:
    QSpinBox* mKeyframesBox;
    QCheckBox* mSceneDetectionBox;
    QRadioButton* mWithSplittingChoice;
    QRadioButton* mWithoutSplittingChoice;
};

} // namespace VyxGui
