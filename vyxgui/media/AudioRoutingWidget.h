#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include "vyxcore/audio/AudioRoutingConfig.h"
#include "vyxcore/audio/VolumeConverter.h"

class QPainter;

namespace VyxGui
{

// Edits a routing matrix: a row per input, a column per output, mute and solo buttons in front
// of every row and above every column, and a gain knob in every routed cell. The widget keeps
// its own copy of the configuration; the owner reads the edited copy back with GetConfig.
class AudioRoutingWidget : public QWidget
{
    Q_OBJECT
public:
    enum WidgetType
    {
        WidgetNone = 0,
        WidgetRouting = 1,
        WidgetInputMute = 2,
        WidgetInputSolo = 3,
        WidgetOutputMute = 4,
        WidgetOutputSolo = 5
    };

    // One element of the widget; equal when type, row and column are (the area is not compared).
    struct WidgetSelection
    {
        WidgetType widgetType = WidgetNone;
        int inputRow = 0;
        int outputColumn = 0;
        QRect area;

        bool operator==(const WidgetSelection& other) const
        {
            return widgetType == other.widgetType && inputRow == other.inputRow &&
                   outputColumn == other.outputColumn;
        }
        bool operator!=(const WidgetSelection& other) const { return !(*this == other); }
    };

    explicit AudioRoutingWidget(const VyxCore::AudioRoutingConfig& config, QWidget* parent = nullptr);

    void SetConfig(const VyxCore::AudioRoutingConfig& config);
    VyxCore::AudioRoutingConfig GetConfig() const;
    void ResetConfig();
    // Clears selection and hover, sizes the widget to the matrix and repaints.
    void UpdateGui();

    QRect WidgetRect(WidgetType type, int input, int output) const;
    WidgetSelection FindInputWidget(int x, int y) const;
    WidgetSelection FindOutputWidget(int x, int y) const;
    WidgetSelection FindRoutingWidget(int x, int y) const;
    WidgetSelection FindWidget(int x, int y) const;

    const QList<WidgetSelection>& GetSelection() const { return mSelection; }

    void WorkflowAddDefaultRouting();
    void WorkflowSelectAllRoutings();
    void WorkflowAddSelectRouting(const WidgetSelection& selection);
    void WorkflowRemoveRouting(const WidgetSelection& selection);
    void WorkflowAdjustDecibel(int direction);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HasAnyRouting() const;
    QRect MatrixArea() const;
    void DrawButton(QPainter& painter, const QRect& area, const QString& text, bool pressed, bool hovered);
    void DrawKnob(QPainter& painter, const QRect& paintArea,
                  const VyxCore::SoundfieldGroupRoutingConfig& shown, int input, int output, double gain,
                  bool active, bool hovered, bool selected, bool isDefault);

    int mButtonWidth;
    int mSpacing;
    int mButtonHeight;
    int mHeaderWidth = 0;
    int mHeaderHeight = 0;
    int mDefaultCellWidth = 36;
    int mDefaultCellHeight = 36;
    int mCellWidth = 36;
    int mCellHeight = 36;
    QList<WidgetSelection> mSelection;
    WidgetSelection mHoverWidget;
    VyxCore::VolumeConverter mConverter{6, -145};
    VyxCore::AudioRoutingConfig mConfig;
};

} // namespace VyxGui
