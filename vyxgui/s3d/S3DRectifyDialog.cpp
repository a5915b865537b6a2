/*
 * Wraps a single rectification frame in a dialog with OK and Cancel. The constructor passes the
 * starting choices to the frame, which holds them from then on, and the button panel closes the
 * dialog through accept or reject.
 */
#include "vyxgui/s3d/S3DRectifyDialog.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxgui/s3d/S3DLayout_p.h"
#include "vyxgui/s3d/S3DRectifyFrame.h"

namespace VyxGui
{

// CreateContentPanel moves the frame from the dialog to its panel, and CreateButtonPanel fills the
// two button pointers, which are null before.
S3DRectifyDialog::S3DRectifyDialog(bool customKeyframes, int rectifyType, int dynamicType, int mode,
                                   QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | S3DLayout::DialogFlags()),
      mRectifyFrame(new S3DRectifyFrame(customKeyframes, rectifyType, dynamicType, mode, this)),
      mOkButton(nullptr), mCancelButton(nullptr)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(S3DLayout::CreateFixedSpacer(10, 10));
    layout->addWidget(S3DLayout::CreateContentPanel(this, mRectifyFrame));
    layout->addItem(S3DLayout::CreateFixedSpacer(15, 15));
    layout->addWidget(S3DLayout::CreateButtonPanel(this, tr("OK"), tr("Cancel"), mOkButton, mCancelButton));
    layout->addItem(S3DLayout::CreateFixedSpacer(15, 15));
}

} // namespace VyxGui
