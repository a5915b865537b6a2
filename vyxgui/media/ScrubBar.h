#pragma once

#include <QFrame>
#include <QPixmap>

#include "vyxcore/base/VornTypes.h"
#include "vyxcore/timecode/TimecodeConverter.h"

namespace VyxGui
{

// Horizontal scrub bar over a frame range: a play-head, an in/out range with markers and its
// duration as time code, and a second ("special") range. The play-head is dragged or stepped
// with the arrow keys; with Ctrl held the markers and ranges are dragged. Every change is framed
// by a begin and an end signal; setters are refused while the user drags the same point.
class ScrubBar : public QFrame
{
    Q_OBJECT

public:
    // A fixed underlying type keeps any stored number a valid value.
    enum AreaMode : int
    {
        AreaOff = 0,
        AreaShown = 1,
        // The trim range also shows its markers and duration; both ranges take the Ctrl drag.
        AreaEditable = 2
    };
    enum MoveMode : int
    {
        MoveNone = 0,
        MovePosition = 1,
        MoveInpoint = 2,
        MoveOutpoint = 3,
        MoveInOut = 4,
        MoveSpecialInOut = 5
    };

    explicit ScrubBar(VyxCore::TimecodeConverter* converter, QWidget* parent = nullptr);
    ~ScrubBar() override;

    void SetConverter(VyxCore::TimecodeConverter* converter);
    void UpdateMinSize();
    void CheckRange(bool repaint);
    void SetCursor(MoveMode mode);
    // What a left press at pos would grab with the current keyboard modifiers.
    MoveMode Point2Mode(const QPoint& pos) const;

    VORN_QUAD GetMinimum() const { return mMinimum; }
    VORN_QUAD GetMaximum() const { return mMaximum; }
    VORN_QUAD GetPosition() const { return mPosition; }
    VORN_QUAD GetInpoint() const { return mInpoint; }
    VORN_QUAD GetOutpoint() const { return mOutpoint; }
    VORN_QUAD GetSpecialIn() const { return mSpecialIn; }
    VORN_QUAD GetSpecialOut() const { return mSpecialOut; }
    AreaMode GetTrimMode() const { return mTrimMode; }
    AreaMode GetSpecialMode() const { return mSpecialMode; }
    MoveMode GetMoveMode() const { return mMoveMode; }
    // The pixel of a value, from the widget's left edge.
    int ValueToPixel(VORN_QUAD value) const;
    VORN_QUAD PixelToValue(double x) const;

signals:
    void PositionChanged(VORN_QUAD position);
    void InpointChanged(VORN_QUAD inpoint);
    void OutpointChanged(VORN_QUAD outpoint);
    void InOutChanged(VORN_QUAD inpoint, VORN_QUAD outpoint);
    void SpecialInChanged(VORN_QUAD inpoint);
    void SpecialOutChanged(VORN_QUAD outpoint);
    void SpecialInOutChanged(VORN_QUAD inpoint, VORN_QUAD outpoint);
    void BeginPositionMoving();
    void BeginInpointMoving();
    void BeginOutpointMoving();
    void BeginInOutMoving();
    void BeginSpecialInMoving();
    void BeginSpecialOutMoving();
    void BeginSpecialInOutMoving();
    void EndPositionMoving();
    void EndInpointMoving();
    void EndOutpointMoving();
    void EndInOutMoving();
    void EndSpecialInMoving();
    void EndSpecialOutMoving();
    void EndSpecialInOutMoving();

public slots:
    void SetTrimMode(AreaMode mode);
    void SetSpecialMode(AreaMode mode);
    // No signal, even when points move.
    void SetMinimum(VORN_QUAD minimum);
    void SetMaximum(VORN_QUAD maximum);
    void SetRange(VORN_QUAD minimum, VORN_QUAD maximum);
    void SetPosition(VORN_QUAD position);
    // Forced: an in point at or beyond the out point first moves the out point to the maximum.
    void SetInpoint(VORN_QUAD inpoint, bool forced);
    void SetInpoint(VORN_QUAD inpoint);
    void SetOutpoint(VORN_QUAD outpoint, bool forced);
    void SetOutpoint(VORN_QUAD outpoint);
    void SetInOut(VORN_QUAD inpoint, VORN_QUAD outpoint);
    void SetSpecialIn(VORN_QUAD inpoint);
    void SetSpecialOut(VORN_QUAD outpoint);
    void SetSpecialInOut(VORN_QUAD inpoint, VORN_QUAD outpoint);
    void StepBack();
    void StepForward();
    void SetInpointFixed(bool fixed);
    void SetOutpointFixed(bool fixed);
    void SetPositionHidden(bool hidden);
    void SetTextHidden(bool hidden);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ChangePosition(VORN_QUAD position);
    void ChangeInpoint(VORN_QUAD inpoint, bool forced);
    void ChangeOutpoint(VORN_QUAD outpoint, bool forced);
    void ChangeInOut(VORN_QUAD inpoint, VORN_QUAD outpoint);
    void ChangeSpecialIn(VORN_QUAD inpoint);
    void ChangeSpecialOut(VORN_QUAD outpoint);
    void ChangeSpecialInOut(VORN_QUAD inpoint, VORN_QUAD outpoint);
    // Emits the in and out signals for what changed since the given values.
    void ReportInOut(VORN_QUAD oldIn, VORN_QUAD oldOut);
    void Normalise();
    void DragTo(int x);
    // The pixel of a value before rounding.
    double ValueToPixelF(VORN_QUAD value) const;
    void RestoreCursor();

    VyxCore::TimecodeConverter* mConverter;
    QRect mBarRect;
    QPixmap mInMarker;
    QPixmap mOutMarker;
    QPixmap mPlayhead;
    QPixmap mInMarkerDisabled;
    QPixmap mOutMarkerDisabled;
    QPixmap mPlayheadDisabled;
    AreaMode mTrimMode = AreaEditable;
    AreaMode mSpecialMode = AreaOff;
    MoveMode mMoveMode = MoveNone;
    VORN_QUAD mMinimum = 0;
    VORN_QUAD mMaximum = 10;
    VORN_QUAD mInpoint = 0;
    VORN_QUAD mOutpoint = 10;
    VORN_QUAD mSpecialIn = 0;
    VORN_QUAD mSpecialOut = 10;
    VORN_QUAD mPosition = 0;
    double mGrabOffset = 0.0;
    VORN_QUAD mPressMinimum = 0;
    VORN_QUAD mPressMaximum = 0;
    VORN_QUAD mGrabLength = 0;
    bool mInpointFixed = false;
    bool mOutpointFixed = false;
    bool mPositionHidden = false;
    bool mTextHidden = false;
    // Whether this bar has an override cursor on the application's stack.
    bool mCursorPushed = false;
};

} // namespace VyxGui
