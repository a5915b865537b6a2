#pragma once

#include <QPointer>
#include <QWidget>

#include "vyxcore/timecode/TimecodeConverter.h"

class QShortcut;

namespace VyxGui
{

class TimecodeEdit;
class ToolButton;

// Panel for a clip's in point, out point and duration: three time code editors on one converter,
// their buttons and window-wide single-key shortcuts. It keeps no clip of its own: it relays
// edits and requests as signals, and its owner writes the three values back.
class InOutEditWidget : public QWidget
{
    Q_OBJECT

public:
    InOutEditWidget(QWidget* parent, VyxCore::TimecodeConverter* converter);
    ~InOutEditWidget() override;

    // None of the three emits a change signal.
    void SetInFrame(VORN_QUAD frame);
    void SetOutFrame(VORN_QUAD frame);
    void SetDurationFrame(VORN_QUAD frame);
    // Each reads its editor's text first.
    VORN_QUAD GetInFrame();
    VORN_QUAD GetOutFrame();
    VORN_QUAD GetDurationFrame();

    // True only when every widget and every shortcut exists; a panel without a parent has no
    // shortcuts.
    bool CheckPointers() const;
    // The duration parts and the shortcuts follow the second flag as well.
    bool SetGuiState(bool enabled, bool durationEnabled);
    void ShowInControls(bool visible);
    void ShowOutControls(bool visible);
    void ShowDurationControls(bool visible);
    // Hidden buttons give taller editors that name themselves with a caption.
    bool ShowButtons(bool visible);

signals:
    void SignalFrameInChanged(long long frame);
    void SignalSetIn();
    void SignalGoIn();
    void SignalDeleteIn();
    void SignalFrameOutChanged(long long frame);
    void SignalSetOut();
    void SignalGoOut();
    void SignalDeleteOut();
    void SignalFrameDurationChanged(long long frame);
    void SignalDeleteDuration();

public slots:
    void SlotButtonInClicked();
    void SlotButtonOutClicked();
    void SlotButtonDurationClicked();
    void SlotButtonDeleteDurationClicked(bool checked);

private:
    void CreateShortcuts(QWidget* owner);
    void SetOrDelete(ToolButton* marker, void (InOutEditWidget::*setSignal)(),
                     void (InOutEditWidget::*deleteSignal)());
    static void SetFrameSilently(TimecodeEdit* editor, VORN_QUAD frame);
    static void ShowGroup(bool visible, QWidget* a, QWidget* b, QWidget* c, QWidget* d);

    TimecodeEdit* mInEdit = nullptr;
    TimecodeEdit* mOutEdit = nullptr;
    TimecodeEdit* mDurationEdit = nullptr;
    ToolButton* mInButton = nullptr;
    ToolButton* mOutButton = nullptr;
    ToolButton* mDurationButton = nullptr;
    ToolButton* mGoInButton = nullptr;
    ToolButton* mGoOutButton = nullptr;
    ToolButton* mInMarker = nullptr;
    ToolButton* mOutMarker = nullptr;
    ToolButton* mDurationMarker = nullptr;
    ToolButton* mDurationEndButton = nullptr;
    // Owned by the window they act in; removed with the panel.
    QList<QPointer<QShortcut>> mShortcuts;
};

} // namespace VyxGui
