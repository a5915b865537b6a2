#pragma once

#include <QDialog>

class QPushButton;

namespace VyxGui
{

class S3DRectifyFrame;

// A fixed-size dialog with the rectification choices above OK and Cancel. The host reads the
// choices from GetRectifyFrame() after the dialog was accepted.
class S3DRectifyDialog : public QDialog
{
    Q_OBJECT

public:
    S3DRectifyDialog(bool customKeyframes, int rectifyType, int dynamicType, int mode,
                     QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    S3DRectifyFrame* GetRectifyFrame() const { return mRectifyFrame; }

private:
    S3DRectifyFrame* mRectifyFrame;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
};

} // namespace VyxGui
