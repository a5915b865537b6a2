/*
 * Shows the analysis settings and keeps their state in the widgets themselves, so the getters read
 * a spin box, a check box and a radio button directly. User input and the setters take the same
 * path: the widget changes, its Qt signal fires, and the frame's own signal follows. Toggling
 * scene detection also runs UpdateGUI, which enables or disables the two splitting choices.
 */
#include "vyxgui/s3d/S3DAnalyzeFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "vyxgui/s3d/S3DLayout_p.h"

namespace VyxGui
{

namespace
{
const int kRowHeight = 15;
const int kChoiceWidth = 324;
} // namespace

S3DAnalyzeFrame::S3DAnalyzeFrame(int keyframes, bool sceneDetection, bool splitAtSceneMarkers,
                                 QWidget* parent)
    : QFrame(parent), mKeyframesBox(new QSpinBox(this)),
      mSceneDetectionBox(new QCheckBox(tr("Perform scene detection"), this)),
      mWithSplittingChoice(
          new QRadioButton(tr("Scene detection with automatic splitting at scene markers"), this)),
      mWithoutSplittingChoice(
          new QRadioButton(tr("Scene detection without automatic splitting at scene markers"), this))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFrameShadow(QFrame::Plain);
    setContentsMargins(0, 0, 0, 0);
    setFrameShape(QFrame::NoFrame);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);

    S3DLayout::AddRow(layout, {S3DLayout::CreateTitle(tr("Analysis settings"), this)});

    QLabel* keyframesLabel = new QLabel(tr("Number of key frames"), this);
    S3DLayout::SetFixedSizeToFit(keyframesLabel, 104, kRowHeight);
    // The range has to come before the value: a QSpinBox starts with 0 to 99, so 150 key frames
    // would be cut to 99. A negative number becomes 0.
    mKeyframesBox->setRange(0, std::numeric_limits<int>::max());
    // The size hint of a spin box depends on its range, so the width is measured after setRange.
    S3DLayout::SetFixedWidthToFit(mKeyframesBox, 93);
    mKeyframesBox->setValue(keyframes);
    S3DLayout::AddRow(layout, {keyframesLabel, mKeyframesBox});

    S3DLayout::SetFixedWidthToFit(mSceneDetectionBox, 138);
    mSceneDetectionBox->setChecked(sceneDetection);
    S3DLayout::AddRow(layout, {mSceneDetectionBox});

    // siblings with automatic exclusivity: exactly one is checked
    mWithSplittingChoice->setMinimumWidth(kChoiceWidth);
    // UpdateGUI is not connected yet, so the starting enabled state is set by hand here and for
    // the second choice.
    mWithSplittingChoice->setEnabled(sceneDetection);
    mWithSplittingChoice->setChecked(splitAtSceneMarkers);
    S3DLayout::AddRow(layout, {S3DLayout::CreateIndent(this, 18), mWithSplittingChoice});
    mWithoutSplittingChoice->setMinimumWidth(kChoiceWidth);
    mWithoutSplittingChoice->setEnabled(sceneDetection);
    mWithoutSplittingChoice->setChecked(!splitAtSceneMarkers);
    S3DLayout::AddRow(layout, {S3DLayout::CreateIndent(this, 18), mWithoutSplittingChoice});

    // Connected after the starting values are in place, so construction reports no change.
    connect(mKeyframesBox, &QSpinBox::valueChanged, this, &S3DAnalyzeFrame::SpinBoxKeyframesValueChanged);
    connect(mSceneDetectionBox, &QCheckBox::toggled, this, &S3DAnalyzeFrame::CheckBoxSceneDetectionToggled);
    // One of the two buttons is enough: they flip together, and the checked state of this one is
    // the split flag. Connecting both would report each switch twice.
    connect(mWithSplittingChoice, &QRadioButton::toggled, this, &S3DAnalyzeFrame::SplitAtSceneMarkersToggled);
    connect(mSceneDetectionBox, &QCheckBox::toggled, this, &S3DAnalyzeFrame::UpdateGUI);
}

int S3DAnalyzeFrame::GetNumberOfKeyframes() const
{
    return mKeyframesBox->value();
}

bool S3DAnalyzeFrame::IsSceneDetection() const
{
    return mSceneDetectionBox->isChecked();
}

bool S3DAnalyzeFrame::IsSplitAtSceneMarkers() const
{
    return mWithSplittingChoice->isChecked();
}

// Emits SpinBoxKeyframesValueChanged just as typing does, but only if the value really changes.
void S3DAnalyzeFrame::SetNumberOfKeyframes(int keyframes)
{
    if (mKeyframesBox != nullptr)
    {
        mKeyframesBox->setValue(keyframes);
    }
}

void S3DAnalyzeFrame::SetDoSceneDetection(bool on)
{
    if (mSceneDetectionBox != nullptr)
    {
        mSceneDetectionBox->setChecked(on);
    }
}

// Checks the wanted button instead of unchecking the other, because Qt refuses to uncheck the
// checked button of an exclusive set. This also works while the choices are disabled.
void S3DAnalyzeFrame::SetSplitAtSceneMarkers(bool split)
{
    QRadioButton* choice = split ? mWithSplittingChoice : mWithoutSplittingChoice;
    if (choice != nullptr)
    {
        choice->setChecked(true);
    }
}

// Touches only the enabled state, so the splitting choice survives switching scene detection off
// and on.
void S3DAnalyzeFrame::UpdateGUI()
{
    if (mSceneDetectionBox == nullptr)
    {
        return;
    }
    const bool on = mSceneDetectionBox->isChecked();
    for (QRadioButton* choice : {mWithSplittingChoice, mWithoutSplittingChoice})
    {
        if (choice != nullptr)
        {
            choice->setEnabled(on);
        }
    }
}

} // namespace VyxGui
