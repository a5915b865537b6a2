/*
 * Stacks an analysis frame, a separator strip, a rectification frame and a button panel in one
 * dialog. The starting values go straight into the two frames, which hold the settings from then
 * on; the dialog keeps no copy. Changes in the analysis frame travel on through signal-to-signal
 * connections. Nothing is relayed from the rectification frame, so a host that wants live changes
 * there connects to that frame itself.
 */
#include "vyxgui/s3d/S3DAnalyzeDialog.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxgui/s3d/S3DAnalyzeFrame.h"
#include "vyxgui/s3d/S3DLayout_p.h"
#include "vyxgui/s3d/S3DRectifyFrame.h"

namespace VyxGui
{

// Both frames start as children of the dialog and move under their panels when CreateContentPanel
// adds them to its layout, so Qt's parent chain still deletes them.
S3DAnalyzeDialog::S3DAnalyzeDialog(int keyframes, bool sceneDetection, bool splitAtSceneMarkers,
                                   bool customKeyframes, int rectifyType, int dynamicType, int mode,
                                   QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | S3DLayout::DialogFlags()),
      mAnalyzeFrame(new S3DAnalyzeFrame(keyframes, sceneDetection, splitAtSceneMarkers, this)),
      mRectifyFrame(new S3DRectifyFrame(customKeyframes, rectifyType, dynamicType, mode, this)),
      mOkButton(nullptr), mCancelButton(nullptr)
{
    setWindowTitle(tr("3D auto correction"));

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(S3DLayout::CreateFixedSpacer(10, 10));
    layout->addWidget(S3DLayout::CreateContentPanel(this, mAnalyzeFrame));
    QFrame* separator = S3DLayout::CreatePanel(this);
    separator->setMinimumHeight(15);
    separator->setMaximumHeight(15);
    layout->addWidget(separator);
    layout->addWidget(S3DLayout::CreateContentPanel(this, mRectifyFrame));
    layout->addItem(S3DLayout::CreateFixedSpacer(15, 15));
    // Sets mOkButton and mCancelButton through reference parameters; both are null until this
    // call.
    layout->addWidget(S3DLayout::CreateButtonPanel(this, tr("OK"), tr("Cancel"), mOkButton, mCancelButton));
    layout->addItem(S3DLayout::CreateFixedSpacer(15, 15));

    connect(mAnalyzeFrame, &S3DAnalyzeFrame::SpinBoxKeyframesValueChanged, this,
            &S3DAnalyzeDialog::SpinBoxKeyframesValueChanged);
    connect(mAnalyzeFrame, &S3DAnalyzeFrame::CheckBoxSceneDetectionToggled, this,
            &S3DAnalyzeDialog::CheckBoxSceneDetectionToggled);
    connect(mAnalyzeFrame, &S3DAnalyzeFrame::SplitAtSceneMarkersToggled, this,
            &S3DAnalyzeDialog::SplitAtSceneMarkersToggled);
}

} // namespace VyxGui
