#pragma once

#include <QFrame>

#include "vyxcore/base/EnumStrings.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace VyxGui
{

// The stereo 3D rectification choices in three groups: static or dynamic, the key frames a
// dynamic rectification is based on (optionally a table of customised key frames), and geometry
// only or geometry with warping. Clicks are reported as signals; nothing is written anywhere.
class S3DRectifyFrame : public QFrame
{
    Q_OBJECT

public:
    // The choices; the values are the buttons' ids.
    enum RectifyType : int
    {
        eRectifyStatic = 0,
        eRectifyDynamic = 1,
        eRectifyFirstLast = 2,
        eRectifyAll = 3,
        eRectifyCustom = 4,
        eRectifyGeometry = 5,
        eRectifyGeometryWarping = 6
    };

    // The texts a host writes to XML.
    class RectifyTypeXmlText : public VyxCore::EnumStrings<RectifyType>
    {
    public:
        RectifyTypeXmlText();
        static const RectifyTypeXmlText mInstance;
    };
    // The choices' texts before translation.
    class RectifyTypeDisplayText : public VyxCore::EnumStrings<RectifyType>
    {
    public:
        RectifyTypeDisplayText();
        static const RectifyTypeDisplayText mInstance;
    };

    S3DRectifyFrame(bool customKeyframes, int rectifyType, int dynamicType, int mode,
                    QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Sets the choice with this id in whichever group holds it; other ids change nothing.
    void SetButtonChecked(int id, bool checked);
    // False for an id no group holds.
    bool IsButtonChecked(int id) const;

    // The customised key frames; null when the frame was built without them. Rows belong to the
    // host that answers the two table signals.
    QTableWidget* GetKeyframeTable() const { return mKeyframeTable; }

signals:
    void RectifyTypeClicked(int id);
    void RectifyDynamicTypeClicked(int id);
    void RectifyModeClicked(int id);
    void CustomKeyframeTableAddClicked();
    void CustomKeyframeTableDeleteClicked();

public slots:
    void EnableWidgets(int id);
    void EnableKeyframeWidgets(int id);

private slots:
    void ButtonAddKeyframeClicked();
    void ButtonDeleteKeyframeClicked();

private:
    QRadioButton* CreateChoice(RectifyType type, int minimumWidth);
    void CreateKeyframeTable();
    void SetKeyframeWidgetsEnabled(bool enabled);

    QRadioButton* mGeometryChoice;
    QRadioButton* mGeometryWarpingChoice;
    QRadioButton* mStaticChoice;
    QRadioButton* mDynamicChoice;
    QRadioButton* mFirstLastChoice;
    QRadioButton* mAllChoice;
    QRadioButton* mCustomChoice;
    QButtonGroup* mTypeGroup;
    QButtonGroup* mDynamicGroup;
    QButtonGroup* mModeGroup;
    QTableWidget* mKeyframeTable;
    QPushButton* mActivateButton;
    QPushButton* mDeactivateButton;
};

} // namespace VyxGui
